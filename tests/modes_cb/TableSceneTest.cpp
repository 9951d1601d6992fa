// The Versus table's stay in a room against the scripted Versus server: re-entry to the rest layer, a
// restored hand, a refused hand, the award countdown and awards, leaving, the room closing, the rest layer's
// values and the format keys, and the table's photographs.
#include <functional>
#include <string>

#include "engine/base/Clock.h"
#include "engine/text/LabelTTF.h"
#include "game/modes/cb/core/VersusRules.h"
#include "game/modes/cb/dialogs/CDlgGameRank.h"
#include "game/platform/StringUtils.h"
#include "game/table/CDlgGameResult.h"
#include "game/table/dialogs/CDlgBuyHP.h"
#include "game/ui/CCMyMenu.h"
#include "game/ui/InfoDialog.h"
#include "tests/modes_cb/TableFixture.h"
#include "tests/support/GoldenFrame.h"

namespace cbtable {
namespace {

using GameCB::CGameSceneEx;
using GameCB::CLayerRest;
namespace cb = GameCB::cb;

InfoDialog* topDialog(eng::Node* t) {
    InfoDialog* found = nullptr;
    std::function<void(eng::Node*)> walk = [&](eng::Node* n) {
        if (auto* d = dynamic_cast<InfoDialog*>(n))
            if (!d->isClosing()) found = d;
        for (eng::Node* c : n->getChildren()) walk(c);
    };
    if (t) walk(t);
    return found;
}

std::string textsUnder(eng::Node* node) {
    std::string text;
    std::function<void(eng::Node*)> walk = [&](eng::Node* n) {
        if (auto* l = dynamic_cast<eng::LabelTTF*>(n)) text += l->getString() + "|";
        for (eng::Node* c : n->getChildren()) walk(c);
    };
    if (node) walk(node);
    return text;
}

class VersusTableScene : public VersusTableTest {
protected:
    // Seated between two hands: the table opens on the rest layer.
    CGameSceneEx* toTheRestLayer(int hp = kDeposit, const std::string& rooms = "rooms n=2") {
        room->data.m_PlayerInfo = Player(hp, cb::kPlayerSeated);
        CGameSceneEx* t = pushTable();
        if (!t) return nullptr;
        answerEntry(rooms);
        EXPECT_TRUE(frameUntil([&] { return rest() != nullptr; }));
        return t;
    }
    // Leaving granted: the wealth asked after it, and the table gone back to the room.
    void leaveGranted() {
        send({"reply last 10 -"});
        expect(table::kMsgWealth);
        send({"reply last 10 wealth gold=5200"});
        EXPECT_TRUE(frameUntil([&] { return table() == nullptr; }));
    }
    // The texts risen over the table so far.
    static std::vector<std::string> risen(CGameSceneEx* t) {
        std::vector<std::string> out;
        for (const CGameSceneEx::UpReward& r : t->UpRewards()) out.push_back(r.text);
        return out;
    }
};

// Seated in the room between two hands (a new login, status 0x2000 alone): the rest layer, no hand asked for
// until the player continues.
TEST_F(VersusTableScene, SeatedBetweenHandsOpensTheRestLayerAndWaits) {
    CGameSceneEx* t = toTheRestLayer();
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(quietFor(60));
    EXPECT_EQ(seenCount(cb::kMsgEnterGame), 0);
    EXPECT_EQ(rest()->TitleText(), "对抗赛-初级场");
    EXPECT_EQ(rest()->ValueText(CLayerRest::kTagStamina), "200");
    EXPECT_TRUE(t->SecondsRunning()) << "the room's record starts the countdowns";
    ASSERT_TRUE(t->HasCardDrop());
    // The rank and task buttons stay over the layer and before it in the touches.
    eng::Node* board = t->GetRankTaskBg();
    const int boardZ = board->getZOrder(), menuPriority = t->GetMenu()->getTouchPriority();
    EXPECT_GT(board->getZOrder(), rest()->getZOrder());
    EXPECT_GT(t->GetMenu2()->getZOrder(), rest()->getZOrder());
    EXPECT_LT(t->GetMenu2()->getTouchPriority(), rest()->getTouchPriority());
    EXPECT_NE(t->GetMenu2()->getChildByTag(CGameScene::kTagRank), nullptr);
    rest()->OnBtnContinue(nullptr);
    // Back under the table's main menu once the layer goes.
    EXPECT_LT(board->getZOrder(), boardZ);
    EXPECT_EQ(t->GetMenu2()->getTouchPriority(), menuPriority);
    expect(cb::kMsgEnterGame);
    send({"reply last 210200 -"});
    ASSERT_TRUE(frameUntil([&] { return (own().Status & cb::kPlayerWaiting) != 0; }));
    EXPECT_EQ(rest(), nullptr);
}

// A reconnection into a running hand (5000 answered 210210): the hand comes back from the snapshot's deck,
// the restore is told to the server, into play and into robbing.
TEST_F(VersusTableScene, ARestoredHandGoesOnIntoPlayAndIntoRobbing) {
    const struct {
        const char* phase;
        int button;
    } cases[] = {{"0x100", CGameScene::kTagThrow}, {"0x10000", CGameScene::kTagRob}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.phase);
        seen.clear();
        room->data.m_PlayerInfo = Player(kDeposit, cb::kPlayerSeated | cb::kPlayerInHand);
        CGameSceneEx* t = pushTable();
        ASSERT_NE(t, nullptr);
        answerEntry();
        expect(cb::kMsgEnterGame);
        send({std::string(
                  "reply last 210210 restorebody own=0 hand0=2,6,7 hand1=8,9 hand2=10,11,12 table.phase=") +
              c.phase + " table.banker=0 table.turn=0 table.bid=3 table.flags=0,0x10,0x08 p0.uid=" +
              std::to_string(kUid) + " p0.chair=0 p0.stamina=150 p0.flags=0x6000"});
        // The own seat's turn comes back: the play buttons (the play one waits for a choice) or the
        // robbing's.
        ASSERT_TRUE(frameUntil([&] {
            eng::MenuItem* b = table() ? table()->GetButton(c.button) : nullptr;
            return b && b->isVisible() && table()->GetData()->m_Turn == 1 && !table()->DealCardIng();
        }));
        Request r;
        while (seenNotes(table::kNoteRestored) == 0 && receive(r, 2000)) {
        }
        EXPECT_EQ(seenNotes(table::kNoteRestored), 1);
        EXPECT_EQ(handIds(t).size(), 3u);
        EXPECT_EQ(t->GetCardManager()->GetCardsCount(0) + t->GetCardManager()->GetCardsCount(2), 5)
            << "the others' counts come from the deck";
        EXPECT_EQ(t->GetData()->m_HP, 150);
        EXPECT_EQ(room->data.m_PlayerInfo.HP, 150) << "the room's record follows the restore";
        EXPECT_NE(t->GetData()->m_Computer[0] + t->GetData()->m_Computer[2], 0);
        EXPECT_NE(t->GetData()->m_Offline[0] + t->GetData()->m_Offline[2], 0);
        director->replaceScene(eng::Scene::create());
        steps(2);
    }
}

// A hand the server refuses with a code of its own leaves the player the rest layer's buttons; the shared
// back-to-room codes keep their way back to the room.
TEST_F(VersusTableScene, ARefusedHandOpensTheRestLayer) {
    CGameSceneEx* t = pushTable();
    ASSERT_NE(t, nullptr);
    answerEntry();
    expect(cb::kMsgEnterGame);
    send({"reply last 10 -"});
    ASSERT_TRUE(frameUntil([&] { return rest() != nullptr; }));
    EXPECT_EQ(room->count("log in again"), 0);
    rest()->OnBtnContinue(nullptr);
    expect(cb::kMsgEnterGame);
    send({"reply last 500520 -"});
    ASSERT_TRUE(frameUntil([&] { return room->count("log in again") == 1; }));
}

// The server's stamina refusal of the next hand takes the low-stamina path: the question naming the need.
TEST_F(VersusTableScene, TheServersStaminaRefusalAsksForStamina) {
    CGameSceneEx* t = pushTable();
    ASSERT_NE(t, nullptr);
    answerEntry();
    expect(cb::kMsgEnterGame);
    send({"reply last 500555 -"});
    ASSERT_TRUE(frameUntil([&] { return topDialog(t) != nullptr; }));
    EXPECT_NE(textsUnder(topDialog(t)).find(GameCB::NeedDialogText(kNeed)), std::string::npos);
    EXPECT_EQ(rest(), nullptr);
}

// A rank award and a combo award together: the combo tip rises at once, the rank tip after 2 s; the rank
// score is the award's and the room is asked for again.
TEST_F(VersusTableScene, ARankAwardAndAComboAwardTogether) {
    CGameSceneEx* t = toTheRestLayer();
    ASSERT_NE(t, nullptr);
    send({"push 600075 award flags=16 count=1 score=1500 gold=300",
          "push 600075 award flags=1 count=2 gold=100"});
    ASSERT_TRUE(frameUntil([&] { return !t->UpRewards().empty(); }, 2000));
    const std::string combo = "恭喜您达成2连胜，获得奖励：100金币 ";
    EXPECT_EQ(risen(t), std::vector<std::string>{combo});
    EXPECT_EQ(t->GetData()->m_RankScore, 1500);
    eng::Node* panel = t->getChildByTag(CGameSceneEx::kTagAwardPanel);
    ASSERT_NE(panel, nullptr) << "the rank award's panel slides in";
    EXPECT_EQ(panel->getAnchorPoint().x, 0);
    advance(1.5f);
    EXPECT_EQ(risen(t), std::vector<std::string>{combo}) << "the rank tip waits 2 s";
    advance(0.7f);
    EXPECT_EQ(risen(t), (std::vector<std::string>{combo, "本时段排名奖励已发放，您获得了奖池的50%"}));
    advance(3.5f);
    EXPECT_EQ(t->getChildByTag(CGameSceneEx::kTagAwardPanel), nullptr) << "the panel goes after 5 s";
    // The room's next record and the wealth the awards changed.
    expect(cb::kMsgRoomList);
    send({"reply last 10 rooms n=2"});
    expect(table::kMsgWealth);
    send({"reply last 10 wealth gold=5400"});
}

// The award countdown: the tips at 300 and 60 seconds, the room asked for again at -5.
TEST_F(VersusTableScene, TheAwardCountdownTipsAndAsksAgainAfterThePeriod) {
    CGameSceneEx* t = toTheRestLayer(kDeposit, "rooms n=2 room1.award=302");
    ASSERT_NE(t, nullptr);
    steps(9, 0.25f);
    EXPECT_EQ(risen(t), std::vector<std::string>{"距离本时段排名结算还有5分钟"});
    steps(240 * 4, 0.25f);
    EXPECT_EQ(risen(t).size(), 2u);
    EXPECT_EQ(risen(t).back(), "距离本时段排名结算还有1分钟");
    EXPECT_EQ(seenCount(cb::kMsgRoomList), 1);
    steps(64 * 4, 0.25f);
    expect(cb::kMsgRoomList, 3000);
    send({"reply last 10 rooms n=2"});
}

// The window's end by the device clock (injected): a window past midnight (end 2630) tips 10 minutes and
// then 5 minutes before its end, at 02:20:00 and 02:25:00.
TEST_F(VersusTableScene, TheWindowEndTipsFollowTheDeviceClock) {
    struct FixedClock {
        ~FixedClock() { eng::WallClock::clearFixedLocal(); }
        void at(int secondOfDay) {
            eng::LocalTime t;
            t.year = 2026;
            t.hour = secondOfDay / 3600;
            t.minute = secondOfDay / 60 % 60;
            t.second = secondOfDay % 60;
            eng::WallClock::setFixedLocal(t);
        }
    } clock;
    int now = 2 * 3600 + 19 * 60 + 57;
    clock.at(now);
    CGameSceneEx* t = toTheRestLayer(kDeposit, "rooms n=2 room1.end=2630");
    ASSERT_NE(t, nullptr);
    // A second of the table's countdown for each second of the clock.
    auto second = [&] {
        clock.at(++now);
        steps(4, 0.25f);
    };
    while (now < 2 * 3600 + 20 * 60 + 1) second();
    EXPECT_EQ(risen(t), std::vector<std::string>{"本场次将在10分钟后关闭"});
    while (now < 2 * 3600 + 25 * 60 + 1) second();
    EXPECT_EQ(risen(t), (std::vector<std::string>{"本场次将在10分钟后关闭", "本场次将在5分钟后关闭"}));
}

// Leaving from the rest layer: without stamina at once, with stamina after the question naming the refund;
// granted, the wealth is asked for and the table goes back to the room, which keeps the record unseated.
TEST_F(VersusTableScene, LeavingWithoutStaminaAtOnceWithStaminaAfterAsking) {
    for (int hp : {0, kDeposit}) {
        SCOPED_TRACE(hp);
        CGameSceneEx* t = toTheRestLayer(hp);
        ASSERT_NE(t, nullptr);
        rest()->OnBtnGameLeave(nullptr);
        if (hp > 0) {
            ASSERT_TRUE(frameUntil([&] { return topDialog(t) != nullptr; }));
            EXPECT_NE(textsUnder(topDialog(t)).find(GameCB::LeaveConfirmText(hp)), std::string::npos);
            EXPECT_TRUE(quietFor(10));
            press(topDialog(t)->MenuItem(InfoDialog::kTagOk));
        } else {
            EXPECT_EQ(topDialog(t), nullptr) << "no question without stamina";
        }
        const Request leave = expect(cb::kMsgLeaveRoom);
        EXPECT_EQ(leave.body.size(), 24u);
        EXPECT_EQ(leave.at(0), kUid);
        leaveGranted();
        EXPECT_EQ(room->data.m_PlayerInfo.Status & (cb::kPlayerSeated | cb::kPlayerWaiting), 0);
    }
}

// Leaving is refused during a hand.
TEST_F(VersusTableScene, LeavingIsRefusedDuringAHand) {
    CGameSceneEx* t = pushTable();
    ASSERT_NE(t, nullptr);
    answerEntry();
    enterAndStart({2});
    t->baseKeyBackClicked();
    EXPECT_NE(textsUnder(t).find(GameCB::kInHandText), std::string::npos);
    EXPECT_TRUE(quietFor(10));
    EXPECT_EQ(seenCount(cb::kMsgLeaveRoom), 0);
}

// The room closing: the window's end and a closed room ask the player to leave with the refund named; any
// other reason leaves at once. The countdowns stop either way.
TEST_F(VersusTableScene, TheRoomClosesForEachReason) {
    const struct {
        int reason;
        bool asks;
    } cases[] = {{cb::kResultWindowOver, true}, {cb::kResultRoomClosed, true}, {7, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        CGameSceneEx* t = toTheRestLayer();
        ASSERT_NE(t, nullptr);
        send({"push 600025 roomclose reason=" + std::to_string(c.reason)});
        if (c.asks) {
            ASSERT_TRUE(frameUntil([&] { return topDialog(t) != nullptr; }));
            EXPECT_FALSE(t->SecondsRunning());
            EXPECT_NE(textsUnder(topDialog(t)).find(GameCB::RoomClosedText(kDeposit)), std::string::npos);
            press(topDialog(t)->MenuItem(InfoDialog::kTagOk));
        }
        expect(table::kMsgWealth);
        send({"reply last 10 wealth gold=5200"});
        ASSERT_TRUE(frameUntil([&] { return table() == nullptr; }));
        EXPECT_EQ(seenCount(cb::kMsgLeaveRoom), 0) << "the server closed the room: nothing to ask";
    }
}

// Over the rest layer the rank button stays usable: it opens the period ranking with the room level's rank
// rewards and asks for the rows, which fill it.
TEST_F(VersusTableScene, TheRankingOpensOverTheRestLayer) {
    CGameSceneEx* t = toTheRestLayer();
    ASSERT_NE(t, nullptr);
    steps(60);
    press(t->GetRankBtn());
    const Request ranking = expect(cb::kMsgRanking);
    EXPECT_EQ(ranking.body.size(), 32u);
    EXPECT_EQ(ranking.at(0), kRoom);
    EXPECT_EQ(ranking.at(4), kUid);
    EXPECT_EQ(ranking.at(12), 100);
    auto* dlg = dynamic_cast<GameCB::CDlgGameRank*>(t->getStack().back());
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->getTag(), CGameSceneEx::kTagRankDlg);
    EXPECT_EQ(dlg->GetBandCount(), 2);
    send({"reply last 10 rankrows n=3 row1.uid=" + std::to_string(kUid)});
    ASSERT_TRUE(frameUntil([&] { return dlg->GetRowCount() == 3; }));
}

// A potion bought over the rest layer shows there at once.
TEST_F(VersusTableScene, APotionBoughtShowsOnTheRestLayer) {
    CGameSceneEx* t = toTheRestLayer(kNeed - 5);
    ASSERT_NE(t, nullptr);
    rest()->OnBtnHeal(nullptr);
    ASSERT_NE(t->GetBuyHPDlg(), nullptr);
    tagDRUG_INFO offer = t->GetBuyHPDlg()->GetOffer(0);
    t->GR_BuyDrug(&offer);
    const Request buy = expect(cb::kMsgBuyPotion);
    EXPECT_EQ(buy.at(4), 50);
    send({"reply last 10 stamina value=65"});
    ASSERT_TRUE(frameUntil([&] { return own().HP == 65; }));
    EXPECT_EQ(rest()->ValueText(CLayerRest::kTagStamina), "65");
    EXPECT_EQ(rest()->ValueText(CLayerRest::kTagRefund), "65");
    // Leaving with the potion list open closes it and the rest layer stays.
    t->OnGameLeave();
    steps(30);
    EXPECT_EQ(t->GetBuyHPDlg(), nullptr);
    EXPECT_NE(rest(), nullptr);
    EXPECT_EQ(seenCount(cb::kMsgLeaveRoom), 0);
}

// A link dropped mid-hand: the table gives way to the room, which logs in again.
TEST_F(VersusTableScene, ALinkDroppedMidHandGivesWayToTheRoom) {
    CGameSceneEx* t = pushTable();
    ASSERT_NE(t, nullptr);
    answerEntry();
    enterAndStart({2});
    say("drop");
    ASSERT_TRUE(frameUntil([&] { return room->count("log in again") == 1; }));
    EXPECT_EQ(peer->command("accept 2"), "OK CONN 2");
    steps(2);
    EXPECT_EQ(table(), nullptr) << "the table gave way to the room";
}

// Another seat's clock run out: the server is told every 3 s, that the seat timed out or, once it is marked
// off line, that it is off line.
TEST_F(VersusTableScene, AnotherSeatsClockRunOutIsToldToTheServer) {
    CGameSceneEx* t = pushTable();
    ASSERT_NE(t, nullptr);
    answerEntry();
    enterAndStart({2, 6});
    bidToThePlay();
    leadLowest(false);
    Request r;
    while (seenNotes(table::kNoteOtherOnline) == 0 && receive(r)) {
    }
    EXPECT_EQ(seenNotes(table::kNoteOtherOnline), 1);
    EXPECT_EQ(seenNotes(table::kNoteOtherOffline), 0);
    send({"push 211240 hex 00000000000000000000000001000000"});
    ASSERT_TRUE(
        frameUntil([&] { return t->GetData()->m_Offline[0] != 0 || t->GetData()->m_Offline[2] != 0; }));
    while (seenNotes(table::kNoteOtherOffline) == 0 && receive(r)) {
    }
    EXPECT_EQ(seenNotes(table::kNoteOtherOffline), 1);
}

// The daily task's go at the table: the Versus task is played here, any other asks to leave first.
TEST_F(VersusTableScene, TheDailyTasksGoTellsWhereThePlayerIs) {
    CGameSceneEx* t = toTheRestLayer();
    ASSERT_NE(t, nullptr);
    const struct {
        int scene;
        const char* text;
    } cases[] = {{2, CGameSceneEx::kHereText}, {1, CGameSceneEx::kElsewhereText}};
    for (const auto& c : cases) {
        Global::instance()->TaskInfo.TaskSence = c.scene;
        Global::instance()->TaskGoPending = true;
        t->MenuTaskGo();
        EXPECT_FALSE(Global::instance()->TaskGoPending);
        EXPECT_NE(textsUnder(t).find(c.text), std::string::npos) << c.scene;
        steps(120);
    }
}

// Going to the hall with the room (the go-to-Challenge guide's way out): from then on the table keeps its
// records to itself, since the room may be gone before the table.
TEST_F(VersusTableScene, GoingToTheHallTheTableLetsTheRoomGo) {
    CGameSceneEx* t = toTheRestLayer();
    ASSERT_NE(t, nullptr);
    t->BackToMainScene(true);
    EXPECT_EQ(room->count("hall now"), 1);
    EXPECT_FALSE(t->SecondsRunning());
    room->data.m_PlayerInfo.HP = 1;
    director->replaceScene(eng::Scene::create());
    steps(2);
    EXPECT_EQ(room->data.m_PlayerInfo.HP, 1) << "the table left the room's record alone on its way out";
}

// The rest layer's rest time: negatives leave the last value shown; a room level without a name leaves the
// mode's name and the hyphen.
TEST_F(VersusTableScene, TheRestLayerKeepsItsLastTimeAndNamesTheRoom) {
    runRoot(eng::Node::create());
    GameCB::tagROOM_INFO r = Room(1, 1, kDeposit, kNeed);
    GameCB::tagPLAYER_INFO p = Player(75);
    CLayerRest* layer = CLayerRest::create(&r, &p, 65);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->ValueText(CLayerRest::kTagRest), "00 : 01 : 05");
    EXPECT_EQ(layer->ValueText(CLayerRest::kTagRefund), "75");
    layer->SetRestSec(-1);
    EXPECT_EQ(layer->ValueText(CLayerRest::kTagRest), "00 : 01 : 05");
    layer->SetRestSec(0);
    EXPECT_EQ(layer->ValueText(CLayerRest::kTagRest), "00 : 00 : 00");
    for (int level : {0, 6}) {
        r.Level = level;
        CLayerRest* unnamed = CLayerRest::create(&r, &p, 0);
        ASSERT_NE(unnamed, nullptr);
        EXPECT_EQ(unnamed->TitleText(), "对抗赛-") << level;
    }
}

