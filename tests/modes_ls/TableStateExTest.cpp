// Tests of the League table's state on data alone: the start and restore mappings and records, the end of a
// game with its words combined, talents, the live rank, stamina, reset cards and the match's end.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>

#include "engine/base/Log.h"
#include "game/modes/ls/core/CTableStateEx.h"
#include "game/modes/ls/core/LSReaders.h"
#include "tests/modes_ls/LeagueBodies.h"

namespace {

using namespace GameLS;
using lstest::kOwn;
using lstest::kOwnClub;

// Feeds the state hand-made League messages and checks what each call returns and what it leaves
// in the shared game data. SetUp decodes a start push and a restore snapshot; a test may alter
// them before startGame or restoreGame maps them to a form and hands that to the state. Messages
// and forms count seats by chair, the game data by view: with the own chair 1, chair 0 is view 2,
// chair 1 is view 1 and chair 2 is view 0. Most calls made during a game need startGame first,
// since it fills the seats and the own chair.
constexpr int kOwnChair = 1;

// Each test gets fresh data, state and messages, so changes to push or restore stay within that
// test.
class LeagueTableState : public ::testing::Test {
protected:
    void SetUp() override {
        data = CGameDataEx::create(kOwn, 1, nullptr, nullptr);
        // This reference keeps the data alive until TearDown releases it.
        data->retain();
        // The stamina one game costs; StaminaCovers is tested against this 10.
        data->m_MatchInfo.HandHP = 10;
        state = std::make_unique<CTableStateEx>(*data);
        const lstest::Bytes body = lstest::StartBody();
        // A fatal failure here keeps the test body from running on a half-filled push.
        ASSERT_TRUE(ReadStart(body.data(), static_cast<int>(body.size()), push));
        const lstest::Bytes snapshot = lstest::Restore();
        ASSERT_TRUE(ReadRestore(snapshot.data(), static_cast<int>(snapshot.size()), restore));
    }
    void TearDown() override {
        // The state works on the data, so it goes before the reference to the data is given up.
        state.reset();
        data->release();
        // Draining frees what the test left in the pool, so nothing is carried into the next test.
        eng::AutoreleasePool::current().drain();
    }

    // Takes push through the same two steps as a real start, mapping and then OnStart, and returns
    // the League's part of the outcome.
    CTableStateEx::LeagueOutcome startGame() {
        CTableStateEx::StartForm form;
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value; callers check applied themselves where it matters.
        EXPECT_TRUE(CTableStateEx::MapStart(push.start, push.players, push.coaches, kOwn, form));
        const CTableState::Outcome o = state->OnStart(form.AsHand(), form.luckCard);
        EXPECT_TRUE(o.applied);
        return CTableStateEx::League(o);
    }
    // The restore goes in as two parts of one form, the hand as at a start and the progress made
    // since.
    CTableStateEx::LeagueOutcome restoreGame() {
        CTableStateEx::RestoreForm form;
        EXPECT_TRUE(CTableStateEx::MapRestore(restore.table, restore.players, restore.coaches, kOwn, form));
        const CTableState::Outcome o = state->OnRestore(form.AsHand(), form.AsProgress());
        EXPECT_TRUE(o.applied);
        return CTableStateEx::League(o);
    }
    // Builds a trigger with exactly one effect; a test that wants none sets Count back to 0.
    static tagTRIGGER_TALENT talent(int chair, const char* name, int value) {
        tagTRIGGER_TALENT t{};
        t.Chair = chair;
        t.Count = 1;
        // Bounded by the field's size, so a longer name would be cut and still end in a null.
        std::snprintf(t.Effects[0].Name, sizeof t.Effects[0].Name, "%s", name);
        t.Effects[0].Value = value;
        return t;
    }

