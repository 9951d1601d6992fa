// The lobby top bar and the daily task panel: what they show from the session record, their
// buttons and replies, and photographs of both.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include <json/reader.h>

#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "engine/services/FakeHttpTransport.h"
#include "engine/services/FileUtils.h"
#include "engine/services/HttpClient.h"
#include "engine/services/NotificationCenter.h"
#include "engine/text/LabelTTF.h"
#include "game/session/Global.h"
#include "game/ui/AwardReceiveActionInfo.h"
#include "game/ui/widgets/CMainTopLayer.h"
#include "game/ui/widgets/CRichColorLabel.h"
#include "game/ui/widgets/CSprNumber.h"
#include "game/ui/widgets/MyMenuItemSprite.h"
#include "game/ui/widgets/TaskLayer.h"
#include "engine/resources/SpriteFrameCache.h"
#include "tests/support/GoldenFrame.h"
#include "tests/support/ScratchDir.h"
#include "tests/ui_widgets/WidgetFixture.h"

namespace widgettest {
namespace {

// Checks the top bar and the task panel against the session record in Global. A test fills the
// record, builds the widget, then triggers it by a notification, a direct handler call or a queued
// web answer, and reads back both the widget and the record. The order matters: the record is
// filled before create, an answer is queued before the handler that sends the request, and frames
// are stepped afterwards so that the reply gets through. Global is shared by the whole program, so
// the fixture saves the record, blanks it and puts it back. The listener notes its calls by name,
// which lets a test compare their order as well.
struct Listener : CMainTopLayerListener {
    std::vector<std::string> calls;
    void MainTopLayerListener_onHead() override { calls.push_back("head"); }
    void MainTopLayerListener_onAddDiamond() override { calls.push_back("diamond"); }
    void MainTopLayerListener_onFirstPay() override { calls.push_back("firstpay"); }
    void MainTopLayerListener_onBack() override { calls.push_back("back"); }
};

// Catches the reward pop-up's payload.
class AwardCatcher : public eng::Ref {
public:
    // An object of another type is ignored. The values are copied out because the test reads them
    // after the notification is over, and the count shows whether the pop-up was asked for just
    // once.
    void onAward(eng::Ref* object) {
        if (auto* a = dynamic_cast<AwardReceiveActionInfo*>(object)) {
            diamond = a->Diamond;
            gold = a->Gold;
            avatar = a->Coach.AvatarID;
            ++count;
        }
    }
    int count = 0, diamond = 0, gold = 0, avatar = 0;
};

class Panels : public WidgetFixture {
protected:
    void SetUp() override {
        WidgetFixture::SetUp();
        // Static, so one directory is made on first use and serves every test of the fixture until
        // the program ends.
        static const ddztest::ScratchDir writable("ddz_ui_panels");
        eng::FileUtils::getInstance().setWritablePath(writable.path());
        http = std::make_shared<eng::FakeHttpTransport>();
        // The fixture keeps its own pointer to the transport, to queue answers and to look at the
        // requests the client has sent.
        eng::HttpClient::getInstance()->setTransport(http);
        Global* g = Global::instance();
        // The contents are saved and not the pointer, so code that holds the record's address goes
        // on seeing the same object.
        saved = *g->UserInfo;
        savedTask = g->TaskInfo;
        savedLogin = g->Logined;
        *g->UserInfo = UserInfo();
        // All zero means a task not loaded yet: a sort id of 0 is what the panel takes as still
        // waiting for the service.
        std::memset(&g->TaskInfo, 0, sizeof g->TaskInfo);
        g->Logined = false;
    }
    void TearDown() override {
        Global* g = Global::instance();
        *g->UserInfo = saved;
        g->TaskInfo = savedTask;
        g->Logined = savedLogin;
        UiFixture::TearDown();
        // Drops the client together with the fake transport set on it, so the next test starts
        // with a new one.
        eng::HttpClient::destroyInstance();
    }
    eng::Layer* sceneWithBackground() {
        eng::Layer* root = runRoot(eng::Layer::create());
        // The picture is optional here: without it the root is returned with no background. At
        // order -1 it is drawn behind whatever the test adds.
        if (eng::Sprite* bg = eng::Sprite::create("bg.jpg")) {
            bg->setPosition(640, 360);
            root->addChild(bg, -1);
        }
        return root;
    }
    // Writes straight into the live record. A sort id of -1 stands for no task left, and fast is
    // the price in diamonds of finishing at once, with 0 for not offered. Progress follows done: 3
    // of 3 when finished, 1 of 3 otherwise.
    static void setTask(int sort, const char* story, const char* content, int scene, bool done, int fast) {
        tagUSER_TASK& t = Global::instance()->TaskInfo;
        // Clears what an earlier call left, so only the two rewards set below are present.
        std::memset(&t, 0, sizeof t);
        t.TaskSortID = sort;
        // The record holds fixed character arrays; snprintf cuts a longer text to fit and still
        // ends it with a zero.
        std::snprintf(t.TaskStory, sizeof t.TaskStory, "%s", story);
        std::snprintf(t.TaskContent, sizeof t.TaskContent, "%s", content);
        t.TaskSence = scene;
        t.Done = done;
        t.FastFinishDiamond = fast;
        t.CurValue = done ? 3 : 1;
        t.TaskValue = 3;
        t.Reward[REWARD_GOLD] = 500;
        t.Reward[REWARD_EXP] = 20;
    }
    // The cast is used unchecked, so the panel must already have its bubble text, which is there
    // from create on.
    static std::string bubble(TaskLayer* t) {
        return dynamic_cast<eng::LabelTTF*>(t->getChildByTag(TaskLayer::kTagBubbleText))->getString();
    }