// The five texts the table formats are used as formats only with exactly their conversions: handed the
// wrong arguments each stands as it is.
TEST_F(VersusTableScene, TheFormatKeysStandAsTheyAreWithTheWrongConversions) {
    EXPECT_EQ(CGameSceneEx::KeyText(CGameSceneEx::kAwardTipKey, 5), "距离本时段排名结算还有5分钟");
    EXPECT_EQ(CGameSceneEx::KeyText(CGameSceneEx::kRankTipKey, 50, "%"),
              "本时段排名奖励已发放，您获得了奖池的50%");
    const struct {
        const char* key;
        bool withText;
    } wrong[] = {{CGameSceneEx::kAwardTipKey, true},
                 {CGameSceneEx::kCloseTipKey, true},
                 {CGameSceneEx::kRankTipKey, false},
                 {CGameSceneEx::kComboTipKey, false},
                 {CGameSceneEx::kBoutTipKey, false}};
    for (const auto& w : wrong)
        EXPECT_EQ(CGameSceneEx::KeyText(w.key, 3, w.withText ? "x" : nullptr),
                  StringUtils::getStringByKey(w.key))
            << w.key;
}

// Photographs: the table mid-hand with the worth titles of the three seats, and the rest layer.
TEST_F(VersusTableScene, GoldenMidHand) {
    CGameSceneEx* t = pushTable();
    ASSERT_NE(t, nullptr);
    answerEntry();
    expect(cb::kMsgEnterGame);
    send({"reply last 210200 -"});
    ASSERT_TRUE(frameUntil([&] { return (own().Status & cb::kPlayerWaiting) != 0; }));
    send({"push 211028 startpush p0.uid=" + std::to_string(kUid) +
          " p0.chair=0 p0.name=Player p1.name=Alice p2.name=Bob p0.score=1000 p0.title=3 p1.title=5 "
          "p2.title=2 p0.stamina=200 "
          "start.turn=0 "
          "start.stamina=200 start.rp=100 start.hand=0,5,9,12,14,18,21,24,27,30,33,36,40,44,47,50,52"});
    ASSERT_TRUE(frameUntil([&] { return shown(t->GetButton(CGameScene::kTagBid0 + 3)); }));
    bidToThePlay({17, 34, 51});
    leadLowest(false);
    send({"push 221170 play uid=90001 next=2 new=0 cards=53"});
    steps(60);
    ddztest::expectGoldenFrame("modes_cb", "versus_table_mid_hand");
}

