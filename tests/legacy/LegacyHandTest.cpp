// Whole hands at the legacy table against the legacy game server, frames stepped and touches injected on the
// table's buttons and the own hand: the server deals from its seed and plays the two other seats by its own
// rule, one move at a time, and after every move the hand on screen is the server's deal less the plays, and
// every play the table sends is one the server's rule takes.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <deque>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/services/UserDefault.h"
#include "engine/widgets/MenuItem.h"
#include "game/legacy/core/CbTableState.h"
#include "game/legacy/layers/CbResultLayer.h"
#include "game/legacy/layers/CbSupplyLayer.h"
#include "game/legacy/rest/CbRestScene.h"
#include "game/legacy/room/CbRoomScene.h"
#include "game/legacy/widgets/CbCoachSprites.h"
#include "game/table/CCard.h"
#include "game/table/CCardsBatch.h"
#include "game/table/CClock.h"
#include "tests/legacy/LegacyHandFixture.h"

namespace legacytest {
namespace {

// What one hand went through, as the table showed it.
struct HandSeen {
    int ownMoves = 0;
    int robs = 0;       // robbing turns of the own seat
    int hints = 0;      // plays chosen by the hint button
    int leads = 0;      // plays chosen by touching a card
    int passes = 0;     // passes by the no-bigger button, or by the hint finding nothing
    int noBigger = 0;   // of them, by the no-bigger button
    int stuck = 0;      // hints whose proposal the play button did not take
    int automatic = 0;  // own turns the table played by itself
    int seatSteps = 0;
};

class LegacyHand : public LegacyHandFixture {
protected:
    // What the room does before the table: the rooms, the login, the coaches and entering the first room,
    // sent through the legacy queue; the session then holds what the room keeps of the replies.
    void EnterRoomAsTheRoomDoes() {
        CbGameRequest* rq = CbGameRequest::instance();
        rq->ProcessRequest(legacy::kSlotRoomList, GameCB::cb::kMsgRoomList, nullptr, 0, true);
        char login[276] = {};
        const int uid = kUid, game = 2;
        std::memcpy(login, &uid, 4);
        std::memcpy(login + 4, "sign", 4);
        std::memcpy(login + 260, &game, 4);
        rq->ProcessRequest(legacy::kSlotLogin, table::kMsgLogin, login, sizeof(login), true);
        int user[5] = {kUid};
        rq->ProcessRequest(legacy::kSlotCoachList, table::kMsgCoachList, user, sizeof(user), true);
        int enter[7] = {kUid, kRoom, 1};
        rq->ProcessRequest(legacy::kSlotEnterRoom, GameCB::cb::kMsgEnterRoom, enter, sizeof(enter), true);
        ASSERT_TRUE(settled());
        CbGameManage* s = CbGameManage::instance();
        ASSERT_FALSE(s->m_CoachList.empty()) << "the coach list's reply went to the session";
        ZP_ROOM_INFO room{};
        room.RoomID = kRoom;
        room.Level = 1;
        room.Deposit = kDeposit;
        room.OpenFlags = 1;
        room.RestSeconds = 20;
        room.PlayerCount = 12;
        room.HandHP = kNeed;
        room.WindowStart = room.WindowEnd = -1;
        s->m_RoomList = {room};
        s->setRoomID(kRoom);
        s->m_MyPlayer.UserID = kUid;
        std::strcpy(s->m_MyPlayer.NickName, "Player");
        s->m_MyPlayer.RoomID = kRoom;
        s->m_MyPlayer.HP = kDeposit;
        s->m_MyPlayer.RP = 100;
        s->m_MyPlayer.RankScore = 1000;
        s->m_MyPlayer.CoachID = 1;
        s->setCurCoachID(1);
        s->m_pCurCoach = s->getCoachInfoByCoachID(1);
        requests();  // the room's requests are not the table's
    }
    // The table replaces the running scene, as the room replaces itself with it.
    CbGameScene* OpenTable() {
        eng::Scene* s = CbGameScene::scene();
        EXPECT_NE(s, nullptr);
        if (!s) return nullptr;
        director->replaceScene(s);
        director->step(0);
        return table();
    }

