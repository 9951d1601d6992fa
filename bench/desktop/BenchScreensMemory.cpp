// The desktop game's resident memory over rounds of every screen the test servers lead to (target: at most
// 200 MB after the visits and nothing added by a further round): the hall with its task panel, tool bar,
// settings, about and exit dialogs, an offline hand to its result, the Challenge room with its coach,
// skills and rankings dialogs, a Challenge hand to its result, then a Challenge table whose server goes
// mid-hand (the hall again) and the Challenge entered once more. Counters: the resident memory in the hall
// before the first round, after round 1 and after the last, the growth per round over the second half of
// the rounds (the first fill the caches that are bounded: kept stretches, decoded sounds), and the peak.
// DDZ_BENCH_ROUNDS changes the 8 rounds; DDZ_BENCH_SCREENS=1 writes the resident memory at every
// screen, and the texture cache after each round, to the log. Its own program, so that its peak is its own.
#include <benchmark/benchmark.h>
#include <SDL.h>
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/desktop/HallSession.h"
#include "bench/desktop/OfflineSession.h"
#include "engine/director/Director.h"
#include "engine/render/TextureCache.h"
#include "game/lobby/CToolBar.h"
#include "game/modes/tz/room/CDlgGameRank.h"
#include "game/modes/tz/table/CDlgUnlockSkill.h"
#include "game/modes/tz/table/CGameSceneEx.h"
#include "game/table/CDlgGameResult.h"
#include "game/table/dialogs/CDlgSetCoach.h"
#include "game/ui/widgets/TaskLayer.h"
#include "tests/desktop/ChallengeSteps.h"

namespace {

// The Challenge server deals from this seed.
constexpr int kSeed = 7;

bool verbose() {
    return std::getenv("DDZ_BENCH_SCREENS") != nullptr;
}

long residentNow() {
    long rss = 0, peak = 0;
    deskbench::residentKiB(rss, peak);
    return rss;
}

// Walks the screens with one driver; every step answers whether the screen it leads to came.
class ScreenTour {
public:
    ScreenTour(DesktopDriver& d, ddztest::DesktopServices& services) : d_(d), services_(services) {}

    const std::string& failure() const { return failure_; }

    bool round() { return hall() && offline() && challengeRoom() && challengeHand() && droppedLink(); }

private:
    bool fail(const std::string& what) {
        failure_ = what;
        return false;
    }
    void note(const char* screen) {
        if (verbose()) std::fprintf(stderr, "screens: %-28s %7.1f MB\n", screen, residentNow() / 1024.0);
    }

    // Closes what stands over a scene as a player would: the back key, else the top panel's first button.
    bool closePanels(CTopLayer* scene) {
        d_.settle(30);
        for (int tries = 0; tries < 6 && scene && !scene->getStack().empty(); ++tries) {
            const std::size_t before = scene->getStack().size();
            d_.pressKey(SDLK_ESCAPE);
            d_.settle(20);
            if (scene->getStack().size() < before) continue;
            eng::MenuItem* button = DesktopDriver::findIn<eng::MenuItem>(scene->getStack().back());
            if (!DesktopDriver::pressable(button)) return false;
            d_.click(button);
            d_.settle(20);
        }
        return scene && scene->getStack().empty();
    }

    // A button of a scene that opens a panel of kind T on its stack, looked at and closed again.
    template <typename T>
    bool openAndClose(CTopLayer* scene, eng::MenuItem* button, const char* what) {
        if (!DesktopDriver::pressable(button)) return fail(std::string("no button for ") + what);
        d_.click(button);
        if (!d_.stepUntil(
                [&] { return !scene->getStack().empty() && dynamic_cast<T*>(scene->getStack().back()); },
                400))
            return fail(std::string(what) + " did not open");
        d_.settle(40);
        note(what);
        return closePanels(scene) || fail(std::string(what) + " did not close");
    }

