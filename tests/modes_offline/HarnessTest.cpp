// Whole hands with three computer players: checks on every step, repeatability, no peeking, short strength
// run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <sstream>

#include "tests/modes_offline/Evaluation.h"

using namespace GameOffline;

namespace {

// Hands per seeded block of the suite's harness run; four blocks run side by side. The evaluation
// program plays the full count with the optimised build.
int BlockHands() {
    // Text that does not start with a number reads as 0 hands, and the block then fails because no
    // banker win is counted.
    const char* env = std::getenv("DDZ_AI_HANDS");
    return env ? std::atoi(env) : 500;
}

// Applies one recorded move as an explicit request.
bool ApplyMove(CGameTable& table, const std::string& move) {
    std::istringstream in(move);
    std::string kind;
    int chair;
    in >> kind >> chair;
    const int uid = table.GetPlayerInfo(chair).UserID;
    bool done = false;
    if (kind == "bid") {
        tagC_AUCTION_BANKER req;
        std::memset(&req, 0, sizeof(req));
        req.UserID = uid;
        in >> req.Points;
        // The recorded text holds only the points, so the pass flag is rebuilt from them: 0 points
        // is a pass.
        req.Pass = req.Points == 0 ? 1 : 0;
        if (!table.OnAuctionBanker(&req, done)) return false;
        if (done) table.OnAuctionFinish();
        return true;
    }
    if (kind == "rob") {
        tagC_ROB_BANKER req;
        std::memset(&req, 0, sizeof(req));
        req.UserID = uid;
        // Read as an int because extracting into a uint8_t would take the character "0" as 48
        // instead of the number 0.
        int declined;
        in >> declined;
        req.GiveUp = static_cast<uint8_t>(declined);
        if (!table.OnRobBanker(&req, done)) return false;
        if (done) table.OnRobFinish();
        return true;
    }
    if (kind == "play") {
        tagTHROW_CARDS play;
        std::memset(&play, 0, sizeof(play));
        play.UserID = uid;
        // Slots past the count are set to -1, because the 0 left by the memset is itself a card
        // id.
        std::fill(play.Unite.cards, play.Unite.cards + 64, -1);
        int id, n = 0;
        while (in >> id) play.Unite.cards[n++] = id;
        play.Unite.count = n;
        if (!table.OnThrowCards(&play)) return false;
        // The answer is not needed here, but the replay makes the same calls in the same order as
        // PlayHand.
        table.CalcWinOnThrow(&play);
        return true;
    }
    // Any kind not handled above is replayed as a pass.
    tagPASS_CARDS pass;
    std::memset(&pass, 0, sizeof(pass));
    pass.UserID = uid;
    if (!table.OnPassCards(&pass)) return false;
    table.CalcWinOnPass(&pass);
    return true;
}

// The decision of the chair to act, as a text.
std::string DecisionText(CGameTable& table) {
    // Asks the computer player for its request and turns it into text without submitting it, so
    // the move itself is not made on the table.
    const int uid = table.GetPlayerInfo(table.GetCurrentChair()).UserID;
    std::ostringstream out;
    if (table.GetStatus() & table::kStatusBidding) {
        tagC_AUCTION_BANKER req;
        std::memset(&req, 0, sizeof(req));
        req.UserID = uid;
        table.OnAutoAuction(&req);
        out << "bid " << req.Points;
    } else if (table.GetStatus() & table::kStatusRobbing) {
        tagC_ROB_BANKER req;
        std::memset(&req, 0, sizeof(req));
        req.UserID = uid;
        table.OnAutoRob(&req);
        out << "rob " << int(req.GiveUp);
    } else {
        tagTHROW_CARDS play;
        std::memset(&play, 0, sizeof(play));
        play.UserID = uid;
        bool thrown = false;
        table.OnAutoThrow(thrown, &play);
        out << "play";
        // A pass comes out as the bare word "play", since the loop adds ids only when a throw was
        // chosen.
        for (int i = 0; thrown && i < play.Unite.count; ++i) out << " " << play.Unite.cards[i];
    }
    return out.str();
}

// Starts from the ids 0 to 53 in order, so each card is in the deck once before the shuffle.
void Shuffled(int deck[54]) {
    for (int i = 0; i < 54; ++i) deck[i] = i;
    SvrKorTRandomSort(deck, 54);
}

}  // namespace

class WholeHandBlock : public ::testing::TestWithParam<long> {};

// Every request of every hand goes through the table's checks and none is refused; cards and scores balance.
TEST_P(WholeHandBlock, ComputerPlayersPlayValidHands) {
    srand48(GetParam());
    CGameTable table;
    // The table and the player live through the whole block, so the hands also test what PlayHand
    // leaves behind for the next one. The generator is seeded once, before the first hand.
    tagPLAYER_INFO player = ddztest::LocalPlayer();
    const int hands = BlockHands();
    int bankerWins = 0;
    for (int h = 0; h < hands; ++h) {
        const ddztest::HandOutcome o = ddztest::PlayHand(table, player);
        ASSERT_EQ(o.fault, "") << "hand " << h;
        ASSERT_EQ(o.rejected, 0);
        bankerWins += o.winner == o.banker;
    }
    // Both sides must win at least once; a block won by one side alone points to a broken result
    // or a computer player that gives up one role.
    EXPECT_GT(bankerWins, 0);
    EXPECT_LT(bankerWins, hands);
    // Holds only if PlayHand hands the updated record back after each hand.
    EXPECT_GE(player.Played, hands);
}

