// Tests of the legacy rest scene on the headless director: continuing or the low-stamina path, the rest and
// award countdowns, the return from the background, leaving, healing, the ranking and its picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <string>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/text/LabelBMFont.h"
#include "game/legacy/layers/CbGameAward.h"
#include "game/legacy/layers/CbSupplyLayer.h"
#include "game/legacy/rest/CbRestScene.h"
#include "game/legacy/rest/CbTopLayer.h"
#include "game/platform/SharedHelpers.h"
#include "game/platform/StringUtils.h"
#include "game/table/CGameScene.h"
#include "game/ui/InfoDialog.h"
#include "game/ui/UiTags.h"
#include "game/ui/widgets/VisibleRect.h"
#include "tests/legacy/RestFixture.h"
#include "tests/support/GoldenFrame.h"

namespace {

using legacytest::LegacyRestFixture;

constexpr int kRoomList = GameCB::cb::kMsgRoomList;
constexpr int kLeave = GameCB::cb::kMsgLeaveRoom;
constexpr int kRelief = table::kMsgHelpGold;

// The tests call the scene's handlers directly and read the outcome from the recording client,
// from the makers' list of asked scenes and from the scene's own children. A case sets the session
// and the gold first, then calls enter(), clears client.sent so that the entry's requests are not
// counted, and only then acts. The scene member is a plain pointer, good only until the next scene
// replaces it.
class LegacyScene : public LegacyRestFixture {
protected:
    // A new rest scene running, its entry's requests answered; what an earlier scene left queued is
    // forgotten.
    CbRestScene* enter(int restSeconds, int awardSeconds = 0) {
        CbGameRequest::instance()->Init(&client);
        CbRestScene* rest = CbRestScene::create(restSeconds, 7);
        if (!rest) return nullptr;
        eng::Scene* holder = BaseScene::InScene(rest);
        if (director->getRunningScene())
            director->replaceScene(holder);
        else
            director->runWithScene(holder);
        director->step(0);
        // answerAll() uses client.sent.size() as the session of the reply, and that is the number
        // the client returned for its latest request. Clearing client.sent between the entry and
        // this call would break the match.
        answerAll();
        // Given after the replies, so the award countdown starts from the test's own number.
        rest->NTF_GetNextRankAwardSecond(awardSeconds);
        scene = rest;
        holder_ = holder;
        return rest;
    }
    // Looks among the scene's direct children by tag; null when there is no scene, no such child
    // or a child of another type.
    InfoDialog* dialog() const {
        return scene ? dynamic_cast<InfoDialog*>(scene->getChildByTag(ui::kTagMustDialog)) : nullptr;
    }
    // Seconds away from the foreground, on the wall clock; the source goes back to the real clock after.
    void away(int seconds) {
        std::time_t now = 1700000000;
        // The source reads the local variable by reference, so moving now forward between
        // onPause() and onResume() is all it takes to fake the absence. The source must be reset
        // before this method returns, or the clock would read a dead variable.
        eng::WallClock::setSource([&now] { return now; });
        scene->onPause();
        now += seconds;
        scene->onResume();
        eng::WallClock::setSource(nullptr);
    }
    // The stack's last layer counts as the top one; an empty stack gives false.
    bool supplyOnTop() const {
        return scene && !scene->getStack().empty() && dynamic_cast<CbSupplyLayer*>(scene->getStack().back());
    }
    // The floating bitmap-font tips on the scene.
    std::vector<std::string> tips() const {
        std::vector<std::string> out;
        for (eng::Node* child : scene->getChildren())
            if (auto* l = dynamic_cast<eng::LabelBMFont*>(child)) out.push_back(l->getString());
        return out;
    }

