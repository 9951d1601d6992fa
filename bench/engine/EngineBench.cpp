// Frame time of a card-table-like scene (54 cards, background, 30 labels, 10 panels, 5 actions)
// with and without the copy fast path, stretched and tinted translucent pictures and a mask with and
// without the copy shortcuts, and resident memory after 100 and after 10,000 frames.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "engine/actions/Action.h"
#include "engine/actions/IntervalActions.h"
#include "engine/director/Director.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/text/LabelTTF.h"

namespace {

using namespace eng;

Texture2D* picture(const std::string& key, int w, int h, Uint32 base) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    auto* px = static_cast<Uint32*>(s->pixels);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            bool edge = x < 2 || y < 2 || x >= w - 2 || y >= h - 2;
            px[y * (s->pitch / 4) + x] =
                edge ? 0xFF202020u : (base ^ static_cast<Uint32>((x * 3 + y) & 0x1F));
        }
    Texture2D* t = Texture2D::createWithSurface(s);
    Director::getInstance()->getTextureCache()->addTexture(key, t);
    return t;
}

void buildTable() {
    Director* d = Director::getInstance();
    d->initHeadless(1280, 720);
    d->setDesignResolutionSize(1280, 720, ResolutionPolicy::NoBorder);
    Scene* scene = Scene::create();
    Texture2D* bg = picture("bg", 1280, 720, 0xFF2E6B3Au);
    Texture2D* card = picture("card", 95, 131, 0xFFF4F0E6u);
    Texture2D* panel = picture("panel", 60, 60, 0xC0304050u);
    scene->addChild(Sprite::createWithTexture(bg), -1);
    scene->getChildren().front()->setPosition(Point(640, 360));
    // The own hand: 20 cards fanned along the bottom, the outer ones slightly turned.
    for (int i = 0; i < 20; ++i) {
        Sprite* s = Sprite::createWithTexture(card);
        s->setPosition(Point(260.0f + i * 40, 110));
        if (i < 2 || i > 17) s->setRotation(i < 2 ? -6.0f : 6.0f);
        scene->addChild(s, i);
    }
    // Played rows: 34 cards in three rows.
    for (int i = 0; i < 34; ++i) {
        Sprite* s = Sprite::createWithTexture(card);
        s->setScale(0.6f);
        s->setPosition(Point(200.0f + (i % 17) * 30, 330.0f + (i / 17) * 90));
        scene->addChild(s, 100 + i);
    }
    for (int i = 0; i < 30; ++i) {
        LabelTTF* l = LabelTTF::create(i % 2 ? "农民 12345" : "Landlord x3", "Arial", 24);
        l->setPosition(Point(100.0f + (i % 6) * 200, 500.0f + (i / 6) * 40));
        scene->addChild(l, 200);
    }
    for (int i = 0; i < 10; ++i) {
        Scale9Sprite* p = Scale9Sprite::createWithSpriteFrame(
            SpriteFrame::createWithTexture(panel, Rect(0, 0, 60, 60)), Rect(20, 20, 20, 20));
        p->setContentSize(Size(180, 70));
        p->setPosition(Point(110.0f + i * 118, 680));
        scene->addChild(p, 150);
    }
    // Five running actions: a turning clock hand, two moving cards, a pulsing label, a fade.
    auto& kids = scene->getChildren();
    kids[5]->runAction(RepeatForever::create(RotateBy::create(1, 360)));
    kids[30]->runAction(RepeatForever::create(Sequence::create(
        MoveBy::create(0.5f, Point(100, 0)), MoveBy::create(0.5f, Point(-100, 0)), nullptr)));
    kids[40]->runAction(RepeatForever::create(
        Sequence::create(MoveBy::create(0.5f, Point(0, 40)), MoveBy::create(0.5f, Point(0, -40)), nullptr)));
    kids[60]->runAction(RepeatForever::create(
        Sequence::create(ScaleTo::create(0.5f, 1.2f), ScaleTo::create(0.5f, 1), nullptr)));
    kids[70]->runAction(RepeatForever::create(
        Sequence::create(FadeTo::create(0.5f, 80), FadeTo::create(0.5f, 255), nullptr)));
    d->runWithScene(scene);
    d->step(0);
}

void BM_CardTableFrame(benchmark::State& state) {
    buildTable();
    Director* d = Director::getInstance();
    d->setFastPath(state.range(0) != 0);
    d->step(1.0f / 60);
    for (auto _ : state) d->step(1.0f / 60);
    state.counters["copies"] = d->lastCopies();
    state.counters["triangles"] = d->lastGeometry();
    Director::destroyInstance();
}
BENCHMARK(BM_CardTableFrame)
    ->Arg(1)
    ->Arg(0)
    ->ArgNames({"fast_path"})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// One sprite drawn 100 times per frame: 0 axis-aligned, 1 tinted, 2 rotated 30 degrees,
