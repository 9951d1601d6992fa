// Proposals of the rules engine: beating plays, hints, automatic moves and selection completion.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <set>
#include <vector>

#include "game/rules/CSKTable.h"
#include "tests/rules/CardNotation.h"

using rules_test::Cards;
using rules_test::Faces;
using rules_test::Hand;

namespace {

// The ids of a -1 padded array, in order.
std::vector<int> Held(const std::vector<int>& cards) {
    // Holes may sit anywhere in the array, not just at the end, so entries are filtered one by
    // one. The size of the result is the number of cards held.
    std::vector<int> ids;
    for (int id : cards)
        if (id != -1) ids.push_back(id);
    return ids;
}

// The record for a player who opens. Type 0 is what the tests below check to tell a lead from a
// play that must be beaten, and the memset also zeroes the other fields, which would otherwise be
// indeterminate.
tagUNITE_TYPE Lead() {
    tagUNITE_TYPE p;
    std::memset(&p, 0, sizeof(p));
    return p;
}

// The check is non-fatal, so a mistyped play is reported with its faces while the test runs on. A
// notation that is no play comes back with type 0, which would otherwise quietly turn a case of
// following into one of leading.
tagUNITE_TYPE Classified(const char* faces) {
    const tagUNITE_TYPE play = rules_test::Classified(faces);
    EXPECT_NE(play.type, 0) << faces;
    return play;
}

enum class Ask { Tip, Auto, BestReMind, Build };

// The row fixes the number of cards and their faces but not their suits, since both sides are
// compared through Faces.
struct ProposeCase {
    const char* name;
    Ask ask;
    const char* current;  // "" = the player leads
    const char* hand;
    const char* proposed;  // "" = nothing
};
// What GoogleTest shows of a case (listing, failures); without it, the record's bytes, padding included.
void PrintTo(const ProposeCase& c, std::ostream* os) {
    *os << c.name;
}

class Proposals : public ::testing::TestWithParam<ProposeCase> {};

// The answer is checked in three ways: the count, the faces of the first count entries, and -1 in
// the rest up to 20. The prefill of 77 is no card id, so an entry that the call leaves untouched
// fails the last check.
TEST_P(Proposals, Answer) {
    const ProposeCase& c = GetParam();
    CSKTable table;
    tagUNITE_TYPE current = *c.current ? Classified(c.current) : Lead();
    std::vector<int> hand = Hand(c.hand);
    std::vector<int> out(20, 77);  // stale ids of an earlier call
    int count = 0;
    switch (c.ask) {
        case Ask::Tip:
            count = table.OnTipCards(&current, hand.data(), out.data(), 20);
            break;
        case Ask::Auto:
            count = table.OnAutoThrowCards(&current, hand.data(), out.data(), 20);
            break;
        case Ask::BestReMind:
            count = table.OnBestReMind(&current, hand.data(), out.data(), 20);
            break;
        // OPE_BuildCard reports success and puts the size in result.count, so the two are folded
        // into one count, with 0 for no play. The array is set to -1 first: for this call the tail
        // check shows that nothing is written behind the play, not that old ids are cleared.
        // result starts uninitialised and is read after a success alone.
        case Ask::Build: {
            std::fill(out.begin(), out.end(), -1);
            tagUNITE_TYPE result;
            count = table.OPE_BuildCard(hand.data(), out.data(), 20, &current, result, UNITE_MASK_ALL)
                        ? result.count
                        : 0;
            break;
        }
    }
    const std::vector<int> want = Cards(c.proposed);
    EXPECT_EQ(count, static_cast<int>(want.size()));
    EXPECT_EQ(Faces(out.data(), count), Faces(want));
    for (int i = count; i < 20; ++i) EXPECT_EQ(out[i], -1) << "entry " << i << " after the proposal";
}

// Several rows form pairs that show where the calls differ. Leading from 3 3 5 8 8 8, the hint is
// the lone 5 while the automatic move is the lowest face with all its cards, 3 3. Against a 5 with
// 6 6 7 7 in hand, OnBestReMind gives nothing because a pair would have to be broken, while
// OnTipCards falls back to one 6. Against 5 5 the bomb 8 8 8 8 is offered rather than two sixes
// out of a triple. In the last row the third triple gives the kickers 9 9.
INSTANTIATE_TEST_SUITE_P(
    Rules, Proposals,
    ::testing::Values(
        ProposeCase{"TipLeadLowestLoneFace", Ask::Tip, "", "3 3 5 8 8 8", "5"},
        ProposeCase{"AutoLeadLowestFace", Ask::Auto, "", "3 3 5 8 8 8", "3 3"},
        ProposeCase{"AutoLeadKeepsBombAndRocket", Ask::Auto, "", "4 4 4 4 9 SJ BJ", "9"},
        ProposeCase{"AutoLeadBombBeforeRocket", Ask::Auto, "", "4 4 4 4 SJ BJ", "4 4 4 4"},
        ProposeCase{"AutoLeadWholeHandRocket", Ask::Auto, "", "SJ BJ", "SJ BJ"},
        ProposeCase{"AutoLeadLoneJokerIsAFace", Ask::Auto, "", "SJ 2 2", "2 2"},
        ProposeCase{"AutoLeadLowestOfTwoBombs", Ask::Auto, "", "9 9 9 9 2 2 2 2 SJ BJ", "9 9 9 9"},
        ProposeCase{"TipPairKeepsTriple", Ask::Tip, "5 5", "6 6 6 9 9 K", "9 9"},
        ProposeCase{"TipWholeBombBeforeBrokenPair", Ask::Tip, "5 5", "6 6 6 8 8 8 8", "8 8 8 8"},
        ProposeCase{"BestReMindWholeSingle", Ask::BestReMind, "5", "6 6 7", "7"},
        ProposeCase{"BestReMindNoneWhole", Ask::BestReMind, "5", "6 6 7 7", ""},
        ProposeCase{"TipFallsBackToBrokenPair", Ask::Tip, "5", "6 6 7 7", "6"},
        ProposeCase{"TipNothingBeats", Ask::Tip, "2", "3 4 5", ""},
        ProposeCase{"AutoGoesOutWithHigherPlay", Ask::Auto, "3 3 3 4", "5 5 5 6", "5 5 5 6"},
        ProposeCase{"AutoGoesOutWithStraight", Ask::Auto, "3 4 5 6 7", "8 4 5 6 7", "8 4 5 6 7"},
        ProposeCase{"AutoFollowPasses", Ask::Auto, "SJ BJ", "3 3 3 3", ""},
        ProposeCase{"AutoFollowHint", Ask::Auto, "5 5", "6 6 6 9 9 K", "9 9"},
        ProposeCase{"BuildLeadLowestSingle", Ask::Build, "", "9 3 3 SJ", "3"},
        ProposeCase{"BuildBombOverPair", Ask::Build, "A A", "3 4 4 4 4", "4 4 4 4"},
        ProposeCase{"BuildRocketOverBomb", Ask::Build, "2 2 2 2", "3 3 3 3 SJ BJ", "SJ BJ"},
        ProposeCase{"BuildNothingOverRocket", Ask::Build, "SJ BJ", "2 2 2 2", ""},
        ProposeCase{"BuildPlaneOverPlane", Ask::Build, "3 3 3 4 4 4 5 6", "7 7 7 8 8 8 9 9 9 J Q K",
                    "7 7 7 8 8 8 9 9"}),
    [](const ::testing::TestParamInfo<ProposeCase>& info) { return std::string(info.param.name); });

// One record serves as the play to beat and as the place for the answer, so the old values must
// have been used before the new ones overwrite them. From a 5 the hand 5 7 9 gives 7, then 9, then
// 0: the hand is not used up between the calls, and nothing in it beats the 9.
TEST(OPE_BuildCard, CurrentMayBeTheResultRecord) {
    CSKTable table;
    std::vector<int> hand = Hand("5 7 9");
    tagUNITE_TYPE w = Classified("5");
    std::vector<int> out(20, -1);
    ASSERT_EQ(table.OPE_BuildCard(hand.data(), out.data(), 20, &w, w, UNITE_MASK_ALL), 1);
    EXPECT_EQ(Faces(w.cards, w.count), "7");
    ASSERT_EQ(table.OPE_BuildCard(hand.data(), out.data(), 20, &w, w, UNITE_MASK_ALL), 1);
    EXPECT_EQ(Faces(w.cards, w.count), "9");
    EXPECT_EQ(table.OPE_BuildCard(hand.data(), out.data(), 20, &w, w, UNITE_MASK_ALL), 0);
}

// Nines and threes both occur twice, and the tie goes to the threes. One three is in the output
// already, so just the other is appended and the answer is 1, the number of cards added rather
// than the number remembered.
TEST(GetTipMainCards, JoinsTheMostFrequentFaceOnce) {
    CSKTable table;
    std::vector<int> cards = Hand("5 9 9 3 3");
    std::vector<int> out = Hand("3");  // the first three is already remembered
    EXPECT_EQ(table.GetTipMainCards(cards.data(), out.data(), 20), 1);
    EXPECT_EQ(Faces(out.data(), 3), "3 3 -");
}

// In these rows answer is the number of cards left selected, or 0 when the call finds no play and
// leaves the selection as it was. after lists the remaining faces with the holes dropped.
struct SelectCase {
    const char* selection;
    int answer;
    const char* after;
};

// A selection is cut down to a play it contains. From 3 4 5 6 7 7 8 the spare 7 goes and a
// straight of six stays; from 3 3 4 4 5 5 6 the odd 6 goes. The last row holds two triples that
// are not neighbours, and there nothing is chosen.
TEST(SelectCardsOnFirst, CompletesLeadingSelections) {
    CSKTable table;
    const SelectCase cases[] = {
        {"3 4 5 6 7 7 8", 6, "3 4 5 6 7 8"},
        {"3 3 4 4 5 5 6", 6, "3 3 4 4 5 5"},
        {"3 4 5 6", 0, "3 4 5 6"},      // four or fewer cards stay
        {"3 4 5 6 7", 5, "3 4 5 6 7"},  // already a play
        {"3 5 5 5 9 9", 3, "5 5 5"},    // second pass: the triple
        {"2 2 2 BJ 5", 1, "5"},         // twos and the big joker are never taken
        {"3 3 3 3 5 5 5 K", 4, "3 3 3 3"},
        {"5 5 5 9 9 9 J", 0, "5 5 5 9 9 9 J"},
    };
    for (const auto& c : cases) {
        std::vector<int> selection = Hand(c.selection);
        EXPECT_EQ(table.SelectCardsOnFirst(selection.data(), 20), c.answer) << c.selection;
        // Held removes the -1 entries before the comparison, so the check does not depend on where
        // dropped cards leave their holes.
        EXPECT_EQ(Faces(Held(selection)), c.after) << c.selection;
    }
}

// A non-zero answer does not mean that the selection beats the current play. With a 2 to beat, the
// selected 3 stays and the answer is 1; with a 5 to beat, 7 7 9 9 stays and the answer is 4,
// although two separate pairs are no play.
TEST(SelectCardsAfter, CompletesFollowingSelections) {
    CSKTable table;
    struct {
        const char* current;
        const char* selection;
        const char* hand;
        int answer;
        const char* after;
    } cases[] = {
        {"K", "9", "9 9 9 9 3", 0, "9"},              // a card of a bomb is not made a single
        {"5", "9", "9 9 9 9 3", 1, "9"},              // it beats as it is
        {"5 5", "9 9 3", "9 9 3 K", 2, "9 9"},        // a whole group inside the selection
        {"3 3 3 4", "7", "7 7 7 9 K", 4, "7 7 7 9"},  // grown into the hand's play
        {"5 5", "8", "6 6 8 8", 2, "8 8"},            // the pair of sixes does not hold the eight
        {"5", "7 7 9 9", "7 7 9 9", 4, "7 7 9 9"},    // the proposal lies inside: unchanged
        {"2", "3", "3 4", 1, "3"},                    // nothing beats: unchanged
    };
    for (const auto& c : cases) {
        std::vector<int> selection = Hand(c.selection);
        std::vector<int> hand = Hand(c.hand);
        EXPECT_EQ(table.SelectCardsAfter(Classified(c.current), selection.data(), hand.data(), 20), c.answer)
            << c.current << " / " << c.selection;
        EXPECT_EQ(Faces(Held(selection)), c.after) << c.current << " / " << c.selection;
    }
}

// --- properties over random hands -----------------------------------------------------------------

std::vector<int> RandomHand(int size) {
    std::vector<int> deck(54);
    for (int i = 0; i < 54; ++i) deck[i] = i;
    // A partial shuffle: position i is swapped with a random one from i to 53, so the first size
    // entries are distinct ids and the rest need no drawing.
    for (int i = 0; i < size; ++i) std::swap(deck[i], deck[i + lrand48() % (54 - i)]);
    // The first resize cuts the pack down to the drawn cards and the second pads with -1, so a
    // size of 5 gives five ids and fifteen holes. With the second alone, undrawn cards would stay
    // in the hand. size must not exceed 20.
    deck.resize(size);
    deck.resize(20, -1);
    return deck;
}

// A random valid play to beat, or the lead now and then.
tagUNITE_TYPE RandomCurrent(CSKTable& table) {
    tagUNITE_TYPE play = Lead();
    if (lrand48() % 5 == 0) return play;
    for (int attempt = 0; attempt < 50; ++attempt) {
        std::vector<int> hand = RandomHand(20);
        std::vector<int> out(20, -1);
        // Any proposal from a random hand against a random lead gives plays of every kind.
        tagUNITE_TYPE seed = Lead();
        // The pick is the first one to eight cards of a full hand of 20, so it holds no -1. A pick
        // of one card is a single, which keeps the loop from running dry often.
        const int size = 1 + static_cast<int>(lrand48() % 8);
        std::vector<int> pick(hand.begin(), hand.begin() + size);
        if (table.IsValidCards(pick.data(), size, &play)) return play;
        // A proposal for a lead tends to be a low single, so it is accepted about one time in
        // four, which leaves more room for the random picks to produce other kinds of play.
        if (table.OPE_BuildCard(hand.data(), out.data(), 20, &seed, play, UNITE_MASK_ALL) &&
            lrand48() % 4 == 0)
            return play;
    }
    // A fresh lead is returned instead of play, because the failed attempts may have written into
    // play.
    return Lead();
}

void ExpectBeatingPlayFromHand(CSKTable& table, const tagUNITE_TYPE& current, const std::vector<int>& hand,
                               const std::vector<int>& out, int count, const char* what) {
    const std::string context = std::string(what) + " hand " + Faces(hand) + " proposal " + Faces(out);
    // These assertions leave just this helper, not the calling test. They come first because count
    // is used below to index out and to build iterators into it.
    ASSERT_GE(count, 0) << context;
    ASSERT_LE(count, 20) << context;
    // The same id proposed twice would pass the search in the hand, so the set is what catches it:
    // two entries with one id give a size of 1 against a count of 2.
    std::set<int> distinct;
    for (int i = 0; i < count; ++i) {
        EXPECT_NE(std::find(hand.begin(), hand.end(), out[i]), hand.end()) << context;
        EXPECT_NE(out[i], -1) << context;
        distinct.insert(out[i]);
    }
    EXPECT_EQ(static_cast<int>(distinct.size()), count) << context;
    for (int i = count; i < 20; ++i) EXPECT_EQ(out[i], -1) << context;
    if (count == 0) return;
    std::vector<int> ids(out.begin(), out.begin() + count);
    tagUNITE_TYPE play;
    // Fatal on purpose, since play is uninitialised until IsValidCards has accepted the cards and
    // CompareCards reads it next. With a lead, being a valid play is enough; otherwise
    // CompareCards must answer 1, meaning that its second argument beats the first.
    ASSERT_NE(table.IsValidCards(ids.data(), count, &play), 0) << context;
    if (current.type != 0) {
        EXPECT_EQ(table.CompareCards(current, play), 1) << context;
    }
}

TEST(ProposalProperties, HintsAndAutomaticMovesAreBeatingPlaysFromTheHand) {
    srand48(4242);
    CSKTable table;
    for (int round = 0; round < 3000; ++round) {
        const std::vector<int> hand = RandomHand(1 + static_cast<int>(lrand48() % 20));
        tagUNITE_TYPE current = RandomCurrent(table);
        const tagUNITE_TYPE kept = current;

        std::vector<int> work = hand;
        std::vector<int> out(20, 77);
        const int tip = table.OnTipCards(&current, work.data(), out.data(), 20);
        EXPECT_EQ(work, hand) << "the hint does not change the hand";
        ExpectBeatingPlayFromHand(table, current, hand, out, tip, "tip");
        if (current.type == 0) {
            EXPECT_GT(tip, 0) << "a leader always has a hint";
        }

        // Refilled so that ids left by the hint cannot pass for the automatic move. The hand needs
        // no new copy, because the check above has just compared it with the original.
        std::fill(out.begin(), out.end(), 77);
        const int automatic = table.OnAutoThrowCards(&current, work.data(), out.data(), 20);
        ExpectBeatingPlayFromHand(table, current, hand, out, automatic, "auto");
        if (current.type == 0) {
            EXPECT_GT(automatic, 0) << "a leader always plays";
        }
        // Passing is only allowed when the hint has nothing either.
        EXPECT_EQ(automatic == 0, tip == 0);
        // Both calls get current through a writable pointer, so it is compared byte by byte with
        // the copy taken before them.
        EXPECT_EQ(std::memcmp(&current, &kept, sizeof(current)), 0);
    }
}

TEST(ProposalProperties, SelectionsNeverGainCardsThatWereNotOffered) {
    srand48(777);
    CSKTable table;
    for (int round = 0; round < 3000; ++round) {
        const std::vector<int> hand = RandomHand(1 + static_cast<int>(lrand48() % 20));
        const int held = static_cast<int>(Held(hand).size());
        std::vector<int> selection(20, -1);
        // Takes about a third of the hand and packs it at the front with k, leaving the holes at
        // the end. The selection may be empty.
        for (int i = 0, k = 0; i < held; ++i)
            if (lrand48() % 3 == 0) selection[k++] = hand[i];
        const std::vector<int> offered = selection;

        std::vector<int> first = selection;
        const int leading = table.SelectCardsOnFirst(first.data(), 20);
        // Without a play to beat, the call may just drop cards, so what remains is searched for in
        // the offered selection and not in the whole hand.
        for (int id : Held(first))
            EXPECT_NE(std::find(offered.begin(), offered.end(), id), offered.end()) << Faces(offered);
        if (leading == 0) {
            EXPECT_EQ(first, offered);
        } else {
            EXPECT_EQ(leading, static_cast<int>(Held(first).size()));
        }

        tagUNITE_TYPE current = RandomCurrent(table);
        // SelectCardsAfter is for following, so a round that drew a lead ends here.
        if (current.type == 0) continue;
        std::vector<int> after = selection;
        std::vector<int> scratch = hand;
        const int following = table.SelectCardsAfter(current, after.data(), scratch.data(), 20);
        // Unlike the leading call, this one may add cards from the hand, so the ids are checked
        // against the full hand. The original is used because the call received a writable copy.
        for (int id : Held(after))
            EXPECT_NE(std::find(hand.begin(), hand.end(), id), hand.end())
                << Faces(hand) << " / " << Faces(offered);
        EXPECT_LE(following, 20);
        if (following == 0) {
            EXPECT_EQ(after, offered);
        }
    }
}

}  // namespace

