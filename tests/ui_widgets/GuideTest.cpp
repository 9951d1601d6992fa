// The tutorial tip: closing by touch or only by its buttons, the actions on the opener, the
// mirrored layout and the hand on a picture button.
#include <gtest/gtest.h>

#include "engine/scene/Sprite.h"
#include "game/ui/widgets/CRichColorLabel.h"
#include "game/ui/widgets/GuideLayer.h"
#include "game/ui/widgets/MyMenuItemSprite.h"
#include "tests/ui/UiTestLayers.h"
#include "tests/ui_widgets/WidgetFixture.h"

namespace widgettest {
namespace {

// Exercises the tutorial tip on a new root layer for every test. The layout tests only build the
// tip and read its positions, while the others add it with AddTopLayer, step thirty frames to let
// the pop entrance run, and then drive it by tap, by the back key or by calling a click handler
// directly. The root records the actions that reach it in its actions list, which is how a test
// tells a plain close from a button's work.
class Guide : public WidgetFixture {
protected:
    void SetUp() override {
        WidgetFixture::SetUp();
        root = runRoot(uitest::Root::create());
    }
    static CRichColorLabel* label(const char* text) {
        CRichColorLabel* l = CRichColorLabel::create("Arial", 30);
        l->AddString(text, eng::Color3B(255, 255, 255), 0);
        return l;
    }
    // With right false the selector is null and the tip gets no right button, although the picture
    // name for it is still passed.
    GuideLayer* twoButtons(enBROKER_POSITION side, bool right) {
        return GuideLayer::create(side, label("标题"), label("说明"), callfuncOU_selector(uitest::Root::onOk),
                                  right ? callfuncOU_selector(uitest::Root::onCancel) : nullptr,
                                  "all_sure_0.png", "all_cancel_0.png");
    }
    uitest::Root* root = nullptr;
};

TEST_F(Guide, TouchOffTheButtonsClosesWithoutAction) {
    GuideLayer* g = twoButtons(BROKER_LEFT, true);
    ASSERT_NE(g, nullptr);
    root->AddTopLayer(g, CTopLayer::kEntrancePop, nullptr, true);
    steps(30);
    // Back is tried before the touch, while the tip is still open, because a closing tip could not
    // show that back was ignored.
    back();
    EXPECT_FALSE(g->isClosing());
    tap(eng::Point(1200, 700));
    EXPECT_TRUE(g->isClosing());
    EXPECT_TRUE(root->actions.empty());
}

TEST_F(Guide, KeepOpenWaitsForAButtonWhoseActionRunsOnTheOpener) {
    GuideLayer* g = twoButtons(BROKER_LEFT, true);
    // Set before the tip is shown, so the tap and the back key below both find it already in
    // force.
    g->m_bKeepOpen = true;
    root->AddTopLayer(g, CTopLayer::kEntrancePop, nullptr, true);
    steps(30);
    tap(eng::Point(1200, 700));
    back();
    EXPECT_FALSE(g->isClosing());
    g->onRightClick(g->getRightButton());
    EXPECT_TRUE(g->isClosing());
    EXPECT_EQ(root->actions, (std::vector<std::string>{"cancel:s0"}));
    EXPECT_EQ(sound.presses, 1);
}

TEST_F(Guide, LayoutOfTheButtonsOnEitherSide) {
    GuideLayer* one = twoButtons(BROKER_LEFT, false);
    eng::Point board = one->getBoard()->getPosition();
    EXPECT_EQ(one->getRightButton(), nullptr);
    // Offsets are measured from the board's position, and on the left side they are positive
    // because the board extends to the right of it.
    EXPECT_EQ(one->getLeftButton()->getPosition(), board + eng::Point(290, 110));

    GuideLayer* two = twoButtons(BROKER_RIGHT, true);
    board = two->getBoard()->getPosition();
    // Anchored at its bottom right corner, the board lies left of its position, so both button
    // offsets turn negative: -610 and -340, 270 points apart.
    EXPECT_EQ(two->getBoard()->getAnchorPoint(), eng::Point(1, 0));
    EXPECT_EQ(two->getLeftButton()->getPosition(), board + eng::Point(-610, 110));
    EXPECT_EQ(two->getRightButton()->getPosition(), board + eng::Point(-340, 110));
    EXPECT_TRUE(two->getBroker()->isFlipX());
}

TEST_F(Guide, RightSideMovedAgainEndsAnchoredAtFourTenths) {
    GuideLayer* g = twoButtons(BROKER_RIGHT, true);
    EXPECT_FLOAT_EQ(g->getBroker()->getAnchorPoint().x, 0.6f);
    eng::Point before = g->getBrokerPosition();
    g->setBrokerPositionOffset(eng::Point(-10, 5));
    // The second placement changes the anchor from 0.6 to 0.4, while the position below moves by
    // exactly the offset. Code that reads the anchor must not take it as fixed.
    EXPECT_FLOAT_EQ(g->getBroker()->getAnchorPoint().x, 0.4f);
    EXPECT_EQ(g->getBrokerPosition(), before + eng::Point(-10, 5));
}

// A broker placed below the screen's bottom edge keeps the board, and its buttons, on the screen.
TEST_F(Guide, ABrokerBelowTheScreenKeepsItsBoardOnIt) {
    GuideLayer* g = twoButtons(BROKER_RIGHT, true);
    g->setBrokerPosition(eng::Point(1080, -20));
    EXPECT_EQ(g->getBrokerPosition(), eng::Point(1080, -20));
    EXPECT_EQ(g->getBoard()->getPosition(), eng::Point(1080, 0));
    // The buttons follow the board and not the broker: y is 0 + 110, where the broker's -20 would
    // have given 90.
    EXPECT_EQ(g->getLeftButton()->getPosition(), eng::Point(1080 - 610, 110));
    // Above the edge the board follows the broker again, so 40 gives 40 where -20 gave 0.
    g->setBrokerPosition(eng::Point(1080, 40));
    EXPECT_EQ(g->getBoard()->getPosition(), eng::Point(1080, 40));
}

TEST_F(Guide, HandSitsOnThePictureButton) {
    eng::Sprite* picture = eng::Sprite::createWithSpriteFrameName("all_sure_0.png");
    picture->setAnchorPoint(eng::Point(1, 1));
    picture->setPosition(900, 500);
    picture->setScale(0.8f);
    eng::Size size = picture->getContentSize();
    GuideLayer* g = GuideLayer::create(BROKER_LEFT, label("标题"), nullptr, picture,
                                       callfuncOU_selector(uitest::Root::onOk), "");
    ASSERT_NE(g, nullptr);
    ASSERT_NE(g->getHand(), nullptr);
    EXPECT_EQ(g->getCircleButton()->getPosition(), eng::Point(900, 500));
    // The anchor (1, 1) makes the position the picture's top right corner, so its middle is half
    // the scaled size to the left and below. A picture 100 points wide would put the hand at 900 -
    // 40 = 860.
    EXPECT_FLOAT_EQ(g->getHand()->getPositionX(), 900 - size.width * 0.8f / 2);
    EXPECT_FLOAT_EQ(g->getHand()->getPositionY(), 500 - size.height * 0.8f / 2);
    root->AddTopLayer(g, CTopLayer::kEntrancePop, nullptr, true);
    steps(30);
    g->onCircleClick(g->getCircleButton());
    EXPECT_EQ(root->actions, (std::vector<std::string>{"ok:s0"}));
}

}  // namespace
}  // namespace widgettest
