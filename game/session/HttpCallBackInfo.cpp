// Payload of the screens' web-service answers.
#include "game/session/HttpCallBackInfo.h"

// Packs a web answer into an autoreleased object that owns a reference to its data and a copy of
// its text, released with it.
HttpCallBackInfo* HttpCallBackInfo::create() {
    return eng::createAutoreleased<HttpCallBackInfo>();
}

HttpCallBackInfo* HttpCallBackInfo::create(bool success, const std::string& message, eng::Ref* data,
                                           int extra) {
    HttpCallBackInfo* info = create();
    info->success = success;
    info->setMessage(message);
    info->setData(data);
    info->extra = extra;
    return info;
}

HttpCallBackInfo::~HttpCallBackInfo() {
    if (data) data->release();
}

void HttpCallBackInfo::setData(eng::Ref* value) {
    // Retained before the release, so setting the same object again cannot destroy it.
    if (value) value->retain();
    if (data) data->release();
    data = value;
}

void HttpCallBackInfo::setMessage(const std::string& text) {
    text_ = text;
    // Must follow every change of text_, whose buffer may move.
    message = text_.c_str();
}
