// The legacy protocol's receiver: connection events, the request queue's moves and the dispatch of replies
// by slot and of pushes by id to the registered legacy scenes and layers.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "engine/base/Ref.h"
#include "game/legacy/core/CbScenes.h"
#include "game/network/MCClient.h"
#include "game/platform/Singleton.h"

namespace eng {
class HttpClient;
class HttpResponse;
}  // namespace eng

namespace legacy {

// What the handler cannot do without a window: put a new legacy room scene in place of the running scene
// (the link came back, or was lost, while a legacy scene was up). The scenes library installs one with
// CbGameNotify::SetSceneHost; tests install a recording one. Without a host nothing is replaced.
class ICbSceneHost {
public:
    virtual ~ICbSceneHost() = default;
    virtual void ReplaceWithRoomScene() = 0;
};

}  // namespace legacy

// The receiver of the legacy client's messages. A scene registers as it enters (InitRoomScene,
// InitGameScene, InitRestScene: it becomes the current scene and the session's scene status says which)
// and clears itself as it leaves; a layer likewise. Every reply and push is read within its bytes before a
// scene sees it; one for a scene or layer that is not registered is read and dropped.
//
// Connection events (kind 1): connected (3) empties the queue and the pending slots and, with no legacy
// scene up (scene status 0, the hall connecting), posts "MainScene::enterGameCallback" (success, 2), else
// has the host replace the running scene with a room scene. Lost (1, 2, 4): with scene status 0 the
// callback is posted with failure; else the lost-link counter grows and the current scene gets
// onReconnFailure(1) for the first two losses, 2 from the third on (no current scene: the host replaces the
// running scene).
//
// Replies (kind 2) and pushes: only a reply whose session is the request in flight frees that slot and
// moves the queue; a push, or a reply matching nothing, touches neither. Then one table from the message's
// word (a reply's result code, a push's id) to its reader and handler; result 10 goes on to the slot's
// success handler, and any other reply result without a row of its own to the slot's failure handler.
class CbGameNotify : public eng::Ref, public mc::MCClientNotify, public Singleton<CbGameNotify> {
public:
    // The texts the refused requests write to the web service's log, with the user id.
    static constexpr const char* kLogBid = "Cb_Wait_Auction_User:%d";
    static constexpr const char* kLogRob = "Cb_Wait_RobBanker_User:%d";
    static constexpr const char* kLogPlay = "Cb_Wait_Throw_User:%d";
    // The reason of the room-close push after which the server kicked a silent client, and the one of a
    // room closing.
    static constexpr int kReasonHeartbeat = 500010;
    static constexpr int kReasonRoomClosed = 500540;
    // The overlay a busy server's reply shows.
    static constexpr float kBusyDelay = 0.1f, kBusyTimeout = 2.0f;
    // The information shown after the heartbeat kick.
    static constexpr const char* kHeartbeatText = "用户心跳超时，被踢出";

    CbGameNotify();
    ~CbGameNotify() override;

    void onDataReceived(mc::MCClient* client, _tagCONTEXT_HEAD* head, REQUEST* request) override;
    // One message that is no connection event: kind 2 a reply, any other kind a push.
    virtual void OnNotifyReceived(int kind, int session, int word, const void* body, int len);
    // A reply whose result is a failure, by slot (-1: a reply that matched no pending request).
    virtual void NTF_ResponseFailed(int slot, int result, const void* body, int len);
    // A reply whose result is success, by slot.
    virtual void NTF_OperateSucceeded(int slot, const void* body, int len);
    // A system note (229500): sub ids 19840324..19840332 go on to NTF_SystemMsg.
    virtual void NTF_GameMsg(const void* body, int len);
    virtual void NTF_SystemMsg(int subId, const void* data, int len);

