// Tests of the bounded reads every reader of replies and pushes is built from: exact records, counted lists
// and runs against bodies cut short, overlong or with counts they do not cover, and the refusal's log line.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "game/table/WireReader.h"

namespace {

using table::wire::Cursor;
using table::wire::Voice;

// The three strings are the speaker, what stands before the reason and what stands after it. With
// kRefused a short pair logs "Reader: pair of 4 bytes refused: 8 expected"; kDropped puts the same
// reason in brackets, so its third string has to close them.
constexpr Voice kRefused{"Reader", "refused: ", ""};
constexpr Voice kDropped{"Reader", "dropped (", ")"};

// Two ints, 8 bytes: every expected length below is worked out from that, so another field would
// change the log lines as well as the bodies.
struct Pair {
    int a;
    int b;
};

// Outputs are filled with this before a read. No body holds it, so finding it afterwards shows
// that a refused read wrote nothing there.
constexpr int kMark = 7777;
// As -1 is taken for this, a case cannot state a length of -1; other negative lengths, such as -8,
// reach the reader as they are.
constexpr int kWhole = -1;  // the body's length is its words'

// A body of words, or the first len bytes of them.
struct Body {
    std::vector<int> words;
    int len = kWhole;
    // An empty vector may return a non-null data(), so null is given explicitly; the case of no
    // body with a stated length of 8 depends on it.
    const void* data() const { return words.empty() ? nullptr : words.data(); }
    // A stated length is passed on unchecked and may disagree with the words: 15 for four words
    // cuts the last byte.
    int size() const { return len == kWhole ? static_cast<int>(words.size() * sizeof(int)) : len; }
};

TEST(WireReader, ExactRecords) {
    struct Case {
        const char* name;
        Body body;
        Voice voice;
        const char* line;  // null: accepted
    } cases[] = {
        {"exact", {{3, 4}}, kRefused, nullptr},
        {"short", {{3, 4}, 4}, kRefused, "Reader: pair of 4 bytes refused: 8 expected"},
        {"over", {{3, 4, 5}}, kRefused, "Reader: pair of 12 bytes refused: 8 expected"},
        {"empty", {{}, 0}, kRefused, "Reader: pair of 0 bytes refused: 8 expected"},
        {"no body of a length", {{}, 8}, kRefused, "Reader: pair of 8 bytes refused: 8 expected"},
        {"negative length", {{3, 4}, -8}, kRefused, "Reader: pair of -8 bytes refused: 8 expected"},
        {"in the other words", {{3}}, kDropped, "Reader: pair of 4 bytes dropped (8 expected)"},
    };
    for (const Case& c : cases) {
        Pair out{kMark, kMark};
        // Made anew for each case and before the call, because the check wants exactly one line
        // and an earlier case's line would spoil it.
        eng::LogCapture log;
        const bool accepted = table::wire::readExact(c.voice, "pair", c.body.data(), c.body.size(), out);
        EXPECT_EQ(accepted, c.line == nullptr) << c.name;
        if (c.line) {
            EXPECT_EQ(log.lines(), std::vector<std::string>{c.line}) << c.name;
            // The short body does hold the first int, so this fails if a reader copies what is
            // there before it checks the length.
            EXPECT_EQ(out.a, kMark) << c.name;
        } else {
            EXPECT_TRUE(log.lines().empty()) << c.name;
            EXPECT_EQ(out.a, 3);
            EXPECT_EQ(out.b, 4);
        }
    }
}

// A body here is a count word followed by that many pairs. The whole count must be covered by the
// body even when the capacity keeps fewer: a count of 3 with capacity 2 needs 4 + 24 bytes, keeps
// two pairs and still moves past the third.
TEST(WireReader, CountedLists) {
    struct Case {
        const char* name;
        Body body;
        int cap;
        int kept;          // records kept, when accepted
        int left;          // bytes left after the list, when accepted
        const char* line;  // null: accepted
    } cases[] = {
        {"two", {{2, 1, 1, 2, 2}}, 5, 2, 0, nullptr},
        {"none", {{0}}, 5, 0, 0, nullptr},
        {"more than the capacity: read over", {{3, 1, 1, 2, 2, 3, 3}}, 2, 2, 0, nullptr},
        {"a capacity of none", {{1, 1, 1}}, 0, 0, 0, nullptr},
        {"bytes after the list stay", {{1, 1, 1, 9}}, 5, 1, 4, nullptr},
        {"no count", {{}, 0}, 5, 0, 0, "Reader: pairs of 0 bytes refused: no count"},
        {"count cut", {{1}, 3}, 5, 0, 0, "Reader: pairs of 3 bytes refused: no count"},
        {"negative", {{-1, 1, 1}}, 5, 0, 0, "Reader: pairs of 12 bytes refused: a count of -1"},
        {"most negative", {{INT_MIN}}, 5, 0, 0, "Reader: pairs of 4 bytes refused: a count of -2147483648"},
        {"one more than the body",
         {{3, 1, 1, 2, 2}},
         5,
         0,
         0,
         "Reader: pairs of 20 bytes refused: a count of 3 beyond the body"},
        {"half a record",
         {{1, 1}},
         5,
         0,
         0,
         "Reader: pairs of 8 bytes refused: a count of 1 beyond the body"},
        {"the largest count",
         {{INT_MAX, 1, 1}},
         5,
         0,
         0,
         "Reader: pairs of 12 bytes refused: a count of 2147483647 beyond the body"},
    };
    for (const Case& c : cases) {
        // The cursor carries the length, yet it is passed again below for the message: the line
        // speaks of the whole 20 bytes, not of the 16 left once the count is read.
        Cursor in(c.body.data(), c.body.size());
        std::vector<Pair> out;
        eng::LogCapture log;
        const bool accepted = table::wire::readCounted(kRefused, in, "pairs", c.body.size(), c.cap, out);
        EXPECT_EQ(accepted, c.line == nullptr) << c.name;
        if (c.line) {
            EXPECT_EQ(log.lines(), std::vector<std::string>{c.line}) << c.name;
            // After a refusal neither the list nor the cursor's position is checked, so callers
            // get no promise about them from this test.
            continue;
        }
        EXPECT_TRUE(log.lines().empty()) << c.name;
        // An ASSERT, since the loop below indexes up to kept and would run past a shorter list.
        ASSERT_EQ(static_cast<int>(out.size()), c.kept) << c.name;
        for (int i = 0; i < c.kept; ++i) EXPECT_EQ(out[i].a, i + 1) << c.name;
        EXPECT_EQ(in.left(), c.left) << c.name;
    }
}

// A run has no count; its length gives the number of records, 24 bytes making three. So an empty
// body is a valid run of none, while a counted list refuses it. A remainder refuses the run as a
// whole: 12 bytes hold one good pair, and it is not accepted.
TEST(WireReader, Runs) {
    struct Case {
        const char* name;
        Body body;
        int cap;
        int kept;
        const char* line;
    } cases[] = {
        {"three", {{1, 1, 2, 2, 3, 3}}, 5, 3, nullptr},
        {"empty", {{}, 0}, 5, 0, nullptr},
        {"more than the capacity: read over", {{1, 1, 2, 2, 3, 3}}, 1, 1, nullptr},
        {"a half record at the end",
         {{1, 1, 2}},
         5,
         0,
         "Reader: offers of 12 bytes refused: no whole record at its end"},
        {"a byte short",
         {{1, 1, 2, 2}, 15},
         5,
         0,
         "Reader: offers of 15 bytes refused: no whole record at its end"},
    };
    for (const Case& c : cases) {
        Cursor in(c.body.data(), c.body.size());
        std::vector<Pair> out;
        eng::LogCapture log;
        const bool accepted = table::wire::readRun(kRefused, in, "offers", c.body.size(), c.cap, out);
        EXPECT_EQ(accepted, c.line == nullptr) << c.name;
        if (c.line) {
            EXPECT_EQ(log.lines(), std::vector<std::string>{c.line}) << c.name;
            continue;
        }
        ASSERT_EQ(static_cast<int>(out.size()), c.kept) << c.name;
        for (int i = 0; i < c.kept; ++i) EXPECT_EQ(out[i].b, i + 1) << c.name;
        // Holds for the capacity of 1 too: the two pairs that are not kept are still consumed.
        EXPECT_EQ(in.left(), 0) << c.name;
    }
}

TEST(WireReader, TheCursorStopsAtTheEnd) {
    const int words[3] = {5, 6, 7};
    Cursor in(words, 10);  // two words and half a third
    Pair pair{};
    int word = kMark;
    ASSERT_TRUE(in.take(pair));
    EXPECT_EQ(pair.b, 6);
    // The refused take must leave the cursor in place, as the two remaining bytes are read as a
    // short further down.
    EXPECT_FALSE(in.take(word));
    EXPECT_EQ(word, kMark);  // nothing of the cut word is read
    EXPECT_EQ(in.left(), 2);
    short half = 0;
    EXPECT_TRUE(in.take(half));
    EXPECT_EQ(in.left(), 0);
    // No body, or a negative length, holds nothing.
    EXPECT_EQ(Cursor(nullptr, 64).left(), 0);
    EXPECT_EQ(Cursor(words, -4).left(), 0);
}

TEST(WireReader, SkipsOnlyWhatIsLeft) {
    const int words[3] = {5, 6, 7};
    Cursor in(words, 12);
    EXPECT_FALSE(in.skip(-1));
    EXPECT_FALSE(in.skip(13));
    EXPECT_EQ(in.left(), 12);  // a refused skip moves nothing
    // Eight bytes pass the 5 and the 6, so the next take gives 7 and uses up the body; from there
    // a skip of 0 still succeeds and a skip of 1 does not.
    ASSERT_TRUE(in.skip(8));
    int word = kMark;
    ASSERT_TRUE(in.take(word));
    EXPECT_EQ(word, 7);
    EXPECT_TRUE(in.skip(0));
    EXPECT_FALSE(in.skip(1));
}

TEST(WireReader, ARefusalIsOneBoundedLine) {
    eng::LogCapture log;
    // The reason is a printf-style format with its arguments. The result is false, which lets a
    // reader refuse and return in one statement.
    EXPECT_FALSE(table::wire::refuse(kDropped, "system push", 12, "length word %s", "does not match"));
    const std::string reason(400, 'x');
    EXPECT_FALSE(table::wire::refuse(kRefused, "login", 9, "%s", reason.c_str()));
    const std::vector<std::string> lines = log.lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Reader: system push of 12 bytes dropped (length word does not match)");
    // Searching backwards from position 0 can only match at the start, so this is a prefix test;
    // where the long reason is cut is left open.
    EXPECT_EQ(lines[1].rfind("Reader: login of 9 bytes refused: xxx", 0), 0u);
    EXPECT_LT(lines[1].size(), 200u);  // a server's words never make a line without end
}

// A record the server may lengthen: its size up to the bound is read, shorter or longer refused.
TEST(WireReader, RecordsThatMayLengthen) {
    // The bound passed is 12 and a pair takes 8, so lengths from 8 to 12 are accepted and the
    // bytes after the pair are ignored. Too short and too long have different wordings.
    struct Case {
        const char* name;
        Body body;
        const char* line;  // null: accepted
    } cases[] = {
        {"its size", {{3, 4}}, nullptr},
        {"lengthened up to the bound", {{3, 4, 5}}, nullptr},
        {"past the bound", {{3, 4, 5, 6}}, "Reader: pair of 16 bytes refused: longer than 12"},
        {"short", {{3, 4}, 7}, "Reader: pair of 7 bytes refused: 8 at least"},
        {"no body", {{}, 0}, "Reader: pair of 0 bytes refused: 8 at least"},
    };
    for (const Case& c : cases) {
        Pair out{kMark, kMark};
        eng::LogCapture log;
        const bool accepted =
            table::wire::readAtLeast(kRefused, "pair", c.body.data(), c.body.size(), 12, out);
        EXPECT_EQ(accepted, c.line == nullptr) << c.name;
        if (c.line) {
            EXPECT_EQ(log.lines(), std::vector<std::string>{c.line}) << c.name;
            EXPECT_EQ(out.a, kMark) << c.name;
        } else {
            EXPECT_TRUE(log.lines().empty()) << c.name;
            EXPECT_EQ(out.b, 4) << c.name;
        }
    }
}

struct Seat {
    int Chair;
    char NickName[4];
};

// A reader bound to a voice words its refusals in it; the players of a table sit at chairs 0..2 and their
// names come terminated.
TEST(WireReader, PlayersAtTheTable) {
    const table::wire::Reader reader(kDropped);
    // The outer names fill all four chars with no terminator. The reader writes one over the last
    // char, turning "abcd" into "abc", so the seats are changed in place; without it the string
    // comparisons below would read past the array.
    Seat seats[3] = {{0, {'a', 'b', 'c', 'd'}}, {1, {'e', 0, 0, 0}}, {2, {'f', 'g', 'h', 'i'}}};
    eng::LogCapture log;
    EXPECT_TRUE(reader.playersAtTable("start", 48, seats));
    EXPECT_TRUE(log.lines().empty());
    EXPECT_STREQ(seats[0].NickName, "abc");
    EXPECT_STREQ(seats[2].NickName, "fgh");
    // The nearest values on either side of 0..2. Here -1 is refused, although chairOrNone accepts
    // it: a player must have a chair.
    for (int chair : {-1, 3}) {
        // The bad chair is in the middle, so checking the first seat alone would not find it.
        Seat away[3] = {{0, {}}, {chair, {}}, {2, {}}};
        eng::LogCapture refused;
        EXPECT_FALSE(reader.playersAtTable("start", 48, away)) << chair;
        EXPECT_EQ(refused.lines(),
                  std::vector<std::string>{"Reader: start of 48 bytes dropped (a player at chair " +
                                           std::to_string(chair) + ")"});
    }
}

// Chairs run from 0 to 2 and cards from 0 to 53; the OrNone forms also take -1 for an empty place,
// and nothing below it in the case of chairs. One bad card refuses the whole list.
TEST(WireReader, ChairsAndCards) {
    EXPECT_TRUE(table::wire::chairOrNone(-1));
    EXPECT_TRUE(table::wire::chairOrNone(2));
    EXPECT_FALSE(table::wire::chairOrNone(3));
    EXPECT_FALSE(table::wire::chairOrNone(-2));
    const int dealt[] = {0, 53, 17};
    const int withEmpty[] = {0, -1, 53};
    const int past[] = {0, 54};
    EXPECT_TRUE(table::wire::cards(dealt, 3));
    EXPECT_FALSE(table::wire::cards(withEmpty, 3));
    EXPECT_TRUE(table::wire::cardsOrNone(withEmpty, 3));
    EXPECT_FALSE(table::wire::cardsOrNone(past, 2));
    EXPECT_FALSE(table::wire::cards(past, 2));
}

}  // namespace
