// The Challenge room against the independent Challenge server, scripted: a real client, frames, cipher and
// all. The level list from its login, an unlock, a chance bought, and the ranking's four tabs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/modes/tz/core/CGameNotifyEx.h"
#include "game/modes/tz/room/CDlgGameRank.h"
#include "game/modes/tz/room/CLevelItem.h"
#include "game/modes/tz/room/CRoomSceneEx.h"
#include "game/session/Global.h"
#include "game/ui/InfoDialog.h"
#include "game/ui/UiTags.h"
#include "tests/table/RoomPeerFixture.h"

namespace {

using namespace GameTZ;

// Joins the shared peer fixture to this mode's room scene and notify handler. The tests run in
// lockstep with the server script: next() takes the client's next request and answer() releases
// the reply to it, so a request that is added, dropped or moved in the room breaks the sequence
// here.
class ChallengeRoomPeer : public tabletest::RoomPeerFixture<CRoomSceneEx, CGameNotifyEx> {
protected:
    void SetUp() override {
        RoomPeerFixture::SetUp();
        // Without bit 0x20 the room opens its first-visit tutorial and hides the quick start.
        Global::instance()->UserInfo->TriggerStatus = 0x20;
    }
    void confirm() {
        InfoDialog* dialog = nullptr;
        // The walk does not stop at a match, so the last dialog with the tag wins. A failed
        // assertion leaves confirm() but not the test that called it.
        for (CTopLayer* layer : room->getStack())
            if (layer->getTag() == ui::kTagMustDialog) dialog = dynamic_cast<InfoDialog*>(layer);
        ASSERT_NE(dialog, nullptr);
        dialog->onPositiveClick(nullptr);
    }
    // The Challenge server scripted, or playing by itself (serve).
    void startPeer(bool serve) {
        RoomPeerFixture::startPeer("challenge_peer.py",
                                   serve ? std::vector<std::string>{"--serve", "--port", "0", "--seed", "7"}
                                         : std::vector<std::string>{});
    }
};

TEST_F(ChallengeRoomPeer, LevelsAnUnlockAChanceAndTheFourRankings) {
    startPeer(false);
    enterRoom(true);
    ASSERT_NE(room, nullptr);

    ASSERT_EQ(next().id, 500015);
    // Later checks rest on these figures: three chances give three hearts, and level 3 at 40
    // diamonds plus one chance at 20 make the 60 spent below.
    answer(
        "login levels=6 room.price=20 player.uid=7001 player.chances=3 player.unlocked=2 player.cleared=2 "
        "level3.price=40");
    ASSERT_EQ(next().id, 500100);
    answer("wealth");
    const tabletest::PeerRequest coaches = next();
    ASSERT_EQ(coaches.id, 500105);
    // Request bodies are little-endian words in hex: 7001 is 0x1b59, sent as 59 1b 00 00.
    EXPECT_EQ(coaches.hex.substr(0, 8), "591b0000");
    answer("coaches n=1 coach.uid=7001");
    ASSERT_EQ(next().id, 500130);
    answer("skills n=0");
    // The replies travel over a real connection, so the cards appear some frames later and have to
    // be waited for.
    ASSERT_TRUE(framesUntil([&] { return room->GetLevelItem(3) != nullptr; }));

    // The level list: two open levels, the third to unlock, the rest locked; the only coach is current.
    EXPECT_EQ(room->GetRoomDataEx().m_Levels.size(), 6u);
    // Unlocked 2 opens levels 1 and 2, and cleared 2 makes level 3 the next to unlock. Level 4
    // stays locked because level 3 is not cleared.
    EXPECT_EQ(room->GetLevelItem(1)->GetLevelLockStatus(), LEVEL_OPEN);
    EXPECT_EQ(room->GetLevelItem(3)->GetLevelLockStatus(), LEVEL_UNLOCKABLE);
    EXPECT_EQ(room->GetLevelItem(4)->GetLevelLockStatus(), LEVEL_LOCKED);
    EXPECT_EQ(room->GetHeartsShown(), 3);
    EXPECT_GT(room->GetRoomDataEx().m_nCurCoachID, 0);
    const int diamonds = Global::instance()->GetWealth().Diamond;
    // Both purchases must be affordable, 40 + 20, or the room would ask for a recharge instead.
    ASSERT_GE(diamonds, 60);

    // An unlock, asked first.
    room->OnBtnLevelItem(room->GetLevelItem(3));
    confirm();
    const tabletest::PeerRequest unlock = next();
    ASSERT_EQ(unlock.id, 706200);
    // The user id, then level 3 as a second word. The price is not sent.
    EXPECT_EQ(unlock.hex, "591b000003000000");
    answer("-");
    ASSERT_TRUE(framesUntil([&] { return room->GetRoomDataEx().m_PlayerInfo.UnlockLevel == 3; }));
    EXPECT_EQ(Global::instance()->GetWealth().Diamond, diamonds - 40);

    // A chance bought.
    room->OnBtnBuyResetCount(nullptr);
    confirm();
    const tabletest::PeerRequest buy = next();
    ASSERT_EQ(buy.id, 705350);
    EXPECT_EQ(buy.hex, "591b0000");
    answer("chance uid=7001 chances=4");
    ASSERT_TRUE(framesUntil([&] { return room->GetRoomDataEx().m_PlayerInfo.Chances == 4; }));
    // Measured from the balance before both purchases: 40 for the level and 20 for the chance.
    EXPECT_EQ(Global::instance()->GetWealth().Diamond, diamonds - 60);
    ASSERT_TRUE(framesUntil([&] { return room->GetHeartsShown() == 4; }));

    // The four rankings: each tab's bands, then its rows.
    room->OnBtnRank(nullptr);
    // One row for each tab. Tabs 0 and 1 share both message ids and differ in the period word,
    // while tabs 2 and 3 have their own band requests and share the row request.
    struct Tab {
        int bands;
        const char* bandBody;
        int rows;
        const char* period;  // the period word after the user id
        const char* rowBody;
        int count;
    } const tabs[] = {
        {702100, "bands", 702200, "00000000", "ranks n=3 seconds=60", 3},
        {702100, "bands", 702200, "01000000", "ranks n=2 seconds=0", 2},
        {706300, "bands seconds=9", 706100, "01000000", "ranks n=2", 2},
        {706400, "bands seconds=9", 706100, "02000000", "ranks n=1", 1},
    };
    for (int t = 0; t < 4; ++t) {
        const Tab& tab = tabs[t];
        // Opening the dialog already requests tab 0, so a selection is needed from tab 1 on.
        if (t > 0) {
            CDlgGameRank* dialog = room->GetRankDlg();
            ASSERT_NE(dialog, nullptr);
            dialog->SetSelectTab(t);
        }
        const tabletest::PeerRequest bands = next();
        ASSERT_EQ(bands.id, tab.bands) << t;
        answer(tab.bandBody);
        const tabletest::PeerRequest rows = next();
        ASSERT_EQ(rows.id, tab.rows) << t;
        // Sixteen hex digits are the first eight bytes, the user id and the period word. Whatever
        // follows them in the body is not compared.
        EXPECT_EQ(rows.hex.substr(0, 16), std::string("591b0000") + tab.period) << t;
        answer(tab.rowBody);
        // The dialog is looked up afresh on every poll, and a missing one counts as not ready.
        ASSERT_TRUE(framesUntil([&] {
            CDlgGameRank* dialog = room->GetRankDlg();
            return dialog && dialog->GetRowCount(t) == tab.count;
        })) << t;
        EXPECT_NE(room->GetRankDlg()->getChildByTag(CDlgGameRank::kTagBandLabel0), nullptr) << t;
    }
    // Tab 0's seconds came with its rows, tab 3's with its bands, and both must end up in the same
    // array.
    EXPECT_EQ(room->GetRoomDataEx().m_RankSeconds[0], 60);
    EXPECT_EQ(room->GetRoomDataEx().m_RankSeconds[3], 9);
}

}  // namespace

