// Payload of the screens' web-service answers.
#include "game/session/HttpCallBackInfo.h"

HttpCallBackInfo* HttpCallBackInfo::create() {
    return eng::createAutoreleased<HttpCallBackInfo>();
}

HttpCallBackInfo* HttpCallBackInfo::create(bool success, const char* message, eng::Ref* data, int extra) {
    HttpCallBackInfo* info = create();
    info->success = success;
    info->message = message ? message : "";
    info->setData(data);
    info->extra = extra;
    return info;
}

HttpCallBackInfo::~HttpCallBackInfo() {
    if (data) data->release();
}

void HttpCallBackInfo::setData(eng::Ref* value) {
    if (value) value->retain();
    if (data) data->release();
    data = value;
}
