// Payload of every notification that answers one screen's web-service request.
#pragma once

#include <string>

#include "engine/base/Ref.h"

// Ownership, settled once for every service: the record holds one reference on its data and
// drops it with itself (the record is autoreleased). An observer that keeps the data past the
// notification retains it; no observer ever releases data it did not retain. So one array posted
// to several observers is neither freed twice nor leaked.
class HttpCallBackInfo : public eng::Ref {
public:
    static HttpCallBackInfo* create();
    static HttpCallBackInfo* create(bool success, const std::string& message, eng::Ref* data = nullptr,
                                    int extra = 0);
    ~HttpCallBackInfo() override;
    bool init() { return true; }

    void setData(eng::Ref* data);
    eng::Ref* getData() const { return data; }

    bool success = false;
    // The record keeps its own copy of the text, so the pointer stays valid as long as the record.
    void setMessage(const std::string& text);
    const char* message = "";
    int extra = 0;

private:
    eng::Ref* data = nullptr;
    std::string text_;
};