    CGameDataEx* data = nullptr;
    std::unique_ptr<CTableStateEx> state;
    StartPush push;
    RestoreReply restore;
};

// Checks the form alone, before any state sees it; its arrays are indexed by chair, not by view.
TEST_F(LeagueTableState, StartMappingTakesEachSeatsRecordAndCoach) {
    CTableStateEx::StartForm form;
    ASSERT_TRUE(CTableStateEx::MapStart(push.start, push.players, push.coaches, kOwn, form));
    EXPECT_EQ(form.ownChair, kOwnChair);
    EXPECT_EQ(form.hp, 70);  // the start's stamina and luck, the record's score and streak
    EXPECT_EQ(form.rp, 40);
    EXPECT_EQ(form.rankScore, 1200);
    EXPECT_EQ(form.comboWins, 1);
    EXPECT_EQ(form.voices[1], 1);
    EXPECT_EQ(form.avatarIds[2], 102);
    EXPECT_EQ(form.worthTitles[0], 4);
    EXPECT_EQ(form.coaches[0].CoachID, 30);  // each seat its own coach
    EXPECT_EQ(form.coaches[2].CoachID, 32);
    EXPECT_EQ(form.bidTime, 15);
    EXPECT_EQ(form.firstPlayTime, 30);
    EXPECT_EQ(form.playTime, 20);
    EXPECT_EQ(form.baseScore, 2);
    EXPECT_EQ(form.currentChair, 2);
    EXPECT_EQ(form.luckCard, -1);
    EXPECT_EQ(form.ownCards[16], 16);
    EXPECT_STREQ(form.names[2], "P2");

    // The own user's record missing, or at a place other than its chair: no form.
    eng::LogCapture log;
    // User 1 has no record among the players, so there is no own chair to map from.
    CTableStateEx::StartForm none;
    EXPECT_FALSE(CTableStateEx::MapStart(push.start, push.players, push.coaches, 1, none));
    // A copy is changed, so the refusal comes from the moved chair alone: the record at place 1
    // now claims chair 0.
    StartPush moved = push;
    moved.players[1].Chair = 0;
    EXPECT_FALSE(CTableStateEx::MapStart(moved.start, moved.players, moved.coaches, kOwn, none));
    // Two refusals, two log lines.
    EXPECT_EQ(log.lines().size(), 2u);
}

TEST_F(LeagueTableState, StartStoresTheSeatsInTheGame) {
    // Entered is set beforehand so that the start can be seen to clear it while the in-match flag
    // stays.
    for (tagPLAYER_INFO& p : push.players) p.Status = GameLS::ls::kPlayerInMatch | GameLS::ls::kPlayerEntered;
    const CTableStateEx::LeagueOutcome o = startGame();
    ASSERT_TRUE(o.applied);
    // One bit per view: 1 + 2 + 4 = 7 means all three records changed.
    EXPECT_EQ(o.recordViews, 7);
    EXPECT_TRUE(o.computerButton);
    // Chair 0 sits right of the own chair 1 (view 2), chair 2 left (view 0).
    EXPECT_EQ(data->m_PlayerInfo[2].UserID, 9000);
    EXPECT_EQ(data->m_PlayerInfo[0].UserID, 9002);
    for (int v = 0; v < 3; ++v) {
        EXPECT_TRUE(data->m_PlayerInfo[v].Status & GameLS::ls::kPlayerInGame) << v;
        EXPECT_FALSE(data->m_PlayerInfo[v].Status & GameLS::ls::kPlayerEntered) << v;
        EXPECT_TRUE(data->m_PlayerInfo[v].Status & GameLS::ls::kPlayerInMatch) << v;
    }
    EXPECT_EQ(data->m_PlayerInfo[1].HP, 70);
    EXPECT_EQ(data->m_PlayerInfo[1].RP, 40);
    EXPECT_EQ(data->m_MyChair, kOwnChair);
    EXPECT_FALSE(state->MayLeave());  // not during a game
}

// The form still counts by chair; the outcome's view masks and the data after it count by view.
TEST_F(LeagueTableState, RestoreMarksTheSeatsAndCancelsTheOwnAutoPlay) {
    CTableStateEx::RestoreForm form;
    ASSERT_TRUE(CTableStateEx::MapRestore(restore.table, restore.players, restore.coaches, kOwn, form));
    EXPECT_EQ(form.cardCounts[0], 17);
    EXPECT_EQ(form.cardCounts[1], 17);
    EXPECT_EQ(form.cardCounts[2], 19);  // one of its twenty played
    EXPECT_EQ(form.bankerChair, 2);
    EXPECT_EQ(form.clockLeft, 12);
    EXPECT_EQ(form.multiplier, 1);
    EXPECT_EQ(form.doublings, 1);
    EXPECT_EQ(form.currentPlay.cards[0], 34);
    EXPECT_EQ(form.bottomCards[2], 53);

    const CTableStateEx::LeagueOutcome o = restoreGame();
    ASSERT_TRUE(o.applied);
    EXPECT_TRUE(o.roomRecord);
    EXPECT_TRUE(o.computerButton);  // a game in play
    // Chair 0 (view 2) on auto-play, chair 2 (view 0) off line; the own seat's auto-play cancelled.
    EXPECT_EQ(o.computerViews, 1 << 2);
    EXPECT_EQ(o.offlineViews, 1 << 0);
    EXPECT_TRUE(o.ownComputerCancelled);
    EXPECT_EQ(data->m_Computer[2], 1);
    EXPECT_EQ(data->m_Computer[1], 0);
    EXPECT_EQ(data->m_Offline[0], 1);
    EXPECT_EQ(data->m_Offline[2], 0);
    EXPECT_EQ(o.talentFlash[0], 1);
    EXPECT_EQ(o.talentFlash[1], 0);
    EXPECT_EQ(data->m_PlayerInfo[0].UserID, 9002);
    // The banker is kept as a view: chair 2 in the form becomes view 0 here.
    EXPECT_EQ(data->m_Banker, 0);
}

TEST_F(LeagueTableState, RestoreOutsideBiddingAndPlayingLeavesTheAutoPlayButton) {
    restore.table.Status = 0x20001;  // dealt, nobody has bid yet
    // With the own chair's flags cleared there is no auto-play of its own to cancel.
    restore.table.ChairFlags[1] = 0;
    const CTableStateEx::LeagueOutcome o = restoreGame();
    EXPECT_FALSE(o.computerButton);
    EXPECT_FALSE(o.ownComputerCancelled);
}

// The end's words, for the own chair 1: rank change = score + bonus; rank after = before + change; stamina,
// luck and wins in a row after = before + change; each sum held within int.
TEST_F(LeagueTableState, WinWordsCombined) {
    // Every row with a positive score is a win, and the row with score 0 is not. In the last row
    // the change INT_MAX + INT_MAX is held at INT_MAX, and adding it to 5 is held there again; the
    // INT_MIN row does the same at the lower end.
    struct Case {
        int rankBefore, score, bonus, hpBefore, hpChange, rpBefore, rpChange, comboBefore, comboChange;
        bool win;
        int rankChange, rankAfter, hpAfter, rpAfter, comboAfter;
    } const cases[] = {
        {1000, 12, 3, 80, -10, 30, 5, 1, 1, true, 15, 1015, 70, 35, 2},
        {1000, -24, 0, 80, -10, 30, 0, 3, -3, false, -24, 976, 70, 30, 0},
        {0, 0, 0, 0, 0, 0, 0, 0, 0, false, 0, 0, 0, 0, 0},
        {INT_MAX, 1, 0, INT_MAX, 1, INT_MAX, 1, INT_MAX, 1, true, 1, INT_MAX, INT_MAX, INT_MAX, INT_MAX},
        {INT_MIN, -1, INT_MIN, INT_MIN, -1, INT_MIN, -1, INT_MIN, -1, false, INT_MIN, INT_MIN, INT_MIN,
         INT_MIN, INT_MIN},
        {5, INT_MAX, INT_MAX, 0, 0, 0, 0, 0, 0, true, INT_MAX, INT_MAX, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // Zeroed for each row, so no word is left over from the row before.
        tagGAME_WIN_RESULT r{};
        // The own chair is not the banker in these rows.
        r.BankerChair = 2;
        r.RankScore[kOwnChair] = c.rankBefore;
        r.Score[kOwnChair] = c.score;
        r.RankBonus[kOwnChair] = c.bonus;
        r.HP[kOwnChair] = c.hpBefore;
        r.HPChange[kOwnChair] = c.hpChange;
        r.RP[kOwnChair] = c.rpBefore;
        r.RPChange[kOwnChair] = c.rpChange;
        r.ComboWins[kOwnChair] = c.comboBefore;
        r.ComboChange[kOwnChair] = c.comboChange;
        r.Score[0] = 999;  // another chair's words never count
        const CTableStateEx::HandEndForm f = CTableStateEx::MapHandEnd(r, kOwnChair);
        EXPECT_EQ(f.win, c.win) << c.rankBefore << " " << c.score;
        EXPECT_EQ(f.rankChange, c.rankChange) << c.rankBefore << " " << c.score;
        EXPECT_EQ(f.rankScore, c.rankAfter) << c.rankBefore << " " << c.score;
        EXPECT_EQ(f.hp, c.hpAfter) << c.hpBefore;
        EXPECT_EQ(f.rp, c.rpAfter) << c.rpBefore;
        EXPECT_EQ(f.comboWins, c.comboAfter) << c.comboBefore;
    }
}

// Runs a whole game, from start to result, and checks the own record, the other seats' status and
// the shown hands.
TEST_F(LeagueTableState, TheEndOfAGameCountsItOnTheOwnRecord) {
    startGame();
    tagGAME_WIN_RESULT r{};
    const lstest::Bytes body = lstest::Result();
    ASSERT_TRUE(ReadResult(body.data(), static_cast<int>(body.size()), r));
    // The own chair was stored by startGame; without it the wrong seat's words would be read.
    const CTableStateEx::HandEndForm form = CTableStateEx::MapHandEnd(r, data->m_MyChair);
    // Kept under its own name because the base part is read again below, for the shown hands.
    const CTableState::Outcome base = state->OnHandEnd(form.AsHandEnd());
    const CTableStateEx::LeagueOutcome& o = CTableStateEx::League(base);
    ASSERT_TRUE(o.applied);
    EXPECT_TRUE(o.win);
    EXPECT_EQ(o.rankChange, 12);
    EXPECT_EQ(o.hpChange, -10);
    EXPECT_EQ(o.matchRank, 4);
    EXPECT_TRUE(o.askAgain);
    const tagPLAYER_INFO& own = data->m_PlayerInfo[1];
    EXPECT_EQ(own.GameCount, 6);
    EXPECT_EQ(own.WinCount, 3);
    // The result's own before-value counts, not the record from the start: 1000 + 12 = 1012,
    // although the start gave 1200. In the same way stamina is 80 - 10 = 70 and luck 30 + 5 = 35.
    EXPECT_EQ(own.RankScore, 1012);
    EXPECT_EQ(own.HP, 70);
    EXPECT_EQ(own.RP, 35);
    EXPECT_EQ(own.ComboWins, 2);
    // Neither bit of this mask may stay set on any seat once the game is over.
    for (int v = 0; v < 3; ++v) EXPECT_EQ(data->m_PlayerInfo[v].Status & 0xC000, 0) << v;
    // Leaving, refused while the game ran, is allowed again.
    EXPECT_TRUE(state->MayLeave());
    EXPECT_TRUE(base.handsShown);
    EXPECT_EQ(base.hands[0][0], 46);  // chair 2 (view 0) showed 46..48
}

// An effect's value replaces the field and is not added: stamina 70 with "hp" 55 becomes 55.
TEST_F(LeagueTableState, TalentsChangeTheTriggeringSeatsRecord) {
    startGame();
    struct Case {
        int chair;
        const char* name;
        int value;
        int view;
        // A pointer to member lets each row name the one field its effect must change.
        int tagPLAYER_INFO::*field;
        int expected;
    } const cases[] = {
        {1, "rp", 150, 1, &tagPLAYER_INFO::RP, 100},  // luck stops at 100
        {1, "hp", 55, 1, &tagPLAYER_INFO::HP, 55},
        {0, "combo_win", 4, 2, &tagPLAYER_INFO::ComboWins, 4},
        {2, "rank_score", 1500, 0, &tagPLAYER_INFO::RankScore, 1500},
    };
    for (const Case& c : cases) {
        const CTableState::Outcome o = state->OnTalent(talent(c.chair, c.name, c.value));
        // Only the triggering seat's bit is set: chair 0 gives view 2, so 1 << 2 = 4.
        EXPECT_EQ(CTableStateEx::League(o).recordViews, 1 << c.view) << c.name;
        EXPECT_EQ(data->m_PlayerInfo[c.view].*c.field, c.expected) << c.name;
    }
    // The own luck is held twice, in the record and in the data, and both carry the limited value.
    EXPECT_EQ(data->m_RP, 100);
    // A trigger without effects writes nothing back.
    tagTRIGGER_TALENT none = talent(1, "hp", 1);
    // The effect is still filled in, so this shows that Count decides and not the contents;
    // stamina stays at the 55 set above.
    none.Count = 0;
    EXPECT_FALSE(CTableStateEx::League(state->OnTalent(none)).applied);
    EXPECT_EQ(data->m_PlayerInfo[1].HP, 55);
}

TEST_F(LeagueTableState, LiveRankLabels) {
    data->m_PlayerInfo[1].UserID = kOwn;
    // Ranks count from 0 and are shown from 1, so rank 1 reads as place 2; -1 means not ranked.
    struct Case {
        const char* what;
        int ownClub;
        int clubInRecord, rank, points;
        const char* points_text;
        const char* position;
    } const cases[] = {
        {"ranked", kOwnClub, kOwnClub, 1, 700, "俱乐部积分700", "暂列2"},
        {"first", kOwnClub, kOwnClub, 0, 900, "俱乐部积分900", "暂列1"},
        {"not ranked", kOwnClub, kOwnClub, -1, 300, "俱乐部积分300", "暂无排名"},
        {"the own club not listed", kOwnClub, 8, 1, 700, "俱乐部积分0", "暂无排名"},
        {"no own club", 0, 0, 1, 700, "俱乐部积分0", "暂无排名"},
    };
    for (const Case& c : cases) {
        data->m_PlayerInfo[1].ClubID = c.ownClub;
        tagS_GET_USER_RANK r{};
        // Another club fills the first slot, so taking slot 0 without comparing ids would show 5
        // points.
        r.Clubs[0].ClubID = 77;
        r.Clubs[0].ClubPoint = 5;
        // In the last row both ids are 0. They are equal, yet no club must not match an empty
        // entry, so the labels show 0 points and no rank.
        r.Clubs[1].ClubID = c.clubInRecord;
        r.Clubs[1].Rank = c.rank;
        r.Clubs[1].ClubPoint = c.points;
        const CTableStateEx::LeagueOutcome o = state->OnLiveRank(r);
        EXPECT_EQ(o.clubPointsText, c.points_text) << c.what;
        EXPECT_EQ(o.clubPositionText, c.position) << c.what;
        // The record is stored as it came, even when the own club is not found in it.
        EXPECT_EQ(data->m_UserRank.Clubs[1].ClubPoint, c.points) << c.what;
    }
}

TEST_F(LeagueTableState, StaminaResetCardsAndTheMatchsEnd) {
    startGame();
    // Set directly to stand exactly at the cost of one game.
    data->m_HP = 10;
    EXPECT_TRUE(state->StaminaCovers());  // equal to the cost
    data->m_HP = 9;
    EXPECT_FALSE(state->StaminaCovers());
    // The argument is the new stamina, not an amount to add: 9 becomes 40, in the data and in the
    // own record alike.
    CTableStateEx::LeagueOutcome o = state->OnBuyDrug(40);
    EXPECT_EQ(data->m_HP, 40);
    EXPECT_EQ(data->m_PlayerInfo[1].HP, 40);
    EXPECT_EQ(o.recordViews, 1 << 1);

    // The score is replaced too, and the outcome, the data and the record must agree on 800.
    o = state->OnResetCardUsed(800);
    EXPECT_EQ(o.rankScore, 800);
    EXPECT_EQ(data->m_RankScore, 800);
    EXPECT_EQ(data->m_PlayerInfo[1].RankScore, 800);

    tagLS_RANK_REWARD reward{};
    reward.GameCount = 9;
    reward.WinCount = 6;
    // The reward carries the match's totals, which overwrite the counts on the record instead of
    // adding to them.
    state->OnRankReward(reward);
    EXPECT_TRUE(state->Phase() & CTableState::kSessionEnded);
    EXPECT_EQ(data->m_PlayerInfo[1].GameCount, 9);
    EXPECT_EQ(data->m_PlayerInfo[1].WinCount, 6);

    data->m_PlayerInfo[1].Status = GameLS::ls::kPlayerInMatch | GameLS::ls::kPlayerEntered;
    state->OnLeaveMatch();
    // Leaving the match clears the whole status, not just the entered flag.
    EXPECT_EQ(data->m_PlayerInfo[1].Status, 0);
}

TEST_F(LeagueTableState, EnteringAGameKeepsTheOwnRecordOnly) {
    startGame();
    // Drops the in-game flag left by the start, so the exact status can be compared after
    // entering.
    data->m_PlayerInfo[1].Status = GameLS::ls::kPlayerInMatch;
    const CTableStateEx::LeagueOutcome o = state->OnEntered();
    EXPECT_TRUE(o.applied);
    EXPECT_EQ(data->m_PlayerInfo[1].UserID, kOwn);
    EXPECT_EQ(data->m_PlayerInfo[1].Status, GameLS::ls::kPlayerInMatch | GameLS::ls::kPlayerEntered);
    // The other two seats are emptied, as their players belonged to the last game.
    EXPECT_EQ(data->m_PlayerInfo[0].UserID, 0);
    EXPECT_EQ(data->m_PlayerInfo[2].UserID, 0);
    data->m_MatchInfo.MatchID = 3;
    // Unlike entering, this reset also drops the own record and the match.
    data->Reset(true);
    EXPECT_EQ(data->m_PlayerInfo[1].UserID, 0);
    EXPECT_EQ(data->m_MatchInfo.MatchID, 0);
}

}  // namespace
