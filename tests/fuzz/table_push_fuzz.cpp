// libFuzzer target: the table's pushes and replies through the game dispatch (the push table with its
// checked readers, held pushes and their replay) into a fake table scene.
//
// Input: a byte that picks the dispatch (bit 0: offline play's, with its start and end-of-hand rows),
// then messages, each an operation byte, a selector byte and a body (two-byte length first):
//   0 push kPushIds[selector] live          3 the message as a link delivers it (kind = selector % 4)
//   1 the table deals (selector bit 0); a   4 scenes: bit 0 the table, bit 1 the room registered
//     deal that ends replays what it held   5 the held pushes dropped
//   2 reply to kWaitIds[selector] (result 10 when bit 7 is clear)
// Property: what reaches the scene is a whole record whose chairs are 0..2 (or -1 where a record says
// "none"), whose card ids are 0..53 and whose counts are in range; a push held at the table reaches it
// only while it is not dealing.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "game/modes/offline/core/CGameNotifyEx.h"
#include "game/table/CGameNotify.h"
#include "game/table/CGameRequest.h"
#include "game/table/CGameResponse.h"
#include "game/table/CTableState.h"
#include "game/table/GameRecords.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/NetworkFuzzSupport.h"

namespace {

// The order tests/fuzz/make_seeds.py writes its selectors in.
const int kPushIds[] = {table::kPushAuction, table::kPushAuctionFinish, table::kPushThrow,
                        table::kPushRob,     table::kPushRobFinish,     table::kPushPass,
                        table::kPushOffline, table::kPushSystem,        table::kPushTalent,
                        table::kMsgStart,    table::kPushWin,           0};
const int kWaitIds[] = {table::kWaitLogout, table::kWaitWealth, table::kWaitLogin, table::kWaitAuction,
                        table::kWaitRob,    table::kWaitThrow,  table::kWaitStart, table::kWaitNone};

bool chairOrNone(int chair) {
    return chair == -1 || CTableState::IsChair(chair);
}

void checkCards(const int* ids, int n, const char* what) {
    for (int i = 0; i < n; ++i) fuzz::check(CTableState::IsCard(ids[i]), what);
}

void readAll(const void* body, int len) {
    fuzz::check(len >= 0 && (len == 0 || body != nullptr), "a body is there when it has a length");
    const unsigned char* bytes = static_cast<const unsigned char*>(body);
    unsigned sum = 0;
    for (int i = 0; i < len; ++i) sum += bytes[i];
    (void)sum;
}

class Scene : public CGameNotifyTable, public CGameNotifyRoom, public GameOffline::IOfflineTableScene {
public:
    bool dealing = false;
    int delivered = 0;

    void NotifyHideWaiting() override {}
    void OnSocketConnectAgain() override {}
    void OnReconnectFailed(int stage) override {
        fuzz::check(stage == 1 || stage == 2, "a reconnection stage");
    }
    int NTF_ResponseFailed(int, int, void* body, int len) override {
        readAll(body, len);
        return 1;
    }
    void RES_LogoutRoom() override {}
    void RES_GetWealth(tagWEALTH* wealth) override { fuzz::check(wealth != nullptr, "a wealth record"); }
    void RES_LoginRoom(void* body, int len) override { readAll(body, len); }
    bool DealCardIng() override { return dealing; }

