// The game protocol's coach record built from the web service's coach object.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "game/session/CCoachInfo.h"
#include "game/session/Coach.h"

namespace {

using Slot = std::array<int, 3>;  // TalentID, TalentSort, Star

// Two characters, three bytes each here and two each in the GBK form below. The record's name is
// compared with the GBK bytes, the lobby's converted name with these.
const char kCoach[] = "\xE6\x95\x99\xE7\xBB\x83";  // 教练 in UTF-8
const char kCoachGbk[] = "\xBD\xCC\xC1\xB7";

// List order is slot order, and an entry with TalentID 0 is still appended, so it holds its place.
// An empty vector gives an empty array rather than a null value.
Json::Value talents(const std::vector<Slot>& slots) {
    Json::Value list(Json::arrayValue);
    for (const Slot& s : slots) {
        Json::Value t;
        t["TalentID"] = s[0];
        t["TalentSort"] = s[1];
        t["Star"] = s[2];
        list.append(t);
    }
    return list;
}

// A complete coach object whose numbers differ from one another, so that a value read from the
// wrong key shows up in the comparison.
Json::Value coach(const std::string& name, const std::vector<Slot>& slots) {
    Json::Value o(Json::objectValue);
    o["UserID"] = 501;
    o["CoachID"] = 77;
    o["CoachName"] = name;
    o["AvatarID"] = 101;
    o["Quality"] = 4;
    o["Rare"] = 2;
    o["GameFlag"] = 1;
    const char* keys[] = {"RpRecover",        "RpDouble",     "BaseRpRecover", "PowerRpRecover",
                          "QualityRpRecover", "BaseRpDouble", "PowerRpDouble", "QualityRpDouble"};
    // The eight rates get 11 to 18 in the order of the keys: RpRecover is 11, QualityRpDouble is
    // 18. The test lists the record's fields in this same order, so both lists must change
    // together.
    int value = 11;
    for (const char* key : keys) o[key] = value++;
    o["TalentList"] = talents(slots);
    return o;
}

std::string repeat(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
}

struct Case {
    const char* what;
    Json::Value input;
    bool built;
    std::string gbkName;      // the name field's bytes up to its NUL
    std::vector<Slot> slots;  // the seven slots in order; missing ones must be zero
};

std::vector<Case> cases() {
    const std::string jiao = "\xE6\x95\x99";  // 教, 3 bytes in UTF-8, 2 in GBK
    std::vector<Slot> nine;
    // Ids 101 to 109, sorts 1 to 9, stars 1, 2, 3, 4, 0, 1 and so on. The fifth talent has star 0
    // with a real id, so it must not be taken for an empty slot.
    for (int i = 1; i <= 9; ++i) nine.push_back({100 + i, i, i % 5});
    return {
        {"an empty talent list gives seven empty slots", coach(kCoach, {}), true, kCoachGbk, {}},
        {"a missing talent list gives seven empty slots",
         [] {
             // Taking the key out gives an absent list, a different input from the empty array
             // that coach() puts there.
             Json::Value o = coach(kCoach, {});
             o.removeMember("TalentList");
             return o;
         }(),
         true,
         kCoachGbk,
         {}},
        {"ids 12, 0, 15 stay in their slots",
         coach(kCoach, {{12, 1, 3}, {0, 2, 1}, {15, 3, 2}}),
         true,
         kCoachGbk,
         {{12, 1, 3}, {0, 2, 1}, {15, 3, 2}}},
        // 1 + 23 x 3 = 70 bytes: 1 + 20 x 3 = 61 fit before a character would be cut.
        {"a 70-byte name is cut at a character boundary, then converted",
         coach("a" + repeat(jiao, 23), {}),
         true,
         "a" + repeat("\xBD\xCC", 20),
         {}},
        {"nine talents fill the seven slots", coach("x", nine), true, "x",
         std::vector<Slot>(nine.begin(), nine.begin() + 7)},
        {"an array builds no record", Json::Value(Json::arrayValue), false, "", {}},
        {"a text builds no record", Json::Value("CoachID"), false, "", {}},
        {"no value builds no record", Json::Value(), false, "", {}},
    };
}

TEST(CoachRecord, BuiltFromTheWebObject) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.what);
        tagCOACH_INFO record;
        std::memset(&record, 0x5A, sizeof record);  // anything left unwritten shows
        const bool built = ReadCoachRecord(c.input, record);
        // A mismatch here leaves the whole test, so later cases do not run. The EXPECT lines below
        // let the loop go on.
        ASSERT_EQ(built, c.built);
        if (!built) {
            // A refused input must not have touched the record: the same fill pattern is compared
            // over the full size, padding included.
            tagCOACH_INFO untouched;
            std::memset(&untouched, 0x5A, sizeof untouched);
            EXPECT_EQ(std::memcmp(&record, &untouched, sizeof record), 0);
            continue;
        }
        EXPECT_EQ(record.UserID, 501);
        EXPECT_EQ(record.CoachID, 77);
        EXPECT_EQ(record.AvatarID, 101);
        EXPECT_EQ(record.Quality, 4);
        EXPECT_EQ(record.Rare, 2);
        EXPECT_EQ(record.GameFlag, 1);
        const int values[] = {record.RpRecover,      record.RpDouble,         record.BaseRpRecover,
                              record.PowerRpRecover, record.QualityRpRecover, record.BaseRpDouble,
                              record.PowerRpDouble,  record.QualityRpDouble};
        for (int i = 0; i < 8; ++i) EXPECT_EQ(values[i], 11 + i) << i;
        // strnlen keeps the read inside the field even when no NUL was written. The cut name gives
        // 1 + 20 x 2 = 41 bytes here.
        EXPECT_EQ(std::string(record.CoachName, strnlen(record.CoachName, sizeof record.CoachName)),
                  c.gbkName);
        // The rest of the field must be zero up to its end, not just one NUL after the name.
        // Leftover fill bytes would show here.
        for (std::size_t at = c.gbkName.size(); at < sizeof record.CoachName; ++at)
            ASSERT_EQ(record.CoachName[at], 0) << at;
        for (std::size_t i = 0; i < 7; ++i) {
            // Slots past the end of the expected list are wanted as zeros, so a case lists just
            // the filled ones. An expected {} checks seven empty slots.
            const Slot want = i < c.slots.size() ? c.slots[i] : Slot{0, 0, 0};
            const tagCOACH_TALENT& got = record.Talents[i];
            EXPECT_EQ((Slot{got.TalentID, got.TalentSort, got.Star}), want) << "slot " << i;
        }
        for (char b : record.Reserved) ASSERT_EQ(b, 0);
    }
}

