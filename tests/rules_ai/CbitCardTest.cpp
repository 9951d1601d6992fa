// Tests of the computer player's card sets: classification, agreement with the rules engine, orders,
// counters.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <vector>

#include "game/rules/CSKTable.h"
#include "game/rules/ai/LandlordsAI.h"
#include "tests/rules_ai/AiTestUtil.h"

using namespace GameOffline;
using aitest::IdsOf;
using aitest::SetOf;

// Faces are indexed from three as 0 up to two as 12, whereas ids within a suit start with the two.
// Id 0 is therefore face 12, id 1 face 0 and id 12, an ace, face 11; id 13 starts the next suit.
// The jokers 52 and 53 follow as 13 and 14.
TEST(CbitCard, FaceIndexOfIds) {
    const int cases[][2] = {{0, 12}, {1, 0}, {12, 11}, {13, 12}, {14, 0}, {51, 11}, {52, 13}, {53, 14}};
    for (const auto& c : cases) EXPECT_EQ(CardIDTobitIdx(c[0]), c[1]) << c[0];
}

// SetCard replaces the number of cards of a face instead of adding to it: four and then two leaves
// two.
TEST(CbitCard, SetArithmetic) {
    CbitCard c;
    c.SetCard(3, 4);
    c.SetCard(13, 1);
    EXPECT_EQ(c.Count(), 5);
    c.SetCard(3, 2);
    EXPECT_EQ(c.Get(3), 2);
    EXPECT_EQ(CbitCard::FullPack().Count(), 54);
    EXPECT_EQ(HaveRocket(SetOf("sB")), 1);
    EXPECT_EQ(HaveRocket(SetOf("s2")), 0);
    EXPECT_EQ((SetOf("3345") - SetOf("35")).bits, SetOf("34").bits);
    // Less never goes below none, whatever the other set holds
    EXPECT_EQ(SetOf("3345").Less(SetOf("3556")).bits, SetOf("34").bits);
    // The big joker is asked for twice but held once, and the result must still be empty instead
    // of borrowing from the bits of another face.
    EXPECT_TRUE(SetOf("sB").Less(SetOf("sBB")).Empty());
}

TEST(CbitCard, PickIdsTakesTheFirstIdsOfEachFace) {
    // ids 1 and 14 are both threes, 52 the small joker; -1 and 60 are no cards
    const int hand[] = {-1, 1, 60, 14, 2, 52, 15};
    int out[8];
    // Entries that are no cards are passed over, and the ids are returned with the suits the hand
    // has, here both threes and the small joker.
    ASSERT_EQ(SetOf("33s").PickIds(hand, 7, out, 8), 3);
    EXPECT_EQ(std::vector<int>(out, out + 3), (std::vector<int>{1, 14, 52}));
    // a face the ids lack is left out; the room bounds what is written
    EXPECT_EQ(SetOf("3B").PickIds(hand, 7, out, 8), 1);
    EXPECT_EQ(out[0], 1);
    // The full pick would be 1, 14 and a four, but room for two stops it after the threes, and the
    // answer counts what was written.
    EXPECT_EQ(SetOf("334").PickIds(hand, 7, out, 2), 2);
    EXPECT_EQ(std::vector<int>(out, out + 2), (std::vector<int>{1, 14}));
}

// main is the face index of the lowest card in the main group, kickers left aside: T J Q K A has
// 7, and 3 3 3 4 4 4 5 6 has 0. length counts the faces in the run, or is 1 without one.
struct ClassCase {
    const char* cards;
    unsigned type;
    int length;
    int main;
};

