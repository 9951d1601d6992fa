// The customer-service conversation over the test web service: the byte-length rule of a message, a text
// with the query's own characters reaching the service as typed, the conversation laid out under the
// welcome, the bubbles' width bounds, and a refused message kept in the box.
#include "engine/text/LabelTTF.h"
#include "engine/scene/Scale9Sprite.h"
#include "tests/lobby/HelpFixture.h"

namespace halltest {
namespace {

// Drives the customer-service page through its own handlers and checks what the user sees against
// what the test web service took. Most tests open the page from a logged-in hall, type and send
// through the helper here, then compare the box, the toast, the service's record and the laid-out
// messages. The bubble tests skip the page and build messages directly, so they load the sprite
// sheet themselves. Replies the service is to give must be scripted before the step that asks for
// them, since opening the page already fetches the list.
class FeedBack : public HelpTest {
protected:
    // Types a text into the box and presses send; the page settles with every answer in.
    void send(FeedBackLayer* page, const std::string& text) {
        // The handler is called directly with the send button's item, so no touch is involved; the
        // text has to be in the box before that call.
        page->getEditBox()->setText(text);
        page->onSend(page->MenuItem(FeedBackLayer::kTagSend));
        settle();
        advance(0.3f);
    }
};

// The limit lies between eight and nine bytes of UTF-8. Two Chinese characters make 2 x 3 = 6
// bytes and are refused, while three make 9 and pass, although "12345678" has more characters and
// fails.
TEST_F(FeedBack, TheLengthRuleCountsBytes) {
    MainScene* hall = hallOfUser();
    FeedBackLayer* page = openFeedBack(hall);
    ASSERT_NE(page, nullptr);
    struct Case {
        const char* text;
        const char* toast;  // "<none>": sent
    } const cases[] = {
        {"", FeedBackLayer::kEmptyTip},
        {"1", FeedBackLayer::kShortTip},
        {"12345678", FeedBackLayer::kShortTip},
        {"一二", FeedBackLayer::kShortTip},  // six bytes
        {"123456789", "<none>"},
        {"三个字", "<none>"},  // nine bytes
    };
    // Kept newest first to match the order in which the service's record is compared. Comparing it
    // after each case also proves that a refused text never reached the service.
    std::vector<std::string> sent;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Toast::dismiss(page);
        const int presses = sound.presses;
        send(page, c.text);
        EXPECT_EQ(sound.presses, presses + 1);
        EXPECT_EQ(toastOf(page), c.toast);
        if (std::string(c.toast) == "<none>") {
            sent.insert(sent.begin(), c.text);
            EXPECT_EQ(page->getEditBox()->getText(), "") << "a sent message leaves the box";
        } else {
            EXPECT_EQ(page->getEditBox()->getText(), c.text) << "a refused text stays to be finished";
        }
        EXPECT_EQ(taken(), sent);
    }
    // The last case was sent and raised no toast, so an empty message is refused once more to have
    // one whose duration can be read.
    page->getEditBox()->setText("");
    send(page, "");
    auto* toast = dynamic_cast<Toast*>(page->getChildByTag(ui::kTagToast));
    ASSERT_NE(toast, nullptr);
    EXPECT_FLOAT_EQ(toast->getDuration(), FeedBackLayer::kToastSeconds);
}

TEST_F(FeedBack, TheQuerysOwnCharactersReachTheServiceAsTyped) {
    MainScene* hall = hallOfUser();
    FeedBackLayer* page = openFeedBack(hall);
    ASSERT_NE(page, nullptr);
    // Unescaped, "&" would end the value after "a", "#" would cut off the rest, and "+" would be
    // read as a space.
    const std::string text = "a&b=c#d 100%+金币没到?";
    send(page, text);
    EXPECT_EQ(taken(), std::vector<std::string>{text});
    EXPECT_EQ(hits("/Other/FeedBack"), 1);
    // Taken: the list is fetched again and shows the message as the user's own, under the welcome.
    EXPECT_EQ(hits("/Other/GetFeedBackList"), 2);
    const std::vector<FeedBackMsg*> shown = messages(page);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(textOf(shown[0]), text);
    EXPECT_EQ(shown[0]->getAnchorPoint(), eng::Point(1, 0));
    // With the anchor at x = 1 the position is the message's right edge, so this puts it flush
    // with the right side of the view.
    EXPECT_FLOAT_EQ(shown[0]->getPositionX(), page->getScrollView()->getViewSize().width);
    EXPECT_EQ(textOf(shown[1]), FeedBackLayer::kWelcome);
}

TEST_F(FeedBack, AnEmptyConversationShowsOnlyTheWelcomeAtTheTop) {
    MainScene* hall = hallOfUser();
    FeedBackLayer* page = openFeedBack(hall);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->getEntranceKind(), CTopLayer::kEntranceSlide);
    const std::vector<FeedBackMsg*> shown = messages(page);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(textOf(shown[0]), FeedBackLayer::kWelcome);
    EXPECT_EQ(shown[0]->getAnchorPoint(), eng::Point(0, 0));
    EXPECT_EQ(shown[0]->getPosition(), eng::Point(0, 0));
    MyScrollView* view = page->getScrollView();
    const float total = shown[0]->getContentSize().height;
    EXPECT_FLOAT_EQ(view->getContentSize().height, total);
    // The content is shorter than the view, so a positive offset lifts it to the top. With a list
    // height of 600 and a total of 100 the offset is 460 and the content's top 560, in a view 570
    // high.
    EXPECT_FLOAT_EQ(view->getContentOffset().y, page->getListHeight() - 40 - total);
    // Its top lies 10 points under the view's top.
    EXPECT_FLOAT_EQ(view->getContentOffset().y + total, view->getViewSize().height - 10);
}

