// Whole offline hands through the emulated server, every seat a computer player, one step per frame.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <cstring>

#include "game/modes/offline/server/CGameServer.h"

namespace {

using namespace GameOffline;

// Counts the pushes and notes when the hand ends; nothing is drawn.
class CountingServer : public CGameServer {
public:
    void NotifyTablePlayers(int msgId, void* body, int len) override {
        ++pushes;
        if (msgId != table::kPushWin || len < OFFLINE_WIN_PUSH) return;
        // The next hand starts from the record the result carries, as the table scene does.
        std::memcpy(&record, static_cast<char*>(body) + sizeof(tagGAME_WIN_RESULT), sizeof record);
        ended = true;
    }
    tagPLAYER_INFO record = {};
    void NotifyRejected(int) override { ++rejected; }
    long pushes = 0;
    long rejected = 0;
    bool ended = false;
};

// Each request is what one frame of the table asks of the server at most (a start, or a step when a
// computer seat's clock runs out), so the slowest request bounds the frame time the computer players add.
void BM_OfflineHands(benchmark::State& state) {
    srand48(20261227);
    CountingServer server;
    tagPLAYER_INFO me;
    std::memset(&me, 0, sizeof me);
    me.UserID = 1;
    me.RankScore = me.HP = me.Hundred = 100;
    char start[OFFLINE_START_REQUEST] = {};
    double worst = 0;
    long hands = 0;
    for (auto _ : state) {
        server.ended = false;
        std::memcpy(start, &me, sizeof me);
        server.OnRequest(table::kMsgStart, start, sizeof start);
        for (int guard = 0; guard < 1000 && !server.ended; ++guard) {
            const auto t0 = std::chrono::steady_clock::now();
            server.OnRequest(table::kMsgNextStep, nullptr, 0);
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            if (ms > worst) worst = ms;
        }
        me = server.record;
        ++hands;
    }
    state.counters["hands_per_s"] =
        benchmark::Counter(static_cast<double>(hands), benchmark::Counter::kIsRate);
    state.counters["worst_step_ms"] = worst;
    state.counters["pushes_per_hand"] =
        benchmark::Counter(static_cast<double>(server.pushes), benchmark::Counter::kAvgIterations);
    state.counters["rejected"] = static_cast<double>(server.rejected);
    state.counters["refused_ai_moves"] = static_cast<double>(server.RefusedMoves());
}
BENCHMARK(BM_OfflineHands)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
