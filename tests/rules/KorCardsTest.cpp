// Card-array helpers, name shortening and the random helpers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "game/rules/KorCards.h"

namespace {

// Checks the plain array functions for card ids, the shortening of user names and the random
// helpers, each by direct calls on small inputs. Card arrays have a fixed size and mark a free
// slot with -1, and most expectations turn on how such holes are skipped, filled or moved to the
// end. The random tests reseed the shared lrand48 generator to compare one sequence with another,
// so an extra draw in between would make them fail.
TEST(KorCards, CountFindAndCompare) {
    const int cards[] = {5, -1, 7, 9, -1};
    EXPECT_EQ(KorGetCardsCount(cards, 5), 3);
    EXPECT_EQ(KorGetCardsCount(cards, 0), 0);
    const int counts[] = {17, 3, 0};
    EXPECT_EQ(KorCardRemains(counts, 3), 20);
    EXPECT_EQ(KorGetCardIndexIn(7, cards, 5), 2);
    EXPECT_EQ(KorGetCardIndexIn(8, cards, 5), -1);
    EXPECT_EQ(KorGetCardIndexIn(-1, cards, 5), -1) << "-1 is never found, even where the array holds it";
    EXPECT_EQ(KorHaveCardID(9, cards, 5), 1);
    EXPECT_EQ(KorHaveCardID(-1, cards, 5), 0);

    const int some[] = {9, -1, 5};
    const int missing[] = {9, 8};
    // The hole among the wanted cards is skipped; looked up like a card it would fail, since -1 is
    // never found.
    EXPECT_EQ(KorHaveCardsIn(cards, 5, some, 3), 1);
    EXPECT_EQ(KorHaveCardsIn(cards, 5, missing, 2), 0);
    // With no cards wanted nothing can be missing, so the answer is yes.
    EXPECT_EQ(KorHaveCardsIn(cards, 5, missing, 0), 1);

    const int a[] = {5, 5, 7};
    const int b[] = {5, 7, 7};
    EXPECT_EQ(KorSameCards(a, 3, b, 3), 1) << "presence only";
    // The first two cards of b hold the same faces as a, but the sizes differ and that alone
    // decides.
    EXPECT_EQ(KorSameCards(a, 3, b, 2), 0);
    const int c[] = {5, 8, 7};
    EXPECT_EQ(KorSameCards(a, 3, c, 3), 0);
}

TEST(KorCards, JoinRemoveAndCompact) {
    std::vector<int> cards = {5, -1, 7, -1, 9};
    EXPECT_EQ(KorSortCardIDs(cards.data(), 5), 3);
    EXPECT_EQ(cards, (std::vector<int>{5, 7, 9, -1, -1}));

    std::vector<int> three = {5, 7, 9};
    const int gone[] = {7, 8};
    // Counts the cards really removed: 7 goes, 8 is not there and is ignored, and the gap closes.
    EXPECT_EQ(KorRemoveCardIDs(three.data(), 3, gone, 2), 1);
    EXPECT_EQ(three, (std::vector<int>{5, 9, -1}));
    std::vector<int> twice = {4, 4, 6, 4};
    const int fours[] = {4, 4, -1};
    // Each entry removes one copy, the earliest one left. Two fours are listed, so the third stays
    // behind the six, and the remaining order is kept.
    EXPECT_EQ(KorRemoveCardIDs(twice.data(), 4, fours, 3), 2);
    EXPECT_EQ(twice, (std::vector<int>{6, 4, -1, -1}));

    std::vector<int> join = {5, -1, -1};
    // The flag refuses a card that is already held; without it duplicates are allowed until the
    // array is full.
    EXPECT_EQ(KorJoinCardID(join.data(), 3, 5, true), 0);
    EXPECT_EQ(join, (std::vector<int>{5, -1, -1}));
    EXPECT_EQ(KorJoinCardID(join.data(), 3, 5, false), 1);
    EXPECT_EQ(KorJoinCardID(join.data(), 3, 6, false), 1);
    EXPECT_EQ(KorJoinCardID(join.data(), 3, 7, false), 0) << "full";
    EXPECT_EQ(join, (std::vector<int>{5, 5, 6}));

    std::vector<int> many(5, -1);
    const int ids[] = {3, -1, 3, 4};
    // The hole and the second 3 are passed over, leaving two cards added.
    EXPECT_EQ(KorJoinCards(many.data(), 5, ids, 4, true), 2);
    EXPECT_EQ(many, (std::vector<int>{3, 4, -1, -1, -1}));
    KorInitChairCards(many.data(), 5);
    EXPECT_EQ(many, std::vector<int>(5, -1));
}

TEST(KorCards, ReversalLessSortsAscending) {
    int values[] = {9, -1, 3, 3, 0};
    // Sorts in place and returns the same pointer. Holes are ordinary numbers here and move to the
    // front, unlike in KorSortCardIDs.
    EXPECT_EQ(ReversalLess(values, 5), values);
    EXPECT_EQ(std::vector<int>(values, values + 5), (std::vector<int>{-1, 0, 3, 3, 9}));
}

TEST(KorConvertUserName, ShortensByBytes) {
    EXPECT_EQ(KorConvertUserName("abcdefghijkl", 12), "abcdefghijkl");
    // A name over the limit is cut to the limit less two bytes and gets three dots, so the result
    // can be one byte longer than the limit: 10 + 3 = 13 for a limit of 12.
    EXPECT_EQ(KorConvertUserName("abcdefghijklm", 12), "abcdefghij...");
    EXPECT_EQ(KorConvertUserName("", 12), "");
    EXPECT_EQ(KorConvertUserName("abc", 2), "...");
}

TEST(KorConvertUserName, NeverSplitsADoubleByteCharacter) {
    // Five GBK characters (10 bytes) after one ASCII byte: the cut at 10 bytes would fall inside
    // the fifth character, so it moves back before it.
    const std::string gbk = "a\xC4\xE3\xBA\xC3\xCA\xC0\xBD\xE7\xCE\xD2";
    // The limit of 10 puts the cut at byte 8. Whole characters end at 1, 3, 5, 7 and 9, so the cut
    // moves back to 7.
    EXPECT_EQ(KorConvertUserName(gbk.c_str(), 10), "a\xC4\xE3\xBA\xC3\xCA\xC0...");
    // Six whole characters: the cut at 10 bytes falls between the fifth and the sixth.
    const std::string even = "\xC4\xE3\xBA\xC3\xCA\xC0\xBD\xE7\xCE\xD2\xCB\xFB\xB0\xA1";
    EXPECT_EQ(KorConvertUserName(even.c_str(), 12), even.substr(0, 10) + "...");
    // A trail byte in the ASCII range (0x40..0x7E) still belongs to its lead byte.
    const std::string mixed = "abcdefghi\x81\x41xyz";
    // Byte 10 is the lead byte 0x81, so the cut goes back to 9. Testing only the high bit of the
    // byte after the cut would miss this.
    EXPECT_EQ(KorConvertUserName(mixed.c_str(), 12), "abcdefghi...");
}

TEST(KorConvertUserName, RefusesLengthsItsBufferCannotHold) {
    const std::string longName(40, 'x');
    // 28 bytes and three dots make 31, or 32 with the terminator.
    EXPECT_EQ(KorConvertUserName(longName.c_str(), 30), std::string(28, 'x') + "...");
    EXPECT_EQ(KorConvertUserName(longName.c_str(), 31), "");
    // The limit is checked before the name, so even one that needs no shortening is refused.
    EXPECT_EQ(KorConvertUserName("short", 31), "");
    EXPECT_EQ(KorConvertUserName(longName.c_str(), 1), "");
    EXPECT_EQ(KorConvertUserName(nullptr, 12), "");
}

TEST(RandomHelpers, NoDrawWhenTheRangeIsEmpty) {
    srand48(1);
    const long next = lrand48();
    srand48(1);
    EXPECT_EQ(R_int(5, 5), 5);
    EXPECT_EQ(R_int(7, 3), 7);
    // Equal or reversed bounds return the first argument without touching the generator, so the
    // next draw is still the first one after seeding.
    EXPECT_EQ(lrand48(), next) << "nothing was drawn";
}

TEST(RandomHelpers, SeededDrawsStayInRangeAndRepeat) {
    srand48(99);
    std::vector<int> first;
    bool sawLow = false, sawHigh = false;
    for (int i = 0; i < 2000; ++i) {
        const int v = R_int(-3, 4);
        ASSERT_GE(v, -3);
        ASSERT_LE(v, 4);
        sawLow = sawLow || v == -3;
        sawHigh = sawHigh || v == 4;
        first.push_back(v);
    }
    EXPECT_TRUE(sawLow && sawHigh) << "both ends are reachable";
    srand48(99);
    for (int i = 0; i < 2000; ++i) ASSERT_EQ(R_int(-3, 4), first[i]);

    // The lowest int is written as a subtraction because 2147483648 does not fit an int literal.
    // This range holds 2^32 values, so its size does not fit an int either.
    EXPECT_GE(R_int(-2147483647 - 1, 2147483647), -2147483647 - 1) << "the widest range does not overflow";
    for (int i = 0; i < 500; ++i) {
        const float f = R_float(0.5f, 1.5f);
        ASSERT_GE(f, 0.5f);
        ASSERT_LE(f, 1.5f);
        const float hundredths = f * 100.0f;
        // Adding 0.5 before the cast rounds to the nearest whole number, which works because the
        // values are positive. The tolerance allows for 0.01 having no exact float form.
        ASSERT_NEAR(hundredths, static_cast<float>(static_cast<int>(hundredths + 0.5f)), 1e-3f)
            << "steps of 0.01";
    }
    EXPECT_FLOAT_EQ(R_float(2.0f, 1.0f), 2.0f);
}

}  // namespace
