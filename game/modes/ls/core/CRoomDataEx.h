// The League room's data, kept by the room scene for the whole stay in the mode: the own player, the
// season, the coaches, the matches, the reward table and the rankings the web service gave.
#pragma once

#include <map>
#include <vector>

#include "game/modes/ls/core/LSReaders.h"
#include "game/modes/ls/core/LeagueClock.h"

namespace GameLS {

// A plain holder owned by the room scene by value; the table reads and writes it through the room.
class CRoomDataEx {
public:
    // Removes a kept coach with the same id, then appends the record.
    void InsertCoachInfo(const tagCOACH_INFO& coach);
    // Zero-fills max records of out, then copies the coaches of that user, at most max; answers how many.
    int GetAllCoachInfos(int userId, tagCOACH_INFO* out, int max) const;
    // The kept coach of that id, else an all-zero record.
    tagCOACH_INFO GetCoachInfo(int coachId) const;

    void InsertMatchInfo(const tagMATCH_INFO& match);
    // The match of that id, else all zero.
    tagMATCH_INFO GetMatchInfo(int matchId) const;
    // Its position in the list, -1 when absent.
    int GetMatchIndex(int matchId) const;
    // Zero-fills and fills out when given (a null out only counts); at most max.
    int GetAllMatchInfos(tagMATCH_INFO* out, int max) const;

    void InsertRewardItems(const tagREWARD_ITEM& item);
    // The rows of that group and kind in list order, at most max; a null out only counts.
    int GetAllRewardItems(int group, unsigned long kind, tagREWARD_ITEM* out, int max) const;
    // The phone credit of the group's first rank row (the match card's prize), 0 without one.
    int FirstRankTeleFee(int group) const;
    // The match information's rows: the group's rank rows (at most kMaxRewardRows), then its base row when
    // that asks for games; kMaxRankRows in all, so a full group keeps its base row.
    std::vector<tagREWARD_ITEM> MatchInfoRows(int group) const;
    // The club-title reward the bar offers: the group's last club-title row for the title 4 bound; all
    // zero without one.
    tagREWARD_ITEM ClubTitleReward(int group) const;
    // The stamina offers of a group: its potion rows as {sub-kind, price}, at most kMaxRewardRows.
    std::vector<tagDRUG_INFO> PotionOffers(int group) const;

    // Append the row and mark the list loaded; a club row of the player's own club is also put at the
    // front, so that it heads the list and stands again at its rank.
    void InsertLeagueReward(const tagLEAGUE_REWARD& row);
    void InsertLeagueClubRank(const tagLEAGUE_CLUB_RANK& row);
    void InsertLeagueUserRank(const tagLEAGUE_USER_RANK& row);
    // A web reply replaces its list: emptied before its rows come.
    void ClearLeagueRewards() { m_LeagueRewards.clear(); }
    void ClearLeagueClubRanks() { m_LeagueClubRanks.clear(); }
    void ClearLeagueUserRanks() { m_LeagueUserRanks.clear(); }
    // Copy at most kMaxRewardRows rewards, kMaxRankRows club and user rows; answer how many.
    int GetLeagueRewards(tagLEAGUE_REWARD* out) const;
    int GetLeagueClubRanks(tagLEAGUE_CLUB_RANK* out) const;
    int GetLeagueUserRanks(tagLEAGUE_USER_RANK* out) const;

    // Store a match's list, replacing an earlier one; an empty list for a match that has none (the caller
    // then asks the web service).
    void InsertMatchClubRank(int matchId, const std::vector<tagMATCH_CLUB_RANK>& rows);
    void InsertMatchUserRank(int matchId, const std::vector<tagMATCH_USER_RANK>& rows);
    const std::vector<tagMATCH_CLUB_RANK>& GetMatchClubRanks(int matchId) const;
    const std::vector<tagMATCH_USER_RANK>& GetMatchUserRanks(int matchId) const;
    // Appends a match club row; the player's own club's row goes to the front as well.
    void AppendMatchClubRow(std::vector<tagMATCH_CLUB_RANK>& rows, const tagMATCH_CLUB_RANK& row) const;

    // The login's own record, and its coach kept when it names one.
    void OnLogin(const LoginReply& reply);
    // The coach places; the kept coaches replaced by the list's.
    void OnCoachList(const CoachListReply& reply);
    // The clock reset to the server's time; with a season, its block and the matches replaced, sorted by
    // start. False for no season: the matches stay as they were (the room then shows the season's end).
    bool OnLeagueInfo(const LeagueInfoReply& reply, CLeagueClock& clock);
    // The reward list replaced by the table's rows.
    void OnRewardTable(const std::vector<tagREWARD_ITEM>& rows);
    // The reply's figures into the own record, which is now in a match.
    void OnEnterMatch(const tagS_ENTER_MATCH& reply);
    // Out of the match and of any game entered.
    void OnLeaveMatch();
    // The coach after loading: the match's, else the stored setting's when the player has it, else the
    // player's only coach; 0 for none.
    int DefaultCoach(int storedCoachId) const;

    tagPLAYER_INFO m_PlayerInfo{};
    tagLEAGUE_INFO m_LeagueInfo{};
    int m_nUnlockCoach = 0;  // coach places unlocked and in all
    int m_nTotalCoach = 0;
    int m_nCurCoachID = 0;  // the coach chosen for the League, 0 none
    std::vector<tagMATCH_INFO> m_Matches;
    std::vector<tagREWARD_ITEM> m_RewardItems;
    // The season tables the web service gave; a second request for a loaded one is answered from memory.
    bool m_bLeagueRewardsLoaded = false;
    bool m_bLeagueClubRanksLoaded = false;
    bool m_bLeagueUserRanksLoaded = false;
    std::vector<tagLEAGUE_REWARD> m_LeagueRewards;
    std::vector<tagLEAGUE_CLUB_RANK> m_LeagueClubRanks;
    std::vector<tagLEAGUE_USER_RANK> m_LeagueUserRanks;
    std::vector<tagCOACH_INFO> m_Coaches;
    std::map<int, std::vector<tagMATCH_CLUB_RANK>> m_MatchClubRanks;
    std::map<int, std::vector<tagMATCH_USER_RANK>> m_MatchUserRanks;
};

}  // namespace GameLS
