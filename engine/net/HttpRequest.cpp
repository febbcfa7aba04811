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
    target_ = target;
    callback_ = std::move(callback);
}

void HttpRequest::clearResponseCallback() {
    callback_ = nullptr;
    target_ = nullptr;  // let go of before the release, which may end the target
}

}  // namespace eng
