// Beating, best reading, display orders and the small search helpers of the rules engine.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <vector>

#include "game/rules/CSKTable.h"
#include "tests/rules/CardNotation.h"

using rules_test::Cards;
using rules_test::Classified;
using rules_test::Faces;

namespace {

// Runs a CSKTable on small hand-written card sets and checks its beating rule, its best-candidate
// answer, its display orders and its search helpers. Cards turns face notation into ids,
// Classified turns it into a play, and Faces turns sorted ids back into text for the comparison.
// Two numberings meet in the expected values. A suited card id holds its face as id % 13 (0 the
// two, 1 the three, 12 the ace) and its suit as id / 13, with 52 and 53 for the jokers. The
// histogram helpers use a face index one higher, so the three is 2 and the king 12.
struct CompareCase {
    const char* a;
    const char* b;
    int beats;
};
// What GoogleTest shows of a case (listing, failures); without it, the record's bytes, padding included.
void PrintTo(const CompareCase& c, std::ostream* os) {
    *os << '"' << c.a << "\" vs \"" << c.b << '"';
}

class CompareMatrix : public ::testing::TestWithParam<CompareCase> {};

TEST_P(CompareMatrix, BBeatsA) {
    const CompareCase& c = GetParam();
    CSKTable table;
    const tagUNITE_TYPE a = Classified(c.a);
    const tagUNITE_TYPE b = Classified(c.b);
    // An unclassified b has type 0 and beats nothing, so a mistyped row that expects 0 would pass
    // without testing anything.
    ASSERT_NE(b.type, 0) << c.b;
    EXPECT_EQ(table.CompareCards(a, b), c.beats) << c.a << " vs " << c.b;
}

// The first play is the one on the table and the second tries to beat it. Within one type the key
// decides, kickers included: 3 3 3 4 4 4 5 6 has key 20209 and the same plane with 5 7 has 20210.
// Across types the key means nothing, since the jokers beat four twos although their key is 1
// against 20. A straight must also match in length.
INSTANTIATE_TEST_SUITE_P(
    Rules, CompareMatrix,
    ::testing::Values(CompareCase{"5", "#16", 0},  // equal keys do not beat
                      CompareCase{"5", "6", 1}, CompareCase{"A", "2", 1}, CompareCase{"2", "SJ", 1},
                      CompareCase{"6", "5", 0}, CompareCase{"3 4 5 6 7", "4 5 6 7 8 9", 0},
                      CompareCase{"3 4 5 6 7", "4 5 6 7 8", 1}, CompareCase{"5 5", "9 9 9 9", 1},
                      CompareCase{"7 7 7 7", "8 8 8 8", 1}, CompareCase{"8 8 8 8", "7 7 7 7", 0},
                      CompareCase{"9 9 9 9", "5 5", 0}, CompareCase{"2 2 2 2", "SJ BJ", 1},
                      CompareCase{"3 3 4 4 5 5 6 6", "SJ BJ", 1}, CompareCase{"SJ BJ", "2 2 2 2", 0},
                      CompareCase{"SJ BJ", "SJ BJ", 0}, CompareCase{"3 3 3 9", "4 4 4 5 5", 0},
                      CompareCase{"3 3 3 9", "4 4 4 3", 1},
                      CompareCase{"3 3 3 4 4 4 5 6", "3 3 3 4 4 4 5 7", 1}, CompareCase{"3 3", "4 4 4", 0}),
    [](const ::testing::TestParamInfo<CompareCase>& info) {
        // GoogleTest allows only letters, digits and underscores in a parameter name and wants
        // each name unique, so notation such as #16 cannot be used as it stands.
        return rules_test::CaseName(info.param.a) + "_vs_" + rules_test::CaseName(info.param.b);
    });

// Type 0 loses in both positions, so CompareCards by itself does not say that a play may open a
// round.
TEST(CompareCards, EmptyPlaysNeverBeatOrGetBeaten) {
    CSKTable table;
    tagUNITE_TYPE none;
    std::memset(&none, 0, sizeof(none));
    EXPECT_EQ(table.CompareCards(none, Classified("3")), 0);
    EXPECT_EQ(table.CompareCards(Classified("3"), none), 0);
}

TEST(CompareCards, KeysCompareUnsigned) {
    CSKTable table;
    tagUNITE_TYPE a = Classified("5");
    tagUNITE_TYPE b = a;
    b.value = -1;  // 0xFFFFFFFF is above every key
    // The five has key 4. Compared as signed numbers, -1 would be lower and both answers would
    // swap.
    EXPECT_EQ(table.CompareCards(a, b), 1);
    EXPECT_EQ(table.CompareCards(b, a), 0);
}

TEST(BestUnitType, OneCandidateForALead) {
    CSKTable table;
    std::vector<int> ids = Cards("3 3 3 4");
    tagCARD_UNITE list;
    std::memset(&list, 0, sizeof(list));
    ASSERT_EQ(table.GetUniteDetails(ids.data(), 4, list, UNITE_MASK_ALL), 1);
    const tagCARD_UNITE before = list;
    EXPECT_EQ(table.GetBestUnitType(list), 1);
    // The comparison covers the entire record, unused slots included, so a write anywhere in the
    // list would show up.
    EXPECT_EQ(std::memcmp(&list, &before, sizeof(list)), 0);
}

TEST(BestUnitType, OneCandidateAgainstACurrentPlay) {
    CSKTable table;
    struct {
        const char* current;
        const char* cards;
        int found;
    } cases[] = {{"3 3 3 4", "5 5 5 6", 1},     {"5 5 5 6", "3 3 3 4", 0}, {"3 4 5 6 7", "4 5 6 7 8 9", 0},
                 {"3 4 5 6 7", "4 5 6 7 8", 1}, {"K", "5 5 5 5", 1},       {"", "9", 1}};
    for (const auto& c : cases) {
        tagUNITE_TYPE current = Classified(c.current);
        std::vector<int> ids = Cards(c.cards);
        tagCARD_UNITE list;
        std::memset(&list, 0, sizeof(list));
        ASSERT_EQ(table.GetUniteDetails(ids.data(), static_cast<int>(ids.size()), list, UNITE_MASK_ALL), 1);
        const tagCARD_UNITE before = list;
        EXPECT_EQ(table.GetBestUnitType(current, list), c.found) << c.current << " / " << c.cards;
        // The candidate stays in the list even when it cannot beat the current play. The return
        // value alone says whether it may be used, so a caller must not go by the count.
        EXPECT_EQ(list.count, 1);
        EXPECT_EQ(std::memcmp(&list, &before, sizeof(list)), 0) << "one candidate stays as it was";
    }
}

// Only the slots that hold cards trade places: in the second row the holes stay at positions 1 and
// 3 while 53, 13 and 1 fill the others. Cards of one face go from the highest suit down, and the
// result counts cards, not slots.
TEST(SortHandCards, StrongestFirstAndHolesStay) {
    CSKTable table;
    struct {
        std::vector<int> in, out;
        int count;
    } cases[] = {{{0, 53, 12, 52, 1, -1}, {53, 52, 0, 12, 1, -1}, 5},
                 {{1, -1, 53, -1, 13}, {53, -1, 13, -1, 1}, 3},
                 {{0, 13, 26, 39}, {39, 26, 13, 0}, 4},
                 {{-1, -1}, {-1, -1}, 0}};
    for (auto& c : cases) {
        std::vector<int> cards = c.in;
        EXPECT_EQ(table.SortHandCards(cards.data(), static_cast<int>(cards.size())), c.count);
        EXPECT_EQ(cards, c.out);
    }
}

TEST(SortHandCards, WholeDeckInDisplayOrder) {
    srand48(7);
    CSKTable table;
    std::vector<int> deck(54);
    for (int i = 0; i < 54; ++i) deck[i] = i;
    // A Fisher-Yates shuffle. With the fixed seed above, the same deck is sorted on each run.
    for (int i = 53; i > 0; --i) std::swap(deck[i], deck[lrand48() % (i + 1)]);
    std::vector<int> want = {53, 52};
    for (int offset : {0, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1})  // two, ace, king ... three
        for (int suit = 3; suit >= 0; --suit) want.push_back(suit * 13 + offset);
    EXPECT_EQ(table.SortHandCards(deck.data(), 54), 54);
    EXPECT_EQ(deck, want);
}

// Types with kickers show the main group first, even when a kicker is stronger: 9 3 3 3 becomes 3
// 3 3 9. Runs without kickers go from high to low, while the triples of a plane with kickers go
// from low to high. Cards that form no play, such as 3 5, give 0 and keep their order.
TEST(SortThrowCards, MainGroupFirstForKickerTypes) {
    CSKTable table;
    struct {
        const char* in;
        int count;
        const char* shown;
    } cases[] = {{"9 3 3 3", 4, "3 3 3 9"},
                 {"5 9 7 6 8", 5, "9 8 7 6 5"},
                 {"3 5", 0, "3 5"},
                 {"5 5 9 9 9", 5, "9 9 9 5 5"},
                 {"7 9 3 3 3 4 4 4", 8, "3 3 3 4 4 4 7 9"},
                 {"5 5 3 3 3 4 4 4 6 6", 10, "3 3 3 4 4 4 5 5 6 6"},
                 {"9 SJ 7 7 7 7", 6, "7 7 7 7 9 SJ"},
                 {"3 3 9 9 7 7 7 7", 8, "7 7 7 7 3 3 9 9"},
                 {"BJ SJ", 2, "BJ SJ"},
                 {"4 4 3 3 5 5", 6, "5 5 4 4 3 3"}};
    for (const auto& c : cases) {
        std::vector<int> cards = Cards(c.in);
        EXPECT_EQ(table.SortThrowCards(cards.data(), static_cast<int>(cards.size())), c.count) << c.in;
        EXPECT_EQ(Faces(cards), c.shown) << c.in;
    }
    // A bomb shows its highest suit first.
    std::vector<int> bomb = {5, 18, 31, 44};
    EXPECT_EQ(table.SortThrowCards(bomb.data(), 4), 4);
    // Ids are compared here because Faces would show four equal faces in whatever order the suits
    // came.
    EXPECT_EQ(bomb, (std::vector<int>{44, 31, 18, 5}));
}

// The size of a face group decides before its strength, so four sevens come ahead of three nines.
// The result is 1 for these ten cards, a yes or no and not a count as in SortHandCards.
TEST(SortCards, GroupsByFaceFrequency) {
    CSKTable table;
    std::vector<int> cards = Cards("5 9 5 9 9 3 7 7 7 7");
    EXPECT_EQ(table.SortCards(cards.data(), 10), 1);
    EXPECT_EQ(Faces(cards), "7 7 7 7 9 9 9 5 5 3");
    std::vector<int> empty = {-1, -1};
    EXPECT_EQ(table.SortCards(empty.data(), 2), 0);
}

TEST(FaceHelpers, EdgeCases) {
    int hist[16] = {0};
    hist[1] = 1;   // a two
    hist[12] = 1;  // a king
    // A count of 0 asks for a face held in any number, not for an empty slot; slot 15 is empty and
    // is not the answer. Face index 0 is no card, which lets 0 mean "not found" below.
    EXPECT_EQ(CSKTable::LayGetFirst(hist, 0), 12);
    hist[4] = 2;
    EXPECT_EQ(CSKTable::LayGetFirst(hist, 2), 4);
    EXPECT_EQ(CSKTable::LayGetFirst(hist, 3), 0);

    std::vector<int> three = Cards("3 3 4");
    EXPECT_EQ(CSKTable::CalcPairsCount(three.data(), 3), 2);

    int counted[16] = {0};
    std::vector<int> mixed = {0, -1, 53, -9};
    EXPECT_EQ(CSKTable::LayCards(mixed.data(), 4, counted), 2) << "-1 and non-ids are not counted";

    const int values[] = {0, 3, 0, 1, 2};
    // The last argument counts nonzero entries from one: they sit at 1, 3 and 4, so the second is
    // at 3 and there is no fourth.
    EXPECT_EQ(CSKTable::GetIndexByIndex(values, 5, 2), 3);
    EXPECT_EQ(CSKTable::GetIndexByIndex(values, 5, 4), -1);
    EXPECT_EQ(CSKTable::GetBit1CardsCount(0xF0176Fu), 14);
    // Each face present adds its key once, however many cards it has: the two gives 20, the king
    // 12, and the pair at index 4 gives 4, not 8.
    EXPECT_EQ(CSKTable::GetLayPri(hist, 16), 20 + 12 + 4);
    const int faces[] = {1, -1, 14, 2};
    EXPECT_EQ(CSKTable::GetLayPriEx(faces, 4), 20 + 21 + 2);
}

TEST(GetOutCardsByIndex, CopiesFromTheEndAndRemoves) {
    int cards[] = {1, 3, 14, -1};
    int out[4];
    // The 2 is a face index, the three, not a number of cards. Ids 1 and 14 are threes; the scan
    // from the end puts 14 first, and unused slots of out become -1.
    EXPECT_EQ(CSKTable::GetOutCardsByIndex(cards, 4, out, 2, false), 2);
    EXPECT_EQ(std::vector<int>(out, out + 4), (std::vector<int>{14, 1, -1, -1}));
    EXPECT_EQ(std::vector<int>(cards, cards + 4), (std::vector<int>{1, 3, 14, -1}));
    EXPECT_EQ(CSKTable::GetOutCardsByIndex(cards, 4, out, 2, true), 2);
    EXPECT_EQ(std::vector<int>(cards, cards + 4), (std::vector<int>{3, -1, -1, -1}));
    EXPECT_EQ(CSKTable::GetOutCardsByIndex(cards, 4, out, 9, true), 0);
}

TEST(PutCardToArray, AppendsAtFirstHoleAscendingAndClearsSource) {
    CSKTable table;
    int dst[6] = {7, -1, -1, -1, -1, -1};
    int src[] = {40, 2, 14, 1, 27};  // threes: 40, 14, 1, 27
    // The arguments after the source are face index, number wanted and suit, with -1 for any suit.
    // Three of the four threes are taken in source order, 40, 14 and 1, so 27 stays for the next
    // call.
    EXPECT_EQ(table.PutCardToArray(dst, 6, src, 5, 2, 3, -1), 3);
    EXPECT_EQ(std::vector<int>(dst, dst + 6), (std::vector<int>{7, 1, 14, 40, -1, -1}));
    EXPECT_EQ(std::vector<int>(src, src + 5), (std::vector<int>{-1, 2, -1, -1, 27}));
    // By suit, and never past the end of dst.
    int small[2] = {9, -1};
    // Suit 2 matches because 27 / 13 is 2.
    EXPECT_EQ(table.PutCardToArray(small, 2, src, 5, 2, 4, 2), 1);
    EXPECT_EQ(small[1], 27);
}

}  // namespace