// The rows without a type mark the limits: a two joins no run, pairs need three neighbours, and
// the kickers of a four may be neither both jokers nor one face held four times. 333444555666 is
// read as four triples and not as three with kickers, while 333444555999 is three triples with the
// nines as three singles.
TEST(CbitCard, Classification) {
    const ClassCase cases[] = {
        {"", 0, 1, -1},
        {"2", Single, 1, 12},
        {"B", Single, 1, 14},
        {"77", Couple, 1, 4},
        {"sB", BOMB_2King, 1, 13},
        {"777", Three, 1, 4},
        {"3334", Three_1, 1, 0},
        {"33344", Three_Couple, 1, 0},
        {"3333", Bomb, 1, 0},
        {"777799", Four_2, 1, 4},
        {"77779J", Four_2, 1, 4},
        {"77778899", Four_2_Couple, 1, 4},
        {"77779999", 0, 1, 4},
        {"7777sB", 0, 1, 4},
        {"33334445", 0, 1, 0},
        {"34567", ABT_Single, 5, 0},
        {"TJQKA", ABT_Single, 5, 7},
        {"JQKA2", 0, 1, 8},
        {"3344", 0, 1, 0},
        {"334455", ABT_Couple, 3, 0},
        {"333444", ABT_Three, 2, 0},
        {"33344455", ABT_Three_1, 2, 0},
        {"33344456", ABT_Three_1, 2, 0},
        {"3334445566", ABT_Three_Couple, 2, 0},
        {"333444555999", ABT_Three_1, 3, 0},
        {"333444555666", ABT_Three, 4, 0},
        // Planes with singles whose further cards hold a triple: the rules engine takes them, so do these
        // sets.
        {"3334445556668889", ABT_Three_1, 4, 0},
        {"3334445556667779", ABT_Three_1, 4, 0},
        {"3334445556667778999K", ABT_Three_1, 5, 0},
        {"222333444", 0, 1, 0},
        {"AAA222", 0, 1, 11},
    };
    for (const ClassCase& c : cases) {
        const CbitCardInfo info(SetOf(c.cards));
        EXPECT_EQ(info.type, c.type) << c.cards;
        // For a set that is no play, just the type is compared, so length and main in those rows
        // have no effect.
        if (c.type) {
            EXPECT_EQ(info.length, c.length) << c.cards;
            EXPECT_EQ(info.main, c.main) << c.cards;
        }
    }
}

// Every play the computer player can build is read the same way by the table's rules engine, and within one
// type the two agree on which play beats which.
TEST(CbitCard, AgreesWithRulesEngine) {
    srand48(101);
    CSKTable rules;
    CLandlordsAI lister;
    int checked = 0, plays = 0;
    for (int round = 0; round < 60; ++round) {
        int deck[54];
        for (int i = 0; i < 54; ++i) deck[i] = i;
        for (int i = 53; i > 0; --i) std::swap(deck[i], deck[lrand48() % (i + 1)]);
        // The deck is fully shuffled, so its first 20 entries are a random hand of distinct cards.
        const CbitCard hand = CbitCard::FromIds(deck, 20);
        std::vector<CbitCard> all;
        lister.GetAllThrow(hand, 0xF0176F, all);
        // Random sub-sets too, most of them no play on either side.
        for (int k = 0; k < 40; ++k) {
            CbitCard sub;
            for (int i = 0; i < 20; ++i)
                if (lrand48() % 3 == 0) sub.Add(CardIDTobitIdx(deck[i]));
            all.push_back(sub);
        }
        std::vector<std::pair<CbitCardInfo, tagUNITE_TYPE>> valid;
        for (CbitCard c : all) {
            // Marks start empty for each set, because the ids are rebuilt from faces alone. Their
            // suits may differ from those in the deck, which does not matter for the kind of play.
            bool used[54] = {};
            std::vector<int> ids = IdsOf(aitest::Notation(c), used);
            tagUNITE_TYPE u = {};
            const int type =
                ids.empty() ? 0 : rules.IsValidCards(ids.data(), static_cast<int>(ids.size()), &u);
            const CbitCardInfo info(c);
            // The type values themselves must be equal, not merely both zero or both non-zero. A
            // mismatch ends the test, as the comparisons below rely on both sides having the same
            // plays.
            ASSERT_EQ(info.type, static_cast<unsigned>(type)) << aitest::Notation(c);
            ++checked;
            if (type) {
                valid.push_back({info, u});
                ++plays;
            }
        }
        // Comparing all pairs would grow with the square of the list, so every third play is set
        // against every fifth. Writing i + 1 < size avoids the wrap that size - 1 would have on an
        // empty list.
        for (size_t i = 0; i + 1 < valid.size(); i += 3)
            for (size_t j = 0; j < valid.size(); j += 5) {
                const auto& a = valid[i];
                const auto& b = valid[j];
                if (a.first.type != b.first.type || a.first.length != b.first.length) continue;
                // Two plays of one pack never share more cards of a face than the pack holds.
                if (!CbitCard::FullPack().Contains(a.first.card + b.first.card)) continue;
                // Both functions are asked whether the second play beats the first, so the
                // arguments go in the same order.
                EXPECT_EQ(CanFight(a.first, b.first), rules.CompareCards(a.second, b.second))
                    << aitest::Notation(a.first.card) << " / " << aitest::Notation(b.first.card);
            }
    }
    // Keeps the test from passing without testing much: there must be many plays, and at least one
    // set that both sides reject.
    EXPECT_GT(plays, 1000);
    EXPECT_GT(checked, plays);
}

