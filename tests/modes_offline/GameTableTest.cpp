// Tests of the offline table: deal, bidding, robbing, checked plays and passes, phases, score and records.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <set>

#include "game/rules/CGameData.h"
#include "tests/modes_offline/TableTestUtil.h"

using namespace GameOffline;
using tabletest::Driver;
using tabletest::MakeDeck;

namespace {

// Chair 0 bids 1 and both others pass: chair 0 is the banker and leads at once.
void BankerZero(Driver& d, const int deck[54]) {
    // Bids run in the order 0, 2, 1, each turn going to (chair + 2) % 3. With both others passing
    // nobody is left to rob, so play starts without a robbing phase. The helper returns void
    // because ASSERT macros need that.
    ASSERT_TRUE(d.Start(deck));
    ASSERT_TRUE(d.Bid(0, 1));
    ASSERT_TRUE(d.Bid(2, 0));
    ASSERT_TRUE(d.Bid(1, 0));
    ASSERT_EQ(d.table.GetBankerChair(), 0);
    ASSERT_TRUE(d.table.GetStatus() & table::kStatusPlaying);
}

// The chair plays its cards one by one, leading each time, while the two others pass.
void PlayOutAlone(Driver& d, int chair) {
    // PlayFirst sets this when the chair's last card is out. The loop must leave before the passes
    // then, because no one is left to answer a hand that has ended.
    bool over = false;
    while (!over) {
        ASSERT_TRUE(d.PlayFirst(chair, &over));
        if (over) break;
        // The passes follow the turn order: after chair 0 come 2 and then 1, after chair 2 come 1
        // and then 0. Two passes close the round, which lets the chair lead again with whatever
        // card comes next.
        ASSERT_TRUE(d.Pass((chair + 2) % 3));
        ASSERT_TRUE(d.Pass((chair + 1) % 3));
    }
}

}  // namespace

// Equal seeds must give equal orders, and 54 distinct values show that no card was doubled. A
// random permutation leaves about one card in its place on average, so the limit of 10 is loose
// and only catches a shuffle that hardly moves anything.
TEST(OfflineTable, ShuffleIsASeededPermutation) {
    int a[54], b[54];
    for (int i = 0; i < 54; ++i) a[i] = b[i] = i;
    srand48(5);
    SvrKorTRandomSort(a, 54);
    srand48(5);
    SvrKorTRandomSort(b, 54);
    EXPECT_TRUE(std::equal(a, a + 54, b));
    EXPECT_EQ(std::set<int>(a, a + 54).size(), 54u);
    int same = 0;
    for (int i = 0; i < 54; ++i) same += a[i] == i;
    EXPECT_LT(same, 10);
    // A negative count must leave the array as it was.
    int c[3] = {7, 8, 9};
    SvrKorTRandomSort(c, -1);
    EXPECT_EQ(c[0], 7);
}

// With the setting at 1 the deck stays in id order. Chair k then holds ids 17k to 17k + 16, so
// chair 2 has 34 to 50, and 51 to 53 remain as the bottom cards.
TEST(OfflineTable, CheatSettingDealsInOrder) {
    tabletest::FakeSettings settings;
    settings.values["OfflineCheat"] = 1;
    CGameTable table(&settings);
    tagPLAYER_INFO player = ddztest::LocalPlayer();
    ASSERT_TRUE(table.OnStartGame(&player, nullptr));
    for (int k = 0; k < 3; ++k) {
        int ids[20];
        ASSERT_EQ(table.GetChairCards(k, ids, 20), 17);
        for (int i = 0; i < 17; ++i) EXPECT_EQ(ids[i], 17 * k + i);
    }
    EXPECT_EQ(table.GetBottomCards()[0], 51);
    EXPECT_EQ(table.GetBottomCards()[1], 52);
    EXPECT_EQ(table.GetBottomCards()[2], 53);
}

// The seed is set before the table is built, so random numbers drawn by the constructor or by the
// start are both covered. The comparison takes in all 20 entries, so it also relies on
// GetChairCards filling those past the 17 dealt cards.
TEST(OfflineTable, SeededDealsRepeat) {
    int first[20], second[20];
    for (int* out : {first, second}) {
        srand48(77);
        tabletest::FakeSettings settings;  // cheat unset: shuffled
        CGameTable table(&settings);
        tagPLAYER_INFO player = ddztest::LocalPlayer();
        ASSERT_TRUE(table.OnStartGame(&player, nullptr));
        table.GetChairCards(0, out, 20);
    }
    EXPECT_TRUE(std::equal(first, first + 20, second));
}