    // A new room, running once its rooms, log-in, wealth, coaches and rewards are in.
    CbRoomScene* OpenRoom() {
        eng::Scene* s = CbRoomScene::scene();
        EXPECT_NE(s, nullptr);
        if (!s) return nullptr;
        director->replaceScene(s);
        director->step(0);
        CbRoomScene* room = running<CbRoomScene>();
        CbGameManage* session = CbGameManage::instance();
        EXPECT_TRUE(frameUntil([&] {
            return session->m_bCoachListLoaded && session->m_pCurCoach != nullptr &&
                   !session->m_RewardTables.empty() && session->m_RequestQueue.empty();
        })) << "the room's first requests did not all get their replies: "
            << session->m_bCoachListLoaded << (session->m_pCurCoach != nullptr)
            << session->m_RewardTables.size() << " " << session->m_RequestQueue.size();
        return room;
    }

    // The result layer stacked on the table once the hand has ended, its buttons come to rest.
    CbResultLayer* Result() {
        CbGameScene* t = table();
        if (!t) return nullptr;
        for (CTopLayer* layer : t->getStack())
            if (auto* r = dynamic_cast<CbResultLayer*>(layer)) return r;
        return nullptr;
    }
    eng::MenuItem* ResultButton(int tag) {
        CbResultLayer* r = Result();
        return r ? dynamic_cast<eng::MenuItem*>(r->MenuItem(tag)) : nullptr;
    }
    template <typename Layer>
    Layer* Stacked() {
        CbGameScene* t = table();
        if (!t) return nullptr;
        for (CTopLayer* layer : t->getStack())
            if (auto* l = dynamic_cast<Layer*>(layer)) return l;
        return nullptr;
    }
    // The node of that tag anywhere under a node.
    static eng::Node* Tagged(eng::Node* node, int tag) {
        if (!node) return nullptr;
        if (node->getTag() == tag) return node;
        for (eng::Node* child : node->getChildren())
            if (eng::Node* found = Tagged(child, tag)) return found;
        return nullptr;
    }
    // The room, entered as the player enters it: the saved first room, the start button.
    void ToTheTable() {
        eng::UserDefault::getInstance().setIntegerForKey(CbRoomScene::kSelectKey, 0);
        CbRoomScene* room = OpenRoom();
        ASSERT_NE(room, nullptr);
        auto* start = dynamic_cast<eng::MenuItem*>(room->MenuItem(CbRoomScene::kTagStart));
        ASSERT_NE(start, nullptr);
        press(start);
        ASSERT_TRUE(frameUntil([&] { return table() != nullptr; }))
            << "the room did not give way to the table";
    }

    // The own hand on screen is the server's.
    void ExpectHandsAgree(const char* when) {
        CbGameScene* t = table();
        ASSERT_NE(t, nullptr);
        const PeerHand h = peerHand();
        if (!h.running) return;
        EXPECT_EQ(handOnScreen(t), h.cards) << when;
    }
    bool HandsAgree() {
        CbGameScene* t = table();
        const PeerHand h = peerHand();
        return t && h.running && handOnScreen(t) == h.cards;
    }

    // Up to the deal's end: the start push taken and dealt, then the server told so.
    void DealTaken() {
        CbGameScene* t = table();
        ASSERT_NE(t, nullptr);
        ASSERT_TRUE(frameUntil([&] { return t->GetPhase() >= legacy::CbTableState::kStageDealing; }))
            << "no start";
        ASSERT_TRUE(frameUntil([&] { return t->IsInputReady() && t->GetStatusBits() == 0; })) << "deal";
        ExpectHandsAgree("after the deal");
        say("dealt");
    }