    std::shared_ptr<eng::FakeHttpTransport> http;
    UserInfo saved;
    tagUSER_TASK savedTask;
    bool savedLogin = false;
    Listener listener;
};

TEST_F(Panels, TopBarLoggedOutShowsTheDefaultRecord) {
    Global::instance()->UserInfo->FirstRechargeStatus = 0;
    eng::Layer* root = runRoot(eng::Layer::create());
    CMainTopLayer* bar = CMainTopLayer::create(&listener, true);
    ASSERT_NE(bar, nullptr);
    root->addChild(bar);
    // One step with no time passing puts the root and its bar on the running scene before the bar
    // is read.
    director->step(0);
    EXPECT_EQ(dynamic_cast<eng::LabelTTF*>(bar->getChildByTag(CMainTopLayer::kTagNickname))->getString(),
              "未登录");
    EXPECT_EQ(bar->getDiamondCounter()->GetText(), "0");
    // The second argument of create decides this: true leaves the back button out, false puts it
    // in.
    EXPECT_EQ(bar->MenuItem(CMainTopLayer::kTagBack), nullptr);
    EXPECT_TRUE(http->requests().empty());
}

TEST_F(Panels, TopBarShortensALongNicknameToTwelveGbkBytes) {
    // Ten two-byte characters: 20 GBK bytes.
    std::string name = "一二三四五六七八九十";
    // Of the 20 bytes the first five characters, 10 bytes, are kept and three dots are added. The
    // 3 bytes of "abc" come back unchanged.
    std::string shown = CMainTopLayer::ShortName(name);
    EXPECT_EQ(shown, "一二三四五...");
    EXPECT_EQ(CMainTopLayer::ShortName("abc"), "abc");
}

TEST_F(Panels, TopBarFirstPayButtonTakesThePlusPlace) {
    Global* g = Global::instance();
    g->Logined = true;
    g->UserInfo->UserID = 1001;
    // A status of -2 means the answer is not known, and a logged-in bar then asks the web service.
    // Below, -1 stands for an offer still open and 1 for one that is over.
    g->UserInfo->FirstRechargeStatus = -2;
    eng::Layer* root = runRoot(eng::Layer::create());
    CMainTopLayer* bar = CMainTopLayer::create(&listener, false);
    root->addChild(bar);
    director->step(0);
    // Not known yet: the bar asks and shows the "+" until the answer is posted.
    EXPECT_EQ(bar->MenuItem(CMainTopLayer::kTagFirstPay), nullptr);
    EXPECT_FALSE(http->requests().empty());
    ASSERT_NE(bar->MenuItem(CMainTopLayer::kTagBack), nullptr);

    // The notice carries no data: the bar reads the status from the record when it arrives, so the
    // record has to be changed first.
    g->UserInfo->FirstRechargeStatus = -1;
    eng::NotificationCenter::getInstance().postNotification("GLOBAL_OB_FirstPay");
    // Whether the offer is running comes from Global and is not set by this test, so both outcomes
    // are accepted: the button in the plus sign's place, or no button at all.
    bool running = g->GetAcStatus(1) == 0;
    eng::MenuItem* firstPay = bar->MenuItem(CMainTopLayer::kTagFirstPay);
    if (running) {
        ASSERT_NE(firstPay, nullptr);
        EXPECT_TRUE(firstPay->isVisible());
        EXPECT_FALSE(bar->MenuItem(CMainTopLayer::kTagAddDiamond)->isVisible());
        EXPECT_EQ(firstPay->getPosition(), bar->getFirstPayPoint());
    } else {
        EXPECT_EQ(firstPay, nullptr);
    }
    g->UserInfo->FirstRechargeStatus = 1;
    eng::NotificationCenter::getInstance().postNotification("GLOBAL_OB_FirstPay");
    EXPECT_TRUE(bar->MenuItem(CMainTopLayer::kTagAddDiamond)->isVisible());
    // Once made, the button is only hidden, so the pointer taken earlier still serves. It is null
    // when the offer was not running.
    if (firstPay) {
        EXPECT_FALSE(firstPay->isVisible());
    }
}

TEST_F(Panels, TopBarButtonsReachTheListenerAndCodeCallsAreSilent) {
    Global::instance()->UserInfo->FirstRechargeStatus = 0;
    eng::Layer* root = runRoot(eng::Layer::create());
    CMainTopLayer* bar = CMainTopLayer::create(&listener, false);
    root->addChild(bar);
    director->step(0);
    // A null sender marks a call from code: the listener is told but no press is heard. Any
    // sender, here the bar itself, counts as a touch and makes the sound.
    bar->onHead(nullptr);
    EXPECT_EQ(sound.presses, 0);
    bar->onBack(bar);
    EXPECT_EQ(sound.presses, 1);
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"head", "back"}));
    // Without a listener the press still sounds, which brings the count to 2, and nobody is
    // called.
    CMainTopLayer* alone = CMainTopLayer::create(nullptr, true);
    alone->onAddDiamond(alone);
    EXPECT_EQ(sound.presses, 2);
}