TEST_F(FeedBack, MessagesStackUpwardInReplyOrderWithTheServiceOnTheLeft) {
    web->script("/Other/GetFeedBackList",
                R"("data": [{"IsSelf": 0, "Content": "已为您补发", "FeedTime": "2015-03-02 10:00"},)"
                R"({"IsSelf": 1, "Content": "我的金币没到账", "FeedTime": "2015-03-01 12:00"}])");
    MainScene* hall = hallOfUser();
    FeedBackLayer* page = openFeedBack(hall);
    ASSERT_NE(page, nullptr);
    const std::vector<FeedBackMsg*> shown = messages(page);
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(textOf(shown[0]), "已为您补发");
    EXPECT_EQ(shown[0]->getAnchorPoint(), eng::Point(0, 0));
    EXPECT_EQ(textOf(shown[1]), "我的金币没到账");
    EXPECT_EQ(shown[1]->getAnchorPoint(), eng::Point(1, 0));
    // Anchors are at the bottom, so each message's y is the sum of the heights below it: heights
    // of 100 and 120 give 0, 100 and 220. The first entry of the reply lies lowest and the welcome
    // highest.
    EXPECT_FLOAT_EQ(shown[1]->getPositionY(), shown[0]->getContentSize().height);
    EXPECT_FLOAT_EQ(shown[2]->getPositionY(), shown[1]->getPositionY() + shown[1]->getContentSize().height);
    auto* time = dynamic_cast<eng::LabelTTF*>(shown[1]->getChildByTag(FeedBackMsg::kTagTime));
    ASSERT_NE(time, nullptr);
    EXPECT_EQ(time->getString(), "2015-03-01 12:00");

    // A failed fetch shows the messages held so far; a refused one changes nothing.
    web->script("/Other/GetFeedBackList", R"("mode": "status")");
    page->getFeedBack();
    settle();
    EXPECT_EQ(messages(page).size(), 3u);
    web->script("/Other/GetFeedBackList", R"("mode": "fail", "msgno": 7)");
    // Taken after the failed fetch, so the comparison covers the refusal alone.
    MyScrollView* before = page->getScrollView();
    page->getFeedBack();
    settle();
    EXPECT_EQ(page->getScrollView(), before) << "a refusal rebuilds nothing";
    EXPECT_EQ(messages(page).size(), 3u);
}

