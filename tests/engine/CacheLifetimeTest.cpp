// What the engine keeps after the screens that used it are gone: pictures read from files that nothing
// holds go at the director's sweeps, with the bitmap fonts no label holds; what a sheet or a registration
// keeps stays, but not the stretches of it that only a screen left drew; an animation file's animations go
// with it; a particle system never shown is not held.
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/render/TextureCache.h"
#include "engine/resources/Animation.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/text/LabelBMFont.h"
#include "tests/engine/RenderFixture.h"

namespace {

using namespace eng;
using engtest::RenderFixture;

const char* kSheet = R"(<plist><dict><key>frames</key><dict>
  <key>a</key><dict><key>frame</key><string>{{0,0},{32,32}}</string></dict>
  <key>b</key><dict><key>frame</key><string>{{32,0},{32,32}}</string></dict></dict>
  <key>metadata</key><dict><key>format</key><integer>2</integer>
  <key>textureFileName</key><string>sheet.png</string></dict></dict></plist>)";

const char* kAnimations = R"(<plist><dict><key>animations</key><dict>
  <key>blink</key><dict><key>frames</key><array>
    <dict><key>spriteframe</key><string>a</string></dict>
    <dict><key>spriteframe</key><string>b</string></dict>
  </array><key>delayPerUnit</key><real>0.1</real></dict></dict>
  <key>properties</key><dict><key>format</key><integer>2</integer>
  <key>spritesheets</key><array><string>sheet.plist</string></array></dict></dict></plist>)";

const char* kFont =
    "info face=\"t\" size=32\n"
    "common lineHeight=40 base=30 scaleW=64 scaleH=64 pages=1\n"
    "page id=0 file=\"page.png\"\n"
    "chars count=1\n"
    "char id=49 x=0 y=0 width=20 height=30 xoffset=1 yoffset=2 xadvance=22 page=0\n";

class CacheLifetime : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        writePicture("pic.png", 64, 64);
        writePicture("sheet.png", 64, 32);
        writePicture("page.png", 64, 64);
        writeText("sheet.plist", kSheet);
        writeText("anim.plist", kAnimations);
        writeText("digits.fnt", kFont);
        scene = runScene();
    }
    TextureCache* cache() const { return director->getTextureCache(); }
    bool cached(const char* file) const { return cache()->textureForKey(file) != nullptr; }
    // Past two sweeps of the director, whichever frame it stands at.
    void pastTwoSweeps() {
        for (unsigned long i = 0; i <= 2 * Director::kSweepFrames; ++i) director->step(1.0f / 60);
    }
    Scene* scene = nullptr;
};

TEST_F(CacheLifetime, APictureGoesOnceNothingHoldsItAndIsReadAgainWhenAsked) {
    Sprite* sprite = Sprite::create("pic.png");
    ASSERT_NE(sprite, nullptr);
    scene->addChild(sprite);
    pastTwoSweeps();
    EXPECT_TRUE(cached("pic.png")) << "a picture on screen stays";

    // The screen that showed it is left for another.
    director->replaceScene(Scene::create());
    pastTwoSweeps();
    EXPECT_FALSE(cached("pic.png"));

    Sprite* again = Sprite::create("pic.png");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getContentSize(), Size(64, 64));
    EXPECT_TRUE(cached("pic.png"));
}

TEST_F(CacheLifetime, AScreenLeftLetsGoOfItsPicturesWithinTheSwitchsFrames) {
    scene->addChild(Sprite::create("pic.png"));
    director->step(1.0f / 60);
    director->replaceScene(Scene::create());
    for (int i = 0; i < Director::kSwitchSweeps; ++i) director->step(1.0f / 60);
    EXPECT_FALSE(cached("pic.png"));
}

TEST_F(CacheLifetime, APictureLetGoBetweenTwoSweepsStaysUntilTheNext) {
    // Held by nothing at a sweep, the picture is only marked: a dialog closed and opened again within the
    // second finds it still there.
    cache()->addImage("pic.png");
    EXPECT_EQ(cache()->sweepUnused(), 0u);
    Sprite* held = Sprite::create("pic.png");
    held->retain();
    EXPECT_EQ(cache()->sweepUnused(), 0u);
    EXPECT_EQ(cache()->sweepUnused(), 0u);
    EXPECT_TRUE(cached("pic.png"));
    held->release();
    AutoreleasePool::current().drain();  // the sprite's own reference, as at a frame's end
    EXPECT_EQ(cache()->sweepUnused(), 0u);
    EXPECT_EQ(cache()->sweepUnused(), 1u);
    EXPECT_FALSE(cached("pic.png"));
}

TEST_F(CacheLifetime, SheetsAndRegisteredTexturesStay) {
    ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("sheet.plist"));
    // Made in memory and registered under a key: nothing could make it again.
    Texture2D* made =
        Texture2D::createWithSurface(SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888));
    ASSERT_NE(made, nullptr);
    cache()->addTexture("made", made);
    pastTwoSweeps();
    EXPECT_TRUE(cached("sheet.png")) << "the frame cache holds the sheet's picture";
    EXPECT_TRUE(cached("made"));

    SpriteFrameCache::getInstance()->removeSpriteFramesFromFile("sheet.plist");
    pastTwoSweeps();
    EXPECT_FALSE(cached("sheet.png"));
    EXPECT_TRUE(cached("made"));
}

