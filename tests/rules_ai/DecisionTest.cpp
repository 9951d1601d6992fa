// Tests of the computer player's event intake and its bid, rob and play decisions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "game/rules/CSKTable.h"
#include "tests/rules_ai/GoldenFormat.h"
#include "tests/rules_ai/SeatBuilder.h"

using namespace GameOffline;
using aitest::Notation;
using aitest::SeatBuilder;
using aitest::SetOf;

namespace {

// Each test feeds a seat the events of a hand through SeatBuilder, then asks the AI for a bid, a
// rob or a play and checks the answer in card notation. The helper here runs the AI's own split
// search, so the bid tests can first pin how many plays the hand needs. Decide turns the ids from
// AutoThrow into notation. AutoThrow's answer is not fed back with OnThrowCards, so a seat can be
// asked again from the same events. The last two tests work on raw ids, from a seeded shuffle and
// from recorded positions.
int BestHands(CLandlordsAI& ai) {
    FirstRateCache cache;
    CbitCardUnit split;
    CUnitPriority score;
    ai.CalcBestThrowUnit(ai.HandSet(), split, score, 1, cache);
    return score.hands;
}

// A pass comes back as an empty string, because the notation is built from the first n ids only. A
// caller that wants the ids themselves passes out, which must have room for 20.
std::string Decide(CLandlordsAI& ai, int leading, int* out = nullptr) {
    int ids[20];
    int* o = out ? out : ids;
    const int n = ai.AutoThrow(leading, o, 20);
    return Notation(CbitCard::FromIds(o, n));
}

}  // namespace

TEST(Decision, EventsTrackTheHand) {
    SeatBuilder seat(0, "3456789TJQKA2s345");
    EXPECT_EQ(seat.ai.HandSet().Count(), 17);
    EXPECT_EQ(seat.ai.UnseenSet().Count(), 37);
    EXPECT_EQ(seat.ai.CardsLeft(1), 17);
    seat.Banker(0, 2, "99K");
    EXPECT_EQ(seat.ai.HandSet().Count(), 20);
    EXPECT_EQ(seat.ai.UnseenSet().Count(), 34);
    EXPECT_EQ(seat.ai.OthersDealSet().Count(), 34);
    EXPECT_EQ(seat.ai.CardsLeft(0), 20);
    // An own throw shrinks the hand but not the unseen set: that stays at 34, so the pair thrown
    // next brings it to 32.
    seat.ThrowOwn("345");
    EXPECT_EQ(seat.ai.HandSet().Count(), 17);
    EXPECT_EQ(seat.ai.CardsLeft(0), 17);
    seat.Throw(1, "66");
    EXPECT_EQ(seat.ai.UnseenSet().Count(), 32);
    EXPECT_EQ(seat.ai.CardsLeft(1), 15);
}

TEST(Decision, BankerThrowingABottomCardLeavesTheBottomLeftSet) {
    SeatBuilder seat(0, "3456789TJQKA2s345");
    seat.Banker(1, 2, "9TK");
    // The exact id matters: Throw would pick a nine not yet placed, and the bottom would keep all
    // three cards.
    const int nine = seat.bottomIds[0];
    ASSERT_EQ(seat.ai.BottomLeftSet().Count(), 3);
    seat.ThrowIds(1, {nine});
    EXPECT_EQ(Notation(seat.ai.BottomLeftSet()), "TK");
    // A thrown bottom card leaves -1 in its slot and the others keep their places.
    EXPECT_EQ(seat.ai.BottomLeftIds()[0], -1);
    EXPECT_EQ(seat.ai.BottomLeftIds()[1], seat.bottomIds[1]);
}

// Four plays, one big joker and two twos: 4 + 3 + 2 = 9 points.
TEST(Decision, StrongHandBidsThreeAndRobs) {
    SeatBuilder seat(0, "B223456789TJJQQKK");
    // The four plays are the run 3 to T, the pair run JJQQKK, the twos and the joker.
    ASSERT_EQ(BestHands(seat.ai), 4);
    EXPECT_EQ(seat.ai.AutoAuction(), 3);
    EXPECT_EQ(seat.ai.AutoRob(), 1);
    seat.Bid(2, 3);
    EXPECT_EQ(seat.ai.AutoAuction(), 0);  // nothing above a bid of 3
}

TEST(Decision, WeakHandPassesAndDoesNotRob) {
    SeatBuilder seat(0, "3344667799TTQQKKA");
    // Eight pairs and an ace, with no three pairs in a row and no five ranks in a row, leave nine
    // plays.
    ASSERT_GT(BestHands(seat.ai), 6);
    EXPECT_EQ(seat.ai.AutoAuction(), 0);
    EXPECT_EQ(seat.ai.AutoRob(), 0);
}

TEST(Decision, LeadsTheWholeHandWhenItIsOnePlay) {
    SeatBuilder seat(0, "34567");
    seat.Banker(0, 1, "");
    EXPECT_EQ(Decide(seat.ai, 1), "34567");
}

