// Whole Challenge hands at the table against the scripted Challenge server, driven by touches and stepped
// frames: a win, the seats' names, a loss by giving up, the skill phase skipped in level 1 and skills 1, 4
// and 5 played, a restored hand, a link dropped mid-hand, a refused start, the time-out push, a loss by
// play, a box opened and one refused, a cleared level's reward claimed and a talent of the own coach.
#include <algorithm>
#include <cstdio>
#include <sstream>

#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"
#include "engine/text/LabelTTF.h"
#include "game/modes/tz/room/CDlgGameRank.h"
#include "game/modes/tz/dialogs/CDlgClearReward.h"
#include "game/modes/tz/dialogs/CDlgGameResultEx.h"
#include "game/modes/tz/dialogs/CDlgHPHeal.h"
#include "game/modes/tz/table/CLayerGameInfoEx.h"
#include "game/modes/tz/table/CLayerPlayerInfoEx.h"
#include "game/modes/tz/room/CRankTip.h"
#include "game/modes/tz/table/CTabSkill.h"
#include "game/table/CClock.h"
#include "game/table/CDlgGameResult.h"
#include "game/table/CLayerGameSet.h"
#include "game/table/CProcess.h"
#include "game/table/coach/CLayerPlayerInfo.h"
#include "game/table/dialogs/CDlgBuyHP.h"
#include "game/table/dialogs/CPlayerInfoTip.h"
#include "game/ui/CTabManager.h"
#include "game/ui/InfoDialog.h"
#include "tests/modes_tz/TableFixture.h"
#include "tests/support/GoldenFrame.h"

