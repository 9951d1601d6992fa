// The layer stack: priorities, z-orders, mask, delayed pushes, back key, closing and replacing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/TouchDispatcher.h"
#include "engine/text/LabelTTF.h"
#include "game/ui/InfoDialog.h"
#include "game/ui/UiTags.h"
#include "tests/ui/UiFixture.h"
#include "tests/ui/UiTestLayers.h"

namespace uitest {
namespace {

// Pushes plain panels and message boxes onto a root layer, or onto each other, and checks who
// hears a touch, what is drawn on top, and when a closed layer really leaves. Closing has two
// stages: CloseLayer marks the layer and takes it off the stack, and the node leaves its parent
// some frames later, after any exit animation. Tests therefore advance frames between closing a
// layer and checking its parent, and hold an extra reference to layers they read after that. A
// lower touch priority number hears touches earlier.
class LayerStack : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        root = runRoot(Root::create());
    }
    // Stacks a new panel on `on`, or on the root when that is null. The panel belongs to the layer
    // it was pushed onto, so a test that reads it after it closes wraps the call in keep().
    Panel* push(int entrance, bool mask = true, eng::SEL_CallFunc close = nullptr, CTopLayer* on = nullptr) {
        Panel* p = Panel::create();
        (on ? on : root)->AddTopLayer(p, entrance, close, mask);
        return p;
    }
    InfoDialog* mustDialog(CTopLayer* on) {
        return dynamic_cast<InfoDialog*>(on->getChildByTag(ui::kTagMustDialog));
    }
    // Keeps a layer alive past its removal, so that the test can look at it afterwards.
    template <typename T>
    T* keep(T* layer) {
        layer->retain();
        kept.push_back(layer);
        return layer;
    }
    void TearDown() override {
        // Gives back the references taken by keep() before the fixture takes the rest down.
        for (eng::Ref* r : kept) r->release();
        UiFixture::TearDown();
    }

    Root* root = nullptr;
    std::vector<eng::Ref*> kept;
};

// Each place in the stack is 128 further ahead: -129, then -129 - 128 = -257, then -385. The
// z-order is 100000 minus the priority, so touch order and drawing order agree. Closing the middle
// layer does not renumber the others.
TEST_F(LayerStack, ThreePushesGetPrioritiesAndZOrdersThatSurviveClosingTheMiddle) {
    Panel* layers[3] = {push(0), keep(push(0)), push(0)};
    const int priority[3] = {-129, -257, -385};
    const int z[3] = {100129, 100257, 100385};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(layers[i]->getTouchPriority(), priority[i]) << i;
        EXPECT_EQ(layers[i]->getZOrder(), z[i]) << i;
    }
    EXPECT_TRUE(layers[1]->CloseLayer());
    EXPECT_EQ(root->getStack().size(), 2u);
    EXPECT_EQ(layers[0]->getTouchPriority(), -129);
    EXPECT_EQ(layers[2]->getTouchPriority(), -385);
    EXPECT_EQ(layers[2]->getZOrder(), 100385);
    steps(2);
    EXPECT_EQ(layers[1]->getParent(), nullptr);
}

// A screen on the root opened a dialog of its own, then the scene tells something over both (as a new
// title over the coach screen's talent dialog): what is drawn on top hears the touch, its menus included.
TEST_F(LayerStack, ALayerStackedOverAScreensOwnDialogHearsTouchesFirst) {
    // Nesting adds up: the dialog on the screen gets -129 - 129 = -258. By its place as second on
    // the root the pop-up would get -257 and hear touches after that dialog, so it has to be moved
    // ahead of the deepest layer nested beneath it.
    Panel* screen = push(0);
    Panel* dialog = push(0, true, nullptr, screen);
    Panel* nested = push(0, true, nullptr, dialog);
    Panel* popup = push(0, false);
    advance(0.1f);
    tap(eng::Point(100, 100));
    EXPECT_EQ(popup->touches, 1);
    EXPECT_EQ(nested->touches + dialog->touches + screen->touches, 0);
    // A menu of a layer hears touches one step ahead of it: the pop-up's is still behind none of them.
    EXPECT_LT(popup->getTouchPriority() - 1, nested->getTouchPriority() - 1);
    // With no stacks of their own below it, a layer keeps the priority of its place.
    EXPECT_EQ(screen->getTouchPriority(), -129);
    EXPECT_EQ(dialog->getTouchPriority(), -258);
}

TEST_F(LayerStack, MaskStaysWhileAnyStackedLayerAskedForIt) {
    EXPECT_FALSE(root->IsColorLayerVisible());
    Panel* masked = push(0, true);
    Panel* plain = push(0, false);
    EXPECT_TRUE(root->IsColorLayerVisible());
    // Closing a layer that never asked for the mask must not switch it off while `masked` is still
    // stacked.
    plain->CloseLayer();
    EXPECT_TRUE(root->IsColorLayerVisible());
    masked->CloseLayer();
    EXPECT_FALSE(root->IsColorLayerVisible());
    EXPECT_EQ(root->getColorLayer()->getZOrder(), ui::kZMask);
}

