// Menus' hit rule, the message box, the waiting overlay, toasts, tips and the framed dialog base.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/input/Touch.h"
#include "engine/scene/Sprite.h"
#include "game/ui/CCMyMenu.h"
#include "game/ui/CCommonTip.h"
#include "game/ui/CDlgBaseDialog.h"
#include "game/ui/CSystemTip.h"
#include "game/ui/InfoDialog.h"
#include "game/ui/Toast.h"
#include "game/ui/UiTags.h"
#include "game/session/SessionRecords.h"
#include "tests/ui/UiFixture.h"
#include "tests/ui/UiTestLayers.h"

namespace uitest {
namespace {

// Drives menus and dialogs through real touches, the back key and simulated time, then reads the
// results off the scene tree and a few counters. Each test starts from a new running `Root`, which
// hosts the layers and counts touches that reached it, dialog actions and timeouts; a touch
// missing from its count was taken by something above. Layers that a test still reads after they
// may have closed are retained first and released at the end. The expected positions assume a
// stage of 1280 x 720, whose centre is (640, 360).
class Dialogs : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        root = runRoot(Root::create());
    }
    // Finds the current message box by its tag, or null when there is none. A later showMustDialog
    // replaces the box, so look it up again after each call instead of keeping the pointer.
    InfoDialog* dialog() { return dynamic_cast<InfoDialog*>(root->getChildByTag(ui::kTagMustDialog)); }
    Root* root = nullptr;
};

// Items 100 x 100 at the given place and z; the journal says which one fired.
class Hits : public eng::Ref {
public:
    // The unchecked cast holds because the senders here are menu items, which are nodes. The tag
    // is the number that was given to AddMenuItem.
    void fired(eng::Ref* sender) { names.push_back(static_cast<eng::Node*>(sender)->getTag()); }
    std::vector<int> names;
};

// All items cover the same square, so the winner depends on rank alone. A higher z wins whatever
// the order of adding, and -3 beats -5. At equal z the item added later wins, so tags 1 and 2 at z
// 0 give 2. Disabled and invisible items are passed over, which leaves the last case with no hit.
TEST_F(Dialogs, MenuHitTestByZOrderThenOrderOfAddition) {
    struct Item {
        int tag, z;
        bool enabled, visible;
    };
    struct Case {
        std::vector<Item> items;
        int expected;  // tag hit at (50, 50), 0 = none
    } cases[] = {
        {{{1, 0, true, true}, {2, 2, true, true}}, 2}, {{{2, 2, true, true}, {1, 0, true, true}}, 2},
        {{{1, 0, true, true}, {2, 0, true, true}}, 2}, {{{1, -3, true, true}, {2, -5, true, true}}, 1},
        {{{1, 4, true, true}, {2, 9, true, true}}, 2}, {{{1, 0, false, true}, {2, 0, true, false}}, 0},
    };
    for (const Case& c : cases) {
        Hits hits;
        CMenuLayer* layer = CMenuLayer::create();
        root->addChild(layer);
        for (const Item& it : c.items) {
            eng::Sprite* picture = eng::Sprite::create();
            picture->setContentSize(eng::Size(100, 100));
            auto* item = eng::MenuItemSprite::create(picture, nullptr, &hits, menu_selector(Hits::fired));
            item->setAnchorPoint(eng::Point(0, 0));
            item->setPosition(0, 0);
            item->setEnabled(it.enabled);
            item->setVisible(it.visible);
            layer->AddMenuItem(item, it.z, it.tag);
        }
        tap(eng::Point(50, 50));
        EXPECT_EQ(hits.names, c.expected ? std::vector<int>{c.expected} : std::vector<int>{}) << c.expected;
        // The items call back into `hits`, which ends with this pass of the loop, so the menu
        // leaves the scene before that.
        layer->removeFromParent();
        director->step(0);
    }
}

