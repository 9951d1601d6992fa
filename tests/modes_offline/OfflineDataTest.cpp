// Offline game data: the local record of a new visit, the highest rank score kept in the settings store, and
// the result dialog's figures.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>

#include "engine/base/Ref.h"
#include "engine/services/FileUtils.h"
#include "game/modes/offline/core/CGameDataEx.h"
#include "game/modes/offline/core/ResultFigures.h"
#include "tests/support/ScratchDir.h"

namespace {

using namespace GameOffline;

// Every test of this program keeps its settings and logs in a scratch folder, never the user's.
class ScratchWritable : public ::testing::Environment {
public:
    void SetUp() override { eng::FileUtils::getInstance().setWritablePath(dir_.path()); }

private:
    const ddztest::ScratchDir dir_{"ddz_offline_data"};
};
::testing::Environment* const g_scratch = ::testing::AddGlobalTestEnvironment(new ScratchWritable);

TEST(OfflineData, LocalRecordOfANewVisit) {
    const tagPLAYER_INFO r = CGameDataEx::LocalRecord(124);
    EXPECT_EQ(r.UserID, 1);
    EXPECT_EQ(r.AvatarID, 1);
    EXPECT_EQ(r.Hundred, 100);
    EXPECT_EQ(r.RankScore, 100);
    EXPECT_EQ(r.HP, 100);
    EXPECT_EQ(r.MaxRankScore, 124);
    EXPECT_EQ(r.Played, 0);
    EXPECT_STREQ(r.Name, "\xCD\xE6\xBC\xD2");  // "玩家" in GBK
    EXPECT_EQ(CGameDataEx::LocalRecord(-5).MaxRankScore, 0);
}

TEST(OfflineData, ResetClearsTheRecordsAfterTheBase) {
    CGameDataEx* data = CGameDataEx::create(1, 1, nullptr, nullptr);
    ASSERT_NE(data, nullptr);
    data->m_Records[1] = CGameDataEx::LocalRecord(10);
    data->Reset(false);
    EXPECT_EQ(data->m_Records[1].UserID, 0);
    EXPECT_EQ(data->m_UserID[1], 1);  // the base keeps the local seat
    eng::AutoreleasePool::current().drain();
}

TEST(OfflineData, HighestRankScoreSurvivesInTheSettingsStore) {
    EXPECT_EQ(CGameDataEx::ReadHighest(), 0);  // a fresh installation
    tagPLAYER_INFO r = CGameDataEx::LocalRecord(0);
    r.MaxRankScore = 124;
    CGameDataEx::WriteHighest(r);
    EXPECT_EQ(CGameDataEx::ReadHighest(), 124);
    EXPECT_EQ(CGameDataEx::LocalRecord(CGameDataEx::ReadHighest()).RankScore, 100);  // the next visit
}

TEST(OfflineData, ResultFiguresTable) {
    struct {
        int change, rank, highest;
        bool banker;
        bool win, green;
        const char* text;
    } rows[] = {
        {0, 100, 100, false, false, false, "+0"},   // a change of 0 reads "+0" and is a loss
        {-24, 76, 100, true, false, false, "-24"},  // a loss
        {24, 124, 124, false, true, true, "+24"},   // a win to a new best
        {24, 124, 200, true, true, false, "+24"},   // a win below the best
    };
    for (const auto& r : rows) {
        tagGAME_WIN_RESULT result = {};
        result.ScoreChange = r.change;
        result.LocalIsBanker = r.banker;
        tagPLAYER_INFO record = {};
        record.Played = 3;
        record.RankScore = r.rank;
        record.MaxRankScore = r.highest;
        const ResultFigures f = MakeResultFigures(result, record);
        EXPECT_EQ(f.win, r.win) << r.change;
        EXPECT_EQ(f.newBest, r.green) << r.change;
        EXPECT_EQ(f.change, r.text);
        EXPECT_STREQ(f.roleFrame, r.banker ? "g_game_banker_1.png" : "g_game_farmer_1.png");
        EXPECT_EQ(f.handsPlayed, "3");
        EXPECT_EQ(f.rankScore, std::to_string(r.rank));
        EXPECT_EQ(f.highest, std::to_string(r.highest));
    }
}

}  // namespace