namespace tztable {
namespace {

using GameTZ::CGameSceneEx;

InfoDialog* topDialog(CGameSceneEx* t) {
    InfoDialog* found = nullptr;
    std::function<void(eng::Node*)> walk = [&](eng::Node* n) {
        if (auto* d = dynamic_cast<InfoDialog*>(n)) found = d;
        for (eng::Node* c : n->getChildren()) walk(c);
    };
    walk(t);
    return found;
}

std::string dialogText(eng::Node* d) {
    std::string text;
    std::function<void(eng::Node*)> walk = [&](eng::Node* n) {
        if (auto* l = dynamic_cast<eng::LabelTTF*>(n)) text += l->getString();
        for (eng::Node* c : n->getChildren()) walk(c);
    };
    if (d) walk(d);
    return text;
}

eng::Node* findTip(CGameSceneEx* t) {
    for (eng::Node* child : t->getChildren())
        if (dynamic_cast<CPlayerInfoTip*>(child)) return child;
    return nullptr;
}

eng::MenuItem* giveUpButton(CGameSceneEx* t) {
    return t->GetGameSet()->MenuItem(CLayerGameSet::kTagGiveUp);
}

class ChallengeHand : public TableTest {
protected:
    // The level-1 hand of four cards (2 and the bottom 3, 4, 5): the own seat leads `rounds` times, the
    // other seats passing between leads; the caller sends the result.
    void playLevelOneHand(int rounds = 4) {
        startHand({2});
        bidToThePlay();
        for (int round = 0; round < rounds; ++round) {
            ASSERT_TRUE(frameUntil([&] { return ownPlayTurn(); })) << "round " << round;
            leadLowest(round == 3);
            if (round < 3 && round + 1 < rounds) othersPass();
        }
    }
    // A level-1 hand won with 1000 gold, 5 experience and the second win's box (4: 150 gold, 7 experience)
    // in its result; the result dialog, null when it did not come.
    GameTZ::CDlgGameResultEx* winWithABox() {
        Global::instance()->UserInfo->Gold = 1000;
        Global::instance()->UserInfo->Exp = 5;
        GameTZ::CGameSceneEx* t = pushTable(true);
        if (!t) return nullptr;
        playLevelOneHand();
        send({"push 211080 resultbody result.win=1 result.stamina=-5 result.points=12 player.uid=" +
              std::to_string(kUid) +
              " player.stamina=95 player.status=16 player.bout=2 player.wins=2 box.id=4 box.gold=150 "
              "box.exp=7"});
        EXPECT_TRUE(frameUntil([&] { return t->GetResultDialog() != nullptr; }));
        return t->GetResultDialog();
    }
};

TEST_F(ChallengeHand, ALevelOneHandWonByTouchesWithoutTheSkillPhase) {
    CGameSceneEx* t = pushTable(true);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(room->count("reload levels"), 1) << "the entry refreshes the level cards only";
    const Request start = expect(GameTZ::tz::kMsgNewChallenge);
    EXPECT_EQ(start.body.size(), 28u);
    EXPECT_EQ(start.at(0), kUid);
    EXPECT_EQ(start.at(4), 1);
    EXPECT_EQ(start.at(8), 7);
    send({"reply last 210200 " + startBody({2})});
    ASSERT_TRUE(frameUntil([&] { return t->GetStatus() & CGameScene::kRunning; }));
    // The own record counts the running hand once; every clock runs hidden.
    EXPECT_EQ(t->GetDataEx()->m_PlayerInfo[1].Bout, 2);
    EXPECT_TRUE(shown(giveUpButton(t)) == false);
    expect(GameTZ::tz::kMsgStartBidding);
    send({"reply last 10 int 0"});
    ASSERT_TRUE(frameUntil([&] { return shown(t->GetButton(CGameScene::kTagBid0 + 3)); }));
    EXPECT_FALSE(t->GetClock()->isVisible());

    bidAndEnd({3, 4, 5});
    // Level 1 allows no skill: the choice is sent at once, with no card.
    const Request skill = expect(GameTZ::tz::kMsgUseSkill);
    EXPECT_EQ(skill.body.size(), 28u);
    EXPECT_EQ(skill.at(4), 0);
    EXPECT_EQ(skill.at(8), 0);
    EXPECT_FALSE(t->GetSkillDialog()->IsShown());
    // Robbing is skipped and no play starts before the skill reply.
    steps(90);
    EXPECT_FALSE(ownPlayTurn());
    send({"reply last 10 skillreply skill=0 card=0"});
    ASSERT_TRUE(frameUntil([&] { return ownPlayTurn(); }));
    EXPECT_TRUE(shown(giveUpButton(t)));
    EXPECT_EQ(handIds(t).size(), 4u);

    for (int round = 0; round < 4; ++round) {
        ASSERT_TRUE(frameUntil([&] { return ownPlayTurn(); })) << "round " << round;
        EXPECT_FALSE(t->GetClock()->isVisible());
        leadLowest(round == 3);
        if (round < 3) othersPass();
    }
    send(
        {"push 211080 resultbody result.win=1 result.stamina=-5 result.points=12 result.bonus=3 player.uid=" +
         std::to_string(kUid) + " player.stamina=95 player.status=16 player.giveups=3 player.bout=2"});
    ASSERT_TRUE(frameUntil([&] { return t->GetResultDialog() != nullptr; }));
    EXPECT_FALSE(t->GetStatus() & CGameScene::kRunning);
    const GameTZ::tagPLAYER_INFO& own = t->GetDataEx()->m_PlayerInfo[1];
    EXPECT_EQ(own.HP, 95);
    EXPECT_EQ(own.Status & GameTZ::tz::kPlayerHandRunning, 0);
    EXPECT_EQ(t->GetData()->m_HP, 95);
    EXPECT_FALSE(shown(giveUpButton(t))) << "the give-up button shows, disabled, between hands";

    // Continue with the stamina for a hand: the next hand is asked for.
    press(t->GetResultDialog()->GetContinueButton());
    const Request next = expect(GameTZ::tz::kMsgContinue);
    EXPECT_EQ(next.body.size(), 20u);
    EXPECT_EQ(next.at(0), kUid);
}

std::string ownResult(const std::string& fields) {
    return "push 211080 resultbody " + fields + " player.uid=" + std::to_string(kUid);
}

bool bannerShows(CGameSceneEx* t, const char* frame) {
    CDlgGameResult* dlg = t->GetResultDialog();
    auto* banner = dlg ? dynamic_cast<eng::Sprite*>(dlg->getChildByTag(CDlgGameResult::kTagBanner)) : nullptr;
    eng::SpriteFrame* expected = eng::SpriteFrameCache::getInstance()->spriteFrameByName(frame);
    return banner && expected && banner->isFrameDisplayed(expected);
}

// The own seat leads once and the seat after it plays out: the hand ends lost, with its stamina taken.
// The names of the start's player records, GBK from the server, stand at their seats as Chinese.
TEST_F(ChallengeHand, TheSeatsShowTheStartsNamesAsChinese) {
    CGameSceneEx* t = pushTable(true);
    ASSERT_NE(t, nullptr);
    expect(GameTZ::tz::kMsgNewChallenge);
    // The peer's language takes a text percent-encoded as UTF-8 and sends it as GBK.
    const auto encoded = [](const std::string& text) {
        std::string out;
        char hex[4];
        for (unsigned char c : text) {
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        }
        return out;
    };
    std::string body = startBody({2});
    body.replace(body.find("p0.name=Player"), 14, "p0.name=" + encoded("挑战者"));
    send({"reply last 210200 " + body + " p1.name=" + encoded("电脑甲") + " p2.name=" + encoded("电脑乙")});
    ASSERT_TRUE(frameUntil([&] { return t->GetStatus() & CGameScene::kRunning; }));
    auto seat = [&](int view) {
        auto* label = dynamic_cast<eng::LabelTTF*>(t->getChildByTag(CGameScene::kTagName0 + view));
        return label ? label->getString() : std::string("no label");
    };
    // The own chair is 0: chair 1 sits on the left (view 0), chair 2 on the right (view 2).
    EXPECT_EQ(seat(1), "挑战者");
    EXPECT_EQ(seat(0), "电脑甲");
    EXPECT_EQ(seat(2), "电脑乙");
}

TEST_F(ChallengeHand, AHandLostToAnotherSeatShowsTheLoss) {
    CGameSceneEx* t = pushTable(true);
    ASSERT_NE(t, nullptr);
    playLevelOneHand(1);
    expect(table::kMsgNextStep);
    send({"reply last 10 -", "push 221170 play uid=90001 next=-1 new=0 cards=53"});
    send(
        {ownResult("result.win=0 result.stamina=-10 result.points=-6 result.left0=3,4,5 player.stamina=90 "
                   "player.status=16 player.giveups=3 player.bout=2 player.streak=0")});
    ASSERT_TRUE(frameUntil([&] { return t->GetResultDialog() != nullptr; }));
    EXPECT_FALSE(t->GetStatus() & CGameScene::kRunning);
    ASSERT_TRUE(frameUntil([&] { return bannerShows(t, "g_game_result_lose.png"); }));
    EXPECT_EQ(t->GetData()->m_HP, 90);
    EXPECT_EQ(t->GetDataEx()->m_PlayerInfo[1].HP, 90);
    EXPECT_EQ(t->GetResultDialog()->GetBoxState(), GameTZ::CDlgGameResultEx::kBoxNone);
    EXPECT_TRUE(shown(t->GetResultDialog()->GetContinueButton()));
}

// The stamina bar of a lost hand runs down to what is left, never above where it stood.
TEST_F(ChallengeHand, AHandLostRunsTheStaminaBarDown) {
    CGameSceneEx* t = pushTable(true);
    ASSERT_NE(t, nullptr);
    playLevelOneHand(1);
    CProcess* bar = t->GetPlayerInfo()->GetHPBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetMaxValue(), 100);
    float highest = bar->GetShownValue();
    EXPECT_EQ(highest, 100.0f);
    expect(table::kMsgNextStep);
    send({"reply last 10 -", "push 221170 play uid=90001 next=-1 new=0 cards=53"});
    send(
        {ownResult("result.win=0 result.stamina=-10 result.points=-6 result.left0=3,4,5 player.stamina=90 "
                   "player.status=16 player.giveups=3 player.bout=2 player.streak=0")});
    ASSERT_TRUE(frameUntil([&] {
        highest = std::max(highest, bar->GetShownValue());
        return t->GetResultDialog() != nullptr;
    }));
    for (int i = 0; i < 180; ++i) {
        steps(1);
        highest = std::max(highest, bar->GetShownValue());
    }
    EXPECT_EQ(highest, 100.0f);
    EXPECT_EQ(bar->GetShownValue(), 90.0f);
    EXPECT_EQ(bar->GetProcessValue(), 90);
    EXPECT_EQ(bar->GetMaxValue(), 100);

