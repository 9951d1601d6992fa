// Selection completion of a touch drag over a 20-card hand (target under 50 us), and the frame time of the
// table scene in the middle of a hand (17 own cards, plays on the table, a running clock; target under 4 ms),
// with opaque pictures copied unblended and, for comparison, with every copy blended.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Layer.h"
#include "engine/services/FileUtils.h"
#include "game/table/CCardManager.h"
#include "game/table/CGameNotify.h"
#include "game/table/CGameScene.h"
#include "game/table/CHandChooser.h"
#include "game/ui/GameSheets.h"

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

// The table of a mode with nothing of its own.
class BenchTable : public CGameScene {
public:
    BenchTable() : CGameScene(GAME_TYPE_CB) {}
    CGameData* CreateData(int userId, int avatarId, char* name, tagCOACH_INFO* coach) override {
        return CGameData::create(userId, avatarId, name, coach);
    }
    void OnGameLeave() override {}
    CGameNotify* shareGameNotify() override { return &notify; }
    CGameNotify notify{GAME_TYPE_CB};
};

// Argument 1: opaque pictures copied without blending, as every scene draws; 0: every copy blended,
// the comparison that shows what the shortcut saves (the pixels are the same).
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
    // What the game holds before any table is built; the table loads its own sheets itself.
    gamesheets::LoadHeldBeforeATable();
    BenchTable* table = new BenchTable();
    char name[32] = "bench";
    if (!table->init(nullptr, 100, 1, name, nullptr)) {
        state.SkipWithError("the table could not be built");
        delete table;
        return;
    }
    table->autorelease();
    eng::Scene* root = eng::Scene::create();
    root->addChild(table);
    director->runWithScene(root);
    director->step(0);
    int ids[3] = {100, 101, 102}, avatars[3] = {1, 2, 3}, voices[3] = {0, 1, 0}, titles[3] = {0, 0, 0};
    char names[3][32] = {"me", "left", "right"};
    int own[20];
    for (int i = 0; i < 20; ++i) own[i] = i < 17 ? i * 3 : -1;
    table->NTF_GameStart(ids, avatars, voices, names, titles, nullptr, 0, 100, 50, 0, 0, 30, 30, 30, 10, 0,
                         -1, own);
    for (int i = 0; i < 6 * 60; ++i) director->step(1.0f / 60);  // the deal, into the bidding clock
    CCardManager* cards = table->GetCardManager();
    int play0[5] = {46, 43, 40, 37, 34}, play2[2] = {47, 44};
    cards->SetThrowCards(0, play0, 5);
    cards->SetThrowCards(2, play2, 2);
    director->setOpaqueCopies(state.range(0) != 0);
    director->step(1.0f / 60);
    for (auto _ : state) director->step(1.0f / 60);
    state.counters["own_cards"] = cards->GetCardsCount(1);
    state.counters["opaque_copies"] = director->lastOpaqueCopies();
    state.counters["kept_stretches"] = director->lastStats().stretched;
    state.counters["split_copies"] = director->lastStats().split;
    eng::Director::destroyInstance();
}
BENCHMARK(BM_TableFrameMidHand)
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(600)
    ->Repetitions(3)
    // On a shared machine the fastest repetition says most about the frame itself.
    ->ComputeStatistics("min",
                        [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
    ->ReportAggregatesOnly(true);

}  // namespace
