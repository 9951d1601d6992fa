// Writes the golden decisions replayed by the computer player's tests, from positions of seeded whole hands.
// Runs only with DDZ_GOLDEN_WRITE set to the output path; the file guards against change, it does not prove
// that a decision is good.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "tests/modes_offline/HandHarness.h"
#include "tests/rules_ai/GoldenFormat.h"

using namespace GameOffline;

// Plays one computer-only hand for each seed from 1 to 24 and walks through its recorded move
// texts, rebuilding the highest bid, the throws so far and the last thrower. A chosen move is
// turned into a position first and only then added to that history, so a position holds what had
// happened before its move and not the move itself. golden::Decide supplies the answer, and each
// position becomes one line of the output.
TEST(GoldenWriter, WritePositions) {
    const char* path = std::getenv("DDZ_GOLDEN_WRITE");
    if (!path) GTEST_SKIP() << "set DDZ_GOLDEN_WRITE to write the golden decisions";
    std::ofstream file(path);
    ASSERT_TRUE(file.good());
    file << "# Golden decisions of the computer player, positions taken from seeded whole hands.\n"
            "# Regenerate with DDZ_GOLDEN_WRITE=<this file> modes_offline_tests "
            "--gtest_filter=GoldenWriter.*\n";
    int written = 0;
    for (long seed = 1; seed <= 24; ++seed) {
        srand48(seed);
        int deck[54];
        for (int i = 0; i < 54; ++i) deck[i] = i;
        SvrKorTRandomSort(deck, 54);
        CGameTable table;
        table.SetNextDeck(deck);
        tagPLAYER_INFO player = ddztest::LocalPlayer();
        const ddztest::HandOutcome o = ddztest::PlayHand(table, player);
        ASSERT_EQ(o.fault, "");
        int bid = 0, lastThrower = -1;
        std::vector<std::pair<int, std::vector<int>>> throws;
        for (size_t k = 0; k < o.moves.size(); ++k) {
            std::istringstream in(o.moves[k]);
            std::string kind;
            int chair;
            in >> kind >> chair;
            // Takes every fourth move, shifted by the seed, and every rob move besides: seed 5
            // takes moves 1, 5, 9 and so on.
            if (k % 4 == static_cast<size_t>(seed % 4) || o.moves[k].compare(0, 3, "rob") == 0) {
                golden::Position p;
                p.kind = kind == "bid" || kind == "rob" ? kind : "throw";
                p.me = chair;
                p.bid = bid;
                // o.banker is known from the finished hand, so it is filled in only for throws;
                // bids and robs come before the banker is settled.
                p.banker = p.kind == "throw" ? o.banker : -1;
                p.lead = lastThrower < 0 ? 1 : 0;
                p.seed = seed * 100 + static_cast<long>(k);
                // The deck is dealt in runs of 17, so chair 1 holds slots 17 to 33; slots 51 to 53
                // are the bottom.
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
                // With lastThrower 0 only a pass by chair 1 gets here; the next position then has
                // lead 1.
                lastThrower = -1;
            }
        }
    }
    EXPECT_GT(written, 100);
}
