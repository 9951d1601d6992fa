// Whole League games at the table against the scripted League server, driven by touches and stepped frames:
// entering the match, two games in a row, a game lost to another seat, a restored game, stamina low and a
// potion, reset cards bought and used, a refused play, a link dropped mid-game, the match-end reward, the
// daily task's go, the leave refusal during a game and leaving the match.
#include <functional>
#include <string>

#include "engine/text/LabelTTF.h"
#include "game/table/CClock.h"
#include "game/table/CDlgGameResult.h"
#include "game/modes/ls/dialogs/CDlgClearReward.h"
#include "game/modes/ls/dialogs/CDlgGameResultEx.h"
#include "game/session/Shop.h"
#include "game/table/dialogs/CDlgBuyHP.h"
#include "game/ui/CTabManager.h"
#include "game/ui/InfoDialog.h"
#include "tests/modes_ls/TableFixture.h"
#include "tests/support/GoldenFrame.h"

namespace lstable {
namespace {

using GameLS::CGameSceneEx;

InfoDialog* topDialog(eng::Node* t) {
    InfoDialog* found = nullptr;
    std::function<void(eng::Node*)> walk = [&](eng::Node* n) {
        if (auto* d = dynamic_cast<InfoDialog*>(n)) found = d;
        for (eng::Node* c : n->getChildren()) walk(c);
    };
    walk(t);
    return found;
}

// Every label's text under a node, run together.
std::string textsUnder(eng::Node* node) {
    std::string text;
    std::function<void(eng::Node*)> walk = [&](eng::Node* n) {
        if (auto* l = dynamic_cast<eng::LabelTTF*>(n)) text += l->getString() + "|";
        for (eng::Node* c : n->getChildren()) walk(c);
    };
    if (node) walk(node);
    return text;
}

constexpr const char* kGoods = "goodslist n=2 g1.reset=900 g1.limit=1100 g2.reset=800 g2.limit=1100";
constexpr const char* kOwnedGoods = "usergoodslist n=1 g1.count=1 g1.code=1";

class LeagueHand : public LeagueTableTest {
protected:
    void TearDown() override {
        Shop::instance()->UnsellGoods->removeAllObjects();
        LeagueTableTest::TearDown();
    }
    // The session's two reset cards among the goods not for sale, one paid in diamonds and one in medals,
    // and the wealth to buy either.
    static void offerResetCards() {
        for (int code : {1, 2}) {
            CShopInfo* item = CShopInfo::create();
            item->GoodsCode = code;
            item->ID = 10 + code;
            item->Price = 30;
            item->PriceType = code == 1 ? 1 : 3;
            item->Name = code == 1 ? "重置卡" : "高级重置卡";
            Shop::instance()->UnsellGoods->addObject(item);
        }
        tagWEALTH wealth{};
        wealth.Diamond = 100;
        wealth.Medal = 100;
        wealth.LevelID = 1;
        Global::instance()->SetWealth(&wealth);
    }
    // Entered and started, bidding done: the own seat leads.
    CGameSceneEx* toThePlay() {
        CGameSceneEx* t = pushTable();
        if (!t) return nullptr;
        enterAndStart({2});
        bidToThePlay();
        return t;
    }
    // A whole game won by the own seat, up to its result dialog, the goods list and the own cards answered.
    void winAGame(CGameSceneEx* t, const std::string& goods = "goodslist n=0",
                  const std::string& owned = "usergoodslist n=0") {
        bidToThePlay();
        playOut();
        send({result(20, -kCost)});
        ASSERT_TRUE(frameUntil([&] { return t->GetGameWinDlg() != nullptr; }));
        expect(GameLS::ls::kMsgGoodsList);
        send({"reply last 10 " + goods});
        // With the result dialog open the own cards are asked next.
        expect(GameLS::ls::kMsgUserGoods);
        send({"reply last 10 " + owned});
        steps(5);
    }
    // The next request, with every background one before it skipped.
    bool nextNote(int sub) {
        Request r;
        while (receive(r))
            if (r.msg == table::kMsgClientNote && r.at(4) == sub) return true;
        return false;
    }
};

TEST_F(LeagueHand, TwoGamesOneAfterTheOther) {
    CGameSceneEx* t = pushTable();
    ASSERT_NE(t, nullptr);
    enterAndStart({2});
    // Entering asked for the pulse and the live rank at once.
    EXPECT_GE(seenCount(table::kMsgPulse), 1);
    EXPECT_GE(seenCount(GameLS::ls::kMsgLiveRank), 1);
    const GameLS::tagPLAYER_INFO& own = t->GetDataEx()->m_PlayerInfo[1];
    EXPECT_EQ(t->GetMyChairNO(), 0);
    EXPECT_NE(own.Status & GameLS::ls::kPlayerInGame, 0);
    EXPECT_EQ(own.Status & GameLS::ls::kPlayerEntered, 0);
    EXPECT_TRUE(t->GetClock()->isVisible()) << "the League's clocks show";

    winAGame(t, "goodslist n=2 g1.reset=900 g1.limit=1100 g2.reset=800 g2.limit=1100",
             "usergoodslist n=1 g1.count=1 g1.code=1");
    EXPECT_FALSE(t->GetStatus() & CGameScene::kRunning);
    EXPECT_EQ(own.Status & (GameLS::ls::kPlayerInGame | GameLS::ls::kPlayerEntered), 0);
    EXPECT_EQ(own.GameCount, 1);
    EXPECT_EQ(own.WinCount, 1);
    EXPECT_EQ(own.RankScore, 1020);
    EXPECT_EQ(own.HP, 100 - kCost);
    EXPECT_EQ(t->GetData()->m_RankScore, 1020);
    EXPECT_EQ(t->UserGoods().size(), 1u);
    EXPECT_EQ(t->Goods().size(), 2u);

    // The second game.
    press(t->GetGameWinDlg()->GetContinueButton());
    enterAndStart({2}, 1);
    EXPECT_EQ(t->GetDataEx()->m_PlayerInfo[1].GameCount, 1);
    winAGame(t);
    EXPECT_EQ(t->GetDataEx()->m_PlayerInfo[1].GameCount, 2);
    EXPECT_EQ(t->GetDataEx()->m_PlayerInfo[1].WinCount, 2);
}

TEST_F(LeagueHand, AGameLostToAnotherSeat) {
    CGameSceneEx* t = toThePlay();
    ASSERT_NE(t, nullptr);
    leadLowest(false);
    send({"push 221170 play uid=90001 next=-1 new=0 cards=53"});
    send({result(-20, -kCost)});
    ASSERT_TRUE(frameUntil([&] { return t->GetGameWinDlg() != nullptr; }));
    const GameLS::tagPLAYER_INFO& own = t->GetDataEx()->m_PlayerInfo[1];
    EXPECT_EQ(own.GameCount, 1);
    EXPECT_EQ(own.WinCount, 0);
    EXPECT_EQ(own.RankScore, 980);
}

// 5000 answered 210210: the running game comes back, the restore is told to the server, and the own seat's
// auto-play is cancelled with its note while another seat's stays.
TEST_F(LeagueHand, ARestoredGameGoesOn) {
    CGameSceneEx* t = pushTable();
    ASSERT_NE(t, nullptr);
    expect(GameLS::ls::kMsgEnterGame);
    send(
        {"reply last 210210 restorebody own=0 hand0=2,6,7 hand1=8,9 hand2=10,11 table.phase=0x101 "
         "table.banker=0 table.turn=0 table.bid=3 table.left=12 table.flags=0x10,0x10,0x08 p0.uid=" +
         std::to_string(kUid) + " p0.chair=0 p0.score=1100 p0.stamina=70"});
    ASSERT_TRUE(frameUntil([&] { return (t->GetStatus() & CGameScene::kRunning) != 0; }));
    EXPECT_TRUE(nextNote(table::kNoteRestored) || seenNotes(table::kNoteRestored) == 1);
    EXPECT_TRUE(nextNote(table::kNoteComputerOff));
    EXPECT_EQ(seenNotes(table::kNoteRestored), 1);
    EXPECT_EQ(handIds(t).size(), 3u);
    EXPECT_EQ(t->GetData()->m_HP, 70);
    EXPECT_EQ(t->GetDataEx()->m_PlayerInfo[1].RankScore, 1100);
    EXPECT_EQ(room->data.m_PlayerInfo.RankScore, 1100) << "the room's record follows the restore";
    EXPECT_EQ(t->GetData()->m_Computer[1], 0);
    EXPECT_NE(t->GetData()->m_Computer[0] + t->GetData()->m_Computer[2], 0);
}

// Stamina equal to a game's cost enters the game; one below asks first, and a potion bought goes on.
TEST_F(LeagueHand, StaminaEqualToTheCostPlaysOneBelowOpensThePotions) {
    room->data.m_PlayerInfo.HP = kCost;
    {
        CGameSceneEx* t = pushTable();
        ASSERT_NE(t, nullptr);
        expect(GameLS::ls::kMsgEnterGame);
        EXPECT_EQ(topDialog(t), nullptr);
    }
    director->replaceScene(eng::Scene::create());
    steps(2);
    send({"reply last 210200 -"});
    steps(5);
    Global::instance()->UserInfo->Diamond = 100;
    room->data.m_PlayerInfo.HP = kCost - 1;
    CGameSceneEx* t = pushTable();
    ASSERT_NE(t, nullptr);
    ASSERT_TRUE(frameUntil([&] { return topDialog(t) != nullptr; }));
    EXPECT_NE(textsUnder(topDialog(t)).find("亲, 体力不足10, 请补充体力后再继续比赛"), std::string::npos);
    EXPECT_TRUE(quietFor(30)) << "no game is asked for";
    press(topDialog(t)->MenuItem(InfoDialog::kTagOk));
    ASSERT_TRUE(frameUntil([&] { return t->GetBuyHPDlg() != nullptr; }));
    CDlgBuyHP* potions = t->GetBuyHPDlg();
    ASSERT_EQ(potions->GetOfferCount(), 2);
    EXPECT_EQ(potions->GetOffer(0).Stamina, 30);
    EXPECT_EQ(potions->GetOffer(1).Price, 10);
    steps(30);
    potions->GetTabManager()->SetSelectTab(1);
    press(potions->MenuItem(CDlgBuyHP::kTagBuy));
    const Request buy = expect(GameLS::ls::kMsgBuyPotion);
    EXPECT_EQ(buy.body.size(), 28u);
    EXPECT_EQ(buy.at(0), kUid);
    EXPECT_EQ(buy.at(4), 10);
    send({"reply last 10 int 69"});
    ASSERT_TRUE(frameUntil([&] { return t->GetData()->m_HP == 69; }));
    EXPECT_EQ(t->GetDataEx()->m_PlayerInfo[1].HP, 69);
}

// The server's stamina refusal of 5000 opens the same question.
TEST_F(LeagueHand, TheServersStaminaRefusalAsks) {
    CGameSceneEx* t = pushTable();
    ASSERT_NE(t, nullptr);
    expect(GameLS::ls::kMsgEnterGame);
    send({"reply last 500555 -"});
    ASSERT_TRUE(frameUntil([&] { return topDialog(t) != nullptr; }));
    EXPECT_NE(textsUnder(topDialog(t)).find("体力不足10"), std::string::npos);
}

// After a game the reset cards through the result dialog: the card not owned is bought (the wealth the server
// gives becomes the session's), the owned one used (the rank score goes back to the card's, shown on the
// table).
TEST_F(LeagueHand, AResetCardBoughtAndOneUsed) {
    offerResetCards();
    CGameSceneEx* t = pushTable();
    ASSERT_NE(t, nullptr);
    enterAndStart({2});
    winAGame(t, kGoods, kOwnedGoods);
    auto* dlg = GameLS::CDlgGameResultEx::Find(t);
    ASSERT_NE(dlg, nullptr);
    ASSERT_TRUE(frameUntil([&] { return shown(dlg->GetCard(1)); }));

    press(dlg->GetCard(1));
    ASSERT_TRUE(frameUntil([&] { return topDialog(t) != nullptr; }));
    press(topDialog(t)->MenuItem(InfoDialog::kTagOk));
    const Request buy = expect(GameLS::ls::kMsgBuyGoods);
    EXPECT_EQ(buy.body.size(), 8u);
    EXPECT_EQ(buy.at(0), kUid);
    EXPECT_EQ(buy.at(4), 12);
    send({"reply last 10 wealth diamonds=100 gold=500 medals=70 exp=0 worth=0"});
    ASSERT_TRUE(frameUntil([&] { return Global::instance()->GetWealth().Medal == 70; }));
    EXPECT_EQ(dlg->GetSlot(1).owned, 1);

    steps(30);
    press(dlg->GetCard(0));
    ASSERT_TRUE(frameUntil([&] { return topDialog(t) != nullptr; }));
    press(topDialog(t)->MenuItem(InfoDialog::kTagOk));
    const Request use = expect(GameLS::ls::kMsgUseGoods);
    EXPECT_EQ(use.body.size(), 8u);
    EXPECT_EQ(use.at(4), 1);
    send({"reply last 10 -"});
    ASSERT_TRUE(frameUntil([&] { return t->GetData()->m_RankScore == 900; }));
    EXPECT_EQ(t->GetDataEx()->m_PlayerInfo[1].RankScore, 900);
    EXPECT_EQ(dlg->GetSlot(0).owned, 0);
}

// A play the server refuses goes back into the hand and the turn is the own seat's again.
TEST_F(LeagueHand, ARefusedPlayComesBack) {
    CGameSceneEx* t = toThePlay();
    ASSERT_NE(t, nullptr);
    const std::vector<int> before = handIds(t);
    touchCard(t, before.back());
    press(t->GetButton(CGameScene::kTagThrow));
    expect(table::kMsgThrow);
    send({"reply last 500001 -"});
    ASSERT_TRUE(frameUntil([&] { return ownPlayTurn() && handIds(t).size() == before.size(); }));
    EXPECT_TRUE((t->GetStatus() & CGameScene::kRunning) != 0);
}

TEST_F(LeagueHand, ALinkDroppedMidGameGivesWayToTheRoom) {
    CGameSceneEx* t = toThePlay();
    ASSERT_NE(t, nullptr);
    say("drop");
    ASSERT_TRUE(frameUntil([&] { return room->count("log in again") == 1; }));
    EXPECT_EQ(peer->command("accept 2"), "OK CONN 2");
    steps(2);
    EXPECT_EQ(table(), nullptr) << "the table gave way to the room";
}

// The match-end reward: the live rank is asked no more, the match has ended for the table and the room.
TEST_F(LeagueHand, TheMatchEndRewardStopsTheLiveRank) {
    CGameSceneEx* t = pushTable();
    ASSERT_NE(t, nullptr);
    enterAndStart({2});
    winAGame(t);
    EXPECT_TRUE(t->LiveRankRunning());
    send({"push 800090 rankreward rank=4 gold=300 played=7 wins=5"});
    ASSERT_TRUE(frameUntil([&] { return !t->LiveRankRunning(); }));
    EXPECT_NE(t->GetStatus() & CGameScene::kSessionEnded, 0);
    EXPECT_EQ(room->count("match result"), 1);
    EXPECT_EQ(t->GetDataEx()->m_PlayerInfo[1].GameCount, 7);
    EXPECT_EQ(t->GetDataEx()->m_PlayerInfo[1].WinCount, 5);
    EXPECT_EQ(t->GetGameWinDlg(), nullptr) << "the dialogs closed";
    quietFor(5);
    const int asked = seenCount(GameLS::ls::kMsgLiveRank);
    // Six seconds of frames: the 5 s timer would have asked again.
    EXPECT_TRUE(quietFor(6 * 60));
    EXPECT_EQ(seenCount(GameLS::ls::kMsgLiveRank), asked);

    // The reward's claim closes it, and closing it leaves the match.
    GameLS::CDlgClearReward* reward = nullptr;
    for (CTopLayer* layer : t->getStack())
        if (layer->getTag() == CGameSceneEx::kTagRewardDlg)
            reward = dynamic_cast<GameLS::CDlgClearReward*>(layer);
    ASSERT_NE(reward, nullptr) << "no match-end reward shown";
    EXPECT_TRUE(reward->IsFromTable());
    EXPECT_EQ(reward->GetReward().Gold, 300);
    steps(60);  // the dialog has come to rest
    // No web service answers the match's log report here: its failure is the scenes' usual network notice,
    // which the player closes first.
    if (InfoDialog* notice = topDialog(t)) {
        press(notice->MenuItem(InfoDialog::kTagOk));
        steps(60);
    }
    press(reward->MenuItem(GameLS::CDlgClearReward::kTagGet));
    const Request leave = expect(GameLS::ls::kMsgLeaveMatch);
    EXPECT_EQ(leave.at(0), kUid);
    send({"reply last 10 -"});
    ASSERT_TRUE(frameUntil([&] { return table() == nullptr; }));
}

// The live rank's labels: the own club's points and place.
TEST_F(LeagueHand, TheLiveRankFillsThePanel) {
    CGameSceneEx* t = pushTable();
    ASSERT_NE(t, nullptr);
    expect(GameLS::ls::kMsgEnterGame);
    EXPECT_EQ(t->ClubPositionText(), "暂无排名");
    send({"push 800095 userrank rank=2 title=3 club0.club=9 club1.club=3 club1.rank=1 club1.points=456"});
    ASSERT_TRUE(frameUntil([&] { return t->ClubPointsText() == "俱乐部积分456"; }));
    EXPECT_EQ(t->ClubPositionText(), "暂列2");
}

TEST_F(LeagueHand, TheDailyTasksGoTellsWhereThePlayerIs) {
    CGameSceneEx* t = pushTable();
    ASSERT_NE(t, nullptr);
    expect(GameLS::ls::kMsgEnterGame);
    struct Case {
        int scene;
        const char* toast;
    };
    for (const Case& c : {Case{3, CGameSceneEx::kHereText}, Case{4, CGameSceneEx::kHereText},
                          Case{1, CGameSceneEx::kElsewhereText}}) {
        Global::instance()->TaskInfo.TaskSence = c.scene;
        Global::instance()->TaskGoPending = true;
        t->MenuTaskGo();
        EXPECT_FALSE(Global::instance()->TaskGoPending);
        EXPECT_NE(textsUnder(t).find(c.toast), std::string::npos) << c.scene;
        steps(120);
    }
    EXPECT_TRUE(quietFor(10)) << "the task's go leaves the table where it is";
}

// Leaving during a game is refused at the table; between games it leaves the match, back to the room.
TEST_F(LeagueHand, LeavingIsRefusedDuringAGameAndLeavesTheMatchBetweenGames) {
    CGameSceneEx* t = toThePlay();
    ASSERT_NE(t, nullptr);
    t->baseKeyBackClicked();
    EXPECT_NE(textsUnder(t).find(CGameSceneEx::kInGameText), std::string::npos);
    EXPECT_TRUE(quietFor(10));
    playOut();
    send({result(20, -kCost)});
    ASSERT_TRUE(frameUntil([&] { return t->GetGameWinDlg() != nullptr; }));
    expect(GameLS::ls::kMsgGoodsList);
    send({"reply last 10 goodslist n=0"});
    expect(GameLS::ls::kMsgUserGoods);
    send({"reply last 10 usergoodslist n=0"});
    ASSERT_TRUE(frameUntil([&] { return shown(t->GetGameWinDlg()->GetLeaveButton()); }));
    // The dialog has come to rest.
    steps(60);
    press(t->GetGameWinDlg()->GetLeaveButton());
    const Request leave = expect(GameLS::ls::kMsgLeaveMatch);
    EXPECT_EQ(leave.body.size(), 24u);
    EXPECT_EQ(leave.at(0), kUid);
    send({"reply last 10 -"});
    ASSERT_TRUE(frameUntil([&] { return table() == nullptr; }));
    EXPECT_EQ(room->data.m_PlayerInfo.Status & (GameLS::ls::kPlayerInMatch | GameLS::ls::kPlayerEntered), 0);
    EXPECT_EQ(room->data.m_PlayerInfo.GameCount, 1) << "the room keeps what the table played";
    EXPECT_GE(room->count("reload matches"), 1);
}

TEST_F(LeagueHand, GoldenMidGame) {
    CGameSceneEx* t = pushTable();
    ASSERT_NE(t, nullptr);
    enterAndStart({0, 5, 9, 12, 14, 18, 21, 24, 27, 30, 33, 36, 40, 44, 47, 50, 52});
    bidToThePlay({17, 34, 51});
    send({"push 800095 userrank rank=2 title=3 club0.club=9 club1.club=3 club1.rank=1 club1.points=456"});
    leadLowest(false);
    send({"push 221170 play uid=90001 next=2 new=0 cards=53"});
    steps(60);
    ddztest::expectGoldenFrame("modes_ls", "league_table_mid_game");
}

TEST_F(LeagueHand, GoldenResult) {
    CGameSceneEx* t = pushTable();
    ASSERT_NE(t, nullptr);
    offerResetCards();
    enterAndStart({2});
    winAGame(t, kGoods, kOwnedGoods);
    steps(120);
    ddztest::expectGoldenFrame("modes_ls", "league_table_result");
}

}  // namespace
}  // namespace lstable
