// Frames no sheet holds: the marked placeholder, its cache, its log line and names from outside.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "engine/base/Log.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/resources/FramePlaceholder.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/widgets/MenuItem.h"
#include "tests/engine/RenderFixture.h"
#include "tests/support/GoldenFrame.h"

namespace {

using namespace eng;
using engtest::RenderFixture;

// The tests look for a placeholder by checking whether a pixel still has this colour, so it has to
// differ from all the colours a placeholder is drawn in.
const Color4B kBackground(40, 60, 90, 255);

// Gives each test a running scene over a plain background. A placeholder added at the default
// order is drawn in front of it, and pixelAt() and same() then tell covered points from bare ones.
class Placeholder : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        scene = runScene();
        scene->addChild(LayerColor::create(kBackground), -10);
    }
    // The frame's colour at a design point (the view is the 1280 x 720 design at 0.375).
    Color4B pixelAt(float x, float y) {
        SDL_Surface* s = director->frameSurface();
        // Design y grows upwards and surface rows grow downwards, hence the flip. With 270 rows,
        // the point (640, 360) becomes column 240 and row 270 - 1 - 135 = 134.
        int px = static_cast<int>(x * 0.375f), py = s->h - 1 - static_cast<int>(y * 0.375f);
        // The pitch is the length of a row in bytes and may exceed width times 4, so rows are
        // found through it. Reading a Uint32 relies on a frame surface of four bytes per pixel.
        Uint32 v =
            *reinterpret_cast<const Uint32*>(static_cast<const char*>(s->pixels) + py * s->pitch + px * 4);
        Uint8 r, g, b, a;
        SDL_GetRGBA(v, s->format, &r, &g, &b, &a);
        return Color4B(r, g, b, a);
    }
    // Alpha is left out of the comparison.
    static bool same(const Color4B& a, const Color4B& b) { return a.r == b.r && a.g == b.g && a.b == b.b; }
    Scene* scene = nullptr;
};

TEST_F(Placeholder, MissingNameShowsAMarkedBoxAndIsLoggedOnce) {
    // Must exist before the first request, as the single log line is written then.
    LogCapture logs;
    Sprite* shown = Sprite::createWithSpriteFrameNameOrEmpty("cup_77.png");
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isPlaceholder());
    EXPECT_EQ(shown->getContentSize(), Size(64, 64));
    EXPECT_NE(shown->describe().find("cup_77.png (missing)"), std::string::npos);
    shown->setPosition(640, 360);
    // The 64 unit box becomes 192 wide and reaches 96 from its centre. The point 95 above the
    // centre is therefore still on the border, and the one 110 above is outside.
    shown->setScale(3);
    scene->addChild(shown);
    // Asked again, by the strict path too, and drawn for several frames: still one line.
    Sprite* again = Sprite::createWithSpriteFrameNameOrEmpty("cup_77.png");
    // The same texture pointer means the second sprite took the cached picture and drew no new
    // one.
    EXPECT_EQ(again->getTexture(), shown->getTexture());
    // The strict call returns null instead of a box, but shares the record of names already
    // reported, so it adds no line.
    EXPECT_EQ(Sprite::createWithSpriteFrameName("cup_77.png"), nullptr);
    steps(3, 1.0f / 60);
    EXPECT_EQ(logs.count("\"cup_77.png\" not found"), 1);
    EXPECT_EQ(logs.lines().size(), 1u);

    EXPECT_FALSE(same(pixelAt(640, 360), kBackground));            // the cross at the centre
    EXPECT_FALSE(same(pixelAt(640 - 90, 360 + 60), kBackground));  // the dark fill
    EXPECT_FALSE(same(pixelAt(640, 360 + 95), kBackground));       // the top border
    EXPECT_TRUE(same(pixelAt(640, 360 + 110), kBackground));       // just outside the box
}