// The other seats' worth titles beside their heads while the cards are dealt.
// The result dialog of a hand the own seat won.
TEST_F(VersusTableScene, GoldenResult) {
    CGameSceneEx* t = pushTable();
    ASSERT_NE(t, nullptr);
    answerEntry();
    enterAndStart({2});
    bidToThePlay();
    playOut();
    send({result(40, 40)});
    ASSERT_TRUE(frameUntil([&] { return t->GetGameWinDlg() != nullptr; }));
    steps(120);
    ddztest::expectGoldenFrame("modes_cb", "versus_result");
}

TEST_F(VersusTableScene, GoldenDealWithWorthTitles) {
    CGameSceneEx* t = pushTable();
    ASSERT_NE(t, nullptr);
    answerEntry();
    expect(cb::kMsgEnterGame);
    send({"reply last 210200 -"});
    ASSERT_TRUE(frameUntil([&] { return (own().Status & cb::kPlayerWaiting) != 0; }));
    send({"push 211028 startpush p0.uid=" + std::to_string(kUid) +
          " p0.chair=0 p0.name=Player p1.name=Alice p2.name=Bob p0.score=1000 p1.title=5 p2.title=12 "
          "p0.stamina=200 start.turn=0 "
          "start.stamina=200 start.rp=100 start.hand=0,5,9,12,14,18,21,24,27,30,33,36,40,44,47,50,52"});
    ASSERT_TRUE(frameUntil([&] { return t->getChildByTag(CGameScene::kTagWorth0) != nullptr; }));
    ASSERT_NE(t->getChildByTag(CGameScene::kTagWorth0 + 2), nullptr);
    steps(40);
    ddztest::expectGoldenFrame("modes_cb", "versus_table_deal_titles");
}

