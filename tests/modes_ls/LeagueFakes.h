// Fake League room and table for the handler's tests: every call recorded as a line of text.
#pragma once

#include <string>

#include "game/modes/ls/core/LeagueScenes.h"
#include "tests/table/ProtocolKit.h"

namespace lstest {

// Base: the table protocol's recording room or table; League: the mode's interface it answers too.
template <typename Base, typename League>
class LeagueRecording : public Base, public League {
public:
    // The log belongs to a base that depends on the template parameter, so it is found only
    // through this->. Room and table write the same words, and a test tells them apart by whose
    // log holds the line.
    void RES_LeaveMatch() override { this->log.push_back("left match"); }
    void NTF_RankReward(GameLS::tagLS_RANK_REWARD* r) override {
        this->log.push_back("reward " + std::to_string(r->Rank));
    }
};

// Records a count or an id from each reply, enough to show that the body was read and reached the
// room.
class FakeLeagueRoom : public LeagueRecording<tabletest::FakeRoom, GameLS::ILeagueRoomScene> {
public:
    void RES_GetCoachList(const GameLS::CoachListReply& list) override {
        log.push_back("coaches " + std::to_string(list.coaches.size()));
    }
    void RES_GetLeagueInfo(const GameLS::LeagueInfoReply& info) override {
        // The season flag wins over the list: a finished season logs "season over" and its match
        // count is not written.
        log.push_back(info.seasonOver ? "season over" : "matches " + std::to_string(info.matches.size()));
    }
    void RES_GetRewardTable(const std::vector<GameLS::tagREWARD_ITEM>& rows) override {
        log.push_back("rewards " + std::to_string(rows.size()));
    }
    void RES_EnterMatch(GameLS::tagS_ENTER_MATCH* r) override {
        log.push_back("entered match " + std::to_string(r->MatchID));
    }
};

// Covers what the League adds to the table; the log itself comes from the base fake, so shared and
// League calls stand in one order.
class FakeLeagueTable : public LeagueRecording<tabletest::FakeTable, GameLS::ILeagueTableScene> {
public:
    void RES_EnterGame() override { log.push_back("entered game"); }
    void NTF_GameDXXW(GameLS::tagGAME_TABLE_INFO* t, GameLS::tagPLAYER_INFO* players,
                      tagCOACH_INFO* coaches) override {
        // Takes one field from each of the three blocks, and from different places in the arrays,
        // so a block read at a wrong offset changes the line. A good body gives "restore 1 2 30"
        // for turn chair, third player's chair and first coach.
        log.push_back("restore " + std::to_string(t->TurnChair) + " " + std::to_string(players[2].Chair) +
                      " " + std::to_string(coaches[0].CoachID));
    }
    void OnShowHPLow() override { log.push_back("stamina low"); }
    void RES_BuyDrug(int hp) override { log.push_back("potion " + std::to_string(hp)); }
    // Uses only the count, so an empty list is fine here and logs "users 0".
    void RES_GetGameUserRankList(GameLS::tagGAME_USER_RANK*, int n) override {
        log.push_back("users " + std::to_string(n));
    }
    void RES_GetGameClubRankList(GameLS::tagGAME_CLUB_RANK* rows, int n) override {
        // Reads the first row as well, so it must be called with at least one row. The expected
        // "clubs 3 own 3" has the own club in front.
        log.push_back("clubs " + std::to_string(n) + " own " + std::to_string(rows[0].ClubID));
    }
    void RES_GetGoodsList(GameLS::tagGOODS_PARAM*, int n) override {
        log.push_back("goods " + std::to_string(n));
    }
    void RES_GetUserGoods(GameLS::tagUSER_GOODS*, int n) override {
        log.push_back("owned " + std::to_string(n));
    }
    // Logs the diamonds left in the wealth that came with the reply, which shows that its body was
    // read.
    void RES_BuyGoods(tagWEALTH* w) override { log.push_back("card bought " + std::to_string(w->Diamond)); }
    void RES_UseGoods() override { log.push_back("card used"); }
    void NTF_GameStart(GameLS::tagGAME_START_INFO* s, GameLS::tagPLAYER_INFO* players,
                       tagCOACH_INFO* coaches) override {
        // Probes the second player and the third coach, again to catch a shifted array: the
        // expected line is "start 2 4242 32".
        log.push_back("start " + std::to_string(s->TurnChair) + " " + std::to_string(players[1].UserID) +
                      " " + std::to_string(coaches[2].CoachID));
    }
    void NTF_GameWin(GameLS::tagGAME_WIN_RESULT* r) override {
        log.push_back("win " + std::to_string(r->MatchRank));
    }
    void NTF_GetUserRank(GameLS::tagS_GET_USER_RANK* r) override {
        log.push_back("live rank " + std::to_string(r->ClubRank));
    }
};

}  // namespace lstest
