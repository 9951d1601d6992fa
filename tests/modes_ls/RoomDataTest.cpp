// Tests of the League room's data without a window: the clock and the match status, the default match and
// the strip's first card, the days left, the kept lists and what the replies change in them.
#include <gtest/gtest.h>

#include <string>

#include "game/modes/ls/core/CRoomDataEx.h"
#include "game/modes/ls/core/RoomRules.h"
#include "tests/modes_ls/LeagueBodies.h"

namespace {

using namespace GameLS;

// Checks the room's rules and its data object by direct calls, with no scene, network or frame
// loop behind them. The clock and the matches are built by two helpers from decimal times of one
// fixed day, so kDate + 103000 reads 10:30:00. The rule tests run tables of inputs and expected
// results through free functions, while the data tests feed a new CRoomDataEx the same structures
// the replies fill and then read back its lists and getters. Tests share no state, but inside a
// data test the order of calls matters, since later checks rest on what earlier replies left.
constexpr long long kDate = 20261228000000LL;  // the server's day; + HHmmss

// The times are plain decimal numbers, so small hours lose their leading zeros: kDate + 3000 is
// 00:30:00 and kDate + 90000 is 09:00:00. A literal with a leading zero would be read as octal.
tagMATCH_INFO match(int id, long long start, long long end) {
    tagMATCH_INFO m{};
    m.MatchID = id;
    m.Start.Set(start);
    m.End.Set(end);
    return m;
}

// A clock read at a time of the server's day, seconds later.
CLeagueClock clockAt(long long hhmmss, float later = 0.0f) {
    CLeagueClock clock;
    clock.Reset(kDate + hhmmss);
    // The clock moves at most once per frame number, so a test that advances this clock again has
    // to pass a number other than 1.
    clock.Advance(later, 1);
    return clock;
}

// Pins the status as a half-open window by time of day: the start second already plays, the end
// second is already over, and the date of the match is ignored. A window whose end lies before its
// start runs over midnight. There the clock's own run matters: 23:50 plus 3000 seconds is 00:40
// and the match is over, while a clock set by a reply at 00:40 counts as waiting for the coming
// 22:00.
TEST(LeagueRoomData, MatchStatusByTheTimeOfDay) {
    struct Case {
        const char* what;
        CLeagueClock clock;
        tagMATCH_INFO match;
        int status;
    } const cases[] = {
        {"no reply yet", CLeagueClock{}, match(1, kDate + 100000, kDate + 110000), MATCH_NONE},
        {"no match", clockAt(103000), match(0, kDate + 100000, kDate + 110000), MATCH_NONE},
        {"before the start", clockAt(95959), match(1, kDate + 100000, kDate + 110000), MATCH_NOT_STARTED},
        {"start = now", clockAt(100000), match(1, kDate + 100000, kDate + 110000), MATCH_PLAYING},
        {"end = now", clockAt(110000), match(1, kDate + 100000, kDate + 110000), MATCH_OVER},
        {"a second before the end, by the seconds since", clockAt(105958, 1.0f),
         match(1, kDate + 100000, kDate + 110000), MATCH_PLAYING},
        {"another date at the same time", clockAt(103000), match(1, 20250301100000LL, 20250301110000LL),
         MATCH_PLAYING},
        // 22:00 to 00:30.
        {"midnight window before its start", clockAt(213000), match(1, kDate + 220000, kDate + 3000),
         MATCH_NOT_STARTED},
        {"midnight window before midnight", clockAt(233000), match(1, kDate + 220000, kDate + 3000),
         MATCH_PLAYING},
        {"midnight window across midnight", clockAt(235000, 1200.0f), match(1, kDate + 220000, kDate + 3000),
         MATCH_PLAYING},
        {"midnight window run out across midnight", clockAt(235000, 3000.0f),
         match(1, kDate + 220000, kDate + 3000), MATCH_OVER},
        {"midnight window entered after midnight", clockAt(1000), match(1, kDate + 220000, kDate + 3000),
         MATCH_PLAYING},
        {"midnight window after its end", clockAt(4000), match(1, kDate + 220000, kDate + 3000),
         MATCH_NOT_STARTED},
    };
    for (const Case& c : cases) EXPECT_EQ(GetMatchStatus(&c.match, c.clock), c.status) << c.what;
}

// CurSec is the second of the day from the last reply plus the seconds gathered since. 10:00:00
// gives 36000, and the accepted steps of 0.5 and 0.25 make it 36000.75; the repeated step of frame
// 2 adds nothing. Were it counted, the clock would run fast whenever room and table both update
// it.
TEST(LeagueRoomData, TheClockMovesOnceAFrameAndOnlyAfterAReply) {
    CLeagueClock clock;
    EXPECT_FALSE(clock.Advance(0.5f, 1));  // no server time yet
    EXPECT_EQ(clock.CurSec(), 0.0f);
    clock.Reset(kDate + 100000);
    EXPECT_TRUE(clock.Advance(0.5f, 2));   // the room's update
    EXPECT_FALSE(clock.Advance(0.5f, 2));  // the table's, in the same frame
    EXPECT_TRUE(clock.Advance(0.25f, 3));
    EXPECT_FLOAT_EQ(clock.LastTime(), 0.75f);
    EXPECT_FLOAT_EQ(clock.CurSec(), 36000.75f);
    clock.Reset(kDate + 120000);  // the next reply starts the seconds again
    EXPECT_FLOAT_EQ(clock.CurSec(), 43200.0f);
}

// The choice goes in three stages at 10:30: a playing match, else the next to start, else the last
// to end. In the first row match 1 ended at 09:30 and is passed over, and 2 wins over 3 because it
// began at 10:00, not 10:20. The second row is not in start order, so the search has to compare
// starts rather than take the first match that waits. An empty list gives id 0.
TEST(LeagueRoomData, DefaultMatch) {
    const CLeagueClock clock = clockAt(103000);
    struct Case {
        const char* what;
        std::vector<tagMATCH_INFO> matches;
        int id;
    } const cases[] = {
        {"two playing: the earlier in start order",
         {match(1, kDate + 90000, kDate + 93000), match(2, kDate + 100000, kDate + 110000),
          match(3, kDate + 102000, kDate + 120000)},
         2},
        {"none playing: the earliest to start, the first of equal starts",
         {match(1, kDate + 90000, kDate + 93000), match(4, kDate + 140000, kDate + 150000),
          match(5, kDate + 120000, kDate + 130000), match(6, kDate + 120000, kDate + 125000)},
         5},
        {"all over: the latest end, the first of equal ends",
         {match(1, kDate + 80000, kDate + 90000), match(2, kDate + 83000, kDate + 93000),
          match(3, kDate + 84000, kDate + 93000)},
         2},
        {"no match", {}, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(CalcDefaultMatchID(c.matches, clock), c.id) << c.what;
}

// Three cards fit in the strip and the wanted one goes in the middle where it can. The rows follow
// index - 1 held between 0 and count - 3: index 4 of 5 gives 3, held to 2. With fewer than three
// cards the result stays 0, and a negative index gives -1 so that the caller leaves the strip
// alone.
TEST(LeagueRoomData, FirstVisibleCardShowsTheDefaultMatch) {
    struct Case {
        int index, count, first;
    } const cases[] = {
        {2, 5, 1},  // the third playing: matches 2 to 4
        {4, 5, 2},  // the last: the last three
        {0, 5, 0}, {1, 5, 0}, {3, 5, 2}, {1, 2, 0}, {2, 3, 0}, {-1, 5, -1},  // not listed: the strip stays
    };
    for (const Case& c : cases)
        EXPECT_EQ(FirstVisibleMatchCell(c.index, c.count), c.first) << c.index << " of " << c.count;
}

// Being in the match makes a difference only while it plays; once it is over, both rows give
// kOver.
TEST(LeagueRoomData, StartButtonByTheDefaultMatch) {
    struct Case {
        int status;
        bool inIt;
        StartButton button;
    } const cases[] = {
        {MATCH_PLAYING, true, StartButton::kContinue},
        {MATCH_PLAYING, false, StartButton::kStart},
        {MATCH_OVER, false, StartButton::kOver},
        {MATCH_OVER, true, StartButton::kOver},
        {MATCH_NOT_STARTED, false, StartButton::kNotStarted},
        {MATCH_NONE, false, StartButton::kNone},
    };
    for (const Case& c : cases) EXPECT_EQ(StartButtonFor(c.status, c.inIt), c.button) << c.status << c.inIt;
    // A coach can be changed before the start but not in a match already entered, so the two
    // buttons of a playing match differ here.
    EXPECT_TRUE(CoachButtonEnabled(StartButton::kStart));
    EXPECT_FALSE(CoachButtonEnabled(StartButton::kContinue));
}

// The seconds since the reply are taken off the seconds to the end, and only whole days are shown.
// 86400 - 1 is just short of a day. Exactly 0 left still counts as less than a day, and the season
// ends only below 0. The huge value is held at the largest int, since converting it unchecked
// would be undefined.
TEST(LeagueRoomData, DaysLeftInTheSeason) {
    struct Case {
        double toEnd;
        float since;
        const char* text;
    } const cases[] = {
        {12 * 3600.0, 0, "剩余小于1天"}, {3 * 86400.0 + 5, 0, "剩余3天"}, {86400.0, 1, "剩余小于1天"},
        {100.0, 100, "剩余小于1天"},     {-1.0, 0, "赛季结束"},           {100.0, 101, "赛季结束"},
        {1e300, 0, "剩余2147483647天"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DaysLeftText(c.toEnd, c.since), c.text) << c.toEnd << " " << c.since;
    // The second form takes the seconds to the end from the league record and the clock: with the
    // end at 22:00 there are 12 hours left at 10:00, and at 23:00 the end has passed.
    tagLEAGUE_INFO league{};
    league.SeasonEnd.Set(20261228220000LL);
    EXPECT_EQ(DaysLeftText(league, clockAt(100000)), "剩余小于1天");
    EXPECT_EQ(DaysLeftText(league, clockAt(230000)), "赛季结束");
}

// The gate opens when the whole second differs from the one it last let through, so work placed
// behind it runs once a second however many frames there are. 36000.2 and 36000.9 share a second;
// 36001.0 begins the next.
TEST(LeagueRoomData, EachWholeSecondPassesOnce) {
    CSecondGate gate;
    EXPECT_TRUE(gate.Pass(36000.2f));
    EXPECT_FALSE(gate.Pass(36000.9f));
    EXPECT_TRUE(gate.Pass(36001.0f));
    CSecondGate again;  // a new room acts on its first update
    EXPECT_TRUE(again.Pass(36001.5f));
}

// The own club's row is kept twice, once as a copy at the head and once in its place by rank, so
// three rows read back as clubs 3, 1, 3, 5. The player's club is set before the rows are inserted,
// because it decides which row gets the copy.
TEST(LeagueRoomData, TheOwnClubHeadsTheClubListAndStandsAtItsRank) {
    CRoomDataEx d;
    d.m_PlayerInfo.ClubID = 3;
    for (int club : {1, 3, 5}) {
        tagLEAGUE_CLUB_RANK row{};
        row.ClubID = club;
        row.Rank = club;
        d.InsertLeagueClubRank(row);
    }
    tagLEAGUE_CLUB_RANK rows[kMaxRankRows] = {};
    ASSERT_EQ(d.GetLeagueClubRanks(rows), 4);
    EXPECT_EQ(rows[0].ClubID, 3);
    EXPECT_EQ(rows[1].ClubID, 1);
    EXPECT_EQ(rows[2].ClubID, 3);
    EXPECT_TRUE(d.m_bLeagueClubRanksLoaded);
    std::vector<tagMATCH_CLUB_RANK> match;
    // The own club comes second here, so its head copy has to be put in front of a row already
    // stored: the result is 3, 2, 3.
    for (int club : {2, 3}) d.AppendMatchClubRow(match, tagMATCH_CLUB_RANK{club, club, 0, 0, 0});
    ASSERT_EQ(match.size(), 3u);
    EXPECT_EQ(match[0].ClubID, 3);
    EXPECT_EQ(match[2].ClubID, 3);
    // A player without a club has no row of his own.
    CRoomDataEx none;
    // Both club ids are 0 here, so comparing them alone would take this row for the own club's and
    // store it twice.
    none.InsertLeagueClubRank(tagLEAGUE_CLUB_RANK{});
    EXPECT_EQ(none.GetLeagueClubRanks(rows), 1);
}

// A reply with a season replaces the league record and the matches, sorts them by start and sets
// the clock. Indexes into the list are therefore good only until the next such reply: match 2
// arrives first and ends at index 1.
TEST(LeagueRoomData, LeagueInfoWithoutASeasonKeepsTheList) {
    CRoomDataEx d;
    CLeagueClock clock;
    LeagueInfoReply info;
    info.serverTime = kDate + 100000;
    info.league.Running = 1;
    info.league.SeasonNumber = 7;
    // Arrival order is not start order.
    info.matches = {match(2, kDate + 140000, kDate + 150000), match(1, kDate + 90000, kDate + 93000)};
    ASSERT_TRUE(d.OnLeagueInfo(info, clock));
    ASSERT_EQ(d.m_Matches.size(), 2u);
    EXPECT_EQ(d.m_Matches[0].MatchID, 1);
    EXPECT_EQ(d.GetMatchIndex(2), 1);
    EXPECT_EQ(d.m_LeagueInfo.SeasonNumber, 7);
    EXPECT_EQ(clock.ServerTime(), kDate + 100000);

    // This reply carries an empty match list and a default league record. Copying them before
    // looking at seasonOver would wipe what the room still shows.
    LeagueInfoReply over;
    over.serverTime = kDate + 110000;
    over.seasonOver = true;
    EXPECT_FALSE(d.OnLeagueInfo(over, clock));
    EXPECT_EQ(d.m_Matches.size(), 2u);
    EXPECT_EQ(d.m_LeagueInfo.SeasonNumber, 7);
    EXPECT_EQ(clock.ServerTime(), kDate + 110000);  // the clock is the reply's all the same
}

// The coach id is the key of the list, which also holds other users' coaches. The default is
// looked for in order: the match's coach, the stored one if it is the player's, the player's only
// coach, else 0.
TEST(LeagueRoomData, CoachesKeptOncePerIdAndTheDefaultCoach) {
    CRoomDataEx d;
    d.m_PlayerInfo.UserID = lstest::kOwn;
    tagCOACH_INFO a{};
    a.UserID = lstest::kOwn;
    a.CoachID = 20;
    tagCOACH_INFO b = a;
    b.CoachID = 21;
    tagCOACH_INFO other = a;
    other.UserID = 1;
    other.CoachID = 30;
    d.InsertCoachInfo(a);
    d.InsertCoachInfo(other);
    // The list holds two coaches by now, but coach 30 belongs to user 1 and does not count, so the
    // player still has just one.
    EXPECT_EQ(d.DefaultCoach(0), 20);  // the only coach of the player
    a.Quality = 5;
    d.InsertCoachInfo(a);  // replaces, moved to the end
    d.InsertCoachInfo(b);
    ASSERT_EQ(d.m_Coaches.size(), 3u);
    EXPECT_EQ(d.GetCoachInfo(20).Quality, 5);
    // An unknown id gives a zeroed record, so callers test CoachID for 0.
    EXPECT_EQ(d.GetCoachInfo(99).CoachID, 0);
    tagCOACH_INFO mine[kMaxCoaches];
    EXPECT_EQ(d.GetAllCoachInfos(lstest::kOwn, mine, kMaxCoaches), 2);
    struct Case {
        int matchCoach, stored, coach;
    } const cases[] = {
        {0, 0, 0},     // two coaches, none stored: none
        {0, 21, 21},   // the stored one
        {0, 30, 0},    // another user's coach is no choice
        {20, 21, 20},  // the match's coach comes first
    };
    for (const Case& c : cases) {
        d.m_PlayerInfo.CoachID = c.matchCoach;
        EXPECT_EQ(d.DefaultCoach(c.stored), c.coach) << c.matchCoach << " " << c.stored;
    }
}

// What Param and SubKind mean depends on the kind: for a potion row they come back as the price
// and the stamina of an offer.
tagREWARD_ITEM row(int kind, int group, int param, int subKind, int teleFee = 0) {
    tagREWARD_ITEM r{};
    r.Kind = kind;
    r.Group = group;
    r.Param = param;
    r.SubKind = subKind;
    r.TeleFee = teleFee;
    return r;
}

TEST(LeagueRoomData, RewardRowsOfAGroup) {
    CRoomDataEx d;
    std::vector<tagREWARD_ITEM> rows;
    // More rank rows than a group may hold, placed before the base row, so that a plain cut at the
    // limit would lose the base row. The fees start at 10 to tell the first row from an unset 0.
    for (int i = 0; i < kMaxRewardRows + 3; ++i) rows.push_back(row(kRewardRank, 1, i + 1, 0, i + 10));
    for (const tagREWARD_ITEM& r :
         {row(kRewardBase, 1, 5, 0), row(kRewardPotion, 1, 20, 30), row(kRewardPotion, 2, 40, 60),
          row(kRewardClubTitle, 1, 10, 4), row(kRewardClubTitle, 1, 20, 4), row(kRewardClubTitle, 1, 30, 2)})
        rows.push_back(r);
    d.OnRewardTable(rows);
    EXPECT_EQ(d.FirstRankTeleFee(1), 10);
    EXPECT_EQ(d.FirstRankTeleFee(2), 0);
    // A full group keeps its base row: 100 rank rows and the base.
    const std::vector<tagREWARD_ITEM> info = d.MatchInfoRows(1);
    ASSERT_EQ(info.size(), static_cast<std::size_t>(kMaxRankRows));
    EXPECT_EQ(info.back().Kind, kRewardBase);
    // Of the three title rows the second is taken: it beats 10 with the same SubKind, and also 30,
    // whose SubKind is lower. A group without a title row gives a zeroed one.
    EXPECT_EQ(d.ClubTitleReward(1).Param, 20);
    EXPECT_EQ(d.ClubTitleReward(2).Kind, 0);
    const std::vector<tagDRUG_INFO> offers = d.PotionOffers(1);
    ASSERT_EQ(offers.size(), 1u);
    EXPECT_EQ(offers[0].Stamina, 30);
    EXPECT_EQ(offers[0].Price, 20);
}

// Entering copies the reply's match, wins and the two Copied fields into the player's record and
// sets the in-match bit. Leaving clears the whole status, the entered bit set at the start
// included.
TEST(LeagueRoomData, EnteringAndLeavingAMatch) {
    CRoomDataEx d;
    d.m_PlayerInfo.Status = GameLS::ls::kPlayerEntered;
    tagS_ENTER_MATCH r{};
    r.MatchID = 3;
    r.RankScore = 1000;
    r.ComboWins = 2;
    r.Copied112 = 112;
    r.Copied84 = 84;
    d.OnEnterMatch(r);
    EXPECT_EQ(d.m_PlayerInfo.MatchID, 3);
    EXPECT_EQ(d.m_PlayerInfo.ComboWins, 2);
    EXPECT_EQ(d.m_PlayerInfo.Copied112, 112);
    EXPECT_EQ(d.m_PlayerInfo.Copied84, 84);
    EXPECT_TRUE(d.m_PlayerInfo.Status & GameLS::ls::kPlayerInMatch);
    d.OnLeaveMatch();
    EXPECT_EQ(d.m_PlayerInfo.Status, 0);
}

}  // namespace