TEST(OfflineTable, StartRecordsAndOpponents) {
    int deck[54];
    MakeDeck(deck, "", "", "");
    Driver d;
    // The hand is counted when it starts, not when it ends: 4 becomes 5 below before a single bid
    // is made.
    d.player.Played = 4;
    ASSERT_TRUE(d.Start(deck));
    EXPECT_FALSE(d.table.OnStartGame(&d.player, nullptr));  // a hand is running
    tagGAME_START_INFO start;
    ASSERT_TRUE(d.table.FillupGameStart(&start, sizeof(start)));
    EXPECT_EQ(start.BaseScore, 3);
    EXPECT_EQ(start.CurrentChair, 0);
    EXPECT_EQ(start.Status, 0x11);
    EXPECT_EQ(start.CardCount, 17);
    EXPECT_EQ(start.Cards[17], -1);
    EXPECT_EQ(start.LuckCard, -1);
    EXPECT_EQ(d.table.GetPlayerInfo(0).UserID, 1);
    EXPECT_EQ(d.table.GetPlayerInfo(0).Played, 5);
    // Computer opponents have negative ids, here two different ones from -1 to -5, while the local
    // player has id 1. ChairNO maps an id back to its seat and gives -1 for an id that sits
    // nowhere.
    const int a = d.table.GetPlayerInfo(1).UserID, b = d.table.GetPlayerInfo(2).UserID;
    EXPECT_NE(a, b);
    EXPECT_TRUE(a <= -1 && a >= -5 && b <= -1 && b >= -5);
    EXPECT_EQ(d.table.GetPlayerInfo(1).Played, 5);
    EXPECT_EQ(d.table.ChairNO(a), 1);
    EXPECT_EQ(d.table.ChairNO(12345), -1);
    // Any two of the five opponents may be seated, so this profile is compared only when -4 has
    // drawn chair 1.
    if (a == -4) {
        EXPECT_STREQ(d.table.GetPlayerInfo(1).Name, "\xD0\xA1\xB7\xBC");
        EXPECT_EQ(d.table.GetPlayerInfo(1).Voice, 1);
        EXPECT_EQ(d.table.GetPlayerInfo(1).AvatarID, 7);
    }
}

// One bidding round and the state it must leave. The phase is given without the running bit, which
// the test adds. The current chair is the one to act next: the first chair that may rob, or the
// banker when play starts at once.
struct BidCase {
    const char* name;
    int bids[3];  // in turn order from chair 0: chairs 0, 2, 1; -1 = not asked
    int banker;
    int score;
    unsigned long phase;
    int current;
};

// A bid of 3 ends the bidding at once; otherwise all three chairs are asked. A chair that passed
// may not rob, so after 1, 2, pass the banker is chair 2, chair 1 is skipped and chair 0 is asked
// next. When everyone passes, chair 0, the first bidder, becomes banker at 1 point.
TEST(OfflineTable, BiddingSequences) {
    const BidCase cases[] = {
        {"first bids three", {3, -1, -1}, 0, 3, table::kStatusRobbing, 2},
        {"one, two, pass", {1, 2, 0}, 2, 2, table::kStatusRobbing, 0},
        {"pass, pass, one", {0, 0, 1}, 1, 1, table::kStatusPlaying, 1},
        {"all pass", {0, 0, 0}, 0, 1, table::kStatusPlaying, 0},
        {"one, pass, pass", {1, 0, 0}, 0, 1, table::kStatusPlaying, 0},
        {"pass, two, three", {0, 2, 3}, 1, 3, table::kStatusRobbing, 2},
    };
    const int order[3] = {0, 2, 1};
    for (const BidCase& c : cases) {
        int deck[54];
        MakeDeck(deck, "", "", "");
        Driver d;
        ASSERT_TRUE(d.Start(deck));
        bool finished = false;
        for (int i = 0; i < 3 && c.bids[i] >= 0; ++i) {
            // Bidding must not report its end while the case still has a bid to make.
            ASSERT_FALSE(finished) << c.name;
            ASSERT_TRUE(d.Bid(order[i], c.bids[i], &finished)) << c.name << " bid " << i;
        }
        ASSERT_TRUE(finished) << c.name;
        EXPECT_EQ(d.table.GetBankerChair(), c.banker) << c.name;
        EXPECT_EQ(d.table.GetBidScore(), c.score) << c.name;
        EXPECT_EQ(d.table.GetStatus(), table::kStatusRunning | c.phase) << c.name;
        EXPECT_EQ(d.table.GetCurrentChair(), c.current) << c.name;
        // The banker's 17 cards grow to 20 with the bottom cards. This is checked only where play
        // has begun, since robbing can still hand the role to another chair.
        if (c.phase == table::kStatusPlaying) {
            EXPECT_EQ(d.Cards(c.banker), 20) << c.name;
        }
    }
}