    void NTF_AuctionBanker(tagS_AUCTION_BANKER* bid) override {
        atTable();
        fuzz::check(chairOrNone(bid->NextChair), "a bid's next chair is a chair or none");
        fuzz::check(bid->Points >= 0 && bid->Points <= 3, "a bid is 0 to 3 points");
    }
    void NTF_AuctionFinish(tagS_AUCTION_FINISHED* end) override {
        atTable();
        fuzz::check(CTableState::IsChair(end->Banker) && chairOrNone(end->CurrentChair),
                    "the end of bidding names a banker");
        checkCards(end->BottomCards, 3, "the bottom cards are card ids");
    }
    void NTF_ThrowCards(tagTHROW_CARDS* play, bool own) override {
        atTable();
        fuzz::check(!own, "a push is no own play");
        fuzz::check(chairOrNone(play->NextChair), "a play's next chair is a chair or none");
        const int n = play->Unite.count;
        fuzz::check(n >= 0 && n <= kMaxHandCards, "a play holds at most a hand");
        checkCards(play->Unite.cards, n, "a play's cards are card ids");
        for (int i = n; i < 64; ++i) fuzz::check(play->Unite.cards[i] == -1, "a play ends its cards with -1");
    }
    void NTF_RobBanker(tagS_ROB_BANKER* rob) override {
        atTable();
        fuzz::check(chairOrNone(rob->NextChair), "a rob's next chair is a chair or none");
    }
    void NTF_RobFinish(tagS_ROB_FINISHED* end) override {
        atTable();
        fuzz::check(CTableState::IsChair(end->Banker), "the end of robbing names a banker");
        checkCards(end->BottomCards, 3, "the bottom cards are card ids");
    }
    void NTF_PassCards(tagPASS_CARDS* pass) override {
        atTable();
        fuzz::check(CTableState::IsChair(pass->NextChair), "a pass names the next chair");
    }
    void NTF_PlayerOffline(int chair, bool) override { seat(chair); }
    void NTF_PlayerComputer(int chair, bool) override { seat(chair); }
    void NTF_TriggerTalent(tagTRIGGER_TALENT* trigger) override {
        ++delivered;
        fuzz::check(CTableState::IsChair(trigger->Chair), "a talent belongs to a seat");
        fuzz::check(trigger->Count >= 0 && trigger->Count <= table::kTalentMaxEffects, "at most ten effects");
        for (int i = 0; i < trigger->Count; ++i) {
            const char* name = trigger->Effects[i].Name;
            fuzz::check(std::memchr(name, 0, sizeof trigger->Effects[i].Name) != nullptr,
                        "an effect's name is terminated");
        }
    }
    // The hand slots of the start and of the result are filtered by the table state; the reader answers
    // for the chair and the count.
    void NTF_GameStart(GameOffline::tagGAME_START_INFO* start,
                       GameOffline::tagPLAYER_INFO* records) override {
        ++delivered;
        fuzz::check(start && records, "a start has its records");
        fuzz::check(CTableState::IsChair(start->CurrentChair), "a start names the first chair");
        fuzz::check(start->CardCount >= 0 && start->CardCount <= kMaxHandCards,
                    "a start deals at most a hand");
    }
    void NTF_GameWin(GameOffline::tagGAME_WIN_RESULT* result, GameOffline::tagPLAYER_INFO* record) override {
        ++delivered;
        fuzz::check(result && record, "a result has its record");
    }

private:
    void atTable() {
        ++delivered;
        fuzz::check(!dealing, "a held push reaches the table only after the deal");
    }
    void seat(int chair) {
        ++delivered;
        fuzz::check(CTableState::IsChair(chair), "a seat event names a chair");
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = false;
    if (!ready) {
        ready = true;
        if (!std::getenv("DDZ_FUZZ_LOG")) eng::setLogSink([](const std::string&) {});
    }
    static CGameNotify* online = new CGameNotify(GAME_TYPE_CB);
    static GameOffline::CGameNotifyEx* offline = new GameOffline::CGameNotifyEx();
    fuzz::Reader in(data, size);
    CGameNotify& notify = (in.byte() & 1) ? static_cast<CGameNotify&>(*offline) : *online;
    Scene scene;
    notify.ClearRequests();
    notify.NotifyEnable(true);
    notify.SetRoomScene(&scene);
    notify.SetGameScene(&scene);
    CGameResponse::instance()->Reset();
    CGameRequest::instance()->Reset();
    for (int n = 0; !in.empty() && n < 64; ++n) {
        const int op = in.byte() % 6;
        const int selector = in.byte();
        const std::string body = in.bigPiece(4096);
        void* bytes = body.empty() ? nullptr : const_cast<char*>(body.data());
        const int len = static_cast<int>(body.size());
        switch (op) {
            case 0:
                notify.OnNotifyReceived(kPushIds[selector % (sizeof kPushIds / sizeof kPushIds[0])], bytes,
                                        len, true);
                break;
            case 1: {
                const bool was = scene.dealing;
                scene.dealing = selector & 1;
                if (was && !scene.dealing) notify.ReplayRequests();
                break;
            }
            case 2:
                notify.OnNotifyResponse(kWaitIds[selector % (sizeof kWaitIds / sizeof kWaitIds[0])],
                                        (selector & 0x80) ? fuzz::word(body, 0) : table::kResultOk, bytes,
                                        len);
                break;
            case 3: {
                // The first word of the body is the id (a push id, a result, an event), the second the
                // session; an awaited reply is set up for it when the selector says so.
                const int kind = selector % 4;
                if (selector & 0x10) {
                    CGameResponse::instance()->SetSession(fuzz::word(body, 4));
                    CGameResponse::instance()->SetStatus(kWaitIds[(selector >> 5) % 8]);
                }
                fuzz::deliver(notify, nullptr, kind, fuzz::word(body, 0), fuzz::word(body, 4),
                              body.size() > 8 ? body.substr(8) : "");
                break;
            }
            case 4:
                notify.SetRoomScene((selector & 2) ? &scene : nullptr);
                notify.SetGameScene((selector & 1) ? &scene : nullptr);
                break;
            default:
                notify.ClearRequests();
                break;
        }
        fuzz::check(notify.RequestCount() <= n + 1, "a push is held at most once");
    }
    notify.ClearRequests();
    notify.SetGameScene(nullptr);
    notify.SetRoomScene(nullptr);
    CGameResponse::instance()->Reset();
    eng::AutoreleasePool::current().drain();
    return 0;
}