    // The own seat's move, by the buttons the table shows for it; false when none is shown yet.
    bool OwnMove(HandSeen& seen) {
        CbGameScene* t = table();
        const int stage = t->GetPhase();
        if (stage == legacy::CbTableState::kStageBidding) {
            // The lowest bid while none stands, which may leave a rob to the own seat; else no bid.
            for (int bid = 1; bid <= 3; ++bid)
                if (shown(t->GetButton(CbGameScene::kTagBid0 + bid)) && t->GetData().m_Bid == 0) {
                    press(t->GetButton(CbGameScene::kTagBid0 + bid));
                    return true;
                }
            if (!shown(t->GetButton(CbGameScene::kTagBid0))) return false;
            press(t->GetButton(CbGameScene::kTagBid0));
            return true;
        }
        if (stage == legacy::CbTableState::kStageRobbing) {
            if (!shown(t->GetButton(CbGameScene::kTagRob))) return false;
            press(t->GetButton(seen.robs++ == 0 ? CbGameScene::kTagRob : CbGameScene::kTagNoRob));
            return true;
        }
        if (stage != legacy::CbTableState::kStagePlaying) return false;
        if (shown(t->GetButton(CbGameScene::kTagNoBigger))) {
            press(t->GetButton(CbGameScene::kTagNoBigger));
            ++seen.passes;
            ++seen.noBigger;
            return true;
        }
        if (shown(t->GetButton(CbGameScene::kTagTip))) {
            press(t->GetButton(CbGameScene::kTagTip));
            if (shown(t->GetButton(CbGameScene::kTagThrow))) {
                press(t->GetButton(CbGameScene::kTagThrow));
                ++seen.hints;
                return true;
            }
            // The hint found nothing to beat with and the table passed; or it proposed a play the play button
            // does not take, and the turn waits for the clock.
            const std::vector<std::string> sent = requests();
            if (std::find(sent.begin(), sent.end(), std::to_string(table::kMsgPass)) != sent.end())
                ++seen.passes;
            else
                ++seen.stuck;
            return true;
        }
        if (!t->GetButton(CbGameScene::kTagThrow)->isVisible()) return false;
        // Leading: the lowest card of the hand (the row's last), touched on its visible edge.
        int all[kMaxHandCards];
        const int n = t->GetCardManager()->GetAllCards(all, kMaxHandCards);
        if (n < 1) return false;
        CCard* card = t->GetCardManager()->GetHandRow(1)->GetCard(all[n - 1]);
        if (!card) return false;
        tap(card->convertToWorldSpace(eng::Point(12, card->getContentSize().height / 2)));
        if (!shown(t->GetButton(CbGameScene::kTagThrow))) return false;
        press(t->GetButton(CbGameScene::kTagThrow));
        ++seen.leads;
        return true;
    }

    // The seats' moves, one step each, until the own seat's turn in that phase or the end of the hand.
    void SeatsUntilOwnTurn(const std::string& phase = "playing") {
        for (int i = 0; i < 12; ++i) {
            const PeerHand h = peerHand();
            if (!h.running || (h.turn == h.own && h.phase == phase)) return;
            if (h.turn == h.own) {
                ASSERT_TRUE(frameUntil([&] {
                    const PeerHand now = peerHand();
                    return now.turn != h.own || now.phase != h.phase;
                })) << "the own move in "
                    << h.phase;
                continue;
            }
            stepSeat();
            ExpectHandsAgree("after a seat's move");
        }
        FAIL() << "the turn did not come back to the own seat";
    }
    // The server's name of a card's face.
    static std::string FaceName(int id) {
        if (id == 52) return "sj";
        if (id == 53) return "bj";
        static const char* const kFaces[] = {"2", "3",  "4", "5", "6", "7", "8",
                                             "9", "10", "J", "Q", "K", "A"};
        return kFaces[id % 13];
    }
    // The own seat leads these faces: each card touched on its visible edge, then the play button.
    void Lead(const std::string& faces) {
        CbGameScene* t = table();
        ASSERT_NE(t, nullptr);
        ASSERT_TRUE(frameUntil([&] {
            return t->IsInputReady() && t->GetButton(CbGameScene::kTagThrow)->isVisible();
        })) << "no play button to lead "
            << faces;
        const std::vector<int> hand = handOnScreen(t);
        std::vector<int> chosen;
        std::istringstream in(faces);
        std::string face;
        while (in >> face) {
            auto it = std::find_if(hand.begin(), hand.end(), [&](int id) {
                return FaceName(id) == face && std::find(chosen.begin(), chosen.end(), id) == chosen.end();
            });
            ASSERT_NE(it, hand.end()) << "no " << face << " left in the hand to lead " << faces;
            chosen.push_back(*it);
        }
        CCardsBatch* row = t->GetCardManager()->GetHandRow(1);
        const float edge = std::min(12.0f, row->GetSpace() * 0.5f);
        // A first touch may pick a whole play of its own accord: the cards are touched until the selection
        // is the one asked for.
        for (int round = 0; round < 3; ++round) {
            for (int id : hand) {
                CCard* card = row->GetCard(id);
                ASSERT_NE(card, nullptr);
                const bool wanted = std::find(chosen.begin(), chosen.end(), id) != chosen.end();
                if (card->IsSelect() != wanted)
                    tap(card->convertToWorldSpace(eng::Point(edge, card->getContentSize().height / 2)));
            }
        }
        int selected[kMaxHandCards];
        const int n = t->GetCardManager()->getSelectCards(selected, kMaxHandCards);
        std::vector<int> got(selected, selected + std::max(n, 0));
        std::sort(got.begin(), got.end());
        std::sort(chosen.begin(), chosen.end());
        ASSERT_EQ(got, chosen) << "the touched cards of " << faces;
        press(t->GetButton(CbGameScene::kTagThrow));
        ASSERT_TRUE(frameUntil([&] { return peerHand().turn != peerHand().own; })) << "the lead " << faces;
    }
    // The frame of 1/60 s, counted from now, in which the table sends that request by itself (0: not within
    // three seconds).
    int FramesUntilSent(int request) {
        const std::deque<legacy::MYREQUEST>& queue = CbGameManage::instance()->m_RequestQueue;
        const auto sent = [&] {
            return std::any_of(queue.begin(), queue.end(),
                               [&](const legacy::MYREQUEST& r) { return r.requestId == request; });
        };
        for (int frame = 1; frame <= 180; ++frame) {
            director->step(1.0f / 60);
            if (sent()) return frame;
        }
        return 0;
    }

