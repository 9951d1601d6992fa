// Keeping a request's completion target alive until its answer has been delivered.
#include "engine/services/HttpRequest.h"

namespace eng {

HttpRequest::~HttpRequest() {
    clearResponseCallback();
}

void HttpRequest::setResponseCallback(Ref* target, SEL_HttpResponse selector) {
    if (!target || !selector) {
        clearResponseCallback();
        return;
    }
    target->retain();  // before releasing the old one: it may be the same object
    clearResponseCallback();
    callback_ = Callback<SEL_HttpResponse>(target, selector);
}

void HttpRequest::clearResponseCallback() {
    Ref* target = callback_.target;
    callback_ = Callback<SEL_HttpResponse>();
    if (target) target->release();
}

void HttpRequest::complete(HttpClient* client, HttpResponse* response) {
    // Detached first: the completion may send this request again with a new completion.
    Callback<SEL_HttpResponse> callback = callback_;
    callback_ = Callback<SEL_HttpResponse>();
    callback(client, response);
    if (callback.target) callback.target->release();
}

}  // namespace eng