TEST(OfflineTable, InvalidBidsAreRejected) {
    int deck[54];
    MakeDeck(deck, "", "", "");
    Driver d;
    ASSERT_TRUE(d.Start(deck));
    EXPECT_FALSE(d.Bid(2, 1));  // not its turn
    EXPECT_FALSE(d.Bid(0, 4));
    ASSERT_TRUE(d.Bid(0, 2));
    EXPECT_FALSE(d.Bid(0, 3));  // a second bid by the same chair
    EXPECT_FALSE(d.Bid(2, 2));  // not above the bid
    EXPECT_FALSE(d.Bid(2, 1));
    // The request is built by hand because Driver's Bid turns 0 points into a proper pass, which
    // would hide the difference between a zero bid and a pass.
    tagC_AUCTION_BANKER zero;
    std::memset(&zero, 0, sizeof(zero));
    zero.UserID = d.Uid(2);
    bool finished = false;
    EXPECT_FALSE(d.table.OnAuctionBanker(&zero, finished));  // 0 points without the pass flag
    // The refused requests must have moved neither the highest bid nor the turn, so chair 2 can
    // still answer below.
    EXPECT_EQ(d.table.GetBidScore(), 2);
    EXPECT_EQ(d.table.GetCurrentChair(), 2);
    // A pass keeps its points at 0 whatever the request held.
    tagC_AUCTION_BANKER pass = zero;
    pass.Pass = 1;
    pass.Points = 3;
    ASSERT_TRUE(d.table.OnAuctionBanker(&pass, finished));
    EXPECT_EQ(d.table.GetBidScore(), 2);
}

// Each successful rob moves the banker's role and doubles the multiple. In the first block chair 2
// robs (2), chair 1 declines and chair 0 robs back (4). In the second nobody robs, so the multiple
// stays 1 and chair 0 is not asked.
TEST(OfflineTable, RobbingAroundBankerZero) {
    int deck[54];
    MakeDeck(deck, "", "", "");
    {
        Driver d;
        ASSERT_TRUE(d.Start(deck));
        ASSERT_TRUE(d.Bid(0, 3));
        ASSERT_EQ(d.table.GetCurrentChair(), 2);
        EXPECT_FALSE(d.Rob(1, true));  // not its turn
        ASSERT_TRUE(d.Rob(2, true));
        EXPECT_EQ(d.table.GetBankerChair(), 2);
        EXPECT_EQ(d.table.GetRobMultiple(), 2);
        ASSERT_TRUE(d.Rob(1, false));
        EXPECT_FALSE(d.Rob(1, true));  // decided already
        ASSERT_TRUE(d.Rob(0, true));
        EXPECT_EQ(d.table.GetBankerChair(), 0);
        EXPECT_EQ(d.table.GetRobMultiple(), 4);
        EXPECT_EQ(d.table.GetStatus(), table::kStatusRunning | table::kStatusPlaying);
        EXPECT_EQ(d.table.GetCurrentChair(), 0);
        EXPECT_EQ(d.Cards(0), 20);
    }
    {
        Driver d;
        ASSERT_TRUE(d.Start(deck));
        ASSERT_TRUE(d.Bid(0, 3));
        ASSERT_TRUE(d.Rob(2, false));
        ASSERT_TRUE(d.Rob(1, false));
        EXPECT_EQ(d.table.GetStatus(),
                  table::kStatusRunning | table::kStatusPlaying);  // back at the banker: over
        EXPECT_EQ(d.table.GetBankerChair(), 0);
        EXPECT_EQ(d.table.GetRobMultiple(), 1);
    }
    {
        Driver d;  // bids 1, 2, pass: the chair that passed may not rob
        ASSERT_TRUE(d.Start(deck));
        ASSERT_TRUE(d.Bid(0, 1));
        ASSERT_TRUE(d.Bid(2, 2));
        ASSERT_TRUE(d.Bid(1, 0));
        EXPECT_TRUE(d.table.GetRobRecord(1).declined);
        EXPECT_FALSE(d.Rob(1, true));
        ASSERT_TRUE(d.Rob(0, true));
        EXPECT_EQ(d.table.GetBankerChair(), 0);
        // The phase stays open after this rob because chair 2, who has just lost the role, may
        // still answer.
        EXPECT_EQ(d.table.GetStatus(), table::kStatusRunning | table::kStatusRobbing);
        ASSERT_EQ(d.table.GetCurrentChair(), 2);
        ASSERT_TRUE(d.Rob(2, false));
        EXPECT_EQ(d.table.GetBankerChair(), 0);
        EXPECT_EQ(d.table.GetRobMultiple(), 2);
        EXPECT_EQ(d.table.GetStatus(), table::kStatusRunning | table::kStatusPlaying);
    }
}

