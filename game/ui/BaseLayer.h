// The base of every panel and dialog that is not a scene: its own delayed loading icon, the
// HTTP trio over the reply envelope, and closing on the back key.
#pragma once

#include <json/value.h>

#include "game/session/SessionTypes.h"
#include "game/ui/CTopLayer.h"

namespace eng {
class HttpClient;
class HttpResponse;
}  // namespace eng

class BaseLayer : public CTopLayer {
public:
    static constexpr float kLoadingIconDelay = 0.1f;

    BaseLayer() = default;
    // CTopLayer::init(false).
    bool init() override;

    // The tag comes back with the answer. A completion may arrive after the panel closed (the
    // request keeps it alive): HTTP_DataReceived must not assume a parent.
    virtual void HTTP_Request(tagHTTP_REQUEST tag, const char* url);
    virtual void HTTP_Received(eng::HttpClient* client, eng::HttpResponse* response);
    virtual void HTTP_DataReceived(tagHTTP_REQUEST* tag, Json::Value* data);

    // Shown 0.1 s after the call; hiding cancels a show still pending.
    void showLoadingIcon(eng::Point point) override;
    void hideLoadingIcon() override;
    bool IsLoadingIconVisible() override;

    bool baseKeyBackClicked() override { return true; }
    using CTopLayer::init;
};