// Of the three misses after the first request, only one is logged. Adding the frame clears the
// name's record, so the first miss after its removal is reported anew and the next stays silent,
// which makes 2 lines in all.
TEST_F(Placeholder, NameComingBackIsReportedAgainOnlyAfterItWasKnown) {
    writePicture("pic.png", 64, 64);
    LogCapture logs;
    EXPECT_EQ(SpriteFrameCache::getInstance()->spriteFrameByName("tab.png"), nullptr);
    SpriteFrameCache::getInstance()->addSpriteFrame(SpriteFrame::create("pic.png", Rect(0, 0, 32, 32)),
                                                    "tab.png");
    Sprite* real = Sprite::createWithSpriteFrameNameOrEmpty("tab.png");
    EXPECT_FALSE(real->isPlaceholder());
    // The real frame is 32 by 32, so it can't be taken for a placeholder of the default 64 by 64.
    EXPECT_EQ(real->getContentSize(), Size(32, 32));
    SpriteFrameCache::getInstance()->removeSpriteFrameByName("tab.png");
    EXPECT_TRUE(Sprite::createWithSpriteFrameNameOrEmpty("tab.png")->isPlaceholder());
    EXPECT_TRUE(Sprite::createWithSpriteFrameNameOrEmpty("tab.png")->isPlaceholder());
    EXPECT_EQ(logs.count("\"tab.png\" not found"), 2);
}

TEST_F(Placeholder, TextureIsMadeOncePerNameAndSizeAndTheSameEachTime) {
    TextureCache* cache = director->getTextureCache();
    std::size_t before = cache->count();
    Sprite* a = Sprite::createWithSpriteFrameNameOrEmpty("head_1.png");
    Sprite* b = Sprite::createWithSpriteFrameNameOrEmpty("head_1.png");
    Sprite* wide = Sprite::createWithSpriteFrameNameOrEmpty("head_1.png", Size(120, 40));
    Sprite* other = Sprite::createWithSpriteFrameNameOrEmpty("head_2.png");
    EXPECT_EQ(a->getTexture(), b->getTexture());
    EXPECT_NE(a->getTexture(), wide->getTexture());
    EXPECT_NE(a->getTexture(), other->getTexture());
    // Three new textures for four sprites: head_1 at 64 by 64, shared by two of them, head_1 at
    // 120 by 40, and head_2 at 64 by 64.
    EXPECT_EQ(cache->count(), before + 3);
    EXPECT_EQ(wide->getContentSize(), Size(120, 40));
    EXPECT_EQ(wide->getTexture()->pixelsWide(), 120);
    EXPECT_EQ(cache->textureForKey(FramePlaceholder::cacheKey("head_2.png", 64, 64)), other->getTexture());

    // Drawn again from nothing, the pixels are the same bytes.
    Texture2D* first = FramePlaceholder::texture("a rather long name_that wraps.png", Size(96, 96));
    // Keeps the first texture alive once the cache lets go of it. Its pixels are needed below, and
    // while it lives the second texture can't get the same address, so comparing the pointers
    // means something.
    first->retain();
    // Empties the cache entry so that the next call has to draw the picture again.
    cache->removeTexture(first);
    Texture2D* second = FramePlaceholder::texture("a rather long name_that wraps.png", Size(96, 96));
    ASSERT_NE(first, second);
    SDL_Surface* x = first->surface();
    SDL_Surface* y = second->surface();
    // The byte counts must agree before memcmp, which reads the first surface's length from both.
    ASSERT_EQ(x->h * x->pitch, y->h * y->pitch);
    EXPECT_EQ(std::memcmp(x->pixels, y->pixels, static_cast<std::size_t>(x->h * x->pitch)), 0);
    first->release();
}

TEST_F(Placeholder, SizesFollowTheCallerWithinBoundsAndTheContentScale) {
    // NaN is neither above nor below a bound, so plain range checks can let it through; the case
    // below expects the default instead.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        // Each side is judged by itself. A zero, negative or NaN side becomes 64, a tiny one is
        // raised to 1 and a huge one cut to 2048, so (-5, 10) gives 64 by 10 and keeps its good
        // side.
        Size asked, expected;
    } cases[] = {{Size(0, 0), Size(64, 64)},
                 {Size(-5, 10), Size(64, 10)},
                 {Size(nan, 1e9f), Size(64, 2048)},
                 {Size(0.2f, 0.5f), Size(1, 1)},
                 {Size(300, 120), Size(300, 120)}};
    for (const Case& c : cases) {
        EXPECT_EQ(FramePlaceholder::sizeFor(c.asked), c.expected) << c.asked.width << " x " << c.asked.height;
        EXPECT_EQ(Sprite::createWithSpriteFrameNameOrEmpty("sized.png", c.asked)->getContentSize(),
                  c.expected);
    }
    // The scale changes only the pixels and not the size in the scene: 120 x 2/3 = 80 and 40 x 2/3
    // = 26.7, while the sprite still measures 120 by 40. It has to be set before the sprite is
    // created.
    director->setContentScaleFactor(2.0f / 3);
    Sprite* s = Sprite::createWithSpriteFrameNameOrEmpty("scaled.png", Size(120, 40));
    EXPECT_EQ(s->getContentSize(), Size(120, 40));
    EXPECT_EQ(s->getTexture()->pixelsWide(), 80);
    EXPECT_EQ(s->getTexture()->pixelsHigh(), 27);  // 26.7 pixels, rounded
}

