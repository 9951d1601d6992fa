// Whole Versus hands at the table against the scripted Versus server, driven by touches and stepped frames:
// bidding with robbing, a hand won and one lost, the rest layer after a hand, the continue threshold,
// potions and relief, talents and auto-play.
#include <functional>
#include <string>

#include "engine/text/LabelTTF.h"
#include "game/table/CDlgGameResult.h"
#include "game/table/CLayerGameSet.h"
#include "game/table/dialogs/CDlgBuyHP.h"
#include "game/ui/CTabManager.h"
#include "game/ui/InfoDialog.h"
#include "game/ui/widgets/VisibleRect.h"
#include "tests/modes_cb/TableFixture.h"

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

class VersusHand : public VersusTableTest {
protected:
    // Pushed and entered: the entry's requests answered, then the bidding of a one-card hand.
    CGameSceneEx* toTheBidding() {
        CGameSceneEx* t = pushTable();
        if (!t) return nullptr;
        answerEntry();
        enterAndStart({2});
        return t;
    }
    // A whole hand won by the own seat (banker, the others pass), up to its result dialog.
    void winAHand(CGameSceneEx* t, int change = 20) {
        bidToThePlay();
        playOut();
        send({result(change, change, t->GetDataEx()->m_PlayerInfo[1].HP)});
        ASSERT_TRUE(frameUntil([&] { return t->GetGameWinDlg() != nullptr; }));
    }
};

// The own bid of 3, then a rob round: the two other seats decline, the own seat robs last; play starts at the
// banker once the robbing ends, and the own lead wins the hand: stamina, RP, rank score and the counts
// follow the result's words, the hand's status bits go.
TEST_F(VersusHand, BidsRobsAndWinsAHand) {
    CGameSceneEx* t = toTheBidding();
    ASSERT_NE(t, nullptr);
    EXPECT_GE(seenCount(table::kMsgPulse), 1) << "the pulse goes out on entry";
    EXPECT_EQ(t->GetMyChairNO(), 0);
    EXPECT_NE(own().Status & cb::kPlayerInHand, 0);
    EXPECT_EQ(own().Status & cb::kPlayerWaiting, 0);
    press(t->GetButton(CGameScene::kTagBid0 + 3));
    expect(table::kMsgAuction);
    send({"reply last 10 -", "push 221165 bid uid=" + std::to_string(kUid) + " pass=0 score=3 next=-1",
          "push 221168 bidend banker=0 bid=3 status=0x10001 current=1 bottom=3,4,5",
          "push 222020 rob uid=90001 declined=1 multiple=1 next=2",
          "push 222020 rob uid=90002 declined=1 multiple=1 next=0"});
    ASSERT_TRUE(frameUntil([&] { return shown(t->GetButton(CGameScene::kTagRob)); }));
    press(t->GetButton(CGameScene::kTagRob));
    const Request rob = expect(table::kMsgRob);
    EXPECT_EQ(rob.body.size(), 24u);
    EXPECT_EQ(rob.at(0), kUid);
    EXPECT_EQ(rob.body[4], 0) << "robbed, not declined";
    send({"reply last 10 -", "push 222020 rob uid=" + std::to_string(kUid) + " declined=0 multiple=2 next=-1",
          "push 222030 robend banker=0 multiple=2 bottom=3,4,5"});
    ASSERT_TRUE(frameUntil([&] { return ownPlayTurn(); }));
    EXPECT_EQ(t->GetData()->m_Banker, 1);
    EXPECT_EQ(handIds(t).size(), 4u);
    playOut();
    send({result(40, 40)});
    ASSERT_TRUE(frameUntil([&] { return t->GetGameWinDlg() != nullptr; }));
    EXPECT_EQ(t->GetData()->m_HP, kDeposit + 40);
    EXPECT_EQ(own().HP, kDeposit + 40);
    EXPECT_EQ(own().RankScore, 1040);
    EXPECT_EQ(own().GameCount, 1);
    EXPECT_EQ(own().WinCount, 1);
    EXPECT_EQ(own().Status & (cb::kPlayerInHand | cb::kPlayerWaiting), 0);
    EXPECT_EQ(room->data.m_nRestSec, 20) << "the rest time starts again from the room's";
}

