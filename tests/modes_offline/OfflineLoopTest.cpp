// Whole offline hands through the request path, the emulated server and the offline notification handler,
// with a client that plays the local seat from hints and lets the computer seats act by steps.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <vector>

#include "game/modes/offline/core/CGameNotifyEx.h"
#include "game/modes/offline/server/OfflineServerLink.h"
#include "game/table/CGameRequest.h"
#include "game/table/GameRecords.h"
#include "tests/modes_offline/NullOfflineScene.h"

namespace {

using namespace GameOffline;

// What the table scene keeps of a hand, updated from the pushes as the scene would update its display.
class LoopClient : public offlinetest::NullOfflineScene {
public:
    // Scene side of the hand.
    bool running = false, ended = false;
    int turn = -1;  // chair whose clock runs; -1 none
    int banker = -1;
    int bid = 0;
    bool robbing = false, playing = false;
    std::vector<int> hand;
    tagUNITE_TYPE current = {};  // type 0 when leading
    std::set<int> played;
    int uids[3] = {};
    int playedBy[3] = {};
    int failures = 0;  // failed replies: a request the table refused
    int duplicates = 0;
    int pushes = 0;
    tagGAME_WIN_RESULT result = {};
    tagPLAYER_INFO record = {};

    int NTF_ResponseFailed(int, int, void*, int) override { return ++failures; }

    void NTF_GameStart(GameOffline::tagGAME_START_INFO* start,
                       GameOffline::tagPLAYER_INFO* records) override {
        ++pushes;
        running = true;
        ended = robbing = playing = false;
        banker = -1;
        bid = 0;
        hand.assign(start->Cards, start->Cards + start->CardCount);
        turn = start->CurrentChair;
        std::memset(&current, 0, sizeof current);
        played.clear();
        for (int k = 0; k < 3; ++k) {
            uids[k] = records[k].UserID;
            playedBy[k] = 0;
        }
        EXPECT_EQ(records[0].UserID, 1);
    }
    void NTF_AuctionBanker(tagS_AUCTION_BANKER* b) override {
        ++pushes;
        bid = b->Points;
        turn = b->NextChair;
    }
    void NTF_AuctionFinish(tagS_AUCTION_FINISHED* f) override {
        ++pushes;
        banker = f->Banker;
        bid = f->Score;
        robbing = (f->Status & 0x10000) != 0;
        if (robbing) {
            turn = f->CurrentChair;
        } else {
            takeBottom(f->BottomCards);
        }
    }
    void NTF_RobBanker(tagS_ROB_BANKER* r) override {
        ++pushes;
        turn = r->NextChair;
    }
    void NTF_RobFinish(tagS_ROB_FINISHED* f) override {
        ++pushes;
        banker = f->Banker;
        robbing = false;
        takeBottom(f->BottomCards);
    }
    void NTF_ThrowCards(tagTHROW_CARDS* play, bool) override {
        ++pushes;
        for (int i = 0; i < play->Unite.count; ++i) {
            const int id = play->Unite.cards[i];
            if (!played.insert(id).second) ++duplicates;
            if (play->UserID == 1) hand.erase(std::remove(hand.begin(), hand.end(), id), hand.end());
        }
        for (int k = 0; k < 3; ++k)
            if (uids[k] == play->UserID) playedBy[k] += play->Unite.count;
        current = play->Unite;
        turn = play->NextChair;
    }
    void NTF_PassCards(tagPASS_CARDS* pass) override {
        ++pushes;
        if (pass->NewRound) std::memset(&current, 0, sizeof current);
        turn = pass->NextChair;
    }
    void NTF_GameWin(GameOffline::tagGAME_WIN_RESULT* r, GameOffline::tagPLAYER_INFO* rec) override {
        ++pushes;
        running = false;
        ended = true;
        turn = -1;
        result = *r;
        record = *rec;
    }

private:
    void takeBottom(const int* bottom) {
        playing = true;
        turn = banker;
        std::memset(&current, 0, sizeof current);
        if (banker == 0) hand.insert(hand.end(), bottom, bottom + 3);
    }
};

class OfflineLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        notify->SetGameScene(&client);
        token = InstallGameServer();
    }
    void TearDown() override {
        RemoveGameServer(token);
        notify->SetGameScene(nullptr);
    }
    void Send(int waitId, int msgId, void* body, int len) {
        CGameRequest::instance()->ProcessRequest(waitId, msgId, body, len);
    }

    // The local seat's move, as the scene's enabled buttons and hints allow it.
    void LocalMove() {
        if (!client.playing && !client.robbing) {
            std::vector<int> allowed = {0};
            for (int k = client.bid + 1; k <= 3; ++k) allowed.push_back(k);
            const int k = allowed[static_cast<std::size_t>(lrand48()) % allowed.size()];
            tagC_AUCTION_BANKER r = {};
            r.UserID = 1;
            r.Pass = k == 0;
            r.Points = k;
            Send(table::kWaitAuction, table::kMsgAuction, &r, sizeof r);
        } else if (client.robbing) {
            tagC_ROB_BANKER r = {};
            r.UserID = 1;
            r.GiveUp = static_cast<uint8_t>(lrand48() % 2);
            Send(table::kWaitRob, table::kMsgRob, &r, sizeof r);
        } else {
            const bool leading = client.current.type == 0;
            int handIds[20], out[64];
            const int n = static_cast<int>(client.hand.size());
            std::copy(client.hand.begin(), client.hand.end(), handIds);
            const int count = rules.OnTipCards(leading ? nullptr : &client.current, handIds, out, n);
            // Following, the player passes now and then although a hint exists.
            if (count > 0 && (leading || lrand48() % 4 != 0)) {
                tagTHROW_CARDS play;
                const int len = table::BuildThrowCards(1, out, count, play);
                ASSERT_GT(len, 0);
                Send(table::kWaitThrow, table::kMsgThrow, &play, len);
            } else {
                ASSERT_FALSE(leading) << "no hint for a leading hand";
                tagPASS_CARDS pass = {};
                pass.UserID = 1;
                Send(table::kWaitThrow, table::kMsgPass, &pass, sizeof pass);
            }
        }
    }

    // Plays one hand; answers the steps taken.
    int PlayHand(GameOffline::tagPLAYER_INFO& me) {
        char start[OFFLINE_START_REQUEST] = {};
        std::memcpy(start, &me, sizeof me);
        EXPECT_FALSE(client.running);  // (iv) no start while a hand runs
        Send(4000, table::kMsgStart, start, sizeof start);
        EXPECT_TRUE(client.running);
        int steps = 0;
        while (!client.ended && steps < 600) {
            const int before = client.pushes;
            if (client.turn == 0)
                LocalMove();
            else
                Send(5001, 240010, nullptr, 0);
            ++steps;
            // (i) and (ii): every request and every computer decision moved the hand on.
            EXPECT_GT(client.pushes, before) << "a request made no progress at step " << steps;
            EXPECT_EQ(client.failures, 0);
            // (iii) one seat's clock runs, or the hand is over.
            EXPECT_TRUE(client.ended || (client.turn >= 0 && client.turn <= 2)) << client.turn;
            if (::testing::Test::HasFailure()) break;
        }
        EXPECT_TRUE(client.ended);
        me = client.record;
        return steps;
    }

    CGameNotifyEx* notify = Singleton<CGameNotifyEx>::instance();
    LoopClient client;
    CSKTable rules{54, 1, 20, 3, 16, 13, 0};
    int token = 0;
};

