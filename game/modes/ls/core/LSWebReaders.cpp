// The League's web answers read row by row.
#include "game/modes/ls/core/LSWebReaders.h"

#include "engine/base/Log.h"
#include "game/modes/ls/core/CRoomDataEx.h"
#include "game/session/CCoachInfo.h"
#include "game/session/WebService.h"
#include "game/session/JsonRead.h"

namespace GameLS {

namespace {

// The rows of an array answer, at most max of them, each built by row; false when data is no array.
template <typename T, typename Row>
bool readRows(const char* what, const Json::Value& data, int max, std::vector<T>& out, Row row) {
    // A wrong answer type returns before anything is built, so a caller that ignores the result
    // still shows the rows it had.
    if (!data.isArray()) {
        eng::log("GameLS: the %s answer is not a list; it is left out", what);
        return false;
    }
    const Json::ArrayIndex n = jsr::arraySize(data);
    // This only reports the surplus; the cut itself is the second bound of the loop below. With
    // max 3 and an answer of 5 rows, rows 0 to 2 are read and the log names both numbers.
    if (n > static_cast<Json::ArrayIndex>(max))
        eng::log("GameLS: the %s answer has %u rows; the first %d are kept", what, n, max);
    // Rows gather in a local list, so out is replaced in one step at the end and never holds a mix
    // of old and new rows. An empty array is a valid answer: it empties out and returns true.
    std::vector<T> rows;
    for (Json::ArrayIndex i = 0; i < n && i < static_cast<Json::ArrayIndex>(max); ++i) {
        // Value-initialised for each row, because a row reader may leave fields unset;
        // ReadMatchUserRanks does so for a row without a prize, and nothing of the previous row
        // may show there.
        T r{};
        row(data[i], static_cast<int>(i), r);
        rows.push_back(r);
    }
    out.swap(rows);
    return true;
}

}  // namespace

bool ReadLeagueRewards(const Json::Value& data, std::vector<tagLEAGUE_REWARD>& out) {
    return readRows("season reward", data, kMaxRewardRows, out,
                    [](const Json::Value& v, int i, tagLEAGUE_REWARD& r) {
                        // The place in the answer, from 0, becomes the row's number, so the order
                        // of the JSON array carries meaning and must survive up to here. The
                        // ranking readers ignore i and take the server's "Rank" instead.
                        r.Index = i;
                        r.Param = jsr::getInt(v, "Param");
                        r.Point = jsr::getInt(v, "Point");
                        r.Gold = jsr::getInt(v, "Gold");
                        r.Medal = jsr::getInt(v, "Medal");
                        r.Price = jsr::getInt(v, "Price");
                        r.TeleFee = jsr::getInt(v, "TeleFee");
                        r.Diamond = jsr::getInt(v, "Diamond");
                    });
}

bool ReadLeagueClubRanks(const Json::Value& data, std::vector<tagLEAGUE_CLUB_RANK>& out) {
    return readRows("season club ranking", data, kMaxRankRows, out,
                    [](const Json::Value& v, int, tagLEAGUE_CLUB_RANK& r) {
                        r.Rank = jsr::getInt(v, "Rank");
                        r.ClubID = jsr::getInt(v, "ClubID");
                        r.MemberCount = jsr::getInt(v, "MemberCount");
                        r.JoinCount = jsr::getInt(v, "JoinCount");
                        r.ClubPoint = jsr::getInt(v, "ClubPoint");
                        r.Trend = jsr::getInt(v, "Trend");
                    });
}

bool ReadLeagueUserRanks(const Json::Value& data, std::vector<tagLEAGUE_USER_RANK>& out) {
    return readRows("season user ranking", data, kMaxRankRows, out,
                    [](const Json::Value& v, int, tagLEAGUE_USER_RANK& r) {
                        r.Rank = jsr::getInt(v, "Rank");
                        r.AvatarID = jsr::getInt(v, "AvatarID");
                        // The limit comes from the record's own array, so it follows a change of
                        // the field's size; it would be wrong if NickName became a pointer.
                        jsr::copyText(r.NickName, sizeof r.NickName, jsr::getText(v, "NickName"));
                        r.ClubID = jsr::getInt(v, "ClubID");
                        r.JoinMatchCount = jsr::getInt(v, "JoinMatchCount");
                        r.Point = jsr::getInt(v, "Point");
                    });
}

bool ReadMatchClubRanks(const Json::Value& data, std::vector<tagMATCH_CLUB_RANK>& out) {
    return readRows("match club ranking", data, kMaxRankRows, out,
                    [](const Json::Value& v, int, tagMATCH_CLUB_RANK& r) {
                        r.Rank = jsr::getInt(v, "Rank");
                        r.ClubID = jsr::getInt(v, "ClubID");
                        r.MemberCount = jsr::getInt(v, "MemberCount");
                        r.JoinCount = jsr::getInt(v, "JoinCount");
                        r.ClubPoint = jsr::getInt(v, "ClubPoint");
                    });
}

bool ReadMatchUserRanks(const Json::Value& data, std::vector<tagMATCH_USER_RANK>& out) {
    return readRows("match user ranking", data, kMaxRankRows, out,
                    [](const Json::Value& v, int, tagMATCH_USER_RANK& r) {
                        r.Rank = jsr::getInt(v, "Rank");
                        jsr::copyText(r.NickName, sizeof r.NickName, jsr::getText(v, "NickName"));
                        r.ClubID = jsr::getInt(v, "ClubID");
                        r.Score = jsr::getInt(v, "Score");
                        // The coach is a nested object of the row, so its keys are looked up in
                        // that object and not in v.
                        const Json::Value& coach = jsr::member(v, "CoachInfo");
                        r.Coach.CoachID = jsr::getInt(coach, "CoachID");
                        r.Coach.CoachAvatarID = jsr::getInt(coach, "CoachAvatarID");
                        r.Coach.CoachQuarlity = jsr::getInt(coach, "CoachQuarlity");
                        r.Coach.CoachRare = jsr::getInt(coach, "CoachRare");
                        const Json::Value& award = jsr::member(v, "AwardBox");
                        // This return leaves the lambda for one row only: readRows still keeps the
                        // row, with its rank, name, score and coach, and its Award stays as
                        // initialised. The award must therefore remain the last thing read, since
                        // a field added below would be skipped for rows without a prize.
                        if (jsr::member(award, "Prize").isNull()) return;
                        r.Award.Point = jsr::getInt(award, "Point");
                        r.Award.Gold = jsr::getInt(award, "Gold");
                        r.Award.Medal = jsr::getInt(award, "Medal");
                        r.Award.CoachTempQuarlity = jsr::getInt(award, "CoachTempQuarlity");
                        r.Award.Price = jsr::getInt(award, "Price");
                        r.Award.TeleFee = jsr::getInt(award, "TeleFee");
                        r.Award.Diamond = jsr::getInt(award, "Diamond");
                    });
}

std::string CoachInfoAddress(int coachId) {
    // The texts behind both c_str() calls need to live only until format returns, so the calls
    // belong inside this one expression and not in stored pointers.
    return web::format("%s/Coach/GetCoachInfo?sign=%s&coachID=%d", web::address().c_str(),
                       web::sign().c_str(), coachId);
}

bool KeepCoachAnswer(const Json::Value& answer, CRoomDataEx& data, tagCOACH_INFO& out, const char* who) {
    // The record is read into a local first, so an answer that fails halfway changes neither out
    // nor the room data.
    tagCOACH_INFO coach{};
    if (!ReadCoachRecord(answer, coach)) {
        eng::log("%s: the coach answer builds no coach", who);
        return false;
    }
    // Reached only with a record that ReadCoachRecord accepted; the room data and out then receive
    // the same coach.
    data.InsertCoachInfo(coach);
    out = coach;
    return true;
}

}  // namespace GameLS
