// Readers of the League's web-service answers (the season's rewards and rankings, a match's result
// rankings): each row from its JSON keys, within the list a dialog keeps.
#pragma once

#include <string>
#include <vector>

#include <json/value.h>

#include "game/modes/ls/core/LSRecords.h"

namespace GameLS {

// Each answers false, with a log line, when data is not the array its answer is, and leaves out then as
// it was. Rows past kMaxRewardRows (rewards) or kMaxRankRows (rankings) are left out with a log line;
// missing or mistyped keys read 0; nicknames are cut to 31 bytes at a UTF-8 character boundary.
// The reward rows are numbered by their place in the answer.
bool ReadLeagueRewards(const Json::Value& data, std::vector<tagLEAGUE_REWARD>& out);
bool ReadLeagueClubRanks(const Json::Value& data, std::vector<tagLEAGUE_CLUB_RANK>& out);
bool ReadLeagueUserRanks(const Json::Value& data, std::vector<tagLEAGUE_USER_RANK>& out);
bool ReadMatchClubRanks(const Json::Value& data, std::vector<tagMATCH_CLUB_RANK>& out);
// A row's award is read only when its "AwardBox" names a "Prize".
bool ReadMatchUserRanks(const Json::Value& data, std::vector<tagMATCH_USER_RANK>& out);

class CRoomDataEx;

// A coach's whole record at the web service (the room's and the table's HTTP request type 5).
std::string CoachInfoAddress(int coachId);
// The answer to CoachInfoAddress read into out and kept in the room data, where both scenes look first;
// false, with a log line naming who asked, when it is no coach record (nothing kept).
bool KeepCoachAnswer(const Json::Value& answer, CRoomDataEx& data, tagCOACH_INFO& out, const char* who);

}  // namespace GameLS
