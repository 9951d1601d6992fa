// Copies and fills that blend and are stretched, tinted or faded, blended by the engine itself: frames byte
// for byte the same as SDL's with the shortcuts off, wherever the pictures fall; and the kept stretches.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <vector>

#include "engine/render/KeptStretches.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/RenderFixture.h"

namespace {

using namespace eng;
using engtest::RenderFixture;

// A w x h picture with every kind of alpha: transparent and opaque runs (which the blend skips and copies)
// and every value between, from a fixed sequence.
SDL_Surface* makeTranslucent(int w, int h, unsigned seed) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    auto* px = static_cast<Uint32*>(s->pixels);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            seed = seed * 1103515245u + 12345u;
            Uint32 a = (seed >> 16) & 0xFF;
            if (x < w / 5) a = 0;                          // a transparent margin
            if (x > w / 3 && x < w / 2 && y % 3) a = 255;  // an opaque run in most rows
            const Uint32 rgb = (seed >> 4) & 0xFFFFFF;
            px[y * (s->pitch / 4) + x] = (a << 24) | rgb;
        }
    return s;
}

class BlendedCopies : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        scene = runScene();
        TextureCache* cache = director->getTextureCache();
        cache->addTexture("glass", Texture2D::createWithSurface(makeTranslucent(61, 47, 7)));
        cache->addTexture("pane", Texture2D::createWithSurface(makeTranslucent(90, 33, 11)));
        // A backdrop of its own translucent pixels: the frame under the copies is not uniform.
        Sprite* under = add(scene, "pane", 640, 360, 12);
        scene->reorderChild(under, -5);
    }
    // Draws `frames` times with the shortcuts and without them, expecting the same frames, and the engine's
    // blend for `blendedFirst` copies and fills in the first frame and `blended` in the others.
    void expectSameFrames(int frames, int blendedFirst, int blended, int culled) {
        for (int n = 0; n < frames; ++n) {
            director->setOpaqueCopies(true);
            director->step(0);
            EXPECT_EQ(director->lastStats().blended, n == 0 ? blendedFirst : blended) << "frame " << n;
            EXPECT_EQ(director->lastStats().culled, culled) << "frame " << n;
            const std::vector<unsigned char> shortcut = frame();
            director->setOpaqueCopies(false);
            director->step(0);
            EXPECT_EQ(director->lastStats().blended, 0);
            EXPECT_EQ(director->lastStats().culled, 0);
            const std::vector<unsigned char> plain = frame();
            ASSERT_EQ(shortcut.size(), plain.size());
            std::size_t differing = 0;
            for (std::size_t i = 0; i < plain.size(); ++i) differing += shortcut[i] != plain[i];
            EXPECT_EQ(differing, 0u) << "frame " << n;
        }
    }
    Scene* scene = nullptr;
};