TEST_F(CacheLifetime, ABitmapFontGoesWithItsLastLabelAndItsPageAfterIt) {
    LabelBMFont* label = LabelBMFont::create("1", "digits.fnt");
    ASSERT_NE(label, nullptr);
    scene->addChild(label);
    pastTwoSweeps();
    EXPECT_TRUE(cached("page.png"));
    label->removeFromParent();
    pastTwoSweeps();
    EXPECT_FALSE(cached("page.png"));
    // The font is read again for the next label.
    LabelBMFont* next = LabelBMFont::create("11", "digits.fnt");
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->getContentSize(), Size(44, 40));
}

TEST_F(CacheLifetime, AnAnimationFilesAnimationsGoWithItAndNoLongerHoldTheSheet) {
    AnimationCache* animations = AnimationCache::getInstance();
    // Read twice, as a screen that asks for it before each use does.
    ASSERT_TRUE(animations->addAnimationsWithFile("anim.plist"));
    ASSERT_TRUE(animations->addAnimationsWithFile("anim.plist"));
    Animation* blink = animations->animationByName("blink");
    ASSERT_NE(blink, nullptr);
    // A sprite in the middle of the animation keeps what it runs.
    Sprite* sprite = Sprite::create("pic.png");
    scene->addChild(sprite);
    sprite->runAction(Animate::create(blink));
    director->step(0.05f);

    animations->removeAnimationsFromFile("anim.plist");
    SpriteFrameCache::getInstance()->removeSpriteFramesFromFile("sheet.plist");
    LogCapture logs;
    EXPECT_EQ(animations->animationByName("blink"), nullptr);
    director->step(0.1f);
    EXPECT_TRUE(cached("sheet.png")) << "the running animation holds its frames";
    sprite->removeFromParent();
    pastTwoSweeps();
    EXPECT_FALSE(cached("sheet.png"));
}

TEST_F(CacheLifetime, AScreenLeftLetsGoOfTheStretchesOnlyItDrewOnASheetTheNextScreenHolds) {
    // Quarters of a disc, translucent at their corners: drawn scaled, they are blended from kept stretches.
    writeDisc("discs.png", 64);
    writeText("discs.plist", R"(<plist><dict><key>frames</key><dict>
      <key>c</key><dict><key>frame</key><string>{{0,0},{32,32}}</string></dict>
      <key>d</key><dict><key>frame</key><string>{{32,32},{32,32}}</string></dict></dict>
      <key>metadata</key><dict><key>format</key><integer>2</integer>
      <key>textureFileName</key><string>discs.png</string></dict></dict></plist>)");
    // The sheet stays (the frame cache holds it), as one the hall and a table share does.
    ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("discs.plist"));
    const auto drawnScaled = [](Node* parent, const char* frame, float scale) {
        Sprite* sprite = Sprite::createWithSpriteFrameName(frame);
        sprite->setPosition(Point(400, 300));
        sprite->setScale(scale);
        parent->addChild(sprite);
    };
    const auto hall = [&] {
        Scene* s = Scene::create();
        drawnScaled(s, "c", 2);
        return s;
    };
    Texture2D* sheet = cache()->textureForKey("discs.png");
    ASSERT_NE(sheet, nullptr);
    director->replaceScene(hall());
    steps(2 * Director::kSwitchSweeps, 1.0f / 60);
    const std::size_t inTheHall = sheet->keptStretchPixels();
    ASSERT_GT(inTheHall, 0u) << "the hall's part is drawn from a kept stretch";

    for (int trip = 0; trip < 2; ++trip) {
        // The table draws the hall's part and parts of its own: another frame, another size.
        Scene* table = Scene::create();
        drawnScaled(table, "c", 2);
        drawnScaled(table, "d", 3 + trip);
        drawnScaled(table, "c", 1.5f);
        director->replaceScene(table);
        steps(2 * Director::kSwitchSweeps, 1.0f / 60);
        EXPECT_GT(sheet->keptStretchPixels(), inTheHall) << "the table's parts are kept while it runs";

        director->replaceScene(hall());
        for (int i = 0; i < 2 * Director::kSwitchSweeps; ++i) {
            director->step(1.0f / 60);
            EXPECT_GE(sheet->keptStretchPixels(), inTheHall) << "the hall's part stays kept, frame " << i;
        }
        EXPECT_EQ(sheet->keptStretchPixels(), inTheHall) << "round trip " << trip + 1;
    }
}

class CountedRain : public ParticleRain {
public:
    explicit CountedRain(int* alive) : alive_(alive) { ++*alive_; }
    ~CountedRain() override { --*alive_; }

private:
    int* alive_;
};

TEST_F(CacheLifetime, AParticleSystemNeverShownGoesWithItsCreatorsPool) {
    int alive = 0;
    auto* unshown = new CountedRain(&alive);
    ASSERT_TRUE(unshown->initWithTotalParticles(10));
    unshown->autorelease();
    auto* shown = new CountedRain(&alive);
    ASSERT_TRUE(shown->initWithTotalParticles(10));
    shown->autorelease();
    scene->addChild(shown);
    director->step(0.1f);
    EXPECT_EQ(alive, 1) << "the system made and never added is still held";
    EXPECT_GT(shown->getParticleCount(), 0u) << "the shown one emits";
    shown->removeFromParent();
    director->step(0.1f);
    EXPECT_EQ(alive, 0);
}

}  // namespace