TEST_F(VersusHand, AHandLostToAnotherSeat) {
    CGameSceneEx* t = toTheBidding();
    ASSERT_NE(t, nullptr);
    bidToThePlay();
    leadLowest(false);
    send({"push 221170 play uid=90001 next=-1 new=0 cards=53"});
    send({result(-40, -40)});
    ASSERT_TRUE(frameUntil([&] { return t->GetGameWinDlg() != nullptr; }));
    EXPECT_EQ(own().HP, kDeposit - 40);
    EXPECT_EQ(own().RankScore, 960);
    EXPECT_EQ(own().GameCount, 1);
    EXPECT_EQ(own().WinCount, 0);
}

// Thirty seconds after a hand the rest layer covers the table by itself, with cards falling over its
// background; continuing closes it, and the next hand's rest layer has falling cards of its own.
TEST_F(VersusHand, TheRestLayerComesThirtySecondsAfterEachHandWithFallingCards) {
    CGameSceneEx* t = toTheBidding();
    ASSERT_NE(t, nullptr);
    winAHand(t);
    advance(29);
    EXPECT_EQ(rest(), nullptr) << "not before 30 s";
    advance(1.5f);
    ASSERT_NE(rest(), nullptr);
    EXPECT_EQ(t->GetGameWinDlg(), nullptr) << "the result dialog gave way";
    EXPECT_EQ(rest()->ValueText(CLayerRest::kTagStamina), "220");
    EXPECT_EQ(rest()->ValueText(CLayerRest::kTagRefund), "220");
    ASSERT_TRUE(t->HasCardDrop());
    EXPECT_EQ(t->GetCardDrop()->getParent(), rest()->GetBG());
    EXPECT_NE(rest()->ValueText(CLayerRest::kTagRest), "");

    // Continue: the next hand is asked for, the layer goes when it is granted.
    rest()->OnBtnContinue(nullptr);
    enterAndStart({2}, kDeposit + 20);
    EXPECT_EQ(rest(), nullptr);
    winAHand(t);
    advance(31);
    ASSERT_NE(rest(), nullptr);
    ASSERT_TRUE(t->HasCardDrop()) << "a second rest layer gets its own falling cards";
    EXPECT_EQ(t->GetCardDrop()->getParent(), rest()->GetBG());
    EXPECT_EQ(rest()->ValueText(CLayerRest::kTagStamina), "240");
}

// Continuing from the result dialog asks for the next hand at once, and the rest layer due 30 s after the
// hand comes no more.
TEST_F(VersusHand, ContinuingFromTheResultCancelsTheRestLayer) {
    CGameSceneEx* t = toTheBidding();
    ASSERT_NE(t, nullptr);
    winAHand(t);
    ASSERT_TRUE(frameUntil([&] { return shown(t->GetGameWinDlg()->GetContinueButton()); }));
    // The dialog has come to rest.
    steps(60);
    press(t->GetGameWinDlg()->GetContinueButton());
    expect(cb::kMsgEnterGame);
    send({"reply last 210200 -"});
    ASSERT_TRUE(frameUntil([&] { return (own().Status & cb::kPlayerWaiting) != 0; }));
    EXPECT_EQ(t->GetGameWinDlg(), nullptr);
    advance(31);
    EXPECT_EQ(rest(), nullptr);
}

// Stamina equal to the room's need asks for a hand; one less asks the player to buy stamina instead (in the
// room of the lowest deposit the relief rule comes first, and the gold is above its threshold here).
TEST_F(VersusHand, StaminaEqualToTheNeedPlaysOneLessAsksForStamina) {
    room->data.m_PlayerInfo.HP = kNeed;
    room->data.m_PlayerInfo.Status = cb::kPlayerSeated | cb::kPlayerInHand;
    {
        CGameSceneEx* t = pushTable();
        ASSERT_NE(t, nullptr);
        answerEntry();
        expect(cb::kMsgEnterGame);
        EXPECT_EQ(topDialog(t), nullptr);
    }
    director->replaceScene(eng::Scene::create());
    steps(2);
    send({"reply last 210200 -"});
    steps(5);
    room->data.m_PlayerInfo.HP = kNeed - 1;
    CGameSceneEx* t = pushTable();
    ASSERT_NE(t, nullptr);
    answerEntry();
    ASSERT_TRUE(frameUntil([&] { return topDialog(t) != nullptr; }));
    EXPECT_NE(textsUnder(topDialog(t)).find("亲, 体力不足20, 请补充体力后再继续比赛"), std::string::npos);
    EXPECT_TRUE(quietFor(30)) << "no hand is asked for";
    EXPECT_EQ(seenCount(table::kMsgHelpGold), 0);

    // Its OK opens the room level's two potions; the one of 200 stamina is bought.
    press(topDialog(t)->MenuItem(InfoDialog::kTagOk));
    ASSERT_TRUE(frameUntil([&] { return t->GetBuyHPDlg() != nullptr; }));
    CDlgBuyHP* potions = t->GetBuyHPDlg();
    ASSERT_EQ(potions->GetOfferCount(), 2);
    EXPECT_EQ(potions->GetOffer(0).Stamina, 50);
    EXPECT_EQ(potions->GetOffer(1).Price, 180);
    steps(30);
    potions->GetTabManager()->SetSelectTab(1);
    press(potions->MenuItem(CDlgBuyHP::kTagBuy));
    const Request buy = expect(cb::kMsgBuyPotion);
    EXPECT_EQ(buy.body.size(), 28u);
    EXPECT_EQ(buy.at(0), kUid);
    EXPECT_EQ(buy.at(4), 180);
    send({"reply last 10 stamina value=219"});
    ASSERT_TRUE(frameUntil([&] { return t->GetData()->m_HP == 219; }));
    EXPECT_EQ(own().HP, 219);
}