    // The hand played out: the seats one step at a time, the own seat by its buttons (or by the table's own
    // automatic play); after every step the hands agree. Ends with the result taken.
    HandSeen PlayHand(bool hintsTaken = true) {
        HandSeen seen;
        DealTaken();
        if (!HasFatalFailure()) PlayOut(seen, hintsTaken);
        return seen;
    }
    // With hintsTaken, every proposal of the hint button is one the play button takes.
    void PlayOut(HandSeen& seen, bool hintsTaken = true) {
        for (int round = 0; round < 300; ++round) {
            const PeerHand h = peerHand();
            if (!h.running) break;
            if (h.turn != h.own) {
                stepSeat();
                ++seen.seatSteps;
                ExpectHandsAgree("after a seat's move");
                continue;
            }
            // The own turn: the table's buttons, or its automatic play.
            bool moved = false;
            const bool turnEnded = frameUntil([&] {
                if (OwnMove(seen)) moved = true;
                const PeerHand now = peerHand();
                return moved || !now.running || now.turn != now.own;
            });
            EXPECT_TRUE(turnEnded) << "the own turn in " << h.phase << " was never taken";
            if (!turnEnded) return;
            if (moved) {
                ++seen.ownMoves;
            } else {
                ++seen.automatic;
            }
            // Every own move hands the turn on, ends a phase (a last bid or rob may leave the own seat to
            // lead) or ends the hand, once the server has it.
            EXPECT_TRUE(frameUntil([&] {
                const PeerHand now = peerHand();
                return !now.running || now.turn != now.own || now.phase != h.phase;
            })) << "the server did not take the own move in "
                << h.phase;
            EXPECT_TRUE(frameUntil([&] { return !peerHand().running || HandsAgree(); }))
                << "after an own move";
        }
        EXPECT_FALSE(peerHand().running) << "the hand did not end";
        EXPECT_TRUE(frameUntil([&] { return table()->GetPhase() == legacy::CbTableState::kStageOver; }))
            << "no result";
        EXPECT_EQ(stat("refused"), 0) << "a move the server's rule refused";
        if (hintsTaken) {
            EXPECT_EQ(seen.stuck, 0) << "a hint the play button did not take";
        }
        std::printf(
            "hand: own %d robs %d hints %d leads %d passes %d (no bigger %d) stuck %d automatic %d seat "
            "steps %d\n",
            seen.ownMoves, seen.robs, seen.hints, seen.leads, seen.passes, seen.noBigger, seen.stuck,
            seen.automatic, seen.seatSteps);
    }
};

// The table's entry asks for the rooms, a seat and the rank score; the start deals the server's cards; the
// bidding, any robbing and the plays go by touches, with the hint and the pass, until the result.
TEST_F(LegacyHand, AHandAtTheTableFromTheSeatToTheResult) {
    Connect();
    if (HasFatalFailure()) return;
    EnterRoomAsTheRoomDoes();
    if (HasFatalFailure()) return;
    CbGameScene* t = OpenTable();
    ASSERT_NE(t, nullptr);
    ASSERT_TRUE(frameUntil([&] { return t->GetPhase() >= legacy::CbTableState::kStageDealing; }));
    ASSERT_TRUE(settled());
    const std::vector<std::string> entry = requests();
    ASSERT_GE(entry.size(), 3u) << joined(entry);
    EXPECT_EQ(std::vector<std::string>(entry.begin(), entry.begin() + 3),
              (std::vector<std::string>{"600080", "600030", "600095"}));
    EXPECT_EQ(CbGameManage::instance()->getTableNO(), 7) << "the start's table number";
    const HandSeen seen = PlayHand();
    EXPECT_GT(seen.hints, 0) << "plays chosen by the hint";
    EXPECT_GT(seen.noBigger, 0) << "passes by the no-bigger button";
    EXPECT_GT(seen.seatSteps, 0);
    EXPECT_EQ(stat("hands"), 1);
}

// The room as the player meets it: the rooms first, then the log-in, the wealth, the coaches and the room's
// rewards; the start enters the saved room with the one coach, and the room gives way to the table, where a
// hand is dealt and played to its result.
TEST_F(LegacyHand, FromTheRoomListToATableAndAHandPlayed) {
    Connect();
    if (HasFatalFailure()) return;
    eng::UserDefault::getInstance().setIntegerForKey(CbRoomScene::kSelectKey, 0);
    CbRoomScene* room = OpenRoom();
    ASSERT_NE(room, nullptr);
    std::vector<std::string> asked = requests();
    ASSERT_GE(asked.size(), 3u) << joined(asked);
    EXPECT_EQ(asked[0], "600080") << "the rooms before the log-in";
    EXPECT_EQ(asked[1], "600085") << "the chosen room's rewards";
    EXPECT_EQ(asked[2], "500015");
    for (const char* id : {"500100", "500105"})
        EXPECT_NE(std::find(asked.begin(), asked.end(), id), asked.end()) << id;
    EXPECT_EQ(CbGameManage::instance()->m_RoomList.size(), 3u);
    EXPECT_EQ(CbGameManage::instance()->getRoomID(), kRoom);
    EXPECT_EQ(CbGameManage::instance()->m_Wealth.Gold, 20000);
    auto* start = dynamic_cast<eng::MenuItem*>(room->MenuItem(CbRoomScene::kTagStart));
    ASSERT_NE(start, nullptr);
    press(start);
    ASSERT_TRUE(frameUntil([&] { return table() != nullptr; })) << "the room did not give way to the table";
    asked = requests();
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked[0], "600020");
    EXPECT_EQ(CbGameManage::instance()->m_Wealth.Gold, 20000 - kDeposit) << "the deposit booked";
    const HandSeen seen = PlayHand();
    EXPECT_GT(seen.ownMoves, 0);
    EXPECT_EQ(stat("hands"), 1);
}

// The link breaks mid-hand: the table tries again, the server takes the new link, the new room on it hears
// that a hand runs and gives way to a table, which gets the running hand back (210210): the server's hand,
// played on to its result from there, every hint taken.
TEST_F(LegacyHand, ALinkDroppedMidHandComesBackToTheSameHand) {
    Connect();
    if (HasFatalFailure()) return;
    EnterRoomAsTheRoomDoes();
    if (HasFatalFailure()) return;
    ASSERT_NE(OpenTable(), nullptr);
    DealTaken();
    if (HasFatalFailure()) return;
    CbGameScene* before = table();
    requests();
    say("drop");
    ASSERT_TRUE(frameUntil([&] { return table() != nullptr && table() != before; }, 30000))
        << "no table after the link came back";
    ASSERT_TRUE(frameUntil([&] { return table()->IsInputReady() && HandsAgree(); }))
        << "the running hand was not restored";
    const std::vector<std::string> asked = requests();
    for (const char* id : {"600080", "500015", "600030"})
        EXPECT_NE(std::find(asked.begin(), asked.end(), id), asked.end()) << id;
    EXPECT_GE(CbGameNotify::LostLinkCount(), 1);
    HandSeen seen;
    PlayOut(seen);
}

// A seat that does not move: its clock runs out and hides, and six seconds on with no clock showing the table
// logs in again on its link; the server answers that log-in with the running hand (210210), which the table
// takes in place of its own, and the hand is played on from there.
TEST_F(LegacyHand, AStalledTableLogsInAgainAndGetsTheRunningHand) {
    Connect();
    if (HasFatalFailure()) return;
    EnterRoomAsTheRoomDoes();
    if (HasFatalFailure()) return;
    say("next own=1 first=0");
    ASSERT_NE(OpenTable(), nullptr);
    DealTaken();
    if (HasFatalFailure()) return;
    ASSERT_NE(peerHand().turn, peerHand().own) << "a seat bids first";
    requests();
    // The held seat's bidding clock, then the stall's six seconds.
    ASSERT_TRUE(frameUntil(
        [&] {
            const std::vector<std::string> sent = requests();
            return std::find(sent.begin(), sent.end(), std::to_string(table::kMsgLogin)) != sent.end();
        },
        30000))
        << "no log-in after the stall";
    ASSERT_TRUE(settled());
    ASSERT_TRUE(frameUntil([&] { return table()->IsInputReady() && HandsAgree(); }))
        << "the running hand was not taken again";
    const std::vector<std::string> after = requests();
    EXPECT_EQ(std::find(after.begin(), after.end(), "600030"), after.end())
        << "the log-in's answer was the hand";
    EXPECT_EQ(CbGameManage::instance()->getTableNO(), 7);
    HandSeen seen;
    PlayOut(seen);
}

// After a hand the result layer's heal opens the supply layer with the room's potions; the first one touched
// and bought (600100 with its price) adds its stamina, as the server books it.
TEST_F(LegacyHand, APotionBoughtAfterAHand) {
    Connect();
    if (HasFatalFailure()) return;
    ToTheTable();
    if (HasFatalFailure()) return;
    PlayHand();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(frameUntil([&] { return shown(ResultButton(CbResultLayer::kTagHeal)); }));
    ASSERT_TRUE(settled());
    const int before = CbGameManage::instance()->m_MyPlayer.HP;
    press(ResultButton(CbResultLayer::kTagHeal));
    ASSERT_TRUE(frameUntil([&] { return Stacked<CbSupplyLayer>() && Stacked<CbSupplyLayer>()->IsLoaded(); }))
        << "no supply layer";
    CbSupplyLayer* supply = Stacked<CbSupplyLayer>();
    ASSERT_EQ(supply->GetPotionCount(), 2) << "the room's two potions";
    eng::Node* potion = Tagged(supply, CbSupplyLayer::kTagPotion0);
    ASSERT_NE(potion, nullptr);
    requests();
    tap(potion->convertToWorldSpace(
        eng::Point(potion->getContentSize().width / 2, potion->getContentSize().height / 2)));
    EXPECT_EQ(supply->GetSelected(), 0);
    press(supply->GetBuyButton());
    ASSERT_TRUE(frameUntil([&] { return CbGameManage::instance()->m_MyPlayer.HP == before + 50; }))
        << "the potion's stamina: " << CbGameManage::instance()->m_MyPlayer.HP << " after " << before;
    const std::vector<std::string> asked = requests();
    EXPECT_NE(std::find(asked.begin(), asked.end(), "600100"), asked.end()) << joined(asked);
}

// Two hands in a row: the result layer's continue asks for the next hand (600030, 600095) and the server
// deals it, this time with a luck card, whose roll ends before the bidding; then the result layer's leave,
// confirmed, leaves the room (600025) for the room scene, which asks for the wealth; its back key logs out
// (500020), the link is closed and the hall is asked for.
TEST_F(LegacyHand, TwoHandsInARowThenTheRoomAndTheHall) {
    Connect();
    if (HasFatalFailure()) return;
    ToTheTable();
    if (HasFatalFailure()) return;
    PlayHand();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(frameUntil([&] { return shown(ResultButton(CbResultLayer::kTagContinue)); }))
        << "no result layer";
    requests();
    say("luck on");
    say("next own=0 first=0");
    press(ResultButton(CbResultLayer::kTagContinue));
    ASSERT_TRUE(frameUntil([&] { return table()->GetPhase() >= legacy::CbTableState::kStageDealing; }));
    EXPECT_TRUE(frameUntil([&] { return (table()->GetStatusBits() & CbGameScene::kStatusRoll) != 0; }))
        << "the luck card's roll";
    ASSERT_TRUE(settled());
    std::vector<std::string> asked = requests();
    ASSERT_GE(asked.size(), 2u) << joined(asked);
    EXPECT_EQ(std::vector<std::string>(asked.begin(), asked.begin() + 2),
              (std::vector<std::string>{"600030", "600095"}));
    EXPECT_EQ(CbGameManage::instance()->getTableNO(), 8) << "the second table's number";
    const HandSeen second = PlayHand();
    EXPECT_GT(second.robs, 0) << "the seed leaves the own seat a rob";
    EXPECT_GT(second.leads, 0) << "and leads by a touched card";
    EXPECT_EQ(stat("hands"), 2);

    ASSERT_TRUE(frameUntil([&] { return shown(ResultButton(CbResultLayer::kTagLeave)); }));
    requests();
    press(ResultButton(CbResultLayer::kTagLeave));
    ASSERT_TRUE(frameUntil([&] { return dialogUnder(director->getRunningScene()) != nullptr; }))
        << "no dialog before leaving with stamina left";
    press(
        dynamic_cast<eng::MenuItem*>(dialogUnder(director->getRunningScene())->MenuItem(InfoDialog::kTagOk)));
    ASSERT_TRUE(frameUntil([&] { return running<CbRoomScene>() != nullptr; })) << "not back in the room";
    ASSERT_TRUE(settled());
    asked = requests();
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked[0], "600025");
    EXPECT_NE(std::find(asked.begin(), asked.end(), "500100"), asked.end()) << joined(asked);