namespace {

// Arrays no table would send: ids out of range, repeated ids, holes anywhere, any length. Every
// entry point must answer within its bounds and never read or write past the arrays.
TEST(RulesRobustness, GarbageArraysGiveBoundedAnswers) {
    srand48(99991);
    CSKTable table;
    for (int round = 0; round < 1500; ++round) {
        const int n = static_cast<int>(lrand48() % 65);
        std::vector<int> cards(64, -1);
        for (int i = 0; i < n; ++i) {
            // Six in ten entries are real ids from 0 to 53, two are holes, and two lie between -80
            // and 119. Real ids are drawn independently, so repeats occur.
            const long pick = lrand48() % 10;
            cards[i] = pick < 6   ? static_cast<int>(lrand48() % 54)
                       : pick < 8 ? -1
                                  : static_cast<int>(lrand48() % 200) - 80;
        }
        std::vector<int> out(64, -1);
        tagUNITE_TYPE play;
        const int type = table.IsValidCards(cards.data(), n, &play);
        if (type != 0) {
            EXPECT_GT(play.count, 0);
            EXPECT_LE(play.count, 64);
        }
        std::vector<int> work = cards;
        EXPECT_LE(table.SortHandCards(work.data(), n), n);
        work = cards;
        const int shown = table.SortThrowCards(work.data(), n);
        // When the cards form a play, the count must agree with the one IsValidCards gave above.
        // play.count is read just for a non-zero answer, because play may not have been filled
        // otherwise.
        EXPECT_TRUE(shown == 0 || shown == play.count);
        work = cards;
        table.SortCards(work.data(), n);

        tagUNITE_TYPE current = RandomCurrent(table);
        // In a quarter of the rounds the count, from -20 to 79, and the value no longer fit the
        // play, while its type is kept.
        if (lrand48() % 4 == 0) {
            current.count = static_cast<int>(lrand48() % 100) - 20;
            current.value = static_cast<int>(lrand48());
        }
        // A new copy goes in before the calls, since they take writable arrays and one could
        // otherwise hand its changes to the next.
        work = cards;
        const int tip = table.OnTipCards(&current, work.data(), out.data(), n);
        EXPECT_GE(tip, 0);
        EXPECT_LE(tip, n);
        work = cards;
        const int automatic = table.OnAutoThrowCards(&current, work.data(), out.data(), n);
        EXPECT_GE(automatic, 0);
        EXPECT_LE(automatic, n);
        work = cards;
        const int leading = table.SelectCardsOnFirst(work.data(), n);
        EXPECT_LE(leading, n);
        work = cards;
        std::vector<int> scratch = cards;
        const int following = table.SelectCardsAfter(current, work.data(), scratch.data(), n);
        EXPECT_LE(following, n);
        work = cards;
        // GetTipMainCards treats ids already in the output as remembered, so the proposals left
        // there by the calls above have to be cleared first.
        std::fill(out.begin(), out.end(), -1);
        EXPECT_LE(table.GetTipMainCards(work.data(), out.data(), n), n);
    }
}

}  // namespace
