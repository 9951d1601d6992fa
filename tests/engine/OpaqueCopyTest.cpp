// Opaque pictures copied without blending: which rectangles count as opaque, and frames that are
// byte for byte the same with the shortcut on and off.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <vector>

#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/RenderFixture.h"

namespace {

using namespace eng;
using engtest::RenderFixture;

// A w x h picture, opaque everywhere but a transparent square of side `hole` at the top-right
// corner (none when 0), and one half-transparent pixel at (hx, hy) when hx >= 0.
SDL_Surface* makeSurface(int w, int h, int hole, int hx = -1, int hy = -1) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    auto* px = static_cast<Uint32*>(s->pixels);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Uint32 a = (x >= w - hole && y < hole) ? 0 : 255;
            if (x == hx && y == hy) a = 128;
            Uint32 r = 255u * x / w, g = 255u * y / h, b = static_cast<Uint32>((x * 7 + y * 3) & 0xFF);
            px[y * (s->pitch / 4) + x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    return s;
}

Texture2D* makePicture(int w, int h, int hole) {
    return Texture2D::createWithSurface(makeSurface(w, h, hole));
}

TEST(OpaqueRects, EveryPixelOfTheRectangleDecides) {
    Texture2D t;
    ASSERT_TRUE(t.initWithSurface(makeSurface(40, 30, 8, 5, 25)));
    struct Case {
        int x, y, w, h;
        bool opaque;
    } cases[] = {
        {0, 0, 40, 30, false},    // the whole picture holds the hole
        {0, 0, 32, 25, true},     // rows 0..24 stop short of the half-transparent pixel at row 25
        {0, 0, 6, 26, false},     // which this one takes in
        {32, 8, 8, 22, true},     // right under the hole
        {31, 0, 2, 2, false},     // one column of the hole
        {20, 10, 40, 40, true},   // cut to the picture: what is left is opaque
        {40, 0, 10, 10, false},   // wholly outside
        {-10, -10, 5, 5, false},  // wholly outside
        {10, 10, 0, 5, false},    // empty
    };
    for (const Case& c : cases) {
        EXPECT_EQ(t.isOpaque(c.x, c.y, c.w, c.h), c.opaque) << c.x << "," << c.y << " " << c.w << "x" << c.h;
        // The kept answer is the same answer.
        EXPECT_EQ(t.isOpaque(c.x, c.y, c.w, c.h), c.opaque);
    }
}

class OpaqueCopies : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        scene = runScene();
        TextureCache* cache = director->getTextureCache();
        cache->addTexture("solid", makePicture(90, 60, 0));
        cache->addTexture("holed", makePicture(90, 60, 12));
        // Half-transparent backdrop: the frame under the pictures is not uniform.
        LayerColor* under = LayerColor::create(Color4B(200, 40, 90, 140), 700, 400);
        under->setPosition(Point(100, 100));
        scene->addChild(under, -5);
    }
    Scene* scene = nullptr;
};

