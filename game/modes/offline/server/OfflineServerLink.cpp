// Creation and installation of the emulated server (tokens, removal by identity, removal deferred past a
// request) and the delivery of its answers to the offline notification handler.
#include "game/modes/offline/server/OfflineServerLink.h"

#include "engine/services/MainThreadQueue.h"
#include "engine/services/UserDefault.h"
#include "game/modes/offline/core/CGameNotifyEx.h"
#include "game/modes/offline/server/CGameServer.h"
#include "game/table/CGameRequest.h"

namespace GameOffline {

namespace {

class StoreSettings : public IOfflineSettings {
public:
    int getIntegerForKey(const char* key, int defaultValue) override {
        return eng::UserDefault::getInstance().getIntegerForKey(key, defaultValue);
    }
};

StoreSettings g_settings;
GameServerMaker g_maker = nullptr;
CGameServer* g_installed = nullptr;
int g_token = 0;
int g_lastToken = 0;

void removeNow(int token) {
    if (token == 0 || token != g_token) return;
    g_installed = nullptr;
    g_token = 0;
    CGameRequest::instance()->SetOfflineMode(nullptr);
}

}  // namespace

void SetGameServerMaker(GameServerMaker maker) {
    g_maker = maker;
}

int InstallGameServer() {
    CGameServer* server = g_maker ? g_maker(&g_settings) : nullptr;
    if (!server) server = new CGameServer(&g_settings);
    g_installed = server;
    g_token = ++g_lastToken;
    CGameRequest::instance()->SetOfflineMode(server);
    return g_token;
}

void RemoveGameServer(int token) {
    if (token == 0 || token != g_token) return;
    if (g_installed && g_installed->IsBusy()) {
        eng::MainThreadQueue::shared().post([token] { removeNow(token); });
        return;
    }
    removeNow(token);
}

int InstalledGameServer() {
    return g_token;
}

void DeliverOfflinePush(int msgId, void* body, int len) {
    Singleton<CGameNotifyEx>::instance()->OnNotifyReceived(msgId, body, len, true);
}

void DeliverOfflineRejection(int waitId) {
    // Any result other than success is a failed reply: the scene's failure handling takes the play back.
    Singleton<CGameNotifyEx>::instance()->OnNotifyResponse(waitId, 0, nullptr, 0);
}

}  // namespace GameOffline