// The rest layer and the potion list over it, taken a fixed number of frames after the layer came (the
// entry's replies are not needed for either, so no network timing shows in them).
TEST_F(VersusTableScene, GoldenRestLayer) {
    room->data.m_PlayerInfo = Player(kDeposit, cb::kPlayerSeated);
    CGameSceneEx* t = pushTable();
    ASSERT_NE(t, nullptr);
    steps(1);
    ASSERT_NE(rest(), nullptr);
    // Its entrance has run; the falling cards are on their way.
    steps(90);
    ddztest::expectGoldenFrame("modes_cb", "versus_rest_layer");
}

TEST_F(VersusTableScene, GoldenPotionList) {
    room->data.m_PlayerInfo = Player(kDeposit, cb::kPlayerSeated);
    CGameSceneEx* t = pushTable();
    ASSERT_NE(t, nullptr);
    steps(1);
    ASSERT_NE(rest(), nullptr);
    steps(60);
    rest()->OnBtnHeal(nullptr);
    ASSERT_NE(t->GetBuyHPDlg(), nullptr);
    EXPECT_EQ(t->GetBuyHPDlg()->GetOfferCount(), 2);
    steps(60);
    ddztest::expectGoldenFrame("modes_cb", "versus_potion_list");
}

}  // namespace
}  // namespace cbtable
