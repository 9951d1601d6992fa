// The coach screen's detail page: buttons by quality and use, luck values, at most seven talents with their
// sparkles, the talent guide's two steps into the talent dialog, and the screen's entries from the hall.
#include "engine/text/LabelTTF.h"
#include "game/lobby/LoginLayer.h"
#include "game/lobby/coach/CoachListRules.h"
#include "game/platform/StringUtils.h"
#include "game/ui/widgets/GuideLayer.h"
#include "game/ui/widgets/MyMenuItemSprite.h"
#include "tests/lobby/CoachFixture.h"

namespace halltest {
namespace {

using CoachDetail = CoachTest;

std::string textOf(eng::Node* page, int tag) {
    auto* label = dynamic_cast<eng::LabelTTF*>(page->getChildByTag(tag));
    return label ? label->getString() : "<none>";
}

TEST_F(CoachDetail, ButtonsByQualityAndUse) {
    struct Row {
        CoachRow coach;
        // Expected visibility, not existence: both buttons are looked up and dereferenced in every
        // row, so the page must hold them even when they are hidden.
        bool merge, streng;
    } const rows[] = {
        {{1, 3}, true, false},
        {{1, 3, 1, 1}, false, false},  // a lower coach in use cannot merge
        {{1, 5, 1, 2}, false, true},   // a legendary coach strengthens even in use
    };
    for (const Row& r : rows) {
        CoachLayer* screen = open({r.coach});
        ASSERT_NE(screen, nullptr);
        CMenuLayer* page = screen->getPage(CoachLayer::kTabDetail);
        ASSERT_NE(page->MenuItem(CoachLayer::kTagFireButton), nullptr);
        EXPECT_EQ(page->MenuItem(CoachLayer::kTagMergeButton)->isVisible(), r.merge) << r.coach.quality;
        EXPECT_EQ(page->MenuItem(CoachLayer::kTagStrengButton)->isVisible(), r.streng) << r.coach.quality;
        // The fixture is shared by the rows, so this screen is closed and given half a second of
        // frames before the next row opens its own.
        screen->CloseLayer();
        advance(0.5f);
    }
}

TEST_F(CoachDetail, LuckValuesAndTheirLines) {
    CoachLayer* screen = open({{1, 3, 2}});
    ASSERT_NE(screen, nullptr);
    CMenuLayer* page = screen->getPage(CoachLayer::kTabDetail);
    EXPECT_EQ(textOf(page, CoachLayer::kTagDetailName), "教练1");
    EXPECT_EQ(textOf(page, CoachLayer::kTagRecoverValue), "7");  // 5 + 2
    EXPECT_EQ(textOf(page, CoachLayer::kTagRecoverBonus), "+3");
    EXPECT_EQ(textOf(page, CoachLayer::kTagDoubleValue), "14%");  // 10 + 4
    EXPECT_EQ(textOf(page, CoachLayer::kTagDoubleBonus), "+6%");
    // The lines carry value plus bonus: 7 + 3 = 10 here and 14 + 6 = 20 for the double line below.
    EXPECT_EQ(textOf(page, CoachLayer::kTagRecoverLine),
              coachlist::formatInt(StringUtils::getStringByKey("Coach_RpRecover"), 10));
    EXPECT_EQ(textOf(page, CoachLayer::kTagDoubleLine),
              coachlist::formatIntText(StringUtils::getStringByKey("Coach_RpDouble"), 20, "%"));
    // The check above formats both sides with the same helper and would still pass if the number
    // or the percent sign got lost; this one looks for the literal text.
    EXPECT_NE(textOf(page, CoachLayer::kTagDoubleLine).find("20%"), std::string::npos);
    EXPECT_NE(page->getChildByTag(CoachLayer::kTagDetailQuality), nullptr);
}

TEST_F(CoachDetail, AtMostSevenTalentsTheRestLocked) {
    struct Row {
        // Talents in the reply against buttons expected. Nine talents must stop at seven buttons,
        // which leaves no locked cell; three leave four locked.
        int talents, buttons;
    } const rows[] = {{0, 0}, {3, 3}, {9, 7}};
    for (const Row& r : rows) {
        CoachRow coach{1, 3};
        coach.talents = r.talents;
        CoachLayer* screen = open({coach});
        ASSERT_NE(screen, nullptr);
        CMenuLayer* page = screen->getPage(CoachLayer::kTabDetail);
        int buttons = 0, locks = 0;
        for (int i = 0; i < 7; ++i) {
            // One tag range serves two parents: learnable cells are children of the talent menu,
            // locked ones of the page itself. The comparison adds 0 or 1.
            buttons += screen->getTalentMenu()->getChildByTag(CoachLayer::kTagTalentCellFirst + i) != nullptr;
            auto* locked =
                dynamic_cast<TalentInfoSprite*>(page->getChildByTag(CoachLayer::kTagTalentCellFirst + i));
            // A sprite counts as locked only when it holds no talent, so one carrying a talent
            // does not distort the sum of seven.
            locks += locked && !locked->getTalent();
        }
        EXPECT_EQ(buttons, r.buttons) << r.talents;
        EXPECT_EQ(locks, 7 - r.buttons) << r.talents;
        screen->CloseLayer();
        advance(0.5f);
    }
}

TEST_F(CoachDetail, SparkleOnTalentsTheUserCanRaise) {
    // The user is at level 3: needing level 2 sparkles, level 12 or full stars do not.
    Json::Value coach = coachJson({1, 3});
    // Replaces the list that coachJson made, so that these three talents stand at sparkle offsets
    // 0, 1 and 2.
    coach["TalentList"] = Json::Value(Json::arrayValue);
    // Two of five stars and level 2 needed: both conditions hold. Each of the next two talents
    // breaks just one of them, so a dropped condition shows up at its own offset.
    coach["TalentList"].append(talentJson(11, 1, 2, 5, 2));
    coach["TalentList"].append(talentJson(12, 2, 2, 5, 12));
    coach["TalentList"].append(talentJson(13, 3, 5, 5, 0));
    Json::Value list(Json::arrayValue);
    list.append(coach);
    // Both answers have to be queued before openQueued, which, unlike open, is given no rows to
    // build replies from.
    http->queueAnswer(200, capacityReply(10, 30), "/Coach/GetCapacityInfo");
    http->queueAnswer(200, envelope(list), "/Coach/GetCoachList");
    CoachLayer* screen = openQueued();
    ASSERT_NE(screen, nullptr);
    CMenuLayer* page = screen->getPage(CoachLayer::kTabDetail);
    EXPECT_NE(page->getChildByTag(CoachLayer::kTagTalentSparkleFirst), nullptr);
    EXPECT_EQ(page->getChildByTag(CoachLayer::kTagTalentSparkleFirst + 1), nullptr);
    EXPECT_EQ(page->getChildByTag(CoachLayer::kTagTalentSparkleFirst + 2), nullptr);
}

TEST_F(CoachDetail, TalentGuideLeadsFromTheListToTheDialog) {
    UserInfo* user = Global::instance()->UserInfo.get();
    // 400 is the least gold that brings the guide, and the status must lack bit 8. Both are set
    // before open, because the guide is already on the stack when open returns.
    user->Gold = 400;
    user->TriggerStatus = 0;
    CoachLayer* screen = open({{1, 3}});
    ASSERT_NE(screen, nullptr);
    // back() on an empty stack is undefined, hence the test for empty; the null then passes
    // through the cast and fails the assertion below.
    auto* guide = dynamic_cast<GuideLayer*>(screen->getStack().empty() ? nullptr : screen->getStack().back());
    ASSERT_NE(guide, nullptr) << "step 1 over the first list cell";
    EXPECT_EQ(guide->getTag(), CoachLayer::kTagGuide);
    EXPECT_TRUE(guide->m_bKeepOpen);
    guide->getCircleButton()->activate();
    advance(0.5f);
    // Read from the stack again: the first step's pointer must not be used once its button has
    // been activated.
    guide = dynamic_cast<GuideLayer*>(screen->getStack().empty() ? nullptr : screen->getStack().back());
    ASSERT_NE(guide, nullptr) << "step 2 over the first talent";
    guide->getCircleButton()->activate();
    advance(0.5f);
    auto* dialog =
        dynamic_cast<LearnTalentLayer*>(screen->getStack().empty() ? nullptr : screen->getStack().back());
    ASSERT_NE(dialog, nullptr);
    // Compares pointers: the dialog works on the screen's own coach, so a change made there is
    // seen by the page.
    EXPECT_EQ(dialog->getCoach(), screen->getCurrentCoach());
    EXPECT_EQ(dialog->getEntranceKind(), CTopLayer::kEntrancePop);
}

TEST_F(CoachDetail, NoGuideBelow400GoldOrWithItsBit) {
    struct Row {
        // Each row misses one condition: 399 is one short with the bit clear, while 400 is enough
        // but 8 is set.
        int gold, trigger;
    } const rows[] = {{399, 0}, {400, 8}};
    for (const Row& r : rows) {
        Global::instance()->UserInfo->Gold = r.gold;
        Global::instance()->UserInfo->TriggerStatus = r.trigger;
        CoachLayer* screen = open({{1, 3}});
        ASSERT_NE(screen, nullptr);
        EXPECT_TRUE(screen->getStack().empty()) << r.gold << " " << r.trigger;
        screen->CloseLayer();
        advance(0.5f);
    }
}

TEST_F(CoachDetail, TalentButtonOpensTheDialogAndItsSuccessRebuildsThePage) {
    CoachLayer* screen = open({{1, 3}});
    ASSERT_NE(screen, nullptr);
    auto* cell =
        dynamic_cast<eng::MenuItem*>(screen->getTalentMenu()->getChildByTag(CoachLayer::kTagTalentCellFirst));
    ASSERT_NE(cell, nullptr);
    cell->activate();
    advance(0.5f);
    auto* dialog =
        dynamic_cast<LearnTalentLayer*>(screen->getStack().empty() ? nullptr : screen->getStack().back());
    ASSERT_NE(dialog, nullptr);
    // The talent raised to its maximum: the page drops its sparkle.
    CTalentInfo* talent = screen->getCurrentCoach()->GetTalentInfoByIndex(0);
    // The talent belongs to the current coach, so the star is raised in place. This has to precede
    // LearnSuccess, which rebuilds the page from that data.
    talent->Star = talent->MaxStar;
    screen->LearnSuccess(talent);
    // The page is fetched anew rather than kept in a variable from before the rebuild.
    EXPECT_EQ(screen->getPage(CoachLayer::kTabDetail)->getChildByTag(CoachLayer::kTagTalentSparkleFirst),
              nullptr);
}

// ---- Entries from the hall ----

TEST_F(CoachDetail, TaskGoOfSceneFiveStacksTheScreenWhichOpensTheDraw) {
    Global* g = Global::instance();
    g->TaskInfo.TaskSence = 5;
    // The scene number and this flag are set before the hall acts on them; the flag must be
    // cleared once the screen has followed it.
    g->TaskGoPending = true;
    http->queueAnswer(200, capacityReply(10, 30), "/Coach/GetCapacityInfo");
    http->queueAnswer(200, listReply(fiveCoaches()), "/Coach/GetCoachList");
    hall->MenuTaskGo();
    // No frame has run yet: the hall stacks the screen within the call, while the switch to the
    // draw tab is given the frames below.
    CoachLayer* screen = topLayer<CoachLayer>(hall);
    ASSERT_NE(screen, nullptr);
    advance(0.5f);
    steps(3);
    EXPECT_FALSE(g->TaskGoPending);
    EXPECT_EQ(screen->getCurrentTab(), CoachLayer::kTabDraw);
}

TEST_F(CoachDetail, ClosingRunsTheHallsAfterCloseAction) {
    struct Row {
        int code;
        const char* toastKey;
    } const rows[] = {{MainScene::kAfterCloseChallenge, "Enter_TZGame_Failure"},
                      {MainScene::kAfterCloseLeague, "Enter_LSGame_Failure"},
                      {MainScene::kAfterCloseNone, nullptr}};
    for (const Row& r : rows) {
        // A toast left from the row before would satisfy the wait too early, or break the last
        // row, which expects none.
        Toast::dismiss(hall);
        CoachLayer* screen = open(fiveCoaches());
        ASSERT_NE(screen, nullptr);
        // The code has to be in place before onClose, as closing the screen is what makes the hall
        // run it.
        hall->setAfterCloseAction(r.code);
        screen->onClose(nullptr);
        advance(0.5f);
        EXPECT_EQ(topLayer<CoachLayer>(hall), nullptr);
        // A mode's client reports its failed entry in its own time.
        const std::string expected = r.toastKey ? StringUtils::getStringByKey(r.toastKey) : "<none>";
        // Waits only where a toast is due; the row without one is checked after the half second
        // above.
        if (r.toastKey) frameUntil([&] { return toastOf(hall) == expected; }, 3000);
        EXPECT_EQ(toastOf(hall), expected) << r.code;
        hall->CloseAllLayer(true);
        advance(0.5f);
    }
}

TEST_F(CoachDetail, WithoutALoginTheLoginDialogOpensInstead) {
    // Logging out comes first, since menuCoach chooses between the two layers by the login state
    // when it is called.
    Global::instance()->LogOut();
    hall->menuCoach(nullptr);
    advance(0.5f);
    EXPECT_EQ(topLayer<CoachLayer>(hall), nullptr);
    EXPECT_NE(topLayer<LoginLayer>(hall), nullptr);
}

}  // namespace
}  // namespace halltest
