// The daily sign-in dialog over the hall: the streak's cells by the panel reply (days, stamps, icons,
// amounts, the button), a reply shorter than the streak, signing in with its award pop-up, the failures,
// and the tool bar's way in.
#include "engine/resources/SpriteFrameCache.h"
#include "game/lobby/CToolBar.h"
#include "game/platform/StringUtils.h"
#include "sdk/analytics/MobClickCpp.h"
#include "tests/lobby/SigninFixture.h"
#include "tests/session/SessionTestKit.h"

namespace halltest {
namespace {

// Opens the sign-in dialog over a settled hall, feeds it panel replies and compares its five
// cells, today's award and the caught pop-up with figures worked out from the reply. An answer is
// queued before the action that asks for it, and a few steps then let the dialog handle it. The
// award catcher and the recorded events last longer than one row, so rows that count them clear
// them first, and a row ends by replacing the scene. The last test talks to a running test service
// and waits for its replies instead. The first day of a streak has its own wording, which the
// expected labels follow.
std::string dayText(int day) {
    return day == 1 ? "第1天" : "连续" + std::to_string(day) + "天";
}

// Today is ContinueDay when already signed and ContinueDay + 1 when not. The first cell is two
// days before today but never below day 1: 3 unsigned makes today 4 and the cells 2 to 6, while 0
// makes today 1 and the cells 1 to 5.
TEST_F(SigninTest, TheStreakDecidesTheDaysStampsAndButton) {
    struct Row {
        int continueDay, signedToday;
        int firstDay;      // cells show firstDay .. firstDay + 4
        int todayCell;     // 0-based
        int receivedUpTo;  // days up to this one are stamped
    } const rows[] = {
        {0, 0, 1, 0, 0},  // the first day: days 1-5, nothing stamped, today first
        {3, 1, 1, 2, 3},  // signed on the third day: days 1-3 stamped, the button off
        {3, 0, 2, 2, 3},  // the fourth day: days 2-6, today in the middle, days 2 and 3 stamped
        {9, 0, 8, 2, 9},  // the tenth day: days 8-12, each with the seventh award
    };
    const std::vector<Award> awards = week();
    for (const Row& r : rows) {
        SCOPED_TRACE("ContinueDay " + std::to_string(r.continueDay) + " signed " +
                     std::to_string(r.signedToday));
        MainScene* hall = quietHall();
        SigninLayer* dialog = open(hall, panelReply(r.continueDay, r.signedToday, 100, awards));
        ASSERT_NE(dialog, nullptr);
        ASSERT_NE(dialog->getPanel(), nullptr);
        // The button works only while today is unsigned.
        EXPECT_EQ(dialog->getSigninButton()->isEnabled(), r.signedToday == 0);
        EXPECT_EQ(textOf(dialog->getSalaryLabel()), "100");
        const std::vector<SigninLayer::Cell>& cells = dialog->getCells();
        // Fatal, because the loop and the lookup of today's cell index the vector without further
        // checks.
        ASSERT_EQ(cells.size(), 5u);
        for (int i = 0; i < 5; ++i) {
            const SigninLayer::Cell& c = cells[i];
            const int day = r.firstDay + i;
            SCOPED_TRACE(day);
            EXPECT_EQ(c.day, day);
            EXPECT_EQ(c.today, i == r.todayCell);
            EXPECT_EQ(textOf(c.dayLabel), dayText(day));
            // Today's cell is drawn at full size and its neighbours at nine tenths, which is why
            // the offsets checked below come in pairs.
            EXPECT_FLOAT_EQ(c.background->getScale(), c.today ? 1.0f : 0.9f);
            // Left to right, each cell apart from the last by the gap.
            if (i > 0) {
                const float gap =
                    c.background->boundingBox().getMinX() - cells[i - 1].background->boundingBox().getMaxX();
                EXPECT_GT(gap, 0);
            }
            // The label stands on the cell, today's 20 points higher.
            const eng::Rect box = c.background->boundingBox();
            EXPECT_FLOAT_EQ(c.dayLabel->getPositionY() - box.getMaxY(), c.today ? 20.0f : 0.0f);
            // Days past the seventh repeat the last award, so day 8 reads index 6: 7 diamonds and
            // 70 medals. Day 4 reads index 3, which has no diamonds and 40 medals.
            const Award& a = awards[std::min(day, 7) - 1];
            ASSERT_NE(c.icon, nullptr);
            EXPECT_EQ(frameOf(c.icon), a.diamond >= 1 ? "signin_diamond.png" : "signin_medal.png");
            // Measured from the scaled bounding box, so the same rule holds for today's larger
            // cell and the smaller ones.
            EXPECT_EQ(c.icon->getPosition(), eng::Point(box.getMidX(), box.getMidY()));
            const bool stamped = day <= r.receivedUpTo;
            EXPECT_EQ(c.received, stamped);
            EXPECT_EQ(c.stamp != nullptr, stamped);
            EXPECT_EQ(c.tick != nullptr, stamped);
            // A cell has either its stamp and tick or its amount, never both.
            EXPECT_EQ(c.amount == nullptr, stamped);
            if (stamped) {
                // Offsets are taken from the icon, which sits at the cell's centre, so they do not
                // depend on where the row of cells stands.
                EXPECT_EQ(c.stamp->getPosition() - c.icon->getPosition(),
                          c.today ? eng::Point(0, -128) : eng::Point(0, -118));
                EXPECT_EQ(c.tick->getPosition() - c.icon->getPosition(),
                          c.today ? eng::Point(58, -165) : eng::Point(50, -153));
            } else {
                EXPECT_EQ(textOf(c.amount), "X " + std::to_string(a.diamond >= 1 ? a.diamond : a.medal));
                EXPECT_FLOAT_EQ(c.amount->getScale(), 0.7f);
                // The icon is the first operand, so a positive y means that the amount lies below
                // it.
                EXPECT_EQ(c.icon->getPosition() - c.amount->getPosition(),
                          eng::Point(0, c.today ? 131.0f : 121.0f));
            }
        }
        const SigninLayer::Cell& today = cells[r.todayCell];
        EXPECT_EQ(dialog->getTodayIcon(), today.icon);
        // When today is already signed both sides are null, as a stamped cell has no amount.
        EXPECT_EQ(dialog->getTodayAmount(), today.amount);
        const Award& todays = awards[std::min(today.day, 7) - 1];
        EXPECT_EQ(dialog->getTodayDiamond(), todays.diamond);
        EXPECT_EQ(dialog->getTodayMedal(), todays.medal);
        // The hall and its dialog are dropped before the next row enters a new hall.
        director->replaceScene(eng::Scene::create());
        steps(2);
    }
}

TEST_F(SigninTest, AStreakNoCalendarHoldsStillDrawsFiveCellsWithinTheList) {
    struct Row {
        const char* panel;  // the reply's data
        int firstDay;
        bool anyToday;
    } const rows[] = {
        {R"({"ContinueDay":-4,"IfSignToday":0,"Salary":5,"ContinueAwardList":[{"AddDiamond":1}]})", 1, false},
        {R"({"ContinueDay":2147483647,"IfSignToday":1,"Salary":5,"ContinueAwardList":[{"AddDiamond":1}]})",
         999998, true},
        {R"({"ContinueDay":1,"IfSignToday":7,"Salary":5,"ContinueAwardList":"none"})", 1, true},
    };
    // A negative streak starts at day 1 and marks no cell as today. The largest int is cut so that
    // the cells start at 999998, which also keeps the day sums from overflowing. An award list
    // that is not an array still leaves five cells.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.panel);
        catcher.clear();
        MainScene* hall = quietHall();
        SigninLayer* dialog = open(hall, std::string(R"({"Success":1,"Compress":0,"Data":)") + r.panel + "}");
        ASSERT_NE(dialog, nullptr);
        ASSERT_EQ(dialog->getCells().size(), 5u);
        bool today = false;
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(dialog->getCells()[i].day, r.firstDay + i);
            today = today || dialog->getCells()[i].today;
        }
        EXPECT_EQ(today, r.anyToday);
        http->queueAnswer(200, R"({"Success":1,"Compress":0,"Data":{}})", "/Other/Signin");
        // The handler is called directly and without a sender, so the result does not depend on
        // the button's state.
        dialog->onSignin(nullptr);
        steps(2);
        EXPECT_EQ(catcher.count, 1);
        // The gold is the panel's Salary, which arrives even when the award list has nothing for
        // today.
        EXPECT_EQ(catcher.gold, 5);
        director->replaceScene(eng::Scene::create());
        steps(2);
    }
}