TEST_F(Placeholder, EveryNameIsSafeOnEverySoftPath) {
    // Names as they might come from outside: empty, huge, with control characters, broken UTF-8,
    // printf directives, a path or a NUL. The explicit length 14 keeps the text after the NUL (3 +
    // 1 + 10 bytes), where a plain literal would end at "nul".
    const std::string names[] = {"",
                                 std::string(100000, 'w'),
                                 "line\nbreak\ttab\r.png",
                                 "\xff\xfe\x80\xc3(bad utf-8",
                                 "头像_未知的玩家.png",
                                 "%s%s%n%d%%",
                                 "../../../etc/passwd",
                                 std::string("nul\0inside.png", 14),
                                 " "};
    LogCapture logs;
    for (const std::string& name : names) {
        SCOPED_TRACE(FramePlaceholder::printable(name));
        // Only the empty name means that no picture is wanted: it gives an empty sprite of size 0
        // and no box. A single space is a name like any other.
        bool box = !name.empty();
        Sprite* s = Sprite::createWithSpriteFrameNameOrEmpty(name);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->isPlaceholder(), box);
        EXPECT_EQ(s->getContentSize(), box ? Size(64, 64) : Size(0, 0));
        // The rectangle reaches x = 210, far beyond a box 64 wide, so it also covers insets that
        // don't fit the placeholder.
        Scale9Sprite* panel = Scale9Sprite::createWithSpriteFrameNameOrEmpty(name, Rect(10, 10, 200, 40));
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->isPlaceholder(), box);
        panel->setContentSize(Size(300, 50));
        // Unlike the sprite and the panel, a menu item with an empty name is not created at all,
        // hence the null check before it is added.
        MenuItemImage* item = MenuItemImage::create(name, name, nullptr, nullptr);
        EXPECT_EQ(item != nullptr, box);
        // Starts as a 50 by 30 placeholder, so a failed change of frame can be seen to keep the
        // size instead of falling back to 64 by 64 or, for the empty name, to 0.
        Sprite* reframed = Sprite::createWithSpriteFrameNameOrEmpty("base.png", Size(50, 30));
        EXPECT_FALSE(reframed->setDisplayFrameWithName(name));
        EXPECT_EQ(reframed->getContentSize(), Size(50, 30));
        for (Node* n : {static_cast<Node*>(s), static_cast<Node*>(panel), static_cast<Node*>(reframed)})
            scene->addChild(n);
        if (item) scene->addChild(item);
        // Drawing is part of the test, since a bad size or texture may only matter at this point.
        director->step(0);
        scene->removeAllChildren();
        // removeAllChildren took the background away as well, so it is put back for the next name.
        scene->addChild(LayerColor::create(kBackground), -10);
    }
    // Names must be escaped and shortened before they are logged, or a line break in one would
    // split its log line and the name of 100000 letters would flood it.
    for (const std::string& line : logs.lines()) {
        EXPECT_EQ(line.find_first_of("\n\r\t"), std::string::npos) << line;
        EXPECT_LT(line.size(), 300u);
    }
}