TEST_F(Dialogs, MenuKeepsTheItemAfterALongMoveAndRefusesUnderAnInvisibleParent) {
    Hits hits;
    CMenuLayer* layer = CMenuLayer::create();
    root->addChild(layer);
    eng::Sprite* picture = eng::Sprite::create();
    picture->setContentSize(eng::Size(300, 100));
    auto* item = eng::MenuItemSprite::create(picture, nullptr, &hits, menu_selector(Hits::fired));
    item->setAnchorPoint(eng::Point(0, 0));
    layer->AddMenuItem(item, 0, 7);
    // The finger travels 60 points, from x 10 to x 70, but stays inside the item, which is 300
    // wide. Such a move must not cancel the press.
    director->injectTouchBegan(0, eng::Point(10, 50));
    director->injectTouchMoved(0, eng::Point(70, 50));
    director->injectTouchEnded(0, eng::Point(70, 50));
    director->step(0);
    EXPECT_EQ(hits.names, std::vector<int>{7});
    // The item itself stays visible and enabled; hiding its parent layer is enough to refuse the
    // tap, so the count stays at one.
    layer->setVisible(false);
    tap(eng::Point(10, 50));
    EXPECT_EQ(hits.names.size(), 1u);
}

// CMenuLayer holds two menus, and one call to setTouchPriority has to reach both. For the loading
// icon the point (0, 0) stands for the centre of the screen, while any other point, even (0, 1),
// is taken as given.
TEST_F(Dialogs, SettingPriorityMakesBothMenusAndTheIconPlacesByPoint) {
    CMenuLayer* layer = CMenuLayer::create();
    layer->setTouchPriority(-7);
    ASSERT_NE(layer->GetMenu(), nullptr);
    EXPECT_EQ(layer->GetMenu()->getTouchPriority(), -7);
    EXPECT_EQ(layer->GetMenu2()->getTouchPriority(), -7);
    EXPECT_FALSE(layer->IsLoadingIconVisible());
    layer->showLoadingIcon(eng::Point(0, 0));
    EXPECT_TRUE(layer->IsLoadingIconVisible());
    // The icon is read as the layer's last child, so this check depends on nothing being added
    // after it.
    EXPECT_EQ(layer->getChildren().back()->getPosition(), eng::Point(640, 360));
    layer->showLoadingIcon(eng::Point(0, 1));
    EXPECT_EQ(layer->getChildren().back()->getPosition(), eng::Point(0, 1));
}

// A box without any action still gets an OK button, in the middle. With both actions OK stands
// right of the centre and cancel left, at x 640 + 133 = 773 and 640 - 133 = 507. With cancel
// alone, that button takes the middle and OK is absent.
TEST_F(Dialogs, ButtonLayoutFollowsWhichActionsAreSet) {
    struct Case {
        SEL_DialogHandler ok, cancel;
        // Zero is a real offset here, so absence needs NAN. It compares unequal even to itself,
        // hence the std::isnan checks below.
        float okX, cancelX;  // offsets from the centre; NAN = absent
    } cases[] = {
        {nullptr, nullptr, 0, NAN},
        {callfuncOU_selector(Root::onOk), callfuncOU_selector(Root::onCancel), 133, -133},
        {nullptr, callfuncOU_selector(Root::onCancel), NAN, 0},
    };
    for (const Case& c : cases) {
        root->showMustDialog("text", c.ok, c.cancel, false);
        eng::Node* ok = dialog()->MenuItem(InfoDialog::kTagOk);
        eng::Node* cancel = dialog()->MenuItem(InfoDialog::kTagCancel);
        EXPECT_EQ(ok != nullptr, !std::isnan(c.okX));
        EXPECT_EQ(cancel != nullptr, !std::isnan(c.cancelX));
        if (ok) {
            EXPECT_EQ(ok->getPosition(), eng::Point(640 + c.okX, 360 - 103));
        }
        if (cancel) {
            EXPECT_EQ(cancel->getPosition(), eng::Point(640 + c.cancelX, 360 - 103));
        }
    }
}

TEST_F(Dialogs, ButtonsRunTheirActionOnTheOpenerWithOneSound) {
    root->showMustDialog("text", callfuncOU_selector(Root::onOk), callfuncOU_selector(Root::onCancel), false);
    tap(dialog()->MenuItem(InfoDialog::kTagOk)->getPosition());
    EXPECT_EQ(root->actions, std::vector<std::string>{"ok:s0"});
    EXPECT_EQ(sound.presses, 1);
}

// Touching outside counts as cancelling: it runs the cancel action and closes the box. The journal
// then reads "cancel:-1", so the action can tell this apart from a button press, which the test
// above records as "ok:s0".
TEST_F(Dialogs, CancellableDialogClosesOnAnOutsideTouchOnly) {
    root->showMustDialog("text", callfuncOU_selector(Root::onOk), callfuncOU_selector(Root::onCancel), true);
    InfoDialog* d = dialog();
    // The box closes during this test, so the extra reference keeps isClosing readable afterwards.
    d->retain();
    tap(eng::Point(640, 360 + 40));  // on the board, off the buttons
    EXPECT_FALSE(d->isClosing());
    EXPECT_EQ(root->touches, 0);
    tap(eng::Point(20, 20));
    EXPECT_TRUE(d->isClosing());
    EXPECT_EQ(root->actions, std::vector<std::string>{"cancel:-1"});
    d->release();
}

