// Fixture of the League table's tests: the shared linked table fixture with the League server, the table
// pushed over a stand-in League room, and the League's hand steps.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "game/app/GameDelegate.h"
#include "game/modes/ls/LSMode.h"
#include "game/modes/ls/core/CGameDataEx.h"
#include "game/modes/ls/core/CGameNotifyEx.h"
#include "game/modes/ls/table/CGameSceneEx.h"
#include "game/table/room/CRoomScene.h"
#include "tests/table/LinkedTableFixture.h"

namespace lstable {

constexpr const char* kKey = "00112233445566778899aabbccddeeff";
constexpr int kUid = 4242;
constexpr int kClub = 3;
constexpr int kCost = 10;

// The League room under the table: its data, and what the table asked of it.
class FakeLeagueRoom : public tabletest::LoggedRoom<GameLS::CGameNotifyEx>, public GameLS::ILeagueTableRoom {
public:
    FakeLeagueRoom() : LoggedRoom(GAME_TYPE_LS) {}
    GameLS::CRoomDataEx& GetRoomDataEx() override { return data; }
    tagCOACH_INFO* GetStartCoach() override { return &coach; }
    GameLS::tagMATCH_INFO* GetStartMatch() override { return &match; }
    void SetShowMatchResult(bool show) override { log.push_back(show ? "match result" : "no match result"); }
    void ReloadMatchItem() override { log.push_back("reload matches"); }

    GameLS::CRoomDataEx data;
    tagCOACH_INFO coach{};
    GameLS::tagMATCH_INFO match{};
};

using tabletest::Request;

class LeagueTableTest : public tabletest::LinkedTableFixture {
protected:
    void SetUp() override {
        StartDirector("ddz_ls_table");
        Global::instance()->UserInfo->ClubID = kClub;
        ConnectPeer("league_peer.py", notify());
        if (HasFatalFailure()) return;
        installGameModes({GameLS::Mode()});
        room = new FakeLeagueRoom();
        room->data.m_PlayerInfo = Player();
        room->match = Match();
        room->coach.UserID = kUid;
        room->coach.CoachID = 7;
        // The match's potions: two offers of 30 and 60 stamina.
        for (int i = 0; i < 2; ++i) {
            GameLS::tagREWARD_ITEM potion{};
            potion.Kind = GameLS::kRewardPotion;
            potion.Group = 1;
            potion.SubKind = 30 * (i + 1);
            potion.Param = 5 * (i + 1);
            room->data.InsertRewardItems(potion);
        }
    }
    void ReleaseRoom() override {
        if (room) room->release();
        room = nullptr;
    }

    static GameLS::CGameNotifyEx* notify() { return Singleton<GameLS::CGameNotifyEx>::instance(); }

    static GameLS::tagPLAYER_INFO Player() {
        GameLS::tagPLAYER_INFO p{};
        p.UserID = kUid;
        std::strcpy(p.NickName, "Player");
        p.ClubID = kClub;
        p.MatchID = 1;
        p.HP = 100;
        p.RP = 50;
        p.RankScore = 1000;
        p.Status = GameLS::ls::kPlayerInMatch;
        return p;
    }
    static GameLS::tagMATCH_INFO Match() {
        GameLS::tagMATCH_INFO m{};
        m.MatchID = 1;
        m.RewardGroup = 1;
        m.HandHP = kCost;
        m.MaxHP = 100;
        m.RankGames = 3;
        m.Start.Set(20260101120000LL);
        m.End.Set(20260101133000LL);
        return m;
    }

    // The room below, the table pushed over it and entered.
    GameLS::CGameSceneEx* pushTable() { return pushOverRoom(GAME_TYPE_LS, room) ? table() : nullptr; }
    GameLS::CGameSceneEx* table() { return runningTable<GameLS::CGameSceneEx>(); }

    // Requests that go out with no answer awaited: the pulse, the live rank and the notes.
    static bool background(int msg) {
        return msg == table::kMsgPulse || msg == GameLS::ls::kMsgLiveRank || msg == table::kMsgClientNote;
    }
    bool aside(const Request& r) override { return background(r.msg); }
    // The start push: the own seat at chair 0 with the hand, first to bid.
    static std::string startPush(const std::vector<int>& hand, int stamina = 100, int played = 0) {
        return "push 211028 startpush p0.uid=" + std::to_string(kUid) +
               " p0.played=" + std::to_string(played) + " p0.wins=" + std::to_string(played) +
               " p0.chair=0 p0.name=Player p0.club=3 p0.flags=0x2000 p0.score=1000 p0.stamina=" +
               std::to_string(stamina) + " start.turn=0 start.stamina=" + std::to_string(stamina) +
               " start.luck=50 start.hand=" + cards(hand);
    }

    bool ownPlayTurn() { return LinkedTableFixture::ownPlayTurn(table()); }

    // Entered (5000 answered 210200) and the start pushed: the deal until the own bid buttons show.
    // played: the games the server counts so far (all won).
    void enterAndStart(const std::vector<int>& hand, int played = 0) {
        const Request enter = expect(GameLS::ls::kMsgEnterGame);
        EXPECT_EQ(enter.body.size(), 16u);
        EXPECT_EQ(enter.at(0), kUid);
        send({"reply last 210200 -"});
        ASSERT_TRUE(frameUntil([&] {
            return (table()->GetDataEx()->m_PlayerInfo[1].Status & GameLS::ls::kPlayerEntered) != 0;
        }));
        send({startPush(hand, 100, played)});
        ASSERT_TRUE(frameUntil([&] { return shown(table()->GetButton(CGameScene::kTagBid0 + 3)); }));
    }
    // The own seat bids 3; the others are done: the own seat is banker and plays first.
    void bidToThePlay(const std::vector<int>& bottom = {3, 4, 5}) {
        press(table()->GetButton(CGameScene::kTagBid0 + 3));
        expect(table::kMsgAuction);
        send({"reply last 10 -", "push 221165 bid uid=" + std::to_string(kUid) + " pass=0 score=3 next=-1",
              "push 221168 bidend banker=0 bid=3 status=0x101 current=0 bottom=" + cards(bottom)});
        ASSERT_TRUE(frameUntil([&] { return ownPlayTurn(); }));
    }
    void othersPass() { othersPassPushed(); }
    int leadLowest(bool last) { return leadLowestOn(table(), last); }
    // A four-card game (one dealt card and the bottom three) played out by the own seat, the others
    // passing; the caller sends the result.
    void playOut() { playOutPushed<GameLS::CGameSceneEx>(); }
    // The result of chair 0's game: rank score 1000 + score, stamina 100 + change.
    static std::string result(int score, int stamina, int rank = 0) {
        return "push 211080 winresult oldscore=1000,1000,1000 oldstamina=100,100,100 oldluck=50,50,50 "
               "score=" +
               std::to_string(score) + "," + std::to_string(-score / 2) + "," + std::to_string(-score / 2) +
               " stamina=" + std::to_string(stamina) + ",0,0 rank=" + std::to_string(rank);
    }

    FakeLeagueRoom* room = nullptr;
};

}  // namespace lstable
