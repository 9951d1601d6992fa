// Writes the golden decisions replayed by the computer player's tests, from positions of seeded whole hands.
// A generator, not a test: `cmake --build <build> --target update_golden_decisions` rewrites
// tests/rules_ai/golden_decisions.txt. The file guards against change, it does not prove a decision good.
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/modes_offline/HandHarness.h"
#include "tests/rules_ai/GoldenFormat.h"

using namespace GameOffline;

namespace {

// The positions of 24 seeded hands (a quarter of each hand's moves, and every rob), or "" after a fault.
std::string Positions(int& written) {
    std::ostringstream file;
    file << "# Golden decisions of the computer player, positions taken from seeded whole hands.\n"
            "# Regenerate with: cmake --build <build> --target update_golden_decisions\n";
    for (long seed = 1; seed <= 24; ++seed) {
        srand48(seed);
        int deck[54];
        for (int i = 0; i < 54; ++i) deck[i] = i;
        SvrKorTRandomSort(deck, 54);
        CGameTable table;
        table.SetNextDeck(deck);
        tagPLAYER_INFO player = ddztest::LocalPlayer();
        const ddztest::HandOutcome o = ddztest::PlayHand(table, player);
        if (!o.fault.empty()) {
            std::fprintf(stderr, "hand of seed %ld: %s\n", seed, o.fault.c_str());
            return "";
        }
        int bid = 0, lastThrower = -1;
        std::vector<std::pair<int, std::vector<int>>> throws;
        for (size_t k = 0; k < o.moves.size(); ++k) {
            std::istringstream in(o.moves[k]);
            std::string kind;
            int chair;
            in >> kind >> chair;
            if (k % 4 == static_cast<size_t>(seed % 4) || o.moves[k].compare(0, 3, "rob") == 0) {
                golden::Position p;
                p.kind = kind == "bid" || kind == "rob" ? kind : "throw";
                p.me = chair;
                p.bid = bid;
                p.banker = p.kind == "throw" ? o.banker : -1;
                p.lead = lastThrower < 0 ? 1 : 0;
                p.seed = seed * 100 + static_cast<long>(k);
                p.dealt.assign(deck + 17 * chair, deck + 17 * chair + 17);
                if (p.banker >= 0) p.bottom.assign(deck + 51, deck + 54);
                p.throws = throws;
                p.answer = golden::Decide(p);
                file << golden::Format(p) << "\n";
                ++written;
            }
            if (kind == "bid") {
                int points;
                in >> points;
                bid = std::max(bid, points);
            } else if (kind == "play") {
                std::vector<int> ids;
                int id;
                while (in >> id) ids.push_back(id);
                throws.push_back({chair, ids});
                lastThrower = chair;
            } else if (kind == "pass" && (chair + 2) % 3 == lastThrower) {
                lastThrower = -1;
            }
        }
    }
    return file.str();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <golden_decisions.txt>\n", argv[0]);
        return 2;
    }
    int written = 0;
    const std::string text = Positions(written);
    // The replay wants more than a hundred positions; fewer means the hands went wrong.
    if (text.empty() || written <= 100) {
        std::fprintf(stderr, "%d positions; %s left as it was\n", written, argv[1]);
        return 1;
    }
    // Written whole or not at all: a failed run leaves the old file.
    const std::string partial = std::string(argv[1]) + ".new";
    std::ofstream(partial, std::ios::binary) << text;
    if (std::rename(partial.c_str(), argv[1]) != 0) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        std::remove(partial.c_str());
        return 1;
    }
    std::printf("%d positions written to %s\n", written, argv[1]);
    return 0;
}