TEST_F(Dialogs, DialogThatIsNotCancellableIgnoresOutsideTouchesAndTheBackKey) {
    root->showMustDialog("text", callfuncOU_selector(Root::onOk), nullptr, false);
    InfoDialog* d = dialog();
    tap(eng::Point(20, 20));
    back();
    EXPECT_FALSE(d->isClosing());
    EXPECT_TRUE(root->actions.empty());
}

// A question stands over what it asks about: a full-screen panel stacked before it or pushed while it is
// open (a hand's result under a question about leaving) is drawn below it and takes no touch, whether the
// touch lands on the dialog's board or beside it.
TEST_F(Dialogs, MustAnswerDialogStaysAboveEveryStackedLayerAndLetsNoTouchThrough) {
    // The order of stacking differs between the two passes, the expected result does not: the
    // question must have the higher z-order either way.
    for (bool pushedAfter : {false, true}) {
        SCOPED_TRACE(pushedAfter ? "panel pushed after the question" : "panel stacked before it");
        Panel* panel = Panel::create();
        if (!pushedAfter) root->AddTopLayer(panel, CTopLayer::kEntranceNone, nullptr, true);
        root->showMustDialog("text", callfuncOU_selector(Root::onOk), nullptr, false);
        InfoDialog* question = dialog();
        ASSERT_NE(question, nullptr);
        if (pushedAfter) root->AddTopLayer(panel, CTopLayer::kEntranceNone, nullptr, true);
        steps(2);
        EXPECT_GT(question->getZOrder(), panel->getZOrder()) << "the panel is drawn over the question";
        // One point beside the board, one on it above the centre, and one at (507, 197), below the
        // row of buttons. None of them hits OK, so no action may run.
        for (eng::Point at :
             {eng::Point(20, 20), eng::Point(640, 360 + 40), eng::Point(640 - 133, 360 - 103 - 60)})
            tap(at);
        EXPECT_EQ(panel->touches, 0);
        EXPECT_EQ(root->touches, 0);
        EXPECT_TRUE(root->actions.empty());
        EXPECT_FALSE(question->isClosing());
        // Answering the question runs onOk, which writes to the journal. Both layers are closed
        // and given 30 frames to leave, then the journal is cleared, so the second pass starts
        // from an empty stage.
        question->onPositiveClick(nullptr);
        panel->CloseLayer();
        steps(30);
        root->actions.clear();
    }
}

// The delay of 2 seconds concerns the picture alone; touches are blocked from the first moment.
// The limit of 5 seconds hides the overlay, reports one timeout and lets touches through again.
TEST_F(Dialogs, WaitingOverlayBlocksAtOnceShowsAfterTheDelayAndTimesOutOnce) {
    root->showWaitingProcess(2, 5, nullptr);
    UnexpectionLayer* w = root->getWaitingLayer();
    tap(eng::Point(100, 100));
    EXPECT_EQ(root->touches, 0);
    EXPECT_FALSE(w->getChildByTag(UnexpectionLayer::kTagSpinner)->isVisible());
    advance(2.05f);
    EXPECT_TRUE(w->getChildByTag(UnexpectionLayer::kTagSpinner)->isVisible());
    // If this call restarted the wait with its limit of 100, the overlay would still be up after
    // 2.05 + 3 = 5.05 seconds, and the checks below would fail.
    root->showWaitingProcess(0, 100, "other");  // a running wait keeps timers and caption
    EXPECT_NE(w->caption(), "other");
    advance(3);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(root->timeouts, 1);
    advance(5);
    EXPECT_EQ(root->timeouts, 1);
    tap(eng::Point(100, 100));
    EXPECT_EQ(root->touches, 1);
}

