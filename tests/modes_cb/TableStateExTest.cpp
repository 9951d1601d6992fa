// Tests of the Versus table's state on data alone: the start and restore mappings and records, the end of a
// hand with its words combined, the status flow, talents, relief, potions and the once-a-second countdowns.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "game/modes/cb/core/CTableStateEx.h"
#include "tests/modes_cb/VersusBodies.h"

namespace {

using namespace GameCB;
using cbtest::kOwn;

constexpr int kOwnChair = 1;

class VersusTableState : public ::testing::Test {
protected:
    void SetUp() override {
        data = CGameDataEx::create(kOwn, 1, nullptr, nullptr);
        data->retain();
        state = std::make_unique<CTableStateEx>(*data);
        const cbtest::Bytes body = cbtest::StartBody();
        ASSERT_TRUE(ReadStart(body.data(), static_cast<int>(body.size()), push));
        const cbtest::Bytes snapshot = cbtest::Restore();
        ASSERT_TRUE(ReadRestore(snapshot.data(), static_cast<int>(snapshot.size()), restore));
        const cbtest::Bytes roomBody = cbtest::Room(12, 2, 1000);
        std::memcpy(&room, roomBody.data(), sizeof room);
        own = push.players[kOwnChair];
        own.Status = cb::kPlayerSeated;
    }
    void TearDown() override {
        state.reset();
        data->release();
        eng::AutoreleasePool::current().drain();
    }

    CTableStateEx::VersusOutcome startHand() {
        CTableStateEx::StartForm form;
        EXPECT_TRUE(CTableStateEx::MapStart(push.start, push.players, push.coaches, kOwn, form));
        const CTableState::Outcome o = state->OnStart(form.AsHand(), form.luckCard);
        EXPECT_TRUE(o.applied);
        return CTableStateEx::Versus(o);
    }
    CTableStateEx::VersusOutcome restoreHand() {
        CTableStateEx::RestoreForm form;
        EXPECT_TRUE(CTableStateEx::MapRestore(restore.table, restore.players, restore.coaches, kOwn, form));
        const CTableState::Outcome o = state->OnRestore(form.AsHand(), form.AsProgress());
        EXPECT_TRUE(o.applied);
        return CTableStateEx::Versus(o);
    }
    CTableStateEx::VersusOutcome endHand(const tagGAME_WIN_RESULT& r) {
        const CTableStateEx::HandEndForm form = CTableStateEx::MapHandEnd(r, kOwnChair, room.HandCost);
        const CTableState::Outcome o = state->OnHandEnd(form.AsHandEnd());
        EXPECT_TRUE(o.applied);
        return CTableStateEx::Versus(o);
    }

