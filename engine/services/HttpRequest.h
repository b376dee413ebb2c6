#pragma once
// An HTTP request for HttpClient: made with `new` (one reference, its creator's), handed to
// HttpClient::send, which keeps its own reference until the answer has been delivered.
#include <cstddef>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

class HttpClient;
class HttpResponse;

using HttpResponseSelector = void (Ref::*)(HttpClient* client, HttpResponse* response);

class HttpRequest : public Ref {
public:
    enum class Type { GET, POST };

    HttpRequest() = default;
    ~HttpRequest() override;

    void setRequestType(Type type) { type_ = type; }
    Type getRequestType() const { return type_; }
    void setUrl(const char* url) { url_ = url != nullptr ? url : ""; }
    const char* getUrl() const { return url_.c_str(); }

    // Copies `length` bytes; the caller may free its buffer at once.
    void setRequestData(const char* data, size_t length);
    const char* getRequestData() const { return data_.data(); }
    size_t getRequestDataSize() const { return data_.size(); }

    // Extra header lines ("Name: value").
    void setHeaders(std::vector<std::string> headers) { headers_ = std::move(headers); }
    const std::vector<std::string>& getHeaders() const { return headers_; }

    void setTag(const char* tag) { tag_ = tag != nullptr ? tag : ""; }
    const char* getTag() const { return tag_.c_str(); }
    // Not owned.
    void setUserData(void* data) { userData_ = data; }
    void* getUserData() const { return userData_; }

    // Optional; the target is retained until the answer has been delivered.
    void setResponseCallback(Ref* target, HttpResponseSelector selector);
    Ref* getTarget() const { return target_; }
    HttpResponseSelector getSelector() const { return selector_; }
    // Releases the target (after delivery).
    void clearResponseCallback();

private:
    Type type_ = Type::GET;
    std::string url_;
    std::vector<char> data_;
    std::vector<std::string> headers_;
    std::string tag_;
    void* userData_ = nullptr;
    Ref* target_ = nullptr;
    HttpResponseSelector selector_ = nullptr;
};

}  // namespace engine
