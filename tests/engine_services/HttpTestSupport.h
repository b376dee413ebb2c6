#pragma once
// Helpers for HTTP client tests: a response receiver that records what it gets, counted
// requests, and bounded frame stepping until a condition holds.
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Director.h"
#include "engine/services/HttpClient.h"

namespace zolt::test {

struct Received {
    std::string tag;
    bool succeed = false;
    long code = 0;
    std::string body;
    std::string error;
    std::thread::id thread;
    bool inFrame = false;
};

class Receiver : public engine::Ref {
public:
    Receiver() { ++alive; }
    ~Receiver() override { --alive; }
    void onResponse(engine::HttpClient* client, engine::HttpResponse* response) {
        Received r;
        r.tag = response->getHttpRequest()->getTag();
        r.succeed = response->isSucceed();
        r.code = response->getResponseCode();
        r.body.assign(response->getResponseData()->begin(), response->getResponseData()->end());
        r.error = response->getErrorBuffer();
        r.thread = std::this_thread::get_id();
        r.inFrame = engine::Director::getInstance()->isInFrame();
        EXPECT_EQ(client, engine::HttpClient::getInstance());
        received.push_back(r);
    }
    std::vector<Received> received;
    static inline int alive = 0;
};

class CountedRequest : public engine::HttpRequest {
public:
    CountedRequest() { ++alive; }
    ~CountedRequest() override { --alive; }
    static inline int alive = 0;
};

// Builds a request, sends it and drops the creator's reference, as the game does.
inline void sendRequest(const std::string& url, const std::string& tag, Receiver* receiver,
                        const std::string* postBody = nullptr) {
    auto* request = new CountedRequest();
    request->setUrl(url.c_str());
    request->setTag(tag.c_str());
    if (postBody != nullptr) {
        request->setRequestType(engine::HttpRequest::Type::POST);
        request->setRequestData(postBody->data(), postBody->size());
    }
    if (receiver != nullptr) {
        request->setResponseCallback(receiver,
                                     static_cast<engine::HttpResponseSelector>(&Receiver::onResponse));
    }
    engine::HttpClient::getInstance()->send(request);
    request->release();
}

// Steps 1/64 s frames until `done` holds, for at most `limit` of wall time.
template <typename F>
bool stepUntil(F done, std::chrono::milliseconds limit = std::chrono::milliseconds(10000)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        engine::Director::getInstance()->stepFrame(1.0f / 64);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace zolt::test
