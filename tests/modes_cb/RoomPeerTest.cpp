// The Versus room against the independent Versus server over a real link, frames, cipher and all: scripted
// (the login, the rooms with the default one, the first room's rewards for the first visit's guide, the
// only coach, entering the default room) and playing by itself as scripts/services starts it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/services/UserDefault.h"
#include "game/modes/cb/CBMode.h"
#include "game/modes/cb/core/CGameNotifyEx.h"
#include "game/modes/cb/room/CRoomItem.h"
#include "game/modes/cb/room/CRoomSceneEx.h"
#include "game/session/Global.h"
#include "game/ui/widgets/GuideLayer.h"
#include "tests/table/RoomPeerFixture.h"

namespace {

using namespace GameCB;

class VersusRoomPeer : public tabletest::RoomPeerFixture<CRoomSceneEx, CGameNotifyEx> {
protected:
    void SetUp() override {
        RoomPeerFixture::SetUp();
        installGameModes({GameCB::Mode()});
        // A first visit: the room asks for the first room's rewards, which its guide names.
        Global::instance()->UserInfo->TriggerStatus = 0;
        eng::UserDefault::getInstance().setIntegerForKey("DefaultCoachID_CB", 0);
    }
    void TearDown() override {
        installGameModes({});
        RoomPeerFixture::TearDown();
    }
    GuideLayer* guide() {
        for (CTopLayer* layer : room->getStack())
            if (auto* g = dynamic_cast<GuideLayer*>(layer)) return g;
        return nullptr;
    }
    void startPeer(bool serve) {
        RoomPeerFixture::startPeer(
            "versus_peer.py",
            serve ? std::vector<std::string>{"--serve", "--port", "0", "--seed", "7", "--delay", "0"}
                  : std::vector<std::string>{});
    }
};

TEST_F(VersusRoomPeer, TheScriptedServersRoomsRewardsAndCoachThenTheDefaultRoomEntered) {
    startPeer(false);
    enterRoom(true);
    ASSERT_NE(room, nullptr);

    const tabletest::PeerRequest login = nextAwaited();
    ASSERT_EQ(login.id, 500015);
    EXPECT_EQ(login.hex.substr(0, 8), "591b0000");
    answer("login player.uid=7001");
    ASSERT_EQ(nextAwaited().id, 500100);
    answer("wealth gold=700");
    const tabletest::PeerRequest rooms = nextAwaited();
    ASSERT_EQ(rooms.id, 600080);
    EXPECT_EQ(rooms.hex, "-") << "no body";
    // Four rooms of deposits 200 to 800: the gold covers the third at most.
    answer("rooms n=4");
    const tabletest::PeerRequest rewards = nextAwaited();
    ASSERT_EQ(rewards.id, 600085);
    EXPECT_EQ(rewards.hex, "01000000" + std::string(32, '0')) << "the first room's";
    answer("rewardtable n=2 row.level=1 row1.kind=16 row2.kind=8 row2.param=4 row2.exp=30");
    const tabletest::PeerRequest coaches = nextAwaited();
    ASSERT_EQ(coaches.id, 500105);
    EXPECT_EQ(coaches.hex, "591b0000" + std::string(32, '0'));
    answer("coaches n=1 coach.uid=7001 coach.id=9");
    // The guide comes with the rewards; the coach list, asked after them, chooses the coach under it.
    ASSERT_TRUE(framesUntil(
        [&] { return room->IsLoaded() && guide() != nullptr && room->GetRoomDataEx().m_nCurCoachID > 0; }));

    EXPECT_EQ(room->GetRoomDataEx().m_Rooms.size(), 4u);
    ASSERT_NE(room->GetRoomItem(3), nullptr);
    EXPECT_TRUE(room->GetRoomItem(3)->IsDefault());
    EXPECT_FALSE(room->GetRoomItem(4)->IsDefault());
    EXPECT_EQ(room->GetRoomDataEx().m_nCurCoachID, 9) << "the only coach";
    EXPECT_EQ(room->GetRoomDataEx().RewardItems(1, 8, 10).size(), 1u);

    guide()->onCircleClick(nullptr);
    const tabletest::PeerRequest enter = nextAwaited();
    ASSERT_EQ(enter.id, 600020);
    EXPECT_EQ(enter.hex.substr(0, 24), "591b00000300000009000000");
    answer("enterroom room=3 coach=9 stamina=600 rp=40");
    ASSERT_TRUE(framesUntil([&] { return !factory.tables.empty(); }));
    EXPECT_EQ(factory.tables, std::vector<std::string>{"2 restart"});
    EXPECT_EQ(room->GetRoomDataEx().m_PlayerInfo.HP, 600);
    EXPECT_EQ(room->GetRoomDataEx().m_PlayerInfo.RoomID, 3);
    EXPECT_EQ(eng::UserDefault::getInstance().getIntegerForKey("DefRoomID", 0), 3);
}

// The local try: the room against the server playing by itself, as scripts/services starts it.
TEST_F(VersusRoomPeer, TheServersOwnRoomsLoadAndItsDefaultRoomIsEntered) {
    startPeer(true);
    enterRoom(false);
    ASSERT_NE(room, nullptr);
    ASSERT_TRUE(framesUntil(
        [&] { return room->IsLoaded() && guide() != nullptr && room->GetRoomDataEx().m_nCurCoachID > 0; }));
    const CRoomDataEx& data = room->GetRoomDataEx();
    ASSERT_EQ(data.m_Rooms.size(), 3u);
    EXPECT_EQ(data.m_Rooms.front().RoomID, 101);
    ASSERT_NE(room->GetRoomItem(103), nullptr);
    EXPECT_TRUE(room->GetRoomItem(103)->IsDefault()) << "its gold covers every deposit";
    EXPECT_GT(data.m_nCurCoachID, 0) << "its one coach is chosen without the dialog";
    EXPECT_FALSE(data.RewardItems(1, 8, 10).empty()) << "the first room's reach-bout rows";

    guide()->onCircleClick(nullptr);
    ASSERT_TRUE(framesUntil([&] { return !factory.tables.empty(); }));
    EXPECT_EQ(factory.tables, std::vector<std::string>{"2 restart"});
    EXPECT_EQ(data.m_PlayerInfo.RoomID, 103);
    EXPECT_EQ(data.m_PlayerInfo.HP, 1000) << "the deposit as stamina";
}

}  // namespace
