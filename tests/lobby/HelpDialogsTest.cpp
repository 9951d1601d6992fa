// The hall's ranking, code and help entries and the two dialogs: each stacks its screen with the pop
// entrance and the press sound, logged in or not; the help dialog's feedback button only for a logged-in
// user; the call button hands the configured hotline to the Java side; the feedback page takes the help
// dialog's place on the hall.
#include "engine/widgets/MenuItem.h"
#include "game/ui/widgets/CRichColorLabel.h"
#include "tests/lobby/HelpFixture.h"

namespace halltest {
namespace {

using HelpDialogs = HelpTest;

// Each row builds its own hall and checks the stack straight after the press, before another frame
// runs, so an entry must stack its screen at once. A size of exactly 1 can be asked for because
// hallOfUser and hallOfNobody have closed whatever the entry itself opened.
TEST_F(HelpDialogs, TheHallsEntriesStackTheirScreensWithThePopEntrance) {
    struct Case {
        const char* entry;
        bool loggedIn;
        std::function<void(MainScene*)> press;
        std::function<bool(MainScene*)> stacked;
        bool sound;
    } const cases[] = {
        {"ranking button", true, [](MainScene* h) { h->menuTop(h); },
         [](MainScene* h) { return topLayer<TopLayer>(h) != nullptr; }, true},
        {"code", true, [](MainScene* h) { h->getToolBar()->menuCode(h->getToolBar()); },
         [](MainScene* h) { return topLayer<CodeLayer>(h) != nullptr; }, true},
        {"code", false, [](MainScene* h) { h->getToolBar()->menuCode(h->getToolBar()); },
         [](MainScene* h) { return topLayer<CodeLayer>(h) != nullptr; }, true},
        {"help", true, [](MainScene* h) { h->getToolBar()->menuHelp(h->getToolBar()); },
         [](MainScene* h) { return topLayer<CallHelpLayer>(h) != nullptr; }, true},
        {"help", false, [](MainScene* h) { h->getToolBar()->menuHelp(h->getToolBar()); },
         [](MainScene* h) { return topLayer<CallHelpLayer>(h) != nullptr; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.entry) + (c.loggedIn ? " logged in" : " nobody"));
        // A user left by the row before would turn a "nobody" row into a logged-in one.
        Global::instance()->LogOut();
        MainScene* hall = c.loggedIn ? hallOfUser() : hallOfNobody();
        // Counted once the hall stands, so only the sound of the press itself makes the
        // difference.
        const int presses = sound.presses;
        c.press(hall);
        EXPECT_EQ(sound.presses, presses + (c.sound ? 1 : 0));
        ASSERT_EQ(hall->getStack().size(), 1u);
        EXPECT_TRUE(c.stacked(hall));
        EXPECT_EQ(hall->getStack().back()->getEntranceKind(), CTopLayer::kEntrancePop);
        // Lets the requests a screen sent get their answers before the next row puts up another
        // hall.
        settle();
    }
}

// Goes by a real touch on the picture, where the test above calls the ranking button's handler.
TEST_F(HelpDialogs, TheRankingPictureOpensTheRankingAndCountsTheEvent) {
    MainScene* hall = hallOfUser();
    // Entering the hall may record events too; with these dropped, the count of 1 below belongs to
    // the tap.
    umeng::MobClickCpp::clearRecorded();
    tap(centreOf(hall->getEntryPicture(MainScene::kTargetRanking)));
    ASSERT_NE(topLayer<TopLayer>(hall), nullptr);
    EXPECT_EQ(topLayer<TopLayer>(hall)->getEntranceKind(), CTopLayer::kEntrancePop);
    EXPECT_EQ(analytics("event:RankingList"), 1);
    settle();
    // Asked only after settle, when the request has been answered. A reply that can't be read
    // gives -1 from hits, so it isn't mistaken for no request.
    EXPECT_EQ(hits("/Other/GetPriceRank"), 1);
}

// Being logged in is not enough: the third row has a user whose UserID is 0 and gets no button
// either.
TEST_F(HelpDialogs, TheFeedBackButtonIsOnlyForALoggedInUser) {
    struct Case {
        const char* who;
        bool logIn;
        int userId;
        bool feedBack;
    } const cases[] = {
        {"nobody", false, 0, false},
        {"logged in", true, 1001, true},
        {"logged in with user 0", true, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.who);
        Global::instance()->LogOut();
        if (c.logIn) {
            logIn();
            // Has to come before create, as the buttons are looked up on the new dialog with no
            // frame in between.
            Global::instance()->UserInfo->UserID = c.userId;
        }
        CallHelpLayer* help = CallHelpLayer::create();
        ASSERT_NE(help, nullptr);
        EXPECT_EQ(help->MenuItem(CallHelpLayer::kTagFeedBack) != nullptr, c.feedBack);
        ASSERT_NE(help->MenuItem(CallHelpLayer::kTagCallHelp), nullptr);
        const eng::Point frame = help->GetFrame()->getPosition();
        // The two buttons stand 160 to either side of the frame's position and 185 below it. The
        // call button keeps its place on the right when the feedback button is missing.
        EXPECT_EQ(help->MenuItem(CallHelpLayer::kTagCallHelp)->getPosition(), frame + eng::Point(160, -185));
        if (c.feedBack) {
            EXPECT_EQ(help->MenuItem(CallHelpLayer::kTagFeedBack)->getPosition(),
                      frame + eng::Point(-160, -185));
        }
    }
}

TEST_F(HelpDialogs, TheCallButtonHandsTheConfiguredHotlineToTheJavaSide) {
    // Set before the dialog is created, since its text is read right afterwards and has to name
    // this number.
    cfg::GameConfig::shared().set("about.service_phone", "400-123-4567");
    CallHelpLayer* help = CallHelpLayer::create();
    ASSERT_NE(help, nullptr);
    // The service text names the same number.
    std::string shown;
    // The rich label keeps its text in several child labels, so the pieces are joined before the
    // number is searched for.
    for (eng::Node* child : help->getText()->getChildren())
        if (auto* piece = dynamic_cast<eng::LabelTTF*>(child)) shown += piece->getString();
    EXPECT_NE(shown.find("客服热线: 400-123-4567"), std::string::npos) << shown;
    // A number made of format specifiers shows that it is put in as plain text: "%d%s" has to come
    // out unchanged.
    EXPECT_EQ(CallHelpLayer::serviceText("%d%s"),
              "        亲,有任何游戏上或充值上的问题, 您可以通过用\n户反馈给我们的客服留言, "
              "也可以直接拨打客服热线。"
              "\n\n客服热线: %d%s\n服务时间: 周一至周五  9:00-17:00")
        << "the number fills the text as it stands";
    const int presses = sound.presses;
    // Through the menu item the press sound plays and the call goes out; the handler called
    // directly below only places the call. That makes two calls but one sound.
    help->MenuItem(CallHelpLayer::kTagCallHelp)->activate();
    EXPECT_EQ(calling.calls, std::vector<std::string>{"400-123-4567"});
    EXPECT_EQ(sound.presses, presses + 1);
    help->OnBtnCallHelp(nullptr);
    EXPECT_EQ(sound.presses, presses + 1) << "a call by code plays nothing";
    EXPECT_EQ(calling.calls.size(), 2u);
    // The configuration is shared by the whole process, so the test's number must not stay in it.
    cfg::GameConfig::shared().set("about.service_phone", "400-000-0000");
}

TEST_F(HelpDialogs, TheFeedBackPageReplacesTheHelpDialogOnTheHall) {
    MainScene* hall = hallOfUser();
    FeedBackLayer* page = openFeedBack(hall);
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(hall->getStack().size(), 1u) << "the help dialog is gone from the hall's stack";
    EXPECT_EQ(page->getParent(), hall);
    EXPECT_EQ(page->getEntranceKind(), CTopLayer::kEntranceSlide);
    EXPECT_TRUE(page->wantsMask());
    bool dialogLeft = true;
    // Leaving the stack and leaving the hall's children are separate things, so the children are
    // searched as well for a dialog that is still attached.
    for (eng::Node* child : hall->getChildren())
        dialogLeft = dialogLeft && !dynamic_cast<CallHelpLayer*>(child);
    EXPECT_TRUE(dialogLeft) << "removed once its exit has run";
    EXPECT_EQ(hits("/Other/GetFeedBackList"), 1);
    // Closing the page goes back to the hall, not to the dialog.
    page->onClose(page->MenuItem(FeedBackLayer::kTagClose));
    // The page leaves the stack by way of its exit, which needs these frames.
    advance(0.6f);
    EXPECT_TRUE(hall->getStack().empty());
}

TEST_F(HelpDialogs, TheCodeDialogShowsItsPictureAndTip) {
    CodeLayer* code = CodeLayer::create();
    ASSERT_NE(code, nullptr);
    EXPECT_EQ(code->GetFrameKind(), 2);
    const eng::Point frame = code->GetFrame()->getPosition();
    auto* picture = dynamic_cast<eng::Sprite*>(code->getChildByTag(CodeLayer::kTagPicture));
    auto* tip = dynamic_cast<eng::Sprite*>(code->getChildByTag(CodeLayer::kTagTip));
    ASSERT_NE(picture, nullptr);
    ASSERT_NE(tip, nullptr);
    // A sprite that exists can still be a placeholder, so the null checks above don't settle this.
    EXPECT_FALSE(picture->isPlaceholder());
    EXPECT_FALSE(tip->isPlaceholder());
    // Offsets are taken from the frame, so moving the whole dialog doesn't break the test: the
    // picture is 140 to the left and 5 lower, the tip 220 to the right at the same height.
    EXPECT_EQ(picture->getPosition(), frame + eng::Point(-140, -5));
    EXPECT_EQ(tip->getPosition(), frame + eng::Point(220, 0));
}

}  // namespace
}  // namespace halltest
