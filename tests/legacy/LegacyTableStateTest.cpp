// Tests of the legacy table's state on data alone: the play check and the record conversions, and every push
// through the applier with what it answers the scene.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/base/Ref.h"
#include "game/legacy/core/CbTableState.h"
#include "game/rules/KorCards.h"
#include "tests/modes_cb/VersusBodies.h"

namespace {

using cbtest::kOwn;
using legacy::CbTableState;
using tabletest::WithWord;

// Views run against the chairs, and the own seat is 1 in both. A check on the own seat therefore
// cannot tell a chair from a view; chairs 0 and 2 can. Pushes and m_BankerChair use chairs, while
// m_Turn, m_Players and the clock use views.
constexpr int kOwnChair = 1;  // views: chair 0 → 2, chair 1 → 1, chair 2 → 0
constexpr int kLeftChair = 2;
constexpr int kRightChair = 0;

// Builds a unite by hand: mask and value stay 0, and the slots after the given ids are -1, since 0
// is a real card. At most 64 ids fit.
tagUNITE_TYPE uniteOf(int type, std::initializer_list<int> ids) {
    tagUNITE_TYPE u;
    std::memset(&u, 0, sizeof u);
    u.type = type;
    u.count = static_cast<int>(ids.size());
    int i = 0;
    for (int id : ids) u.cards[i++] = id;
    for (; i < 64; ++i) u.cards[i] = -1;
    return u;
}

tagTHROW_CARDS playOf(int userId, int next, const tagUNITE_TYPE& unite) {
    tagTHROW_CARDS p;
    std::memset(&p, 0, sizeof p);
    p.UserID = userId;
    p.NextChair = next;
    p.Unite = unite;
    return p;
}

// The ids have to be those of the start body's players, which the start test checks for the three
// chairs; a push with another user id would belong to no seat.
int userOf(int chair) {
    return chair == kOwnChair ? kOwn : 9000 + chair;
}

// Drives the table state without a scene: a test feeds it pushes, then checks both the outcome
// returned for the scene and the data the state has changed. The start push is read afresh before
// each test, so a test may alter it before calling start().
class LegacyTableState : public ::testing::Test {
protected:
    void SetUp() override {
        const cbtest::Bytes body = cbtest::StartBody();
        ASSERT_TRUE(GameCB::ReadStart(body.data(), static_cast<int>(body.size()), push));
    }
    void TearDown() override { eng::AutoreleasePool::current().drain(); }

    // Applies the start push and expects it to be accepted. Calling it again in the middle of a
    // test begins a new hand on the same state, which several tests use to run a second case.
    CTableState::Outcome start() {
        const CTableState::Outcome o = state.OnStart(push, kOwn);
        EXPECT_TRUE(o.applied);
        return o;
    }
    // Start, deal, and a bid of 3 by the own seat that makes it the banker without robbing.
    CTableState::Outcome ownBanker() {
        // Goes straight from the open bidding to its end, without single bids. The end's status
        // stays 0, so no rob round follows and the bottom cards go to the own hand, which then
        // holds 17 + 3 = 20 cards, 51 to 53 among them.
        start();
        state.OnAuctionStart();
        tagS_AUCTION_FINISHED end{};
        end.Banker = kOwnChair;
        end.Score = 3;
        end.CurrentChair = kOwnChair;
        end.BottomCount = 3;
        end.BottomCards[0] = 51;
        end.BottomCards[1] = 52;
        end.BottomCards[2] = 53;
        return state.OnBidEnd(end);
    }
    // Takes the legacy part out of a common outcome and expects it to be marked as applied. It is
    // returned as a copy, so the outcome passed in may be a temporary.
    static CbTableState::LegacyOutcome part(const CTableState::Outcome& o) {
        const CbTableState::LegacyOutcome& p = CbTableState::Legacy(o);
        EXPECT_TRUE(p.applied);
        return p;
    }

