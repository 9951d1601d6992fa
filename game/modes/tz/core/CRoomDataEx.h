// The Challenge room's data, kept by the room scene for the whole stay in the mode: the room, the own
// player, the levels, skills, coaches and ranking rewards, with the room's decisions on them.
#pragma once

#include <vector>

#include "game/modes/tz/core/TZReaders.h"
#include "game/modes/tz/core/TZRecords.h"

namespace GameTZ {

enum enLEVEL_LOCK_STATUS { LEVEL_LOCKED = 0, LEVEL_UNLOCKABLE = 1, LEVEL_OPEN = 2 };
// No level, no challenge on it, a challenge in progress, a challenge in progress with a hand running.
enum enLEVEL_GAME_STATUS {
    LEVEL_GAME_NONE = 0,
    LEVEL_GAME_IDLE = 1,
    LEVEL_GAME_PLAYING = 2,
    LEVEL_GAME_HAND = 3
};

// A plain holder owned by the room scene by value; the table reads and writes it through the room.
// Lookups by index see only the first kLevelsIndexed levels, as the level list shows them.
class CRoomDataEx {
public:
    static constexpr int kLevelsIndexed = 10;

    // Everything zero, no level selected, the ranking rewards unknown.
    CRoomDataEx();

    // Append a copy.
    void InsertCoachInfo(const tagCOACH_INFO& coach);
    void InsertLevelInfo(const tagLEVEL_INFO& level);
    void InsertGameClearRewardInfo(const tagGAME_CLEAR_REWARD_INFO& info);
    void InsertSkillBaseInfo(const tagSKILL_BASE_INFO& skill);
    void InsertSkillInfo(const tagSKILL_INFO& skill);
    // Ignored for a tab outside 0..3.
    void InsertRankReward(int tab, const tagRANK_REWARD& band);

    // Zero-fills max records of out, then copies at most max in list order; answers how many.
    int GetAllCoachInfos(tagCOACH_INFO* out, int max) const;
    // The first coach with that id, else an all-zero record.
    tagCOACH_INFO GetCoachInfo(int coachId) const;
    // The level of that id, else all zero.
    tagLEVEL_INFO GetLevelInfo(int levelId) const;
    // Copies at most max levels; with a null out it counts them all.
    int GetAllLevelInfos(tagLEVEL_INFO* out, int max) const;
    // The i-th of the indexed levels; all zero for i below 0 or past them.
    tagLEVEL_INFO GetLevelInfoByIndex(int i) const;
    // The index of a level among the indexed ones: 0 for an id below 1, the last index for an unknown id.
    int GetIndexByLevel(int levelId) const;
    // "[新手挑战赛]" ... "[终极挑战赛]" for levels 1..6 (shown as they stand); empty for any other id.
    static const char* GetLevelName(int levelId);

    // Open up to the highest level shown as open; unlockable up to the highest unlocked, and the one after
    // it once every unlocked level is cleared; locked above. Level ids below 1 are locked.
    enLEVEL_LOCK_STATUS GetLevelLockStatus(int levelId) const;
    // Whether the challenge in progress is on this level, and whether a hand of it runs.
    enLEVEL_GAME_STATUS GetLevelGameStatus(int levelId) const;
    // The first indexed level that can be unlocked, else 0.
    int GetEnableUnlockLevel() const;
    // The level in progress while a challenge runs, else the highest level shown as open.
    int CalcDefaultLevel() const;

    // Zero-fills max records first.
    int GetAllSkillBaseInfos(tagSKILL_BASE_INFO* out, int max) const;
    // Zero-fills kMaxSkillInfos records first; at most that many.
    int GetAllSkillInfos(tagSKILL_INFO* out) const;
    int GetAllRankRewards(int tab, tagRANK_REWARD* out, int max) const;
    // Every tab's countdown unknown (-1) and its bands gone: after the rewards were paid.
    void ResetRankInfo();

    // The upgrade check of one skill: 0 nothing to upgrade, -1 the user's level is below the one needed,
    // -2 too little gold, 1 it can be upgraded. A null skill: 1 when any stored skill gives 1, else 0.
    int ValidateLevelUp(const tagSKILL_INFO* skill, int userLevel, int gold) const;
    // The same with the session's level and gold.
    int ValidateLevelUp(const tagSKILL_INFO* skill) const;

    // The login reply: room, own record (one bout more when a hand runs), the coach record (a list of its
    // own until the coach list comes), the levels, clear infos and the skill bases sorted; the highest open
    // level and the current coach come from the own record. A new login describes the whole room, so the
    // lists are replaced, not extended.
    void OnLogin(const LoginReply& reply);
    // The coach places and the coach list replaced.
    void OnCoachList(const CoachListReply& reply);
    // The skill infos replaced, sorted (at most kMaxSkillInfos).
    void SetSkillInfos(const tagSKILL_INFO* skills, int n);
    // A chance record of the session's user: the chances, the copied bytes and the countdown's days taken.
    // False (nothing changes) for another user.
    bool OnChances(const tagREFRESH_RESETCOUNT& record, int sessionUserId);
    // A tab's bands replaced; tabs 2 and 3 take the seconds as their countdown. Ignored outside 0..3.
    void SetRankRewards(int tab, int seconds, const tagRANK_REWARD* bands, int n);
    // Rows of tabs 0 and 1 bring their countdown.
    void SetRankSeconds(int tab, int seconds);
    // One second off every countdown above 0.
    void TickRankSeconds();
    // The first unlockable level becomes the highest unlocked and the highest open one; its id (0: none).
    int OnUnlockLevel();
    // A new challenge on level: the own record's figures as the level starts them (rank score 0, the
    // level's stamina and RP, no streaks or wins, bout 1). Answers the record before, to put back when the
    // server refuses the start.
    tagPLAYER_INFO BeginChallenge(const tagLEVEL_INFO& level);

    tagROOM_INFO m_RoomInfo{};
    tagPLAYER_INFO m_PlayerInfo{};
    int m_nUnlockCoach = 0;  // coach places unlocked and in all
    int m_nTotalCoach = 0;
    int m_nSelectLevel = 0;  // the level the next start or continue acts on
    int m_nCurCoachID = 0;
    int m_nOpenLevel = 0;  // the highest level shown as open
    std::vector<tagLEVEL_INFO> m_Levels;
    std::vector<tagGAME_CLEAR_REWARD_INFO> m_ClearInfos;
    std::vector<tagSKILL_BASE_INFO> m_SkillBases;
    std::vector<tagSKILL_INFO> m_SkillInfos;
    std::vector<tagCOACH_INFO> m_Coaches;
    int m_RankSeconds[tz::kRankTabs];  // seconds until a tab's rewards are paid, -1 not known
    std::vector<tagRANK_REWARD> m_RankRewards[tz::kRankTabs];
};

// Skill records in the order the room shows them: by sort key, then by id.
void SortSkills(std::vector<tagSKILL_BASE_INFO>& skills);
void SortSkills(std::vector<tagSKILL_INFO>& skills);

}  // namespace GameTZ
