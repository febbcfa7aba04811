/*
 * Keeps one counted reference on the callback's target for as long as the request names it, and
 * gives it back on replacement, clearing or destruction.
 */
#include "engine/net/HttpRequest.h"

namespace eng {

HttpRequest* HttpRequest::create() {
    auto* request = new HttpRequest();
    request->autorelease();
    return request;
}

HttpRequest::~HttpRequest() {
    clearResponseCallback();
}

void HttpRequest::setResponseCallback(Ref* target, HttpResponseCallback callback) {
    // Retaining before releasing keeps the target alive when the same object is set again.
    if (target) target->retain();
    if (target_) target_->release();
    target_ = target;
    callback_ = std::move(callback);
}

void HttpRequest::clearResponseCallback() {
    callback_ = nullptr;
    if (target_) {
        Ref* target = target_;
        target_ = nullptr;
        target->release();
    }
}

}  // namespace eng