TEST(PlaceholderNames, PrintableKeepsTextAndEscapesTheRest) {
    // Bytes that form a valid UTF-8 character pass through; the rest are written one by one as \x
    // and two hex digits. ED A0 80 has the shape of a three-byte character but stands for U+D800,
    // a surrogate, which UTF-8 does not allow.
    struct Case {
        std::string name, printed;
    } cases[] = {{"cup_3.png", "cup_3.png"},
                 {"a\nb", "a\\x0ab"},
                 {"\xff"
                  "ok",
                  "\\xffok"},
                 {"\xe5\xa4\xb4", "\xe5\xa4\xb4"},     // a whole CJK character stays
                 {"\xe5\xa4", "\\xe5\\xa4"},           // a cut one does not
                 {"\xed\xa0\x80", "\\xed\\xa0\\x80"},  // nor a surrogate
                 {std::string("a\0b", 3), "a\\x00b"}};
    for (const Case& c : cases) EXPECT_EQ(eng::FramePlaceholder::printable(c.name), c.printed);
    // Text over the limit is cut to 200 bytes and marked with three dots, 203 in all, which leaves
    // a log line room to stay under 300.
    std::string longName = eng::FramePlaceholder::printable(std::string(5000, 'q'));
    EXPECT_EQ(longName, std::string(200, 'q') + "...");
}

TEST_F(Placeholder, RealFramesStillWinAndReplaceThePlaceholder) {
    writePicture("pic.png", 64, 64);
    // At 64 by 32 the real frame differs from the default box in height, so the size alone shows
    // which of the two is in use.
    SpriteFrameCache::getInstance()->addSpriteFrame(SpriteFrame::create("pic.png", Rect(0, 0, 64, 32)),
                                                    "half.png");
    Sprite* s = Sprite::createWithSpriteFrameNameOrEmpty("late.png");
    ASSERT_TRUE(s->isPlaceholder());
    EXPECT_TRUE(s->setDisplayFrameWithName("half.png"));
    EXPECT_FALSE(s->isPlaceholder());
    EXPECT_EQ(s->getContentSize(), Size(64, 32));
    // A failed change returns false, yet still swaps the picture: the sprite turns into a
    // placeholder of 64 by 32 rather than keeping the old frame.
    EXPECT_FALSE(s->setDisplayFrameWithName("gone.png"));
    EXPECT_TRUE(s->isPlaceholder());
    EXPECT_EQ(s->getContentSize(), Size(64, 32));  // the size it had
    Scale9Sprite* panel = Scale9Sprite::createWithSpriteFrameNameOrEmpty("half.png");
    EXPECT_FALSE(panel->isPlaceholder());
    EXPECT_EQ(panel->getOriginalSize(), Size(64, 32));
    EXPECT_EQ(Scale9Sprite::createWithSpriteFrameName("gone.png"), nullptr);  // the strict path stays
}

// Guards the picture against change; it was looked at by eye once: magenta border and cross on a
// dark see-through fill, the name legible in white.
TEST_F(Placeholder, GoldenPlaceholders) {
    // An empty size takes the default of 64 by 64. Scaled, the boxes are 192, 240, 192 and 240
    // wide and cover x from 104 to 296, 440 to 680, 804 to 996 and 1010 to 1250, so none hides
    // another.
    struct Shown {
        const char* name;
        Size size;
        float x, y, scale;
    } shown[] = {{"cup_77.png", Size(), 200, 500, 3},
                 {"coach_1150_head.png", Size(160, 160), 560, 500, 1.5f},
                 {"头像_未知.png", Size(), 900, 520, 3},
                 {"an_avatar_frame_name_that_is_far_too_long_to_fit_in_any_box_at_all.png", Size(96, 48),
                  1130, 540, 2.5f}};
    for (const Shown& s : shown) {
        Sprite* sprite = Sprite::createWithSpriteFrameNameOrEmpty(s.name, s.size);
        sprite->setPosition(s.x, s.y);
        sprite->setScale(s.scale);
        scene->addChild(sprite);
    }
    Scale9Sprite* panel = Scale9Sprite::createWithSpriteFrameNameOrEmpty("all_toast_bg.png");
    // Stretched well beyond its default box, and placed below the row of sprites so that they
    // don't overlap.
    panel->setContentSize(Size(700, 160));
    panel->setPosition(640, 170);
    scene->addChild(panel);
    // One step is enough, since nothing in this scene moves.
    director->step(0);
    ddztest::expectGoldenFrame("engine", "placeholder");
}

}  // namespace
