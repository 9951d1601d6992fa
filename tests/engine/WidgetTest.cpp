// Menus, controls, bitmap fonts, animations and particles (the text-entry box: EditBoxTest.cpp).
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/base/Log.h"
#include "engine/input/Touch.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/Animation.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/text/LabelBMFont.h"
#include "engine/text/LabelTTF.h"
#include "engine/widgets/Control.h"
#include "engine/widgets/Menu.h"
#include "tests/engine/RenderFixture.h"

namespace {

using namespace eng;
using engtest::RenderFixture;

// Gives every widget test a running scene and a 64 by 64 picture on disk. The base set-up runs
// first, because the director and the helpers used after it come from there.
class Widgets : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        writePicture("pic.png", 64, 64);
        scene = runScene();
    }
    // Queues a press and a release at one point, then takes a step of no length so that they are
    // handled without moving timers or actions on. Pass another id when an earlier finger in the
    // test may still count as down.
    void tap(const Point& p, int id = 1) {
        director->injectTouchBegan(id, p);
        director->injectTouchEnded(id, p);
        director->step(0);
    }
    Scene* scene = nullptr;
};

// The target for both menu and control callbacks. Presses are kept as a list, so their order and
// number can be checked; control events are merged into one set of bits, which shows which kinds
// came but not how often.
class Buttons : public Layer {
public:
    static Buttons* create() { return createAutoreleased<Buttons>(); }
    bool init() override { return Layer::init(); }
    // The cast relies on the sender being a node; a menu sends the item, whose tag then tells
    // which one was pressed.
    void pressed(Ref* sender) { presses.push_back(static_cast<Node*>(sender)->getTag()); }
    void control(Ref*, unsigned int event) { events |= event; }
    std::vector<int> presses;
    unsigned int events = 0;
};

// Gives the item a size by hand, as it has no picture to take one from. It is centred on its
// position: at (200, 200) it covers 150 to 250 across and 175 to 225 up.
MenuItem* item(Buttons* target, int tag, const Point& at) {
    MenuItem* i = MenuItem::create(target, menu_selector(Buttons::pressed));
    i->setContentSize(Size(100, 50));
    i->setPosition(at);
    i->setTag(tag);
    return i;
}

TEST_F(Widgets, MenuActivatesOnEndAndFirstItemWinsEdgesIncluded) {
    Buttons* b = Buttons::create();
    scene->addChild(b);
    Menu* menu = Menu::create(item(b, 1, Point(200, 200)), item(b, 2, Point(220, 200)), nullptr);
    scene->addChild(menu);
    // With the menu at the origin, item positions can be used directly as tap points.
    EXPECT_EQ(menu->getPosition(), Point(0, 0));
    tap(Point(160, 200));  // inside both: the first in child order
    tap(Point(150, 175));  // bottom-left corner of item 1, exactly on the edge
    tap(Point(600, 600));  // nothing
    EXPECT_EQ(b->presses, (std::vector<int>{1, 1}));
}

TEST_F(Widgets, MenuRefusesWhenHiddenDisabledOrUnderHiddenAncestor) {
    Buttons* b = Buttons::create();
    Node* holder = Node::create();
    scene->addChild(holder);
    scene->addChild(b);
    Menu* menu = Menu::create(item(b, 1, Point(200, 200)), nullptr);
    holder->addChild(menu);
    // Three causes of refusal follow, each undone before the next so that no tap has two. The
    // first hides only the parent, so the menu must look beyond its own visible flag.
    holder->setVisible(false);
    tap(Point(200, 200));
    holder->setVisible(true);
    menu->setEnabled(false);
    tap(Point(200, 200));
    menu->setEnabled(true);
    static_cast<MenuItem*>(menu->getChildByTag(1))->setEnabled(false);
    tap(Point(200, 200));
    EXPECT_TRUE(b->presses.empty());
}

TEST_F(Widgets, MenuItemFoldedToNothingTakesNoTouch) {
    Buttons* b = Buttons::create();
    scene->addChild(b);
    Menu* menu = Menu::create(item(b, 1, Point(200, 200)), item(b, 2, Point(600, 200)), nullptr);
    scene->addChild(menu);
    // Half way through a flip: the first item is folded to no width, the second is whole.
    menu->getChildByTag(1)->setScaleX(0);
    tap(Point(600, 200));
    tap(Point(900, 500));
    tap(Point(200, 200));
    EXPECT_EQ(b->presses, (std::vector<int>{2}));
}