TEST_F(SigninTest, ADayWithoutDiamondsShowsTheMedalAndItsCount) {
    MainScene* hall = quietHall();
    // The first award has no diamonds, a worth of 9 and 15 medals: the cell shows the medals and
    // ignores the worth. The second has both 2 diamonds and 20 medals, and there the diamonds win.
    SigninLayer* dialog = open(hall, panelReply(0, 0, 100, {{0, 9, 15}, {2, 0, 20}}));
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->getCells().size(), 5u);
    const SigninLayer::Cell& first = dialog->getCells()[0];
    EXPECT_EQ(frameOf(first.icon), "signin_medal.png");
    EXPECT_EQ(textOf(first.amount), "X 15");
    EXPECT_EQ(frameOf(dialog->getCells()[1].icon), "signin_diamond.png");
    EXPECT_EQ(textOf(dialog->getCells()[1].amount), "X 2");
}

TEST_F(SigninTest, SigningInPostsTodaysAwardWithTheWageAndCloses) {
    struct Row {
        int continueDay;
        int diamond, medal;  // of today's award, which the pop-up gets whatever the icon shows
    } const rows[] = {{0, 1, 10}, {1, 0, 20}, {12, 7, 70}};
    // Streaks of 0, 1 and 12 make today day 1, 2 and 13. Day 13 falls back on the seventh award, 7
    // diamonds and 70 medals.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.continueDay);
        catcher.clear();
        // Events are recorded across rows, so the count of one below needs an empty record.
        umeng::MobClickCpp::clearRecorded();
        MainScene* hall = quietHall();
        SigninLayer* dialog = open(hall, panelReply(r.continueDay, 0, 250, week()));
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->getTodayDiamond(), r.diamond);
        EXPECT_EQ(dialog->getTodayMedal(), r.medal);
        // These figures differ on purpose from the award: the user's gold becomes 900 from this
        // reply, while the pop-up's 250 comes from the panel.
        http->queueAnswer(200, R"({"Success":1,"Compress":0,"Data":{"Diamond":9,"Gold":900,"Medal":90}})",
                          "/Other/Signin");
        dialog->onSignin(dialog->getSigninButton());
        // Checked before any step, while the answer is still on its way and the waiting layer must
        // cover the dialog.
        EXPECT_TRUE(dialog->getWaitingLayer() && dialog->getWaitingLayer()->isWaiting());
        steps(2);
        EXPECT_EQ(catcher.count, 1);
        EXPECT_EQ(catcher.diamond, r.diamond);
        EXPECT_EQ(catcher.medal, r.medal);
        EXPECT_EQ(catcher.gold, 250);
        EXPECT_EQ(analytics("event:SignInTimes"), 1);
        EXPECT_EQ(toastOf(dialog), StringUtils::getStringByKey("Signin_Success"));
        EXPECT_FALSE(dialog->getSigninButton()->isEnabled());
        // The amount gives way to the stamp as soon as the sign-in succeeds, so the pointer to it
        // must be cleared too.
        EXPECT_EQ(dialog->getTodayAmount(), nullptr);
        for (const SigninLayer::Cell& c : dialog->getCells())
            if (c.today) {
                EXPECT_TRUE(c.received);
                ASSERT_NE(c.stamp, nullptr);
                EXPECT_EQ(c.stamp->getPosition() - c.icon->getPosition(), eng::Point(0, -128));
                EXPECT_EQ(c.tick->getPosition() - c.icon->getPosition(), eng::Point(58, -165));
            }
        // Closing has only begun here; the hall's stack is empty once the second below has passed.
        EXPECT_TRUE(dialog->isClosing());
        EXPECT_EQ(Global::instance()->UserInfo->Gold, 900);
        advance(1);
        EXPECT_TRUE(hall->getStack().empty());
        // What it loaded went with it.
        EXPECT_FALSE(eng::SpriteFrameCache::getInstance()->isSheetLoaded("signin.plist"));
        director->replaceScene(eng::Scene::create());
        steps(2);
    }
}

