// The League room against the independent League server over a real link, frames, cipher and all:
// scripted (the day's matches from its league info, the start of the playing match with the only coach),
// and playing by itself as scripts/services starts it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/services/UserDefault.h"
#include "game/modes/ls/core/CGameNotifyEx.h"
#include "game/modes/ls/room/CRoomSceneEx.h"
#include "game/session/Global.h"
#include "tests/table/RoomPeerFixture.h"

namespace {

using namespace GameLS;

class LeagueRoomPeer : public tabletest::RoomPeerFixture<CRoomSceneEx, CGameNotifyEx> {
protected:
    void SetUp() override {
        RoomPeerFixture::SetUp();
        Global::instance()->UserInfo->ClubID = 3;
        eng::UserDefault::getInstance().setIntegerForKey("DefaultCoachID_LS", 0);
    }
    int startButton() {
        for (int tag : {CRoomSceneEx::kTagNotStarted, CRoomSceneEx::kTagStart, CRoomSceneEx::kTagContinue,
                        CRoomSceneEx::kTagOver})
            if (eng::Node* b = room->MenuItem(tag))
                if (b->isVisible()) return tag;
        return 0;
    }
    void startPeer(bool serve) {
        RoomPeerFixture::startPeer(
            "league_peer.py", serve ? std::vector<std::string>{"--serve", "--port", "0", "--seed", "7",
                                                               "--delay", "0", "--time", "20260101123000"}
                                    : std::vector<std::string>{});
    }
};

TEST_F(LeagueRoomPeer, TheDaysMatchesFromTheScriptedServerAndTheStartOfThePlayingOne) {
    startPeer(false);
    enterRoom(true);
    ASSERT_NE(room, nullptr);

    ASSERT_EQ(nextAwaited().id, 500015);
    answer("login player.uid=7001");
    ASSERT_EQ(nextAwaited().id, 500100);
    answer("wealth");
    const tabletest::PeerRequest info = nextAwaited();
    ASSERT_EQ(info.id, 800080);
    EXPECT_EQ(info.hex, "-") << "no body";
    answer("leagueinfo");
    const tabletest::PeerRequest rewards = nextAwaited();
    ASSERT_EQ(rewards.id, 800085);
    EXPECT_EQ(rewards.hex, std::string(40, '0'));
    answer("rewardtable n=2 row.credit=50");
    const tabletest::PeerRequest coaches = nextAwaited();
    ASSERT_EQ(coaches.id, 500105);
    EXPECT_EQ(coaches.hex, "591b0000" + std::string(32, '0'));
    answer("coaches n=1 coach.uid=7001 coach.id=9");
    ASSERT_TRUE(framesUntil([&] { return room->IsLoaded() && room->GetMatchItem(3) != nullptr; }));

    // Five matches, the third playing at the server's 12:30: the strip shows the second to the fourth, the
    // only coach is chosen, and the start button is up.
    EXPECT_EQ(room->GetRoomDataEx().m_Matches.size(), 5u);
    EXPECT_FLOAT_EQ(room->GetMatchList()->getContentOffset().x, -room->GetCellWidth());
    EXPECT_EQ(room->GetRoomDataEx().m_nCurCoachID, 9);
    EXPECT_EQ(startButton(), CRoomSceneEx::kTagStart);

    room->OnBtnEnterMatch(room->MenuItem(CRoomSceneEx::kTagStart));
    const tabletest::PeerRequest enter = nextAwaited();
    ASSERT_EQ(enter.id, 800020);
    EXPECT_EQ(enter.hex.substr(0, 24), "591b00000300000009000000");
    answer("entermatch match=3 coach=9 stamina=90");
    ASSERT_TRUE(framesUntil([&] { return !factory.tables.empty(); }));
    EXPECT_EQ(factory.tables, std::vector<std::string>{"4 restart"});
    EXPECT_EQ(room->GetRoomDataEx().m_PlayerInfo.HP, 90);
}

// The local try: the room against the server playing by itself, as scripts/services starts it.
TEST_F(LeagueRoomPeer, TheServersOwnRoomLoadsAndStartsThePlayingMatch) {
    startPeer(true);
    enterRoom(false);
    ASSERT_NE(room, nullptr);
    ASSERT_TRUE(framesUntil([&] { return room->IsLoaded() && startButton() != 0; }));
    EXPECT_EQ(room->GetRoomDataEx().m_Matches.size(), 5u);
    EXPECT_EQ(startButton(), CRoomSceneEx::kTagStart);
    EXPECT_GT(room->GetRoomDataEx().m_nCurCoachID, 0) << "its one coach is chosen without the dialog";

    room->OnBtnEnterMatch(nullptr);
    ASSERT_TRUE(framesUntil([&] { return !factory.tables.empty(); }));
    EXPECT_EQ(factory.tables, std::vector<std::string>{"4 restart"});
    EXPECT_NE(room->GetRoomDataEx().m_PlayerInfo.Status & GameLS::ls::kPlayerInMatch, 0);
}

}  // namespace