    GameCB::StartPush push;
    CbGameData data;
    // Declared after the data because the state is built on it and works on that same object.
    // Tests rely on this: they read results from data and also write to it to set up a turn or a
    // hand.
    CbTableState state{data};
};

// ---- the play check and the conversions ---------------------------------------------------------------

TEST_F(LegacyTableState, ANewStateHoldsTheLegacyDefaults) {
    CbGameData d;
    EXPECT_EQ(d.m_BaseScore, 1);
    EXPECT_EQ(d.m_Turn, -1);
    EXPECT_EQ(d.m_BankerChair, -1);
    EXPECT_EQ(d.m_PlayTime, 15);
    EXPECT_EQ(d.m_BidTime, 15);
    EXPECT_EQ(d.m_FirstPlayTime, 25);
    EXPECT_EQ(d.m_CurrentPlay.type, 0);
    for (int id : d.m_BottomCards) EXPECT_EQ(id, -1);
    EXPECT_EQ(KorGetCardsCount(d.m_Hands[1], kMaxHandCards), 0);
    EXPECT_EQ(KorGetCardsCount(d.m_LuckCards, kMaxHandCards), 0);
    // The multiplier stays over a hand's reset (a start sets it), and a copy holds every field.
    d.m_Multiplier = 4;
    d.m_BankerChair = 2;
    d.m_Players[0].UserID = 77;
    d.m_Hands[1][0] = 9;
    const CbGameData copy(d);
    EXPECT_EQ(copy.m_Multiplier, 4);
    EXPECT_EQ(copy.m_BankerChair, 2);
    EXPECT_EQ(copy.m_Players[0].UserID, 77);
    EXPECT_EQ(copy.m_Hands[1][0], 9);
    d.m_Computer[1] = 1;
    d.m_Offline[1] = 1;
    d.Reset();
    EXPECT_EQ(d.m_Computer[1], 0);
    EXPECT_EQ(d.m_Offline[1], 0);
    EXPECT_EQ(d.m_Multiplier, 4);
    EXPECT_EQ(d.m_BankerChair, -1);
    EXPECT_EQ(d.m_Players[0].UserID, 0);
}

// The own seat is view 1, so a turn of 0 or 2 refuses even a good single. Ids 13 apart share a
// face: 1 and 14 make a pair, while 1 and 2 are no play. The check returns 1 or 0 and takes a null
// record when the caller does not want the play.
TEST_F(LegacyTableState, ValidateThrowNeedsTheOwnTurnAndABetterPlay) {
    struct Case {
        const char* name;
        int turn;
        tagUNITE_TYPE current;
        std::vector<int> cards;
        int expected;
    };
    // Face index id % 13 + 1: 1 and 14 are threes, 2 and 15 fours.
    const tagUNITE_TYPE none = uniteOf(0, {});
    const tagUNITE_TYPE pairOfFours = uniteOf(Couple, {2, 15});
    pairOfFours.value == 0 ? void() : void();
    const Case cases[] = {
        {"another seat's turn", 0, none, {1}, 0},
        {"valid pair against nothing", 1, none, {1, 14}, 1},
        {"no play", 1, none, {1, 2}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CbGameData d;
        d.m_Turn = c.turn;
        d.m_CurrentPlay = c.current;
        std::vector<int> cards = c.cards;
        EXPECT_EQ(d.ValidateThrow(cards.data(), static_cast<int>(cards.size()), nullptr), c.expected);
    }
    // Not the own turn: the play record is not touched.
    CbGameData d;
    d.m_Turn = 2;
    tagUNITE_TYPE out;
    // Filled with a pattern so that a write anywhere in the record would show in the comparison
    // below, even a write of zeros.
    std::memset(&out, 0x5a, sizeof out);
    tagUNITE_TYPE before = out;
    int single[] = {1};
    EXPECT_EQ(d.ValidateThrow(single, 1, &out), 0);
    EXPECT_EQ(std::memcmp(&out, &before, sizeof out), 0);
    // A pair of threes cannot beat a pair of fours, a pair of fives can.
    d.m_Turn = 1;
    int threes[] = {1, 14};
    // The record the check fills in becomes the standing play, so its value comes from the check
    // and not from the test. Fours are accepted over threes; then the fours stand, and the same
    // threes are refused.
    ASSERT_EQ(d.ValidateThrow(threes, 2, &out), 1);
    d.m_CurrentPlay = out;
    int fours[] = {2, 15};
    EXPECT_EQ(d.ValidateThrow(fours, 2, &out), 1);
    EXPECT_EQ(out.type, static_cast<int>(Couple));
    d.m_CurrentPlay = out;
    EXPECT_EQ(d.ValidateThrow(threes, 2, nullptr), 0);
}

TEST_F(LegacyTableState, ConversionsCopyTheCountAndPadWithMinusOne) {
    struct Case {
        int count;
        int kept;
    };
    // The count comes from a message and may be out of range: below 0 it is taken as 0, above the
    // 64 slots as 64. Type, mask and value are copied whatever the count.
    const Case cases[] = {{3, 3}, {0, 0}, {-5, 0}, {64, 64}, {100, 64}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        tagUNITE_TYPE src;
        std::memset(&src, 0, sizeof src);
        src.type = 2;
        src.mask = 0x2a;
        src.value = 7;
        src.count = c.count;
        // Every source slot gets a card, also those past the count, so the -1 expected there can
        // come only from the conversion and not from an empty source.
        for (int i = 0; i < 64; ++i) src.cards[i] = 100 + i;  // past the count: what the body held
        for (auto convert : {&CbGameData::convertSKUnite, &CbGameData::convertZPUnite}) {
            const tagUNITE_TYPE out = convert(src);
            EXPECT_EQ(out.type, 2);
            EXPECT_EQ(out.mask, 0x2a);
            EXPECT_EQ(out.value, 7);
            EXPECT_EQ(out.count, c.kept);
            for (int i = 0; i < 64; ++i) ASSERT_EQ(out.cards[i], i < c.kept ? 100 + i : -1) << i;
        }
    }
}

// ---- the pushes ---------------------------------------------------------------------------------------

TEST_F(LegacyTableState, StartTakesTheLegacyClocksMultiplierAndSeats) {
    // A value unlike the other clocks: if the start took its bid time from this field, m_BidTime
    // would be 99 and not the 15 it shares with the play time.
    push.start.BidTime = 99;  // +32: not the legacy's
    push.start.Multiple = 3;
    const CTableState::Outcome o = start();
    const CbTableState::LegacyOutcome p = part(o);
    EXPECT_EQ(p.stage, CbTableState::kStageDealing);
    EXPECT_FALSE(state.InputReady());
    EXPECT_EQ(data.m_PlayTime, 15);       // +40
    EXPECT_EQ(data.m_BidTime, 15);        // the regular clock also times the bids
    EXPECT_EQ(data.m_FirstPlayTime, 20);  // +36
    EXPECT_EQ(data.m_Multiplier, 3);
    EXPECT_EQ(p.multiplier, 3);
    EXPECT_EQ(data.m_BaseScore, 2);
    EXPECT_EQ(data.m_Turn, 0);  // chair 2
    EXPECT_EQ(o.next, 0);
    EXPECT_EQ(data.m_MyChair, kOwnChair);
    EXPECT_EQ(data.m_HP, 700);
    EXPECT_EQ(data.m_RP, 40);
    EXPECT_EQ(KorGetCardsCount(data.m_Hands[1], kMaxHandCards), 17);
    for (int chair = 0; chair < 3; ++chair)
        EXPECT_EQ(data.m_Players[state.View(chair)].UserID, userOf(chair));
    // A mask with one bit for each view: views 0 and 2 give 1 + 4 = 5, and the own seat's bit, 2,
    // is clear.
    EXPECT_EQ(p.worthViews, 0x5);  // both other seats hold title 4, the own seat has no badge

    // Without the own user's record nothing changes.
    GameCB::StartPush stranger = push;
    // The own seat is found by user id among the start's players. With that id replaced there is
    // no own chair, so the push is refused, and the two checks below show that the earlier hand's
    // data is still there.
    stranger.players[kOwnChair].UserID = 1;
    const CTableState::Outcome refused = state.OnStart(stranger, kOwn);
    EXPECT_FALSE(refused.applied);
    EXPECT_EQ(data.m_Multiplier, 3);
    EXPECT_EQ(data.m_Players[1].UserID, kOwn);
}

TEST_F(LegacyTableState, BiddingOpensAfterTheDealAndNamesTheBidsAllowed) {
    start();
    // Input is refused from the start push until this call, which stands for the end of the deal.
    // It also starts the first bidder's clock: chair 2, which is view 0.
    const CTableState::Outcome open = state.OnAuctionStart();
    EXPECT_TRUE(state.InputReady());
    EXPECT_EQ(part(open).stage, CbTableState::kStageBidding);
    EXPECT_EQ(open.clock.view, 0);
    EXPECT_EQ(open.clock.seconds, 15);

    tagS_AUCTION_BANKER bid{};
    bid.UserID = userOf(kLeftChair);
    bid.Points = 2;
    bid.NextChair = kOwnChair;
    const CTableState::Outcome o = state.OnBid(bid);
    EXPECT_EQ(o.view, 0);
    EXPECT_EQ(o.points, 2);
    EXPECT_EQ(o.ask, CTableState::kAskBid);
    EXPECT_EQ(o.clock.view, 1);
    EXPECT_EQ(part(o).bid, 2);
    // Indexed by points. A standing bid of 2 leaves no bid, 0, and the higher 3; repeating the 2
    // or going below it is not allowed.
    const bool allowed[] = {true, false, false, true};
    for (int points = 0; points <= 3; ++points) EXPECT_EQ(state.MayBid(points), allowed[points]) << points;

    // The last bid: next chair -1 starts no clock.
    bid.UserID = kOwn;
    bid.Points = 3;
    bid.NextChair = -1;
    const CTableState::Outcome last = state.OnBid(bid);
    EXPECT_EQ(last.clock.view, -1);
    EXPECT_FALSE(last.clock.visible);
    EXPECT_EQ(last.ask, CTableState::kAskNone);
}

TEST_F(LegacyTableState, TheBiddingsEndSettlesTheBankerOrOpensTheRobbing) {
    const CTableState::Outcome settled = ownBanker();
    const CbTableState::LegacyOutcome p = part(settled);
    EXPECT_EQ(p.stage, CbTableState::kStagePlaying);
    EXPECT_EQ(settled.banker, 1);
    EXPECT_EQ(data.m_BankerChair, kOwnChair);
    EXPECT_TRUE(settled.bottomTaken);
    EXPECT_TRUE(settled.playFollows);
    EXPECT_EQ(settled.clock.view, -1);  // hidden until the first play's clock
    EXPECT_EQ(settled.ask, CTableState::kAskPlay);
    // The banker leads the first play, and with nothing on the table to answer there is nothing to
    // pass on.
    EXPECT_FALSE(p.passAllowed);
    EXPECT_EQ(p.bid, 3);
    EXPECT_EQ(KorGetCardsCount(data.m_Hands[1], kMaxHandCards), 20);
    // The end of the bidding sets no clock but announces that the play follows. This call starts
    // it, with the longer time for a first play, 20 s, where later plays get 15.
    const CTableState::Outcome first = state.OnPlayStart();
    EXPECT_EQ(first.clock.view, 1);
    EXPECT_EQ(first.clock.seconds, 20);

    // With a rob round to follow the bottom cards wait and the next seat is asked to rob.
    start();
    state.OnAuctionStart();
    tagS_AUCTION_FINISHED end{};
    end.Banker = kLeftChair;
    end.Score = 1;
    // This status is what separates the two ends of a bidding. With it the banker is provisional,
    // the bottom cards are not taken, and the current chair is asked to rob within the regular 15
    // s.
    end.Status = static_cast<int>(table::kStatusRobbing);
    end.CurrentChair = kOwnChair;
    end.BottomCards[0] = 51;
    end.BottomCards[1] = 52;
    end.BottomCards[2] = 53;
    const CTableState::Outcome rob = state.OnBidEnd(end);
    EXPECT_EQ(part(rob).stage, CbTableState::kStageRobbing);
    EXPECT_TRUE(rob.robbing);
    EXPECT_FALSE(rob.bottomTaken);
    EXPECT_EQ(rob.ask, CTableState::kAskRob);
    EXPECT_EQ(rob.clock.view, 1);
    EXPECT_EQ(rob.clock.seconds, 15);
}

// The multiplier shown is the one the server sends; the state does not work it out from the robs.
// Robbing takes the bar from 1 to 2 and reports a doubling, while declining brings the same 2 and
// reports none.
TEST_F(LegacyTableState, RobsTakeTheServersMultiplierAndDoubleTheBar) {
    start();
    state.OnAuctionStart();
    tagS_AUCTION_FINISHED end{};
    end.Banker = kLeftChair;
    end.Status = static_cast<int>(table::kStatusRobbing);
    end.CurrentChair = kOwnChair;
    for (int i = 0; i < 3; ++i) end.BottomCards[i] = 51 + i;
    state.OnBidEnd(end);

    tagS_ROB_BANKER rob{};
    rob.UserID = kOwn;
    rob.GiveUp = 0;
    rob.Multiple = 2;
    rob.NextChair = kRightChair;
    const CTableState::Outcome robbed = state.OnRob(rob);
    EXPECT_TRUE(part(robbed).doubled);
    EXPECT_EQ(part(robbed).multiplier, 2);
    EXPECT_EQ(robbed.clock.view, 2);

    rob.UserID = userOf(kRightChair);
    rob.GiveUp = 1;
    rob.Multiple = 2;
    rob.NextChair = -1;
    const CTableState::Outcome declined = state.OnRob(rob);
    EXPECT_FALSE(part(declined).doubled);
    EXPECT_EQ(part(declined).multiplier, 2);

    // The end of robbing at another multiplier than the bar's shows the doubling; the banker is settled.
    tagS_ROB_FINISHED finish{};
    finish.Banker = kOwnChair;
    // The bar still shows 2, so a final multiplier of 4 counts as a doubling. When the same end is
    // applied again below, the bar already shows 4 and no doubling is reported.
    finish.Multiple = 4;
    for (int i = 0; i < 3; ++i) finish.BottomCards[i] = 51 + i;
    const CTableState::Outcome settled = state.OnRobEnd(finish);
    EXPECT_TRUE(part(settled).doubled);
    EXPECT_EQ(part(settled).multiplier, 4);
    EXPECT_EQ(part(settled).stage, CbTableState::kStagePlaying);
    EXPECT_EQ(settled.ask, CTableState::kAskPlay);
    EXPECT_TRUE(settled.playFollows);
    EXPECT_EQ(KorGetCardsCount(data.m_Hands[1], kMaxHandCards), 20);
    finish.Multiple = 4;
    EXPECT_FALSE(part(state.OnRobEnd(finish)).doubled);
}

TEST_F(LegacyTableState, TheEchoOfADifferentOwnPlayPutsTheShownCardsBack) {
    ownBanker();
    // The second argument of OnPlay tells the own play shown ahead of the server, true, from a
    // play the server has sent, false. The early play takes card 3 out of the hand and hides the
    // clock until the echo names the next seat.
    const tagTHROW_CARDS early = playOf(kOwn, kRightChair, uniteOf(Single, {3}));
    const CTableState::Outcome shown = state.OnPlay(early, true);
    EXPECT_TRUE(shown.play.shown);
    EXPECT_EQ(shown.clock.view, -1);  // the clock hides at once
    EXPECT_EQ(KorHaveCardID(3, data.m_Hands[1], kMaxHandCards), 0);

    const tagTHROW_CARDS echo = playOf(kOwn, kRightChair, uniteOf(Single, {5}));
    const CTableState::Outcome corrected = state.OnPlay(echo, false);
    // The echo undoes the early play before it applies the real one: the hand goes from 19 to 20
    // as card 3 returns, and back to 19 as card 5 leaves. The scene has to redraw both, hence
    // restored and shown together.
    EXPECT_TRUE(corrected.play.restored);
    EXPECT_TRUE(corrected.play.shown);
    EXPECT_NE(KorHaveCardID(3, data.m_Hands[1], kMaxHandCards), 0);
    EXPECT_EQ(KorHaveCardID(5, data.m_Hands[1], kMaxHandCards), 0);
    EXPECT_EQ(KorGetCardsCount(data.m_Hands[1], kMaxHandCards), 19);
    EXPECT_EQ(data.m_CurrentPlay.cards[0], 5);
    EXPECT_EQ(corrected.clock.view, 2);
    EXPECT_EQ(corrected.clock.seconds, 15);

    // The same cards echoed: confirmed, nothing redrawn.
    data.m_Turn = 1;
    state.OnPlay(playOf(kOwn, kRightChair, uniteOf(Single, {6})), true);
    const CTableState::Outcome same = state.OnPlay(playOf(kOwn, kRightChair, uniteOf(Single, {6})), false);
    EXPECT_TRUE(same.play.confirmed);
    EXPECT_FALSE(same.play.shown);
    EXPECT_FALSE(same.play.restored);
}

TEST_F(LegacyTableState, BombsAndRocketsDoubleTheBarAndARocketPassesForTheOwnSeat) {
    ownBanker();
    // The own seat leads with a single, shown early and then confirmed by the echo. This gives the
    // next seat a play to answer and moves the turn there, so the bomb arrives as it would in a
    // real hand.
    state.OnPlay(playOf(kOwn, kRightChair, uniteOf(Single, {3})), true);
    state.OnPlay(playOf(kOwn, kRightChair, uniteOf(Single, {3})), false);

    const CTableState::Outcome bomb =
        state.OnPlay(playOf(userOf(kRightChair), kLeftChair, uniteOf(Bomb, {20, 33, 46, 7})), false);
    EXPECT_TRUE(part(bomb).doubled);
    EXPECT_EQ(part(bomb).multiplier, 2);
    EXPECT_EQ(state.ShownMultiplier(), 2);

    const CTableState::Outcome rocket =
        state.OnPlay(playOf(userOf(kLeftChair), kOwnChair, uniteOf(BOMB_2King, {52, 53})), false);
    const CbTableState::LegacyOutcome p = part(rocket);
    EXPECT_TRUE(p.doubled);
    EXPECT_EQ(p.multiplier, 4);
    // Nothing beats a rocket: the own seat passes by itself after 1 s, no clock, no buttons.
    EXPECT_FLOAT_EQ(p.autoThrowAfter, 1.0f);
    EXPECT_EQ(rocket.clock.view, -1);
    EXPECT_EQ(rocket.ask, CTableState::kAskNone);

    // A single played after it does not double.
    data.m_Turn = 0;
    const CTableState::Outcome single =
        state.OnPlay(playOf(userOf(kLeftChair), kRightChair, uniteOf(Single, {30})), false);
    EXPECT_FALSE(part(single).doubled);
    EXPECT_EQ(part(single).multiplier, 4);
}

TEST_F(LegacyTableState, APlayOnTheOwnTurnAsksForAnAnswerWithPassing) {
    ownBanker();
    state.OnPlay(playOf(kOwn, kRightChair, uniteOf(Single, {3})), true);
    state.OnPlay(playOf(kOwn, kRightChair, uniteOf(Single, {3})), false);
    // The right seat plays id 20 and the left answers with id 34, one face higher. The own seat
    // then has a play to beat, so passing is allowed, a negative delay means that nothing happens
    // by itself, and the clock is the regular 15 s, not the 20 s of a first play.
    state.OnPlay(playOf(userOf(kRightChair), kLeftChair, uniteOf(Single, {20})), false);
    const CTableState::Outcome o =
        state.OnPlay(playOf(userOf(kLeftChair), kOwnChair, uniteOf(Single, {34})), false);
    EXPECT_EQ(o.ask, CTableState::kAskPlay);
    EXPECT_TRUE(part(o).passAllowed);
    EXPECT_LT(part(o).autoThrowAfter, 0.f);
    EXPECT_EQ(o.clock.view, 1);
    EXPECT_EQ(o.clock.seconds, 15);
}

TEST_F(LegacyTableState, PassesToTheOwnSeatPlayAloneOrByThemselves) {
    struct Case {
        const char* name;
        bool newRound;
        std::vector<int> hand;
        tagUNITE_TYPE standing;
        float after;  // below 0: none
        bool passAllowed;
    };
    // Two situations end in an automatic move: a last card that leads is played after 0.1 s, and a
    // hand that cannot answer passes after 1 s, be it one card against a pair or three cards
    // against a rocket. Passing is allowed exactly when no new round begins.
    const Case cases[] = {
        {"new round, many cards: the play button alone", true, {0, 1, 2}, uniteOf(Single, {30}), -1.f, false},
        {"new round, one card: it plays after 0.1 s", true, {4}, uniteOf(Single, {30}), 0.1f, false},
        {"a single to beat: pass allowed", false, {0, 1, 2}, uniteOf(Single, {30}), -1.f, true},
        {"one card against a pair: passes after 1 s", false, {4}, uniteOf(Couple, {30, 43}), 1.0f, true},
        {"a rocket to beat: passes after 1 s", false, {0, 1, 2}, uniteOf(BOMB_2King, {52, 53}), 1.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case begins a new hand, then overwrites the standing play and the own cards. The
        // slots are emptied first, because the case's few cards replace only the front ones and
        // the rest of the 20 would stay in the hand.
        ownBanker();
        data.m_CurrentPlay = c.standing;
        data.m_LastPlayer = 2;
        KorInitChairCards(data.m_Hands[1], kMaxHandCards);
        for (std::size_t i = 0; i < c.hand.size(); ++i) data.m_Hands[1][i] = c.hand[i];
        tagPASS_CARDS pass{};
        pass.UserID = userOf(kLeftChair);
        pass.NextChair = kOwnChair;
        pass.NewRound = c.newRound ? 1 : 0;
        const CTableState::Outcome o = state.OnPass(pass);
        const CbTableState::LegacyOutcome p = part(o);
        EXPECT_EQ(o.view, 0);
        EXPECT_EQ(o.newRound, c.newRound);
        // Unlike after a rocket that is played directly before the own turn, the play question is
        // reported here even when the move is automatic. A caller has to look at autoThrowAfter to
        // tell the two apart.
        EXPECT_EQ(o.ask, CTableState::kAskPlay);
        EXPECT_EQ(p.passAllowed, c.passAllowed);
        EXPECT_FLOAT_EQ(p.autoThrowAfter, c.after);
        // The own clock runs only when the player has to decide; with an automatic move on its way
        // it stays hidden, view -1.
        EXPECT_EQ(o.clock.view, c.after < 0 ? 1 : -1);
    }
}

TEST_F(LegacyTableState, ThePlayRequestIsThePlayInTheWireForm) {
    struct Case {
        std::vector<int> cards;
        int bytes;
    };
    std::vector<int> pairs;  // ten pairs in a row, threes to queens: 20 cards
    for (int face = 1; face <= 10; ++face) {
        // Ids face and face + 13 are the same face in two suits, so faces 1 to 10 give ten
        // neighbouring pairs.
        pairs.push_back(face);
        pairs.push_back(face + 13);
    }
    // The result is the number of bytes to send, 220 + 4 × count, or 0 when there is nothing to
    // send. Twenty cards reach 300, the size of the whole record. Refused are two cards that make
    // no play, an empty list, and 60, which lies past the last card id, 53.
    const Case cases[] = {{{1}, 224}, {pairs, 300}, {{1, 2}, 0}, {{}, 0}, {{60}, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        tagTHROW_CARDS body;
        // Filled with 0x11 so that a refused request can be shown to have left the body alone: its
        // user id must still read 0x11111111.
        std::memset(&body, 0x11, sizeof body);
        const int n = static_cast<int>(c.cards.size());
        EXPECT_EQ(CbTableState::MakePlayRequest(kOwn, c.cards.data(), n, body), c.bytes);
        if (c.bytes == 0) {
            EXPECT_EQ(body.UserID, 0x11111111);
            continue;
        }
        EXPECT_EQ(body.UserID, kOwn);
        EXPECT_EQ(body.NextChair, 0);
        EXPECT_EQ(body.Unite.count, n);
        EXPECT_EQ(KorSameCards(body.Unite.cards, n, c.cards.data(), n), 1);
        // The slots after the play are cleared to -1 in the whole record, also for a single, whose
        // 224 bytes do not reach the record's end.
        for (int i = n; i < 64; ++i) ASSERT_EQ(body.Unite.cards[i], -1);
        EXPECT_EQ(static_cast<int>(sizeof body), 300);
    }
}

TEST_F(LegacyTableState, RestoreResumesTheSnapshotsPhase) {
    struct Case {
        const char* name;
        int phase;
        int stage;
        CTableState::Resume resume;
        CTableState::Ask ask;
    };
    // The phase is a set of bits. 0x10 resumes the bidding and 0x10000 the robbing; with both set
    // the bidding wins, and with neither the hand is in play.
    const Case cases[] = {
        {"bidding", 0x10, CbTableState::kStageBidding, CTableState::kResumeBidding, CTableState::kAskBid},
        {"robbing", 0x10000, CbTableState::kStageRobbing, CTableState::kResumeRobbing, CTableState::kAskRob},
        {"bidding first", 0x10010, CbTableState::kStageBidding, CTableState::kResumeBidding,
         CTableState::kAskBid},
        {"neither: playing", 0x1, CbTableState::kStagePlaying, CTableState::kResumePlaying,
         CTableState::kAskPlay},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const cbtest::Bytes body = cbtest::Restore(c.phase);
        GameCB::RestoreReply restore;
        ASSERT_TRUE(GameCB::ReadRestore(body.data(), static_cast<int>(body.size()), restore));
        const CTableState::Outcome o = state.OnRestore(restore, kOwn);
        ASSERT_TRUE(o.applied);
        const CbTableState::LegacyOutcome p = part(o);
        EXPECT_EQ(p.stage, c.stage);
        EXPECT_EQ(o.resume, c.resume);
        EXPECT_EQ(o.ask, c.ask);  // the own chair's turn (+24)
        EXPECT_EQ(o.clock.view, 1);
        // The time left comes from the snapshot, here 12 s, and not from the full 15 s of the
        // regular clock.
        EXPECT_EQ(o.clock.seconds, 12);
        EXPECT_TRUE(state.InputReady());
        EXPECT_TRUE(p.bottomShown);
        EXPECT_EQ(p.bid, 3);
        EXPECT_EQ(p.multiplier, 2);
        // Both masks have one bit for each view, not chair: chair 0 is view 2 and gives 4, chair 2
        // is view 0 and gives 1.
        EXPECT_EQ(p.computerViews, 0x4);  // chair 0
        EXPECT_EQ(p.offlineViews, 0x1);   // chair 2
        EXPECT_EQ(data.m_BankerChair, 2);
        EXPECT_EQ(data.m_PlayTime, 15);
        EXPECT_EQ(data.m_BidTime, 15);
        EXPECT_EQ(data.m_FirstPlayTime, 20);
        EXPECT_EQ(KorGetCardsCount(data.m_Hands[1], kMaxHandCards), 17);
        // A count is kept for each view. The banker took the three bottom cards and has played
        // one: 17 + 3 - 1 = 19.
        EXPECT_EQ(o.cardCounts[0], 19);  // chair 2, the banker, played one
        EXPECT_EQ(data.m_Players[1].UserID, kOwn);
    }
    // The standing play only when the snapshot names its chair.
    const cbtest::Bytes named = cbtest::Restore(0x1);
    GameCB::RestoreReply restore;
    ASSERT_TRUE(GameCB::ReadRestore(named.data(), static_cast<int>(named.size()), restore));
    const CTableState::Outcome o = state.OnRestore(restore, kOwn);
    EXPECT_EQ(data.m_CurrentPlay.type, 1);
    EXPECT_EQ(data.m_CurrentPlay.cards[0], 34);
    EXPECT_EQ(data.m_LastPlayer, 0);
    EXPECT_TRUE(part(o).passAllowed);
    // Without a last chair the snapshot's play must not be taken over, even though its cards are
    // still in the record. The standing play becomes empty, and the own seat leads and may not
    // pass.
    restore.table.LastChair = -1;
    const CTableState::Outcome empty = state.OnRestore(restore, kOwn);
    EXPECT_EQ(data.m_CurrentPlay.type, 0);
    EXPECT_EQ(data.m_LastPlayer, -1);
    EXPECT_FALSE(part(empty).passAllowed);
    // Without the own user's record nothing changes.
    restore.players[kOwnChair].UserID = 5;
    EXPECT_FALSE(state.OnRestore(restore, kOwn).applied);
    EXPECT_EQ(data.m_Players[1].UserID, kOwn);
}

TEST_F(LegacyTableState, TheEndShowsTheOtherHandsUpToTheirCounts) {
    ownBanker();
    // Gives the own chair a cost of 2 at byte 288 + 4 × 1 = 292, so that the new stamina, 800 + 12
    // - 2 = 810, shows the cost being subtracted.
    const cbtest::Bytes body = WithWord(cbtest::Result(), 288 + 4 * kOwnChair, 2);
    legacy::CbHandResult result;
    ASSERT_TRUE(GameCB::ReadResult(body.data(), static_cast<int>(body.size()), result.result));
    // Reading the body fills only the inner result; the card counts are a separate field of the
    // legacy record and have to be set by the caller.
    result.cardCounts[0] = 3;
    result.cardCounts[1] = 3;
    result.cardCounts[2] = 2;
    const CTableState::Outcome o = state.OnHandEnd(result);
    ASSERT_TRUE(o.applied);
    const CbTableState::LegacyOutcome p = part(o);
    EXPECT_EQ(p.stage, CbTableState::kStageOver);
    EXPECT_TRUE(p.win);
    EXPECT_EQ(data.m_HP, 800 + 12 - 2);  // +128 + +224 - +288
    EXPECT_EQ(data.m_RP, 35);            // +160 + +256
    EXPECT_EQ(data.m_ComboWins, 2);      // +320 + +384
    ASSERT_TRUE(o.handsShown);
    EXPECT_EQ(o.handCounts[2], 3);  // chair 0
    EXPECT_EQ(o.hands[2][0], 40);
    EXPECT_EQ(o.handCounts[0], 2);  // chair 2: its third id is past its count
    EXPECT_EQ(o.hands[0][0], 46);
    EXPECT_EQ(o.hands[0][1], 47);
    EXPECT_EQ(o.hands[0][2], -1);
    // The own hand is not among those shown at the end, so its count is 0 although the record says
    // 3.
    EXPECT_EQ(o.handCounts[1], 0);
}

// The answer is the view whose mark has changed, which the scene then redraws, or -1 when there is
// nothing to redraw: for the own seat, for a mark that is already set, and for a chair outside the
// table such as 5.
TEST_F(LegacyTableState, OtherSeatsMarksNeverTouchTheOwnSeat) {
    start();
    EXPECT_EQ(state.OnSeatComputer(kOwnChair, true), -1);
    EXPECT_EQ(data.m_Computer[1], 0);
    EXPECT_EQ(state.OnSeatComputer(kRightChair, true), 2);
    EXPECT_EQ(state.OnSeatComputer(kRightChair, true), -1);  // no change
    EXPECT_EQ(state.OnSeatOffline(kLeftChair, true), 0);
    EXPECT_EQ(state.OnSeatOffline(5, true), -1);
    EXPECT_EQ(data.m_Offline[0], 1);
}

}  // namespace