// The partner right after has one card left and every unseen card is above the three: lead the three.
TEST(Decision, LeadsALowSingleToAPartnerWithOneCard) {
    SeatBuilder seat(0, "34567");
    seat.Banker(1, 1, "KKK");
    EXPECT_EQ(Decide(seat.ai, 1), "34567");
    // Sixteen of the partner's 17 cards go, and with them the other three threes, so no unseen
    // card is as low as the one in hand.
    seat.Throw(2, "3334445556667778");
    ASSERT_EQ(seat.ai.CardsLeft(2), 1);
    int out[20];
    EXPECT_EQ(Decide(seat.ai, 1, out), "3");
    EXPECT_EQ(out[1], -1);
}

TEST(Decision, PassesWhenNothingBeats) {
    SeatBuilder seat(0, "34");
    seat.Banker(1, 1, "KKK");
    seat.Throw(1, "22");
    int out[20];
    EXPECT_EQ(seat.ai.AutoThrow(0, out, 20), 0);
    // The buffer starts uninitialised, so this also checks that a pass fills the whole capacity
    // with -1.
    EXPECT_TRUE(std::all_of(out, out + 20, [](int id) { return id == -1; }));
}

TEST(Decision, LeavesThePartnersLastCardPlayAlone) {
    SeatBuilder seat(0, "9TJ");
    seat.Banker(1, 1, "KKK");
    seat.Throw(2, "333444555666777");
    seat.Throw(2, "8");
    ASSERT_EQ(seat.ai.CardsLeft(2), 1);
    // A null buffer with capacity 0 is a valid call and gives the same pass. The 9 would beat the
    // 8, so the pass is a choice here, not a lack of cards.
    EXPECT_EQ(seat.ai.AutoThrow(0, nullptr, 0), 0);
    int out[20];
    EXPECT_EQ(seat.ai.AutoThrow(0, out, 20), 0);
}

TEST(Decision, FollowsAnEnemyOnlyWithABeatingPlayFromItsHand) {
    SeatBuilder seat(0, "9TJ");
    seat.Banker(1, 1, "KKK");
    seat.Throw(1, "3334445556667778");
    seat.Throw(1, "8");
    // Several seeds are tried because the decision may draw random numbers; whichever way it goes,
    // it must be a pass or a single above the 8.
    for (long seed = 1; seed <= 5; ++seed) {
        srand48(seed);
        const std::string play = Decide(seat.ai, 0);
        EXPECT_TRUE(play.empty() || play == "9" || play == "T" || play == "J") << play;
    }
}

// Every lead of a seeded deal comes from the hand and is one valid play.
TEST(Decision, LeadsAreValidPlaysFromTheHand) {
    srand48(29);
    CSKTable rules;
    for (int round = 0; round < 30; ++round) {
        int deck[54];
        for (int i = 0; i < 54; ++i) deck[i] = i;
        // Fisher-Yates shuffle from the seeded generator, so each run of the test sees the same
        // deals.
        for (int i = 53; i > 0; --i) std::swap(deck[i], deck[lrand48() % (i + 1)]);
        CLandlordsAI ai;
        ai.InitMyCards(round % 3, deck, 17);
        ai.InitBankerChair(round % 3, 1);
        ai.InitBottomCards(deck + 51, 3);
        int out[20];
        const int n = ai.AutoThrow(1, out, 20);
        ASSERT_GT(n, 0);
        tagUNITE_TYPE u;
        EXPECT_NE(rules.IsValidCards(out, n, &u), 0);
        // The seat is its own banker, so a card may come from the 17 dealt or from the three
        // bottom cards at the end of the deck.
        for (int i = 0; i < n; ++i)
            EXPECT_TRUE(std::find(deck, deck + 17, out[i]) != deck + 17 ||
                        std::find(deck + 51, deck + 54, out[i]) != deck + 54);
    }
}

// Two splits of the hand score the same here; the one the walk meets first stands, and with it the kicker
// of the triple that is led (the later split would give the triple another kicker).
TEST(Decision, TiedSplitsKeepTheFirst) {
    const struct {
        const char* position;
        const char* play;
    } cases[] = {
        {"throw me=1 banker=0 bid=2 lead=1 seed=131332 dealt=35,2,21,27,37,7,40,24,25,26,19,0,15,38,46,28,33 "
         "bottom=42,4,51 throws=0:1/2:29/1:35/0:13/0:16,42/2:6,45/1:37,24/1:27,40/0:17,4/2:9,22/0:52,53/"
         "0:12,49,10,50,11,51/0:32,8,36,20,48/2:5,31,44,18/2:43,30/1:25,38",
         "2,15,19,28"},
        {"throw me=2 banker=0 bid=0 lead=1 seed=139837 dealt=2,19,17,28,11,41,37,8,45,34,52,27,6,21,42,38,13 "
         "bottom=46,9,4 throws=0:16/2:17/1:24/0:39/2:52/0:53/0:40,1/2:11,37/0:12,25/1:0,26/1:5,44/0:20,46/"
         "2:8,34/0:48,35/1:23,36/1:3/0:18/2:21/1:22/0:10/2:38",
         "6,19,42,45"},
    };
    for (const auto& c : cases) {
        golden::Position p;
        // Parse rejects a line without an arrow, so a dummy answer is appended; Decide does not
        // read it.
        ASSERT_TRUE(golden::Parse(std::string(c.position) + " -> ?", p)) << c.position;
        EXPECT_EQ(golden::Decide(p), c.play) << c.position;
    }
}
