// Drawing in the headless view: sprites, frames, labels, nine-slice, clipping, progress, goldens.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/base/Log.h"
#include "engine/input/Touch.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/text/LabelTTF.h"
#include "tests/engine/RenderFixture.h"
#include "tests/support/GoldenFrame.h"

namespace {

using namespace eng;
using engtest::RenderFixture;

// Two frames split the 128 x 64 texture into halves of 64 x 64 that share the edge at x = 64. The
// third, outside.png, begins at x = 100 with width 64, so it would end at 164, past the texture's
// 128. The textureFileName entry has to match the picture the fixture writes beside the sheet.
const char* kSheet = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0"><dict>
<key>frames</key><dict>
  <key>left.png</key><dict><key>frame</key><string>{{0,0},{64,64}}</string><key>offset</key><string>{0,0}</string>
    <key>rotated</key><false/><key>sourceSize</key><string>{64,64}</string>
    <key>sourceColorRect</key><string>{{0,0},{64,64}}</string></dict>
  <key>right.png</key><dict><key>frame</key><string>{{64,0},{64,64}}</string><key>offset</key><string>{0,0}</string>
    <key>rotated</key><false/><key>sourceSize</key><string>{64,64}</string>
    <key>sourceColorRect</key><string>{{0,0},{64,64}}</string></dict>
  <key>outside.png</key><dict><key>frame</key><string>{{100,0},{64,64}}</string></dict>
</dict>
<key>metadata</key><dict><key>format</key><integer>2</integer>
  <key>textureFileName</key><string>sheet.pvr.ccz</string><key>size</key><string>{128,64}</string></dict>
</dict></plist>)";

// Gives each test a running scene with a plain background, plus small generated files that tests
// load by bare name. Tests add nodes to the scene, call step to draw a frame, then read the frame
// or compare it with a golden. The two pointers are plain: the nodes live as long as the scene
// tree holds them.
class Render : public RenderFixture {
protected:
    void SetUp() override {
        // Has to come first: it starts the headless director that runScene needs and makes the
        // scratch folder the resource root, without which the bare file names would not be found.
        RenderFixture::SetUp();
        writePicture("pic.png", 64, 64);
        writePicture("sheet.pvr.ccz", 128, 64);  // PNG bytes under the compressed texture's name
        writeText("sheet.plist", kSheet);
        writeDisc("disc.png", 64);
        scene = runScene();
        // A known opaque colour lies under everything, so transparent and clipped pixels have a
        // definite value to compare. Order -10 keeps it below children added at the default 0 and
        // also below those at -1.
        bg = LayerColor::create(Color4B(40, 60, 90, 255));
        scene->addChild(bg, -10);
    }
    Scene* scene = nullptr;
    LayerColor* bg = nullptr;
};

TEST_F(Render, SpriteFrameSheetLoadsUnloadsAndMissingFramesLog) {
    // Capturing starts before the load because the message about the rejected frame is logged
    // while the sheet is being read.
    LogCapture logs;
    // One frame that does not fit leaves the result true and the other frames usable.
    ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("sheet.plist"));
    EXPECT_TRUE(logs.contains("outside.png"));  // a frame outside its texture is skipped
    SpriteFrame* right = SpriteFrameCache::getInstance()->spriteFrameByName("right.png");
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(right->getRectInPixels(), Rect(64, 0, 64, 64));
    Sprite* s = Sprite::createWithSpriteFrameName("right.png");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getContentSize(), Size(64, 64));
    EXPECT_EQ(Sprite::createWithSpriteFrameName("nope.png"), nullptr);
    EXPECT_EQ(logs.count("\"nope.png\" not found"), 1);
    // This variant answers a missing frame with a placeholder sprite instead of null, so callers
    // can go on using the result.
    Sprite* soft = Sprite::createWithSpriteFrameNameOrEmpty("nope2.png");
    ASSERT_NE(soft, nullptr);
    EXPECT_TRUE(soft->isPlaceholder());
    SpriteFrameCache::getInstance()->removeSpriteFramesFromFile("sheet.plist");
    EXPECT_FALSE(SpriteFrameCache::getInstance()->hasFrame("left.png"));
    EXPECT_EQ(Sprite::create("missing.png"), nullptr);
}