    // The next hand starts with what the loss left.
    press(t->GetResultDialog()->GetContinueButton());
    expect(GameTZ::tz::kMsgContinue);
    std::string next = startBody({2});
    next.replace(next.find("start.stamina=100"), 17, "start.stamina=90");
    send({"reply last 210200 " + next + " p0.stamina=90"});
    float after = 90;
    ASSERT_TRUE(frameUntil([&] {
        after = std::max(after, bar->GetShownValue());
        return t->GetStatus() & CGameScene::kRunning;
    }));
    for (int i = 0; i < 180; ++i) {
        steps(1);
        after = std::max(after, bar->GetShownValue());
    }
    EXPECT_EQ(after, 90.0f);
    EXPECT_EQ(bar->GetProcessValue(), 90);
}

// A won hand brings the box of every second win: a touch on it opens it, its gold and experience reach
// the wealth, and continuing then asks for the next hand.
TEST_F(ChallengeHand, AWonHandsBoxIsOpenedThenTheNextHandAskedFor) {
    Global* g = Global::instance();
    GameTZ::CDlgGameResultEx* dlg = winWithABox();
    ASSERT_NE(dlg, nullptr);
    ASSERT_EQ(dlg->GetBoxState(), GameTZ::CDlgGameResultEx::kBoxReady);
    press(dlg->GetBoxButton());
    const Request open = expect(GameTZ::tz::kMsgOpenBox);
    EXPECT_EQ(open.body.size(), 24u);
    EXPECT_EQ(open.at(0), kUid);
    EXPECT_EQ(open.at(4), 4);
    send({"reply last 10 -"});
    ASSERT_TRUE(frameUntil([&] { return dlg->GetBoxState() == GameTZ::CDlgGameResultEx::kBoxOpened; }));
    EXPECT_EQ(g->GetWealth().Gold, 1150);
    EXPECT_EQ(g->GetWealth().Exp, 12);

    // Opened, the box no longer stands between the player and the next hand.
    press(dlg->GetContinueButton());
    expect(GameTZ::tz::kMsgContinue);
}

// The server refuses the box (the coach bench is full): the player is told, the wealth stays, and
// continuing asks for the next hand instead of the box again.
TEST_F(ChallengeHand, ARefusedBoxOpeningTellsThePlayerAndTheHandsGoOn) {
    Global* g = Global::instance();
    GameTZ::CDlgGameResultEx* dlg = winWithABox();
    ASSERT_NE(dlg, nullptr);
    press(dlg->GetContinueButton());
    expect(GameTZ::tz::kMsgOpenBox);
    send({"reply last 700001 -"});
    ASSERT_TRUE(frameUntil([&] { return dlg->GetBoxState() == GameTZ::CDlgGameResultEx::kBoxFailed; }));
    EXPECT_NE(dialogText(dlg).find("请去邮箱领取奖励"), std::string::npos)
        << "no word of why the box stayed shut";
    EXPECT_EQ(g->GetWealth().Gold, 1000);
    press(dlg->GetContinueButton());
    expect(GameTZ::tz::kMsgContinue);
}

// The hand that clears the level: only the look button shows; it opens the clear reward, which counts
// up, and its claim sends the reward back and brings the server's wealth.
TEST_F(ChallengeHand, AClearedLevelsRewardIsClaimed) {
    Global* g = Global::instance();
    g->UserInfo->Diamond = 10;
    g->UserInfo->Gold = 1000;
    CGameSceneEx* t = pushTable(true);
    ASSERT_NE(t, nullptr);
    playLevelOneHand();
    send(
        {ownResult("result.win=1 result.stamina=-5 result.points=12 player.stamina=95 player.status=0 "
                   "player.bout=3 player.wins=3 player.cleared=1 player.score=100 player.best=3 "
                   "clear.diamonds=5 clear.gold=300 clear.gold2=200")});
    ASSERT_TRUE(frameUntil([&] { return t->GetResultDialog() != nullptr; }));
    GameTZ::CDlgGameResultEx* dlg = t->GetResultDialog();
    EXPECT_FALSE(shown(dlg->GetContinueButton()));
    EXPECT_FALSE(shown(dlg->GetLeaveButton()));
    EXPECT_EQ(t->GetDataEx()->m_PlayerInfo[1].Status & GameTZ::tz::kPlayerInChallenge, 0);
    press(dlg->GetLookButton());
    GameTZ::CDlgClearReward* clear = nullptr;
    ASSERT_TRUE(frameUntil([&] { return (clear = GameTZ::CDlgClearReward::Find(t)) != nullptr; }));
    EXPECT_EQ(t->GetResultDialog(), nullptr);
    EXPECT_EQ(clear->GetReward().First.Gold, 300);
    EXPECT_EQ(clear->GetReward().Second.Gold, 200);
    ASSERT_TRUE(frameUntil([&] { return !clear->IsCounting(); }));

    press(clear->MenuItem(GameTZ::CDlgClearReward::kTagClaim));
    const Request claim = expect(GameTZ::tz::kMsgClaimClear);
    ASSERT_EQ(claim.body.size(), 68u);
    EXPECT_EQ(claim.at(8), 5);
    EXPECT_EQ(claim.at(12), 300);
    EXPECT_EQ(claim.at(36), 200);
    send({"reply last 10 wealth diamonds=15 gold=1500 medals=0 exp=40 worth=0"});
    ASSERT_TRUE(frameUntil([&] { return g->GetWealth().Gold == 1500; }));
    EXPECT_EQ(g->GetWealth().Diamond, 15);
    EXPECT_FALSE(shown(clear->MenuItem(GameTZ::CDlgClearReward::kTagClaim))) << "claimed twice";
    ASSERT_TRUE(frameUntil([&] { return GameTZ::CDlgClearReward::Find(t) == nullptr; }))
        << "the claimed reward stays open";
}

// A hand lost to 5 stamina, below the 10 a hand needs: continuing opens the heal dialog instead of a hand,
// its buy button the potions, and a potion is bought.
TEST_F(ChallengeHand, TooLittleStaminaToContinueLeadsToAPotion) {
    Global::instance()->UserInfo->Diamond = 100;
    CGameSceneEx* t = pushTable(true);
    ASSERT_NE(t, nullptr);
    startHand({2, 6, 7});
    bidToThePlay();
    press(giveUpButton(t));
    press(topDialog(t)->MenuItem(InfoDialog::kTagOk));
    expect(GameTZ::tz::kMsgGiveUp);
    send({"reply last 10 -",
          "push 211080 resultbody result.win=0 result.stamina=-6 player.uid=" + std::to_string(kUid) +
              " player.stamina=5 player.status=16 player.potions=2"});
    ASSERT_TRUE(frameUntil([&] { return t->GetResultDialog() != nullptr; }));
    press(t->GetResultDialog()->GetContinueButton());
    // The room has a low-stamina mark: the heal dialog first, whose buy button asks for the potions.
    ASSERT_TRUE(frameUntil([&] { return GameTZ::CDlgHPHeal::Find(t) != nullptr; }));
    press(GameTZ::CDlgHPHeal::Find(t)->MenuItem(GameTZ::CDlgHPHeal::kTagOK));
    const Request potions = expect(GameTZ::tz::kMsgPotions);
    EXPECT_TRUE(potions.body.empty());
    ASSERT_NE(t->GetBuyHPDlg(), nullptr);
    send({"reply last 10 offers n=2"});
    ASSERT_TRUE(frameUntil([&] { return t->GetBuyHPDlg() && t->GetBuyHPDlg()->GetOfferCount() == 2; }));
    EXPECT_EQ(t->GetBuyHPDlg()->GetOffer(1).Stamina, 60);
    EXPECT_EQ(t->GetBuyHPDlg()->GetOffer(1).Price, 20);
    t->GetBuyHPDlg()->GetTabManager()->SetSelectTab(1);
    t->GetBuyHPDlg()->OnBtnBuy(nullptr);
    const Request buy = expect(GameTZ::tz::kMsgBuyPotion);
    EXPECT_EQ(buy.body.size(), 32u);
    EXPECT_EQ(buy.at(0), kUid);
    EXPECT_EQ(buy.at(4), 20);
    send({"reply last 10 bought stamina=65 left=1"});
    ASSERT_TRUE(frameUntil([&] { return t->GetData()->m_HP == 65; }));
    EXPECT_EQ(t->GetDataEx()->m_PlayerInfo[1].HP, 65);
    EXPECT_EQ(t->GetDataEx()->m_PlayerInfo[1].DrugCount, 1);
}

TEST_F(ChallengeHand, GivingUpAsksItsCostThenEndsTheHandLost) {
    CGameSceneEx* t = pushTable(true);
    ASSERT_NE(t, nullptr);
    startHand({2, 6, 7});
    bidToThePlay();

    // Base 1, bid 3, no bomb, banker: 6 stamina, asked before anything is sent.
    press(giveUpButton(t));
    InfoDialog* question = topDialog(t);
    ASSERT_NE(question, nullptr);
    EXPECT_NE(dialogText(question).find("亲,本次认输将扣除6点体力,确定认输?"), std::string::npos);
    press(question->MenuItem(InfoDialog::kTagOk));
    const Request giveUp = expect(GameTZ::tz::kMsgGiveUp);
    EXPECT_EQ(giveUp.body.size(), 20u);
    send({"reply last 10 -",
          "push 211080 resultbody result.win=0 result.stamina=-6 player.uid=" + std::to_string(kUid) +
              " player.stamina=94 player.status=16 player.giveups=2"});
    ASSERT_TRUE(frameUntil([&] { return t->GetResultDialog() != nullptr; }));
    EXPECT_EQ(t->GetDataEx()->m_PlayerInfo[1].GiveUpCount, 2);
    EXPECT_EQ(t->GetData()->m_HP, 94);
}

// The skill dialog's use button for the chosen skill and the selected cards.
struct SkillCase {
    int skill;
    int selected;  // cards selected in the hand
    bool usable;
};

class SkillPhase : public TableTest {
protected:
    void SetUp() override {
        TableTest::SetUp();
        level = Level(2);
        for (int id = 1; id <= 5; ++id) {
            GameTZ::tagSKILL_BASE_INFO base{};
            base.SkillID = id;
            base.Sort = id;
            std::snprintf(base.Description, sizeof base.Description, "skill %d", id);
            room->data.m_SkillBases.push_back(base);
        }
    }
    // The hand dealt and bid, the skill dialog open.
    CGameSceneEx* openSkills() {
        CGameSceneEx* t = pushTable(true);
        if (!t) return nullptr;
        startHand({2, 6, 7, 8});
        bidAndEnd({3, 4, 5});
        EXPECT_TRUE(frameUntil([&] { return t->GetSkillDialog()->IsShown(); }));
        return t;
    }
    void choose(CGameSceneEx* t, int skill) {
        GameTZ::CTabSkill* tab = t->GetSkillDialog()->GetTab(skill);
        ASSERT_NE(tab, nullptr);
        press(tab);
        ASSERT_EQ(t->GetSkillDialog()->GetSelectedTab(), tab);
    }
    void useChosen(CGameSceneEx* t) { press(t->GetSkillDialog()->GetUseButton()); }
};

TEST_F(SkillPhase, TheUseButtonFollowsTheSkillAndTheSelectedCards) {
    CGameSceneEx* t = openSkills();
    ASSERT_NE(t, nullptr);
    GameTZ::CDlgUseSkill* dlg = t->GetSkillDialog();
    EXPECT_EQ(dlg->GetTabs()->GetTabCount(), 5);
    EXPECT_FALSE(dlg->GetUseButton()->isEnabled());
    EXPECT_TRUE(dlg->GetSkipButton()->isEnabled());
    EXPECT_FALSE(t->GetCardManager()->IsEnable()) << "no card can be touched before a skill is chosen";
    const SkillCase cases[] = {{1, 0, false}, {1, 1, true}, {1, 2, false}, {5, 0, false}, {5, 1, true},
                               {5, 2, false}, {4, 0, true}, {4, 2, true},  {2, 0, true},  {3, 1, true}};
    const int pick[2] = {6, 7};
    for (const SkillCase& c : cases) {
        SCOPED_TRACE("skill " + std::to_string(c.skill) + " with " + std::to_string(c.selected) + " cards");
        // Cards are chosen while a skill that acts on a card is chosen, then the skill under test.
        choose(t, 1);
        t->GetCardManager()->selectAllCards(false);
        for (int i = 0; i < c.selected; ++i) touchCard(t, pick[i]);
        choose(t, c.skill);
        dlg->BTN_EnableButtons();
        EXPECT_EQ(dlg->GetUseButton()->isEnabled(), c.usable);
        EXPECT_EQ(t->GetCardManager()->IsEnable(), c.skill == 1 || c.skill == 5);
        EXPECT_EQ(dlg->GetHint(), "skill " + std::to_string(c.skill));
    }
    // The request: card id 0 stands for none.
    t->GetCardManager()->selectAllCards(false);
    choose(t, 4);
    useChosen(t);
    const Request use = expect(GameTZ::tz::kMsgUseSkill);
    EXPECT_EQ(use.at(4), 4);
    EXPECT_EQ(use.at(8), 0);
}

TEST_F(SkillPhase, SkillOneThrowsTheChosenCardAway) {
    CGameSceneEx* t = openSkills();
    ASSERT_NE(t, nullptr);
    choose(t, 1);
    touchCard(t, 7);
    useChosen(t);
    const Request use = expect(GameTZ::tz::kMsgUseSkill);
    EXPECT_EQ(use.at(0), kUid);
    EXPECT_EQ(use.at(4), 1);
    EXPECT_EQ(use.at(8), 7);
    send({"reply last 10 skillreply skill=1 card=7"});
    ASSERT_TRUE(frameUntil([&] { return t->getChildByTag(CGameSceneEx::kTagSkillCard) != nullptr; }));
    const std::vector<int> hand = handIds(t);
    EXPECT_EQ(std::count(hand.begin(), hand.end(), 7), 0);
    EXPECT_EQ(hand.size(), 6u);
    EXPECT_EQ(KorGetCardsCount(t->GetData()->m_Hands[1], kMaxHandCards), 6);
    EXPECT_EQ(t->GetDataEx()->m_nSkillID, 1);
    // The skill card stands in the top bar; the tab shows one use less; the play starts half a second on.
    ASSERT_NE(t->GetGameInfoEx()->GetSkillCard(), nullptr);
    EXPECT_TRUE(t->GetGameInfoEx()->GetSkillCard()->isVisible());
    EXPECT_EQ(t->GetSkillDialog()->GetTab(1)->GetLeftCount(), 0);
    EXPECT_FALSE(t->GetSkillDialog()->GetTab(1)->isEnabled());
    ASSERT_TRUE(frameUntil([&] { return ownPlayTurn(); }));
    EXPECT_FALSE(t->GetSkillDialog()->IsShown());
    advance(2.1f);
    EXPECT_EQ(t->getChildByTag(CGameSceneEx::kTagSkillCard), nullptr) << "the thrown card shows two seconds";
}

TEST_F(SkillPhase, SkillFiveExchangesTheChosenCard) {
    CGameSceneEx* t = openSkills();
    ASSERT_NE(t, nullptr);
    choose(t, 5);
    touchCard(t, 2);
    useChosen(t);
    const Request use = expect(GameTZ::tz::kMsgUseSkill);
    EXPECT_EQ(use.at(4), 5);
    EXPECT_EQ(use.at(8), 2);
    send({"reply last 10 skillreply skill=5 card=2 newcard=51"});
    ASSERT_TRUE(frameUntil([&] { return ownPlayTurn(); }));
    const std::vector<int> hand = handIds(t);
    EXPECT_EQ(std::count(hand.begin(), hand.end(), 2), 0);
    EXPECT_EQ(std::count(hand.begin(), hand.end(), 51), 1);
    EXPECT_EQ(hand.size(), 7u);
}

TEST_F(SkillPhase, SkillFourShowsTheNewCardsOnlyWhenThePlayStarts) {
    CGameSceneEx* t = openSkills();
    ASSERT_NE(t, nullptr);
    choose(t, 4);
    useChosen(t);
    expect(GameTZ::tz::kMsgUseSkill);
    send({"reply last 10 skillreply skill=4 card=0 bottom=20,21,22 hand=20,21,22,30,31"});
    ASSERT_TRUE(frameUntil([&] { return t->GetDataEx()->m_nSkillID == 4; }));
    EXPECT_FALSE(t->GetCardManager()->GetHandRow(1)->IsShown()) << "hidden until the play starts";
    ASSERT_TRUE(frameUntil([&] { return ownPlayTurn(); }));
    EXPECT_TRUE(t->GetCardManager()->GetHandRow(1)->IsShown());
    std::vector<int> hand = handIds(t);
    std::sort(hand.begin(), hand.end());
    EXPECT_EQ(hand, (std::vector<int>{20, 21, 22, 30, 31}));
}

// Another seat's hidden clock runs out: the next step goes at once and again every 3 s while the server
// moves nobody; the own clock running out while the player may pass leaves the turn open.
TEST_F(ChallengeHand, TheClocksAskForTheNextStepAndLeaveTheOwnTurnOpen) {
    CGameSceneEx* t = pushTable(true);
    ASSERT_NE(t, nullptr);
    expect(GameTZ::tz::kMsgNewChallenge);
    send({"reply last 210200 " + startBody({2, 6, 7, 12})});
    expect(GameTZ::tz::kMsgStartBidding);
    send({"reply last 10 int 1"});
    // Chair 1 bids first: its clock lasts a second.
    Request step;
    ASSERT_TRUE(receive(step));
    EXPECT_EQ(step.msg, table::kMsgNextStep);
    EXPECT_EQ(step.at(0), kUid);
    send({"reply last 10 -"});
    int frames = 0;
    Request again;
    while (frames < 400) {
        const std::string line = peer->command("recv 0.002");
        if (line.rfind("OK REQ ", 0) == 0) {
            std::istringstream in(line.substr(7));
            int sys, session, echo, kind;
            in >> sys >> session >> echo >> kind >> again.msg;
            break;
        }
        director->step(1.0f / 60);
        ++frames;
    }
    EXPECT_EQ(again.msg, table::kMsgNextStep);
    EXPECT_NEAR(frames, 180, 12) << "the step is asked again after 3 s";
    // Chair 1 bids 1, chair 2 passes, the own seat bids 3: the bidding ends at the own seat.
    send({"reply last 10 -", "push 221165 bid uid=90001 pass=0 score=1 next=2"});
    expect(table::kMsgNextStep);
    send({"reply last 10 -", "push 221165 bid uid=90002 pass=1 score=1 next=0"});
    ASSERT_TRUE(frameUntil([&] { return shown(t->GetButton(CGameScene::kTagBid0 + 3)); }));
    bidToThePlay();
    leadLowest(false);
    // Chair 1 beats the single; chair 2 passes; the own seat could beat it or pass.
    expect(table::kMsgNextStep);
    send({"reply last 10 -", "push 221170 play uid=90001 next=2 new=0 cards=9"});
    expect(table::kMsgNextStep);
    send({"reply last 10 -", "push 223100 pass uid=90002 next=0 new=0"});
    ASSERT_TRUE(frameUntil([&] { return ownPlayTurn(); }));
    Request none;
    EXPECT_FALSE(receive(none, 400)) << "request " << none.msg << " sent for the player";
    steps(120);
    EXPECT_FALSE(receive(none, 100));
    EXPECT_TRUE(ownPlayTurn()) << "the turn stays the player's";
}

// A reconnection while the skill choice is open: the dialog opens again; the choice starts the play.
TEST_F(SkillPhase, ARestoreDuringTheSkillChoiceOpensItAgain) {
    player.Status = GameTZ::tz::kPlayerInChallenge | GameTZ::tz::kPlayerHandRunning;
    CGameSceneEx* t = pushTable(false);
    ASSERT_NE(t, nullptr);
    expect(GameTZ::tz::kMsgContinue);
    send(
        {"reply last 210210 restorebody table.status=0x10000 table.turn=0 table.banker=0 table.bid=3 "
         "table.hand0=2,3,4,5,6,7,8 table.counts=7,17,17 table.bottom=3,4,5 p0.uid=" +
         std::to_string(kUid) + " p0.chair=0 p0.giveups=2 p0.status=18 p0.skills=1,0,0,1,0"});
    ASSERT_TRUE(frameUntil([&] { return t->GetSkillDialog()->IsShown(); }));
    EXPECT_TRUE(t->GetSkillDialog()->GetTab(1)->isEnabled());
    EXPECT_FALSE(t->GetSkillDialog()->GetTab(2)->isEnabled());
    EXPECT_TRUE(shown(giveUpButton(t)));
    EXPECT_FALSE(ownPlayTurn());
    press(t->GetSkillDialog()->GetSkipButton());
    const Request skip = expect(GameTZ::tz::kMsgUseSkill);
    EXPECT_EQ(skip.at(4), 0);
    send({"reply last 10 skillreply skill=0 card=0"});
    ASSERT_TRUE(frameUntil([&] { return ownPlayTurn(); }));
    EXPECT_FALSE(t->GetSkillDialog()->IsShown());
}

TEST_F(ChallengeHand, AContinueRestoresTheRunningHand) {
    player.Status = GameTZ::tz::kPlayerInChallenge | GameTZ::tz::kPlayerHandRunning;
    CGameSceneEx* t = pushTable(false);
    ASSERT_NE(t, nullptr);
    const Request cont = expect(GameTZ::tz::kMsgContinue);
    EXPECT_EQ(cont.at(0), kUid);
    send(
        {"reply last 210210 restorebody table.base=2 table.status=0x100 table.turn=0 table.banker=0 "
         "table.bid=2 "
         "table.bombs=1 table.skill=3 table.hand0=2,6,7,8 table.counts=4,17,17 table.bottom=3,4,5 p0.uid=" +
         std::to_string(kUid) +
         " p0.chair=0 p0.giveups=2 p0.bout=4 p0.status=18 p0.stamina=70 p0.name=Player"});
    ASSERT_TRUE(frameUntil([&] { return ownPlayTurn(); }));
    EXPECT_EQ(handIds(t).size(), 4u);
    EXPECT_EQ(t->GetDataEx()->m_PlayerInfo[1].Bout, 5);
    EXPECT_EQ(room->data.m_PlayerInfo.Bout, 5) << "the room's record is the restored one";
    EXPECT_TRUE(shown(giveUpButton(t)));
    // Skill 3 was played: its card stands in the top bar without flight, and giving up costs nothing.
    ASSERT_NE(t->GetGameInfoEx()->GetSkillCard(), nullptr);
    EXPECT_TRUE(t->GetGameInfoEx()->GetSkillCard()->isVisible());
    EXPECT_EQ(t->GetGameInfoEx()->GetSkillCard()->getPosition(), eng::Point(164, 48));
    EXPECT_EQ(t->GetTableStateEx()->GiveUpCost(), 0);
    EXPECT_FALSE(t->GetSkillDialog()->IsShown());

    // The own head held: the tip shows the player with the wealth.
    t->OnBtnPlayerDown(t->GetHead(1));
    auto* tip = dynamic_cast<CPlayerInfoTip*>(findTip(t));
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(tip->isVisible());
    EXPECT_NE(tip->getChildByTag(CPlayerInfoTip::kTagWealthBack), nullptr);
    auto* name = dynamic_cast<eng::LabelTTF*>(tip->getChildByTag(CPlayerInfoTip::kTagName));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->getString(), "Player");
}