TEST_F(Widgets, MenuMoveSwitchesSelectionAndCancelOnlyUnselects) {
    Buttons* b = Buttons::create();
    scene->addChild(b);
    Menu* menu = Menu::create(item(b, 1, Point(200, 200)), item(b, 2, Point(400, 200)), nullptr);
    scene->addChild(menu);
    auto* one = static_cast<MenuItem*>(menu->getChildByTag(1));
    auto* two = static_cast<MenuItem*>(menu->getChildByTag(2));
    director->injectTouchBegan(1, Point(200, 200));
    // The finger slides from item 1 to item 2 without lifting, so the selection moves but nothing
    // is activated.
    director->injectTouchMoved(1, Point(400, 200));
    director->step(0);
    EXPECT_FALSE(one->isSelected());
    EXPECT_TRUE(two->isSelected());
    EXPECT_EQ(menu->getState(), MenuState::Tracking);
    // A second finger is refused while tracking.
    director->injectTouchBegan(2, Point(200, 200));
    director->injectTouchCancelled(1, Point(400, 200));
    director->step(0);
    EXPECT_FALSE(two->isSelected());
    EXPECT_TRUE(b->presses.empty());
    // A new finger id shows that the cancelled touch left the menu ready for the next one.
    tap(Point(400, 200), 3);
    EXPECT_EQ(b->presses, (std::vector<int>{2}));
}

TEST_F(Widgets, MenuItemSpriteSwapsImagesAndTakesNormalSize) {
    Sprite* normal = Sprite::create("pic.png");
    Sprite* pressed = Sprite::create("pic.png");
    Sprite* disabled = Sprite::create("pic.png");
    // No target or callback is given, because the test changes the item's state directly and never
    // activates it.
    MenuItemSprite* i = MenuItemSprite::create(normal, pressed, disabled, nullptr, nullptr);
    EXPECT_EQ(i->getContentSize(), Size(64, 64));
    EXPECT_TRUE(normal->isVisible());
    EXPECT_FALSE(pressed->isVisible());
    i->selected();
    EXPECT_TRUE(pressed->isVisible());
    EXPECT_FALSE(normal->isVisible());
    i->unselected();
    i->setEnabled(false);
    EXPECT_TRUE(disabled->isVisible());
    // Set on the item but read from its pictures: both values must be passed down, also to
    // pictures that are hidden at the moment.
    i->setOpacity(100);
    i->setColor(Color3B(175, 175, 175));
    EXPECT_EQ(normal->getDisplayedOpacity(), 100);
    EXPECT_EQ(disabled->getDisplayedColor(), Color3B(175, 175, 175));
    i->setPosition(Point(100, 100));
    // A 64 by 64 item centred on (100, 100) starts at 100 - 32 = 68.
    EXPECT_EQ(i->rect(), Rect(68, 68, 64, 64));
}

TEST_F(Widgets, ControlButtonEventsAndSliderValue) {
    Buttons* b = Buttons::create();
    scene->addChild(b);
    ControlButton* button =
        ControlButton::create(LabelTTF::create("OK", "Arial", 30), Scale9Sprite::create("pic.png"));
    // The preferred size decides the button's size over the 64 by 64 picture behind it.
    button->setPreferredSize(Size(200, 80));
    button->setPosition(Point(300, 300));
    button->addTargetWithActionForControlEvents(b, cccontrol_selector(Buttons::control),
                                                kControlEventTouchDown | kControlEventTouchUpInside);
    scene->addChild(button);
    EXPECT_EQ(button->getContentSize(), Size(200, 80));
    // The press gets a step of its own, so the highlight can be seen before the release clears it.
    director->injectTouchBegan(1, Point(300, 300));
    director->step(0);
    EXPECT_TRUE(button->isHighlighted());
    director->injectTouchEnded(1, Point(300, 300));
    director->step(0);
    EXPECT_EQ(b->events, kControlEventTouchDown | kControlEventTouchUpInside);
    EXPECT_FALSE(button->isHighlighted());

    ControlSlider* slider = ControlSlider::create(Sprite::create("pic.png"), Sprite::create("pic.png"),
                                                  Sprite::create("pic.png"));
    // The limits are set before any value, since values are held within them.
    slider->setMinimumValue(0);
    slider->setMaximumValue(10);
    slider->setAnchorPoint(Point(0, 0));
    slider->setPosition(Point(600, 300));
    slider->addTargetWithActionForControlEvents(b, cccontrol_selector(Buttons::control),
                                                kControlEventValueChanged);
    scene->addChild(slider);
    // The button's events are still in the same bits and would spoil the exact comparison below.
    b->events = 0;
    slider->setValueNoEvent(5);
    EXPECT_EQ(b->events, 0u);
    EXPECT_FLOAT_EQ(slider->getValue(), 5);
    // The slider is as wide as its picture and starts at x 600, so 48 of 64 is three quarters of
    // the way: 7.5 on a scale of 0 to 10.
    director->injectTouchBegan(1, Point(600 + 48, 310));
    director->injectTouchEnded(1, Point(600 + 48, 310));
    director->step(0);
    EXPECT_NEAR(slider->getValue(), 7.5f, 1e-3);
    EXPECT_EQ(b->events, static_cast<unsigned>(kControlEventValueChanged));
    // A value beyond the maximum is brought back to 10, not refused.
    slider->setValue(99);
    EXPECT_FLOAT_EQ(slider->getValue(), 10);
}