    bool hall() {
        MainScene* h = d_.hall();
        if (!h || !closePanels(h)) return fail("the hall has a panel that does not close");
        note("hall");
        if (!openAndClose<TaskLayer>(h, h->MenuItem(MainScene::kTagTask), "task panel")) return false;
        d_.click(h->getArrowDown());
        d_.settle(10);
        std::vector<eng::MenuItem*> tools;
        collect(h->getToolBar(), tools);
        if (tools.size() != 5) return fail("the tool bar has not its five buttons");
        note("tool bar");
        // Settings, then about (the others open nothing).
        for (int i : {1, 4}) {
            if (!h->isToolBarShown()) {
                d_.click(h->getArrowDown());
                d_.settle(10);
            }
            if (!openAndClose<CTopLayer>(h, tools[i], i == 1 ? "settings" : "about")) return false;
        }
        if (h->isToolBarShown()) {
            d_.click(h->getArrowUp());
            d_.settle(10);
        }
        d_.pressKey(SDLK_ESCAPE);
        if (!d_.stepUntil([&] { return !h->getStack().empty(); }, 100)) return fail("no exit dialog");
        d_.settle(20);
        note("exit dialog");
        return closePanels(h) || fail("the exit dialog did not close");
    }

    bool offline() {
        if (!d_.enterOffline(600)) return fail("the offline entry started no hand");
        note("offline table");
        if (!d_.playHand(DesktopDriver::Seat::AutoPlay, 12000)) return fail("the offline hand did not end");
        d_.settle(40);
        note("offline result");
        if (!d_.leaveTable(600)) return fail("leaving the offline table did not reach the hall");
        return closePanels(d_.hall()) || fail("the hall has a panel that does not close");
    }

    GameTZ::CRoomSceneEx* enterRoom() {
        MainScene* h = d_.hall();
        if (!h || !closePanels(h)) return nullptr;
        d_.click(h->getEntryPicture(MainScene::kTargetChallenge));
        GameTZ::CRoomSceneEx* room = nullptr;
        if (!d_.stepUntil([&] { return (room = ddztest::roomShown(d_)) != nullptr; }, 2000)) return nullptr;
        d_.settle(60);
        return room;
    }

    bool challengeRoom() {
        if (!enterRoom()) return fail("the Challenge room did not come");
        note("challenge room");
        return true;
    }

    // The room's dialogs; after a hand, when the first visit's guide has gone from the room.
    bool roomDialogs(GameTZ::CRoomSceneEx* room) {
        return openAndClose<CDlgSetCoach>(room, room->GetCoachBtn(), "coach dialog") &&
               openAndClose<GameTZ::CDlgUnlockSkill>(room, room->MenuItem(GameTZ::CRoomSceneEx::kTagSkill),
                                                     "skills dialog") &&
               openAndClose<GameTZ::CDlgGameRank>(room, room->MenuItem(GameTZ::CRoomSceneEx::kTagRank),
                                                  "ranking dialog");
    }

    bool challengeHand() {
        auto* room = ddztest::roomShown(d_);
        if (!room || !ddztest::quickStart(d_, room)) return fail("no quick start in the room");
        if (!d_.stepUntil([&] { return d_.table<GameTZ::CGameSceneEx>() != nullptr; }, 600))
            return fail("quick start reached no Challenge table");
        note("challenge table");
        CDlgGameResult* result = d_.playHand(DesktopDriver::Seat::Hints, 12000);
        if (!result) return fail("the Challenge hand did not end");
        d_.settle(60);
        note("challenge result");
        if (!DesktopDriver::pressable(result->GetLeaveButton()))
            return fail("the result has no leave button");
        d_.click(result->GetLeaveButton());
        if (!d_.stepUntil([&] { return (room = ddztest::roomShown(d_)) != nullptr; }, 600))
            return fail("leaving the Challenge table did not reach the room");
        if (!closePanels(room)) return fail("the room has a panel that does not close");
        note("challenge room after the hand");
        if (!roomDialogs(room)) return false;
        d_.pressKey(SDLK_ESCAPE);
        if (!d_.stepUntil([&] { return d_.hall() != nullptr; }, 600)) return fail("the room's back key");
        return true;
    }

