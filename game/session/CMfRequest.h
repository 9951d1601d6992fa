// The lobby link's sender: login on connect, awaited requests one at a time, the daily task fetch.
#pragma once

#include <json/value.h>

#include "engine/base/Ref.h"
#include "game/platform/Singleton.h"
#include "game/session/SessionTypes.h"

namespace eng {
class HttpClient;
class HttpResponse;
}  // namespace eng
namespace mc {
class MCClient;
}

class CMfRequest : public eng::Ref, public Singleton<CMfRequest> {
public:
    static constexpr int kLogin = 500015;
    static constexpr int kLoginBodySize = 276;

    ~CMfRequest() override;

    // Binds the lobby client. A client bound before is destroyed first, so its connection and
    // its events cannot outlive the binding.
    virtual void Init(mc::MCClient* client);
    // Kind 1 is sent without awaiting a reply; any other kind only while no reply is awaited.
    virtual void ProcessRequest(int kind, int requestId, const void* data, int len);
    virtual void Reconnection();
    virtual void Disconnect();
    virtual void OnLogin();
    virtual void OnGetTaskInfo();
    virtual void OnWriteLog(int id) { (void)id; }
    virtual void HTTP_Request(tagHTTP_REQUEST tag, const char* url);
    virtual void HTTP_Received(eng::HttpClient* client, eng::HttpResponse* response);
    virtual void HTTP_DataReceived(tagHTTP_REQUEST* tag, Json::Value* data);

    mc::MCClient* client() const { return client_; }
    // The login body: user id, the session sign (at most 255 bytes and a NUL), source 2, zeros.
    static void buildLoginBody(unsigned char (&body)[kLoginBodySize]);
    // The task record of a "/Task/GetUserTask" reply.
    static tagUSER_TASK readTask(const Json::Value& data);

private:
    mc::MCClient* client_ = nullptr;
};