// 3 rotated and tinted; with the copy path (fast_path 1) or as triangles (0).
void BM_SpriteDraw(benchmark::State& state) {
    Director* d = Director::getInstance();
    d->initHeadless(1280, 720);
    Scene* scene = Scene::create();
    Texture2D* card = picture("card", 95, 131, 0xFFF4F0E6u);
    int kind = static_cast<int>(state.range(0));
    for (int i = 0; i < 100; ++i) {
        Sprite* s = Sprite::createWithTexture(card);
        s->setPosition(Point(100.0f + (i % 20) * 55, 150.0f + (i / 20) * 100));
        if (kind == 1 || kind == 3) s->setColor(Color3B(200, 160, 160));
        if (kind >= 2) s->setRotation(30);
        scene->addChild(s);
    }
    d->runWithScene(scene);
    d->setFastPath(state.range(1) != 0);
    d->step(0);
    for (auto _ : state) d->drawScene();
    state.counters["copies"] = d->lastCopies();
    Director::destroyInstance();
}
BENCHMARK(BM_SpriteDraw)
    ->ArgsProduct({{0, 1, 2, 3}, {1, 0}})
    ->ArgNames({"kind", "fast_path"})
    ->Unit(benchmark::kMicrosecond);

// What the desktop's content scale of 1.5 makes of translucent pictures: eight bars of 853 x 53 picture
// pixels stretched over the view's width (kind 0), the same tinted grey (1), a translucent mask over the
// whole view (2, as under a dialog), or the bars growing a little every frame (3, a zoom); with the copy
// shortcuts (1) or everything handed to SDL as asked (0).
void BM_BlendedDraw(benchmark::State& state) {
    Director* d = Director::getInstance();
    d->initHeadless(1280, 720);
    d->setDesignResolutionSize(1280, 720, ResolutionPolicy::NoBorder);
    Scene* scene = Scene::create();
    Texture2D* bar = picture("bar", 853, 53, 0xB0406080u);
    const int kind = static_cast<int>(state.range(0));
    if (kind == 2) {
        scene->addChild(LayerColor::create(Color4B(0, 0, 0, 125)));
    } else {
        for (int i = 0; i < 8; ++i) {
            Sprite* s = Sprite::createWithTexture(bar);
            s->setScale(1.5f);
            s->setPosition(Point(640, 45.0f + i * 90));
            if (kind == 1) s->setColor(Color3B(128, 128, 128));
            scene->addChild(s);
        }
    }
    d->runWithScene(scene);
    d->setOpaqueCopies(state.range(1) != 0);
    d->step(0);
    d->step(0);  // stretches are kept from their second frame
    int frame = 0;
    for (auto _ : state) {
        // Kind 3: a zoom within the view, a new size every frame (300 sizes), which no kept stretch serves.
        if (kind == 3)
            for (Node* bar : scene->getChildren())
                bar->setScale(1.2f + static_cast<float>(frame % 300) * 0.001f);
        ++frame;
        d->drawScene();
    }
    state.counters["blended"] = d->lastStats().blended;
    Director::destroyInstance();
}
BENCHMARK(BM_BlendedDraw)
    ->ArgsProduct({{0, 1, 2, 3}, {1, 0}})
    ->ArgNames({"kind", "shortcuts"})
    ->Unit(benchmark::kMicrosecond);

long peakResidentKb() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.compare(0, 6, "VmHWM:") == 0) return std::atol(line.c_str() + 6);
    return -1;
}

// Peak resident size after 100 frames and after 10,000: equal when nothing grows per frame.
void BM_MemoryAfterFrames(benchmark::State& state) {
    for (auto _ : state) {
        buildTable();
        Director* d = Director::getInstance();
        for (int i = 0; i < 100; ++i) d->step(1.0f / 60);
        long after100 = peakResidentKb();
        for (int i = 0; i < 9900; ++i) d->step(1.0f / 60);
        long after10000 = peakResidentKb();
        state.counters["peak_kb_100"] = static_cast<double>(after100);
        state.counters["peak_kb_10000"] = static_cast<double>(after10000);
        state.counters["growth_kb"] = static_cast<double>(after10000 - after100);
        Director::destroyInstance();
    }
}
BENCHMARK(BM_MemoryAfterFrames)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