INSTANTIATE_TEST_SUITE_P(Seeds, WholeHandBlock, ::testing::Values(424242L, 1L, 77L, 31337L),
                         [](const ::testing::TestParamInfo<long>& info) {
                             // Names each block after its seed, such as Seed77, so a failing one
                             // can be picked by a test filter.
                             return "Seed" + std::to_string(info.param);
                         });

TEST(WholeHands, SameSeedSameHand) {
    std::vector<std::string> runs[2];
    for (auto& moves : runs) {
        srand48(99);
        // Each run gets a new table and player, so nothing but the seed ties the two runs
        // together.
        CGameTable table;
        tagPLAYER_INFO player = ddztest::LocalPlayer();
        for (int h = 0; h < 3; ++h) {
            const ddztest::HandOutcome o = ddztest::PlayHand(table, player);
            ASSERT_EQ(o.fault, "");
            moves.insert(moves.end(), o.moves.begin(), o.moves.end());
        }
    }
    EXPECT_EQ(runs[0], runs[1]);
    EXPECT_GT(runs[0].size(), 30u);
}

// Moving unseen cards between the two other hands never changes what chair 0 decides.
TEST(WholeHands, DecisionsDoNotDependOnHiddenCards) {
    // Counts the positions really compared; without the check at the end, a test that skipped
    // everything would pass.
    int positions = 0;
    for (long seed = 1; seed <= 6; ++seed) {
        srand48(seed);
        int deck[54];
        Shuffled(deck);
        CGameTable first;
        first.SetNextDeck(deck);
        tagPLAYER_INFO player = ddztest::LocalPlayer();
        const ddztest::HandOutcome o = ddztest::PlayHand(first, player);
        ASSERT_EQ(o.fault, "");
        for (size_t k = 0; k < o.moves.size(); ++k) {
            // The compared prefixes include the chair digit, so only moves of chair 0 remain.
            if (o.moves[k].compare(0, 6, "play 0") != 0 && o.moves[k].compare(0, 6, "pass 0") != 0 &&
                o.moves[k].compare(0, 5, "bid 0") != 0 && o.moves[k].compare(0, 5, "rob 0") != 0)
                continue;
            // Samples a third of the move numbers, shifted by the seed: seed 4 looks at moves 1,
            // 4, 7 and so on.
            if (k % 3 != static_cast<size_t>(seed % 3)) continue;
            // Cards of chairs 1 and 2 that nobody plays before this position.
            bool played[54] = {};
            for (size_t m = 0; m < k; ++m) {
                std::istringstream in(o.moves[m]);
                std::string kind;
                int chair, id;
                in >> kind >> chair;
                if (kind == "play")
                    while (in >> id) played[id] = true;
            }
            int a = -1, b = -1;
            // Slots 17 to 33 are dealt to chair 1 and 34 to 50 to chair 2. The first card of each
            // not yet played is taken, because swapping a played one would make the replay throw a
            // card its chair no longer holds.
            for (int p = 17; p < 34 && a < 0; ++p)
                if (!played[deck[p]]) a = p;
            for (int p = 34; p < 51 && b < 0; ++p)
                if (!played[deck[p]]) b = p;
            if (a < 0 || b < 0) continue;
            int other[54];
            std::copy(deck, deck + 54, other);
            std::swap(other[a], other[b]);
            std::string answers[2];
            for (int v = 0; v < 2; ++v) {
                CGameTable t;
                t.SetNextDeck(v == 0 ? deck : other);
                tagPLAYER_INFO p = ddztest::LocalPlayer();
                // The same seed before both starts gives the two tables the same random numbers
                // while they are set up and replayed.
                srand48(seed * 1000 + 1);
                ASSERT_TRUE(t.OnStartGame(&p, nullptr));
                for (size_t m = 0; m < k; ++m) ASSERT_TRUE(ApplyMove(t, o.moves[m])) << o.moves[m];
                ASSERT_EQ(t.GetCurrentChair(), 0);
                // Seeded again right before the decision, so numbers drawn differently during the
                // replay cannot cause a difference; what is left is the swapped cards.
                srand48(seed * 7 + static_cast<long>(k));
                answers[v] = DecisionText(t);
            }
            EXPECT_EQ(answers[0], answers[1]) << "seed " << seed << " move " << k;
            ++positions;
        }
    }
    EXPECT_GT(positions, 10);
}

// A short form of the evaluation program: the computer player beats the random baseline on both sides.
TEST(WholeHands, StrongerThanRandomPlay) {
    const ddztest::MirrorResult r = ddztest::EvaluateMirrored(30, 5150);
    EXPECT_EQ(r.faults, 0);
    // The number of games is checked along with the rates, so a good rate over too few hands does
    // not pass.
    EXPECT_EQ(r.aiBanker.games, 30);
    EXPECT_GT(r.aiBanker.WinRate(), 0.7);
    EXPECT_GT(r.aiFarmer.WinRate(), 0.7);
    EXPECT_GT(r.aiBanker.AverageScore(), 0.0);
    EXPECT_GT(r.aiFarmer.AverageScore(), 0.0);
}
