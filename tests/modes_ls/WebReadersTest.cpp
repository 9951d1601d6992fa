// The League's web answers read into their rows: the shapes refused, the lists' bounds, the nicknames cut at
// a character boundary and the award of a row without a prize.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <json/reader.h>

#include "game/modes/ls/core/LSWebReaders.h"

namespace {

using namespace GameLS;

// Parses short JSON texts and passes them to the League's web readers, then compares the rows they
// fill. Each reader returns false for anything but an array and leaves the caller's vector as it
// was; for an array it replaces the vector's contents. Long lists are made by repeating one
// object, so only their length matters.
Json::Value parse(const std::string& text) {
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value v;
    std::string errors;
    EXPECT_TRUE(reader->parse(text.data(), text.data() + text.size(), &v, &errors)) << errors;
    return v;
}

Json::Value rows(int n, const std::string& row) {
    std::string text = "[";
    // The comma goes before each row but the first, so n = 0 gives a plain "[]".
    for (int i = 0; i < n; ++i) text += (i ? "," : "") + row;
    return parse(text + "]");
}

TEST(LeagueWebReaders, AnAnswerThatIsNoListIsRefusedAndChangesNothing) {
    for (const char* data : {R"({"Rank":1})", "3", "\"x\"", "null"}) {
        // Filled beforehand, so a reader that clears its output before refusing would be caught.
        std::vector<tagLEAGUE_CLUB_RANK> clubs(2);
        EXPECT_FALSE(ReadLeagueClubRanks(parse(data), clubs)) << data;
        EXPECT_EQ(clubs.size(), 2u);
        std::vector<tagLEAGUE_REWARD> rewards(1);
        EXPECT_FALSE(ReadLeagueRewards(parse(data), rewards)) << data;
        EXPECT_EQ(rewards.size(), 1u);
        std::vector<tagMATCH_USER_RANK> users;
        EXPECT_FALSE(ReadMatchUserRanks(parse(data), users)) << data;
    }
    // The three old rows must go, since an accepted list replaces what was there.
    std::vector<tagLEAGUE_USER_RANK> users(3);
    EXPECT_TRUE(ReadLeagueUserRanks(parse("[]"), users));
    EXPECT_TRUE(users.empty()) << "an empty list is a list";
}

TEST(LeagueWebReaders, ListsKeepTheirFirstRowsUpToTheirBound) {
    // Rewards stop at 100 rows and match ranks at 101, so 101 sent rows separate the two bounds
    // and 150 exceed both.
    struct Row {
        int sent;
        std::size_t rewards, ranks;
    } const cases[] = {{0, 0, 0}, {100, 100, 100}, {101, 100, 101}, {150, 100, 101}};
    for (const Row& c : cases) {
        std::vector<tagLEAGUE_REWARD> rewards;
        ASSERT_TRUE(ReadLeagueRewards(rows(c.sent, R"({"Param":3,"Gold":50})"), rewards));
        EXPECT_EQ(rewards.size(), c.rewards) << c.sent;
        std::vector<tagMATCH_CLUB_RANK> clubs;
        ASSERT_TRUE(ReadMatchClubRanks(rows(c.sent, R"({"Rank":1,"ClubID":3})"), clubs));
        EXPECT_EQ(clubs.size(), c.ranks) << c.sent;
    }
    std::vector<tagLEAGUE_REWARD> rewards;
    ASSERT_TRUE(ReadLeagueRewards(rows(3, R"({"Param":3,"Gold":50,"TeleFee":"20"})"), rewards));
    // The rows sent are identical and carry no index, so 2 can only come from the position.
    EXPECT_EQ(rewards[2].Index, 2) << "numbered by place";
    EXPECT_EQ(rewards[2].Param, 3);
    EXPECT_EQ(rewards[2].Gold, 50);
    // Sent as the string "20" and still read as a number.
    EXPECT_EQ(rewards[2].TeleFee, 20);
}

TEST(LeagueWebReaders, NicknamesAreCutAtACharacterBoundary) {
    // Eleven three-byte characters are 33 bytes: ten fit in 31.
    const std::string name = "一二三四五六七八九十百";
    std::vector<tagLEAGUE_USER_RANK> users;
    ASSERT_TRUE(ReadLeagueUserRanks(parse(R"([{"Rank":2,"NickName":")" + name + R"(","Point":7}])"), users));
    ASSERT_EQ(users.size(), 1u);
    // A plain cut at 31 bytes would keep one byte of the eleventh character; the cut falls back to
    // 10 * 3 = 30.
    EXPECT_EQ(std::string(users[0].NickName), name.substr(0, 30));
    EXPECT_EQ(users[0].Point, 7);
    std::vector<tagMATCH_USER_RANK> match;
    ASSERT_TRUE(ReadMatchUserRanks(parse(R"([{"NickName":")" + name + R"("}])"), match));
    EXPECT_EQ(std::strlen(match[0].NickName), 30u);
}

// The second row has Gold 500 but no Prize, so its award stays zero.
TEST(LeagueWebReaders, AMatchRowsAwardIsReadOnlyWithAPrize) {
    std::vector<tagMATCH_USER_RANK> users;
    ASSERT_TRUE(ReadMatchUserRanks(
        parse(
            R"([{"Rank":1,"Score":90,"CoachInfo":{"CoachID":12,"CoachQuarlity":3},"AwardBox":{"Prize":1,"Gold":500,"TeleFee":5}},
                  {"Rank":2,"AwardBox":{"Gold":500}}])"),
        users));
    ASSERT_EQ(users.size(), 2u);
    EXPECT_EQ(users[0].Score, 90);
    EXPECT_EQ(users[0].Coach.CoachID, 12);
    EXPECT_EQ(users[0].Coach.CoachQuarlity, 3);
    EXPECT_EQ(users[0].Award.Gold, 500);
    EXPECT_EQ(users[0].Award.TeleFee, 5);
    EXPECT_EQ(users[1].Award.Gold, 0);
}

}  // namespace