TEST_F(Render, PicturesAreRecognisedByContentNotName) {
    SDL_Surface* s = IMG_Load(dir.file("pic.png").c_str());
    ASSERT_NE(s, nullptr);
    IMG_SaveJPG(s, dir.file("photo.png").c_str(), 90);  // JPEG bytes under a PNG name
    SDL_FreeSurface(s);
    Sprite* photo = Sprite::create("photo.png");
    ASSERT_NE(photo, nullptr);
    EXPECT_EQ(photo->getContentSize(), Size(64, 64));
    std::ifstream in(dir.file("pic.png"), std::ios::binary);
    // The extra parentheses around the first iterator matter: without them C++ would read the line
    // as a function declaration. The stream is opened as binary so that no byte of the picture is
    // translated.
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Texture2D* t = Texture2D::createWithImageData(bytes);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->pixelsWide(), 64);
    EXPECT_EQ(Texture2D::createWithImageData({1, 2, 3}), nullptr);
    // The setting is static and is switched on before this test first loads the sheet. Unlike the
    // format, which comes from the bytes, this property follows the file name: the sheet holds PNG
    // data yet counts as premultiplied, while pic.png does not.
    TextureCache::setPVRImagesHavePremultipliedAlpha(true);
    EXPECT_TRUE(director->getTextureCache()->addImage("sheet.pvr.ccz")->hasPremultipliedAlpha());
    EXPECT_FALSE(director->getTextureCache()->addImage("pic.png")->hasPremultipliedAlpha());
    // Put back because a static setting would carry over into later tests in the same process.
    TextureCache::setPVRImagesHavePremultipliedAlpha(false);
    LogCapture logs;
    director->getTextureCache()->dumpCachedTextureInfo();
    EXPECT_TRUE(logs.contains("texture cache: "));
}

TEST_F(Render, ContentScaleFactorAndTextureRect) {
    director->setContentScaleFactor(480.0f / 720.0f);
    Sprite* s = Sprite::create("pic.png");
    ASSERT_NE(s, nullptr);
    EXPECT_NEAR(s->getContentSize().width, 96, 1e-3);  // 64 px at 2/3 = 96 points
    // The rectangle is in points, not pixels: the content size becomes 48 x 30 as given, with no
    // further division by the scale of 2/3. The whole picture would be 96 x 96 in the same units.
    s->setTextureRect(Rect(0, 0, 48, 30));
    EXPECT_EQ(s->getContentSize(), Size(48, 30));
}

// The same three sprites, one plain, one tinted and one rotated by 30 degrees, are drawn twice.
// With the fast path on, none goes through geometry, not even the tinted or rotated one; with it
// off, all three do.
TEST_F(Render, AxisAlignedSpritesTakeTheCopyPath) {
    for (int i = 0; i < 3; ++i) {
        Sprite* s = Sprite::create("pic.png");
        s->setPosition(Point(200.0f + 200 * i, 360));
        if (i == 1) s->setColor(Color3B(255, 128, 128));
        if (i == 2) s->setRotation(30);
        scene->addChild(s);
    }
    director->step(0);
    EXPECT_EQ(director->lastGeometry(), 0);
    EXPECT_EQ(director->lastCopies(), 3);
    director->setFastPath(false);
    director->step(0);
    EXPECT_EQ(director->lastGeometry(), 3);
}

// Each placement varies few properties, so a wrong golden points at its cause: mirroring by
// negative scale, mirroring by flip, rotation, tint, opacity, then a mix. At scale 2 a frame is
// 128 points wide and columns stand 240 apart, so neighbours do not overlap, even the one turned
// by 45 degrees, about 181 wide.
TEST_F(Render, GoldenSprites) {
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("sheet.plist");
    struct Placement {
        const char* frame;
        float x, y, scaleX, scaleY, rotation;
        bool flipX;
        Color3B color;
        unsigned char opacity;
    } cases[] = {{"left.png", 160, 500, 2, 2, 0, false, Color3B::WHITE, 255},
                 {"left.png", 400, 500, -2, 2, 0, false, Color3B::WHITE, 255},
                 {"right.png", 640, 500, 2, 2, 0, true, Color3B::WHITE, 255},
                 {"right.png", 880, 500, 2, 2, 45, false, Color3B::WHITE, 255},
                 {"left.png", 160, 220, 2, 2, 0, false, Color3B(255, 80, 80), 255},
                 {"left.png", 400, 220, 2, 2, 0, false, Color3B::WHITE, 120},
                 {"right.png", 640, 220, 3, 1, -20, false, Color3B(120, 255, 120), 200},
                 {"left.png", 880, 220, 2, -2, 0, false, Color3B::WHITE, 255}};
    for (const Placement& p : cases) {
        Sprite* s = Sprite::createWithSpriteFrameName(p.frame);
        s->setPosition(Point(p.x, p.y));
        s->setScaleX(p.scaleX);
        s->setScaleY(p.scaleY);
        s->setRotation(p.rotation);
        s->setFlipX(p.flipX);
        s->setColor(p.color);
        s->setOpacity(p.opacity);
        scene->addChild(s);
    }
    Sprite* cut = Sprite::create("pic.png");
    // Texture rectangles count y from the top of the picture, whereas node positions count it from
    // the bottom of the design.
    cut->setTextureRect(Rect(0, 0, 64, 32));  // the upper half
    cut->setPosition(Point(1120, 500));
    scene->addChild(cut);
    // A step of zero draws the scene without letting time pass, so the picture depends only on the
    // setup above. The golden check needs this step first.
    director->step(0);
    ddztest::expectGoldenFrame("engine", "sprites");
}