// A request out of its phase is refused and changes nothing.
TEST(OfflineTable, RequestsOutOfPhaseAreRejected) {
    int deck[54];
    // Chair 0 is given the 3 so that the early play can fail only because of the phase. The same
    // play succeeds at the end, once bidding is over.
    MakeDeck(deck, "3", "", "");
    Driver d;
    ASSERT_TRUE(d.Start(deck));
    EXPECT_FALSE(d.Play(0, "3"));  // a play while bidding
    EXPECT_FALSE(d.Rob(0, true));  // a rob while bidding
    EXPECT_FALSE(d.Pass(0));
    EXPECT_EQ(d.Cards(0), 17);
    ASSERT_TRUE(d.Bid(0, 1));
    ASSERT_TRUE(d.Bid(2, 0));
    ASSERT_TRUE(d.Bid(1, 0));
    ASSERT_EQ(d.table.GetCurrentChair(), 0);
    EXPECT_FALSE(d.Bid(0, 3));     // a bid while playing
    EXPECT_FALSE(d.Rob(0, true));  // a rob while playing
    EXPECT_EQ(d.table.GetBankerChair(), 0);
    // An accepted rob would show here as 2, and an accepted late bid as 3 in the bid score.
    EXPECT_EQ(d.table.GetRobMultiple(), 1);
    EXPECT_EQ(d.table.GetBidScore(), 1);
    EXPECT_TRUE(d.Play(0, "3"));
}

// Each bad request breaks one rule and keeps the others, so that the refusal comes from the rule
// under test. The straight that finally goes through shows that the refused plays took no cards
// from the hand.
TEST(OfflineTable, InvalidPlaysAreRejected) {
    int deck[54];
    MakeDeck(deck, "345678", "9", "456789TJJJJ");
    Driver d;
    BankerZero(d, deck);
    EXPECT_FALSE(d.Pass(0));  // the leader may not pass
    tagTHROW_CARDS bad = d.MakePlay(0, "3");
    // Card ids run from 0 to 53.
    bad.Unite.cards[0] = 60;  // not a card
    EXPECT_FALSE(d.table.OnThrowCards(&bad));
    bad = d.MakePlay(0, "34");
    // The count stays 2, so without a check for repeats this would pass as a pair of threes.
    bad.Unite.cards[1] = bad.Unite.cards[0];  // one card twice
    EXPECT_FALSE(d.table.OnThrowCards(&bad));
    bad = d.MakePlay(0, "3");
    // The banker's 20 cards are the most a hand can hold.
    bad.Unite.count = 21;
    EXPECT_FALSE(d.table.OnThrowCards(&bad));
    // The request carries the id of chair 0, whose turn it is, so the turn check cannot be what
    // refuses it; the card lies in chair 2's hand.
    bad = d.MakePlay(2, "J");
    bad.UserID = d.Uid(0);  // a card of another hand
    EXPECT_FALSE(d.table.OnThrowCards(&bad));
    EXPECT_FALSE(d.Play(0, "35"));  // no play
    EXPECT_FALSE(d.Play(2, "4"));   // not its turn
    ASSERT_TRUE(d.Play(0, "345678"));
    EXPECT_EQ(GetNewRound(d.last), 1);
    EXPECT_EQ(d.last.NextChair, 2);
    EXPECT_FALSE(d.Play(2, "456789T"));  // a straight of 7 does not answer one of 6
    EXPECT_FALSE(d.Play(2, "J"));
    ASSERT_TRUE(d.Play(2, "JJJJ"));  // a bomb beats it
    // A play that beats another stays in the same round; only a lead opens a new one.
    EXPECT_EQ(GetNewRound(d.last), 0);
    EXPECT_EQ(d.table.GetBombCount(), 1);
}