    // A moment in the room (which registers with the handler once more half a second after entry), then back.
    advance(1.0f);
    back();
    ASSERT_TRUE(frameUntil([&] { return factory.count("main") > 0; })) << "the hall was not asked for";
    asked = requests();
    EXPECT_NE(std::find(asked.begin(), asked.end(), "500020"), asked.end()) << joined(asked);
    EXPECT_EQ(CbGameManage::instance()->getSceneStatus(), CbGameManage::kSceneNone);
}

// Left alone for 32 s the result layer gives way to the rest scene, which asks for the rooms; its continue
// brings a new table and the next hand.
TEST_F(LegacyHand, TheRestSceneAfterAHandLeftAloneThenTheNextHand) {
    Connect();
    if (HasFatalFailure()) return;
    ToTheTable();
    if (HasFatalFailure()) return;
    PlayHand();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(frameUntil([&] { return Result() != nullptr; }));
    requests();
    advance(CbResultLayer::kAutoNextSeconds - 1);
    EXPECT_EQ(running<CbRestScene>(), nullptr) << "not before 32 s";
    ASSERT_TRUE(frameUntil([&] { return running<CbRestScene>() != nullptr; })) << "no rest scene";
    ASSERT_TRUE(settled());
    std::vector<std::string> asked = requests();
    EXPECT_NE(std::find(asked.begin(), asked.end(), "600080"), asked.end()) << joined(asked);
    CbRestScene* rest = running<CbRestScene>();
    auto* next = dynamic_cast<eng::MenuItem*>(rest->MenuItem(CbRestScene::kTagContinue));
    ASSERT_NE(next, nullptr);
    ASSERT_TRUE(frameUntil([&] { return shown(next); }));
    press(next);
    ASSERT_TRUE(frameUntil([&] { return table() != nullptr; })) << "no table after the rest";
    const HandSeen seen = PlayHand();
    EXPECT_GT(seen.ownMoves, 0);
    EXPECT_EQ(stat("hands"), 2);
}

