// The lobby link's sink: connection events, the login reply and the pushes of the lobby server.
#pragma once

#include "game/network/MCClient.h"
#include "game/platform/Singleton.h"

class CMfNotify : public mc::MCClientNotify, public Singleton<CMfNotify> {
public:
    static constexpr int kPushWealth = 500190;
    static constexpr int kPushChat = 1000015;
    static constexpr int kPushMail = 1000520;
    static constexpr int kPushTask1 = 1000525;
    static constexpr int kPushTask2 = 1000530;
    static constexpr int kPushCup = 1000535;

    // Messages of any client other than the one bound to CMfRequest are ignored.
    void onDataReceived(mc::MCClient* client, _tagCONTEXT_HEAD* head, REQUEST* request) override;
    ~CMfNotify() override = default;
    virtual void OnNotifyResponse(int status, int result, const void* data, int len);
    virtual void OnNotifyReceived(int requestId, const void* data, int len);
};