// The result is 1 when b beats a. Straights of different length do not beat each other, a bomb
// beats a straight, the rocket beats a bomb, and an empty set as a is not beaten by anything here.
// 3334 against 4443 is decided by the triples.
TEST(CbitCard, CanFightRules) {
    const struct {
        const char* a;
        const char* b;
        int beats;
    } cases[] = {
        {"5", "6", 1},          {"6", "5", 0},        {"5", "55", 0},      {"34567", "45678", 1},
        {"34567", "456789", 0}, {"34567", "3333", 1}, {"3333", "4444", 1}, {"4444", "3333", 0},
        {"3333", "sB", 1},      {"sB", "2222", 0},    {"", "5", 0},        {"3334", "4443", 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CanFight(CbitCardInfo(SetOf(c.a)), CbitCardInfo(SetOf(c.b))), c.beats) << c.a << " " << c.b;
}

// Twos count by the number of cards, so a pair gives 2 and a bomb 4, while a single two and a pair
// of aces give 0. In the order of units the pair of twos comes last, even behind the straight.
TEST(CbitCard, FlexAndUnitOrder) {
    EXPECT_EQ(CalcFlexRate(Couple, 12), 2);
    EXPECT_EQ(CalcFlexRate(Three, 12), 3);
    EXPECT_EQ(CalcFlexRate(Bomb, 12), 4);
    EXPECT_EQ(CalcFlexRate(BOMB_2King, 13), 2);
    EXPECT_EQ(CalcFlexRate(Single, 12), 0);
    EXPECT_EQ(CalcFlexRate(Couple, 11), 0);
    std::vector<CbitCardInfo> units = {CbitCardInfo(SetOf("22")), CbitCardInfo(SetOf("9")),
                                       CbitCardInfo(SetOf("44")), CbitCardInfo(SetOf("5")),
                                       CbitCardInfo(SetOf("34567"))};
    std::stable_sort(units.begin(), units.end());
    std::vector<std::string> order;
    for (const auto& u : units) order.push_back(aitest::Notation(u.card));
    EXPECT_EQ(order, (std::vector<std::string>{"5", "9", "44", "34567", "22"}));
}

// The types are given as combined bits because a triple or plane still waiting for kickers can
// become several kinds of play. The plane of jacks and queens is less than the triple of nines, so
// this order does not follow the face.
TEST(CbitCard, KickerFirstOrder) {
    const CbitCardInfo straight(SetOf("34567"), ABT_Single, 5, 0);
    const CbitCardInfo triple(SetOf("999"), Three | Three_1 | Three_Couple, 1, 6);
    const CbitCardInfo plane(SetOf("JJJQQQ"), ABT_Three | ABT_Three_1, 2, 8);
    EXPECT_TRUE(KickerFirstLess(straight, triple));
    EXPECT_FALSE(KickerFirstLess(triple, straight));
    EXPECT_TRUE(KickerFirstLess(plane, triple));
    // A unit must not be less than itself, or the standard sorting functions could not use this
    // order.
    EXPECT_FALSE(KickerFirstLess(straight, straight));
}

// a < b means that a is the worse score. Hands are compared without the sure ones: 5 with 1 sure
// leaves 4, against 4 with 1 sure, which leaves 3. On a tie the next field decides, in the order
// firstCount, firstRate, flex, bombs, cards. The scores 4 with 2 sure and 2 with none both leave
// 2, and the larger sure share is the better one.
TEST(CbitCard, ScoreOrder) {
    auto make = [](int hands, int sure, int first, double rate, int flex, int bombs, int cards) {
        CUnitPriority p;
        p.hands = hands;
        p.sureHands = sure;
        p.firstCount = first;
        p.firstRate = rate;
        p.flex = flex;
        p.bombs = bombs;
        p.cards = cards;
        return p;
    };
    const struct {
        CUnitPriority a, b;
        bool worse;
    } cases[] = {
        {make(5, 1, 0, 0, 0, 0, 0), make(4, 1, 0, 0, 0, 0, 0), true},      // more unsure hands
        {make(4, 2, 0, 0, 0, 0, 0), make(2, 0, 0, 0, 0, 0, 0), false},     // equal unsure, larger sure share
        {make(2, 0, 0, 0, 0, 0, 0), make(4, 2, 0, 0, 0, 0, 0), true},      //
        {make(3, 0, 5, 0, 0, 0, 0), make(3, 0, 4, 0, 0, 0, 0), true},      // more beating plays
        {make(3, 0, 4, 0.5, 0, 0, 0), make(3, 0, 4, 0.4, 0, 0, 0), true},  // higher beating rate
        {make(3, 0, 4, 0.4, 0, 0, 0), make(3, 0, 4, 0.400001, 0, 0, 0), false},
        {make(3, 0, 4, 0.4, 0, 0, 0), make(3, 0, 4, 0.4, 2, 0, 0), true},  // less flexible
        {make(3, 0, 4, 0.4, 2, 0, 0), make(3, 0, 4, 0.4, 2, 1, 0), true},  // fewer bombs
        {make(3, 0, 4, 0.4, 2, 1, 9), make(3, 0, 4, 0.4, 2, 1, 8), true},  // more cards
        {make(3, 0, 4, 0.4, 2, 1, 8), make(3, 0, 4, 0.4, 2, 1, 8), false},
    };
    for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i)
        EXPECT_EQ(cases[i].a < cases[i].b, cases[i].worse) << i;
    EXPECT_TRUE(CUnitPriority::Worst() < make(20, 0, 100, 9, 0, 0, 20));
    // Bits are numbered from 0 and no bit gives -1, unlike the POSIX function of that name, which
    // numbers from 1 and answers 0 for none. 0x100000 is 2 to the power 20, so the answer is 20.
    EXPECT_EQ(CUnitPriority::ffs(0), -1);
    EXPECT_EQ(CUnitPriority::ffs(0x100000), 20);
}