TEST_F(ChallengeHand, ALinkDroppedMidHandGoesBackToTheRoom) {
    CGameSceneEx* t = pushTable(true);
    ASSERT_NE(t, nullptr);
    startHand({2, 6, 7});
    say("drop");
    // The client connects once more and the table gives way to the room, which logs in again.
    ASSERT_TRUE(frameUntil([&] { return room->count("log in again") == 1; }));
    EXPECT_EQ(peer->command("accept 2"), "OK CONN 2");
    steps(2);
    EXPECT_EQ(table(), nullptr) << "the table gave way to the room";
}

TEST_F(ChallengeHand, ARefusedStartTellsThePlayerAndGoesBackToTheRoom) {
    CGameSceneEx* t = pushTable(true);
    ASSERT_NE(t, nullptr);
    expect(GameTZ::tz::kMsgNewChallenge);
    send({"reply last 700002 -"});
    ASSERT_TRUE(frameUntil([&] { return room->count("start refused") == 1; }));
    steps(2);
    EXPECT_EQ(table(), nullptr);
    bool toast = false;
    std::function<void(eng::Node*)> walk = [&](eng::Node* n) {
        if (auto* l = dynamic_cast<eng::LabelTTF*>(n)) toast |= l->getString() == CGameSceneEx::kRefusedText;
        for (eng::Node* c : n->getChildren()) walk(c);
    };
    walk(room);
    EXPECT_TRUE(toast) << "the toast shows over the room, without the code";
}