TEST_F(OfflineLoopTest, SeededHandsEndWithConservedCardsAndKeptFigures) {
    srand48(424242);
    GameOffline::tagPLAYER_INFO me = {};
    me.UserID = 1;
    me.Hundred = me.RankScore = me.HP = 100;
    int highest = 0;
    for (int hand = 0; hand < 150 && !HasFailure(); ++hand) {
        const int playedBefore = me.Played;
        PlayHand(me);
        EXPECT_EQ(client.duplicates, 0);
        // The local hand's remaining cards are the result's, and the winner holds none.
        std::vector<int> left(client.result.Cards[0], client.result.Cards[0] + client.hand.size());
        std::vector<int> mine = client.hand;
        std::sort(left.begin(), left.end());
        std::sort(mine.begin(), mine.end());
        EXPECT_EQ(left, mine);
        int emptied = 0;
        for (int k = 0; k < 3; ++k) emptied += client.playedBy[k] == (k == client.banker ? 20 : 17);
        EXPECT_EQ(emptied, 1);
        EXPECT_EQ(static_cast<int>(client.hand.size()), (client.banker == 0 ? 20 : 17) - client.playedBy[0]);
        EXPECT_EQ(me.Played, playedBefore + 1);
        EXPECT_GE(me.RankScore, 0);  // the floor
        EXPECT_GE(me.HP, 0);
        highest = std::max(highest, me.RankScore);
        EXPECT_EQ(me.MaxRankScore, highest);
    }
}

// A rejected own play is answered with a failed reply, so the scene takes its cards back; nothing moves.
TEST_F(OfflineLoopTest, RejectedOwnPlayIsAnsweredAsAFailedReply) {
    srand48(7);
    GameOffline::tagPLAYER_INFO me = {};
    me.UserID = 1;
    char start[OFFLINE_START_REQUEST] = {};
    std::memcpy(start, &me, sizeof me);
    Send(4000, table::kMsgStart, start, sizeof start);
    ASSERT_TRUE(client.running);
    tagTHROW_CARDS play;
    ASSERT_GT(table::BuildThrowCards(1, client.hand.data(), 1, play), 0);
    const int before = client.pushes;
    Send(table::kWaitThrow, table::kMsgThrow, &play, table::ThrowWireLength(1));  // bidding, not playing
    EXPECT_EQ(client.pushes, before);
    EXPECT_EQ(client.failures, 1);
    EXPECT_EQ(client.turn, 0);
}

}  // namespace