// Touches are claimed from the moment of the push, so nothing underneath can be pressed during the
// second of waiting. The layer appears after 1 second and slides down to y 0: at 1.05 it is still
// above, at 1.35 it has arrived.
TEST_F(LayerStack, DelayedPushStaysHiddenButClaimsEveryTouch) {
    Panel* p = Panel::create();
    root->AddTopLayerDelay(p, 2, 1.0f, nullptr, true);
    advance(0.5f);
    EXPECT_FALSE(p->isVisible());
    tap(eng::Point(100, 100));
    EXPECT_EQ(p->touches, 1);
    EXPECT_EQ(root->touches, 0);
    advance(0.55f);
    EXPECT_TRUE(p->isVisible());
    EXPECT_GT(p->getPositionY(), 0) << "the slide has only begun";
    advance(0.3f);
    EXPECT_EQ(p->getPositionY(), 0);
}

TEST_F(LayerStack, OnePressOfTheBackKeyClosesOneLevel) {
    Panel* panel = keep(push(0));
    panel->showMustDialog("?", nullptr, nullptr, true);
    InfoDialog* dialog = keep(mustDialog(panel));
    ASSERT_NE(dialog, nullptr);
    back();
    EXPECT_TRUE(dialog->isClosing());
    EXPECT_FALSE(panel->isClosing());
    // The closed dialog gets two frames to leave, so that the next press finds the panel on top.
    steps(2);
    back();
    EXPECT_TRUE(panel->isClosing());
    steps(2);
    back();  // the scene never closes
    EXPECT_EQ(root->getParent()->getChildrenCount(), 1u);
    EXPECT_FALSE(root->isClosing());
}

// The overlay's delay is 1 second and no time passes before the first press, so the key is blocked
// even while the overlay has yet to show its picture.
TEST_F(LayerStack, BackKeyIsIgnoredWhileTheWaitingOverlayIsUp) {
    Panel* panel = keep(push(0));
    panel->showWaitingProcess(1, 10, nullptr);
    back();
    EXPECT_FALSE(panel->isClosing());
    panel->hideWaitingProcess(false);
    back();
    EXPECT_TRUE(panel->isClosing());
}

// Entrance 1 has an exit animation, so the second call comes while the layer is still on its way
// out. It returns false and must not run onClosed again.
TEST_F(LayerStack, ClosingTwiceClosesOnceAndRunsTheCloseActionOnce) {
    Panel* p = keep(push(1, true, callfunc_selector(Root::onClosed)));
    EXPECT_TRUE(p->CloseLayer());
    EXPECT_FALSE(p->CloseLayer());
    advance(0.5f);
    EXPECT_EQ(root->closed, 1);
    EXPECT_EQ(p->getParent(), nullptr);
}

// The return value is the number of layers left open. Two of the four are locked, so a plain call
// leaves 2 and a forced one 0.
TEST_F(LayerStack, CloseAllLayerCountsLockedLayersUnlessForced) {
    struct Case {
        bool force;
        int left;
    } cases[] = {{false, 2}, {true, 0}};
    for (const Case& c : cases) {
        push(0);
        push(0)->LockLayer(true);
        push(0);
        push(0)->LockLayer(true);
        EXPECT_EQ(root->CloseAllLayer(c.force), c.left) << c.force;
        // Forces out the locked layers of the first case, so the next one starts with an empty
        // stack.
        root->CloseAllLayer(true);
        steps(2);
    }
}

TEST_F(LayerStack, LockedLayerRefusesToClose) {
    Panel* p = push(0);
    p->LockLayer(true);
    EXPECT_FALSE(p->CloseLayer());
    back();
    EXPECT_FALSE(p->isClosing());
}

// Being replaced is not an answer: the first box closes without running its OK or its cancel
// action. The new one has the fixed modal priority, not one worked out from its place in the
// stack.
TEST_F(LayerStack, SecondMustDialogReplacesTheFirstWithoutItsActions) {
    root->showMustDialog("one", callfuncOU_selector(Root::onOk), callfuncOU_selector(Root::onCancel), false);
    InfoDialog* first = keep(mustDialog(root));
    root->showMustDialog("two", callfuncOU_selector(Root::onOk), nullptr, false);
    InfoDialog* second = mustDialog(root);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_TRUE(first->isClosing());
    EXPECT_TRUE(root->actions.empty());
    EXPECT_EQ(second->getTouchPriority(), ui::kPriorityModal);
}

