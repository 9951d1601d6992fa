// Fixture of the Versus table's tests: the shared linked table fixture with the Versus server, the table
// pushed over a stand-in Versus room through the scene factory, and the Versus hand's steps: entering the
// table, a hand's start, the bidding with or without robbing, plays and the result.
#pragma once

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "game/app/GameDelegate.h"
#include "game/modes/cb/core/CGameDataEx.h"
#include "game/modes/cb/core/CGameNotifyEx.h"
#include "game/modes/cb/table/CGameSceneEx.h"
#include "game/modes/cb/table/CLayerRest.h"
#include "game/table/CCardDropManager.h"
#include "game/table/room/CRoomScene.h"
#include "game/ui/SceneExtras.h"
#include "tests/table/LinkedTableFixture.h"

namespace cbtable {

constexpr int kUid = 4242;
constexpr int kRoom = 1;
constexpr int kNeed = 20;      // room 1's stamina per hand (the peer's rooms composite: 20 per level)
constexpr int kDeposit = 200;  // room 1's deposit

// The Versus room under the table: its data, and what the table asked of it.
class FakeVersusRoom : public tabletest::LoggedRoom<GameCB::CGameNotifyEx>,
                       public GameCB::IVersusTableRoom,
                       public GameCB::IVersusRoomScene {
public:
    FakeVersusRoom() : LoggedRoom(GAME_TYPE_CB) {}
    GameCB::CRoomDataEx& GetRoomDataEx() override { return data; }
    // Under the table the room keeps the room list it is handed, where the table finds its room's record.
    void RES_GetRoomList(const std::vector<GameCB::tagROOM_INFO>& rooms, bool) override {
        data.OnRoomList(rooms);
    }
    void RES_GetCoachList(const GameCB::CoachListReply&) override {}
    void RES_EnterRoom(GameCB::tagS_ENTER_ROOM*) override {}
    void OnRoomClose() override { log.push_back("room closed"); }
    void RES_AddHelpGold(tagADD_HELP_GOLD*) override { log.push_back("relief"); }
    void RES_GetRewardTable(int, const std::vector<GameCB::tagREWARD_ITEM>&) override {}

    GameCB::CRoomDataEx data;
};

using tabletest::Request;

// Level 1's reward table as the server sends it: the rows of LevelRows.
const std::string kRewardTable =
    "rewardtable n=7 row1.kind=8 row1.param=3 row2.kind=8 row2.param=6 row3.kind=1 row3.param=2 row4.kind=16 "
    "row4.param=1 row5.kind=16 row5.param=2 row6.kind=64 row6.param=50 row6.sub=50 row7.kind=64 "
    "row7.param=180 "
    "row7.sub=200";

class VersusTableTest : public tabletest::LinkedTableFixture {
protected:
    void SetUp() override {
        StartDirector("ddz_cb_table");
        // The falling cards draw from this seed, so that a photograph of them is the same every run.
        srand48(20261228);
        tagWEALTH wealth{};
        wealth.Gold = 5000;
        wealth.LevelID = 5;
        Global::instance()->SetWealth(&wealth);
        // The falling cards of the rest layer, as the application hands them in at launch.
        ui::sceneExtras().cardDrop = [](eng::Node* node, const char* frame) -> eng::Node* {
            return CCardDropManager::create(node, frame);
        };
        ConnectPeer("versus_peer.py", notify());
        if (HasFatalFailure()) return;
        // The scene factory finds the table through the Versus row, as the room asks for it.
        installGameModes({Mode()});
        room = new FakeVersusRoom();
        GameCB::CRoomDataEx& d = room->data;
        d.m_PlayerInfo = Player(kDeposit);
        d.m_HelpInfo = tagHELP_INFO{100, 1000, 3};
        d.OnRoomList({Room(1, 1, kDeposit, kNeed), Room(2, 2, 500, 50)});
        d.m_nSelRoomID = kRoom;
        d.m_nRestSec = 20;
        d.InsertRoomRewardItems(1, LevelRows());
        notify()->SetRoomScene(room);
    }
    void ReleaseRoom() override {
        if (room) room->release();
        room = nullptr;
        ui::resetSceneExtras();
    }

    static const GameMode& Mode() {
        static const GameMode mode{GAME_TYPE_CB,
                                   &MConfig::CompeteHost,
                                   &MConfig::CompetePort,
                                   [] { return static_cast<CGameNotify*>(notify()); },
                                   nullptr,
                                   [](BaseScene* r, bool restart) {
                                       return GameCB::CGameSceneEx::scene(dynamic_cast<CRoomScene*>(r),
                                                                          restart);
                                   },
                                   "Enter_CbGame_Failure",
                                   "",
                                   "DefaultCoachID_CB"};
        return mode;
    }
    static GameCB::CGameNotifyEx* notify() { return Singleton<GameCB::CGameNotifyEx>::instance(); }