TEST_F(SigninTest, FailuresSayWhyAndKeepTheDialog) {
    MainScene* hall = quietHall();
    // A failed panel: its text stays, no cells, the button can still be tried.
    SigninLayer* dialog = open(hall, R"({"Success":-1,"MsgNo":7,"Message":"维护中"})");
    ASSERT_NE(dialog, nullptr);
    // With no panel there is nothing to build cells from, so both stay empty together.
    EXPECT_EQ(dialog->getPanel(), nullptr);
    EXPECT_TRUE(dialog->getCells().empty());
    // Kept to compare after five seconds, longer than the two seconds a refused sign-in's toast
    // stays.
    const std::string panelFailure = toastOf(dialog);
    // Looks for the local text within the toast, which may hold more than that text.
    EXPECT_NE(panelFailure.find(StringUtils::getStringByKey("Signin_GetPlane_Failure")), std::string::npos)
        << panelFailure;
    EXPECT_TRUE(dialog->getSigninButton()->isEnabled());
    advance(5);
    EXPECT_EQ(toastOf(dialog), panelFailure) << "the panel's failure stays";

    // A refused sign-in: a toast for two seconds, nothing posted, the dialog stays to be tried again.
    http->queueAnswer(200, R"({"Success":-1,"MsgNo":7,"Message":"已签到"})", "/Other/Signin");
    dialog->onSignin(dialog->getSigninButton());
    steps(2);
    EXPECT_NE(toastOf(dialog).find(StringUtils::getStringByKey("Signin_Failure")), std::string::npos);
    EXPECT_EQ(catcher.count, 0);
    // The event counts the attempt and not the success, so a refused sign-in is recorded as well.
    EXPECT_EQ(analytics("event:SignInTimes"), 1);
    EXPECT_TRUE(dialog->getSigninButton()->isEnabled());
    EXPECT_FALSE(dialog->isClosing());
    // Just past the toast's two seconds, with a small margin for frame steps.
    advance(2.2f);
    EXPECT_EQ(toastOf(dialog), "<none>");
    // The same dialog must still be on top, not a new one opened in its place.
    EXPECT_EQ(topLayer<SigninLayer>(hall), dialog);
}