    bool droppedLink() {
        GameTZ::CRoomSceneEx* room = enterRoom();
        if (!room || !ddztest::quickStart(d_, room)) return fail("no second Challenge start");
        if (!d_.stepUntil(
                [&] {
                    if (ddztest::ownPlayTurn(d_.table())) return true;
                    if (!d_.continueHand()) d_.act(DesktopDriver::Seat::Hints);
                    return false;
                },
                6000))
            return fail("no own turn in a Challenge hand");
        note("challenge mid-hand");
        if (!services_.stopChallenge()) return fail("the Challenge server did not end");
        if (!d_.stepUntil([&] { return d_.hall() != nullptr; }, 2000))
            return fail("the lost link did not lead to the hall");
        d_.settle(80);
        note("hall after the lost link");
        if (!services_.startChallenge()) return fail("the Challenge server did not start again");
        room = enterRoom();
        if (!room) return fail("the Challenge did not open again");
        note("challenge room again");
        if (!closePanels(room)) return fail("the room has a panel that does not close");
        d_.pressKey(SDLK_ESCAPE);
        if (!d_.stepUntil([&] { return d_.hall() != nullptr; }, 600)) return fail("the room's back key");
        d_.settle(40);
        return closePanels(d_.hall()) || fail("the hall has a panel that does not close");
    }

    static void collect(eng::Node* node, std::vector<eng::MenuItem*>& out) {
        if (!node) return;
        for (eng::Node* child : node->getChildren()) {
            if (auto* item = dynamic_cast<eng::MenuItem*>(child)) out.push_back(item);
            collect(child, out);
        }
    }

    DesktopDriver& d_;
    ddztest::DesktopServices& services_;
    std::string failure_;
};

void BM_EveryScreenRounds(benchmark::State& state) {
    DesktopDriver* d = deskbench::hall(0.05f, kSeed);
    if (!d || !deskbench::hallSession().services) {
        state.SkipWithError("no hall");
        return;
    }
    const int rounds =
        std::max(2, std::atoi(std::getenv("DDZ_BENCH_ROUNDS") ? std::getenv("DDZ_BENCH_ROUNDS") : "8"));
    const int half = rounds / 2;
    long rss = 0, peak = 0, first = 0, atHalf = 0;
    deskbench::residentKiB(rss, peak);
    state.counters["rss_hall_MB"] = rss / 1024.0;
    ScreenTour tour(*d, *deskbench::hallSession().services);
    for (auto _ : state) {
        for (int r = 1; r <= rounds; ++r) {
            if (!tour.round()) {
                state.SkipWithError(("round " + std::to_string(r) + ": " + tour.failure()).c_str());
                return;
            }
            // The hall a few seconds: what the screens left behind goes at the director's sweeps.
            d->settle(3 * static_cast<int>(eng::Director::kSweepFrames));
            deskbench::residentKiB(rss, peak);
            if (verbose()) {
                // What the heap holds in use, beside what the system counts as resident.
                const struct mallinfo2 heap = mallinfo2();
                std::fprintf(stderr, "screens: round %d done %.1f MB (heap in use %.1f MB, mapped %.1f MB)\n",
                             r, rss / 1024.0, heap.uordblks / 1048576.0, heap.hblkhd / 1048576.0);
                eng::Director::getInstance()->getTextureCache()->dumpCachedTextureInfo();
            }
            if (r == 1) first = rss;
            if (r == half) atHalf = rss;
        }
    }
    state.counters["rss_round1_MB"] = first / 1024.0;
    state.counters["rss_last_round_MB"] = rss / 1024.0;
    state.counters["growth_per_round_MB"] = (rss - atHalf) / 1024.0 / (rounds - half);
    state.counters["peak_MB"] = peak / 1024.0;
}
BENCHMARK(BM_EveryScreenRounds)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    return deskbench::runHallBenchmarks(argc, argv);
}