TEST_F(FeedBack, BubbleWidthStaysWithinItsBounds) {
    eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("feedback.plist");
    const std::string longText(400, 'w');
    // Equal bounds demand an exact width. The 400 letters have no space, so they wrap only if a
    // line can break inside a word; the last case offers a space to break at.
    struct Case {
        int isSelf;
        std::string text;
        float min, max;
        bool wraps;
    } const cases[] = {
        {1, "短", FeedBackMsg::kMinBubble, FeedBackMsg::kMinBubble, false},
        {0, "", FeedBackMsg::kMinBubble, FeedBackMsg::kMinBubble, false},
        {0, "这是一条十二个字的消息哦", 300, 599, false},
        {1, longText, FeedBackMsg::kMaxBubble, FeedBackMsg::kMaxBubble, true},
        {0, std::string(60, 'x') + " " + std::string(60, 'y'), FeedBackMsg::kMaxBubble,
         FeedBackMsg::kMaxBubble, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        FeedBackMsg* msg = FeedBackMsg::create(c.isSelf, c.text.c_str(), "t");
        ASSERT_NE(msg, nullptr);
        const eng::Size bubble = msg->getBubble()->getContentSize();
        EXPECT_GE(bubble.width, c.min);
        EXPECT_LE(bubble.width, c.max);
        EXPECT_EQ(msg->getText()->lines().size() > 1, c.wraps);
        // The bubble's width is capped, so it would not reveal a line that runs past the wrap
        // width; each line is measured by itself.
        for (const std::string& line : msg->getText()->lines())
            EXPECT_LE(eng::LabelTTF::measureWidth(line, 30), FeedBackMsg::kWrapWidth);
        // The margins add up: a text 36 high gives a bubble of 76 and a message of 126; a frame 80
        // wide beside a bubble of 330 gives a message 430 wide.
        EXPECT_FLOAT_EQ(bubble.height, msg->getText()->getContentSize().height + 40);
        const float frame = msg->getChildByTag(FeedBackMsg::kTagFrame)->getContentSize().width;
        EXPECT_FLOAT_EQ(msg->getContentSize().width, frame + 20 + bubble.width);
        EXPECT_FLOAT_EQ(msg->getContentSize().height, bubble.height + 50);
    }
    // The width function alone: no text gets the minimum, 300 gets 30 points of padding, and a
    // full line reaches the maximum.
    EXPECT_FLOAT_EQ(FeedBackMsg::bubbleWidth(0), FeedBackMsg::kMinBubble);
    EXPECT_FLOAT_EQ(FeedBackMsg::bubbleWidth(300), 330);
    EXPECT_FLOAT_EQ(FeedBackMsg::bubbleWidth(FeedBackMsg::kWrapWidth), FeedBackMsg::kMaxBubble);
}

TEST_F(FeedBack, TheOwnMessageShowsTheUsersHeadCutAndTheArrowMirrored) {
    eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("feedback.plist");
    logIn();
    // Set before the message is created, because the head is already in place when create returns.
    Global::instance()->UserInfo->AvatarID = 1;
    FeedBackMsg* own = FeedBackMsg::create(1, "我的消息", "t");
    ASSERT_NE(own, nullptr);
    auto* head = dynamic_cast<eng::Sprite*>(
        own->getChildByTag(FeedBackMsg::kTagFrame)->getChildByTag(FeedBackMsg::kTagAvatar));
    ASSERT_NE(head, nullptr);
    // The texture rectangle is the cut before scaling; the side seen on screen is the cut times
    // the scale.
    EXPECT_EQ(head->getTextureRect().size, eng::Size(FeedBackMsg::kHeadCut, FeedBackMsg::kHeadCut));
    EXPECT_FLOAT_EQ(head->getScale(), FeedBackMsg::kHeadScale);
    EXPECT_TRUE(own->getArrow()->isFlipX());
    const float b = own->getBubble()->getContentSize().width;
    // Mirrored in place, the arrow ends 15 points inside the bubble's right end.
    EXPECT_FLOAT_EQ(own->getArrow()->boundingBox().getMaxX(), b - 15);
    FeedBackMsg* service = FeedBackMsg::create(0, "客服", "t");
    EXPECT_FALSE(service->getArrow()->isFlipX());
    // The service's bubble stands beside its frame, so its own position is added, whereas the
    // user's bubble above is measured from 0.
    EXPECT_FLOAT_EQ(service->getArrow()->boundingBox().getMinX(), service->getBubble()->getPositionX() + 15);
}

TEST_F(FeedBack, ARefusedMessageGoesBackIntoTheBox) {
    MainScene* hall = hallOfUser();
    FeedBackLayer* page = openFeedBack(hall);
    ASSERT_NE(page, nullptr);
    for (const char* mode : {R"("mode": "fail")", R"("mode": "status")", R"("mode": "garbage")"}) {
        SCOPED_TRACE(mode);
        web->script("/Other/FeedBack", mode);
        // Opening the page has already fetched the list, so the count is compared with this value
        // and not with zero.
        const int lists = hits("/Other/GetFeedBackList");
        eng::LogCapture log;
        // Eight characters are 24 bytes, well past the length rule, so the refusal comes from the
        // service's answer and not from the page's own check.
        send(page, "这条消息没有送到");
        EXPECT_EQ(page->getEditBox()->getText(), "这条消息没有送到");
        EXPECT_EQ(log.count("not taken"), 1);
        EXPECT_EQ(hits("/Other/GetFeedBackList"), lists) << "nothing was taken: the list is not fetched";
        EXPECT_TRUE(taken().empty());
    }
    // The clear button empties the box.
    page->onDel(page->MenuItem2(FeedBackLayer::kTagDelete));
    EXPECT_EQ(page->getEditBox()->getText(), "");
}

TEST_F(FeedBack, TheClearButtonWinsOverTheBoxUnderIt) {
    MainScene* hall = hallOfUser();
    FeedBackLayer* page = openFeedBack(hall);
    ASSERT_NE(page, nullptr);
    page->getEditBox()->setText("要清掉的字");
    eng::MenuItem* del = page->MenuItem2(FeedBackLayer::kTagDelete);
    ASSERT_NE(del, nullptr);
    // The button lies within the box's horizontal extent, so a tap on its centre could go to
    // either. A real touch is injected here, because calling the handler directly would not show
    // which of them receives it.
    EXPECT_LT(page->getEditBox()->boundingBox().getMinX(), del->boundingBox().getMinX());
    EXPECT_GT(page->getEditBox()->boundingBox().getMaxX(), del->boundingBox().getMaxX());
    tap(centreOf(del));
    EXPECT_EQ(page->getEditBox()->getText(), "");
}

}  // namespace
}  // namespace halltest