// What the modes make of ids 12, 0, 15: the lobby's conversion stops at the empty slot, the record keeps
// 15 for the table's coach tip, which walks all seven slots.
TEST(CoachRecord, ConvertersStopAtTheFirstEmptySlot) {
    // Both real ids are in the catalogue, so 15 missing from the lobby's list can be put down to
    // the empty slot before it, not to an unknown talent.
    Json::Value catalogue(Json::arrayValue);
    for (int id : {12, 15}) {
        Json::Value t;
        t["ID"] = id;
        t["TalentType"] = 7;
        catalogue.append(t);
    }
    Coach::instance()->setAllTalentList(catalogue);
    tagCOACH_INFO record;
    ASSERT_TRUE(ReadCoachRecord(coach(kCoach, {{12, 1, 3}, {0, 2, 1}, {15, 3, 2}}), record));
    CCoachInfo* lobby = ConvertCoachInfo(&record);
    ASSERT_EQ(lobby->TalentList->count(), 1u);
    EXPECT_EQ(lobby->GetTalentInfoByIndex(0)->ID, 12);
    // The record holds the name in GBK, so this equality shows the conversion back to UTF-8.
    EXPECT_STREQ(lobby->CoachName, kCoach);
    EXPECT_EQ(record.Talents[2].TalentID, 15);
    // Drained last, because lobby is read up to this point and the pool may be what keeps it
    // alive.
    eng::AutoreleasePool::current().drain();
}

}  // namespace