TEST_F(Dialogs, WaitingOverlayStoppedBeforeTheDelayShowsNothingAndKeepsItsCaption) {
    root->showWaitingProcess(2, 5, "正在重新连接...");
    UnexpectionLayer* w = root->getWaitingLayer();
    advance(1);
    root->hideWaitingProcess(true);
    // Together with the first second this passes both the 2 second delay and the 5 second limit,
    // so a timer left running after the stop would show up here.
    advance(6);
    EXPECT_FALSE(w->getChildByTag(UnexpectionLayer::kTagSpinner)->isVisible());
    EXPECT_EQ(root->timeouts, 0);
    // A null caption leaves the text of the previous wait in place; it does not bring back a
    // default.
    root->showWaitingProcess(2, 5, nullptr);
    EXPECT_EQ(w->caption(), "正在重新连接...");
}

// The root holds one toast at a time under a fixed tag, so showing a second detaches the first at
// once. A duration of 0 means no expiry: the second is still there after 10 seconds and goes when
// dismissed. The third, with 2 seconds, is gone at 2.1.
TEST_F(Dialogs, ToastReplacesTheEarlierOneAndZeroStaysUntilDismissed) {
    Toast* first = Toast::show("one", 2, root);
    first->retain();
    Toast* second = Toast::show("two", 0, root);
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_EQ(root->getChildByTag(ui::kTagToast), second);
    EXPECT_EQ(second->getZOrder(), ui::kZToast);
    advance(10);
    EXPECT_EQ(root->getChildByTag(ui::kTagToast), second);
    Toast::dismiss(root);
    EXPECT_EQ(root->getChildByTag(ui::kTagToast), nullptr);
    Toast::show("three", 2, root);
    advance(2.1f);
    EXPECT_EQ(root->getChildByTag(ui::kTagToast), nullptr);
    first->release();
}

TEST_F(Dialogs, ModalTipBlocksTouchesUntilItRemovesItselfAndPlainOneBlocksNothing) {
    int done = 0;
    struct Target : eng::Ref {
        // A local struct cannot use the locals of the function around it, so the counter comes in
        // through a pointer.
        int* count;
        void onDone() { ++*count; }
    } target;
    target.count = &done;
    root->addChild(CCommonTip::create(1, true, &target, callfunc_selector(Target::onDone)));
    tap(eng::Point(100, 100));
    EXPECT_EQ(root->touches, 0);
    // The tip was asked to stay for 1 second; 0.3 before and 0.65 after bring the wait to 1.95
    // seconds, by which time it has removed itself and called back once.
    advance(0.3f + 1 + 0.65f);
    EXPECT_EQ(done, 1);
    tap(eng::Point(100, 100));
    EXPECT_EQ(root->touches, 1);
    root->addChild(CCommonTip::create(1, false, nullptr, nullptr));
    tap(eng::Point(100, 100));
    EXPECT_EQ(root->touches, 2);
}

// The notice stores how far its text has scrolled, so a later banner continues from there. At
// -5000 the text has already left on the left side, and SetTipInfo removes the banner straight
// away.
TEST_F(Dialogs, BannerDurationFollowsTextLengthAndStoredPlace) {
    struct Case {
        float storedX;  // 1280 = never shown
        bool endsAtOnce;
    } cases[] = {{1280, false}, {-5000, true}};
    for (const Case& c : cases) {
        CMfChatInfo* notice = CMfChatInfo::create();
        // The text sits at byte 52 of the raw record. snprintf writes at most 256 bytes,
        // terminator included.
        std::snprintf(reinterpret_cast<char*>(notice->Data + 52), 256, "%s", "你好 world");
        notice->RightEdgeX = c.storedX;
        CSystemTip* banner = CSystemTip::create();
        banner->retain();
        root->addChild(banner);
        EXPECT_FLOAT_EQ(banner->getContentSize().width, 1280.0f * 2 / 3);
        banner->SetTipInfo(notice, nullptr, nullptr);
        eng::Node* text = banner->getChildByTag(CSystemTip::kTagText);
        int w = static_cast<int>(banner->getContentSize().width);
        if (c.endsAtOnce) {
            EXPECT_EQ(banner->getParent(), nullptr);
        } else {
            int length = static_cast<int>(text->getContentSize().width);
            // The text travels its own length plus the banner's width, at one banner width in 8
            // seconds. The divisor is the truncated width, 853 for 853.33: a text 200 long takes
            // (200 + 853.33) * 8 / 853, about 9.88 seconds.
            EXPECT_FLOAT_EQ(banner->getScrollSeconds(), (length + banner->getContentSize().width) * 8 / w);
            advance(1);
            // Scrolling writes its progress back into the notice, which began at 1280 and is now
            // below the banner's width.
            EXPECT_LT(notice->RightEdgeX, banner->getContentSize().width);
            banner->removeFromParent();
        }
        banner->release();
    }
}