TEST_F(Render, GoldenNineSliceAndPrimitives) {
    struct Panel {
        float x, y, w, h, scaleX;
    } panels[] = {
        {200, 500, 300, 200, 1}, {560, 500, 120, 300, 1}, {900, 500, 400, 80, -1}, {300, 180, 40, 40, 1}};
    for (const Panel& p : panels) {
        // The insets mark the middle 32 x 32 of a 64 x 64 picture, leaving borders 16 wide. In the
        // 300 x 200 panel the middle stretches to 268 x 168 while the corners keep their size; in
        // the 40 x 40 panel, smaller than the picture, it shrinks to 8 x 8. The panel with scaleX
        // -1 adds mirroring.
        Scale9Sprite* s = Scale9Sprite::create("pic.png", Rect(16, 16, 32, 32));
        ASSERT_NE(s, nullptr);
        s->setContentSize(Size(p.w, p.h));
        s->setPosition(Point(p.x, p.y));
        s->setScaleX(p.scaleX);
        scene->addChild(s);
    }
    Scale9Sprite* defaults = Scale9Sprite::create("pic.png");
    // Without insets the picture is cut into thirds, 64 / 3 or about 21.33 on each axis, so the
    // value is fractional and not rounded to pixels.
    EXPECT_EQ(defaults->getCapInsets(), Rect(64.f / 3, 64.f / 3, 64.f / 3, 64.f / 3));
    DrawNode* d = DrawNode::create();
    // The fill has alpha 0.6, so the background blends into the expected pixels, while the border
    // is opaque.
    d->drawPolygon({Point(700, 100), Point(900, 100), Point(900, 260), Point(700, 260)},
                   Color4F(1, 1, 0, 0.6f), 3, Color4F(1, 1, 1, 1));
    d->drawPoly({Point(950, 100), Point(1200, 260), Point(1200, 100)}, true, 4, Color4F(0, 1, 1, 1));
    scene->addChild(d);
    director->step(0);
    ddztest::expectGoldenFrame("engine", "nine_slice");
}

