// Tests of the table's record layouts on the wire and of the talent and system note readers.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/modes/offline/TableReaders.h"

namespace {

// Appends a talent record announcing n effects, of which the first `written` are present.
void AddTalent(std::vector<char>& body, int id, int n, int written) {
    tagTRIGGER_TALENT rec;
    std::memset(&rec, 0, sizeof(rec));
    rec.TalentID = id;
    rec.Flash = 1;
    rec.Chair = 2;
    rec.Count = n;
    for (int i = 0; i < written && i < 10; ++i) {
        std::strcpy(rec.Effects[i].Name, i % 2 ? "rp" : "hp");
        rec.Effects[i].Value = 10 * (i + 1);
    }
    const char* p = reinterpret_cast<const char*>(&rec);
    body.insert(body.end(), p, p + TABLE_TALENT_HEAD + TABLE_TALENT_EFFECT * written);
}

std::vector<char> Head() {
    return std::vector<char>(TABLE_TALENT_PUSH_HEAD, 0);
}

}  // namespace

TEST(TableRecords, WireLengths) {
    EXPECT_EQ(ThrowWireLength(5), 64);
    EXPECT_EQ(ThrowWireLength(20), 124);
    EXPECT_EQ(GameOffline::OFFLINE_START_REQUEST, 332);
    EXPECT_EQ(GameOffline::OFFLINE_START_PUSH, 424);
    EXPECT_EQ(GameOffline::OFFLINE_WIN_PUSH, 376);
    EXPECT_EQ(TABLE_AUCTION_FINISHED_WIRE, 48);
    EXPECT_EQ(TABLE_ROB_FINISHED_WIRE, 40);
}

TEST(TableRecords, TalentPushes) {
    std::vector<tagTRIGGER_TALENT> out;
    {
        std::vector<char> body = Head();
        AddTalent(body, 7, 0, 0);
        EXPECT_EQ(ReadTalentPush(body.data(), static_cast<int>(body.size()), out), 1);
        EXPECT_EQ(out[0].TalentID, 7);
        EXPECT_EQ(out[0].Count, 0);
    }
    {
        out.clear();
        std::vector<char> body = Head();
        AddTalent(body, 8, 1, 1);
        AddTalent(body, 9, 2, 2);
        ASSERT_EQ(ReadTalentPush(body.data(), static_cast<int>(body.size()), out), 2);
        EXPECT_EQ(out[0].Count, 1);
        EXPECT_STREQ(out[0].Effects[0].Name, "hp");
        EXPECT_EQ(out[1].TalentID, 9);
        EXPECT_EQ(out[1].Count, 2);
        EXPECT_STREQ(out[1].Effects[1].Name, "rp");
        EXPECT_EQ(out[1].Effects[1].Value, 20);
    }
    {
        out.clear();  // ends inside the second record: handed on with zeros, then the reading stops
        std::vector<char> body = Head();
        AddTalent(body, 8, 1, 1);
        AddTalent(body, 9, 3, 1);
        AddTalent(body, 10, 0, 0);
        body.resize(body.size() - TABLE_TALENT_HEAD);
        ASSERT_EQ(ReadTalentPush(body.data(), static_cast<int>(body.size()), out), 2);
        EXPECT_EQ(out[1].Count, 3);
        EXPECT_EQ(out[1].Effects[0].Value, 10);
        EXPECT_EQ(out[1].Effects[2].Value, 0);
        EXPECT_EQ(out[1].Effects[2].Name[0], '\0');
    }
    {
        out.clear();  // more than 10 effects announced: the first 10 are taken
        std::vector<char> body = Head();
        AddTalent(body, 11, 12, 10);
        body.resize(body.size() + 2 * TABLE_TALENT_EFFECT, 0);
        AddTalent(body, 12, 0, 0);
        ASSERT_EQ(ReadTalentPush(body.data(), static_cast<int>(body.size()), out), 2);
        EXPECT_EQ(out[0].Count, 10);
        EXPECT_EQ(out[1].TalentID, 12);
    }
    {
        out.clear();
        std::vector<char> body = Head();
        EXPECT_EQ(ReadTalentPush(body.data(), static_cast<int>(body.size()), out), 0);
        EXPECT_EQ(ReadTalentPush(nullptr, 100, out), 0);
    }
}

TEST(TableRecords, SystemNotes) {
    EXPECT_EQ(IsTableNote(19840333), 0);
    EXPECT_EQ(IsTableNote(19840323), 0);
    EXPECT_EQ(IsTableNote(19840331), 1);
    EXPECT_EQ(IsTableNote(19840324), 1);
    char body[16] = {};
    tagTABLE_NOTE_HEAD head = {0, 19840329, 4};
    std::memcpy(body, &head, sizeof(head));
    const int chair = 2;
    std::memcpy(body + 12, &chair, 4);
    int got = -1;
    ASSERT_EQ(ReadNoteChair(body, 16, got), 1);
    EXPECT_EQ(got, 2);
    got = -1;
    EXPECT_EQ(ReadNoteChair(body, 14, got), 0);  // data shorter than one int
    EXPECT_EQ(got, -1);
    head.Length = 0;
    std::memcpy(body, &head, sizeof(head));
    EXPECT_EQ(ReadNoteChair(body, 16, got), 0);
}