// Lets each test choose the frame kind and whether there is a content view. Kind 0 alone is given
// a title picture.
class TestDialog : public CDlgBaseDialog {
public:
    static TestDialog* create(int kind, bool view) {
        TestDialog* d = new TestDialog();
        // Until autorelease is called the object belongs to this function, so a failed init has to
        // be answered with delete.
        if (!d->init(kind, view, kind == 0 ? "signin_title.png" : nullptr)) {
            delete d;
            return nullptr;
        }
        d->autorelease();
        return d;
    }
};

TEST_F(Dialogs, FramedDialogClosesOnOutsideTouchAndSwallowsInsideOnes) {
    TestDialog* d = TestDialog::create(0, true);
    d->retain();
    root->AddTopLayer(d, 0, nullptr, true);
    eng::Rect frame = d->GetFrame()->boundingBox();
    tap(eng::Point(frame.getMidX(), frame.getMidY()));
    EXPECT_FALSE(d->isClosing());
    EXPECT_EQ(root->touches, 0);
    // A lock refuses both ways of closing, the outside touch and the close button. The button
    // still sounds when locked, while the outside touch that closes the dialog later is silent,
    // hence one press in total.
    d->LockLayer(true);
    tap(eng::Point(frame.getMinX() - 5, frame.getMidY()));
    d->OnBtnClose(d);
    EXPECT_FALSE(d->isClosing());
    d->LockLayer(false);
    tap(eng::Point(frame.getMinX() - 5, frame.getMidY()));
    EXPECT_TRUE(d->isClosing());
    EXPECT_EQ(sound.presses, 1);  // the locked press only
    d->release();
}

TEST_F(Dialogs, FramedDialogCloseButtonSoundsOnlyWhenPressed) {
    TestDialog* d = TestDialog::create(1, true);
    root->AddTopLayer(d, 0, nullptr, true);
    // A null sender means that code, not a finger, asked for the close: the dialog closes without
    // a sound.
    d->OnBtnClose(nullptr);
    EXPECT_EQ(sound.presses, 0);
    EXPECT_TRUE(d->isClosing());
}

// Without a view, position and size read as zero and setting a size has no effect. With one, the
// kind decides what a new size moves: kind 2 stays centred on its frame, kind 0 keeps its lower
// left corner.
TEST_F(Dialogs, FramedDialogViews) {
    TestDialog* bare = TestDialog::create(2, false);
    EXPECT_EQ(bare->GetCenterViewBg(), nullptr);
    EXPECT_EQ(bare->GetViewPosition(), eng::Point(0, 0));
    EXPECT_EQ(bare->GetViewSize(), eng::Size(0, 0));
    bare->SetViewSize(eng::Size(10, 10));
    EXPECT_EQ(bare->GetViewSize(), eng::Size(0, 0));

    TestDialog* rect = TestDialog::create(2, true);
    EXPECT_EQ(rect->GetViewSize(), eng::Size(746, 250));
    rect->SetViewSize(eng::Size(400, 100));
    eng::Point frame = rect->GetFrame()->getPosition();
    // Half of the new size, 400 / 2 = 200 and 100 / 2 = 50, is taken off the frame's centre.
    EXPECT_EQ(rect->GetViewPosition(), eng::Point(frame.x - 200, frame.y - 50));

    TestDialog* panel = TestDialog::create(0, true);
    eng::Point lowerLeft = panel->GetViewPosition();
    int w = static_cast<int>(panel->GetFrame()->getContentSize().width);
    // Whole numbers matter here: w / 2 drops the half of an odd width, so 901 gives 450, and the
    // cast truncates once more. The view starts 30 inside this edge and is w - 60 wide, which
    // leaves 30 on the right as well.
    int left = static_cast<int>(panel->GetFrame()->getPositionX() - w / 2);
    EXPECT_EQ(lowerLeft.x, left + 30);
    EXPECT_EQ(panel->GetViewSize(), eng::Size(w - 60, 500));
    panel->SetViewSize(eng::Size(300, 200));
    EXPECT_EQ(panel->GetViewPosition(), lowerLeft);
    EXPECT_EQ(panel->GetViewSize(), eng::Size(300, 200));
}

}  // namespace
}  // namespace uitest