TEST_F(ChallengeHand, TheTimeOutPushLeadsOnlyToTheHall) {
    CGameSceneEx* t = pushTable(true);
    ASSERT_NE(t, nullptr);
    startHand({2, 6, 7});
    send({"push 700300 -"});
    ASSERT_TRUE(frameUntil([&] { return topDialog(t) != nullptr; }));
    InfoDialog* dialog = topDialog(t);
    EXPECT_NE(dialogText(dialog).find(CGameSceneEx::kTimeOutText), std::string::npos);
    EXPECT_EQ(dialog->MenuItem(InfoDialog::kTagCancel), nullptr);
    press(dialog->MenuItem(InfoDialog::kTagOk));
    ASSERT_TRUE(frameUntil([&] { return room->count("hall now") == 1; }));
}

// Too little stamina for the start: the potion list is asked for.
TEST_F(ChallengeHand, AStartRefusedForStaminaAsksForThePotions) {
    CGameSceneEx* t = pushTable(true);
    ASSERT_NE(t, nullptr);
    expect(GameTZ::tz::kMsgNewChallenge);
    send({"reply last 700567 -"});
    expect(GameTZ::tz::kMsgPotions);
    EXPECT_NE(t->GetBuyHPDlg(), nullptr);
    EXPECT_EQ(room->count("start refused"), 0);
}

