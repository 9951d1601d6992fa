// The response keeps its request alive so the completion can read the tag and user data.
#include "engine/services/HttpResponse.h"

namespace eng {

HttpResponse::HttpResponse(HttpRequest* request) : request_(request) {
    if (request_) request_->retain();
}

HttpResponse::~HttpResponse() {
    if (request_) request_->release();
}

}  // namespace eng