// 66 over 33 is the largest value for 66 cards and still fits into 64 bits. Beyond that size the
// answer is 0, as for 67 over 1, so a 0 can also mean that n is out of range. Negative arguments
// and k above n give 0 too.
TEST(CbitCard, Binomials) {
    EXPECT_EQ(Combinations66(66, 33), 7219428434016265740ULL);
    EXPECT_EQ(Combinations66(67, 1), 0u);
    EXPECT_EQ(Combinations66(5, 2), 10u);
    EXPECT_EQ(Combinations66(5, -1), 0u);
    EXPECT_EQ(Combinations66(-1, 0), 0u);
    EXPECT_EQ(Combinations66(3, 5), 0u);
}

// Ten with a spread of 2 allows 8 to 12, both ends included. That makes five values, and each has
// to turn up within the 500 draws.
TEST(CbitCard, WaveNumStaysInItsRange) {
    srand48(7);
    std::set<int> seen;
    for (int i = 0; i < 500; ++i) {
        const int v = WaveNum(10, 2);
        ASSERT_GE(v, 8);
        ASSERT_LE(v, 12);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 5u);
    EXPECT_EQ(WaveNum(7, 0), 7);
}

// The second argument is the length of the run, the third the number of cards per face, and the
// answer is the index of the lowest face: two triples from 9 on give 6. Without a run it is -1.
TEST(CbitCard, RunFinder) {
    EXPECT_EQ(FindRun(SetOf("34567"), 5, 1), 0);
    EXPECT_EQ(FindRun(SetOf("3456"), 5, 1), -1);
    EXPECT_EQ(FindRun(SetOf("3455678"), 3, 1), 3);    // 6-7-8 after the pair of fives breaks the run
    EXPECT_EQ(FindRun(SetOf("QQKKAA22"), 4, 2), -1);  // a two never joins a run
    EXPECT_EQ(FindRun(SetOf("999TTT"), 2, 3), 6);
}

namespace {

// Counts k-card subsets of the pool by enumeration.
uint64_t BruteFrequency(CbitCard pool, int k, CbitCard required) {
    // The pool is spread out to one entry per card, so cards of one face count as different cards:
    // two out of four equal ones are 6 subsets, not 1.
    std::vector<int> faces;
    for (int f = 0; f < BIT_FACES; ++f)
        for (int i = 0; i < pool.Get(f); ++i) faces.push_back(f);
    const int n = static_cast<int>(faces.size());
    uint64_t count = 0;
    // Each mask is one subset, so the work doubles with every card and n has to stay below 32. The
    // random pools below hold at most 15 cards, which makes 32768 masks.
    for (unsigned mask = 0; mask < (1u << n); ++mask) {
        if (__builtin_popcount(mask) != k) continue;
        CbitCard sub;
        for (int i = 0; i < n; ++i)
            if (mask & (1u << i)) sub.Add(faces[i]);
        if (sub.Contains(required)) ++count;
    }
    return count;
}

}  // namespace