TEST(OfflineTable, RocketBeatsBombAndPassesCloseTheRound) {
    int deck[54];
    MakeDeck(deck, "345678", "sB", "JJJJ");
    Driver d;
    BankerZero(d, deck);
    ASSERT_TRUE(d.Play(0, "345678"));
    ASSERT_TRUE(d.Play(2, "JJJJ"));
    ASSERT_TRUE(d.Play(1, "sB"));
    // The rocket counts as a bomb too, hence 2 after JJJJ and the jokers.
    EXPECT_EQ(d.table.GetBombCount(), 2);
    tagPASS_CARDS pass;
    ASSERT_TRUE(d.Pass(0, &pass));
    EXPECT_EQ(pass.NewRound, 0);
    EXPECT_EQ(pass.NextChair, 2);
    ASSERT_TRUE(d.Pass(2, &pass));
    EXPECT_EQ(pass.NewRound, 1);  // back to the rocket's owner, who leads
    EXPECT_EQ(pass.NextChair, 1);
    // Closing the round clears both the last thrower and the play to beat, which makes chair 1 a
    // leader, and a leader may not pass.
    EXPECT_EQ(d.table.GetLastThrower(), -1);
    EXPECT_EQ(d.table.GetCurrentPlay().type, 0);
    EXPECT_FALSE(d.Pass(1));
}

// Chair 0 plays its bomb and then its other 16 cards, while the farmers never play a card: that is
// the spring. The change is 24, which takes the rank score from 100 to 124, and each farmer pays
// 12, so the three sums cancel out.
TEST(OfflineTable, SpringDoublesTheScore) {
    int deck[54];
    MakeDeck(deck, "9999", "", "");
    Driver d;
    d.player.RankScore = 100;
    d.player.MaxRankScore = 100;
    BankerZero(d, deck);
    ASSERT_TRUE(d.Play(0, "9999"));
    ASSERT_TRUE(d.Pass(2));
    ASSERT_TRUE(d.Pass(1));
    PlayOutAlone(d, 0);
    const tagGAME_WIN_RESULT r = d.Result();
    EXPECT_EQ(r.EndReason, 1);
    EXPECT_EQ(r.BankerWon, 1);
    EXPECT_EQ(r.LocalIsBanker, 1);
    EXPECT_EQ(r.Spring, 1);
    EXPECT_EQ(r.Bombs, 1);
    EXPECT_EQ(r.ScoreChange, 2 * 2 * 1 * 3 * 2);  // bomb, spring, bid 1, base 3, banker
    // Each row lists the cards a chair has left and ends with -1, so the winner's row is empty
    // from its first entry.
    EXPECT_EQ(r.Cards[0][0], -1);
    EXPECT_NE(r.Cards[1][16], -1);  // the farmers keep all 17 cards
    EXPECT_EQ(r.Cards[1][17], -1);
    const tagPLAYER_INFO& me = d.table.GetPlayerInfo(0);
    EXPECT_EQ(me.RankScore, 124);
    EXPECT_EQ(me.MaxRankScore, 124);
    EXPECT_EQ(me.Won, 1);
    EXPECT_EQ(me.ComboWins, 1);
    int diffs[3], spare[3];
    d.table.CalcResultDiffs(const_cast<tagGAME_WIN_RESULT*>(&r), 0, diffs, spare);
    EXPECT_EQ(diffs[1], -12);
    EXPECT_EQ(diffs[2], -12);
    // The chair that played out bids first in the next hand.
    d.table.SetStatusOnEnd();
    d.table.PrepareNextBout(const_cast<tagGAME_WIN_RESULT*>(&r), sizeof(r));
    EXPECT_EQ(d.table.GetStatus(), 0u);
    EXPECT_EQ(d.table.GetBankerChair(), 0);
}