// Other deals of the server, each played from the seat to the result: every hint taken, and the own seat
// leading by a touched card as well as following by the hint and passing.
class LegacyHandDeals : public LegacyHand, public ::testing::WithParamInterface<int> {};

TEST_P(LegacyHandDeals, AHandFromTheSeatToTheResult) {
    Connect({"--seed", std::to_string(GetParam())});
    if (HasFatalFailure()) return;
    EnterRoomAsTheRoomDoes();
    if (HasFatalFailure()) return;
    ASSERT_NE(OpenTable(), nullptr);
    const HandSeen seen = PlayHand();
    EXPECT_GT(seen.leads, 0);
    EXPECT_GT(seen.hints, 0);
    EXPECT_GT(seen.passes, 0);
    EXPECT_EQ(stat("hands"), 1);
}

INSTANTIATE_TEST_SUITE_P(Seeds, LegacyHandDeals, ::testing::Values(1, 6, 10, 12),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Seed" + std::to_string(info.param);
                         });

// Deals given to the server that bring the own seat to a turn the table takes by itself: the own seat (chair
// 0) becomes the banker, by a bid of three that the seats do not rob or by a bid of one and a rob of the seat
// that bid two, and it leads the faces named; at the turn that follows the table shows no clock and, after
// its delay, passes or plays its last card without a touch, and the server takes it.
struct AutoTurn {
    const char* name;
    const char* deal;                // chairs 0, 1, 2 and the bottom, as the server's "deal" takes them
    bool robs;                       // the own seat bids one and robs, else it bids three
    std::vector<const char*> leads;  // the own seat's leads before the turn
    int standing;                    // the type of the play on the table at the turn (0: a new round)
    int request;                     // what the table sends by itself
    int frames;                      // its delay in frames of 1/60 s
};

