#pragma once
// The answer to an HttpRequest, given to its response callback on the main thread.
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/services/HttpRequest.h"

namespace engine {

class HttpResponse : public Ref {
public:
    // Retains the request.
    explicit HttpResponse(HttpRequest* request);
    ~HttpResponse() override;

    HttpRequest* getHttpRequest() const { return request_; }
    // The transfer completed with an HTTP status from 200 to 299.
    bool isSucceed() const { return succeed_; }
    // The HTTP status, or -1 when none arrived.
    long getResponseCode() const { return code_; }
    // What arrived, also on failure; not terminated.
    std::vector<char>* getResponseData() { return &data_; }
    std::vector<char>* getResponseHeader() { return &header_; }
    // Why the transfer failed ("" on success).
    const char* getErrorBuffer() const { return error_.c_str(); }

    void setSucceed(bool v) { succeed_ = v; }
    void setResponseCode(long code) { code_ = code; }
    void setErrorBuffer(std::string error) { error_ = std::move(error); }

private:
    HttpRequest* request_;
    bool succeed_ = false;
    long code_ = -1;
    std::vector<char> data_;
    std::vector<char> header_;
    std::string error_;
};

}  // namespace engine
