/*
 * Copies the body and holds a reference on the callback target until it is cleared or replaced.
 */
#include "engine/services/HttpRequest.h"

namespace engine {

HttpRequest::~HttpRequest() {
    clearResponseCallback();
}

void HttpRequest::setRequestData(const char* data, size_t length) {
    if (data == nullptr) length = 0;
    data_.assign(data, data + length);
}

void HttpRequest::setResponseCallback(Ref* target, HttpResponseSelector selector) {
    // Retained before the old one is released, so setting the same target again cannot destroy it.
    if (target != nullptr) target->retain();
    clearResponseCallback();
    target_ = target;
    selector_ = selector;
}

void HttpRequest::clearResponseCallback() {
    Ref* old = target_;
    target_ = nullptr;
    selector_ = nullptr;
    if (old != nullptr) old->release();
}

}  // namespace engine