// Too little stamina in the room of the lowest deposit with the gold below the relief threshold: relief is
// asked for once, its count is stored before the gold is granted, the wealth it posts asks for no second
// relief, and the information dialog tells the grant.
TEST_F(VersusHand, ReliefIsAskedForOncePerGrant) {
    tagWEALTH poor{};
    poor.Gold = 50;
    poor.LevelID = 5;
    Global::instance()->SetWealth(&poor);
    room->data.m_PlayerInfo.HP = kNeed - 1;
    CGameSceneEx* t = pushTable();
    ASSERT_NE(t, nullptr);
    const Request rewards = expect(cb::kMsgRewardTable);
    send({"reply last 10 rewardtable n=1"});
    expect(cb::kMsgRoomList);
    send({"reply last 10 rooms n=2"});
    expect(table::kMsgWealth);
    send({"reply last 10 wealth gold=50"});
    const Request relief = expect(table::kMsgHelpGold);
    EXPECT_EQ(relief.body.size(), 28u);
    EXPECT_EQ(relief.at(0), kUid);
    send({"reply last 10 relief count=1 gold=1000"});
    ASSERT_TRUE(frameUntil([&] { return own().HelpCount == 1; }));
    EXPECT_EQ(room->data.m_PlayerInfo.HelpCount, 1);
    EXPECT_EQ(Global::instance()->GetWealth().Gold, 1050);
    ASSERT_TRUE(frameUntil([&] { return topDialog(t) != nullptr; }));
    EXPECT_TRUE(quietFor(60));
    EXPECT_EQ(seenCount(table::kMsgHelpGold), 1) << "one grant, one request";
    EXPECT_EQ(seenCount(cb::kMsgEnterGame), 0);
}

// A talent over the wire changes the own record's stamina and RP.
TEST_F(VersusHand, ATalentChangesTheOwnRecord) {
    CGameSceneEx* t = toTheBidding();
    ASSERT_NE(t, nullptr);
    send({"push 500175 talent chair=0 id=3 effects=hp:10:210,rp:5:100"});
    ASSERT_TRUE(frameUntil([&] { return own().HP == 210; }));
    EXPECT_EQ(own().RP, 100);
}

// Auto-play begins only with the server's echo of the note; touching the overlay away sends the note off.
TEST_F(VersusHand, AutoPlayRunsOnTheServersEcho) {
    CGameSceneEx* t = toTheBidding();
    ASSERT_NE(t, nullptr);
    bidToThePlay();
    t->OnBtnComputer(t->GetGameSet());
    Request note;
    while (seenNotes(table::kNoteComputerOn) == 0 && receive(note)) {
    }
    ASSERT_EQ(seenNotes(table::kNoteComputerOn), 1);
    EXPECT_EQ(note.at(12), 0) << "the own chair";
    EXPECT_EQ(t->GetData()->m_Computer[1], 0) << "nothing before the echo";
    send({"push 229500 note sub=19840329 data=00000000"});
    ASSERT_TRUE(frameUntil([&] { return t->GetData()->m_Computer[1] != 0; }));
    steps(5);
    tap(VisibleRect::center());
    while (seenNotes(table::kNoteComputerOff) == 0 && receive(note)) {
    }
    EXPECT_EQ(seenNotes(table::kNoteComputerOff), 1);
}

}  // namespace
}  // namespace cbtable
