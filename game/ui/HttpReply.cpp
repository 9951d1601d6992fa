// The shared completion rules of the HTTP trio.
#include "game/ui/HttpReply.h"

#include <cstdio>

#include "engine/base/Format.h"
#include "engine/director/Director.h"
#include "engine/scene/Layer.h"
#include "engine/services/HttpResponse.h"
#include "game/session/WebService.h"
#include "game/ui/Toast.h"

namespace ui {

// Both ends of a web request, with the tag carried as text in between. Sending writes the tag's
// two numbers as "type:value", so {3, 7} travels as "3:7", and completion parses them back from
// the request that the response belongs to. The result that web::readReply answers then decides
// between the data callback, a notification, a toast and silence.
void sendTaggedGet(const char* url, tagHTTP_REQUEST tag, eng::Ref* target, eng::SEL_HttpResponse completion) {
    if (!url) return;
    web::get(url, target, completion, 0, eng::boundedFormat("%d:%d", tag.type, tag.value));
}

tagHTTP_REQUEST tagOfResponse(const eng::HttpResponse* response) {
    tagHTTP_REQUEST tag{0, 0};
    // Fields that do not parse keep their 0: "3:x" gives {3, 0}.
    if (response && response->getHttpRequest())
        std::sscanf(response->getHttpRequest()->getTag().c_str(), "%d:%d", &tag.type, &tag.value);
    return tag;
}

int completeHttp(eng::HttpResponse* response,
                 const std::function<void(tagHTTP_REQUEST*, Json::Value*)>& onData) {
    Json::Value data;
    std::string message;
    int result = web::readReply(response, data, message);
    if (result == web::kNoResponse) return result;
    if (result == web::kResultSuccess) {
        tagHTTP_REQUEST tag = tagOfResponse(response);
        // Tag and data are locals here, so the callback must copy whatever it needs after it
        // returns.
        if (onData) onData(&tag, &data);
    } else if (result == web::kResultInvalidTicket) {
        web::postTicketFailure();
    } else if (result != web::kResultFailure) {
        if (eng::Scene* scene = eng::Director::getInstance()->getRunningScene())
            Toast::show(message.c_str(), 2, scene);
    }
    return result;
}

}  // namespace ui