TEST_F(Render, LabelMetricsWrapAndChineseGolden) {
    LabelTTF* one = LabelTTF::create("Hello", "Arial", 40);
    float w = one->getContentSize().width;
    EXPECT_GT(w, 40);
    // Measuring without making a label has to agree with the label's own width, since the wrap
    // checks below rely on it.
    EXPECT_FLOAT_EQ(LabelTTF::measureWidth("Hello", 40), w);
    // Same text, same metrics: nothing depends on the run.
    EXPECT_FLOAT_EQ(LabelTTF::create("Hello", "Arial", 40)->getContentSize().width, w);
    // Height 0 leaves the height open while 130 limits the width. The ten characters have no
    // spaces, so lines must break between characters. The content width stays at the full 130
    // instead of shrinking to the longest line.
    LabelTTF* cjk = LabelTTF::create("斗地主欢乐对战开始了", "Arial", 40, Size(130, 0), TextHAlignment::Left);
    EXPECT_GE(cjk->lines().size(), 3u);
    for (const std::string& line : cjk->lines()) EXPECT_LE(LabelTTF::measureWidth(line, 40), 130);
    EXPECT_FLOAT_EQ(cjk->getContentSize().width, 130);
    LabelTTF* words = LabelTTF::create("one two three four", "Arial", 40, Size(200, 0), TextHAlignment::Left);
    for (const std::string& line : words->lines()) {
        // The space at which a line wraps belongs to neither neighbour. Reading front and back
        // needs non-empty lines, which single spaces between the words provide.
        EXPECT_NE(line.front(), ' ');
        EXPECT_NE(line.back(), ' ');
    }
    // Every form of line break is one break, and none leaves a character behind.
    for (const char* text : {"上\n下", "上\r\n下", "上\r下"}) {
        EXPECT_EQ(LabelTTF::create(text, "Arial", 40)->lines(), (std::vector<std::string>{"上", "下"}))
            << text;
    }
    // Two breaks in a row keep the empty line between them; merging them would lose a blank line
    // in the text.
    EXPECT_EQ(LabelTTF::create("上\r\n\r\n下", "Arial", 40)->lines(),
              (std::vector<std::string>{"上", "", "下"}));
    LabelTTF* fixed =
        LabelTTF::create("x", "Arial", 36, Size(440, 210), TextHAlignment::Left, TextVAlignment::Top);
    // With both dimensions given, the content size is the box, however little text it holds.
    EXPECT_EQ(fixed->getContentSize(), Size(440, 210));

    LabelTTF* title = LabelTTF::create("欢乐斗地主 Dou Di Zhu", "Arial", 64);
    title->setPosition(Point(640, 620));
    title->setColor(Color3B(255, 220, 0));
    scene->addChild(title);
    LabelTTF* box = LabelTTF::create("地主先出牌，农民联手对抗地主。", "Arial", 44, Size(500, 200),
                                     TextHAlignment::Center, TextVAlignment::Center);
    box->setPosition(Point(640, 360));
    scene->addChild(box);
    LayerColor* frame = LayerColor::create(Color4B(255, 255, 255, 60), 500, 200);
    // A layer is placed by its lower left corner but the label by its centre: 640 - 250 = 390 and
    // 360 - 100 = 260, so this panel covers exactly the label's 500 x 200 box. Order -1 puts it
    // behind the text and above the background.
    frame->setPosition(Point(390, 260));
    scene->addChild(frame, -1);
    director->step(0);
    ddztest::expectGoldenFrame("engine", "labels");
    // Changing the text changes the size at once (layouts read it before the next draw).
    title->setString("A");
    EXPECT_LT(title->getContentSize().width, 64);
}

TEST_F(Render, GoldenClippingRectangleAndSpriteStencil) {
    DrawNode* rect = DrawNode::create();
    rect->drawRect(Rect(0, 0, 300, 200), Color4F(1, 1, 1, 1));
    // The stencil spans x 100 to 400 and y 300 to 500. The sprites are 192 points wide, so the
    // first, from 54, is cut on the left, the third, to 486, on the right, and the middle one
    // stays whole.
    rect->setPosition(Point(100, 300));
    ClippingNode* box = ClippingNode::create(rect);
    scene->addChild(box);
    for (int i = 0; i < 3; ++i) {
        Sprite* s = Sprite::create("pic.png");
        s->setScale(3);
        s->setPosition(Point(150.0f + 120 * i, 400));
        box->addChild(s);
    }
    Sprite* disc = Sprite::create("disc.png");
    disc->setScale(4);
    disc->setPosition(Point(900, 360));
    ClippingNode* round = ClippingNode::create(disc);
    // The disc picture has only alpha 0 and 255, so a threshold of one half separates shape from
    // surroundings exactly. The disc is 256 points across, from x 772 to 1028, and the 600 point
    // stripe is therefore cut at both ends.
    round->setAlphaThreshold(0.5f);
    scene->addChild(round);
    LayerColor* stripe = LayerColor::create(Color4B(255, 90, 0, 255), 600, 120);
    stripe->setPosition(Point(600, 300));
    round->addChild(stripe);
    Sprite* inner = Sprite::create("pic.png");
    inner->setScale(3);
    inner->setPosition(Point(900, 450));
    round->addChild(inner);
    director->step(0);
    ddztest::expectGoldenFrame("engine", "clipping");
}