// A font with two glyphs, 49 and 50, the codes of "1" and "2". They advance by 22 and 20, the pair
// "12" is drawn 2 closer, and a line is 40 high. The page is the picture written in the fixture's
// set-up.
const char* kFont =
    "info face=\"t\" size=32\n"
    "common lineHeight=40 base=30 scaleW=64 scaleH=64 pages=1\n"
    "page id=0 file=\"pic.png\"\n"
    "chars count=2\n"
    "char id=49 x=0 y=0 width=20 height=30 xoffset=1 yoffset=2 xadvance=22 page=0\n"
    "char id=50 x=20 y=0 width=20 height=30 xoffset=0 yoffset=2 xadvance=20 page=0\n"
    "kernings count=1\n"
    "kerning first=49 second=50 amount=-2\n";

TEST_F(Widgets, BitmapFontLabelMeasuresWithKerningAndSkipsUnknown) {
    writeText("digits.fnt", kFont);
    LabelBMFont* l = LabelBMFont::create("12x", "digits.fnt");
    ASSERT_NE(l, nullptr);
    // The "x" has no glyph and adds no width, which leaves 22 - 2 + 20 = 40.
    EXPECT_EQ(l->getContentSize(), Size(22 - 2 + 20, 40));
    l->setString("1\n1");
    // Two lines: the width is that of the widest, and the height is twice 40.
    EXPECT_EQ(l->getContentSize(), Size(22, 80));
    // Must exist before the failing load, so that the message about the missing file is caught.
    LogCapture logs;
    EXPECT_EQ(LabelBMFont::create("1", "none.fnt"), nullptr);
    EXPECT_TRUE(logs.contains("none.fnt"));
}

TEST_F(Widgets, AnimationCacheAndAnimateRestoresOriginalFrame) {
    writePicture("sheet.png", 128, 64);
    writeText("sheet.plist", R"(<plist><dict><key>frames</key><dict>
      <key>a</key><dict><key>frame</key><string>{{0,0},{64,64}}</string></dict>
      <key>b</key><dict><key>frame</key><string>{{64,0},{64,64}}</string></dict></dict>
      <key>metadata</key><dict><key>format</key><integer>2</integer>
      <key>textureFileName</key><string>sheet.png</string></dict></dict></plist>)");
    writeText("anim.plist", R"(<plist><dict><key>animations</key><dict>
      <key>blink</key><dict><key>frames</key><array>
        <dict><key>spriteframe</key><string>a</string><key>delayUnits</key><real>1</real></dict>
        <dict><key>spriteframe</key><string>b</string><key>delayUnits</key><real>3</real></dict>
        <dict><key>spriteframe</key><string>gone</string><key>delayUnits</key><real>1</real></dict>
      </array><key>delayPerUnit</key><real>0.1</real><key>loops</key><integer>2</integer>
      <key>restoreOriginalFrame</key><true/></dict></dict>
      <key>properties</key><dict><key>format</key><integer>2</integer>
      <key>spritesheets</key><array><string>sheet.plist</string></array></dict></dict></plist>)");
    // The test never loads sheet.plist itself; the animation file names it under its properties,
    // and loading the one must bring in the other for the frames to be found.
    ASSERT_TRUE(AnimationCache::getInstance()->addAnimationsWithFile("anim.plist"));
    Animation* blink = AnimationCache::getInstance()->animationByName("blink");
    ASSERT_NE(blink, nullptr);
    // The file lists three frames, but the one called gone is not in the sheet and is left out
    // rather than failing the load.
    EXPECT_EQ(blink->frameCount(), 2u);
    Sprite* s = Sprite::create("pic.png");
    scene->addChild(s);
    Animate* animate = Animate::create(blink);
    // Units of 1 and 3 at 0.1 s make 0.4 s a loop, and two loops make 0.8 s. The dropped frame's
    // delay does not count.
    EXPECT_NEAR(animate->getDuration(), 0.8f, 1e-4);
    s->runAction(animate);
    // Frame a shows until 0.1 s and b from there to 0.4 s, so the checks at 0.05 and 0.15 s fall
    // one in each.
    director->step(0.05f);
    EXPECT_TRUE(s->isFrameDisplayed(SpriteFrameCache::getInstance()->spriteFrameByName("a")));
    director->step(0.1f);
    EXPECT_TRUE(s->isFrameDisplayed(SpriteFrameCache::getInstance()->spriteFrameByName("b")));
    // Well past the 0.8 s, so the animation has ended and the sprite must be back on the picture
    // it had before.
    director->step(1.0f);
    EXPECT_EQ(s->getTexture()->description, "pic.png");
}