// The reverse spring: the banker makes one play, is beaten by chair 2 and never plays again. It
// sets the same Spring flag and doubles the score in the same way, giving -12 for the local
// banker.
TEST(OfflineTable, AntiSpringDoublesTheScore) {
    int deck[54];
    MakeDeck(deck, "3", "", "B");
    Driver d;
    BankerZero(d, deck);
    ASSERT_TRUE(d.Play(0, "3"));
    ASSERT_TRUE(d.Play(2, "B"));
    ASSERT_TRUE(d.Pass(1));
    ASSERT_TRUE(d.Pass(0));
    PlayOutAlone(d, 2);
    const tagGAME_WIN_RESULT r = d.Result();
    EXPECT_EQ(r.BankerWon, 0);
    EXPECT_EQ(r.Spring, 1);
    EXPECT_EQ(r.ScoreChange, -(2 * 1 * 3 * 2));
    EXPECT_EQ(d.table.GetPlayerInfo(0).ComboWins, 0);
    d.table.SetStatusOnEnd();
    d.table.PrepareNextBout(const_cast<tagGAME_WIN_RESULT*>(&r), sizeof(r));
    // The winner bids first next time even as a farmer, so the seat moves from banker 0 to chair
    // 2.
    EXPECT_EQ(d.table.GetBankerChair(), 2);
}

// The local farmer loses 18 with a rank score of 10: the score stops at 0, the highest score stays.
TEST(OfflineTable, RankScoreNeverGoesBelowZero) {
    int deck[54];
    MakeDeck(deck, "", "", "");
    Driver d;
    d.player.RankScore = 10;
    d.player.MaxRankScore = 50;
    d.player.HP = 100;
    d.player.ComboWins = 3;
    ASSERT_TRUE(d.Start(deck));
    ASSERT_TRUE(d.Bid(0, 0));
    ASSERT_TRUE(d.Bid(2, 3));
    // Chair 0 passed and may not rob, so chair 1 is the only one asked, and its refusal starts the
    // play.
    ASSERT_TRUE(d.Rob(1, false));
    ASSERT_EQ(d.table.GetStatus(), table::kStatusRunning | table::kStatusPlaying);
    ASSERT_EQ(d.table.GetBankerChair(), 2);
    PlayOutAlone(d, 2);
    const tagGAME_WIN_RESULT r = d.Result();
    EXPECT_EQ(r.Spring, 1);
    // Spring 2, bid 3 and base 3 make 18. The local player is a farmer, so the banker's further
    // factor of 2 does not apply. HP takes the full loss, from 100 to 82, while the rank score
    // stops at 0.
    EXPECT_EQ(r.ScoreChange, -18);
    const tagPLAYER_INFO& me = d.table.GetPlayerInfo(0);
    EXPECT_EQ(me.RankScore, 0);
    EXPECT_EQ(me.MaxRankScore, 50);
    EXPECT_EQ(me.HP, 82);
    EXPECT_EQ(me.ComboWins, 0);
}

// A stored record at the end of int's range: the hand's sums stop there instead of wrapping.
TEST(OfflineTable, FiguresAtTheEndOfTheRangeStopThere) {
    int deck[54];
    MakeDeck(deck, "9999", "", "");
    Driver d;
    d.player.HP = INT_MAX - 5;
    d.player.RankScore = INT_MAX - 5;
    d.player.MaxRankScore = INT_MAX - 5;
    d.player.Won = INT_MAX;
    d.player.ComboWins = INT_MAX;
    d.player.Played = INT_MAX;
    BankerZero(d, deck);
    EXPECT_EQ(d.table.GetPlayerInfo(0).Played, INT_MAX);
    ASSERT_TRUE(d.Play(0, "9999"));
    ASSERT_TRUE(d.Pass(2));
    ASSERT_TRUE(d.Pass(1));
    PlayOutAlone(d, 0);
    // The gain must exceed the 5 points left below INT_MAX, or the checks that follow would not
    // reach the limit.
    ASSERT_GT(d.Result().ScoreChange, 5);
    const tagPLAYER_INFO& me = d.table.GetPlayerInfo(0);
    EXPECT_EQ(me.HP, INT_MAX);
    EXPECT_EQ(me.RankScore, INT_MAX);
    EXPECT_EQ(me.MaxRankScore, INT_MAX);
    EXPECT_EQ(me.Won, INT_MAX);
    EXPECT_EQ(me.ComboWins, INT_MAX);
}

