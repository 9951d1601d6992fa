// Menu items and buttons: press and release events, tints, the 40-point drag rule, the radio
// menu's abandoned choice and the slider's silent clamp.
#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/widgets/Menu.h"
#include "game/ui/widgets/CCRadioMenu.h"
#include "game/ui/widgets/ControlWidgets.h"
#include "game/ui/widgets/MyMenuItemSprite.h"
#include "tests/ui_widgets/WidgetFixture.h"

namespace widgettest {
namespace {

// Works menu items, control buttons, the radio menu and the slider through injected touches or
// direct calls, and checks the events, tints and choices that follow. Recorder is both the running
// root and the target of the selectors, so its events list shows what fired and in which order. An
// item's events depend on how it was built: a release selector changes when the main selector
// fires, and a pressed picture replaces the tint. The tests therefore build their widgets in
// different ways and compare the whole list.
class Recorder : public eng::Layer {
public:
    static Recorder* create() {
        Recorder* r = new Recorder();
        r->init();
        r->autorelease();
        return r;
    }
    void onPress(eng::Ref*) { events.push_back("press"); }
    void onRelease(eng::Ref*) { events.push_back("release"); }
    void onTap(eng::Ref*) { events.push_back("tap"); }
    void onControl(eng::Ref*, unsigned int) { events.push_back("control"); }
    std::vector<std::string> events;
};

// A layer asked after the button (a higher priority number): it sees a touch only when the
// button lets it through.
class Below : public eng::Layer {
public:
    static Below* create() {
        Below* b = new Below();
        b->init();
        b->setTouchPriority(50);
        b->setTouchEnabled(true);
        b->autorelease();
        return b;
    }
    bool onTouchBegan(eng::Touch*, eng::Event*) override {
        ++began;
        return true;
    }
    int began = 0;
};

eng::Sprite* frame(const char* name) {
    return eng::Sprite::createWithSpriteFrameName(name);
}

class Buttons : public WidgetFixture {
protected:
    void SetUp() override {
        WidgetFixture::SetUp();
        root = runRoot(Recorder::create());
    }
    // An item of 64 x 64 at the centre of the screen in a menu of its own.
    MyMenuItemSprite* addItem(eng::Node* selected, eng::SEL_MenuHandler release) {
        // onPress is the item's main selector. With a release selector it fires as soon as the
        // item is pressed; without one it fires when a tap is completed, so "press" in the list
        // then stands for a tap.
        MyMenuItemSprite* item = MyMenuItemSprite::create(frame("all_close_0.png"), selected, nullptr, root,
                                                          menu_selector(Recorder::onPress), release);
        item->setPosition(640, 360);
        eng::Menu* menu = eng::Menu::create(item, nullptr);
        root->addChild(menu);
        return item;
    }
    Recorder* root = nullptr;
};

TEST_F(Buttons, ReleaseSelectorFiresOnPressAndLiftButNotOnTap) {
    MyMenuItemSprite* item = addItem(nullptr, menu_selector(Recorder::onRelease));
    ASSERT_NE(item, nullptr);
    down(eng::Point(640, 360));
    EXPECT_EQ(root->events, (std::vector<std::string>{"press"}));
    up(eng::Point(640, 360));
    EXPECT_EQ(root->events, (std::vector<std::string>{"press", "release"}));
    // Sliding off the item releases it too.
    root->events.clear();
    down(eng::Point(640, 360));
    // The item reaches from 608 to 672 across and from 328 to 392 up, so this point is well
    // outside it.
    moveTo(eng::Point(900, 600));
    EXPECT_EQ(root->events, (std::vector<std::string>{"press", "release"}));
    up(eng::Point(900, 600));
    // The release was already sent when the finger slid off, so lifting adds no second one.
    EXPECT_EQ(root->events.size(), 2u);
}

TEST_F(Buttons, PlainItemTapsAndTintsWhilePressedWithoutPressedPicture) {
    MyMenuItemSprite* item = addItem(nullptr, nullptr);
    down(eng::Point(640, 360));
    // With no pressed picture, the normal picture is darkened to 175 of 255 to show the press, and
    // it returns to white on the lift.
    EXPECT_EQ(item->getNormalImage()->getColor(), eng::Color3B(175, 175, 175));
    EXPECT_TRUE(root->events.empty());
    up(eng::Point(640, 360));
    EXPECT_EQ(item->getNormalImage()->getColor(), eng::Color3B(255, 255, 255));
    EXPECT_EQ(root->events, (std::vector<std::string>{"press"}));  // the tap calls the selector
}

TEST_F(Buttons, PressedPictureMeansNoTint) {
    MyMenuItemSprite* item = addItem(frame("all_close_0.png"), nullptr);
    down(eng::Point(640, 360));
    EXPECT_EQ(item->getNormalImage()->getColor(), eng::Color3B(255, 255, 255));
    up(eng::Point(640, 360));
}

TEST_F(Buttons, DisabledWithoutPictureIsHalfGreyAndRecovers) {
    MyMenuItemSprite* item = addItem(nullptr, nullptr);
    item->setEnabled(false);
    // The displayed colour includes a tint handed down from the parent, so it shows the dimming
    // even when the picture's own colour is unchanged.
    EXPECT_EQ(item->getNormalImage()->getDisplayedColor(), eng::Color3B(128, 128, 128));
    tap(eng::Point(640, 360));
    EXPECT_TRUE(root->events.empty());
    item->setEnabled(true);
    EXPECT_EQ(item->getNormalImage()->getDisplayedColor(), eng::Color3B(255, 255, 255));
}

TEST_F(Buttons, SetSelectedFiresTheEventsOfAnItemWithReleaseSelector) {
    MyMenuItemSprite* item = addItem(nullptr, menu_selector(Recorder::onRelease));
    // No touch is involved: changing the state from code calls the same selectors, so code that
    // just wants the look of such an item sets off its actions too.
    item->setSelected(true);
    item->setSelected(false);
    EXPECT_EQ(root->events, (std::vector<std::string>{"press", "release"}));
}

struct DragCase {
    float distance;
    bool taps;
};
// Lets the test framework print a case in words when it fails. It has to stay in the namespace of
// DragCase to be found.
std::ostream& operator<<(std::ostream& os, const DragCase& c) {
    return os << c.distance << " points " << (c.taps ? "taps" : "no tap");
}

class ScrollableButtonDrag : public Buttons, public ::testing::WithParamInterface<DragCase> {};

TEST_P(ScrollableButtonDrag, TapIsDroppedBeyondFortyPoints) {
    ScrollableButton2* button =
        ScrollableButton2::create(eng::Scale9Sprite::createWithSpriteFrameName("all_sure_0.png"));
    ASSERT_NE(button, nullptr);
    // Half the width is 100, so a move of 41 points stays on the button and a lost tap can be put
    // down to the distance alone, not to leaving the button.
    button->setPreferredSize(eng::Size(200, 200));
    button->setPosition(640, 360);
    button->addTargetWithActionForControlEvents(root, cccontrol_selector(Recorder::onControl),
                                                eng::kControlEventTouchUpInside);
    root->addChild(button);
    director->step(0);
    // The bounding box is in the parent's coordinates, so its corner is converted to the screen
    // before half the size is added.
    eng::Point centre =
        button->getParent()->convertToWorldSpace(button->boundingBox().origin) +
        eng::Point(button->boundingBox().size.width / 2, button->boundingBox().size.height / 2);
    down(centre);
    // The move is purely sideways, so its length equals the distance of the case.
    moveTo(centre + eng::Point(GetParam().distance, 0));
    // Back onto the button before lifting: a drag stays a drag.
    moveTo(centre);
    up(centre);
    EXPECT_EQ(root->events.size(), GetParam().taps ? 1u : 0u);
}

// 39 and 41 lie on either side of the limit of 40, and 0 is a tap without movement.
INSTANTIATE_TEST_SUITE_P(Distances, ScrollableButtonDrag,
                         ::testing::Values(DragCase{41, false}, DragCase{39, true}, DragCase{0, true}),
                         [](const ::testing::TestParamInfo<DragCase>& info) {
                             // Test names may not contain points or spaces, so the distance is cut
                             // to a whole number, as in Drag41_NoTap. Two cases with the same
                             // whole distance and result would get the same name.
                             return "Drag" + std::to_string(static_cast<int>(info.param.distance)) +
                                    (info.param.taps ? "_Taps" : "_NoTap");
                         });

TEST_F(Buttons, ScrollableButtonLetsTheTouchThroughToLayersBelow) {
    ScrollableButton2* button =
        ScrollableButton2::create(eng::Scale9Sprite::createWithSpriteFrameName("all_sure_0.png"));
    button->setPosition(640, 360);
    root->addChild(button);
    Below* below = Below::create();
    root->addChild(below);
    director->step(0);
    eng::Rect box = button->boundingBox();
    down(eng::Point(box.getMidX(), box.getMidY()));
    EXPECT_TRUE(button->isHighlighted());
    // The button reacts to the touch and still passes it on, so a scrolling layer underneath could
    // follow the same finger.
    EXPECT_EQ(below->began, 1);
    up(eng::Point(box.getMidX(), box.getMidY()));
}

TEST_F(Buttons, ControlButtonTintsOnlyWithoutPressedPicture) {
    MyControlButton* plain =
        MyControlButton::create(eng::Scale9Sprite::createWithSpriteFrameName("all_sure_0.png"), nullptr,
                                nullptr, root, cccontrol_selector(Recorder::onControl));
    MyControlButton* pictured =
        MyControlButton::create(eng::Scale9Sprite::createWithSpriteFrameName("all_sure_0.png"),
                                eng::Scale9Sprite::createWithSpriteFrameName("all_sure_1.png"), nullptr, root,
                                cccontrol_selector(Recorder::onControl));
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(pictured, nullptr);
    EXPECT_FALSE(plain->hasPressedPicture());
    EXPECT_TRUE(pictured->hasPressedPicture());
    // The highlight is set directly on both buttons, so the picture is the one difference between
    // them: the plain one darkens to 175, the other keeps its colour.
    plain->setHighlighted(true);
    pictured->setHighlighted(true);
    EXPECT_EQ(plain->getColor(), eng::Color3B(175, 175, 175));
    EXPECT_EQ(pictured->getColor(), eng::Color3B(255, 255, 255));
    plain->setHighlighted(false);
    EXPECT_EQ(plain->getColor(), eng::Color3B(255, 255, 255));
}

TEST_F(Buttons, RadioMenuTouchEndingOnAnotherItemKeepsTheOldChoice) {
    auto make = [&](float x) {
        // These items have no release selector, so setSelected changes their look without an event
        // and the list stays empty until a real tap.
        MyMenuItemSprite* item = MyMenuItemSprite::create(frame("all_close_0.png"), frame("all_close_0.png"),
                                                          nullptr, root, menu_selector(Recorder::onTap));
        item->setPosition(x, 360);
        return item;
    };
    MyMenuItemSprite *a = make(400), *b = make(640), *c = make(880);
    CCRadioMenu* menu = CCRadioMenu::create(a, b, c, nullptr);
    root->addChild(menu);
    director->step(0);
    // The menu's record of the choice and the item's selected look are separate, so both are set
    // to start from a finished choice of a.
    menu->setSelectedItem_(a);
    a->setSelected(true);

    down(eng::Point(640, 360));
    EXPECT_TRUE(b->isSelected());
    EXPECT_FALSE(a->isSelected());
    // The press has moved the look from a to b. Lifting over c abandons the choice: a gets its
    // look back, neither b nor c is chosen and no selector is called.
    up(eng::Point(880, 360));
    EXPECT_TRUE(a->isSelected());
    EXPECT_FALSE(b->isSelected());
    EXPECT_FALSE(c->isSelected());
    EXPECT_EQ(menu->getSelectedItem_(), a);
    EXPECT_TRUE(root->events.empty());

    // A finished touch on an item makes it the choice.
    tap(eng::Point(880, 360));
    EXPECT_EQ(menu->getSelectedItem_(), c);
    EXPECT_EQ(root->events, (std::vector<std::string>{"tap"}));
}

TEST_F(Buttons, RadioMenuWithoutChoiceSkipsTheRestore) {
    MyMenuItemSprite* a = MyMenuItemSprite::create(frame("all_close_0.png"), nullptr, nullptr, root,
                                                   menu_selector(Recorder::onTap));
    a->setPosition(640, 360);
    CCRadioMenu* menu = CCRadioMenu::create(a, nullptr);
    root->addChild(menu);
    director->step(0);
    down(eng::Point(640, 360));
    // A cancelled touch normally gives the look back to the earlier choice. Here there is none, so
    // the menu must cope with null and just unselect the pressed item.
    director->injectTouchCancelled(0, eng::Point(640, 360));
    director->step(0);
    EXPECT_EQ(menu->getSelectedItem_(), nullptr);
    EXPECT_FALSE(a->isSelected());
}

TEST_F(Buttons, SliderClampsSilentlyAndDimsWhenDisabled) {
    CustomSlider* slider =
        CustomSlider::create(frame("all_scale_bg.png"), frame("all_scale_bg.png"), frame("all_point.png"));
    ASSERT_NE(slider, nullptr);
    slider->addTargetWithActionForControlEvents(root, cccontrol_selector(Recorder::onControl),
                                                eng::kControlEventValueChanged);
    root->addChild(slider);
    // 5 lies above the slider's range and -5 below it, so each lands on the nearer end. The value
    // changes both times, yet the target registered for value changes hears nothing.
    slider->setValueNoEvent(5);
    EXPECT_FLOAT_EQ(slider->getValue(), slider->getMaximumValue());
    slider->setValueNoEvent(-5);
    EXPECT_FLOAT_EQ(slider->getValue(), slider->getMinimumValue());
    EXPECT_TRUE(root->events.empty());

    slider->setEnabled(false);
    // Disabling tints the knob and fades both bars to an opacity of 60 out of 255; enabling has to
    // undo this, or the slider would look disabled while it works.
    EXPECT_EQ(slider->getThumbSprite()->getColor(), eng::Color3B(147, 132, 88));
    EXPECT_EQ(slider->getBackgroundSprite()->getOpacity(), 60);
    EXPECT_EQ(slider->getProgressSprite()->getOpacity(), 60);
    slider->setEnabled(true);
    EXPECT_EQ(slider->getThumbSprite()->getColor(), eng::Color3B(255, 255, 255));
    EXPECT_EQ(slider->getBackgroundSprite()->getOpacity(), 255);
}

}  // namespace
}  // namespace widgettest