namespace {

// The local try: the room against the server playing by itself, as scripts/services starts it.
TEST_F(ChallengeRoomPeer, TheServersOwnRoomLoadsAndStartsALevel) {
    startPeer(true);
    enterRoom(false);
    ASSERT_NE(room, nullptr);
    // Nothing is scripted here, so the test cannot follow single requests and polls for their
    // visible result instead.
    ASSERT_TRUE(framesUntil([&] { return room->GetLevelItem(1) != nullptr && room->GetHeartsShown() > 0; }));
    const CRoomDataEx& data = room->GetRoomDataEx();
    EXPECT_EQ(data.m_Levels.size(), 6u);
    EXPECT_EQ(room->GetLevelItem(1)->GetLevelLockStatus(), LEVEL_OPEN);
    EXPECT_GT(data.m_nCurCoachID, 0);  // its one coach becomes the default without a dialog
    EXPECT_EQ(room->GetHeartsShown(), data.m_RoomInfo.ChanceCount);

    room->OnBtnRank(nullptr);
    // Rows and band labels come from separate replies, so both are awaited.
    ASSERT_TRUE(framesUntil([&] {
        CDlgGameRank* dialog = room->GetRankDlg();
        return dialog && dialog->GetRowCount(0) > 0 && dialog->getChildByTag(CDlgGameRank::kTagBandLabel0);
    }));

    room->OnBtnQuickStart(nullptr);
    EXPECT_EQ(factory.tables, std::vector<std::string>{"1 restart"});
    EXPECT_EQ(room->GetStartLevel()->LevelID, 1);
}

}  // namespace