// What the table's dialogs ask through it: the box, the clear reward and the rankings, with their replies.
TEST_F(ChallengeHand, TheBoxTheClearRewardAndTheRankingsGoThroughTheTable) {
    Global* g = Global::instance();
    g->UserInfo->Diamond = 10;
    g->UserInfo->Gold = 100;
    g->UserInfo->Exp = 5;
    CGameSceneEx* t = pushTable(true);
    ASSERT_NE(t, nullptr);
    startHand({2, 6, 7});
    t->GR_GetBoxReward(9);
    const Request box = expect(GameTZ::tz::kMsgOpenBox);
    EXPECT_EQ(box.body.size(), 24u);
    EXPECT_EQ(box.at(0), kUid);
    EXPECT_EQ(box.at(4), 9);
    send({"reply last 700009 -"});
    steps(5);

    GameTZ::tagCLEAR_REWARD clear{};
    clear.First.Gold = 300;
    t->GR_GetClearReward(&clear);
    const Request claim = expect(GameTZ::tz::kMsgClaimClear);
    ASSERT_EQ(claim.body.size(), 68u);
    EXPECT_EQ(claim.at(12), 300);
    send({"reply last 10 wealth diamonds=30 gold=400 medals=0 exp=25 worth=0"});
    ASSERT_TRUE(frameUntil([&] { return g->GetWealth().Gold == 400; }));
    EXPECT_EQ(g->GetWealth().Diamond, 30);
    EXPECT_EQ(g->GetWealth().Exp, 25);

    // No bands kept yet: the tab's bands first, then its rows, as in the room.
    t->GR_GetGameRank(1);
    expect(GameTZ::tz::kMsgRankBands);
    send({"reply last 10 bands n=2"});
    ASSERT_TRUE(frameUntil([&] { return room->data.m_RankRewards[1].size() == 2; }));
    const Request rows = expect(GameTZ::tz::kMsgRankRows);
    EXPECT_EQ(rows.body.size(), 24u);
    EXPECT_EQ(rows.at(4), 1);
    send({"reply last 10 ranks n=3 seconds=100"});
    ASSERT_TRUE(frameUntil([&] { return room->data.m_RankSeconds[1] > 0; }));
    const int seconds = room->data.m_RankSeconds[1];
    advance(2.05f);
    EXPECT_EQ(room->data.m_RankSeconds[1], seconds - 2) << "the countdown runs once a second";
    t->GR_GetGameRankNew(3);
    expect(GameTZ::tz::kMsgRankBandsWeek);
    send({"reply last 10 bands n=1 seconds=9"});
    ASSERT_TRUE(frameUntil([&] { return room->data.m_RankRewards[3].size() == 1; }));
    const Request week = expect(GameTZ::tz::kMsgRankRowsNew);
    EXPECT_EQ(week.body.size(), 8u);
    EXPECT_EQ(week.at(4), 2);
    send({"reply last 10 ranks n=2"});
    t->GR_GetRankReward(2);
    expect(GameTZ::tz::kMsgRankBandsDay);
    send({"reply last 10 bands n=2 seconds=50"});
    ASSERT_TRUE(frameUntil([&] { return room->data.m_RankRewards[2].size() == 2; }));
    // Kept bands are shown again without a request: only the rows are asked for.
    t->GR_GetGameRank(1);
    expect(GameTZ::tz::kMsgRankRows);
}

