// Tests of what the legacy stack reads beyond the Versus readers: a table of bodies, each read or refused
// with nothing changed, and the talent records through the table's one-record reading.
#include <gtest/gtest.h>

#include <functional>

#include "engine/base/Log.h"
#include "game/legacy/core/CbReaders.h"
#include "game/platform/CBufferMy.h"
#include "game/table/PushReaders.h"
#include "tests/legacy/LegacyBodies.h"

namespace {

using namespace legacytest;
using namespace legacy;

// One row of the table in EachBodyIsReadOrRefused. Readers fill different record types, so read
// holds a wrapper that hides the record and leaves only the verdict to compare with accepted. The
// text in what is printed on a mismatch and is the only thing that tells the rows apart.
struct ReadCase {
    const char* what;
    std::function<bool(const Bytes&)> read;
    Bytes body;
    bool accepted;
};

// Turns a typed reader into the common signature of ReadCase. Record is named at each call because
// it also selects the overload whose address is taken.
template <typename Record>
std::function<bool(const Bytes&)> reader(bool (*read)(const void*, int, Record&)) {
    return [read](const Bytes& b) {
        // A fresh record for every call, dropped on return: the table checks only the verdict, and
        // the tests below check the contents and what a refusal leaves behind.
        Record out{};
        // An empty body goes in as a null pointer with length 0, so the rows with Bytes{} cover
        // the null case too.
        return read(b.empty() ? nullptr : b.data(), static_cast<int>(b.size()), out);
    };
}

TEST(LegacyReaders, EachBodyIsReadOrRefused) {
    const auto start = reader<CbStart>(legacy::ReadStart);
    const auto result = reader<CbHandResult>(ReadHandResult);
    const auto rank = reader<int>(ReadRankScore);
    const auto play = reader<tagTHROW_CARDS>(table::ReadPlay);
    const auto coaches = reader<CbCoachList>(legacy::ReadCoachList);
    const auto rewards = reader<std::vector<MY_ReWardTable>>(ReadRewardGroups);
    const auto talents = reader<std::vector<CTriggerTalent>>(ReadTalentPush);
    const auto count = reader<int>(ReadTalentCount);
    // The rows pin a different length rule for each reader. A start is refused both shortened and
    // lengthened, while a hand result and a rank score may run longer up to a bound. An empty
    // coach list is refused, yet an empty reward table is accepted. Counts are tested on both
    // sides: below zero, and beyond what the body or the limit of 20 cards allows.
    const ReadCase cases[] = {
        {"start of three", start, Start(), true},
        {"start of two", start, Start(2), false},
        {"start of four", start, Start(4), false},
        {"start short", start, Shorter(Start()), false},
        {"start long", start, Longer(Start()), false},
        {"start head only", start, Bytes(12, 0), false},
        {"result of 752", result, HandResult(), true},
        {"result of 20 cards left", result, HandResult(20, 0, 0), true},
        {"result of the Versus 740", result, cbtest::Result(), false},
        {"result cut in its counts", result, tabletest::Cut(HandResult(), 751), false},
        {"result longer", result, Longer(HandResult(), 100), true},
        {"result past the bound", result, Longer(HandResult(), 2048), false},
        {"result count of -1", result, HandResult(-1), false},
        {"result count of 21", result, HandResult(0, 0, 21), false},
        {"rank score", rank, RankScore(5), true},
        {"rank score cut", rank, RankScore(5, 15), false},
        {"rank score longer", rank, RankScore(5, 64), true},
        {"rank score past the bound", rank, RankScore(5, 300), false},
        {"play of 3", play, Play({1, 2, 3}), true},
        {"play of none", play, Play({}), true},
        {"play declaring more than it holds", play, Play({1, 2}, 2, 3), false},
        {"play declaring fewer than it holds", play, Play({1, 2, 3}, 2, 2), false},
        {"play of a negative count", play, Play({}, 2, -2), false},
        {"play of a card 54", play, Play({54}), false},
        {"coach groups", coaches, CoachGroups({2, 1}), true},
        {"coach group of none", coaches, CoachGroups({0}), true},
        {"coach list empty", coaches, Bytes{}, false},
        {"coach group cut", coaches, Shorter(CoachGroups({2})), false},
        {"coach count past the body", coaches, tabletest::WithWord(CoachGroups({1}), 12, 2), false},
        {"coach count negative", coaches, tabletest::WithWord(CoachGroups({0}), 12, -1), false},
        {"reward groups", rewards, RewardGroups(), true},
        {"reward table empty", rewards, Bytes{}, true},
        {"reward group cut", rewards, Shorter(RewardGroups()), false},
        {"reward kind alone", rewards, Word(8), false},
        {"reward count past the body", rewards, tabletest::WithWord(RewardGroups(), 4, 2), false},
        {"talents", talents, Talents({TalentRecord(5, 1, 2)}), true},
        {"talent head only", talents, Talents({}), true},
        {"talent head cut", talents, Bytes(19, 0), false},
        {"talent count", count, Word(3), true},
        {"talent count negative", count, Word(-3), false},
        {"talent count missing", count, Bytes(3, 0), false},
    };
    eng::LogCapture lines;
    for (const ReadCase& c : cases) {
        // The capture spans the whole loop and its lines add up, so a refusal is judged by growth
        // from this mark and not by the total.
        const int before = static_cast<int>(lines.lines().size());
        EXPECT_EQ(c.read(c.body), c.accepted) << c.what;
        // A refusal says why in one line.
        if (!c.accepted) {
            EXPECT_GE(static_cast<int>(lines.lines().size()), before + 1) << c.what;
        }
    }
}

// Accepted bodies are checked here for the values they yield, mainly those the legacy records hold
// beside the shared ones, such as the table number and the card counts.
TEST(LegacyReaders, TheLegacyFiguresPastTheVersusRecords) {
    CbStart start;
    ASSERT_TRUE(legacy::ReadStart(Start().data(), static_cast<int>(Start().size()), start));
    EXPECT_EQ(start.tableNo, kTableNo);
    EXPECT_EQ(start.push.start.TurnChair, 2);

    const Bytes restoreBody = Restore();
    CbRestore restore;
    ASSERT_TRUE(legacy::ReadRestore(restoreBody.data(), static_cast<int>(restoreBody.size()), restore));
    EXPECT_EQ(restore.tableNo, kTableNo + 1);

    // The three card counts are set apart as 0, 3 and 17, so reading the wrong one at index 2
    // would show.
    const Bytes resultBody = HandResult(0, 3, 17);
    CbHandResult result;
    ASSERT_TRUE(ReadHandResult(resultBody.data(), static_cast<int>(resultBody.size()), result));
    EXPECT_EQ(result.result.BankerChair, 2);
    EXPECT_EQ(result.cardCounts[2], 17);

    int score = 0;
    // A score below zero is valid, so failure can be told only from the return value, never from
    // the score.
    ASSERT_TRUE(ReadRankScore(RankScore(-40).data(), 16, score));
    EXPECT_EQ(score, -40);

    const Bytes groups = RewardGroups();
    std::vector<MY_ReWardTable> tables;
    ASSERT_TRUE(ReadRewardGroups(groups.data(), static_cast<int>(groups.size()), tables));
    // The groups vary in length, so the second one reads correctly only if the reader stepped over
    // the first by its own row count.
    ASSERT_EQ(tables.size(), 3u);
    EXPECT_EQ(tables[1].kind, kRewardBout);
    EXPECT_EQ(tables[1].count, 2);
    EXPECT_EQ(tables[1].rows[1].Param, 12);
}

TEST(LegacyReaders, ARefusedBodyLeavesTheRecordAsItWas) {
    eng::LogCapture quiet;
    CbHandResult result;
    // A marker the body would overwrite: its first count is 0 and only the third, 21, is out of
    // range. A reader that stored counts as it went would leave 0 here instead of 9.
    result.cardCounts[0] = 9;
    const Bytes bad = HandResult(0, 0, 21);
    EXPECT_FALSE(ReadHandResult(bad.data(), static_cast<int>(bad.size()), result));
    EXPECT_EQ(result.cardCounts[0], 9);
    // One element stands in the list beforehand. The body is cut at its end, after groups that are
    // whole, so a reader that cleared the list or appended those groups before failing would
    // change the size.
    std::vector<MY_ReWardTable> tables(1);
    const Bytes cut = Shorter(RewardGroups());
    EXPECT_FALSE(ReadRewardGroups(cut.data(), static_cast<int>(cut.size()), tables));
    EXPECT_EQ(tables.size(), 1u);
    int score = 77;
    // The length of 16 is acceptable by itself, so the refusal has to come from the null pointer.
    EXPECT_FALSE(ReadRankScore(nullptr, 16, score));
    EXPECT_EQ(score, 77);
}

// The talent push through the legacy records and through the table's reader: the same triggers.
TEST(LegacyReaders, TalentRecordsReadAsTheTablesReaderReadsThem) {
    // Apart from the first, each body holds a flaw inside its records. The last keeps the 20-byte
    // push head, one whole record of 68 bytes (a 24-byte head and one 44-byte effect) and 10 bytes
    // of the next head.
    const Bytes bodies[] = {
        Talents({TalentRecord(5, 1, 2), TalentRecord(6, 2, 0)}),
        Talents({TalentRecord(5, 1, 12)}),                            // more effects than a record keeps
        Talents({TalentRecord(5, 1, 1), TalentRecord(6, 0, 1, 4)}),   // a count past the body
        Talents({TalentRecord(5, 1, 2, -2), TalentRecord(6, 0, 0)}),  // a negative count
        Talents({TalentRecord(5, 3, 1), TalentRecord(6, 0, 1)}),      // a record of no seat
        tabletest::Cut(Talents({TalentRecord(5, 1, 1), TalentRecord(6, 0, 0)}), 20 + 68 + 10),
    };
    eng::LogCapture quiet;
    for (const Bytes& body : bodies) {
        std::vector<CTriggerTalent> legacyRead;
        std::vector<tagTRIGGER_TALENT> tableRead;
        // Both readers must accept even the flawed bodies; a bad record affects what ends up in
        // the list, not the verdict.
        ASSERT_TRUE(ReadTalentPush(body.data(), static_cast<int>(body.size()), legacyRead));
        ASSERT_TRUE(table::ReadTalents(body.data(), static_cast<int>(body.size()), tableRead));
        // Fatal on a mismatch, because the loop below indexes both lists with the same i. The body
        // size in the message shows which body differed.
        ASSERT_EQ(legacyRead.size(), tableRead.size()) << body.size();
        for (std::size_t i = 0; i < tableRead.size(); ++i) {
            // The legacy record is converted to the table's type first, so the two can be compared
            // field by field.
            const tagTRIGGER_TALENT mine = legacyRead[i].ToRecord();
            EXPECT_EQ(mine.TalentID, tableRead[i].TalentID);
            EXPECT_EQ(mine.Chair, tableRead[i].Chair);
            EXPECT_EQ(mine.Double, tableRead[i].Double);
            // The effects loop runs to this count on both sides, so it has to agree before any
            // effect is read.
            ASSERT_EQ(mine.Count, tableRead[i].Count);
            for (int e = 0; e < mine.Count; ++e) {
                EXPECT_STREQ(mine.Effects[e].Name, tableRead[i].Effects[e].Name);
                EXPECT_EQ(mine.Effects[e].Value, tableRead[i].Effects[e].Value);
            }
        }
    }
}

// Reading consumes the buffer: each call takes one record from the front and leaves the next one
// at the start.
TEST(LegacyReaders, ATalentTakesOneRecordOffTheBuffer) {
    Bytes bytes = TalentRecord(5, 1, 2);
    tabletest::append(bytes, TalentRecord(6, 2, 1));
    CBufferMy buffer;
    buffer.Write(bytes.data(), static_cast<uint32_t>(bytes.size()));
    CTriggerTalent first;
    ASSERT_TRUE(first.ReadFromBuffer(buffer));
    EXPECT_EQ(first.TalentID, 5);
    EXPECT_EQ(first.Chair, 1);
    ASSERT_EQ(first.Effects.size(), 2u);
    EXPECT_STREQ(first.Effects[1].Name, "hp");
    EXPECT_EQ(first.Effects[1].Value, 101);
    // What remains is exactly the second record, a 24-byte head and one effect of 44 bytes. The
    // first took 24 + 2 * 44 = 112 bytes.
    EXPECT_EQ(buffer.GetBufferLen(), 24u + 44u);
    CTriggerTalent second;
    ASSERT_TRUE(second.ReadFromBuffer(buffer));
    EXPECT_EQ(second.TalentID, 6);
    EXPECT_EQ(buffer.GetBufferLen(), 0u);
    // Fewer bytes than a head: nothing taken, nothing changed.
    buffer.Write(bytes.data(), 23);
    // These 23 bytes are one short of a head and begin with the record of talent 5. A partial read
    // would therefore turn the 6 in second into 5 or shorten the buffer.
    EXPECT_FALSE(second.ReadFromBuffer(buffer));
    EXPECT_EQ(second.TalentID, 6);
    EXPECT_EQ(buffer.GetBufferLen(), 23u);
}

}  // namespace
