// Keeping a request's completion target alive until its answer has been delivered.
#include "engine/services/HttpRequest.h"

namespace eng {

HttpRequest::~HttpRequest() {
    clearResponseCallback();
}

void HttpRequest::setCallback(Ref* target, std::function<void(HttpClient*, HttpResponse*)> callback) {
    target->retain();  // before releasing the old one: it may be the same object
    clearResponseCallback();
    target_ = target;
    callback_ = std::move(callback);
}

void HttpRequest::clearResponseCallback() {
    callback_ = nullptr;
    Ref* target = target_;
    target_ = nullptr;
    if (target) target->release();
}

void HttpRequest::complete(HttpClient* client, HttpResponse* response) {
    auto callback = std::move(callback_);
    callback_ = nullptr;
    Ref* target = target_;
    target_ = nullptr;
    // The callback may send this request again and set a new completion; ours is already detached.
    if (callback) callback(client, response);
    if (target) target->release();
}

}  // namespace eng