// The view is 480 x 270 for a 1280 x 720 design, so nearly every copy is scaled; scale 8/3 makes
// one copy at one pixel per picture pixel.
TEST_F(OpaqueCopies, FramesAreTheSameWithAndWithoutTheShortcut) {
    int expected = 0;
    for (float scale : {1.0f, 1.5f, 0.6f, 8.0f / 3, 2.3f}) {
        add(scene, "solid", 150.0f + 190 * expected, 600.3f, scale);
        ++expected;
    }
    add(scene, "solid", 10.5f, 20.25f, 1.7f);  // across the left and bottom edges
    add(scene, "solid", 1275, 715, 1.2f);      // across the right and top edges
    expected += 2;
    Sprite* part = add(scene, "solid", 640, 150, 2.2f);
    part->setTextureRect(Rect(10, 5, 50, 40));  // a part of the picture, as a sheet frame is
    ++expected;
    // Not eligible: a transparent corner, tinted, faded, mirrored, turned, added.
    add(scene, "holed", 300, 420, 1.4f);
    add(scene, "solid", 450, 420, 1.1f)->setColor(Color3B(255, 200, 120));
    add(scene, "solid", 600, 420, 1.1f)->setOpacity(200);
    add(scene, "solid", 750, 420, 1.1f)->setFlipX(true);
    add(scene, "solid", 900, 420, 1.1f)->setRotation(15);
    add(scene, "solid", 1050, 420, 1.1f)->setBlendFunc(BlendFunc::ADDITIVE);
    // Under a scissor, and inside a picture stencil drawn offscreen onto transparency.
    DrawNode* rect = DrawNode::create();
    rect->drawRect(Rect(0, 0, 170, 90), Color4F(1, 1, 1, 1));
    rect->setPosition(Point(80, 230));
    ClippingNode* box = ClippingNode::create(rect);
    scene->addChild(box);
    add(box, "solid", 160, 270, 2.1f);
    ++expected;
    Sprite* disc = Sprite::createWithTexture(director->getTextureCache()->textureForKey("holed"));
    disc->setScale(2.5f);
    disc->setPosition(Point(1000, 200));
    ClippingNode* masked = ClippingNode::create(disc);
    masked->setAlphaThreshold(0.5f);
    scene->addChild(masked);
    add(masked, "solid", 1010, 210, 2.6f);
    ++expected;

    director->step(0);
    std::vector<unsigned char> shortcut = frame();
    EXPECT_EQ(director->lastOpaqueCopies(), expected);
    director->setOpaqueCopies(false);
    director->step(0);
    EXPECT_EQ(director->lastOpaqueCopies(), 0);
    std::vector<unsigned char> blended = frame();
    ASSERT_EQ(shortcut.size(), blended.size());
    std::size_t differing = 0;
    for (std::size_t i = 0; i < shortcut.size(); ++i) differing += shortcut[i] != blended[i];
    EXPECT_EQ(differing, 0u);
}

// Unscaled copies (scale 8/3 in this view, centres off half pixels so that the edges round to the
// picture's size) of pictures with a band of opaque rows copy the band and blend the rest, wherever
// they fall; stretched ones and those with too few opaque rows stay whole.
TEST_F(OpaqueCopies, UnscaledCopiesBlendOnlyAroundTheirOpaqueRows) {
    TextureCache* cache = director->getTextureCache();
    cache->addTexture("dotted", Texture2D::createWithSurface(makeSurface(90, 60, 6, 40, 20)));
    cache->addTexture("mostly clear", makePicture(90, 60, 89));
    const float one = 8.0f / 3;
    int split = 0;
    for (Point p : {Point(200, 600), Point(10, 400), Point(502, 715), Point(1275, 30)}) {
        add(scene, "holed", p.x, p.y, one);
        ++split;
    }
    add(scene, "dotted", 702, 600, one);  // the taller run, below the half-transparent pixel
    ++split;
    add(scene, "holed", 900, 600, 1.9f);         // stretched
    add(scene, "mostly clear", 1100, 600, one);  // one opaque row in each two
    DrawNode* rect = DrawNode::create();
    rect->drawRect(Rect(0, 0, 140, 70), Color4F(1, 1, 1, 1));
    rect->setPosition(Point(200, 200));
    ClippingNode* box = ClippingNode::create(rect);
    scene->addChild(box);
    add(box, "holed", 262, 240, one);
    ++split;
    Sprite* disc = Sprite::createWithTexture(cache->textureForKey("holed"));
    disc->setScale(2.5f);
    disc->setPosition(Point(1000, 250));
    ClippingNode* masked = ClippingNode::create(disc);
    masked->setAlphaThreshold(0.5f);
    scene->addChild(masked);
    add(masked, "dotted", 1000, 262, one);
    ++split;

    director->step(0);
    EXPECT_EQ(director->lastStats().split, split);
    std::vector<unsigned char> shortcut = frame();
    director->setOpaqueCopies(false);
    director->step(0);
    EXPECT_EQ(director->lastStats().split, 0);
    EXPECT_TRUE(shortcut == frame());
}