void PrintTo(const AutoTurn& c, std::ostream* out) {
    *out << c.name;
}

const AutoTurn kAutoTurns[] = {
    // The seat after the own seat beats the straight with the rocket, the other passes: the own seat passes.
    {"RocketOnTheTable",
     "3,3,3,4,4,4,5,5,6,7,8,9,10,J,Q,K,A 5,6,7,8,9,10,J,Q,Q,Q,K,K,K,A,A,A,2 "
     "sj,bj,3,4,5,6,6,7,7,8,8,9,9,10,10,J,J 2,2,2",
     true,
     {"3 4 5 6 7 8 9 10 J Q K A"},
     0x800000,
     table::kMsgPass,
     60},
    // Nobody beats the straight, the three twos, the big and the small joker: a new round and one card left.
    {"LastCardAtANewRound",
     "3,3,3,4,4,5,6,7,8,9,10,J,Q,K,A,sj,bj 3,4,5,5,5,6,6,6,7,7,7,8,8,8,9,9,9 "
     "4,10,10,10,J,J,J,Q,Q,Q,K,K,K,A,A,A,2 2,2,2",
     false,
     {"3 4 5 6 7 8 9 10 J Q K A", "2 2 2 3 3", "bj", "sj"},
     0,
     table::kMsgThrow,
     6},
    // The last pair leaves the big joker alone against the seats' higher pairs: the own seat passes.
    {"OneCardAgainstAPair",
     "3,3,3,4,4,4,5,6,7,8,9,10,J,Q,K,A,bj 4,5,6,6,6,8,8,8,10,10,10,Q,Q,Q,A,A,A "
     "3,5,5,7,7,7,9,9,9,J,J,J,K,K,K,2,sj 2,2,2",
     false,
     {"3 4 5 6 7 8 9 10 J Q K A", "2 2 2 3 3", "4 4"},
     -1,
     table::kMsgPass,
     60},
};

