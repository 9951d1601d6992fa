// Tests of the Versus room's data and decisions: the kept rooms sorted and cut, the default room, what a
// start does, the list's offset, the login's rest seconds, the reward tables, the refused entry's texts and
// the table data's reset.
#include <gtest/gtest.h>

#include "game/modes/cb/core/CGameDataEx.h"
#include "game/modes/cb/core/CRoomDataEx.h"
#include "game/modes/cb/core/RoomRules.h"
#include "tests/modes_cb/VersusBodies.h"

namespace {

using namespace GameCB;

// Checks the room data holder and the free functions that decide from it, without any widget.
// Rooms are built by hand here, while login, reward and enter replies go from a body through their
// reader into the holder, so reader and holder are tested as a pair. What a later call replaces,
// keeps or clears is checked on the same holder, which makes the order of calls in those tests
// matter. The table data's reset is tested separately at the end.
tagROOM_INFO room(int id, int level, int deposit = 100, int flags = 1, int players = 5) {
    tagROOM_INFO r{};
    r.RoomID = id;
    r.Level = level;
    r.Deposit = deposit;
    r.OpenFlags = flags;
    r.PlayerCount = players;
    return r;
}

std::vector<int> ids(const std::vector<tagROOM_INFO>& rooms) {
    std::vector<int> out;
    for (const tagROOM_INFO& r : rooms) out.push_back(r.RoomID);
    return out;
}

TEST(VersusRoom, RoomsAreSortedByLevelThenIdAndCutToFive) {
    CRoomDataEx data;
    // Sorting comes before cutting: room 60 arrives first but has the highest level, so it is the
    // sixth after sorting and falls out. Rooms 30 and 31 share level 2 and are ordered by id.
    data.OnRoomList({room(60, 5), room(31, 2), room(11, 1), room(30, 2), room(40, 4), room(50, 3)});
    EXPECT_EQ(ids(data.m_Rooms), (std::vector<int>{11, 30, 31, 50, 40}));
    // A second list replaces the first.
    data.OnRoomList({room(7, 1)});
    EXPECT_EQ(ids(data.m_Rooms), (std::vector<int>{7}));
    // Single inserts obey the same limit. Seven rooms have been offered by the end of the loop,
    // counting room 7 from the list.
    data.InsertRoomInfo(room(8, 1));
    for (int i = 0; i < 5; ++i) data.InsertRoomInfo(room(100 + i, 1));
    EXPECT_EQ(data.m_Rooms.size(), static_cast<std::size_t>(kMaxRooms));
}

// Going back from the last room, the first one that is open, has more than one player and asks no
// more than the gold is taken. With 600 gold, room 3 at 900 fails and room 2 at 500 is the answer.
// A deposit equal to the gold is enough. If none fits, the first room is given even though it
// fails too, and an empty list gives 0.
TEST(VersusRoom, DefaultRoomWalksFromTheLastRoom) {
    const struct {
        const char* what;
        std::vector<tagROOM_INFO> rooms;
        int gold;
        int expected;
    } cases[] = {
        {"the last affordable one", {room(1, 1, 100), room(2, 2, 500), room(3, 3, 900)}, 600, 2},
        {"all affordable", {room(1, 1, 100), room(2, 2, 500), room(3, 3, 900)}, 900, 3},
        {"nobody affordable: the first room", {room(4, 1, 100), room(5, 2, 500)}, 50, 4},
        {"an empty list", {}, 1000, 0},
        {"one player now never", {room(1, 1, 100, 1, 2), room(2, 2, 100, 1, 1)}, 1000, 1},
        {"only one player anywhere: the first room", {room(3, 1, 100, 1, 1), room(4, 2, 100, 1, 1)}, 1000, 3},
        {"not open", {room(1, 1, 100), room(2, 2, 100, 0)}, 1000, 1},
    };
    for (const auto& c : cases) EXPECT_EQ(CalcDefaultRoomID(c.rooms, c.gold), c.expected) << c.what;
}

// The facts are tested in a fixed order, and the first that applies decides. A missing coach comes
// before being seated, and being seated comes before gold, so a seated player with no gold still
// gets back in. Gold equal to the deposit of 100 is enough, and 99 is not. Below that, the guide
// is shown only when all 3 reliefs are used and it has not been seen.
TEST(VersusRoom, StartDecisions) {
    const struct {
        const char* what;
        StartFacts facts;
        StartStep expected;
    } cases[] = {
        {"no coach", {0, 0x2000, 5000, 100, 0, 3, false}, StartStep::kChooseCoach},
        {"seated: back in without asking", {9, 0x2000, 0, 100, 0, 3, false}, StartStep::kReenter},
        {"enough gold", {9, 0, 100, 100, 0, 3, false}, StartStep::kEnterRoom},
        {"relief used up, guide not seen", {9, 0, 99, 100, 3, 3, false}, StartStep::kShowGuide},
        {"relief used up, guide seen", {9, 0, 99, 100, 3, 3, true}, StartStep::kOfferShop},
        {"relief left", {9, 0, 99, 100, 2, 3, false}, StartStep::kOfferShop},
    };
    for (const auto& c : cases) EXPECT_EQ(StartAction(c.facts), c.expected) << c.what;
}

// The index counts from zero, so 0 to 4 need no shift. From there the offset is -(index - 4) times
// the card width: index 7 gives -3 * 200 = -600.
TEST(VersusRoom, DefaultRoomOffsetMovesPastTheFifthCard) {
    EXPECT_EQ(DefaultRoomOffset(0, 200.0f), 0.0f);
    EXPECT_EQ(DefaultRoomOffset(4, 200.0f), 0.0f);
    EXPECT_EQ(DefaultRoomOffset(5, 200.0f), -200.0f);
    EXPECT_EQ(DefaultRoomOffset(7, 200.0f), -600.0f);
}

TEST(VersusRoom, LookUps) {
    CRoomDataEx data;
    data.OnRoomList({room(11, 1), room(12, 2)});
    EXPECT_EQ(data.GetIndexByRoomID(12), 1);
    // An id of 0 gives the first index, while an unknown id gives -1. The record look-ups return
    // an empty record with id 0 in place of an error.
    EXPECT_EQ(data.GetIndexByRoomID(0), 0);
    EXPECT_EQ(data.GetIndexByRoomID(99), -1);
    EXPECT_EQ(data.GetRoomInfoByID(99).RoomID, 0);
    EXPECT_EQ(data.GetRoomInfoByIndex(1).RoomID, 12);
    EXPECT_EQ(data.GetRoomInfoByIndex(2).RoomID, 0);
    EXPECT_EQ(data.GetRoomInfoByIndex(-1).RoomID, 0);
    tagROOM_INFO out[3];
    // Set beforehand so that the place past the two kept rooms can be seen to be cleared.
    out[2].RoomID = 77;
    EXPECT_EQ(data.GetAllRoomInfos(out, 3), 2);
    EXPECT_EQ(out[2].RoomID, 0);  // zero-filled
    // With a null array the call only counts, so a caller can ask for the number first.
    EXPECT_EQ(data.GetAllRoomInfos(nullptr, 0), 2);
    EXPECT_EQ(data.LowestDeposit(), 100);
}

TEST(VersusRoom, SeatedLoginWithoutRestSecondsKeepsThem) {
    CRoomDataEx data;
    // A seated login without the seconds must leave this value alone; overwriting it with zero
    // would lose the rest time already known.
    data.m_nRestSec = 12;
    const cbtest::Bytes body = cbtest::Login(true, cb::kPlayerSeated, false);
    LoginReply reply;
    ASSERT_TRUE(ReadLogin(body.data(), static_cast<int>(body.size()), reply));
    data.OnLogin(reply);
    EXPECT_EQ(data.m_nRestSec, 12);
    EXPECT_EQ(data.m_PlayerInfo.UserID, cbtest::kOwn);
    EXPECT_EQ(data.m_HelpInfo.Threshold, 1000);
    EXPECT_EQ(data.GetCoachInfo(9).CoachID, 9);
    data.OnLogin(reply);  // logged in again: the coach is kept once
    EXPECT_EQ(data.m_Coaches.size(), 1u);

    const cbtest::Bytes withRest = cbtest::Login(false, cb::kPlayerSeated, true);
    ASSERT_TRUE(ReadLogin(withRest.data(), static_cast<int>(withRest.size()), reply));
    data.OnLogin(reply);
    // This login does carry the seconds, so the old 12 gives way to 17.
    EXPECT_EQ(data.m_nRestSec, 17);
}

TEST(VersusRoom, TwoGroupsForOneLevelReplaceItsList) {
    CRoomDataEx data;
    // An older row for level 2 with position 99. Both groups in the body are for that level, so
    // they must replace this row once and not each other.
    data.InsertRoomRewardItems(2, {tagREWARD_ITEM{cb::kRewardRank, 2, 99, 0, 0, 0, 0, 0, 0, {}}});
    const cbtest::Bytes body = cbtest::RewardTable(2);
    RewardTableReply reply;
    ASSERT_TRUE(ReadRewardTable(body.data(), static_cast<int>(body.size()), reply));
    data.OnRewardTable(reply);
    tagREWARD_ITEM rows[4];
    // Only rows of the asked kind are counted and copied. Both positions, 1 and 10, are present
    // and 99 is gone, which shows the replacement.
    EXPECT_EQ(data.GetAllRewardItems(2, cb::kRewardRank, rows, 4), 2);
    EXPECT_EQ(rows[0].Param, 1);
    EXPECT_EQ(rows[1].Param, 10);
    EXPECT_EQ(rows[2].Kind, 0);  // zero-filled past the rows
    EXPECT_EQ(data.GetAllRewardItems(2, cb::kRewardBout, nullptr, 4), 1);
    EXPECT_EQ(data.GetAllRewardItems(3, cb::kRewardBout, nullptr, 4), 0);
    EXPECT_EQ(data.RewardItems(2, cb::kRewardPotion, kMaxPotionRows).size(), 1u);
}

TEST(VersusRoom, EnteringAndClosing) {
    CRoomDataEx data;
    // Seated beforehand, so that closing the room can be seen to clear the status along with the
    // room id.
    data.m_PlayerInfo.Status = cb::kPlayerSeated;
    const cbtest::Bytes body = cbtest::EnterRoom();
    tagS_ENTER_ROOM reply{};
    ASSERT_TRUE(ReadEnterRoom(body.data(), static_cast<int>(body.size()), reply));
    data.OnEnterRoom(reply);
    EXPECT_EQ(data.m_PlayerInfo.RoomID, 12);
    EXPECT_EQ(data.m_PlayerInfo.CoachID, 9);
    EXPECT_EQ(data.m_PlayerInfo.HP, 1000);
    EXPECT_EQ(data.m_PlayerInfo.RP, 30);
    data.OnRoomClose();
    EXPECT_EQ(data.m_PlayerInfo.RoomID, 0);
    EXPECT_EQ(data.m_PlayerInfo.Status, 0);
}

TEST(VersusRoom, RefusedEntryTextsNameTheRoomAndItsWindow) {
    // Level 2 supplies the room name used in the texts.
    tagROOM_INFO r = room(3, 2);
    r.WindowStart = 2000;
    // Times are hours * 100 + minutes, and an end past midnight counts on from 24: 2630 is 26:30
    // and is shown as 02:30. Hours below ten get a leading zero, so 905 becomes 09:05.
    r.WindowEnd = 2630;
    EXPECT_EQ(RoomWindowText(r), "20:00--02:30");
    EXPECT_EQ(EnterFailureText(r, cb::kResultWindowOver), "[中级场]已结束, 开放时间20:00--02:30");
    EXPECT_EQ(EnterFailureText(r, cb::kResultRoomClosed), "[中级场]已关闭, 请选择其他房间");
    // A result code with no text of its own gives an empty string.
    EXPECT_EQ(EnterFailureText(r, 500999), "");
    r.WindowStart = 905;
    r.WindowEnd = 1130;
    EXPECT_EQ(RoomWindowText(r), "09:05--11:30");
    // With both ends at -1 the room has no window, and the text is empty.
    r.WindowStart = r.WindowEnd = -1;
    EXPECT_EQ(RoomWindowText(r), "");
}

// The combo row has experience but is of the wrong kind, and the first bout row has none, so both
// are passed over and the third row's Param, 5, is the answer. With no match the result is -1.
TEST(VersusRoom, FirstGuideBoutIsTheFirstBoutRowWithExperience) {
    tagREWARD_ITEM noExp{cb::kRewardBout, 1, 3, 0, 0, 0, 0, 0, 0, {}};
    tagREWARD_ITEM withExp{cb::kRewardBout, 1, 5, 0, 0, 0, 0, 40, 0, {}};
    tagREWARD_ITEM combo{cb::kRewardCombo, 1, 2, 0, 0, 0, 0, 40, 0, {}};
    EXPECT_EQ(FirstGuideBout({combo, noExp, withExp}), 5);
    EXPECT_EQ(FirstGuideBout({combo, noExp}), -1);
}

// Seat 1 is the own one. A reset between games keeps it and the room, while Reset(true) clears
// those as well.
TEST(VersusRoom, TableDataResetKeepsTheOwnSeatUnlessAll) {
    CGameDataEx data;
    for (int v = 0; v < 3; ++v) data.m_PlayerInfo[v].UserID = 10 + v;
    data.m_RoomInfo.RoomID = 5;
    data.Reset(false);
    EXPECT_EQ(data.m_PlayerInfo[0].UserID, 0);
    EXPECT_EQ(data.m_PlayerInfo[1].UserID, 11);
    EXPECT_EQ(data.m_PlayerInfo[2].UserID, 0);
    EXPECT_EQ(data.m_RoomInfo.RoomID, 5);
    data.Reset(true);
    EXPECT_EQ(data.m_PlayerInfo[1].UserID, 0);
    EXPECT_EQ(data.m_RoomInfo.RoomID, 0);
}

}  // namespace