// The view is 480 x 270 for a 1280 x 720 design: nearly every copy is scaled, and scale 8/3 makes one
// unscaled. The first frame blends each stretch as it is drawn, the next ones from the kept stretch.
TEST_F(BlendedCopies, FramesAreTheSameWithAndWithoutTheShortcuts) {
    int blended = 1;  // the backdrop
    for (float scale : {1.0f, 1.37f, 0.55f, 2.9f, 4.1f}) {
        add(scene, "glass", 140.0f + 230 * (blended - 1), 600.3f, scale);
        ++blended;
    }
    // Tinted, faded, both, and one faded at one pixel per picture pixel (unscaled).
    add(scene, "glass", 200, 380, 1.6f)->setColor(Color3B(255, 128, 128));
    add(scene, "glass", 400, 380, 1.6f)->setOpacity(100);
    Sprite* both = add(scene, "pane", 640, 380, 1.3f);
    both->setColor(Color3B(90, 200, 30));
    both->setOpacity(201);
    add(scene, "pane", 900.2f, 380.4f, 8.0f / 3)->setOpacity(77);
    blended += 4;
    // Across each edge of the view, plain and faded: the renderer stretches these apart first, and the plain
    // ones are blended from a kept stretch only, from the second frame.
    add(scene, "glass", 10, 200, 2.2f);
    add(scene, "glass", 1275, 210, 2.2f)->setOpacity(150);
    add(scene, "pane", 700, 715, 1.8f);
    add(scene, "pane", 300, 4, 1.8f)->setColor(Color3B(10, 255, 255));
    blended += 4;
    const int keptOnly = 2;
    // Wholly outside the view: nothing to draw.
    add(scene, "glass", -400, 300, 1.5f);
    add(scene, "pane", 700, 1200, 1.5f)->setOpacity(30);
    const int culled = 2;
    // Not for the engine's blend: an unscaled plain copy, mirrored, turned, added; under a scissor; inside a
    // picture stencil drawn offscreen.
    add(scene, "glass", 1100.3f, 380.2f, 8.0f / 3);
    add(scene, "glass", 1000, 120, 1.7f)->setFlipX(true);
    add(scene, "glass", 1150, 120, 1.7f)->setRotation(20);
    add(scene, "glass", 850, 120, 1.7f)->setBlendFunc(BlendFunc::ADDITIVE);
    DrawNode* rect = DrawNode::create();
    rect->drawRect(Rect(0, 0, 170, 90), Color4F(1, 1, 1, 1));
    rect->setPosition(Point(500, 80));
    ClippingNode* box = ClippingNode::create(rect);
    scene->addChild(box);
    add(box, "glass", 560, 120, 2.1f)->setOpacity(180);
    Sprite* disc = Sprite::createWithTexture(director->getTextureCache()->textureForKey("glass"));
    disc->setScale(3);
    disc->setPosition(Point(230, 130));
    ClippingNode* masked = ClippingNode::create(disc);
    masked->setAlphaThreshold(0.3f);
    scene->addChild(masked);
    add(masked, "pane", 240, 120, 2.6f);
    // Translucent fills at fractional places, one across an edge, one over the whole view.
    for (Rect r : {Rect(33.3f, 250.6f, 301.7f, 77.2f), Rect(1100.5f, 500.5f, 400, 300)}) {
        LayerColor* fill = LayerColor::create(Color4B(200, 40, 90, 140), r.size.width, r.size.height);
        fill->setPosition(r.origin);
        scene->addChild(fill);
        ++blended;
    }
    scene->addChild(LayerColor::create(Color4B(0, 0, 0, 125)), 50);
    ++blended;

    expectSameFrames(3, blended - keptOnly, blended, culled);
}

// A picture whose size changes every frame (an entrance that zooms) is blended as it is drawn each time and
// never kept; one that stays is kept from its second frame.
TEST_F(BlendedCopies, AGrowingPictureIsBlendedWithoutKeepingItsStretches) {
    Sprite* growing = add(scene, "glass", 640, 360, 1);
    add(scene, "pane", 200, 200, 2.4f);
    Texture2D* glass = director->getTextureCache()->textureForKey("glass");
    Texture2D* pane = director->getTextureCache()->textureForKey("pane");
    for (int n = 0; n < 6; ++n) {
        growing->setScale(1 + 0.37f * n);
        expectSameFrames(1, 3, 3, 0);
    }
    EXPECT_EQ(glass->keptStretchPixels(), 0u);
    EXPECT_GT(pane->keptStretchPixels(), 0u);  // the backdrop and the steady one
}