class LegacyHandAuto : public LegacyHand, public ::testing::WithParamInterface<AutoTurn> {};

TEST_P(LegacyHandAuto, TheTableTakesTheTurnByItselfAfterItsDelay) {
    const AutoTurn& c = GetParam();
    Connect();
    if (HasFatalFailure()) return;
    EnterRoomAsTheRoomDoes();
    if (HasFatalFailure()) return;
    say(std::string("deal ") + c.deal);
    say("next own=0 first=0");
    CbGameScene* t = OpenTable();
    ASSERT_NE(t, nullptr);
    DealTaken();
    if (HasFatalFailure()) return;
    eng::MenuItem* bid = t->GetButton(CbGameScene::kTagBid0 + (c.robs ? 1 : 3));
    ASSERT_TRUE(frameUntil([&] { return shown(bid); })) << "no bid buttons";
    press(bid);
    if (c.robs) {
        SeatsUntilOwnTurn("robbing");
        if (HasFatalFailure()) return;
        ASSERT_TRUE(frameUntil([&] { return shown(t->GetButton(CbGameScene::kTagRob)); })) << "no rob";
        press(t->GetButton(CbGameScene::kTagRob));
        ASSERT_TRUE(frameUntil([&] { return peerHand().phase == "playing"; })) << "the rob was not taken";
    }
    for (const char* faces : c.leads) {
        SeatsUntilOwnTurn();
        if (HasFatalFailure()) return;
        Lead(faces);
        if (HasFatalFailure()) return;
    }
    SeatsUntilOwnTurn();
    if (HasFatalFailure()) return;
    const PeerHand before = peerHand();
    ASSERT_TRUE(before.running);
    ASSERT_EQ(before.turn, before.own);
    const tagUNITE_TYPE& standing = t->GetData().m_CurrentPlay;
    if (c.standing >= 0) {
        EXPECT_EQ(standing.type, c.standing) << "the play on the table";
    } else {
        EXPECT_GT(standing.count, 1) << "a play of more than one card on the table";
    }
    if (c.request == table::kMsgThrow) {
        EXPECT_EQ(before.held[before.own], 1) << "one card left";
    }
    EXPECT_FALSE(t->GetClock()->isVisible()) << "no clock for a turn the table takes by itself";
    requests();
    const int frame = FramesUntilSent(c.request);
    EXPECT_NEAR(frame, c.frames, 2) << "the frame the table sent " << c.request << " in";
    ASSERT_TRUE(frameUntil([&] {
        const PeerHand now = peerHand();
        return !now.running || now.turn != now.own;
    })) << "the server did not take the table's own move";
    const std::vector<std::string> sent = requests();
    EXPECT_NE(std::find(sent.begin(), sent.end(), std::to_string(c.request)), sent.end()) << joined(sent);
    EXPECT_EQ(stat("refused"), 0);
    EXPECT_TRUE(frameUntil([&] { return !peerHand().running || HandsAgree(); })) << "after the table's move";
    HandSeen seen;
    PlayOut(seen);
    EXPECT_EQ(stat("hands"), 1);
}

INSTANTIATE_TEST_SUITE_P(Deals, LegacyHandAuto, ::testing::ValuesIn(kAutoTurns),
                         [](const ::testing::TestParamInfo<AutoTurn>& info) { return info.param.name; });

}  // namespace
}  // namespace legacytest
