/*
 * Holds a reference on its request for as long as the response lives.
 */
#include "engine/services/HttpResponse.h"

namespace engine {

HttpResponse::HttpResponse(HttpRequest* request) : request_(request) {
    if (request_ != nullptr) request_->retain();
}

HttpResponse::~HttpResponse() {
    if (request_ != nullptr) request_->release();
}

}  // namespace engine
