// Selection completion of a touch drag over a 20-card hand (target under 50 us), and the frame time of the
// card views in the middle of a hand (17 own cards, plays on the table, a running clock; target under 4 ms).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Layer.h"
#include "engine/services/FileUtils.h"
#include "game/table/CCardManager.h"
#include "game/table/CClock.h"
#include "game/table/CHandChooser.h"
#include "game/table/CLayerGameInfo.h"
#include "game/ui/BaseScene.h"

namespace {

std::string envOr(const char* name, const char* fallback) {
    const char* v = std::getenv(name);
    return v && *v ? v : fallback;
}

// Seeded hands of 20 and drags over them, leading and following a pair.
void BM_SelectionCompletion(benchmark::State& state) {
    srand48(20261227);
    std::vector<int> deck(54);
    for (int i = 0; i < 54; ++i) deck[static_cast<std::size_t>(i)] = i;
    for (int i = 53; i > 0; --i)
        std::swap(deck[static_cast<std::size_t>(i)], deck[static_cast<std::size_t>(lrand48() % (i + 1))]);
    std::vector<int> hand(deck.begin(), deck.begin() + 20);
    CSKTable rules;
    rules.SortHandCards(hand.data(), 20);
    int pair[2] = {1, 14};  // a pair of threes
    tagUNITE_TYPE follow{};
    rules.IsValidCards(pair, 2, &follow);
    const tagUNITE_TYPE lead{};
    struct Drag {
        int a, b;
    };
    std::vector<Drag> drags;
    for (int i = 0; i < 64; ++i)
        drags.push_back({static_cast<int>(lrand48() % 20), static_cast<int>(lrand48() % 20)});
    CHandChooser chooser;
    bool selected[20] = {}, after[20];
    std::size_t k = 0;
    for (auto _ : state) {
        const Drag& d = drags[k++ % drags.size()];
        int n = chooser.OnRangeEnded(hand.data(), selected, 20, d.a, d.b, (k & 1) ? follow : lead, after);
        benchmark::DoNotOptimize(n);
        benchmark::DoNotOptimize(after);
    }
}
BENCHMARK(BM_SelectionCompletion)->Unit(benchmark::kMicrosecond);

class BenchScene : public BaseScene {};

void BM_TableFrameMidHand(benchmark::State& state) {
    eng::FileUtils& files = eng::FileUtils::getInstance();
    files.setResourceRoot(envOr("DDZ_BINARY_DIR", DDZ_BINARY_DIR_DEFAULT) + "/res");
    files.setSearchPaths(
        {"plist", "game", "image", envOr("DDZ_SOURCE_DIR", DDZ_SOURCE_DIR_DEFAULT) + "/assets"});
    eng::Director* director = eng::Director::getInstance();
    if (!director->initHeadless(1280, 720)) {
        state.SkipWithError("no headless renderer");
        return;
    }
    director->setDesignResolutionSize(1280, 720, eng::ResolutionPolicy::NoBorder);
    for (const char* sheet : {"all.plist", "g_card.plist", "g_game.plist"})
        eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
    BenchScene* scene = new BenchScene();
    scene->init();
    scene->autorelease();
    eng::Scene* root = eng::Scene::create();
    root->addChild(scene);
    director->runWithScene(root);
    director->step(0);
    CLayerGameInfo* info = CLayerGameInfo::create();
    info->setPosition(0, 640);
    scene->addChild(info, 3);
    info->SetGameInfo(50, 3, 2, 1);
    CCardManager* manager = new CCardManager(scene, info, nullptr, GAME_TYPE_CB);
    if (!manager->init()) {
        state.SkipWithError("card views could not be built");
        delete manager;
        return;
    }
    manager->reset();
    int own[17], left[15], right[12];
    for (int i = 0; i < 17; ++i) own[i] = i * 3;
    for (int i = 0; i < 15; ++i) left[i] = i * 3 + 1;
    for (int i = 0; i < 12; ++i) right[i] = i * 3 + 2;
    manager->SetHandCards(1, own, 17);
    manager->SetHandCards(0, left, 15);
    manager->SetHandCards(2, right, 12);
    int bottom[3] = {52, 53, 50};
    manager->SetBottomCards(bottom, false);
    int play0[5] = {46, 43, 40, 37, 34}, play2[2] = {47, 44};
    manager->SetThrowCards(0, play0, 5);
    manager->SetThrowCards(2, play2, 2);
    CClock* clock = CClock::create();
    if (clock) {
        clock->setPosition(640, 420);
        scene->addChild(clock, 5);
        clock->start(30, nullptr, nullptr, nullptr);
    }
    for (int i = 0; i < 30; ++i) director->step(1.0f / 60);
    for (auto _ : state) director->step(1.0f / 60);
    delete manager;
    eng::Director::destroyInstance();
}
BENCHMARK(BM_TableFrameMidHand)->Unit(benchmark::kMillisecond)->Iterations(600);

}  // namespace