// The room's parts at the table: its player bar with the bout and the stars, its ranking and the notice of
// the paid rewards.
TEST_F(ChallengeHand, TheTableShowsTheRoomsPlayerBarRankingAndPaidNotice) {
    player.Bout = 2;
    CGameSceneEx* t = pushTable(true);
    ASSERT_NE(t, nullptr);
    auto* bar = dynamic_cast<GameTZ::CLayerPlayerInfoEx*>(t->GetPlayerInfo());
    ASSERT_NE(bar, nullptr) << "the table's player bar is not the Challenge's";
    startHand({2, 6, 7});
    ASSERT_NE(bar->GetBoutNumber(), nullptr);

    t->OnBtnGameRank(nullptr);
    GameTZ::CDlgGameRank* dialog = nullptr;
    for (CTopLayer* layer : t->getStack())
        if (layer->getTag() == CGameSceneEx::kTagRankDlg) dialog = dynamic_cast<GameTZ::CDlgGameRank*>(layer);
    ASSERT_NE(dialog, nullptr) << "the ranking button opened no ranking";
    expect(GameTZ::tz::kMsgRankBands);
    send({"reply last 10 bands n=2"});
    ASSERT_TRUE(frameUntil([&] {
        return dialog->getChildByTag(GameTZ::CDlgGameRank::kTagBandLabel0) != nullptr;
    })) << "the table's ranking shows no bands";
    const Request rows = expect(GameTZ::tz::kMsgRankRows);
    EXPECT_EQ(rows.at(4), 0);
    send({"reply last 10 ranks n=3 seconds=100"});
    ASSERT_TRUE(frameUntil([&] { return dialog->GetRowCount(0) == 3; }));

    send({"push 700200 -"});
    ASSERT_TRUE(frameUntil([&] {
        for (eng::Node* child : t->getChildren())
            if (dynamic_cast<GameTZ::CRankTip*>(child)) return true;
        return false;
    }));
}