    CbRestScene* scene = nullptr;
    // Compared, never read: a replaced scene is gone.
    const eng::Scene* holder_ = nullptr;
};

// Room 2 needs 20 stamina and room 1 needs 10, and having exactly the need is enough. Below it,
// relief is asked for only when the room is the cheapest, gold is under 2000 and fewer than three
// reliefs were had; otherwise the dialog offers a supply. So 19 in room 2 gets the dialog although
// gold is 500, and gold of exactly 2000 in room 1 gets it too.
TEST_F(LegacyScene, ContinueNeedsTheRoomsStaminaAndTriesReliefOnlyInTheCheapestRoom) {
    struct Case {
        const char* name;
        int room, hp, reliefs, gold;
        bool table, relief, dialog;
    } const cases[] = {
        {"exactly the need", 2, 20, 0, 500, true, false, false},
        {"more than the need", 1, 11, 0, 500, true, false, false},
        {"dearer room, relief possible", 2, 19, 0, 500, false, false, true},
        {"cheapest room, relief given", 1, 9, 0, 500, false, true, false},
        {"cheapest room, reliefs used up", 1, 9, 3, 500, false, false, true},
        {"cheapest room, gold at the threshold", 1, 9, 0, 2000, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Session and gold are in place before the scene is made, and the session is set anew for
        // each case because earlier cases leave their own room and stamina behind.
        setSession(c.room, c.hp, c.reliefs);
        setGold(c.gold);
        asked.clear();
        enter(300);
        // From here the counts cover onNext() alone, without the requests of the entry.
        client.sent.clear();
        scene->onNext(nullptr);
        steps(2);
        EXPECT_EQ(!asked.empty() && asked.back() == "table", c.table);
        EXPECT_EQ(client.count(kRelief), c.relief ? 1 : 0);
        InfoDialog* shown = dialog();
        EXPECT_EQ(shown != nullptr, c.dialog);
        if (shown && c.dialog) {
            // Repeats the needs of the fixture's rooms and must change with them. For the third
            // case the text names 19 left and 20 needed.
            const int need = c.room == 2 ? 20 : 10;
            const std::string expected = "您的体力只剩" + std::to_string(c.hp) + "，每局需要" +
                                         std::to_string(need) + "体力，是否补充体力？";
            EXPECT_NE(text(shown).find(expected), std::string::npos) << text(shown);
            // Its OK opens the supply layer.
            scene->onAddHpOk(nullptr, 0);
            steps(2);
            EXPECT_TRUE(supplyOnTop());
        }
    }
}

// The extra 0.02 s puts each check just past a tick. The first tick makes 2 and 100 into 1 and 99;
// the second makes them 0 and 98; the third finds the rest at 0, lowers the award to 97 and ends
// the counting. 99 s reads 01:39 and 97 s reads 01:37.
TEST_F(LegacyScene, BothCountdownsStopWhenTheRestEnds) {
    enter(2, 100);
    EXPECT_EQ(scene->RestText(), "00:02");
    advance(1.02f);
    EXPECT_EQ(scene->GetRestSeconds(), 1);
    EXPECT_EQ(scene->GetAwardSeconds(), 99);
    EXPECT_EQ(scene->AwardText(), "01:39");
    advance(2.0f);
    // The tick that finds no rest left still counts the award down once, then both stand.
    EXPECT_EQ(scene->RestText(), "00:00");
    EXPECT_EQ(scene->GetAwardSeconds(), 97);
    advance(10);
    EXPECT_EQ(scene->GetRestSeconds(), 0);
    EXPECT_EQ(scene->GetAwardSeconds(), 97);
    EXPECT_EQ(scene->AwardText(), "01:37");
}

// The countdown goes from 301 to 300 on the first tick without a tip, and the tip is on the scene
// after the second tick.
TEST_F(LegacyScene, AwardCountdownTipsAtFiveAndOneMinutesAndAsksForTheRoomsAtZero) {
    enter(1000, 301);
    advance(1.02f);
    EXPECT_TRUE(tips().empty());
    advance(1.0f);
    const std::string five = table::FormatOneInt(StringUtils::getStringByKey("Game_CB_Award_Tip"), 5);
    ASSERT_EQ(tips().size(), 1u);
    EXPECT_EQ(tips()[0], five);
    // Sets the countdown anew instead of waiting five minutes: one tick leaves 1 and sends
    // nothing, the next reaches 0 and asks for the room list once.
    scene->NTF_GetNextRankAwardSecond(2);
    client.sent.clear();
    advance(1.0f);
    EXPECT_EQ(client.count(kRoomList), 0);
    advance(1.0f);
    EXPECT_EQ(scene->GetAwardSeconds(), 0);
    EXPECT_EQ(client.count(kRoomList), 1);
    // An open ranking follows the countdown.
    scene->NTF_GetNextRankAwardSecond(90);
    scene->onCup(nullptr);
    steps(2);
    // One tick falls within this stretch, so the 90 set above is shown as 89 in the ranking.
    advance(1.0f);
    auto* top = dynamic_cast<CbTopLayer*>(scene->getStack().empty() ? nullptr : scene->getStack().back());
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->getTag(), CbRestScene::kTagRanking);
    EXPECT_EQ(text(top->getChildByTag(CbTopLayer::kTagEndTime)), std::string("结束时间:") + ConvertTime(89));
}

// An absence of up to 120 s is taken off the rest, never below 0, so 60 less 100 leaves 0, and the
// room list is asked for again. At 121 s the scene gives way to the room and its rest stays at
// 300.
TEST_F(LegacyScene, ReturnFromTheBackgroundLowersTheRestOrLeavesForTheRoom) {
    struct Case {
        int rest, away, left;
        bool stays;
    } const cases[] = {
        {300, 120, 180, true}, {300, 20, 280, true}, {60, 100, 0, true}, {300, 121, 300, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.away);
        asked.clear();
        enter(c.rest);
        client.sent.clear();
        away(c.away);
        // Read before the advance below, because a scene that is leaving may be gone after it.
        EXPECT_EQ(scene->GetRestSeconds(), c.left);
        EXPECT_EQ(client.count(kRoomList), c.stays ? 1 : 0);
        advance(0.1f);
        // The change of scene shows only after a step, and the old holder is compared by address
        // alone.
        EXPECT_EQ(director->getRunningScene() == holder_, c.stays);
        EXPECT_EQ(!asked.empty() && asked.back() == "room", !c.stays);
    }
}

TEST_F(LegacyScene, LeavingAsksFirstWhenStaminaWouldBeRefunded) {
    // With no stamina there is nothing to refund, so the request goes out without a dialog.
    setSession(1, 0, 0);
    enter(300);
    client.sent.clear();
    back();
    EXPECT_EQ(dialog(), nullptr);
    // Must stop the test on failure: last() returns null when no such request was sent, and the
    // next line reads through it.
    ASSERT_EQ(client.count(kLeave), 1);
    EXPECT_EQ(client.last(kLeave)->body.size(), 24u);
    EXPECT_EQ(client.word(kLeave, 0), kUser);

    setSession(1, 35, 0);
    enter(300);
    client.sent.clear();
    scene->onBack(nullptr);
    ASSERT_NE(dialog(), nullptr);
    EXPECT_NE(text(dialog()).find("您当前有35体力，现退出可回兑35金币！"), std::string::npos)
        << text(dialog());
    // Nothing is sent while the dialog is open; only its OK sends the request.
    EXPECT_EQ(client.count(kLeave), 0);
    scene->onLeaveRoomOk(nullptr, 0);
    EXPECT_EQ(client.count(kLeave), 1);
}

// Both labels show the own stamina, the gold label included, so 12 and later 40 are expected in
// each.
TEST_F(LegacyScene, HealOpensTheSupplyLayerAndStaminaUpdatesBothValues) {
    setSession(1, 12, 0);
    enter(300);
    EXPECT_EQ(scene->StaminaText(), "12");
    EXPECT_EQ(scene->GoldText(), "12");
    // The point is in the menu item's own coordinates and is turned into world ones for the tap.
    tap(scene->MenuItem(CbRestScene::kTagHeal)->convertToWorldSpace(eng::Point(100, 38)));
    steps(2);
    EXPECT_TRUE(supplyOnTop());
    CbGameManage::instance()->m_MyPlayer.HP = 40;
    // The call carries no value, so the new stamina has to be in the session before it.
    scene->NTF_UpdateHp();
    EXPECT_EQ(scene->StaminaText(), "40");
    EXPECT_EQ(scene->GoldText(), "40");
    // The supply layer's continue plays on.
    scene->onResultNext();
    EXPECT_EQ(asked.back(), "table");
}

// The panel is placed 20 below the cup and has slid in after 0.3 s, its x then being the right
// edge less its width plus 20. After 6 s more it is gone and the share has floated as a tip. The 5
// in that tip is the AwardShare that the fixture gives its rooms.
TEST_F(LegacyScene, RankAwardSlidesInUnderTheCupAndTipsTheShare) {
    enter(300, 600);
    ZP_CALC_REWARD award{};
    award.Flags = GameCB::cb::kAwardRank;
    award.Param = 3;
    award.Gold = 100;
    client.sent.clear();
    scene->NTF_CALC_REWARD(award);
    auto* panel = dynamic_cast<CbGameAward*>(scene->getChildByTag(CbRestScene::kTagAward));
    ASSERT_NE(panel, nullptr);
    const float width = panel->getContentSize().width;
    EXPECT_EQ(panel->getZOrder(), 25);
    eng::MenuItem* cup = scene->MenuItem(CbRestScene::kTagCup);
    ASSERT_NE(cup, nullptr);
    EXPECT_FLOAT_EQ(panel->getPositionY(), cup->getPositionY() - 20);
    EXPECT_EQ(client.count(kRoomList), 1);
    advance(0.3f);
    EXPECT_FLOAT_EQ(panel->getPositionX(), VisibleRect::right().x - (width - 20));
    advance(6);
    EXPECT_EQ(scene->getChildByTag(CbRestScene::kTagAward), nullptr);
    const std::string share =
        table::FormatIntText(StringUtils::getStringByKey("Game_CB_Award_RankTip"), 5, "%");
    const std::vector<std::string> floated = tips();
    // Searched for rather than taken by position, so other floating tips do not matter.
    EXPECT_NE(std::find(floated.begin(), floated.end(), share), floated.end());
}

TEST_F(LegacyScene, GoldenRestScene) {
    // All the numbers in the picture come from here: 35 stamina, a rest of 125 s, which is 02:05,
    // and an award in 1800 s.
    setSession(1, 35, 0);
    enter(125, 1800);
    steps(3);
    ddztest::expectGoldenFrame("legacy", "rest_scene");
}

// A rest of 45 is kept and -5 becomes 0. The scenes are inspected without being run, so no tick
// changes the number first.
TEST_F(LegacyScene, TheStacksRestMakerMakesThisSceneNeverWithNegativeRest) {
    for (const auto& c : {std::make_pair(45, 45), std::make_pair(-5, 0)}) {
        eng::Scene* made = legacy::MakeRestScene(c.first);
        ASSERT_NE(made, nullptr);
        ASSERT_EQ(made->getChildren().size(), 1u);
        auto* rest = dynamic_cast<CbRestScene*>(made->getChildren().front());
        ASSERT_NE(rest, nullptr);
        EXPECT_EQ(rest->GetRestSeconds(), c.second);
    }
}

TEST_F(LegacyScene, ReliefGrantedNamesTheShortStaminaTheCountAndTheDailyNumber) {
    // Stamina 9 against room 1's need of 10, with two reliefs had: the text takes 9, 10 and 2 from
    // these, and 3 from the relief rule.
    setSession(1, 9, 2);
    enter(300);
    scene->NTF_AddHelpGold(CbGameManage::instance()->m_HelpInfo);
    steps(2);
    InfoDialog* shown = dialog();
    ASSERT_NE(shown, nullptr);
    EXPECT_NE(text(shown).find("体力(9)不足10,小钹第2次为"), std::string::npos) << text(shown);
    EXPECT_NE(text(shown).find("(每日3次)"), std::string::npos) << text(shown);
}

}  // namespace