TEST_F(Widgets, ParticlesFromFileEmitAndRemoveThemselves) {
    writeText("flower.plist", R"(<plist><dict>
      <key>maxParticles</key><integer>50</integer><key>duration</key><real>0.5</real>
      <key>emitterType</key><integer>0</integer><key>angle</key><real>90</real>
      <key>speed</key><real>100</real><key>particleLifespan</key><real>0.5</real>
      <key>startParticleSize</key><real>20</real><key>finishParticleSize</key><real>5</real>
      <key>startColorRed</key><real>1</real><key>startColorAlpha</key><real>1</real>
      <key>blendFuncSource</key><integer>770</integer><key>blendFuncDestination</key><integer>1</integer>
      <key>textureFileName</key><string>missing.png</string></dict></plist>)");
    // A fixed seed makes the particles the same on every run.
    Random48::shared().seed48(7);
    ParticleSystem* p = ParticleSystem::create("flower.plist");
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->isBlendAdditive());
    // The texture named in the file does not exist, so the system falls back to the shared default
    // instead of failing.
    EXPECT_EQ(p->getTexture(), ParticleSystem::defaultTexture());
    p->setAutoRemoveOnFinish(true);
    // The system takes itself out of the scene when done, so this reference is what lets the test
    // still ask it about its parent and count.
    p->retain();
    p->setPosition(Point(640, 360));
    scene->addChild(p);
    // These 0.5 s cover the whole emission time. Particles live for 0.5 s, so the latest are still
    // there.
    steps(10, 0.05f);
    EXPECT_GT(p->getParticleCount(), 0u);
    EXPECT_EQ(p->getParent(), scene);
    // Another 1.0 s outlasts the last particles, after which the system must have left its parent
    // by itself.
    steps(20, 0.05f);
    EXPECT_EQ(p->getParent(), nullptr);
    EXPECT_EQ(p->getParticleCount(), 0u);
    p->release();
    ParticleRain* rain = ParticleRain::create();
    EXPECT_EQ(rain->getTotalParticles(), 1000u);
    EXPECT_FLOAT_EQ(rain->angle, -90);
}

}  // namespace

namespace {

using namespace eng;

// The build's generated resource tree, when this build has made it: every sheet, the bitmap
// fonts and the animations must load with the engine's readers.
TEST_F(Widgets, GeneratedResourcesLoadWhenPresent) {
    std::string res = engtest::binaryDir() + "/res";
    if (!std::filesystem::exists(res + "/plist/g_card.plist"))
        GTEST_SKIP() << "no generated resources in " << res;
    FileUtils::getInstance().setResourceRoot(res);
    FileUtils::getInstance().setSearchPaths({"plist", "game", "image", "fonts"});
    director->setContentScaleFactor(480.0f / 720.0f);
    // Stays open over all the loads below, so the last check covers every one of them.
    LogCapture logs;
    EXPECT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("all.plist"));
    EXPECT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("g_card.plist"));
    EXPECT_NE(Sprite::createWithSpriteFrameName("g_card_back.png"), nullptr);
    // At most three of each kind are tried. The directory order is not specified, so which three
    // may differ between machines.
    int fonts = 0, animations = 0;
    for (const auto& entry : std::filesystem::directory_iterator(res + "/fonts"))
        if (entry.path().extension() == ".fnt" && fonts < 3) {
            EXPECT_NE(LabelBMFont::create("123", entry.path().filename().string()), nullptr) << entry.path();
            ++fonts;
        }
    for (const auto& entry : std::filesystem::directory_iterator(res + "/plist")) {
        std::string name = entry.path().filename().string();
        // The suffix has ten characters. The length test comes first because size() - 10 would
        // wrap round for a shorter name and make compare throw.
        if (name.size() > 10 && name.compare(name.size() - 10, 10, "_ani.plist") == 0 && animations < 3) {
            EXPECT_TRUE(AnimationCache::getInstance()->addAnimationsWithFile(name)) << name;
            ++animations;
        }
    }
    // This file is optional: its absence is not a failure, but if present it must load.
    if (std::filesystem::exists(res + "/plist/flower.plist")) {
        EXPECT_NE(ParticleSystem::create("flower.plist"), nullptr);
    }
    EXPECT_FALSE(logs.contains("unreadable"));
}

}  // namespace