TEST_F(Panels, TopBarRefreshesOnWealthBroadcast) {
    Global* g = Global::instance();
    g->UserInfo->FirstRechargeStatus = 0;
    eng::Layer* root = runRoot(eng::Layer::create());
    CMainTopLayer* bar = CMainTopLayer::create(&listener, true);
    root->addChild(bar);
    director->step(0);
    // Changing the record alone does not move the counter; the broadcast makes the bar read it
    // again.
    g->UserInfo->Gold = 12345;
    eng::NotificationCenter::getInstance().postNotification("GLOBAL_OB_UpdateWealth");
    EXPECT_EQ(bar->getGoldCounter()->GetText(), "12345");
    // Off screen the bar no longer listens.
    bar->removeFromParent();
    g->UserInfo->Gold = 7;
    // No value is checked, and the bar is not used again after its removal. The test asks only
    // that a broadcast with no bar on screen passes quietly.
    eng::NotificationCenter::getInstance().postNotification("GLOBAL_OB_UpdateWealth");
}

// A wealth reply that raises the worth title: the bar shows the title the record holds once the reply is
// applied, the one the title notice names, whether the reply carries wealth beside it or not.
TEST_F(Panels, TopBarShowsTheTitleAWealthReplyRaises) {
    Global* g = Global::instance();
    g->Logined = true;
    g->UserInfo->UserID = 1001;
    g->UserInfo->FirstRechargeStatus = 0;
    eng::SpriteFrameCache* frames = eng::SpriteFrameCache::getInstance();
    // The sheet is loaded before the bar is made, so the title frames can be found both by the bar
    // and by the checks below.
    frames->addSpriteFramesWithFile("worthtitle.plist");
    eng::Layer* root = runRoot(eng::Layer::create());
    CMainTopLayer* bar = CMainTopLayer::create(&listener, true);
    root->addChild(bar);
    director->step(0);
    auto* worth = dynamic_cast<eng::Sprite*>(bar->getChildByTag(CMainTopLayer::kTagWorthTitle));
    ASSERT_NE(worth, nullptr);
    struct Case {
        const char* reply;
        int before, after;
    };
    // The first reply brings the title along with wealth and experience, the second nothing but
    // the title, so the bar cannot depend on the wealth fields to notice the change.
    const Case cases[] = {
        {R"({"Diamond":120,"Gold":5000,"Medal":300,"Price":800,"PriceID":2,"Exp":40})", 1, 2},
        {R"({"PriceID":4})", 2, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        // Each case starts with the bar already showing the old title. Without this refresh a
        // title left by the previous case could hide a missed update.
        g->UserInfo->PriceID = c.before;
        bar->UpdatePlayerInfo(nullptr);
        Json::Value reply;
        std::string errors;
        std::unique_ptr<Json::CharReader> reader(Json::CharReaderBuilder().newCharReader());
        ASSERT_TRUE(reader->parse(c.reply, c.reply + std::strlen(c.reply), &reply, &errors)) << errors;
        // Nothing refreshes the bar after this call, so the new title has to reach it through what
        // the update itself sends out.
        g->UpdateWealthLevel(reply);
        // The record is checked before the picture, so a failure tells whether the reply was not
        // applied or the bar did not follow.
        ASSERT_EQ(g->UserInfo->PriceID, c.after);
        const std::string name = "worthtitle_" + std::to_string(c.after) + ".png";
        ASSERT_TRUE(frames->hasFrame(name));
        EXPECT_TRUE(worth->isFrameDisplayed(frames->spriteFrameByName(name)))
            << "the bar shows another title";
    }
}

TEST_F(Panels, TopBarPhotograph) {
    Global* g = Global::instance();
    g->Logined = true;
    g->UserInfo->UserID = 1001;
    g->UserInfo->NickName = "牌王小明";
    g->UserInfo->AvatarID = 2;
    g->UserInfo->LevelID = 12;
    g->UserInfo->PriceID = 3;
    g->UserInfo->Diamond = 88;
    g->UserInfo->Gold = 123456;
    g->UserInfo->Medal = 640;
    // All the shown values are fixed before create, and 0 keeps the first payment offer out of the
    // picture, so the photograph comes out the same on each run.
    g->UserInfo->FirstRechargeStatus = 0;
    eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("role.plist");
    eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("worthtitle.plist");
    eng::Layer* root = sceneWithBackground();
    root->addChild(CMainTopLayer::create(&listener, false));
    steps(2);
    ddztest::expectGoldenFrame("ui_widgets", "top_bar");
}

TEST(TaskBubble, StoryPartsAndPlaceNames) {
    // A story has two parts split at "|": the first is shown while the task is open, the second
    // once it is done. The place mark becomes the name for the last argument, here 2.
    EXPECT_EQ(TaskLayer::BubbleText(true, "去%scene%赢一局|做得好", false, 2), "去对抗赛赢一局");
    EXPECT_EQ(TaskLayer::BubbleText(true, "去%scene%赢一局|做得好", true, 2), "做得好");
    // With no "|" the same text serves both states.
    EXPECT_EQ(TaskLayer::BubbleText(true, "一样的话", true, 1), "一样的话");
    // A level mark brings its own place name and does not use the scene number, which is 1 here.
    EXPECT_EQ(TaskLayer::BubbleText(true, "打%tz_level3%", false, 1), "打中级挑战赛");
    // Without a task the story is not looked at, and the fixed closing text is given.
    EXPECT_EQ(TaskLayer::BubbleText(false, "", false, 0), "亲,今天的任务已经全部完成,请明天继续哦...");
    EXPECT_STREQ(TaskLayer::SceneName(9), "全国联赛");
}

TEST_F(Panels, TaskNotLoadedShowsOnlyTheLoadingIcon) {
    eng::Layer* root = runRoot(eng::Layer::create());
    TaskLayer* panel = TaskLayer::create();
    ASSERT_NE(panel, nullptr);
    root->addChild(panel);
    steps(12);
    EXPECT_TRUE(panel->IsLoadingIconVisible());
    EXPECT_FALSE(panel->IsTaskLoaded());
    EXPECT_FALSE(panel->getChildByTag(TaskLayer::kTagBubble)->isVisible());
    EXPECT_FALSE(panel->MenuItem(TaskLayer::kTagGo)->isVisible());

    // The web service's answer comes while the panel is open.
    setTask(3, "故事", "赢", 1, false, 0);
    panel->UpdateTaskInfo();
    steps(2);
    EXPECT_TRUE(panel->IsTaskLoaded());
    EXPECT_FALSE(panel->IsLoadingIconVisible());
    EXPECT_TRUE(panel->MenuItem(TaskLayer::kTagGo)->isVisible());
}

TEST_F(Panels, NoTaskLeftShowsTheAllDoneTextAndNoButtons) {
    // An id of -1 is an answer, no task left, and so counts as loaded, unlike the 0 of a blank
    // record.
    setTask(-1, "", "", 0, false, 0);
    TaskLayer* panel = TaskLayer::create();
    EXPECT_TRUE(panel->IsTaskLoaded());
    EXPECT_EQ(bubble(panel), "亲,今天的任务已经全部完成,请明天继续哦...");
    EXPECT_TRUE(panel->getChildByTag(TaskLayer::kTagBubble)->isVisible());
    for (int tag : {TaskLayer::kTagGo, TaskLayer::kTagClaim, TaskLayer::kTagQuick})
        EXPECT_FALSE(panel->MenuItem(tag)->isVisible()) << tag;
    EXPECT_EQ(panel->getChildByTag(TaskLayer::kTagRewards), nullptr);
}

TEST_F(Panels, TaskTextHighlightsThePlace) {
    // The text is split at the mark so that the place name can have its own colour, and the
    // progress is added as a last piece: one of three gives "(1/3)".
    setTask(3, "故事", "在%scene%里赢", 2, false, 0);
    TaskLayer* panel = TaskLayer::create();
    auto* text = dynamic_cast<CRichColorLabel*>(panel->getChildByTag(TaskLayer::kTagTaskText));
    // The count has to be right before the loop indexes the children and uses each cast unchecked.
    ASSERT_EQ(text->getChildrenCount(), 4u);
    const char* want[] = {"在", "对抗赛", "里赢", "(1/3)"};
    eng::Color3B colours[] = {TaskLayer::kTextColour, TaskLayer::kNameColour, TaskLayer::kTextColour,
                              TaskLayer::kTextColour};
    for (int i = 0; i < 4; ++i) {
        auto* piece = dynamic_cast<eng::LabelTTF*>(text->getChildren()[i]);
        EXPECT_EQ(piece->getString(), want[i]);
        EXPECT_EQ(piece->getColor(), colours[i]) << i;
    }
    // No quick completion offered: go sits at the broker + (400, 64) and claim with it.
    eng::Point broker = panel->getChildByTag(TaskLayer::kTagBroker)->getPosition();
    EXPECT_FALSE(panel->MenuItem(TaskLayer::kTagQuick)->isVisible());
    EXPECT_TRUE(panel->MenuItem(TaskLayer::kTagGo)->isVisible());
    EXPECT_EQ(panel->MenuItem(TaskLayer::kTagGo)->getPosition(), broker + eng::Point(400, 64));
    EXPECT_NE(panel->getChildByTag(TaskLayer::kTagRewards), nullptr);
}

TEST_F(Panels, QuickCompleteByPriceAndDiamonds) {
    setTask(3, "故事", "赢", 1, false, 50);
    Global::instance()->UserInfo->Diamond = 10;
    eng::Layer* root = runRoot(eng::Layer::create());
    TaskLayer* panel = TaskLayer::create();
    root->addChild(panel);
    // Gives 1 when quick completion is offered but too dear (10 diamonds against 50), 2 when it
    // can be paid, and 0 when it is not open, as after the task is done.
    EXPECT_EQ(panel->ValidateQuickComplete(), 1);
    EXPECT_TRUE(panel->MenuItem(TaskLayer::kTagQuick)->isVisible());
    eng::Point broker = panel->getChildByTag(TaskLayer::kTagBroker)->getPosition();
    // With the quick button in view, go stands 226 points further right than the 400 it has when
    // alone.
    EXPECT_EQ(panel->MenuItem(TaskLayer::kTagGo)->getPosition(), broker + eng::Point(626, 64));
    panel->OnBtnTaskQuickComplete(nullptr);
    EXPECT_TRUE(http->requests().empty());  // too few diamonds: a toast, nothing sent

    Global::instance()->UserInfo->Diamond = 80;
    EXPECT_EQ(panel->ValidateQuickComplete(), 2);
    // Queued before the button is pressed, so the transport has an answer ready when the request
    // goes out.
    http->queueAnswer(200, R"({"Success":1,"Compress":0,"Data":{"UserTaskInfo":{"CurValue":3,"Status":1},)"
                           R"("WealthInfo":{"Diamond":30}}})");
    panel->OnBtnTaskQuickComplete(nullptr);
    steps(2);
    // One request in all, so the earlier press with too few diamonds sent nothing even later.
    ASSERT_EQ(http->requests().size(), 1u);
    EXPECT_NE(http->requests()[0].url.find("/Task/FastFinishTask?sign="), std::string::npos);
    EXPECT_EQ(Global::instance()->TaskInfo.CurValue, 3);
    EXPECT_TRUE(Global::instance()->TaskInfo.Done);
    // The 30 is the balance named in the reply, which agrees with 80 - 50.
    EXPECT_EQ(Global::instance()->UserInfo->Diamond, 30);
    EXPECT_EQ(panel->ValidateQuickComplete(), 0);
}

TEST_F(Panels, ClaimAwardsAndTakesTheNextTask) {
    setTask(3, "故事", "赢", 1, true, 0);
    Global::instance()->UserInfo->Gold = 100;
    AwardCatcher catcher;
    // The catcher stands in for the scene that would open the pop-up, and has to be registered
    // before the claim is sent.
    eng::NotificationCenter::getInstance().addObserver(&catcher, &AwardCatcher::onAward,
                                                       "BaseScene::showAwardReceive");
    eng::Layer* root = runRoot(eng::Layer::create());
    TaskLayer* panel = TaskLayer::create();
    root->addChild(panel);
    EXPECT_TRUE(panel->MenuItem(TaskLayer::kTagClaim)->isVisible());
    http->queueAnswer(200, R"({"Success":1,"Compress":0,"Data":{"OtherInfo":{"CoachAvatarID":7},)"
                           R"("NextTaskInfo":{"TaskSortID":-1,"TaskStory":"ignored"}}})");
    panel->OnBtnTaskComplete(panel);
    steps(2);
    // The catcher lives on this function's stack, so it must leave the notification centre before
    // the function ends.
    eng::NotificationCenter::getInstance().removeAllObservers(&catcher);
    EXPECT_NE(http->requests().at(0).url.find("/Task/GetTaskAward?sign="), std::string::npos);
    EXPECT_EQ(catcher.count, 1);
    EXPECT_EQ(catcher.gold, 500);
    EXPECT_EQ(catcher.avatar, 7);
    // The reply names no balance: the 500 gold of the task's own reward is added to the 100 held.
    EXPECT_EQ(Global::instance()->UserInfo->Gold, 600);
    // Only the id of a negative next task is kept.
    EXPECT_EQ(Global::instance()->TaskInfo.TaskSortID, -1);
    EXPECT_EQ(Global::instance()->TaskInfo.TaskStory[0], '\0');
    // The record already holds the next task, and this call makes the open panel show it.
    panel->UpdateTaskInfo();
    EXPECT_EQ(bubble(panel), "亲,今天的任务已经全部完成,请明天继续哦...");
}

TEST_F(Panels, MalformedClaimReplyChangesNothingLoudly) {
    setTask(3, "故事", "赢", 1, true, 0);
    eng::Layer* root = runRoot(eng::Layer::create());
    TaskLayer* panel = TaskLayer::create();
    root->addChild(panel);
    // The reply reports success, so it is handled as a granted claim, but its data is an array
    // with no fields to look up.
    http->queueAnswer(200, R"({"Success":1,"Compress":0,"Data":[1,2,3]})");
    panel->OnBtnTaskComplete(nullptr);
    steps(2);
    // Not an object: the next record is empty rather than a crash.
    EXPECT_EQ(Global::instance()->TaskInfo.TaskSortID, 0);
}

TEST_F(Panels, TaskPanelPhotograph) {
    // The task is open, so the first half of the story is shown, and a price of 20 against 100
    // diamonds brings the quick button into the picture.
    setTask(3, "今天去%scene%露一手吧!|干得漂亮!", "在%scene%中获胜", 2, false, 20);
    Global::instance()->UserInfo->Diamond = 100;
    eng::Layer* root = sceneWithBackground();
    root->addChild(TaskLayer::create());
    steps(2);
    ddztest::expectGoldenFrame("ui_widgets", "task_panel");
}

}  // namespace
}  // namespace widgettest
