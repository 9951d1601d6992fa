// The Challenge room's data: lists, lookups, the level rules and the room's replies applied.
#include "game/modes/tz/core/CRoomDataEx.h"

#include <algorithm>
#include <cstring>

#include "game/session/Global.h"

namespace GameTZ {

namespace {

// Zeroes all max slots first, so the tail reads as empty records: 3 entries copied into 8 slots
// leave slots 3 to 7 zero and answer 3. The caller must therefore own max full slots, and T must
// be a plain record that memset may clear. Testing max first keeps a negative value from turning
// into a huge size.
template <typename T>
int copyOut(const std::vector<T>& list, T* out, int max) {
    if (!out || max <= 0) return 0;
    std::memset(out, 0, sizeof(T) * static_cast<std::size_t>(max));
    const int n = std::min(max, static_cast<int>(list.size()));
    std::copy(list.begin(), list.begin() + n, out);
    return n;
}

template <typename T>
void sortBySortKey(std::vector<T>& skills) {
    // Equal Sort values fall back to the skill id: Sort 2 with id 7 comes before Sort 3 with id 1,
    // and Sort 3 with id 1 before Sort 3 with id 4.
    std::stable_sort(skills.begin(), skills.end(), [](const T& a, const T& b) {
        return a.Sort != b.Sort ? a.Sort < b.Sort : a.SkillID < b.SkillID;
    });
}

// Guards the per-tab arrays; callers ignore a tab outside the range or answer 0 for it.
bool isTab(int tab) {
    return tab >= 0 && tab < tz::kRankTabs;
}

}  // namespace

void SortSkills(std::vector<tagSKILL_BASE_INFO>& skills) {
    sortBySortKey(skills);
}

void SortSkills(std::vector<tagSKILL_INFO>& skills) {
    sortBySortKey(skills);
}

CRoomDataEx::CRoomDataEx() {
    ResetRankInfo();
}

void CRoomDataEx::InsertCoachInfo(const tagCOACH_INFO& coach) {
    m_Coaches.push_back(coach);
}

void CRoomDataEx::InsertLevelInfo(const tagLEVEL_INFO& level) {
    m_Levels.push_back(level);
}

void CRoomDataEx::InsertGameClearRewardInfo(const tagGAME_CLEAR_REWARD_INFO& info) {
    m_ClearInfos.push_back(info);
}

void CRoomDataEx::InsertSkillBaseInfo(const tagSKILL_BASE_INFO& skill) {
    m_SkillBases.push_back(skill);
}

void CRoomDataEx::InsertSkillInfo(const tagSKILL_INFO& skill) {
    m_SkillInfos.push_back(skill);
}

void CRoomDataEx::InsertRankReward(int tab, const tagRANK_REWARD& band) {
    if (isTab(tab)) m_RankRewards[tab].push_back(band);
}

int CRoomDataEx::GetAllCoachInfos(tagCOACH_INFO* out, int max) const {
    return copyOut(m_Coaches, out, max);
}

// An unknown id answers an all-zero record rather than an error, so callers tell a miss by its
// CoachID of 0. The first match wins.
tagCOACH_INFO CRoomDataEx::GetCoachInfo(int coachId) const {
    for (const tagCOACH_INFO& c : m_Coaches)
        if (c.CoachID == coachId) return c;
    return tagCOACH_INFO{};
}

tagLEVEL_INFO CRoomDataEx::GetLevelInfo(int levelId) const {
    for (const tagLEVEL_INFO& l : m_Levels)
        if (l.LevelID == levelId) return l;
    return tagLEVEL_INFO{};
}

int CRoomDataEx::GetAllLevelInfos(tagLEVEL_INFO* out, int max) const {
    // A null out asks for the full number of levels; with a buffer the answer is the number
    // copied, at most max.
    if (!out) return static_cast<int>(m_Levels.size());
    return copyOut(m_Levels, out, max);
}

tagLEVEL_INFO CRoomDataEx::GetLevelInfoByIndex(int i) const {
    const int n = std::min(kLevelsIndexed, static_cast<int>(m_Levels.size()));
    return i >= 0 && i < n ? m_Levels[static_cast<std::size_t>(i)] : tagLEVEL_INFO{};
}

// Ids below 1 map to the first position and unknown ids to the last indexed one. With no levels
// loaded the latter is -1, for which GetLevelInfoByIndex answers a zero record.
int CRoomDataEx::GetIndexByLevel(int levelId) const {
    if (levelId < 1) return 0;
    const int n = std::min(kLevelsIndexed, static_cast<int>(m_Levels.size()));
    for (int i = 0; i < n; ++i)
        if (m_Levels[static_cast<std::size_t>(i)].LevelID == levelId) return i;
    return n - 1;
}

const char* CRoomDataEx::GetLevelName(int levelId) {
    static const char* const kNames[] = {"[新手挑战赛]", "[初级挑战赛]", "[中级挑战赛]",
                                         "[高级挑战赛]", "[超级挑战赛]", "[终极挑战赛]"};
    return levelId >= 1 && levelId <= 6 ? kNames[levelId - 1] : "";
}

// With levels up to 2 open and unlocked, level 3 is unlockable when ClearLevel is 2 and locked
// when it is 1; level 4 is locked in both cases. OnLogin and OnUnlockLevel leave m_nOpenLevel
// equal to UnlockLevel, so the middle test matters only once the record's UnlockLevel has moved
// ahead.
enLEVEL_LOCK_STATUS CRoomDataEx::GetLevelLockStatus(int levelId) const {
    if (levelId < 1) return LEVEL_LOCKED;
    if (levelId <= m_nOpenLevel) return LEVEL_OPEN;
    const int unlocked = m_PlayerInfo.UnlockLevel;
    if (levelId <= unlocked) return LEVEL_UNLOCKABLE;
    // The next level becomes unlockable once every unlocked level is cleared.
    if (levelId - 1 == unlocked && unlocked == m_PlayerInfo.ClearLevel) return LEVEL_UNLOCKABLE;
    return LEVEL_LOCKED;
}

enLEVEL_GAME_STATUS CRoomDataEx::GetLevelGameStatus(int levelId) const {
    if (levelId == 0) return LEVEL_GAME_NONE;
    const tagPLAYER_INFO& p = m_PlayerInfo;
    // Only the level named in the record can be in play, and the hand bit counts only together
    // with the challenge bit.
    if (levelId != p.LevelID || !(p.Status & tz::kPlayerInChallenge)) return LEVEL_GAME_IDLE;
    return (p.Status & tz::kPlayerHandRunning) ? LEVEL_GAME_HAND : LEVEL_GAME_PLAYING;
}

// Takes the first unlockable level in list order among the indexed ones; 0 means there is none,
// which OnUnlockLevel relies on.
int CRoomDataEx::GetEnableUnlockLevel() const {
    const int n = std::min(kLevelsIndexed, static_cast<int>(m_Levels.size()));
    for (int i = 0; i < n; ++i) {
        const int id = m_Levels[static_cast<std::size_t>(i)].LevelID;
        if (GetLevelLockStatus(id) == LEVEL_UNLOCKABLE) return id;
    }
    return 0;
}

int CRoomDataEx::CalcDefaultLevel() const {
    const tagPLAYER_INFO& p = m_PlayerInfo;
    // A challenge under way takes precedence over the highest open level.
    if (p.LevelID > 0 && (p.Status & tz::kPlayerInChallenge)) return p.LevelID;
    return m_nOpenLevel;
}

int CRoomDataEx::GetAllSkillBaseInfos(tagSKILL_BASE_INFO* out, int max) const {
    return copyOut(m_SkillBases, out, max);
}

int CRoomDataEx::GetAllSkillInfos(tagSKILL_INFO* out) const {
    // Passes no max from the caller, so out must hold kMaxSkillInfos records: all of them are
    // zeroed, even for a short list.
    return copyOut(m_SkillInfos, out, kMaxSkillInfos);
}

int CRoomDataEx::GetAllRankRewards(int tab, tagRANK_REWARD* out, int max) const {
    if (!isTab(tab)) return 0;
    return copyOut(m_RankRewards[tab], out, max);
}

void CRoomDataEx::ResetRankInfo() {
    for (int t = 0; t < tz::kRankTabs; ++t) {
        // Marks the countdown as not yet known; TickRankSeconds lowers only positive values, so -1
        // stays -1 and a finished countdown stays 0.
        m_RankSeconds[t] = -1;
        m_RankRewards[t].clear();
    }
}

// The level is checked before the gold. For NeedLevel 5 and Price 300, level 4 gives -1 whatever
// the gold, level 5 with 200 gold gives -2, and level 5 with 300 gold gives 1. A null skill asks
// whether any listed skill can be raised and answers only 1 or 0.
int CRoomDataEx::ValidateLevelUp(const tagSKILL_INFO* skill, int userLevel, int gold) const {
    if (!skill) {
        for (const tagSKILL_INFO& s : m_SkillInfos)
            if (ValidateLevelUp(&s, userLevel, gold) == 1) return 1;
        return 0;
    }
    if (skill->NeedLevel == 0) return 0;
    if (userLevel < skill->NeedLevel) return -1;
    if (gold < skill->Price) return -2;
    return 1;
}

int CRoomDataEx::ValidateLevelUp(const tagSKILL_INFO* skill) const {
    // The session's user record must exist by now, since it is dereferenced without a test.
    const ::UserInfo& user = *Global::instance()->UserInfo;
    return ValidateLevelUp(skill, user.LevelID, user.Gold);
}

void CRoomDataEx::OnLogin(const LoginReply& reply) {
    m_RoomInfo = reply.room;
    m_PlayerInfo = reply.player;
    // A running hand counts as the current bout: a record with Bout 3 and the hand bit set is kept
    // as 4.
    if (m_PlayerInfo.Status & tz::kPlayerHandRunning) ++m_PlayerInfo.Bout;
    m_Coaches.clear();
    if (reply.hasCoach) InsertCoachInfo(reply.coach);
    m_Levels = reply.levels;
    m_ClearInfos = reply.clears;
    // The cut comes before the sort, so entries past kMaxSkillBases are dropped by their place in
    // the reply, not by their sort key.
    m_SkillBases.assign(reply.skills.begin(),
                        reply.skills.begin() + std::min<std::size_t>(reply.skills.size(), kMaxSkillBases));
    SortSkills(m_SkillBases);
    m_nOpenLevel = m_PlayerInfo.UnlockLevel;
    m_nCurCoachID = m_PlayerInfo.CoachID;
}

void CRoomDataEx::OnCoachList(const CoachListReply& reply) {
    m_nUnlockCoach = reply.unlocked;
    m_nTotalCoach = reply.total;
    m_Coaches = reply.coaches;
}

// Replaces the whole list; a null pointer or a count of 0 leaves it empty.
void CRoomDataEx::SetSkillInfos(const tagSKILL_INFO* skills, int n) {
    m_SkillInfos.clear();
    for (int i = 0; skills && i < n && i < kMaxSkillInfos; ++i) m_SkillInfos.push_back(skills[i]);
    SortSkills(m_SkillInfos);
}

bool CRoomDataEx::OnChances(const tagREFRESH_RESETCOUNT& record, int sessionUserId) {
    // A record for another user changes nothing, and false tells the caller so.
    if (record.UserID != sessionUserId) return false;
    m_PlayerInfo.Chances = record.Chances;
    std::memcpy(m_PlayerInfo.ChanceCopied, record.Copied, sizeof record.Copied);
    m_PlayerInfo.Days = record.Days;
    return true;
}

// Old bands go even when none are given.
void CRoomDataEx::SetRankRewards(int tab, int seconds, const tagRANK_REWARD* bands, int n) {
    if (!isTab(tab)) return;
    m_RankRewards[tab].clear();
    for (int i = 0; bands && i < n && i < kMaxRankRewards; ++i) m_RankRewards[tab].push_back(bands[i]);
    if (tab >= tz::kRankTabsWithSeconds) m_RankSeconds[tab] = seconds;
}

void CRoomDataEx::SetRankSeconds(int tab, int seconds) {
    if (isTab(tab)) m_RankSeconds[tab] = seconds;
}

void CRoomDataEx::TickRankSeconds() {
    for (int& s : m_RankSeconds)
        if (s > 0) --s;
}

int CRoomDataEx::OnUnlockLevel() {
    const int level = GetEnableUnlockLevel();
    if (level <= 0) return 0;
    // The record and m_nOpenLevel move together, so the level reads as open at once. The one after
    // it stays locked until ClearLevel catches up.
    m_PlayerInfo.UnlockLevel = level;
    m_nOpenLevel = level;
    return level;
}

tagPLAYER_INFO CRoomDataEx::BeginChallenge(const tagLEVEL_INFO& level) {
    // Copied before p changes the record in place, so the caller can restore it if the server
    // refuses the start.
    const tagPLAYER_INFO before = m_PlayerInfo;
    tagPLAYER_INFO& p = m_PlayerInfo;
    p.RankScore = 0;
    p.HP = level.StartHP;
    p.ComboWins = 0;
    p.MaxComboWins = 0;
    p.TotalWins = 0;
    p.RP = level.StartRP;
    p.Bout = 1;
    return before;
}

}  // namespace GameTZ