TEST_F(SigninTest, TheToolBarStacksTheDialogWithThePop) {
    MainScene* hall = quietHall();
    // Queued before the menu call, because opening the dialog leads to the request without further
    // action.
    http->queueAnswer(200, panelReply(2, 0, 100, week()), "/Other/GetSigninPanel");
    hall->getToolBar()->menuSign(nullptr);
    SigninLayer* dialog = topLayer<SigninLayer>(hall);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getEntranceKind(), CTopLayer::kEntrancePop);
    EXPECT_EQ(hall->getStack().size(), 1u);
    // The panel is asked for shortly after the dialog came, once.
    steps(3);
    int asked = 0;
    for (const eng::HttpExchangeRequest& request : http->requests())
        asked += request.url.find("/Other/GetSigninPanel?sign=") != std::string::npos;
    EXPECT_EQ(asked, 1);
    EXPECT_NE(dialog->getPanel(), nullptr);
    // The reply's own IfSignToday is 0 here, so this flag is not a copy of it.
    EXPECT_EQ(Global::instance()->UserInfo->IfSigninToday, 1);
}

// Against the test web service, whose panel carries two awards for a streak of two days: today is the third
// day, which the list does not reach.
class SigninPeerTest : public SigninTest {
protected:
    void SetUp() override {
        SigninTest::SetUp();
        // Must follow the base SetUp: it takes the fake transport away so that requests reach the
        // test service.
        eng::HttpClient::getInstance()->setTransport(nullptr);
        web = std::make_unique<sessiontest::WebPeer>();
        // A service without a port has no usable address, so the setup stops before the address is
        // put into the configuration.
        ASSERT_GT(web->port(), 0) << "the test web service did not start";
        cfg::GameConfig::shared().set("web.service", web->address());
    }
    void TearDown() override {
        // The base teardown runs first, so the service outlives the hall and whatever still uses
        // it.
        SigninTest::TearDown();
        web.reset();
    }
    // Runs frames until no request is pending, then two more so that the last reply is handled.
    // Returns false when the wait ended with requests still open.
    bool settle() {
        const bool done = frameUntil([] { return eng::HttpClient::getInstance()->pendingCount() == 0; });
        steps(2);
        return done;
    }
    std::unique_ptr<sessiontest::WebPeer> web;
};