TEST(KeptStretches, MadeOnTheSecondRequestAndDroppedLeastRecentlyUsedFirst) {
    SDL_Surface* picture = makeTranslucent(40, 30, 3);
    KeptStretches kept;
    EXPECT_EQ(kept.get(picture, 0, 0, 40, 30, 60, 45), nullptr);
    const KeptStretch* stretch = kept.get(picture, 0, 0, 40, 30, 60, 45);
    ASSERT_NE(stretch, nullptr);
    EXPECT_EQ(stretch->pixels->w, 60);
    EXPECT_EQ(kept.keptPixels(), 60u * 45u);
    // The stretch is SDL's own.
    SDL_Surface* expected = SDL_CreateRGBSurfaceWithFormat(0, 60, 45, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_SetSurfaceBlendMode(picture, SDL_BLENDMODE_NONE);
    SDL_BlitScaled(picture, nullptr, expected, nullptr);
    for (int y = 0; y < 45; ++y)
        ASSERT_EQ(
            0, std::memcmp(static_cast<char*>(expected->pixels) + y * expected->pitch,
                           static_cast<char*>(stretch->pixels->pixels) + y * stretch->pixels->pitch, 60 * 4));
    // Rows know their transparent ends and their longest opaque run (the picture's columns 14 to 19 in two
    // rows of three).
    int opaqueRows = 0;
    for (int y = 0; y < 45; ++y) {
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<char*>(expected->pixels) + y * expected->pitch);
        const auto at = static_cast<std::size_t>(y);
        const int first = stretch->firstColumn[at], end = stretch->endColumn[at];
        for (int x = 0; x < 60; ++x) {
            if (x < first || x >= end) {
                ASSERT_EQ(row[x] >> 24, 0u) << x << "," << y;
            }
        }
        ASSERT_LT(first, end);
        EXPECT_NE(row[first] >> 24, 0u);
        EXPECT_NE(row[end - 1] >> 24, 0u);
        const int o0 = stretch->opaqueFirst[at], o1 = stretch->opaqueEnd[at];
        for (int x = o0; x < o1; ++x) ASSERT_EQ(row[x] >> 24, 255u);
        opaqueRows += o1 - o0 >= 9;
    }
    EXPECT_GE(opaqueRows, 25);
    SDL_FreeSurface(expected);

    // Rectangles outside the picture and stretches larger than the whole allowance are never kept.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(kept.get(picture, 30, 0, 20, 30, 60, 45), nullptr);
        EXPECT_EQ(kept.get(picture, 0, 0, 40, 30, 4000, 3000), nullptr);
    }
    // Filling the allowance drops the stretch not asked for longest, not the one in use.
    const int side = 1600;  // 2.56 M pixels each: three fit beside the first
    for (int n = 0; n < 4; ++n) {
        kept.get(picture, 0, 0, 40, 30, 60, 45);
        EXPECT_EQ(kept.get(picture, n, 0, 10, 10, side, side), nullptr);
        EXPECT_NE(kept.get(picture, n, 0, 10, 10, side, side), nullptr);
        EXPECT_LE(kept.keptPixels(), KeptStretches::kMaxPixels);
    }
    EXPECT_NE(kept.get(picture, 0, 0, 40, 30, 60, 45), nullptr);
    EXPECT_EQ(kept.keptPixels(), 60u * 45u + 3u * side * side);
    EXPECT_EQ(kept.get(picture, 0, 0, 10, 10, side, side), nullptr);  // the oldest went
    SDL_FreeSurface(picture);
}

TEST(KeptStretches, LargeOnesNoLongerDrawnAreLetGo) {
    SDL_Surface* picture = makeTranslucent(40, 30, 5);
    KeptStretches kept;
    for (unsigned long frame : {1ul, 2ul}) {
        kept.get(picture, 0, 0, 40, 30, 400, 300, frame);  // large
        kept.get(picture, 0, 0, 20, 20, 300, 300, frame);  // large
        kept.get(picture, 0, 0, 20, 20, 30, 30, frame);    // small
    }
    for (unsigned long frame = 3; frame < 10; ++frame)
        EXPECT_NE(kept.get(picture, 0, 0, 40, 30, 400, 300, frame), nullptr);
    kept.dropUnusedBefore(5);
    EXPECT_EQ(kept.keptPixels(), 400u * 300u + 30u * 30u);
    kept.dropUnusedBefore(10);
    EXPECT_EQ(kept.keptPixels(), 30u * 30u);
    SDL_FreeSurface(picture);
}

TEST(KeptStretches, AllNoLongerDrawnGoOnceTheirScreenIsLeft) {
    SDL_Surface* picture = makeTranslucent(40, 30, 5);
    KeptStretches kept;
    for (unsigned long frame = 1; frame < 6; ++frame) {
        if (frame < 3) {
            kept.get(picture, 0, 0, 40, 30, 400, 300, frame);  // large, the screen left's only
            kept.get(picture, 0, 0, 20, 20, 30, 30, frame);    // small, the screen left's only
        }
        kept.get(picture, 10, 10, 20, 20, 25, 25, frame);  // small, both screens'
    }
    kept.dropAllUnusedBefore(3);
    EXPECT_EQ(kept.keptPixels(), 25u * 25u);
    EXPECT_NE(kept.get(picture, 10, 10, 20, 20, 25, 25, 6), nullptr);
    SDL_FreeSurface(picture);
}

}  // namespace