// The frame's clear is spared only when the first thing drawn is an opaque picture over the whole
// view, unclipped; a frame drawn after a bright one then shows nothing of it.
TEST_F(OpaqueCopies, AFullScreenBackgroundSparesTheClear) {
    director->getTextureCache()->addTexture("back", makePicture(213, 120, 0));
    Sprite* back = add(scene, "back", 640, 360, 6.01f);
    scene->reorderChild(back, -10);
    LayerColor* flash = LayerColor::create(Color4B(255, 255, 255, 255));
    scene->addChild(flash, 100);
    DrawNode* rect = DrawNode::create();
    rect->drawRect(Rect(0, 0, 1200, 700), Color4F(1, 1, 1, 1));
    ClippingNode* box = ClippingNode::create(rect);
    scene->addChild(box, -20);
    struct Case {
        const char* what;
        Point position;
        bool clipped;
        int clears;
    } cases[] = {{"covering", Point(640, 360), false, 0},
                 {"a column short", Point(644, 360), false, 1},
                 {"clipped", Point(640, 360), true, 1}};
    for (const Case& c : cases) {
        back->setPosition(c.position);
        back->retain();
        back->removeFromParent();
        if (c.clipped)
            box->addChild(back);
        else
            scene->addChild(back, -10);
        back->release();
        flash->setVisible(true);
        director->setOpaqueCopies(true);
        director->step(0);
        flash->setVisible(false);
        director->step(0);
        EXPECT_EQ(director->lastStats().clears, c.clears) << c.what;
        std::vector<unsigned char> shortcut = frame();
        director->setOpaqueCopies(false);
        director->step(0);
        EXPECT_EQ(director->lastStats().clears, 1);
        EXPECT_TRUE(shortcut == frame()) << c.what;
    }
    // Nothing drawn: the frame is still cleared.
    scene->removeAllChildren();
    director->setOpaqueCopies(true);
    director->step(0);
    EXPECT_EQ(director->lastStats().clears, 1);
    EXPECT_EQ(static_cast<const Uint32*>(director->frameSurface()->pixels)[0], 0xFF000000u);
}

// A background stretched over the whole view frame after frame is stretched once and kept; a
// clipped one, a small one and one whose scale keeps changing stretch as before.
TEST_F(OpaqueCopies, AKeptStretchGivesTheSameFrames) {
    // Kept stretches are one per picture, so each large one has its own.
    for (const char* key : {"back", "large", "clipped"})
        director->getTextureCache()->addTexture(key, makePicture(213, 120, 0));
    Sprite* back = add(scene, "back", 640, 360, 6.01f);  // 480 x 271 pixels: over the top edge
    scene->reorderChild(back, -10);
    Sprite* growing = add(scene, "large", 700, 300, 5);
    add(scene, "solid", 300, 500, 1.3f);
    DrawNode* rect = DrawNode::create();
    rect->drawRect(Rect(0, 0, 500, 300), Color4F(1, 1, 1, 1));
    rect->setPosition(Point(50, 50));
    ClippingNode* box = ClippingNode::create(rect);
    scene->addChild(box);
    add(box, "clipped", 300, 200, 5);

    for (int n = 0; n < 4; ++n) {
        growing->setScale(5 + (n >= 2 ? 0.3f * n : 0));
        director->setOpaqueCopies(true);
        director->step(0);
        // The first frame asks for each stretch; the second keeps the background's and the
        // steady second picture's; from the third the second picture grows each frame.
        int kept = n == 0 ? 0 : n == 1 ? 2 : 1;
        EXPECT_EQ(director->lastStats().stretched, kept) << "frame " << n;
        EXPECT_EQ(director->lastOpaqueCopies(), 4);
        std::vector<unsigned char> shortcut = frame();
        director->setOpaqueCopies(false);
        director->step(0);
        EXPECT_EQ(director->lastStats().stretched, 0);
        EXPECT_TRUE(shortcut == frame()) << "frame " << n;
    }
}

}  // namespace
