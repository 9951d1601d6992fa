// The hall's daily pop-ups with an injected day of the year, its badges, and the League count's falling
// pictures and flames.
#include "engine/scene/ParticleSystem.h"
#include "engine/services/NotificationCenter.h"
#include "game/lobby/CToolBar.h"
#include "game/lobby/signin/SigninLayer.h"
#include "game/table/effects/CParticleFire.h"
#include "tests/lobby/HallFixture.h"

namespace halltest {
namespace {

// Logs a user in directly, runs the hall with a controllable day and queued web replies, and
// checks what the hall lays over itself. The stored settings and the user's sign-in state decide
// the pop-ups, counters in `Global` decide the badges, and the League reply decides the falling
// picture and flames. `today` and `tasks` come from the base fixture: the first is the day the
// hall sees, the second counts the task panels it opened. Settings have to be in place before
// `enter`, and time must be advanced afterwards for the pop-ups to come.
class HallPopups : public HallTest {
protected:
    // Fills the login from a local record, so no web reply is needed, and does so before the hall
    // is built. `signedIn` is 0 for a user who has not signed in today. No time passes here;
    // callers advance it themselves.
    MainScene* enter(int signedIn) {
        Json::Value user(Json::objectValue);
        user["Sign"] = "ticket-abc+/=";
        user["UserID"] = 1001;
        user["IfSigninToday"] = signedIn;
        user["TriggerStatus"] = 2 | 4 | 8;  // no tutorial hands
        EXPECT_TRUE(Global::instance()->LogIn(user));
        Global::instance()->FirstEntry = false;
        return runHall();
    }
    // Counts all children with the tag, where a lookup by tag would stop at the first and hide a
    // duplicate.
    int badges(eng::Node* parent, int tag) {
        int n = 0;
        for (eng::Node* child : parent->getChildren()) n += child->getTag() == tag;
        return n;
    }
};

// The task panel is due when the stored day is not today or the stored user is another one. With
// today at 100, day 99 for user 1001 and day 100 for user 2002 both open it, and day 100 for user
// 1001 does not.
TEST_F(HallPopups, DailyPopUpsByFirstStartSigninLayerAndTaskDay) {
    struct Row {
        bool firstStartSeen;  // "FirstStartGame_1001" already set
        int signedIn;
        bool layerShowing;
        int taskDay;  // -1: never stored
        int taskUser;
        int tasks;          // task panels opened
        bool taskDayAfter;  // "TaskDay" holds today afterwards
        bool signin;        // the sign-in comes first, the task panel once it closes
    } const rows[] = {
        {false, 0, false, -1, 0, 1, true, false},      // first start of the user: no sign-in, the task panel
        {false, 0, false, 100, 1001, 0, true, false},  // ... unless it was shown today
        {false, 1, true, -1, 0, 0, false, false},      // a layer is showing: the tutorial check, no panel
        {true, 0, false, -1, 0, 1, true, true},        // not signed in: the sign-in, then the task
        {true, 0, true, -1, 0, 0, false, false},       // not signed in while a layer shows: nothing
        {true, 1, false, 99, 1001, 1, true, false},    // signed in, panel shown yesterday: shown today
        {true, 1, false, 100, 1001, 0, true, false},   // shown today: not again
        {true, 1, false, 100, 2002, 1, true, false},   // shown today to another user: shown to this one
    };
    for (const Row& r : rows) {
        clearSettings();
        eng::UserDefault& settings = eng::UserDefault::getInstance();
        if (r.firstStartSeen) settings.setBoolForKey("FirstStartGame_1001", true);
        // A day of -1 leaves both keys unset, as for a user who has never seen the panel.
        if (r.taskDay >= 0) {
            settings.setIntegerForKey("TaskDay", r.taskDay);
            settings.setIntegerForKey("TaskUserID", r.taskUser);
        }
        // The counter runs on over the rows, so it is cleared before the hall that may raise it.
        tasks = 0;
        MainScene* hall = enter(r.signedIn);
        // Put on the stack before any time passes, so the hall finds it when the pop-ups fall due.
        // It is itself a task panel, but adding it by hand does not count in `tasks`: the rows
        // with it expect 0.
        if (r.layerShowing) hall->AddTopLayer(TaskPanel::create(), CTopLayer::kEntranceNone, nullptr, false);
        advance(0.6f);
        const char* what = r.firstStartSeen ? "later start" : "first start";
        int signins = 0;
        // Looks through the whole stack, so a sign-in opened twice would show as 2.
        for (CTopLayer* layer : hall->getStack()) signins += dynamic_cast<SigninLayer*>(layer) != nullptr;
        EXPECT_EQ(signins, r.signin ? 1 : 0)
            << what << " signed " << r.signedIn << " layer " << r.layerShowing;
        // The sign-in and the task panel are chained by the after-close action. The panel count
        // must still be 0 while the sign-in is open, and closing it releases the panel within the
        // second that follows.
        if (auto* signin = topLayer<SigninLayer>(hall)) {
            EXPECT_EQ(signin->getEntranceKind(), CTopLayer::kEntrancePop);
            EXPECT_EQ(hall->getAfterCloseAction(), MainScene::kAfterCloseTask);
            EXPECT_EQ(tasks, 0) << "the task panel waits for the sign-in";
            ASSERT_TRUE(signin->CloseLayer());
            advance(1);
        }
        EXPECT_EQ(tasks, r.tasks) << what << " signed " << r.signedIn << " layer " << r.layerShowing
                                  << " day " << r.taskDay;
        // Holds for each row, including the first start that found a layer showing: the first
        // start is used up even though no panel came.
        EXPECT_TRUE(settings.getBoolForKey("FirstStartGame_1001", false));
        EXPECT_EQ(settings.getIntegerForKey("TaskDay", -1) == today, r.taskDayAfter) << what;
        if (r.tasks) {
            // The user is stored along with the day, so the row that began with 2002 must end with
            // 1001.
            EXPECT_EQ(settings.getIntegerForKey("TaskUserID", 0), 1001);
        }
    }
}

TEST_F(HallPopups, TheTaskPanelComesOnceADay) {
    eng::UserDefault::getInstance().setBoolForKey("FirstStartGame_1001", true);
    MainScene* hall = enter(1);
    advance(0.6f);
    EXPECT_EQ(tasks, 1);
    // The day was stored by the opening on entry, so a direct call on the same day does nothing;
    // moving `today` to 101 makes the panel due again.
    hall->openTask();
    EXPECT_EQ(tasks, 1);
    today = 101;
    hall->openTask();
    EXPECT_EQ(tasks, 2);
    EXPECT_EQ(eng::UserDefault::getInstance().getIntegerForKey("TaskDay", -1), 101);
}

TEST_F(HallPopups, BadgesFollowMailSigninAndTaskNeverTwoOfOne) {
    eng::UserDefault& settings = eng::UserDefault::getInstance();
    settings.setBoolForKey("FirstStartGame_1001", true);
    // Day and user are stored as already served, which keeps the task panel away from this test.
    settings.setIntegerForKey("TaskUserID", 1001);
    settings.setIntegerForKey("TaskDay", today);
    MainScene* hall = enter(0);
    advance(0.6f);
    Global* g = Global::instance();
    struct Row {
        int unread;
        int signinToday;
        int pending;
        // The first two rows are the same on purpose: the second finds its badges in place and
        // must not add to them. The third takes all of them away, and the last two bring back
        // different ones.
        bool taskDone;
    } const rows[] = {{2, 0, 1, true}, {2, 0, 1, true}, {0, 1, 0, false}, {1, 1, 0, true}, {0, 0, 1, false}};
    for (const Row& r : rows) {
        g->NoReadMailCount = r.unread;
        g->UserInfo->IfSigninToday = r.signinToday;
        g->SigninPending = r.pending;
        g->TaskInfo.Done = r.taskDone ? 1 : 0;
        // Each state is announced twice, so a handler that adds without looking for the old badge
        // gives a count of 2.
        for (int twice = 0; twice < 2; ++twice) {
            eng::NotificationCenter::getInstance().postNotification("MainScene::getTipCountCallback");
            eng::NotificationCenter::getInstance().postNotification("GLOBAL_OB_UpdateTask");
        }
        EXPECT_EQ(badges(hall, MainScene::kTagMailBadge), r.unread > 0 ? 1 : 0) << r.unread;
        EXPECT_EQ(badges(hall, MainScene::kTagSigninBadge), r.signinToday == 0 ? 1 : 0);
        // The two sign-in badges have different sources: the hall's follows `IfSigninToday` being
        // 0, the tool bar's follows `SigninPending` being above 0.
        EXPECT_EQ(badges(hall->getToolBar(), CToolBar::kTagSigninBadge), r.pending > 0 ? 1 : 0);
        EXPECT_EQ(badges(hall, MainScene::kTagTaskBadge), r.taskDone ? 1 : 0);
    }
    // The badges pulse between half and 0.45 of their size.
    g->NoReadMailCount = 1;
    // The last row had no unread mail, so this call makes a new mail badge and the pulse is
    // measured from its start: 0.5, then 0.45 after 0.7 seconds, then 0.5 again. The tolerance
    // allows for the length of a frame.
    hall->getTipCountCallback(nullptr);
    eng::Node* badge = hall->getChildByTag(MainScene::kTagMailBadge);
    ASSERT_NE(badge, nullptr);
    EXPECT_FLOAT_EQ(badge->getScale(), 0.5f);
    advance(0.7f);
    EXPECT_NEAR(badge->getScale(), 0.45f, 0.005f);
    advance(0.7f);
    EXPECT_NEAR(badge->getScale(), 0.5f, 0.005f);
}

TEST_F(HallPopups, LeagueCountLaysFallingPicturesAndFourFlames) {
    eng::UserDefault& settings = eng::UserDefault::getInstance();
    settings.setBoolForKey("FirstStartGame_1001", true);
    settings.setIntegerForKey("TaskUserID", 1001);
    settings.setIntegerForKey("TaskDay", today);
    MainScene* hall = enter(1);
    advance(0.6f);
    // Checks either state in full, so hiding must remove the drop and all the flames, and showing
    // must give one of each.
    auto expectShown = [&](bool shown) {
        EXPECT_EQ(hall->HasCardDrop(), shown);
        int drops = 0;
        for (eng::Node* child : hall->getDropNode()->getChildren())
            if (auto* drop = dynamic_cast<CCardDropManager*>(child)) {
                ++drops;
                EXPECT_FALSE(drop->IsCardsMode()) << "the League's picture falls, not cards";
            }
        EXPECT_EQ(drops, shown ? 1 : 0);
        const eng::Point league = hall->getEntryPicture(MainScene::kTargetLeague)->getPosition();
        // Offsets from the middle of a 104 by 44 box, in flame order: top, right, bottom, left.
        // Flame 1, for instance, sits at the League picture's position plus (106 + 52, 54 + 0),
        // that is (158, 54).
        const eng::Point offsets[] = {eng::Point(0, 22), eng::Point(52, 0), eng::Point(0, -22),
                                      eng::Point(-52, 0)};
        for (int k = 0; k < MainScene::kFlames; ++k) {
            auto* fire = dynamic_cast<CParticleFire*>(hall->getChildByTag(MainScene::kTagFlameFirst + k));
            if (!shown) {
                EXPECT_EQ(fire, nullptr) << k;
                continue;
            }
            ASSERT_NE(fire, nullptr) << k;
            EXPECT_STREQ(fire->GetProperty(), "rp");
            EXPECT_EQ(fire->getZOrder(), 4);
            // Even flames are the top and bottom: 400 particles spread 52 to either side. Odd ones
            // are the sides: 200 particles spread 22 up and down, turned by 10 degrees.
            EXPECT_EQ(fire->getTotalParticles(), k % 2 ? 200u : 400u) << k;
            EXPECT_EQ(fire->posVar, k % 2 ? eng::Point(0, 22) : eng::Point(52, 0)) << k;
            EXPECT_FLOAT_EQ(fire->getRotation(), k % 2 ? 10.0f : 0.0f);
            EXPECT_EQ(fire->gravity, eng::Point(0, 30));
            EXPECT_FLOAT_EQ(fire->startSize, 6);
            EXPECT_FLOAT_EQ(fire->endSize, 6);
            EXPECT_EQ(fire->getPosition(), league + eng::Point(106, 54) + offsets[k]) << k;
            // The lookup by tag finds one flame even if there are two, so the children are counted
            // as well.
            int same = 0;
            for (eng::Node* child : hall->getChildren())
                same += child->getTag() == MainScene::kTagFlameFirst + k;
            EXPECT_EQ(same, 1);
        }
    };
    // Lays the effects, repeats the same count to show that nothing doubles, removes them with 0,
    // and lays them again.
    for (const char* count : {"3", "3", "0", "3"}) {
        // The answer must be queued before the hall asks; the two steps after the request let the
        // reply arrive.
        http->queueAnswer(200, std::string(R"({"Success":1,"Data":{"Count":)") + count + "}}",
                          "/League/GetStartMatchCount");
        hall->OnGetStartMatchCount();
        steps(2);
        EXPECT_EQ(hall->getLeagueCount(), std::atoi(count));
        expectShown(std::string(count) != "0");
    }
    // A count the reply does not give as a count reads 0.
    for (const char* data : {R"({"Count":"3"})", R"({"Count":-2})", R"({})", R"({"Count":2.5})"}) {
        // Starts from 3 with the effects laid, so a result of 0 has to come from the reply and not
        // from an untouched value. Text, a negative number, a missing member and a fraction are
        // all refused.
        hall->SetStartMatchCount(3);
        http->queueAnswer(200, std::string(R"({"Success":1,"Data":)") + data + "}",
                          "/League/GetStartMatchCount");
        hall->OnGetStartMatchCount();
        steps(2);
        EXPECT_EQ(hall->getLeagueCount(), 0) << data;
        expectShown(false);
    }
}

}  // namespace
}  // namespace halltest