// No frame runs between the three calls, so a box that is already closing must neither be found by
// the tag nor be taken for the open one.
TEST_F(LayerStack, ThirdMustDialogInOneFrameLeavesOnlyItselfOpen) {
    root->showMustDialog("one", nullptr, nullptr, false);
    InfoDialog* first = keep(mustDialog(root));
    root->showMustDialog("two", nullptr, nullptr, false);
    InfoDialog* second = keep(mustDialog(root));
    root->showMustDialog("three", nullptr, nullptr, false);
    InfoDialog* third = mustDialog(root);
    EXPECT_TRUE(first->isClosing());
    EXPECT_TRUE(second->isClosing());
    EXPECT_FALSE(third->isClosing());
    steps(2);
    EXPECT_EQ(root->getStack().size(), 1u);
    EXPECT_EQ(root->getStack().front(), third);
}

// The new layer is attached to the root at once but stays hidden while the old one leaves. Kind 1
// needs 0.42 seconds for that, so it is hidden at 0.4 and visible at 0.45.
TEST_F(LayerStack, ReplaceThisTopLayerDelaysTheNewLayerByTheExitTime) {
    Panel* old = push(1);
    advance(0.5f);
    Panel* fresh = Panel::create();
    old->ReplaceThisTopLayer(fresh, 0, nullptr, true);
    EXPECT_EQ(fresh->getParent(), root);
    advance(0.4f);
    EXPECT_FALSE(fresh->isVisible());
    advance(0.05f);
    EXPECT_TRUE(fresh->isVisible());
    EXPECT_EQ(root->getStack().size(), 1u);
}

// For the animated kinds CalcActionTime is the animation plus a margin of 0.05, as 0.37 + 0.05 =
// 0.42 for kind 1. Kinds -1 and 0 have no animation and take no time. Kind 7 has the same times as
// kind 3.
TEST_F(LayerStack, ExitAnimationTimesByKind) {
    struct Case {
        int kind;
        float time;  // CalcActionTime
        float exit;  // length of the exit animation itself
    } cases[] = {{-1, 0, 0},       {0, 0, 0},        {1, 0.42f, 0.37f},
                 {2, 0.25f, 0.2f}, {3, 0.3f, 0.25f}, {7, 0.3f, 0.25f}};
    for (const Case& c : cases) {
        Panel* p = push(c.kind);
        advance(1.0f);
        EXPECT_FLOAT_EQ(p->CalcActionTime(), c.time) << c.kind;
        p->retain();
        p->CloseLayer();
        if (c.exit > 0) {
            // Stops just short of the end, at 0.32 seconds for kind 1, where the layer must still
            // be attached.
            advance(c.exit - 0.05f);
            EXPECT_EQ(p->getParent(), root) << c.kind;
        }
        advance(c.exit + 0.05f);
        EXPECT_EQ(p->getParent(), nullptr) << c.kind;
        p->release();
    }
}

// The parent is a plain engine layer without a stack, so there is nothing to take the panel off:
// CloseLayer returns false and the back key passes it by.
TEST_F(LayerStack, LayerUnderAForeignParentIsNeverClosedThroughIt) {
    eng::Layer* foreign = eng::Layer::create();
    root->addChild(foreign);
    Panel* p = Panel::create();
    foreign->addChild(p);
    EXPECT_FALSE(p->CloseLayer());
    back();
    EXPECT_FALSE(p->isClosing());
    EXPECT_EQ(p->getParent(), foreign);
}

TEST_F(LayerStack, InformationTextIsNeverReadAsAFormat) {
    // The argument has conversion marks of its own. They must come out as written, which shows
    // that the finished text is not formatted a second time.
    root->showInfoDialog("%s", "100%d %n");
    auto* label = dynamic_cast<eng::LabelTTF*>(mustDialog(root)->getContent());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "100%d %n");
    std::string longText(1500, 'x');
    root->showInfoDialog("%s", longText.c_str());
    label = dynamic_cast<eng::LabelTTF*>(mustDialog(root)->getContent());
    EXPECT_EQ(label->getString().size(), 999u);
    // The bound counts GBK bytes: 400 CJK characters are 1200 bytes here but 800 there.
    std::string han;
    for (int i = 0; i < 400; ++i) han += "中";
    root->showInfoDialog("%s", han.c_str());
    label = dynamic_cast<eng::LabelTTF*>(mustDialog(root)->getContent());
    EXPECT_EQ(label->getString(), han);
    root->showInfoDialog("x%s", han.c_str());  // 1 + 800 bytes, still whole
    // One byte for the x and three for each of the 400 characters in UTF-8: 1 + 1200 = 1201.
    EXPECT_EQ(dynamic_cast<eng::LabelTTF*>(mustDialog(root)->getContent())->getString().size(), 1201u);
    std::string more = han + han;  // 1600 GBK bytes: cut after 499 characters
    root->showInfoDialog("%s", more.c_str());
    // The limit is 999 bytes in GBK. 499 characters take 998, and a 500th would need 1000, so it
    // is dropped whole and not split. In the label's UTF-8 that is 499 * 3 = 1497 bytes.
    EXPECT_EQ(dynamic_cast<eng::LabelTTF*>(mustDialog(root)->getContent())->getString().size(), 499u * 3);
}

}  // namespace
}  // namespace uitest
