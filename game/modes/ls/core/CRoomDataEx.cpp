// The League room's data: the kept lists, their lookups, and what each reply changes in them.
#include "game/modes/ls/core/CRoomDataEx.h"

#include <algorithm>
#include <cstring>

namespace GameLS {

// Keeps the League room's lists in memory and changes them as replies arrive. The On* handlers
// take the checked replies, and the Insert* methods add single rows or store a match's list. The
// lookups hand out copies, apart from the per-match rankings, which come back by reference. A miss
// is answered with an all-zero record, -1, 0 or an empty list. The player record is shared state:
// its ClubID decides which ranking rows are also put first, and its UserID and CoachID steer the
// choice of coach, so a login should come before either is relied on.
void CRoomDataEx::InsertCoachInfo(const tagCOACH_INFO& coach) {
    m_Coaches.erase(std::remove_if(m_Coaches.begin(), m_Coaches.end(),
                                   [&coach](const tagCOACH_INFO& c) { return c.CoachID == coach.CoachID; }),
                    m_Coaches.end());
    m_Coaches.push_back(coach);
}

int CRoomDataEx::GetAllCoachInfos(int userId, tagCOACH_INFO* out, int max) const {
    if (!out || max <= 0) return 0;
    // All max records are cleared, not just those filled, so out must have room for max even when
    // the user has fewer coaches.
    std::memset(out, 0, sizeof(tagCOACH_INFO) * static_cast<std::size_t>(max));
    int n = 0;
    for (const tagCOACH_INFO& c : m_Coaches)
        if (c.UserID == userId && n < max) out[n++] = c;
    return n;
}

tagCOACH_INFO CRoomDataEx::GetCoachInfo(int coachId) const {
    for (const tagCOACH_INFO& c : m_Coaches)
        if (c.CoachID == coachId) return c;
    return tagCOACH_INFO{};
}

void CRoomDataEx::InsertMatchInfo(const tagMATCH_INFO& match) {
    // Appended at the end whatever its start time; only OnLeagueInfo sorts the list.
    m_Matches.push_back(match);
}

tagMATCH_INFO CRoomDataEx::GetMatchInfo(int matchId) const {
    const int i = GetMatchIndex(matchId);
    return i >= 0 ? m_Matches[static_cast<std::size_t>(i)] : tagMATCH_INFO{};
}

int CRoomDataEx::GetMatchIndex(int matchId) const {
    // The first match with the id wins if the list holds it twice.
    for (std::size_t i = 0; i < m_Matches.size(); ++i)
        if (m_Matches[i].MatchID == matchId) return static_cast<int>(i);
    return -1;
}

int CRoomDataEx::GetAllMatchInfos(tagMATCH_INFO* out, int max) const {
    // The count is held between 0 and the list's size: 5 matches with max 3 give 3, and a negative
    // max gives 0. A null out gets this capped count too, not the full size.
    const int n = std::max(0, std::min(max, static_cast<int>(m_Matches.size())));
    if (out) {
        std::memset(out, 0, sizeof(tagMATCH_INFO) * static_cast<std::size_t>(std::max(0, max)));
        std::copy(m_Matches.begin(), m_Matches.begin() + n, out);
    }
    return n;
}

void CRoomDataEx::InsertRewardItems(const tagREWARD_ITEM& item) {
    m_RewardItems.push_back(item);
}

int CRoomDataEx::GetAllRewardItems(int group, unsigned long kind, tagREWARD_ITEM* out, int max) const {
    int n = 0;
    for (const tagREWARD_ITEM& r : m_RewardItems) {
        // Tested before the row is looked at, so a max of 0 or less answers 0 and out is never
        // written past max.
        if (n >= max) break;
        // The kind goes through unsigned before it is widened, so a negative one is not
        // sign-extended where unsigned long has 64 bits and still equals the same 32-bit value
        // from the caller.
        if (r.Group != group || static_cast<unsigned long>(static_cast<unsigned>(r.Kind)) != kind) continue;
        if (out) out[n] = r;
        ++n;
    }
    return n;
}

int CRoomDataEx::FirstRankTeleFee(int group) const {
    tagREWARD_ITEM first{};
    // With a max of 1 the search stops at the first rank row, so list order decides which prize is
    // shown.
    return GetAllRewardItems(group, kRewardRank, &first, 1) == 1 ? first.TeleFee : 0;
}

std::vector<tagREWARD_ITEM> CRoomDataEx::MatchInfoRows(int group) const {
    // Sized to the full bound first because GetAllRewardItems writes through the raw pointer; the
    // resize then cuts the vector to the rows really found.
    std::vector<tagREWARD_ITEM> rows(kMaxRewardRows);
    rows.resize(static_cast<std::size_t>(GetAllRewardItems(group, kRewardRank, rows.data(), kMaxRewardRows)));
    tagREWARD_ITEM base{};
    if (GetAllRewardItems(group, kRewardBase, &base, 1) == 1 && base.Param > 0) rows.push_back(base);
    return rows;
}

tagREWARD_ITEM CRoomDataEx::ClubTitleReward(int group) const {
    constexpr int kTitleBound = 4;
    tagREWARD_ITEM found{};
    // The loop runs to the end without a break, so a later matching row replaces an earlier one.
    for (const tagREWARD_ITEM& r : m_RewardItems)
        if (r.Group == group && r.Kind == kRewardClubTitle && r.SubKind == kTitleBound) found = r;
    return found;
}

std::vector<tagDRUG_INFO> CRoomDataEx::PotionOffers(int group) const {
    std::vector<tagREWARD_ITEM> rows(kMaxRewardRows);
    rows.resize(
        static_cast<std::size_t>(GetAllRewardItems(group, kRewardPotion, rows.data(), kMaxRewardRows)));
    std::vector<tagDRUG_INFO> offers;
    for (const tagREWARD_ITEM& r : rows) offers.push_back({r.SubKind, r.Param});
    return offers;
}

void CRoomDataEx::InsertLeagueReward(const tagLEAGUE_REWARD& row) {
    m_LeagueRewards.push_back(row);
    m_bLeagueRewardsLoaded = true;
}

void CRoomDataEx::InsertLeagueClubRank(const tagLEAGUE_CLUB_RANK& row) {
    // The club's row goes in twice: rows A, B, Own arriving in that order end as Own, A, B, Own.
    // The test against 0 keeps a player without a club from matching a row whose club id is 0.
    if (m_PlayerInfo.ClubID != 0 && row.ClubID == m_PlayerInfo.ClubID)
        m_LeagueClubRanks.insert(m_LeagueClubRanks.begin(), row);
    m_LeagueClubRanks.push_back(row);
    m_bLeagueClubRanksLoaded = true;
}

void CRoomDataEx::InsertLeagueUserRank(const tagLEAGUE_USER_RANK& row) {
    m_LeagueUserRanks.push_back(row);
    m_bLeagueUserRanksLoaded = true;
}

namespace {

// Shared by the three season getters. The rest of out is not cleared, so only the returned number
// of records may be read, and out needs room for the getter's whole bound.
template <typename T>
int copyAtMost(const std::vector<T>& rows, T* out, int max) {
    const int n = std::min(max, static_cast<int>(rows.size()));
    if (out) std::copy(rows.begin(), rows.begin() + n, out);
    return n;
}

}  // namespace

int CRoomDataEx::GetLeagueRewards(tagLEAGUE_REWARD* out) const {
    return copyAtMost(m_LeagueRewards, out, kMaxRewardRows);
}

int CRoomDataEx::GetLeagueClubRanks(tagLEAGUE_CLUB_RANK* out) const {
    return copyAtMost(m_LeagueClubRanks, out, kMaxRankRows);
}

int CRoomDataEx::GetLeagueUserRanks(tagLEAGUE_USER_RANK* out) const {
    return copyAtMost(m_LeagueUserRanks, out, kMaxRankRows);
}

void CRoomDataEx::InsertMatchClubRank(int matchId, const std::vector<tagMATCH_CLUB_RANK>& rows) {
    // The whole list is replaced, so rows of an earlier reply do not mix with the new ones. An
    // empty list stored here looks the same to the getter as a match never stored.
    m_MatchClubRanks[matchId] = rows;
}

void CRoomDataEx::InsertMatchUserRank(int matchId, const std::vector<tagMATCH_USER_RANK>& rows) {
    m_MatchUserRanks[matchId] = rows;
}

const std::vector<tagMATCH_CLUB_RANK>& CRoomDataEx::GetMatchClubRanks(int matchId) const {
    // Static, so the reference handed out for an unknown match stays valid after the return.
    static const std::vector<tagMATCH_CLUB_RANK> kNone;
    const auto it = m_MatchClubRanks.find(matchId);
    return it != m_MatchClubRanks.end() ? it->second : kNone;
}

const std::vector<tagMATCH_USER_RANK>& CRoomDataEx::GetMatchUserRanks(int matchId) const {
    static const std::vector<tagMATCH_USER_RANK> kNone;
    const auto it = m_MatchUserRanks.find(matchId);
    return it != m_MatchUserRanks.end() ? it->second : kNone;
}

void CRoomDataEx::AppendMatchClubRow(std::vector<tagMATCH_CLUB_RANK>& rows,
                                     const tagMATCH_CLUB_RANK& row) const {
    if (m_PlayerInfo.ClubID != 0 && row.ClubID == m_PlayerInfo.ClubID) rows.insert(rows.begin(), row);
    rows.push_back(row);
}

void CRoomDataEx::OnLogin(const LoginReply& reply) {
    m_PlayerInfo = reply.player;
    // Added by id beside the coaches already kept; only OnCoachList empties the list.
    if (reply.hasCoach) InsertCoachInfo(reply.coach);
}

void CRoomDataEx::OnCoachList(const CoachListReply& reply) {
    m_nUnlockCoach = reply.unlocked;
    m_nTotalCoach = reply.total;
    // Emptied first so that coaches missing from the reply disappear. An id that comes twice is
    // kept once, with its later record.
    m_Coaches.clear();
    for (const tagCOACH_INFO& c : reply.coaches) InsertCoachInfo(c);
}

bool CRoomDataEx::OnLeagueInfo(const LeagueInfoReply& reply, CLeagueClock& clock) {
    // Done before the season is looked at, so the clock follows the server even when the season is
    // over.
    clock.Reset(reply.serverTime);
    if (reply.seasonOver) return false;
    m_LeagueInfo = reply.league;
    m_Matches.assign(reply.matches.begin(),
                     reply.matches.begin() + std::min<std::size_t>(reply.matches.size(), kMaxMatches));
    // Stable, so matches that SortMatchInfo ranks as equal keep the order of the reply.
    std::stable_sort(m_Matches.begin(), m_Matches.end(), SortMatchInfo);
    return true;
}

void CRoomDataEx::OnRewardTable(const std::vector<tagREWARD_ITEM>& rows) {
    m_RewardItems = rows;
}

void CRoomDataEx::OnEnterMatch(const tagS_ENTER_MATCH& r) {
    tagPLAYER_INFO& p = m_PlayerInfo;
    p.MatchID = r.MatchID;
    p.ClubID = r.ClubID;
    p.CoachID = r.CoachID;
    p.RankScore = r.RankScore;
    p.HP = r.HP;
    p.RP = r.RP;
    p.ComboWins = r.ComboWins;
    p.Copied112 = r.Copied112;
    p.Copied100 = r.Copied100;
    p.GameCount = r.GameCount;
    p.WinCount = r.WinCount;
    p.Copied88 = r.Copied88;
    p.Copied84 = r.Copied84;
    // The reply's figures overwrite the record field by field, but the status only gains this bit
    // and keeps its others.
    p.Status |= GameLS::ls::kPlayerInMatch;
}

void CRoomDataEx::OnLeaveMatch() {
    // Only the two status bits go; the match, club and coach ids and the figures of the last match
    // stay in the record.
    m_PlayerInfo.Status &= ~(GameLS::ls::kPlayerInMatch | GameLS::ls::kPlayerEntered);
}

// With no match coach, own coaches 3 and 7 and a stored 7 give 7; coaches 3 and 5 with the same
// setting give 0, since neither is the only one; coach 3 alone gives 3.
int CRoomDataEx::DefaultCoach(int storedCoachId) const {
    if (m_PlayerInfo.CoachID > 0) return m_PlayerInfo.CoachID;
    const int own = m_PlayerInfo.UserID;
    int mine = 0, only = 0;
    for (const tagCOACH_INFO& c : m_Coaches) {
        // Ids of 0 or less are passed over, so a stored setting of 0 cannot match an empty record.
        if (c.UserID != own || c.CoachID <= 0) continue;
        if (c.CoachID == storedCoachId) return storedCoachId;
        ++mine;
        only = c.CoachID;
    }
    return mine == 1 ? only : 0;
}

}  // namespace GameLS