    CGameDataEx* data = nullptr;
    std::unique_ptr<CTableStateEx> state;
    StartPush push;
    RestoreReply restore;
    tagROOM_INFO room{};
    tagPLAYER_INFO own{};
};

TEST_F(VersusTableState, EnteringTakesTheRoomAndTheOwnFigures) {
    const CTableStateEx::VersusOutcome o = state->OnEnterTable(own, room);
    ASSERT_TRUE(o.applied);
    EXPECT_TRUE(o.restFirst);  // seated between hands: the rest layer first
    EXPECT_EQ(data->m_HP, 800);
    EXPECT_EQ(data->m_MaxHP, 1010);  // the deposit and the bonus
    EXPECT_EQ(data->m_RP, 30);
    EXPECT_EQ(data->m_MaxRP, 100);
    EXPECT_EQ(data->m_RankScore, 1200);
    EXPECT_EQ(data->m_ComboWins, 1);
    EXPECT_EQ(data->m_RoomInfo.RoomID, 12);
    for (int status : {0, cb::kPlayerSeated | cb::kPlayerWaiting, cb::kPlayerSeated | cb::kPlayerInHand}) {
        own.Status = status;
        EXPECT_FALSE(state->OnEnterTable(own, room).restFirst) << status;
    }
}

TEST_F(VersusTableState, StartMappingTakesEachSeatsRecordAndCoach) {
    CTableStateEx::StartForm form;
    ASSERT_TRUE(CTableStateEx::MapStart(push.start, push.players, push.coaches, kOwn, form));
    EXPECT_EQ(form.ownChair, kOwnChair);
    EXPECT_EQ(form.hp, 700);  // the start's stamina and luck, the record's score and streak
    EXPECT_EQ(form.rp, 40);
    EXPECT_EQ(form.rankScore, 1200);
    EXPECT_EQ(form.comboWins, 1);
    EXPECT_EQ(form.avatarIds[2], 102);
    EXPECT_EQ(form.worthTitles[0], 4);
    EXPECT_EQ(form.coaches[2].CoachID, 32);
    EXPECT_EQ(form.bidTime, 15);
    EXPECT_EQ(form.firstPlayTime, 20);
    EXPECT_EQ(form.playTime, 15);
    EXPECT_EQ(form.currentChair, 2);
    EXPECT_EQ(form.ownCards[16], 16);
    EXPECT_STREQ(form.names[2], "P2");

    eng::LogCapture log;
    CTableStateEx::StartForm none;
    EXPECT_FALSE(CTableStateEx::MapStart(push.start, push.players, push.coaches, 1, none));
    StartPush moved = push;
    moved.players[1].Chair = 0;
    EXPECT_FALSE(CTableStateEx::MapStart(moved.start, moved.players, moved.coaches, kOwn, none));
    EXPECT_EQ(log.lines().size(), 2u);
}

// Seated on entering the room, waiting once the next hand is granted, in the hand from its start, and
// seated again between hands; leaving ends both.
TEST_F(VersusTableState, TheStatusFlow) {
    state->OnEnterTable(own, room);
    ASSERT_TRUE(state->OnEntered().applied);
    EXPECT_EQ(data->m_PlayerInfo[1].Status, cb::kPlayerSeated | cb::kPlayerWaiting);
    for (tagPLAYER_INFO& p : push.players) p.Status |= cb::kPlayerSeated;
    const CTableStateEx::VersusOutcome o = startHand();
    ASSERT_TRUE(o.applied);
    EXPECT_EQ(o.recordViews, 7);
    EXPECT_TRUE(o.computerButton);
    for (int v = 0; v < 3; ++v)
        EXPECT_EQ(data->m_PlayerInfo[v].Status, cb::kPlayerSeated | cb::kPlayerInHand) << v;
    EXPECT_EQ(data->m_PlayerInfo[2].UserID, 9000);  // chair 0 sits right of the own chair 1
    EXPECT_EQ(data->m_PlayerInfo[1].HP, 700);
    EXPECT_FALSE(state->MayLeave());

    tagGAME_WIN_RESULT r{};
    r.BankerChair = 2;
    r.Score[kOwnChair] = 12;
    const CTableStateEx::VersusOutcome end = endHand(r);
    ASSERT_TRUE(end.applied);
    for (int v = 0; v < 3; ++v) EXPECT_EQ(data->m_PlayerInfo[v].Status, cb::kPlayerSeated) << v;
    EXPECT_TRUE(state->MayLeave());
    EXPECT_EQ(data->m_PlayerInfo[1].GameCount, 6);
    EXPECT_EQ(data->m_PlayerInfo[1].WinCount, 3);
    EXPECT_EQ(state->RestSeconds(), 20);  // the room's rest time
    EXPECT_EQ(end.restSeconds, 20);

    state->OnLeaveRoom();
    EXPECT_EQ(data->m_PlayerInfo[1].Status, 0);
}

TEST_F(VersusTableState, ALostHandCountsPlayedNotWon) {
    state->OnEnterTable(own, room);
    startHand();
    tagGAME_WIN_RESULT r{};
    r.BankerChair = 1;
    r.Score[kOwnChair] = -24;
    r.Score[0] = 12;
    const CTableStateEx::VersusOutcome o = endHand(r);
    EXPECT_FALSE(o.win);
    EXPECT_EQ(data->m_PlayerInfo[1].GameCount, 6);
    EXPECT_EQ(data->m_PlayerInfo[1].WinCount, 2);
}

// The own chair 1's figures after the hand: stamina = B + change - the room's taking, RP = C + E, rank
// score = A + score + H, combo = F + G; each sum held within int.
TEST_F(VersusTableState, HandResultCombined) {
    struct Case {
        int a, b, c, score, change, e, f, g, h, cost;
        bool win;
        int hp, rp, rank, combo, shown;
    } const cases[] = {
        {1000, 800, 30, 12, 12, 5, 1, 1, 0, 0, true, 812, 35, 1012, 2, 12},
        {1000, 800, 30, 12, 12, 5, 1, 1, 3, 2, true, 810, 35, 1015, 2, 15},
        {1000, 800, 30, -24, -24, 0, 3, -3, 0, 2, false, 774, 30, 976, 0, -24},
        {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, false, 0, 0, 0, 0, 0},
        {INT_MAX, INT_MAX, INT_MAX, 1, 1, 1, INT_MAX, 1, 1, 0, true, INT_MAX, INT_MAX, INT_MAX, INT_MAX, 2},
        {INT_MAX, INT_MAX, 0, 1, 1, 0, 0, 0, 0, 5, true, INT_MAX - 4, 0, INT_MAX, 0, 1},
        {INT_MIN, INT_MIN, INT_MIN, -1, -1, -1, INT_MIN, -1, INT_MIN, 1, false, INT_MIN, INT_MIN, INT_MIN,
         INT_MIN, INT_MIN},
        {0, 0, 0, 0, 0, 0, 0, 0, 0, INT_MIN, false, INT_MAX, 0, 0, 0, 0},
        {5, 10, 0, INT_MAX, INT_MAX, 0, 0, 0, INT_MAX, -5, true, INT_MAX, 0, INT_MAX, 0, INT_MAX},
    };
    for (const Case& c : cases) {
        tagGAME_WIN_RESULT r{};
        r.BankerChair = 2;
        r.A[kOwnChair] = c.a;
        r.B[kOwnChair] = c.b;
        r.C[kOwnChair] = c.c;
        r.Score[kOwnChair] = c.score;
        r.HPChange[kOwnChair] = c.change;
        r.E[kOwnChair] = c.e;
        r.F[kOwnChair] = c.f;
        r.G[kOwnChair] = c.g;
        r.H[kOwnChair] = c.h;
        r.Score[0] = 999;  // another chair's words never count
        const CTableStateEx::HandEndForm form = CTableStateEx::MapHandEnd(r, kOwnChair, c.cost);
        EXPECT_EQ(form.win, c.win) << c.a << " " << c.score;
        EXPECT_EQ(form.hp, c.hp) << c.b << " " << c.change << " " << c.cost;
        EXPECT_EQ(form.rp, c.rp) << c.c << " " << c.e;
        EXPECT_EQ(form.rankScore, c.rank) << c.a << " " << c.score << " " << c.h;
        EXPECT_EQ(form.comboWins, c.combo) << c.f << " " << c.g;
        EXPECT_EQ(form.scoreShown, c.shown) << c.score << " " << c.h;
        EXPECT_EQ(form.hpChange, c.change);
    }
    // At the table the own record takes them.
    state->OnEnterTable(own, room);
    startHand();
    const cbtest::Bytes body = cbtest::Result();
    tagGAME_WIN_RESULT r{};
    ASSERT_TRUE(ReadResult(body.data(), static_cast<int>(body.size()), r));
    endHand(r);
    EXPECT_EQ(data->m_PlayerInfo[1].HP, 800 + 12 - 2);
    EXPECT_EQ(data->m_PlayerInfo[1].RP, 35);
    EXPECT_EQ(data->m_PlayerInfo[1].RankScore, 1012);
    EXPECT_EQ(data->m_PlayerInfo[1].ComboWins, 2);
    EXPECT_EQ(data->m_HP, 810);
}

// The hand rebuilt from the deck's records: the own chair 1 holds 0..16 (whatever the hand's own list
// says), chair 0 17..33, chair 2 the other nineteen.
TEST_F(VersusTableState, RestoreFromTheDeck) {
    for (int& id : restore.table.Cards) id = -1;
    CTableStateEx::RestoreForm form;
    ASSERT_TRUE(CTableStateEx::MapRestore(restore.table, restore.players, restore.coaches, kOwn, form));
    EXPECT_EQ(form.cardCounts[0], 17);
    EXPECT_EQ(form.cardCounts[1], 17);
    EXPECT_EQ(form.cardCounts[2], 19);
    for (int i = 0; i < 17; ++i) EXPECT_EQ(form.ownCards[i], i);
    EXPECT_EQ(form.ownCards[17], -1);
    EXPECT_EQ(form.multiplier, 2);
    EXPECT_EQ(form.doublings, 1);
    EXPECT_EQ(form.bankerChair, 2);

    const CTableStateEx::VersusOutcome o = restoreHand();
    ASSERT_TRUE(o.applied);
    EXPECT_TRUE(o.roomRecord);
    EXPECT_TRUE(o.computerButton);
    // Chair 0 (view 2) on auto-play, chair 2 (view 0) off line.
    EXPECT_EQ(o.computerViews, 1 << 2);
    EXPECT_EQ(o.offlineViews, 1 << 0);
    EXPECT_FALSE(o.ownComputerCancelled);
    EXPECT_EQ(data->m_Computer[2], 1);
    EXPECT_EQ(data->m_Offline[0], 1);
    EXPECT_EQ(o.talentFlash[0], 1);
    EXPECT_EQ(data->m_PlayerInfo[1].Status, cb::kPlayerSeated | cb::kPlayerInHand);
}

// Bidding, robbing and play each resume; the auto-play button only while bidding or playing, and the own
// seat's auto-play is taken back.
TEST_F(VersusTableState, RestoreResumesEachPhase) {
    struct Case {
        int status;
        CTableState::Resume resume;
        bool button;
    } const cases[] = {
        {0x11, CTableState::kResumeBidding, true},
        {0x10001, CTableState::kResumeRobbing, false},
        {0x101, CTableState::kResumePlaying, true},
    };
    for (const Case& c : cases) {
        restore.table.Status = c.status;
        restore.table.ChairFlags[1] = cb::kChairComputer;
        CTableStateEx::RestoreForm form;
        ASSERT_TRUE(CTableStateEx::MapRestore(restore.table, restore.players, restore.coaches, kOwn, form));
        const CTableState::Outcome out = state->OnRestore(form.AsHand(), form.AsProgress());
        ASSERT_TRUE(out.applied) << c.status;
        EXPECT_EQ(out.resume, c.resume) << c.status;
        const CTableStateEx::VersusOutcome& o = CTableStateEx::Versus(out);
        EXPECT_EQ(o.computerButton, c.button) << c.status;
        EXPECT_TRUE(o.ownComputerCancelled) << c.status;
    }
}

TEST_F(VersusTableState, TalentsPotionsAndRelief) {
    state->OnEnterTable(own, room);
    startHand();
    tagTRIGGER_TALENT t{};
    t.Chair = 0;  // view 2
    t.Count = 2;
    std::snprintf(t.Effects[0].Name, sizeof t.Effects[0].Name, "%s", "rp");
    t.Effects[0].Value = 130;
    std::snprintf(t.Effects[1].Name, sizeof t.Effects[1].Name, "%s", "combo_win");
    t.Effects[1].Value = 4;
    const CTableStateEx::VersusOutcome talent = CTableStateEx::Versus(state->OnTalent(t));
    ASSERT_TRUE(talent.applied);
    EXPECT_EQ(talent.recordViews, 1 << 2);
    EXPECT_EQ(data->m_PlayerInfo[2].RP, 100);
    EXPECT_EQ(data->m_PlayerInfo[2].ComboWins, 4);

    const CTableStateEx::VersusOutcome potion = state->OnBuyDrug(950);
    EXPECT_EQ(potion.hp, 950);
    EXPECT_EQ(data->m_PlayerInfo[1].HP, 950);

    // The day's count is the reply's, stored on the own record before anything checks the rule again.
    const CTableStateEx::VersusOutcome relief = state->OnRelief(tagADD_HELP_GOLD{0, 3, 300});
    ASSERT_TRUE(relief.applied);
    EXPECT_EQ(data->m_PlayerInfo[1].HelpCount, 3);
    EXPECT_EQ(relief.helpCount, 3);
}

TEST_F(VersusTableState, TheContinueThreshold) {
    state->OnEnterTable(own, room);
    data->m_HP = room.HandHP;
    EXPECT_TRUE(state->StaminaCovers());
    data->m_HP = room.HandHP - 1;
    EXPECT_FALSE(state->StaminaCovers());
}

TEST_F(VersusTableState, TheRoomsNewRecordMustBeItsOwn) {
    state->OnEnterTable(own, room);
    tagROOM_INFO next = room;
    next.AwardSeconds = 3600;
    ASSERT_TRUE(state->OnRoomRecord(next).applied);
    EXPECT_EQ(data->m_RoomInfo.AwardSeconds, 3600);
    next.RoomID = 13;
    next.AwardSeconds = 5;
    EXPECT_FALSE(state->OnRoomRecord(next).applied);
    EXPECT_EQ(data->m_RoomInfo.AwardSeconds, 3600);
}

// Each second: the award's tips at 300 and 60 and the room asked again at -5; the window's end tips at
// 600, 300 and 60 seconds before it, past midnight too; none for a room open all day.
TEST_F(VersusTableState, OnceASecond) {
    room.AwardSeconds = 302;
    room.WindowEnd = 2630;
    state->OnEnterTable(own, room);
    int rest = 3;
    state->BindRestSeconds(&rest);
    const int start = 2 * 3600 + 19 * 60 + 58;  // 02:19:58, twelve minutes and two seconds before 02:30
    std::vector<int> awardTips, closeTips, refreshes;
    for (int s = 0; s < 600; ++s) {
        const CTableStateEx::VersusOutcome o = state->OnSecond(start + s);
        ASSERT_TRUE(o.applied);
        if (o.awardTipMinutes) awardTips.push_back(o.awardSeconds);
        if (o.refreshRoom) refreshes.push_back(o.awardSeconds);
        if (o.closeTipMinutes) closeTips.push_back(o.closeTipMinutes);
    }
    EXPECT_EQ(awardTips, (std::vector<int>{300, 60}));
    EXPECT_EQ(refreshes, (std::vector<int>{-5}));
    EXPECT_EQ(closeTips, (std::vector<int>{10, 5, 1}));
    EXPECT_EQ(rest, 3 - 600);  // the room data's seconds, counted down

    // Always open: no window tip; the injected wall clock gives the second of the day.
    room.WindowEnd = room.WindowStart = -1;
    room.AwardSeconds = 1000;
    state->OnEnterTable(own, room);
    eng::LocalTime t;
    t.hour = 23;
    t.minute = 50;
    eng::WallClock::setFixedLocal(t);
    EXPECT_EQ(state->OnSecond().closeTipMinutes, 0);
    room.WindowEnd = 2400;
    state->OnEnterTable(own, room);
    EXPECT_EQ(state->OnSecond().closeTipMinutes, 10);
    eng::WallClock::clearFixedLocal();

    // Without a room nothing counts.
    state->OnEnterTable(own, tagROOM_INFO{});
    EXPECT_FALSE(state->OnSecond(0).applied);
}

}  // namespace