// Two out of four are 6 draws, and asking for two of that face changes nothing, as the pool has no
// other. Asking for three when two are drawn gives 0. For 3345 one of the 6 draws, 4 with 5, has
// no three, hence 5/6.
TEST(CbitCard, FrequencyEdgeCases) {
    CbitCard four;
    four.SetCard(5, 4);
    CbitCard need;
    EXPECT_EQ(CalcFrequency(four, 2, need), 6u);
    need.SetCard(5, 2);
    EXPECT_EQ(CalcFrequency(four, 2, need), 6u);
    need.SetCard(5, 3);
    EXPECT_EQ(CalcFrequency(four, 2, need), 0u);
    // A face asked for that the pool does not hold can not be drawn at all.
    EXPECT_EQ(CalcFrequency(four, 2, SetOf("3")), 0u);
    EXPECT_DOUBLE_EQ(CalcProbability(SetOf("3345"), 2, SetOf("3")), 5.0 / 6.0);
}

TEST(CbitCard, FrequencyMatchesEnumeration) {
    srand48(11);
    for (int round = 0; round < 300; ++round) {
        CbitCard pool, required, excluded;
        for (int f = 0; f < 5; ++f) {
            pool.SetCard(f, static_cast<unsigned char>(lrand48() % 4));
            // required is drawn without regard to the pool, so some rounds ask for more of a face
            // than there is and must count 0.
            required.SetCard(f, static_cast<unsigned char>(lrand48() % 3 == 0 ? lrand48() % 3 : 0));
        }
        const int n = pool.Count();
        const int k = n ? static_cast<int>(lrand48() % (n + 1)) : 0;
        ASSERT_EQ(CalcFrequency(pool, k, required), BruteFrequency(pool, k, required)) << round;
        // One card is excluded just from faces the pool holds, so the plain subtraction below does
        // not go under zero.
        for (int f = 0; f < 5; ++f)
            if (pool.Get(f) > 0 && lrand48() % 2) excluded.SetCard(f, 1);
        ASSERT_EQ(CalcFrequency2(pool, k, required, excluded), BruteFrequency(pool - excluded, k, required));
        // The divisor is the number of draws from the full pool, excluded cards included. From
        // 3345 with the 5 excluded and nothing required, 3 of the 6 draws of two cards remain, so
        // the probability is 0.5.
        const uint64_t all = Combinations66(n, k);
        EXPECT_DOUBLE_EQ(CalcProbability2(pool, k, required, excluded),
                         all ? double(BruteFrequency(pool - excluded, k, required)) / double(all) : 0.0);
    }
}

// Counting by shape agrees with counting face by face.
TEST(CbitCard, FrequencyByShapeMatchesFaceByFace) {
    srand48(12);
    for (int round = 0; round < 2000; ++round) {
        CbitCard pool, required;
        // Faces with the same number held and asked for contribute alike, so counting them per
        // pair is enough. With one to four held and at least one asked for there are 1 + 2 + 3 + 4
        // = 10 pairs, hence the size of the array.
        int faces[10] = {}, free = 0;
        for (int f = 0; f < BIT_FACES; ++f) {
            const int d = static_cast<int>(lrand48() % 5);
            // A third of the faces held ask for 1 to d cards. The jokers get up to four cards as
            // well, since the counting does not depend on a real pack.
            const int r = lrand48() % 3 == 0 && d > 0 ? 1 + static_cast<int>(lrand48() % d) : 0;
            pool.SetCard(f, static_cast<unsigned char>(d));
            required.SetCard(f, static_cast<unsigned char>(r));
            // Cards of faces with nothing asked for are interchangeable as fillers, so just their
            // total goes into free and they have no entry in faces.
            if (r == 0)
                free += d;
            else
                faces[ShapePair(d, r)] += 1;
        }
        // The draw size goes up to kShapeDegree inclusive, so the upper end of the range is
        // covered too.
        const int k = static_cast<int>(lrand48() % (kShapeDegree + 1));
        ASSERT_EQ(CalcFrequencyByShape(faces, free, k), CalcFrequency(pool, k, required)) << round;
    }
}