    // The own record in the room, just entered with that much stamina (a status of 0 until the first hand).
    static GameCB::tagPLAYER_INFO Player(int hp, int status = 0) {
        GameCB::tagPLAYER_INFO p{};
        p.UserID = kUid;
        std::strcpy(p.NickName, "Player");
        p.RoomID = kRoom;
        p.HP = hp;
        p.RP = 100;
        p.RankScore = 1000;
        p.Status = status;
        return p;
    }
    static GameCB::tagROOM_INFO Room(int id, int level, int deposit, int need) {
        GameCB::tagROOM_INFO r{};
        r.RoomID = id;
        r.Level = level;
        r.Deposit = deposit;
        r.OpenFlags = 1;
        r.AwardPeriod = 3600;
        r.AwardSeconds = 3600;
        r.RestSeconds = 20;
        r.PlayerCount = 5;
        r.AwardShare = 50;
        r.HandHP = need;
        r.InitRP = 100;
        r.WindowStart = -1;
        r.WindowEnd = -1;
        r.MinPlayers = 3;
        return r;
    }
    static GameCB::tagREWARD_ITEM Row(int kind, int param, int sub = 0) {
        GameCB::tagREWARD_ITEM row{};
        row.Kind = kind;
        row.Level = 1;
        row.Param = param;
        row.SubKind = sub;
        row.Exp = 10;
        return row;
    }
    // Level 1's table: hands 3 and 6, wins in a row 2, two rank rows and two potions (50 stamina for 50 gold,
    // 200 for 180).
    static std::vector<GameCB::tagREWARD_ITEM> LevelRows() {
        using namespace GameCB::cb;
        return {Row(kRewardBout, 3),         Row(kRewardBout, 6), Row(kRewardCombo, 2),
                Row(kRewardRank, 1),         Row(kRewardRank, 2), Row(kRewardPotion, 50, 50),
                Row(kRewardPotion, 180, 200)};
    }

    // The room below, the table pushed over it through the factory's Versus row.
    GameCB::CGameSceneEx* pushTable() { return pushOverRoom(GAME_TYPE_CB, room) ? table() : nullptr; }
    GameCB::CGameSceneEx* table() { return runningTable<GameCB::CGameSceneEx>(); }
    GameCB::tagPLAYER_INFO& own() { return table()->GetDataEx()->m_PlayerInfo[1]; }
    GameCB::CLayerRest* rest() { return table() ? table()->GetRestLayer() : nullptr; }

    // Requests that go out with no answer awaited: the pulse and the notes.
    static bool background(int msg) { return msg == table::kMsgPulse || msg == table::kMsgClientNote; }
    bool aside(const Request& r) override { return background(r.msg); }

    // The table's first requests answered in their order: the reward table, the room list again, the wealth.
    void answerEntry(const std::string& rooms = "rooms n=2") {
        const Request rewards = expect(GameCB::cb::kMsgRewardTable);
        EXPECT_EQ(rewards.at(0), kRoom);
        send({"reply last 10 " + kRewardTable});
        expect(GameCB::cb::kMsgRoomList);
        send({"reply last 10 " + rooms});
        expect(table::kMsgWealth);
        send({"reply last 10 wealth gold=5000"});
    }
    // The start push: the own seat at chair 0 with the hand, first to bid, the others at chairs 1 and 2.
    static std::string startPush(const std::vector<int>& hand, int stamina = kDeposit) {
        return "push 211028 startpush p0.uid=" + std::to_string(kUid) +
               " p0.chair=0 p0.name=Player p1.name=Alice p2.name=Bob p0.flags=0x2000 p0.score=1000 "
               "p0.stamina=" +
               std::to_string(stamina) + " p0.rp=100 start.turn=0 start.stamina=" + std::to_string(stamina) +
               " start.rp=100 start.hand=" + cards(hand);
    }
    // Asked for a hand (5000 answered 210200) and the start pushed: the deal until the own bid buttons show.
    void enterAndStart(const std::vector<int>& hand, int stamina = kDeposit) {
        const Request enter = expect(GameCB::cb::kMsgEnterGame);
        EXPECT_EQ(enter.body.size(), 16u);
        EXPECT_EQ(enter.at(0), kUid);
        send({"reply last 210200 -"});
        ASSERT_TRUE(frameUntil([&] { return (own().Status & GameCB::cb::kPlayerWaiting) != 0; }));
        send({startPush(hand, stamina)});
        ASSERT_TRUE(frameUntil([&] { return shown(table()->GetButton(CGameScene::kTagBid0 + 3)); }));
    }
    // The own seat bids 3, the others pass: the own seat is banker and plays first.
    void bidToThePlay(const std::vector<int>& bottom = {3, 4, 5}) {
        press(table()->GetButton(CGameScene::kTagBid0 + 3));
        const Request bid = expect(table::kMsgAuction);
        EXPECT_EQ(bid.at(8), 3);
        send({"reply last 10 -", "push 221165 bid uid=" + std::to_string(kUid) + " pass=0 score=3 next=-1",
              "push 221168 bidend banker=0 bid=3 status=0x101 current=0 bottom=" + cards(bottom)});
        ASSERT_TRUE(frameUntil([&] { return ownPlayTurn(); }));
    }
    bool ownPlayTurn() { return LinkedTableFixture::ownPlayTurn(table()); }
    void othersPass() { othersPassPushed(); }
    int leadLowest(bool last) { return leadLowestOn(table(), last); }
    // A four-card hand (one dealt card and the bottom three) played out by the own seat, the others passing;
    // the caller sends the result.
    void playOut() { playOutPushed<GameCB::CGameSceneEx>(); }
    // The result of a hand of chair 0: the old figures in A, B, C and F, this hand's changes beside them.
    static std::string result(int score, int stamina, int stamina0 = kDeposit, int combo = 1) {
        const int farmer = -score / 2;
        return "push 211080 winresult oldscore=1000,1000,1000 oldstamina=" + std::to_string(stamina0) +
               ",200,200 oldrp=100,100,100 score=" + std::to_string(score) + "," + std::to_string(farmer) +
               "," + std::to_string(farmer) + " stamina=" + std::to_string(stamina) + "," +
               std::to_string(farmer) + "," + std::to_string(farmer) + " combo=" + std::to_string(combo) +
               ",0,0";
    }

    FakeVersusRoom* room = nullptr;
};

}  // namespace cbtable