TEST_F(Render, InvertedSpriteStencilCutsItsShapeOutOfTheChildren) {
    // The colour at a design point of the last frame.
    auto at = [&](float x, float y) {
        SDL_Surface* f = director->frameSurface();
        // The frame is 0.375 of the design and counts rows from the top, hence 720 - y: the
        // design's centre (640, 360) becomes pixel (240, 135). Keep y above 0, as y = 0 would give
        // row 270, one past the last.
        const int px = static_cast<int>(x * 0.375f), py = static_cast<int>((720 - y) * 0.375f);
        Uint32 value = 0;
        // The pitch is in bytes and may include padding, so rows are stepped by it and not by the
        // width. This assumes four bytes a pixel; decoding through the surface's own format keeps
        // the result independent of channel order.
        std::memcpy(&value, static_cast<const unsigned char*>(f->pixels) + py * f->pitch + px * 4, 4);
        Uint8 r = 0, g = 0, b = 0, a = 0;
        SDL_GetRGBA(value, f->format, &r, &g, &b, &a);
        return Color3B(r, g, b);
    };
    Sprite* disc = Sprite::create("disc.png");
    // The disc's radius becomes 32 * 3 = 96 points, so the sample at y 490, 130 above its centre,
    // lies clear of it while still inside the panel, which reaches up to 510.
    disc->setScale(3);
    disc->setPosition(Point(640, 360));
    ClippingNode* cut = ClippingNode::create(disc);
    cut->setInverted(true);
    cut->setAlphaThreshold(0.5f);
    scene->addChild(cut);
    LayerColor* panel = LayerColor::create(Color4B(255, 90, 0, 255), 800, 300);
    panel->setPosition(Point(240, 210));
    cut->addChild(panel);
    director->step(0);
    EXPECT_EQ(at(640, 360), Color3B(40, 60, 90));  // under the disc: the background shows
    EXPECT_EQ(at(300, 250), Color3B(255, 90, 0));  // beside it: the panel
    EXPECT_EQ(at(640, 490), Color3B(255, 90, 0));  // above the disc, inside the panel
    EXPECT_EQ(at(100, 100), Color3B(40, 60, 90));  // outside the panel: nothing drawn there
    // A hidden stencil cuts nothing.
    disc->setVisible(false);
    // The frame surface holds the last drawn frame, so the change of visibility shows only after
    // another step.
    director->step(0);
    EXPECT_EQ(at(640, 360), Color3B(255, 90, 0));
}

TEST_F(Render, GoldenProgressTimers) {
    struct Case {
        ProgressTimerType type;
        float percent;
        bool reverse;
        Point mid, rate;
        float x, y;
    } cases[] = {{ProgressTimerType::Radial, 30, false, Point(0.5f, 0.5f), Point(1, 1), 200, 450},
                 {ProgressTimerType::Radial, 70, true, Point(0.5f, 0.5f), Point(1, 1), 500, 450},
                 {ProgressTimerType::Bar, 60, false, Point(0, 0), Point(1, 0), 800, 450},
                 {ProgressTimerType::Bar, 40, false, Point(0.5f, 0), Point(0, 1), 1100, 450}};
    for (const Case& c : cases) {
        ProgressTimer* p = ProgressTimer::create(Sprite::create("pic.png"));
        p->setType(c.type);
        p->setReverseDirection(c.reverse);
        p->setMidpoint(c.mid);
        p->setBarChangeRate(c.rate);
        p->setPercentage(c.percent);
        p->setScale(3);
        p->setPosition(Point(c.x, c.y));
        scene->addChild(p);
    }
    ProgressTimer* animated = ProgressTimer::create(Sprite::create("pic.png"));
    scene->addChild(animated);
    animated->runAction(ProgressTo::create(1, 100));
    director->step(0.25f);
    // The action runs from 0 to 100 in one second, so a quarter second gives 25. The first step
    // counts in full and is not spent on starting the action.
    EXPECT_NEAR(animated->getPercentage(), 25, 1e-3);
    // Removed and drawn again so that the golden holds only the four fixed timers, not one caught
    // in the middle of its action.
    animated->removeFromParent();
    director->step(0);
    ddztest::expectGoldenFrame("engine", "progress");
}

TEST_F(Render, TreeDumpAndFramesAreIdenticalRunToRun) {
    Sprite* s = Sprite::create("pic.png");
    s->setPosition(Point(640, 360));
    s->setRotation(10);
    scene->addChild(s, 0, 42);
    director->step(0);
    std::string tree = director->dumpTree();
    EXPECT_NE(tree.find("Sprite \"pic.png\" tag=42"), std::string::npos) << tree;
    SDL_Surface* f = director->frameSurface();
    // The pixels are copied because the next step draws into the surface that f still points to;
    // comparing without a copy would compare the frame with itself. The length is pitch times
    // height, so row padding is compared too.
    std::vector<unsigned char> first(static_cast<unsigned char*>(f->pixels),
                                     static_cast<unsigned char*>(f->pixels) + f->pitch * f->h);
    director->step(0);
    EXPECT_EQ(0, std::memcmp(first.data(), f->pixels, first.size()));
}

}  // namespace

