// The completion rules that panels and scenes share for their web-service requests.
#pragma once

#include <functional>
#include <string>

#include <json/value.h>

#include "engine/services/HttpRequest.h"
#include "game/session/SessionTypes.h"

namespace ui {

// Sends a GET whose completion is the target's member; the request's tag travels with the
// request itself (no heap copy to free), and the target is retained until the completion ran.
void sendTaggedGet(const char* url, tagHTTP_REQUEST tag, eng::Ref* target, eng::SEL_HttpResponse completion);
tagHTTP_REQUEST tagOfResponse(const eng::HttpResponse* response);

// No response: the network-failure notification and nothing else. A response that did not
// succeed: the notification, then its body is read (an empty body reads -1). 100: onData with
// the request's tag; 1: the ticket-failure notification; -1: nothing; any other result: a 2 s
// toast of the server's message on the running scene. Answers the envelope's result.
int completeHttp(eng::HttpResponse* response,
                 const std::function<void(tagHTTP_REQUEST*, Json::Value*)>& onData);

}  // namespace ui
