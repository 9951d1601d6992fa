// Fixture of the Challenge table's tests: the shared linked table fixture with the Challenge server peer,
// the table pushed over a stand-in room, and the Challenge's hand steps.
#pragma once

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "game/app/GameDelegate.h"
#include "game/modes/tz/TZMode.h"
#include "game/modes/tz/core/CGameDataEx.h"
#include "game/modes/tz/core/CGameNotifyEx.h"
#include "game/modes/tz/table/CGameSceneEx.h"
#include "game/rules/KorCards.h"
#include "game/table/room/CRoomScene.h"
#include "tests/table/LinkedTableFixture.h"

namespace tztable {

constexpr const char* kKey = "00112233445566778899aabbccddeeff";
constexpr int kUid = 4242;

// The room under the table: its data, and what the table asked of it.
class FakeTableRoom : public tabletest::LoggedRoom<GameTZ::CGameNotifyEx>,
                      public GameTZ::IChallengeTableRoom {
public:
    FakeTableRoom() : LoggedRoom(GAME_TYPE_TZ) {}
    GameTZ::CRoomDataEx& GetRoomDataEx() override { return data; }
    tagCOACH_INFO* GetStartCoach() override { return &coach; }
    GameTZ::tagLEVEL_INFO* GetStartLevel() override { return &level; }
    void ReloadLevelItem() override { log.push_back("reload levels"); }
    void OnGameStartFailed() override { log.push_back("start refused"); }

    GameTZ::CRoomDataEx data;
    tagCOACH_INFO coach{};
    GameTZ::tagLEVEL_INFO level{};
};

using tabletest::Request;

class TableTest : public tabletest::LinkedTableFixture {
protected:
    void SetUp() override {
        StartDirector("ddz_tz_table");
        Global::instance()->UserInfo->Gold = 1000;
        expectDeadline = false;
        ConnectPeer("challenge_peer.py", notify());
        if (HasFatalFailure()) return;
        // The scene factory finds the table through the Challenge's row, as in the application's list.
        installGameModes({GameTZ::Mode()});
        room = new FakeTableRoom();
        player = Player();
        level = Level(1);
        coach = tagCOACH_INFO{};
        coach.UserID = kUid;
        coach.CoachID = 7;
    }
    void ReleaseRoom() override {
        if (room) room->release();
        room = nullptr;
    }

    static GameTZ::CGameNotifyEx* notify() { return Singleton<GameTZ::CGameNotifyEx>::instance(); }

    static GameTZ::tagPLAYER_INFO Player() {
        GameTZ::tagPLAYER_INFO p{};
        p.UserID = kUid;
        std::strcpy(p.NickName, "Player");
        p.HP = 100;
        p.RP = 50;
        p.GiveUpCount = 3;
        p.DrugCount = 2;
        p.Bout = 1;
        p.Status = GameTZ::tz::kPlayerInChallenge;
        p.UnlockLevel = 6;
        for (int& uses : p.SkillCount) uses = 1;
        return p;
    }
    static GameTZ::tagLEVEL_INFO Level(int id) {
        GameTZ::tagLEVEL_INFO l{};
        l.LevelID = id;
        l.BoutCount = 10;
        l.StartHP = 100;
        l.MaxHP = 100;
        l.HandHP = 10;
        l.DrugHP = 60;
        l.BoxWins = 2;
        return l;
    }

    // The room below, the table pushed over it and entered.
    GameTZ::CGameSceneEx* pushTable(bool restart) {
        room->data.m_PlayerInfo = player;
        room->data.m_RoomInfo.LowHP = 20;
        room->coach = coach;
        room->level = level;
        // The table takes what the room holds.
        return pushOverRoom(GAME_TYPE_TZ, room, restart) ? table() : nullptr;
    }
    GameTZ::CGameSceneEx* table() { return runningTable<GameTZ::CGameSceneEx>(); }

    // The next steps asked while another request is due are answered with no move (the seats wait).
    bool aside(const Request& r) override {
        if (r.msg != table::kMsgNextStep) return false;
        say("reply last 10 -");
        return true;
    }
    std::string startBody(const std::vector<int>& hand) const {
        return "startbody start.first=0 start.stamina=100 start.rp=50 start.hand=" + cards(hand) +
               " p0.uid=" + std::to_string(kUid) +
               " p0.chair=0 p0.giveups=3 p0.bout=1 p0.status=18 p0.name=Player p0.skills=1,1,1,1,1";
    }

    // Start (or continue) answered with the hand, the deal, and the bidding started with the own seat.
    void startHand(const std::vector<int>& hand, bool restart = true) {
        const Request start = expect(restart ? GameTZ::tz::kMsgNewChallenge : GameTZ::tz::kMsgContinue);
        send({"reply last 210200 " + startBody(hand)});
        expect(GameTZ::tz::kMsgStartBidding);
        send({"reply last 10 int 0"});
        ASSERT_TRUE(frameUntil([&] { return shown(table()->GetButton(CGameScene::kTagBid0 + 3)); }));
    }
    // The own seat bids 3 and the bidding ends with the bottom cards, the skill phase next.
    void bidAndEnd(const std::vector<int>& bottom) {
        press(table()->GetButton(CGameScene::kTagBid0 + 3));
        expect(table::kMsgAuction);
        send({"reply last 10 -", "push 221165 bid uid=" + std::to_string(kUid) + " pass=0 score=3 next=-1",
              "push 221168 bidend banker=0 bid=3 status=0x10001 current=0 bottom=" + cards(bottom)});
        ASSERT_TRUE(frameUntil([&] { return table()->GetData()->m_Banker == 1; }));
    }
    // The bidding ended as `bidAndEnd` ends it, no skill chosen, until the own seat's first lead.
    void bidToThePlay(const std::vector<int>& bottom = {3, 4, 5}) {
        bidAndEnd(bottom);
        expect(GameTZ::tz::kMsgUseSkill);
        send({"reply last 10 skillreply skill=0 card=0"});
        ASSERT_TRUE(frameUntil([&] { return ownPlayTurn(); }));
    }
    // The own seat's turn to play has come.
    bool ownPlayTurn() { return LinkedTableFixture::ownPlayTurn(table()); }
    // The other seats pass in turn on the next-step requests, until the own seat leads again.
    void othersPass() {
        for (int chair : {1, 2}) {
            expect(table::kMsgNextStep);
            send({"reply last 10 -", "push 223100 pass uid=" + std::to_string(90000 + chair) +
                                         " next=" + std::to_string((chair + 1) % 3) +
                                         " new=" + (chair == 2 ? "1" : "0")});
        }
    }
    int leadLowest(bool last) { return leadLowestOn(table(), last); }

    FakeTableRoom* room = nullptr;
    GameTZ::tagPLAYER_INFO player{};
    GameTZ::tagLEVEL_INFO level{};
    tagCOACH_INFO coach{};
};

}  // namespace tztable