namespace {

using namespace eng;

// Records what reaches a layer: where a touch began, in design points, and how many ended. The
// starting position (-1, -1) lies outside the design, so it cannot pass for a delivered touch.
class Hooked : public Layer {
public:
    bool onTouchBegan(Touch* t, Event*) override {
        began = t->getLocation();
        // Returning true claims the touch, so that its end is delivered to this layer as well.
        return true;
    }
    void onTouchEnded(Touch*, Event*) override { ++ended; }
    Point began{-1, -1};
    int ended = 0;
};

TEST_F(Render, RendererRecreatedAfterContextLossRedrawsTheSameFrame) {
    Sprite* s = Sprite::create("pic.png");
    s->setPosition(Point(640, 360));
    scene->addChild(s);
    director->step(0);
    SDL_Surface* f = director->frameSurface();
    std::vector<unsigned char> before(static_cast<unsigned char*>(f->pixels),
                                      static_cast<unsigned char*>(f->pixels) + f->pitch * f->h);
    int hooks = 0;
    director->addGraphicsRestoreHook([&hooks] { ++hooks; });
    // The hook is registered before this call and must run exactly once. The step that follows is
    // needed to draw again, and its pixels must equal those copied earlier, byte for byte.
    director->restoreGraphics();
    director->step(0);
    EXPECT_EQ(hooks, 1);
    EXPECT_EQ(0, std::memcmp(before.data(), f->pixels, before.size()));
}

TEST_F(Render, HostEventsBecomeTouchesInDesignPoints) {
    Hooked* layer = new Hooked();
    layer->init();
    layer->setTouchEnabled(true);
    scene->addChild(layer);
    // Gives up the reference from new; the scene holds its own, which keeps the layer alive for
    // the checks below.
    layer->release();
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.x = 240;  // the frame's centre: 480 x 270 pixels
    down.button.y = 135;
    director->handleEvent(down);
    // Copying the press keeps button and position, so the release is a click without movement.
    SDL_Event up = down;
    up.type = SDL_MOUSEBUTTONUP;
    director->handleEvent(up);
    director->step(0);
    EXPECT_NEAR(layer->began.x, 640, 1e-3);
    EXPECT_NEAR(layer->began.y, 360, 1e-3);
    EXPECT_EQ(layer->ended, 1);
    SDL_Event esc{};
    esc.type = SDL_KEYDOWN;
    esc.key.keysym.sym = SDLK_ESCAPE;
    layer->setKeypadEnabled(true);
    director->handleEvent(esc);
    director->step(0);  // reaches keyBackClicked without crashing; Layer's own does nothing
    // Shutdown comes last, since the running scene is gone after the next step; the layer and
    // scene pointers are not used beyond this point.
    director->end();
    director->step(0);
    EXPECT_TRUE(director->isEnded());
    EXPECT_EQ(director->getRunningScene(), nullptr);
}

TEST_F(Render, ScissorStateIsReadableWhileDrawing) {
    class Probe : public Node {
    public:
        // The scissor state is sampled inside visit, while the frame is being drawn, and stored
        // for the checks after the step. The push must be matched by the pop, or nodes drawn later
        // would be clipped as well.
        void visit(RenderContext& c) override {
            outside = c.isScissorEnabled();
            c.pushScissor(Rect(100, 100, 200, 100));
            inside = c.isScissorEnabled();
            rect = c.currentScissor();
            c.popScissor();
        }
        // Both flags start as the opposite of what is expected, so the test fails if visit never
        // runs.
        bool outside = true, inside = false;
        Rect rect;
    };
    Probe* p = new Probe();
    scene->addChild(p);
    p->release();
    director->step(0);
    EXPECT_FALSE(p->outside);
    EXPECT_TRUE(p->inside);
    // One frame pixel is 1 / 0.375, about 2.67 design points, so a rectangle snapped to whole
    // pixels moves a little. The left edge at 37.5 pixels may become 37 or 38, which is 98.67 or
    // 101.33 points; a width of 75 pixels grown to 76 is 202.67. The tolerances of 2 and 3 cover
    // this.
    EXPECT_NEAR(p->rect.origin.x, 100, 2);
    EXPECT_NEAR(p->rect.size.width, 200, 3);
}

}  // namespace
