// libFuzzer target: the emulated server of offline play, its request readers and the table behind them.
//
// Input: a byte that seeds the deal, then requests, each an operation byte, a selector byte and a body
// (two-byte length first), sent through the request path with offline play on:
//   0 (wait id kWaitIds[selector % 8], message kMsgIds[selector / 8], the body as it stands)
//   1 a bid of the seat whose turn it is (selector: points 0..3, bit 2 the pass flag)
//   2 a rob of that seat (selector bit 0: it declines)
//   3 a play of that seat: body bytes pick the cards (by position in its hand), the selector their count
//   4 a pass of that seat          5 a move of the computer player of that seat
// Property: whatever arrives, every push the server answers with is read by the table's reader of that
// push (the one the game's dispatch uses), and a rejection is answered on the play's wait id.
#include <stdlib.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "game/modes/offline/core/CGameNotifyEx.h"
#include "game/modes/offline/server/CGameServer.h"
#include "game/table/CGameRequest.h"
#include "game/table/PushReaders.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

using namespace GameOffline;

// The order tests/fuzz/make_seeds.py writes its selectors in.
const int kWaitIds[] = {table::kWaitStart, table::kWaitAuction,  table::kWaitRob,    table::kWaitThrow,
                        table::kWaitNone,  table::kWaitNextStep, table::kWaitLogout, table::kWaitGiveUp};
const int kMsgIds[] = {table::kMsgStart, table::kMsgAuction,  table::kMsgRob,    table::kMsgThrow,
                       table::kMsgPass,  table::kMsgNextStep, table::kMsgLogout, table::kMsgClientNote};

// Reads every push with the reader the table's dispatch has for it.
class Server : public CGameServer {
public:
    void NotifyTablePlayers(int msgId, void* body, int len) override {
        ++pushes;
        fuzz::check(len >= 0 && (len == 0 || body != nullptr), "a push has its body");
        bool read = false;
        switch (msgId) {
            case table::kPushAuction: {
                tagS_AUCTION_BANKER r;
                read = table::ReadBid(body, len, r);
                break;
            }
            case table::kPushAuctionFinish: {
                tagS_AUCTION_FINISHED r;
                read = table::ReadBidEnd(body, len, r);
                break;
            }
            case table::kPushRob: {
                tagS_ROB_BANKER r;
                read = table::ReadRob(body, len, r);
                break;
            }
            case table::kPushRobFinish: {
                tagS_ROB_FINISHED r;
                read = table::ReadRobEnd(body, len, r);
                break;
            }
            case table::kPushThrow: {
                tagTHROW_CARDS r;
                read = table::ReadPlay(body, len, r) && r.Unite.count >= 1;
                break;
            }
            case table::kPushPass: {
                tagPASS_CARDS r;
                read = table::ReadPass(body, len, r);
                break;
            }
            case table::kMsgStart: {
                tagSTART_PUSH r;
                read = ReadStartPush(body, len, r);
                break;
            }
            case table::kPushWin: {
                tagWIN_PUSH r;
                read = ReadWinPush(body, len, r);
                break;
            }
            default:
                break;
        }
        fuzz::check(read, "every push the server answers with reads as its record");
    }
    void NotifyRejected(int waitId) override {
        fuzz::check(waitId == table::kWaitThrow, "a rejection answers a play or a pass");
    }
    int pushes = 0;
};

std::string record(const void* r, std::size_t size) {
    return std::string(static_cast<const char*>(r), size);
}

// The request of the seat whose turn it is, made from the table's own state, so that the fuzzer reaches
// every phase of a hand.
std::string seatRequest(Server& server, int op, int selector, const std::string& body, int& msgId) {
    CGameTable& t = server.GetTable();
    const int chair = t.GetCurrentChair();
    const int userId = chair >= 0 && chair <= 2 ? t.GetPlayerInfo(chair).UserID : 0;
    switch (op) {
        case 1: {
            tagC_AUCTION_BANKER bid;
            std::memset(&bid, 0, sizeof bid);
            bid.UserID = userId;
            bid.Points = selector & 3;
            bid.Pass = (selector >> 2) & 1;
            msgId = table::kMsgAuction;
            return record(&bid, sizeof bid);
        }
        case 2: {
            tagC_ROB_BANKER rob;
            std::memset(&rob, 0, sizeof rob);
            rob.UserID = userId;
            rob.GiveUp = selector & 1;
            msgId = table::kMsgRob;
            return record(&rob, sizeof rob);
        }
        case 3: {
            int hand[kMaxHandCards];
            const int held = chair >= 0 && chair <= 2 ? t.GetChairCards(chair, hand, kMaxHandCards) : 0;
            tagTHROW_CARDS play;
            std::memset(&play, 0, sizeof play);
            play.UserID = userId;
            const int n = selector % (kMaxHandCards + 2);
            play.Unite.count = n;
            for (int i = 0; i < n && i < 64; ++i) {
                const int pick = i < static_cast<int>(body.size()) ? static_cast<unsigned char>(body[i]) : i;
                play.Unite.cards[i] = held > 0 ? hand[pick % held] : pick;
            }
            msgId = table::kMsgThrow;
            return record(&play, table::ThrowWireLength(n));
        }
        case 4: {
            tagPASS_CARDS pass;
            std::memset(&pass, 0, sizeof pass);
            pass.UserID = userId;
            msgId = table::kMsgPass;
            return record(&pass, sizeof pass);
        }
        default:
            msgId = table::kMsgNextStep;
            return std::string();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = false;
    if (!ready) {
        ready = true;
        if (!std::getenv("DDZ_FUZZ_LOG")) eng::setLogSink([](const std::string&) {});
    }
    fuzz::Reader in(data, size);
    srand48(in.byte());
    // The request path keeps the server (and frees the one it kept before).
    auto* server = new Server();
    CGameRequest::instance()->SetOfflineMode(server);
    for (int n = 0; !in.empty() && n < 96; ++n) {
        const int op = in.byte() % 6;
        const int selector = in.byte();
        const std::string body = in.bigPiece(2048);
        int waitId = kWaitIds[selector % 8];
        int msgId = kMsgIds[(selector / 8) % 8];
        std::string sent = body;
        if (op != 0) {
            sent = seatRequest(*server, op, selector, body, msgId);
            waitId = table::kWaitThrow;
        }
        CGameRequest::instance()->ProcessRequest(waitId, msgId, sent.empty() ? nullptr : &sent[0],
                                                 static_cast<int>(sent.size()));
        fuzz::check(!server->IsBusy(), "a request is answered before it returns");
        const int chair = server->GetTable().GetCurrentChair();
        fuzz::check(chair >= -1 && chair <= 2, "the turn is a chair's or nobody's");
    }
    CGameRequest::instance()->SetOfflineMode(nullptr);
    eng::AutoreleasePool::current().drain();
    return 0;
}
