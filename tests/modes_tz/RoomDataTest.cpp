// Tests of the Challenge room's data: the level rules, lookups, the default level, the skill upgrade check
// and the room's replies applied.
#include <gtest/gtest.h>

#include <cstring>

#include "game/modes/tz/core/CGameDataEx.h"
#include "game/modes/tz/core/CRoomDataEx.h"
#include "game/session/Global.h"

namespace {

using namespace GameTZ;

// Checks the room's data without a screen: levels and skills are inserted or arrive with a login
// reply, and the tests then ask the room what is open, playable or affordable. The lock, default
// level and unlock answers are worked out from the open level and the player's record, so the
// tests set those fields directly before they ask. Replies from the server go through the room's
// own methods, which decide what is stored. The last test covers the data of a running game, where
// a reset must keep or drop the challenge's own parts.
tagLEVEL_INFO level(int id) {
    tagLEVEL_INFO l{};
    l.LevelID = id;
    l.StartHP = 100;
    l.StartRP = 50;
    return l;
}

// The ids run from 1 to n without gaps, so the level with id k sits at index k - 1. The index
// tests depend on that.
CRoomDataEx roomWithLevels(int n) {
    CRoomDataEx room;
    for (int id = 1; id <= n; ++id) room.InsertLevelInfo(level(id));
    return room;
}

// In the table 2 is open, 1 can be unlocked and 0 is locked. With 3 open and 3 cleared level 4
// gets 1, but with 2 cleared it stays 0. With 2 open and 4 unlocked, levels 3 and 4 get 1 even
// though just one level is cleared. Level 0 is not in the list and counts as locked.
TEST(ChallengeRoomData, LockStatus) {
    struct Case {
        int open, unlocked, cleared;
        int lock[7];  // levels 0..6
    } cases[] = {
        // Levels up to the open one are open, the next one can be unlocked once all are cleared.
        {3, 3, 3, {0, 2, 2, 2, 1, 0, 0}},
        {3, 3, 2, {0, 2, 2, 2, 0, 0, 0}},
        // Unlocked but not yet shown as open: can be unlocked.
        {2, 4, 1, {0, 2, 2, 1, 1, 0, 0}},
        {1, 1, 0, {0, 2, 0, 0, 0, 0, 0}},
        {1, 1, 1, {0, 2, 1, 0, 0, 0, 0}},
        {6, 6, 6, {0, 2, 2, 2, 2, 2, 2}},
    };
    for (const Case& c : cases) {
        CRoomDataEx room = roomWithLevels(6);
        room.m_nOpenLevel = c.open;
        room.m_PlayerInfo.UnlockLevel = c.unlocked;
        room.m_PlayerInfo.ClearLevel = c.cleared;
        for (int id = 0; id <= 6; ++id)
            EXPECT_EQ(room.GetLevelLockStatus(id), c.lock[id])
                << "open " << c.open << " unlocked " << c.unlocked << " cleared " << c.cleared << " level "
                << id;
    }
    // A negative id must come back as locked too, without being used as an index.
    CRoomDataEx room = roomWithLevels(6);
    room.m_nOpenLevel = 3;
    EXPECT_EQ(room.GetLevelLockStatus(-1), LEVEL_LOCKED);
}

// Two bits of the status matter here. 0x10 alone means a challenge is being played, 0x12 means a
// hand is running in it, and 0x02 without 0x10 counts as idle. The bits apply to the level in the
// player's record, so asking for level 3 while level 2 is in progress gives idle.
TEST(ChallengeRoomData, GameStatus) {
    struct Case {
        int inProgress, status, levelAsked, expected;
    } cases[] = {
        {0, 0x12, 0, LEVEL_GAME_NONE},    {2, 0x12, 3, LEVEL_GAME_IDLE}, {2, 0x02, 2, LEVEL_GAME_IDLE},
        {2, 0x10, 2, LEVEL_GAME_PLAYING}, {2, 0x12, 2, LEVEL_GAME_HAND}, {2, 0x00, 2, LEVEL_GAME_IDLE},
    };
    for (const Case& c : cases) {
        CRoomDataEx room = roomWithLevels(6);
        room.m_PlayerInfo.LevelID = c.inProgress;
        room.m_PlayerInfo.Status = c.status;
        EXPECT_EQ(room.GetLevelGameStatus(c.levelAsked), c.expected) << c.inProgress << " " << c.status;
    }
}

// The level in the record wins over the open level when the status has 0x10 and the level is not
// 0. The steps add one condition at a time, then take the level away again to show the fall back
// to 4.
TEST(ChallengeRoomData, DefaultLevel) {
    CRoomDataEx room = roomWithLevels(6);
    room.m_nOpenLevel = 4;
    EXPECT_EQ(room.CalcDefaultLevel(), 4);
    room.m_PlayerInfo.LevelID = 2;
    EXPECT_EQ(room.CalcDefaultLevel(), 4);  // no challenge runs
    room.m_PlayerInfo.Status = 0x10;
    EXPECT_EQ(room.CalcDefaultLevel(), 2);
    room.m_PlayerInfo.LevelID = 0;
    EXPECT_EQ(room.CalcDefaultLevel(), 4);
}

TEST(ChallengeRoomData, SevenLevelsAreAllIndexed) {
    CRoomDataEx room = roomWithLevels(7);
    // An id that is not found still gives a usable index: 0 leads to the first level and 99 to the
    // last. The lookup by index is strict instead, and answers an index outside the list with an
    // empty record whose id is 0.
    EXPECT_EQ(room.GetIndexByLevel(0), 0);
    EXPECT_EQ(room.GetIndexByLevel(5), 4);
    EXPECT_EQ(room.GetIndexByLevel(99), 6);
    EXPECT_EQ(room.GetLevelInfoByIndex(6).LevelID, 7);
    EXPECT_EQ(room.GetLevelInfoByIndex(7).LevelID, 0);
    EXPECT_EQ(room.GetLevelInfoByIndex(-1).LevelID, 0);
    // With no buffer the call just returns the count.
    EXPECT_EQ(room.GetAllLevelInfos(nullptr, 0), 7);
    room.m_nOpenLevel = 6;
    room.m_PlayerInfo.UnlockLevel = 6;
    room.m_PlayerInfo.ClearLevel = 6;
    EXPECT_EQ(room.GetEnableUnlockLevel(), 7);
    // Twelve levels: only the first ten are looked at.
    CRoomDataEx many = roomWithLevels(12);
    // Level 11 is past the ten that count, so it ends at the last index, 9. For the same reason
    // clearing level 10 leaves nothing to unlock, though an eleventh was inserted.
    EXPECT_EQ(many.GetIndexByLevel(11), 9);
    EXPECT_EQ(many.GetLevelInfoByIndex(10).LevelID, 0);
    many.m_nOpenLevel = many.m_PlayerInfo.UnlockLevel = many.m_PlayerInfo.ClearLevel = 10;
    EXPECT_EQ(many.GetEnableUnlockLevel(), 0);
    EXPECT_EQ(CRoomDataEx::GetLevelName(1), std::string("[新手挑战赛]"));
    EXPECT_EQ(CRoomDataEx::GetLevelName(6), std::string("[终极挑战赛]"));
    EXPECT_EQ(CRoomDataEx::GetLevelName(7), std::string());
}

// One call raises both the unlocked and the open level, as level 3 would otherwise read as
// unlockable and not open. The cleared level stays at 2, so a second call finds nothing to unlock
// and returns 0.
TEST(ChallengeRoomData, UnlockingTheNextLevel) {
    CRoomDataEx room = roomWithLevels(6);
    room.m_nOpenLevel = room.m_PlayerInfo.UnlockLevel = room.m_PlayerInfo.ClearLevel = 2;
    EXPECT_EQ(room.OnUnlockLevel(), 3);
    EXPECT_EQ(room.m_PlayerInfo.UnlockLevel, 3);
    EXPECT_EQ(room.GetLevelLockStatus(3), LEVEL_OPEN);
    EXPECT_EQ(room.OnUnlockLevel(), 0);  // level 3 is not cleared yet
}

// The answers are 1 for can be upgraded, 0 for nothing to upgrade, -1 for too low a level and -2
// for too little gold. Both limits include their own value: level 4 and 500 gold are enough, 499
// gold is not.
TEST(ChallengeRoomData, SkillUpgradeCheck) {
    tagSKILL_INFO s{};
    struct Case {
        int need, price, level, gold, expected;
    } cases[] = {
        {0, 500, 1, 0, 0},     {0, 0, 99, 99999, 0},  // nothing left to upgrade, whatever the wealth
        {4, 500, 3, 9999, -1}, {4, 500, 4, 499, -2}, {4, 500, 4, 500, 1}, {4, 500, 9, 9999, 1},
    };
    CRoomDataEx room;
    for (const Case& c : cases) {
        s.NeedLevel = c.need;
        s.Price = c.price;
        EXPECT_EQ(room.ValidateLevelUp(&s, c.level, c.gold), c.expected) << c.need << " " << c.level;
    }
    // Without a skill: whether any stored one can be upgraded.
    EXPECT_EQ(room.ValidateLevelUp(nullptr, 9, 9999), 0);
    s.NeedLevel = 4;
    s.Price = 500;
    room.InsertSkillInfo(s);
    // The question about the stored skills is a plain yes or no, so a level that is too low gives
    // 0 here and not -1.
    EXPECT_EQ(room.ValidateLevelUp(nullptr, 3, 9999), 0);
    EXPECT_EQ(room.ValidateLevelUp(nullptr, 4, 9999), 1);
    // The plain form asks the session.
    ::UserInfo& user = *Global::instance()->UserInfo;
    user.LevelID = 4;
    user.Gold = 499;
    EXPECT_EQ(room.ValidateLevelUp(&s), -2);
    user.Gold = 500;
    EXPECT_EQ(room.ValidateLevelUp(&s), 1);
    EXPECT_EQ(room.ValidateLevelUp(nullptr), 1);
}

// The login copies the player and the coach, takes the open level from the unlocked one and sorts
// the skills. The skills arrive out of order on purpose, and two of them share a sort key.
TEST(ChallengeRoomData, LoginFillsTheRoom) {
    LoginReply reply;
    reply.room.ChanceCount = 5;
    reply.player.UserID = 42;
    reply.player.Bout = 3;
    reply.player.Status = 0x12;
    reply.player.CoachID = 9;
    reply.player.UnlockLevel = 4;
    reply.hasCoach = true;
    reply.coach.CoachID = 9;
    for (int id = 1; id <= 6; ++id) reply.levels.push_back(level(id));
    const int sorts[][2] = {{3, 30}, {1, 20}, {2, 20}, {5, 10}, {4, 40}};  // id, sort key
    for (const auto& s : sorts) {
        tagSKILL_BASE_INFO b{};
        b.SkillID = s[0];
        b.Sort = s[1];
        reply.skills.push_back(b);
    }
    CRoomDataEx room;
    room.OnLogin(reply);
    EXPECT_EQ(room.m_PlayerInfo.Bout, 4);  // a hand runs: one more
    EXPECT_EQ(room.m_nOpenLevel, 4);
    EXPECT_EQ(room.m_nCurCoachID, 9);
    EXPECT_EQ(room.GetCoachInfo(9).CoachID, 9);
    EXPECT_EQ(room.GetCoachInfo(8).CoachID, 0);
    tagSKILL_BASE_INFO bases[8];
    ASSERT_EQ(room.GetAllSkillBaseInfos(bases, 8), 5);
    // Sorted by key this is 10, 20, 20, 30, 40. Skills 1 and 2 tie at 20 and keep the order in
    // which they arrived.
    const int order[] = {5, 1, 2, 3, 4};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(bases[i].SkillID, order[i]);
    // Entries past the returned count must read as empty, so a caller that walks the whole buffer
    // meets id 0 and not leftovers.
    EXPECT_EQ(bases[5].SkillID, 0);
    // A second login describes the room anew.
    room.OnLogin(reply);
    // Lists that were added to instead of replaced would now hold 12 levels and 10 skills. The
    // bout is again the reply's 3 plus one; counting on from the room's own value would give 5.
    EXPECT_EQ(room.GetAllLevelInfos(nullptr, 0), 6);
    EXPECT_EQ(room.GetAllSkillBaseInfos(bases, 8), 5);
    EXPECT_EQ(room.m_PlayerInfo.Bout, 4);
}

// The reply names its user, and a mismatch with the id passed in must return false before any
// field is touched. A match copies the chances, the days and the copied list together.
TEST(ChallengeRoomData, ChancesOfAnotherUserAreIgnored) {
    CRoomDataEx room;
    room.m_PlayerInfo.UserID = 42;
    room.m_PlayerInfo.Chances = 2;
    tagREFRESH_RESETCOUNT r{};
    r.UserID = 43;
    r.Chances = 5;
    r.Days = 0.25;
    EXPECT_FALSE(room.OnChances(r, 42));
    EXPECT_EQ(room.m_PlayerInfo.Chances, 2);
    r.UserID = 42;
    r.Copied[0] = 7;
    EXPECT_TRUE(room.OnChances(r, 42));
    EXPECT_EQ(room.m_PlayerInfo.Chances, 5);
    // 0.25 has an exact binary form, so an exact comparison of the two values is fine here.
    EXPECT_EQ(room.m_PlayerInfo.Days, 0.25);
    EXPECT_EQ(room.m_PlayerInfo.ChanceCopied[0], 7);
}

// BeginChallenge returns the old record by value and then overwrites the room's own with the
// level's start values, bout 1 and no wins or rank score. The caller has to keep the returned
// copy, as it is what a rollback needs.
TEST(ChallengeRoomData, ANewChallengeCanBeTakenBack) {
    CRoomDataEx room;
    room.m_PlayerInfo.UserID = 42;
    room.m_PlayerInfo.RankScore = 300;
    room.m_PlayerInfo.HP = 7;
    room.m_PlayerInfo.Bout = 6;
    room.m_PlayerInfo.TotalWins = 11;
    const tagPLAYER_INFO before = room.BeginChallenge(level(2));
    EXPECT_EQ(room.m_PlayerInfo.RankScore, 0);
    EXPECT_EQ(room.m_PlayerInfo.HP, 100);
    EXPECT_EQ(room.m_PlayerInfo.RP, 50);
    EXPECT_EQ(room.m_PlayerInfo.Bout, 1);
    EXPECT_EQ(room.m_PlayerInfo.TotalWins, 0);
    // The server refused the start: the record before goes back.
    room.m_PlayerInfo = before;
    EXPECT_EQ(room.m_PlayerInfo.RankScore, 300);
    EXPECT_EQ(room.m_PlayerInfo.Bout, 6);
}

TEST(ChallengeRoomData, RankRewardsAndCountdowns) {
    CRoomDataEx room;
    // -1 marks a tab without a countdown, which is different from 0, a countdown that has run out.
    for (int t = 0; t < 4; ++t) EXPECT_EQ(room.m_RankSeconds[t], -1);
    tagRANK_REWARD bands[2] = {{1, 100, 10, 5}, {3, 50, 5, 2}};
    room.SetRankRewards(0, 99, bands, 2);  // tabs 0 and 1 take their seconds from the rows
    room.SetRankRewards(2, 3600, bands, 2);
    room.SetRankSeconds(1, 1);
    // The tabs are 0 to 3. A tab of 4 must be ignored, not written past the end of the arrays, and
    // asking for it later gives no rows.
    room.SetRankRewards(4, 5, bands, 2);
    EXPECT_EQ(room.m_RankSeconds[0], -1);
    EXPECT_EQ(room.m_RankSeconds[2], 3600);
    tagRANK_REWARD out[3];
    EXPECT_EQ(room.GetAllRankRewards(0, out, 3), 2);
    EXPECT_EQ(out[1].LastRank, 3);
    EXPECT_EQ(room.GetAllRankRewards(4, out, 3), 0);
    // Two ticks show both limits: the tab that had 1 second stops at 0 instead of sliding to -1,
    // and the tab at -1 stays there.
    room.TickRankSeconds();
    room.TickRankSeconds();
    EXPECT_EQ(room.m_RankSeconds[1], 0);
    EXPECT_EQ(room.m_RankSeconds[2], 3598);
    EXPECT_EQ(room.m_RankSeconds[3], -1);
    room.ResetRankInfo();
    EXPECT_EQ(room.GetAllRankRewards(2, out, 3), 0);
    EXPECT_EQ(room.m_RankSeconds[2], -1);
}

TEST(ChallengeGameData, LevelOneNeverOffersASkill) {
    CGameDataEx* data = CGameDataEx::create(42, 1, nullptr, nullptr);
    // The extra reference keeps the object alive through the test. It is given back by the release
    // at the end, and the drain then lets the pool drop what it holds before the next test starts.
    data->retain();
    data->m_PlayerInfo[1].SkillCount[2] = 3;
    data->m_LevelInfo.LevelID = 1;
    // Three uses are left, so the level alone refuses the skill. The next two checks change one
    // condition each: level 2 allows it, and a count of 0 refuses it again.
    EXPECT_EQ(data->ValidateUseSkill(), 0);
    data->m_LevelInfo.LevelID = 2;
    EXPECT_EQ(data->ValidateUseSkill(), 1);
    data->m_PlayerInfo[1].SkillCount[2] = 0;
    EXPECT_EQ(data->ValidateUseSkill(), 0);
    // A new hand keeps the level and the offers; leaving the challenge drops both.
    data->InsertDrugInfo({1, 30, 10});
    data->m_nSkillID = 2;
    // The flag tells whether the challenge itself ends. Either way the chosen skill is part of the
    // hand and goes back to -1.
    data->Reset(false);
    EXPECT_EQ(data->m_nSkillID, -1);
    EXPECT_EQ(data->m_LevelInfo.LevelID, 2);
    tagDRUG_INFO_TZ offers[kMaxOffers];
    EXPECT_EQ(data->GetAllDrugInfos(offers), 1);
    data->Reset(true);
    EXPECT_EQ(data->GetAllDrugInfos(offers), 0);
    EXPECT_EQ(data->m_LevelInfo.LevelID, 0);
    data->release();
    eng::AutoreleasePool::current().drain();
}

}  // namespace
