// The hall by injected touches on stepped frames: the entry pictures, the tool bar's fold, the after-close
// actions, the task shortcut by task scene, and the back key's exit dialog.
#include "engine/actions/Action.h"
#include "engine/scene/Sprite.h"
#include "game/lobby/CToolBar.h"
#include "game/lobby/ClubLayer.h"
#include "game/lobby/SignOutLayer.h"
#include "game/lobby/coach/CoachLayer.h"
#include "game/lobby/ranking/TopLayer.h"
#include "game/platform/StringUtils.h"
#include "tests/lobby/HallFixture.h"

namespace halltest {
namespace {

const eng::Color3B kWhite(255, 255, 255);

// Where a touch ends up, told apart by what the hall does.
enum Outcome { kNothing, kChallenge, kLeague, kVersus, kOffline, kRanking, kClubPage };

class HallTouch : public HallTest {
protected:
    void SetUp() override {
        HallTest::SetUp();
        logIn();
        // The daily pop-ups of this entry have been shown already today.
        eng::UserDefault& settings = eng::UserDefault::getInstance();
        settings.setBoolForKey("FirstStartGame_1001", true);
        settings.setIntegerForKey("TaskUserID", 1001);
        settings.setIntegerForKey("TaskDay", today);
        hall = runHall();
        ASSERT_NE(hall, nullptr);
        advance(0.6f);
        ASSERT_EQ(tasks, 0);
    }
    eng::Point at(int target) { return centreOf(hall->getEntryPicture(target)); }
    // What the last touch made the hall do.
    Outcome outcome() {
        if (dynamic_cast<eng::TransitionScene*>(running())) return kOffline;
        const std::string toast = toastOf(hall);
        if (toast == StringUtils::getStringByKey("Enter_TZGame_Failure")) return kChallenge;
        if (toast == StringUtils::getStringByKey("Enter_LSGame_Failure")) return kLeague;
        if (toast == StringUtils::getStringByKey("Enter_CbGame_Failure")) return kVersus;
        if (analytics("event:RankingList") > 0 && topLayer<TopLayer>(hall)) return kRanking;
        if (topLayer<ClubLayer>(hall)) return kClubPage;
        return kNothing;
    }
    std::vector<bool> tinted() {
        std::vector<bool> pressed;
        for (int t = MainScene::kTargetChallenge; t <= MainScene::kTargetRanking; ++t)
            pressed.push_back(hall->getEntryPicture(t)->getColor() == MainScene::kPressedTint);
        return pressed;
    }
    MainScene* hall = nullptr;
};

TEST_F(HallTouch, EntryPicturesTargetTintAndAct) {
    using M = MainScene;
    struct Row {
        int start, end;
        Outcome outcome;
    } const rows[] = {
        {M::kTargetChallenge, M::kTargetChallenge, kChallenge},
        {M::kTargetLeague, M::kTargetLeague, kLeague},
        {M::kTargetVersus, M::kTargetVersus, kVersus},
        {M::kTargetRanking, M::kTargetRanking, kRanking},
        {M::kTargetChallenge, M::kTargetVersus, kNothing},
        {M::kTargetLeague, M::kTargetNone, kNothing},
        {M::kTargetOffline, M::kTargetOffline, kOffline},
    };
    for (const Row& r : rows) {
        Toast::dismiss(hall);
        // The ranking a row before opened stands over the hall: it goes first.
        hall->CloseAllLayer(true);
        advance(0.5f);
        umeng::MobClickCpp::clearRecorded();
        touchBegin(at(r.start));
        // Only the picture under the finger is tinted.
        std::vector<bool> expected(5, false);
        expected[r.start - 1] = true;
        EXPECT_EQ(tinted(), expected) << r.start;
        EXPECT_EQ(hall->getTouchStartTarget(), r.start);
        const eng::Point end = r.end == M::kTargetNone ? eng::Point(640, 560) : at(r.end);
        touchMove(end);
        std::vector<bool> moved(5, false);
        if (r.end != M::kTargetNone) moved[r.end - 1] = true;
        EXPECT_EQ(tinted(), moved) << r.start << " " << r.end;
        touchEnd(end);
        EXPECT_EQ(tinted(), std::vector<bool>(5, false)) << "every picture white after the touch";
        EXPECT_EQ(outcome(), r.outcome) << r.start << " " << r.end;
    }
}

TEST_F(HallTouch, EmptySpaceWithTheToolBarOpenFoldsItAndPassesTheTouchOn) {
    // A layer below the hall that records the touches passed on.
    struct Below : eng::Layer {
        int touches = 0;
        bool onTouchBegan(eng::Touch*, eng::Event*) override { return ++touches, true; }
    };
    auto* below = new Below();
    below->init();
    below->autorelease();
    below->setTouchMode(eng::kTouchesOneByOne);
    below->setTouchPriority(hall->getTouchPriority() + 10);
    below->setTouchEnabled(true);
    running()->addChild(below, -1);
    steps(1);

    const eng::Point empty(640, 560);
    tap(empty);
    EXPECT_EQ(below->touches, 0) << "with the bar folded the hall takes the touch";

    hall->getArrowDown()->activate();
    EXPECT_TRUE(hall->isToolBarShown());
    EXPECT_TRUE(hall->getArrowUp()->isVisible());
    EXPECT_FALSE(hall->getArrowDown()->isVisible());
    advance(0.3f);
    EXPECT_FLOAT_EQ(hall->getToolBar()->getScaleY(), 1);

    tap(empty);
    EXPECT_EQ(below->touches, 1);
    EXPECT_FALSE(hall->isToolBarShown());
    EXPECT_TRUE(hall->getArrowDown()->isVisible());
    advance(0.3f);
    EXPECT_FLOAT_EQ(hall->getToolBar()->getScaleY(), 0);
    EXPECT_EQ(outcome(), kNothing);
}

TEST_F(HallTouch, ToolBarOpensAndClosesWithItsTwoStepScale) {
    hall->ShowToolBar(true);
    advance(0.15f);
    EXPECT_NEAR(hall->getToolBar()->getScaleY(), 1.04f, 0.01f);
    advance(0.1f);
    EXPECT_FLOAT_EQ(hall->getToolBar()->getScaleY(), 1);
    hall->ShowToolBar(true);  // unchanged: nothing runs
    EXPECT_EQ(hall->getToolBar()->getNumberOfRunningActions(), 0u);
    hall->ShowToolBar(false);
    advance(0.1f);
    EXPECT_NEAR(hall->getToolBar()->getScaleY(), 1.02f, 0.01f);
    advance(0.15f);
    EXPECT_FLOAT_EQ(hall->getToolBar()->getScaleY(), 0);
}

TEST_F(HallTouch, AfterCloseCodesRunTheirAction) {
    struct Row {
        int code;
        Outcome outcome;
        int tasks;
        bool coachButton = false;  // the coach screen, stacked by its button, instead of a plain panel
    } const rows[] = {{MainScene::kAfterCloseNone, kNothing, 0},
                      {MainScene::kAfterCloseClubs, kClubPage, 0},
                      {MainScene::kAfterCloseLeague, kLeague, 0},
                      {MainScene::kAfterCloseChallenge, kChallenge, 0},
                      {MainScene::kAfterCloseTask, kNothing, 1},
                      {4, kNothing, 0},
                      {MainScene::kAfterCloseChallenge, kChallenge, 0, true}};
    for (const Row& r : rows) {
        Toast::dismiss(hall);
        eng::UserDefault::getInstance().deleteValueForKey("TaskDay");
        tasks = 0;
        // A layer stacked with the hall's close callback sets the code before it closes.
        CTopLayer* panel = nullptr;
        if (r.coachButton) {
            hall->menuCoach(nullptr);
            panel = topLayer<CoachLayer>(hall);
            ASSERT_NE(panel, nullptr);
        } else {
            panel = TaskPanel::create();
            hall->AddTopLayer(panel, CTopLayer::kEntrancePop,
                              callfunc_selector(MainScene::closeCallbackNextAction), true);
        }
        advance(0.5f);
        hall->setAfterCloseAction(r.code);
        panel->CloseLayer();
        advance(0.5f);
        EXPECT_EQ(outcome(), r.outcome) << r.code;
        EXPECT_EQ(tasks, r.tasks) << r.code;
        hall->CloseAllLayer(true);
        advance(0.5f);
    }
}

TEST_F(HallTouch, TaskShortcutGoesByTheTaskScene) {
    struct Row {
        int scene;
        Outcome outcome;
        bool pendingAfter;
    } const rows[] = {{1, kChallenge, false},
                      {2, kVersus, false},
                      {3, kLeague, false},
                      {5, kNothing, true},
                      {0, kNothing, true}};
    for (const Row& r : rows) {
        Toast::dismiss(hall);
        Global::instance()->TaskInfo.TaskSence = r.scene;
        Global::instance()->TaskGoPending = true;
        hall->MenuTaskGo();
        EXPECT_EQ(outcome(), r.outcome) << r.scene;
        EXPECT_EQ(Global::instance()->TaskGoPending, r.pendingAfter) << r.scene;
    }
    // Scene 4 asks for the League count; its reply decides (a League task with no match under way enters
    // Versus).
    for (int count : {3, 0}) {
        Toast::dismiss(hall);
        http->queueAnswer(200, R"({"Success":1,"Data":{"Count":)" + std::to_string(count) + "}}",
                          "/League/GetStartMatchCount");
        Global::instance()->TaskInfo.TaskSence = 4;
        Global::instance()->TaskGoPending = true;
        hall->MenuTaskGo();
        steps(1);
        EXPECT_EQ(outcome(), count > 0 ? kLeague : kVersus) << count;
        EXPECT_FALSE(Global::instance()->TaskGoPending);
        EXPECT_EQ(hall->getLeagueCount(), count);
    }
}

TEST_F(HallTouch, BackKeyOpensTheExitDialogOnceAndItsButtonsOnlyClose) {
    back();
    auto* dialog = dynamic_cast<SignOutLayer*>(hall->getChildByTag(MainScene::kTagExitDialog));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(hall->getStack().size(), 1u);
    EXPECT_EQ(dialog->getEntranceKind(), CTopLayer::kEntrancePop);
    advance(0.5f);
    // The second back key closes it, as for every stacked layer.
    back();
    advance(0.5f);
    EXPECT_EQ(hall->getChildByTag(MainScene::kTagExitDialog), nullptr);
    EXPECT_TRUE(hall->getStack().empty());

    // "Continue" and the close button only close; leaving asks the Java side.
    for (int button : {0, 1}) {
        back();
        advance(0.5f);
        dialog = dynamic_cast<SignOutLayer*>(hall->getChildByTag(MainScene::kTagExitDialog));
        ASSERT_NE(dialog, nullptr);
        if (button == 0)
            dialog->getContinueButton()->activate();
        else
            tap(eng::Point(20, 20));  // outside the frame
        advance(0.5f);
        EXPECT_TRUE(hall->getStack().empty());
        EXPECT_EQ(running(), hall->getParent());
        EXPECT_TRUE(java.exits.empty());
        EXPECT_EQ(tasks, 0);
    }
    back();
    dialog = dynamic_cast<SignOutLayer*>(hall->getChildByTag(MainScene::kTagExitDialog));
    ASSERT_NE(dialog, nullptr);
    dialog->OnBtnSignOut(dialog);
    EXPECT_EQ(java.exits, std::vector<int>{0});
}

TEST_F(HallTouch, ExitDialogsTaskShortcutRunsTheHallsTaskOperation) {
    back();
    advance(0.5f);
    ASSERT_NE(hall->getChildByTag(MainScene::kTagExitDialog), nullptr);
    // The task shortcut is the dialog's first button: the hall's task operation closes every stacked
    // layer, the dialog with it, and opens the task panel.
    auto* dialog = dynamic_cast<SignOutLayer*>(hall->getChildByTag(MainScene::kTagExitDialog));
    dialog->getTaskButton()->activate();
    EXPECT_EQ(tasks, 1);
    EXPECT_EQ(analytics("event:MissionOne"), 1);
    advance(0.5f);
    EXPECT_EQ(hall->getChildByTag(MainScene::kTagExitDialog), nullptr);
    ASSERT_EQ(hall->getStack().size(), 1u);
    EXPECT_NE(dynamic_cast<TaskPanel*>(hall->getStack().back()), nullptr);
}

}  // namespace
}  // namespace halltest