TEST_F(SigninPeerTest, AShortListDrawsFiveCellsAndTodayGivesOnlyTheWage) {
    MainScene* hall = quietHall();
    hall->toolbar_menuSign(nullptr);
    SigninLayer* dialog = topLayer<SigninLayer>(hall);
    ASSERT_NE(dialog, nullptr);
    // The reply takes real time here, so a fixed number of steps would not be enough.
    ASSERT_TRUE(frameUntil([&] { return dialog->getPanel() != nullptr; }));
    // Held as a reference, so the stamp that signing in adds is seen through it later.
    const std::vector<SigninLayer::Cell>& cells = dialog->getCells();
    ASSERT_EQ(cells.size(), 5u);
    // The list has two awards for five cells. Days 1 and 2 have icons and are stamped; day 3,
    // today, and the two after it have neither an icon nor an amount.
    const char* icons[] = {"signin_diamond.png", "signin_diamond.png", "<none>", "<none>", "<none>"};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(cells[i].day, i + 1);
        EXPECT_NE(cells[i].background, nullptr);
        EXPECT_EQ(textOf(cells[i].dayLabel), dayText(i + 1));
        EXPECT_EQ(frameOf(cells[i].icon), icons[i]);
        EXPECT_EQ(cells[i].amount, nullptr) << "stamped, or beyond the list";
        EXPECT_EQ(cells[i].stamp != nullptr, i < 2);
    }
    EXPECT_TRUE(cells[2].today);
    EXPECT_EQ(dialog->getTodayIcon(), nullptr);
    EXPECT_EQ(dialog->getTodayDiamond(), 0);
    EXPECT_EQ(dialog->getTodayMedal(), 0);

    dialog->onSignin(dialog->getSigninButton());
    ASSERT_TRUE(settle());
    EXPECT_EQ(catcher.count, 1);
    // With no award for day 3 the pop-up carries zeros for diamonds and medals, and only the wage
    // of 100.
    EXPECT_EQ(catcher.diamond, 0);
    EXPECT_EQ(catcher.medal, 0);
    EXPECT_EQ(catcher.gold, 100);
    // Today's cell is marked received where its icon would stand.
    ASSERT_NE(cells[2].stamp, nullptr);
    const eng::Rect box = cells[2].background->boundingBox();
    // With no icon to measure from, the stamp hangs from the cell's centre, with the same 128
    // points down that today's icon would give.
    EXPECT_EQ(cells[2].stamp->getPosition(), eng::Point(box.getMidX(), box.getMidY()) + eng::Point(0, -128));
    EXPECT_TRUE(dialog->isClosing());
}

}  // namespace
}  // namespace halltest