// The skill choice after the bidding as the player sees it: the five skills over the own hand.
TEST_F(SkillPhase, GoldenSkillChoice) {
    CGameSceneEx* t = pushTable(true);
    ASSERT_NE(t, nullptr);
    startHand({0, 1, 2, 6, 7, 8, 9, 10, 14, 15, 19, 23, 27, 33, 40, 45, 52});
    bidAndEnd({3, 4, 5});
    ASSERT_TRUE(frameUntil([&] { return t->GetSkillDialog()->IsShown(); }));
    steps(60);  // the bottom cards have landed and the dialog stands
    ASSERT_TRUE(t->GetSkillDialog()->IsShown());
    ddztest::expectGoldenFrame("modes_tz", "challenge_skill_choice");
}

// A talent of the own coach over the wire: the own record and the bar take its stamina, the other seats
// keep theirs.
TEST_F(ChallengeHand, AnOwnTalentRaisesTheOwnStaminaMidHand) {
    CGameSceneEx* t = pushTable(true);
    ASSERT_NE(t, nullptr);
    startHand({2, 6, 7});
    const int others = t->GetDataEx()->m_PlayerInfo[0].HP;
    // Chair 0 is the own chair of the start.
    send({"push 500175 talent chair=0 id=11 effects=hp:8:108"});
    ASSERT_TRUE(frameUntil([&] { return t->GetDataEx()->m_PlayerInfo[1].HP == 108; }));
    EXPECT_EQ(t->GetData()->m_HP, 108);
    EXPECT_EQ(t->GetDataEx()->m_PlayerInfo[0].HP, others);
    EXPECT_TRUE(t->GetStatus() & CGameScene::kRunning) << "the talent stopped the hand";
}

// The table mid-hand as the player sees it, on the frame the own turn starts.
TEST_F(ChallengeHand, GoldenMidHand) {
    CGameSceneEx* t = pushTable(true);
    ASSERT_NE(t, nullptr);
    startHand({0, 1, 2, 6, 7, 8, 9, 10, 14, 15, 19, 23, 27, 33, 40, 45, 52});
    bidToThePlay();
    steps(30);  // the bottom cards have landed
    ddztest::expectGoldenFrame("modes_tz", "challenge_table_mid_hand");
}

// The table's figures as the player sees them late in a hand: the left seat down to two cards with its
// alarm, a streak of three, the top menu's give-up button with its count, and the own bar.
TEST_F(ChallengeHand, GoldenAlarmStreakAndGiveUp) {
    CGameSceneEx* t = pushTable(true);
    ASSERT_NE(t, nullptr);
    startHand({0, 1, 2, 6, 7, 8, 9, 10, 14, 15, 19, 23, 27, 33, 40, 45, 52});
    bidToThePlay();
    int any[15];
    for (int& id : any) id = 30;
    t->GetCardManager()->RemoveHandCards(0, any, 15);
    t->UpdatePlayerInfo(1, 100, 50, 0, 3, false, false);
    t->OnBtnSwitch(nullptr);
    steps(30);  // the streak has slid in
    ddztest::expectGoldenFrame("modes_tz", "challenge_table_alarm_streak");
}

}  // namespace
}  // namespace tztable