    // The scenes register with their base (the current-scene part) and their kind's interface.
    void InitRoomScene(legacy::ICbScene* scene, legacy::ICbRoomScene* room);
    void InitGameScene(legacy::ICbScene* scene, legacy::ICbTableScene* table);
    void InitRestScene(legacy::ICbScene* scene, legacy::ICbRestScene* rest);
    // Forget the kind's scene, and the current scene when it is that one (a scene that replaced it and
    // registered first stays current).
    void ClearRoomScene();
    void ClearGameScene();
    void ClearRestScene();
    void InitTopLayer(legacy::ICbTopLayer* layer) { m_pTopLayer = layer; }
    void ClearTopLayer() { m_pTopLayer = nullptr; }
    void InitSupplyLayer(legacy::ICbSupplyLayer* layer) { m_pSupplyLayer = layer; }
    void ClearSupplyLayer() { m_pSupplyLayer = nullptr; }
    void InitResultLayer(legacy::ICbResultLayer* layer) { m_pResultLayer = layer; }
    void ClearResultLayer() { m_pResultLayer = nullptr; }
    // Every scene and layer forgotten (tests, a new session).
    void ClearAll();
    // The host that replaces the running scene (not owned; null forgets it).
    void SetSceneHost(legacy::ICbSceneHost* host) { m_pSceneHost = host; }

    legacy::ICbScene* GetCurScene() const { return m_pCurScene; }
    legacy::ICbRoomScene* GetRoomScene() const { return m_pRoomScene; }
    legacy::ICbTableScene* GetGameScene() const { return m_pGameScene; }
    legacy::ICbRestScene* GetRestScene() const { return m_pRestScene; }
    legacy::ICbTopLayer* GetTopLayer() const { return m_pTopLayer; }
    legacy::ICbSupplyLayer* GetSupplyLayer() const { return m_pSupplyLayer; }
    legacy::ICbResultLayer* GetResultLayer() const { return m_pResultLayer; }

    // Every message is kept.
    bool discardOutdateNotify(int) const { return false; }
    // The web service's log report of a text (game/session's one report).
    void WriteLog(const std::string& text);
    void WriteLogComplete(eng::HttpClient* client, eng::HttpResponse* response);

    // Lost links since the hall connected, shared by the whole stack.
    static int LostLinkCount();
    static void SetLostLinkCount(int count);

private:
    using WordRun = std::function<void(int slot, const void* body, int len)>;
    using SlotRun = std::function<void(int result, const void* body, int len)>;

    // A row of the word table: read decodes the body into a Record or refuses it (logged); handle gets it.
    template <typename Record, typename Handle>
    void AddWord(int word, bool (*read)(const void* body, int len, Record& out), Handle handle);
    template <typename Record, typename Handle>
    void AddSuccess(int slot, bool (*read)(const void* body, int len, Record& out), Handle handle);
    void AddSuccess(int slot, std::function<void()> handle);
    void AddFailure(int slot, SlotRun run);

    void AddWordRows();
    void AddSuccessRows();
    void AddFailureRows();
    void OnConnected();
    void OnLinkLost();
    void ReplaceWithRoomScene();
    void WriteRefusal(const char* format);

    std::map<int, WordRun> m_words;
    std::map<int, SlotRun> m_succeeded;
    std::map<int, SlotRun> m_failed;

    legacy::ICbScene* m_pCurScene = nullptr;
    legacy::ICbScene* m_pRoomBase = nullptr;
    legacy::ICbScene* m_pGameBase = nullptr;
    legacy::ICbScene* m_pRestBase = nullptr;
    legacy::ICbRoomScene* m_pRoomScene = nullptr;
    legacy::ICbTableScene* m_pGameScene = nullptr;
    legacy::ICbRestScene* m_pRestScene = nullptr;
    legacy::ICbTopLayer* m_pTopLayer = nullptr;
    legacy::ICbSupplyLayer* m_pSupplyLayer = nullptr;
    legacy::ICbResultLayer* m_pResultLayer = nullptr;
    legacy::ICbSceneHost* m_pSceneHost = nullptr;
};

template <typename Record, typename Handle>
void CbGameNotify::AddWord(int word, bool (*read)(const void* body, int len, Record& out), Handle handle) {
    m_words[word] = [read, handle](int slot, const void* body, int len) {
        Record record{};
        if (read(body, len, record)) handle(slot, record);
    };
}

template <typename Record, typename Handle>
void CbGameNotify::AddSuccess(int slot, bool (*read)(const void* body, int len, Record& out), Handle handle) {
    m_succeeded[slot] = [read, handle](int, const void* body, int len) {
        Record record{};
        if (read(body, len, record)) handle(record);
    };
}