// The table and the table scene's own check agree on which plays the local player may make.
TEST(OfflineTable, ValidationAgreesWithTheSceneCheck) {
    const struct {
        const char* current;  // "" = the local player leads
        const char* play;
        bool valid;
    } cases[] = {
        {"", "34567", true},        {"", "3344", false},      {"", "sB", true},
        {"", "33344456", true},     {"", "33334445", false},  {"345678", "456789T", false},
        {"345678", "456789", true}, {"345678", "9999", true}, {"9999", "sB", true},
        {"9999", "8888", false},    {"5", "4", false},        {"5", "55", false},
        {"3334", "4445", true},     {"33", "44455", false},   {"33344456", "55566678", true},
    };
    for (const auto& c : cases) {
        // A leading player is made banker by bidding 3 with both robs declined. Otherwise chair 1
        // becomes banker after two passes and plays the current cards, and the turn then falls to
        // chair 0.
        const bool leading = c.current[0] == '\0';
        int deck[54];
        if (leading)
            MakeDeck(deck, c.play, "", "");
        else
            MakeDeck(deck, c.play, c.current, "");
        Driver d;
        ASSERT_TRUE(d.Start(deck));
        if (leading) {
            ASSERT_TRUE(d.Bid(0, 3));
            ASSERT_TRUE(d.Rob(2, false));
            ASSERT_TRUE(d.Rob(1, false));
        } else {
            ASSERT_TRUE(d.Bid(0, 0));
            ASSERT_TRUE(d.Bid(2, 0));
            ASSERT_TRUE(d.Bid(1, 1));
            ASSERT_TRUE(d.Play(1, c.current)) << c.current;
        }
        ASSERT_EQ(d.table.GetCurrentChair(), 0) << c.play;
        tagTHROW_CARDS play = d.MakePlay(0, c.play);
        // A shorter count would mean that a named card was not found in the hand, and a different
        // play would be tested.
        ASSERT_EQ(play.Unite.count, static_cast<int>(std::strlen(c.play))) << c.play;
        // The scene's data is reference counted, so it is created with new and given up through
        // release. It needs the turn set to 1, the own seat, and the play to beat copied from the
        // table.
        CGameData* data = new CGameData();
        data->m_Turn = 1;
        data->m_CurrentPlay = d.table.GetCurrentPlay();
        tagUNITE_TYPE out;
        const bool scene = data->ValidateThrow(play.Unite.cards, play.Unite.count, &out) != 0;
        data->release();
        const bool table = d.table.ValidateThrow(&play);
        EXPECT_EQ(table, c.valid) << c.current << " / " << c.play;
        EXPECT_EQ(scene, table) << c.current << " / " << c.play;
    }
}

// The OnAuto calls only fill in a request for the chair of its UserID; the test submits the bid
// itself. All 17 of chair 0's cards are named, so the bid of 3 does not depend on how the rest of
// the deck falls.
TEST(OfflineTable, ComputerRequestsAreFilledForTheirChair) {
    int deck[54];
    MakeDeck(deck, "B223456789TJJQQKK", "", "");
    Driver d;
    ASSERT_TRUE(d.Start(deck));
    tagC_AUCTION_BANKER bid;
    std::memset(&bid, 0, sizeof(bid));
    bid.UserID = 1;
    d.table.OnAutoAuction(&bid);
    EXPECT_EQ(bid.Points, 3);
    EXPECT_EQ(bid.Pass, 0);
    bool finished = false;
    ASSERT_TRUE(d.table.OnAuctionBanker(&bid, finished));
    ASSERT_TRUE(finished);
    // The bid of 3 ended the auction, and this call follows it before a rob is requested.
    d.table.OnAuctionFinish();
    tagC_ROB_BANKER rob;
    std::memset(&rob, 0, sizeof(rob));
    rob.UserID = d.Uid(2);
    d.table.OnAutoRob(&rob);
    // Chair 2's cards are not fixed by the test, so either answer is accepted as long as the field
    // holds a valid one.
    EXPECT_TRUE(rob.GiveUp == 0 || rob.GiveUp == 1);
    tagTHROW_CARDS none;
    std::memset(&none, 0, sizeof(none));
    none.UserID = 999;  // sits nowhere
    // Starting from true shows that OnAutoThrow itself writes false when it finds no seat for the
    // id.
    bool thrown = true;
    d.table.OnAutoThrow(thrown, &none);
    EXPECT_FALSE(thrown);
}
