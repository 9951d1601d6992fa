// The game notification dispatch: a mode's TCP sink for connection events, replies and table pushes.
#pragma once

#include <climits>
#include <functional>
#include <map>
#include <vector>

#include "engine/base/Array.h"
#include "game/network/MCClient.h"
#include "game/session/SessionTypes.h"
#include "game/table/GameNotifySinks.h"

class CCRequest;

class CGameNotify : public mc::MCClientNotify {
public:
    static constexpr const char* kEnterGame = "MainScene::enterGameCallback";
    static constexpr const char* kTicketFailure = "BaseScene::checkTicketFailureCallback";
    // The current-scene kind: which registered scene reply failures go to. A mode whose session timed out
    // sends them nowhere until a scene registers again.
    enum SceneKind { kSceneNone = 0, kSceneRoom = 1, kSceneTable = 2, kSceneTimedOut = 4 };
    // Result keys of a reply row besides a result code: any result but success, any result at all.
    static constexpr int kAnyFailure = INT_MIN;
    static constexpr int kAnyResult = INT_MIN + 1;

    explicit CGameNotify(enGAME_TYPE type);
    // The push rows hold this dispatch: it is neither copied nor moved.
    CGameNotify(const CGameNotify&) = delete;
    CGameNotify& operator=(const CGameNotify&) = delete;
    // Connection events are told from replies by the kind first: a reply whose result code is 1 to
    // 4 is a reply.
    void onDataReceived(mc::MCClient* client, _tagCONTEXT_HEAD* head, REQUEST* request) override;
    ~CGameNotify() override;
    virtual void NTF_SystemMsg(int subId, void* data, int len);
    virtual int NTF_ResponseFailed(int waitId, int result, void* body, int len);
    virtual void OnSocketConnectAgain();
    // One table from (wait id, result) to reader and handler: a mode's rows first, then the table's own (the
    // room login 2000, logout 1, wealth 2, and the refusals of bids, robs and plays 4001..4003); the first
    // row that matches runs. A failure row is dropped after the time-out push. A reply without a row is
    // ignored.
    virtual void OnNotifyResponse(int waitId, int result, void* body, int len);
    // One table from push id to reader and handler: the row's reader checks the body against its length
    // and its chairs against 0..2 before anything reads it (a bad one is dropped with a log line), then the
    // push is held or handed to the row's handler. Ids without a row are ignored.
    virtual void OnNotifyReceived(int msgId, void* body, int len, bool live);
    virtual void PushRequest(int msgId, void* body, int len);
    // The first held push (still owned by the queue), or null.
    virtual CCRequest* PopFrstRequest();
    virtual void RemoveFrstRequest();
    virtual int RequestCount();

    // Delivers the pushes held when it starts, once each, so it ends even if the deal starts again
    // meanwhile (those pushes are then held anew, in order).
    virtual void ReplayRequests();
    // Drops every held push: a reconnection or a new hand makes them stale.
    virtual void ClearRequests();

    void NotifyEnable(bool enable) { m_bEnabled = enable; }
    bool IsEnabled() const { return m_bEnabled; }
    void SetRoomScene(CGameNotifyRoom* scene);
    void SetGameScene(CGameNotifyTable* scene);
    enGAME_TYPE GetGameType() const { return m_nGameType; }
    int GetSceneKind() const { return m_nSceneKind; }
    CGameNotifyRoom* GetRoomScene() const { return m_pRoomScene; }
    CGameNotifyTable* GetGameScene() const { return m_pGameScene; }

    // Consecutive lost-link events, shared by every mode's dispatch.
    static int LostLinkCount();
    static void SetLostLinkCount(int count);

protected:
    // Whether a push waits while the table deals (and behind pushes held already): the table's pushes do,
    // seat, note and a mode's start and end pushes never.
    enum class Hold { kNever, kAtTable };
    // Adds or replaces the row of a push: read decodes the body into a Record or answers false (the push
    // is dropped); a push held at the table goes nowhere without a table scene. A mode adds its rows in its
    // constructor.
    template <typename Record, typename Handle>
    void AddPush(int msgId, Hold hold, bool (*read)(const void* body, int len, Record& out), Handle handle);

    using ReplyRun = std::function<void(int result, void* body, int len)>;
    // Adds a reply row: result is a result code, kAnyFailure or kAnyResult. A mode adds its rows in its
    // constructor, each wait id's from the most to the least particular; they are consulted before the
    // table's, so a mode's row answers a (wait id, result) the table answers too. failure: the row is
    // dropped once the mode has timed out (a scene that registers again lifts that).
    void AddRow(int waitId, int result, bool failure, ReplyRun run);
    // A row whose body read decides: read answers false (it logs why) and the reply is dropped, or
    // refused(result) runs when given. Any result but success and the start's own is a failure.
    template <typename Record, typename Read, typename Handle>
    void AddReply(int waitId, int result, Read read, Handle handle,
                  std::function<void(int result)> refused = nullptr);
    // The failure of a request that has no failure handling of its own: NTF_ResponseFailed.
    void AddFailurePath(int waitId);
    // The registered scene of the current kind, or null.
    CGameNotifyScene* CurrentScene() const;
    // Sets the kind without registering a scene (SetRoomScene and SetGameScene set it too).
    void SetSceneKind(SceneKind kind) { m_nSceneKind = kind; }

private:
    struct Reply {
        int waitId;
        int result;
        bool failure;
        ReplyRun run;
    };

    // The step every row shares once its record is read: true to hand it over now.
    bool Deliverable(int msgId, void* body, int len, bool live, Hold hold);
    void AddSharedReplies();
    static const Reply* FindReply(const std::vector<Reply>& rows, int waitId, int result);

    std::map<int, std::function<void(void* body, int len, bool live)>> m_pushes;
    std::vector<Reply> m_replies;        // a mode's
    std::vector<Reply> m_sharedReplies;  // the table's own, consulted after a mode's
    bool m_bEnabled = true;
    eng::Array* m_pHeld = nullptr;
    enGAME_TYPE m_nGameType;
    int m_nSceneKind = 0;
    CGameNotifyRoom* m_pRoomScene = nullptr;
    CGameNotifyTable* m_pGameScene = nullptr;
};

template <typename Record, typename Handle>
void CGameNotify::AddPush(int msgId, Hold hold, bool (*read)(const void* body, int len, Record& out),
                          Handle handle) {
    m_pushes[msgId] = [this, msgId, hold, read, handle](void* body, int len, bool live) {
        Record record{};
        if (!read(body, len, record)) return;
        if (Deliverable(msgId, body, len, live, hold)) handle(record);
    };
}

template <typename Record, typename Read, typename Handle>
void CGameNotify::AddReply(int waitId, int result, Read read, Handle handle,
                           std::function<void(int result)> refused) {
    AddRow(waitId, result,
           result != table::kResultOk && result != table::kResultStarted && result != table::kResultRestored,
           [read, handle, refused](int code, void* body, int len) {
               Record record{};
               if (read(body, len, record))
                   handle(record);
               else if (refused)
                   refused(code);
           });
}
