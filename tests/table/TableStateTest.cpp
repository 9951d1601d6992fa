// Tests of the table-state applier without a scene: event sequences against the state and the outcome the
// scene draws from.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "game/rules/KorCards.h"
#include "game/table/CTableState.h"

namespace {

using Ask = CTableState::Ask;
using Outcome = CTableState::Outcome;

// Three different lengths, so the seconds of a clock tell which of the times was used.
constexpr int kBidTime = 15, kFirstPlayTime = 30, kPlayTime = 20;
// Users by chair; the own chair is 2 unless a case says otherwise, so chair 0 is view 0, chair 1 view 2.
constexpr int kUsers[3] = {10, 11, 12};

// card(13, 3) is 3 * 13 + 12 = 51, the ace of spades. Within a suit the ids run from the two at
// face 1 up to the ace at face 13.
int card(int face, int suit) {
    return suit * 13 + face - 1;
}

// Seventeen cards: the four threes, fours, fives and sixes and the ace of spades.
std::vector<int> seventeen() {
    std::vector<int> ids;
    for (int face = 2; face <= 5; ++face)
        for (int suit = 0; suit < 4; ++suit) ids.push_back(card(face, suit));
    ids.push_back(card(13, 3));
    return ids;
}

// A ten, a jack and a queen, none of them in seventeen(). A banker at the own seat therefore ends
// up with exactly 17 + 3 = 20 cards.
const int kBottom[3] = {card(9, 0), card(10, 0), card(11, 0)};

// One event of a hand as the dispatch hands it over.
enum Kind { kBid, kBidEnd, kRob, kRobEnd, kAuctionStart, kPlayStart, kPlay, kOwnPlay, kPass, kRefused };
struct Event {
    // Not explicit on purpose: the builders below return a bare braced list, which needs a
    // converting constructor. The defaults cover the fields an event has no use for.
    Event(Kind k, int w = 0, int v = 0, int n = -1, unsigned long st = 0, std::vector<int> ids = {})
        : kind(k), who(w), value(v), next(n), status(st), cards(std::move(ids)) {}
    Kind kind;
    int who;    // bid, rob, play, pass: the user; bid end, rob end: the banker's chair
    int value;  // bid: points, 0 passes; rob: 1 gives up; bid end: score; rob end: multiple; pass: new round
    int next;   // the next chair; bid end: the chair whose turn it is
    unsigned long status;    // bid end
    std::vector<int> cards;  // plays
};

Event bid(int user, int points, int next) {
    return {kBid, user, points, next};
}
// The chair whose turn it is comes last here, while the event stores it before the status.
Event bidEnd(int banker, int score, unsigned long status, int current) {
    return {kBidEnd, banker, score, current, status};
}
Event rob(int user, bool giveUp, int next) {
    return {kRob, user, giveUp ? 1 : 0, next};
}
Event robEnd(int banker, int multiple) {
    return {kRobEnd, banker, multiple};
}
Event play(int user, std::vector<int> cards, int next) {
    return {kPlay, user, 0, next, 0, std::move(cards)};
}
// An early play always comes from the own user and names no next chair, as the turn only moves on
// with the server's push.
Event ownPlay(std::vector<int> cards) {
    return {kOwnPlay, kUsers[2], 0, -1, 0, std::move(cards)};
}
Event pass(int user, int next, bool newRound) {
    return {kPass, user, newRound ? 1 : 0, next};
}
Event simple(Kind kind) {
    return {kind};
}

// Works on a copy because the rules take a pointer they may write through. The slots behind the
// play become -1, since a zero would read as a real card.
tagTHROW_CARDS throwOf(int user, const std::vector<int>& ids, int next) {
    tagTHROW_CARDS t{};
    std::vector<int> copy = ids;
    CSKTable().IsValidCards(copy.data(), static_cast<int>(copy.size()), &t.Unite);
    for (int i = t.Unite.count; i < 64; ++i) t.Unite.cards[i] = -1;
    t.UserID = user;
    t.NextChair = next;
    return t;
}

// Turns an event into the record the server would send and passes it to the matching handler. This
// keeps the case tables short while the state still sees full records.
Outcome apply(CTableState& state, const Event& e) {
    switch (e.kind) {
        case kBid: {
            tagS_AUCTION_BANKER r{};
            r.UserID = e.who;
            // Zero points are the only way an event expresses a pass, so the flag is derived from
            // them.
            r.Pass = e.value == 0 ? 1 : 0;
            r.Points = e.value;
            r.NextChair = e.next;
            return state.OnBid(r);
        }
        case kBidEnd: {
            tagS_AUCTION_FINISHED r{};
            r.Banker = e.who;
            r.Score = e.value;
            r.Status = static_cast<int>(e.status);
            r.CurrentChair = e.next;
            r.BottomCount = 3;
            std::copy(kBottom, kBottom + 3, r.BottomCards);
            return state.OnBidEnd(r);
        }
        case kRob: {
            tagS_ROB_BANKER r{};
            r.UserID = e.who;
            r.GiveUp = static_cast<uint8_t>(e.value);
            r.NextChair = e.next;
            return state.OnRob(r);
        }
        case kRobEnd: {
            tagS_ROB_FINISHED r{};
            r.Banker = e.who;
            r.Multiple = e.value;
            r.BottomCount = 3;
            std::copy(kBottom, kBottom + 3, r.BottomCards);
            return state.OnRobEnd(r);
        }
        case kAuctionStart:
            return state.OnAuctionStart();
        case kPlayStart:
            return state.OnPlayStart();
        case kPlay:
        case kOwnPlay:
            // Both kinds of play share one handler. The flag alone says whether the play is shown
            // early or comes from the server.
            return state.OnPlay(throwOf(e.who, e.cards, e.next), e.kind == kOwnPlay);
        case kPass: {
            tagPASS_CARDS r{};
            r.UserID = e.who;
            r.NextChair = e.next;
            r.NewRound = e.value;
            return state.OnPass(r);
        }
        case kRefused:
            return state.OnRefused();
    }
    // All ten kinds return inside the switch, so this is reached only by a value outside the enum.
    return {};
}

class TableState : public ::testing::Test {
protected:
    void SetUp() override { make(); }
    void TearDown() override {
        // The state works on the data it was built with, so it goes first, before the reference to
        // that data is given up.
        state.reset();
        data->release();
        eng::AutoreleasePool::current().drain();
    }
    // Gives the test a new pair of data and state. SetUp calls it once, and a test whose cases
    // must not see each other's leftovers calls it again for each case.
    void make() {
        if (data) data->release();
        data = CGameData::create(kUsers[2], 3, nullptr, nullptr);
        data->retain();
        state = std::make_unique<CTableState>(*data);
    }
    // The result points into the fixture's arrays and copies none of them. Every call refills own
    // with the seventeen cards, so a test that wants other cards must change own after this call
    // and before the state reads it.
    CTableState::Hand hand(int ownChair = 2, int currentChair = 0) {
        CTableState::Hand h;
        h.userIds = kUsers;
        h.avatarIds = avatars;
        h.voices = voices;
        h.names = names;
        h.ownChair = ownChair;
        h.hp = 90;
        h.rp = 40;
        h.rankScore = 120;
        h.comboWins = 2;
        h.bidTime = kBidTime;
        h.firstPlayTime = kFirstPlayTime;
        h.playTime = kPlayTime;
        h.baseScore = 5;
        h.currentChair = currentChair;
        std::fill(std::begin(own), std::end(own), -1);
        std::vector<int> ids = seventeen();
        std::copy(ids.begin(), ids.end(), own);
        h.ownCards = own;
        return h;
    }
    Outcome start(int currentChair = 0, int luckCard = -1) {
        return state->OnStart(hand(2, currentChair), luckCard);
    }
    // Only the outcome of the last event comes back; the earlier ones show in the state alone. An
    // empty list gives a default outcome.
    Outcome run(const std::vector<Event>& events) {
        Outcome last;
        for (const Event& e : events) last = apply(*state, e);
        return last;
    }
    // The own seat is view 1 whatever its chair is, so its cards are always found in this row.
    int ownCount() const { return KorGetCardsCount(data->m_Hands[1], kMaxHandCards); }
    bool holds(int id) const { return KorHaveCardID(id, data->m_Hands[1], kMaxHandCards) != 0; }

    CGameData* data = nullptr;
    std::unique_ptr<CTableState> state;
    int avatars[3] = {4, 5, 6};
    int voices[3] = {0, 1, 0};
    char names[3][32] = {"left", "right", "own"};
    int own[kMaxHandCards];
};

// What a case expects of the last outcome and of the state after the sequence.
struct Want {
    int view, next;
    bool clockSet;
    int clockView, clockSeconds;
    bool clockVisible;
    Ask ask;
};
// The cases fill these by position, so a new field or another order here changes the meaning of
// every row below.
struct StateWant {
    int turn, banker, bid, multiplier, doublingExp, lastPlayer, ownCards;
};

struct Case {
    const char* name;
    std::vector<Event> events;
    Want want;
    StateWant after;
};

void check(const Case& c, const Outcome& o, const CGameData& d) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(o.applied);
    EXPECT_EQ(o.view, c.want.view);
    EXPECT_EQ(o.next, c.want.next);
    EXPECT_EQ(o.clock.set, c.want.clockSet);
    // The clock's other fields are compared only if the outcome sets the clock. In rows without
    // one they are mere fillers.
    if (c.want.clockSet) {
        EXPECT_EQ(o.clock.view, c.want.clockView);
        EXPECT_EQ(o.clock.seconds, c.want.clockSeconds);
        EXPECT_EQ(o.clock.visible, c.want.clockVisible);
    }
    EXPECT_EQ(o.ask, c.want.ask);
    EXPECT_EQ(d.m_Turn, c.after.turn);
    EXPECT_EQ(d.m_Banker, c.after.banker);
    EXPECT_EQ(d.m_Bid, c.after.bid);
    EXPECT_EQ(d.m_Multiplier, c.after.multiplier);
    EXPECT_EQ(d.m_DoublingExp, c.after.doublingExp);
    EXPECT_EQ(d.m_LastPlayer, c.after.lastPlayer);
    EXPECT_EQ(KorGetCardsCount(d.m_Hands[1], kMaxHandCards), c.after.ownCards);
}

constexpr unsigned long kRobbing = table::kStatusRunning | table::kStatusRobbing;
constexpr unsigned long kPlaying = table::kStatusRunning | table::kStatusPlaying;

// Events speak in chairs and users, the expected rows in views: chair 0 is view 0, chair 1 is view
// 2 and the own chair 2 is view 1. So bidEnd(1, 2, kRobbing, 2) leaves banker 2, bid 2 and turn 1.
TEST_F(TableState, BiddingAndRobbingSequences) {
    const std::vector<Event> bidding = {bid(10, 1, 1), bid(11, 2, 2), bid(12, 0, -1)};
    // The multiplier can be followed through the rows: it starts at 1, one rob makes it 2 and a
    // second makes it 4, while a give-up leaves it alone. The end of robbing replaces it with the
    // server's number, 8 in one row, instead of doubling again.
    const Case cases[] = {
        {"a bid raises the table's and hands the clock on",
         {bid(10, 1, 1)},
         {0, 2, true, 2, kBidTime, true, Ask::kAskNone},
         {2, -1, 1, 1, 0, -1, 17}},
        {"the own seat is asked after a pass",
         {bid(10, 2, 1), bid(11, 0, 2)},
         {2, 1, true, 1, kBidTime, true, Ask::kAskBid},
         {1, -1, 2, 1, 0, -1, 17}},
        {"the last bid hides the clock",
         {bid(10, 3, -1)},
         {0, -1, true, -1, kBidTime, false, Ask::kAskNone},
         {-1, -1, 3, 1, 0, -1, 17}},
        {"robbing follows: the bottom waits, the robber's clock runs",
         {bidding[0], bidding[1], bidding[2], bidEnd(1, 2, kRobbing, 2)},
         {-1, 1, true, 1, kBidTime, true, Ask::kAskRob},
         {1, 2, 2, 1, 0, -1, 17}},
        {"a rob doubles the multiplier",
         {bidEnd(1, 2, kRobbing, 2), rob(12, false, 0)},
         {1, 0, true, 0, kBidTime, true, Ask::kAskNone},
         {0, 2, 2, 2, 0, -1, 17}},
        {"a give-up leaves it",
         {bidEnd(1, 2, kRobbing, 2), rob(12, false, 0), rob(10, true, 1)},
         {0, 2, true, 2, kBidTime, true, Ask::kAskNone},
         {2, 2, 2, 2, 0, -1, 17}},
        {"robs double again and the last hides the clock",
         {bidEnd(1, 2, kRobbing, 2), rob(12, false, 0), rob(10, false, -1)},
         {0, -1, true, -1, kBidTime, false, Ask::kAskNone},
         {-1, 2, 2, 4, 0, -1, 17}},
        {"the end of robbing takes the server's multiplier",
         {bidEnd(1, 2, kRobbing, 2), rob(12, false, 0), robEnd(0, 8)},
         {-1, 0, false, 0, 0, true, Ask::kAskNone},
         {0, 0, 2, 8, 0, -1, 17}},
        {"the own seat as banker takes the bottom",
         {bidEnd(1, 2, kRobbing, 0), robEnd(2, 2)},
         {-1, 1, false, 0, 0, true, Ask::kAskNone},
         {1, 1, 2, 2, 0, -1, 20}},
        {"no robbing: the banker starts the play with the bottom",
         {bidEnd(2, 3, kPlaying, 2)},
         {-1, 1, false, 0, 0, true, Ask::kAskNone},
         {1, 1, 3, 1, 0, -1, 20}},
        {"the first play's clock is the first play's time",
         {bidEnd(2, 3, kPlaying, 2), simple(kPlayStart)},
         {-1, 1, true, 1, kFirstPlayTime, true, Ask::kAskPlay},
         {1, 1, 3, 1, 0, -1, 20}},
        {"another banker's first play asks nothing of the own seat",
         {bidEnd(0, 1, kPlaying, 0), simple(kPlayStart)},
         {-1, 0, true, 0, kFirstPlayTime, true, Ask::kAskNone},
         {0, 0, 1, 1, 0, -1, 17}},
        {"the bidding starts with the first bidder's clock",
         {simple(kAuctionStart)},
         {-1, 1, true, 1, kBidTime, true, Ask::kAskBid},
         {1, -1, 0, 1, 0, -1, 17}},
    };
    for (const Case& c : cases) {
        // All rows run on the same data, so the start has to wipe what the row before left behind,
        // such as a multiplier of 4 or a hand of 20 cards.
        ASSERT_TRUE(start(2).applied);
        check(c, run(c.events), *data);
    }
}

TEST_F(TableState, EndsOfBiddingAndRobbingDrawWhatTheyDid) {
    start();
    Outcome o = run({bidEnd(1, 2, kRobbing, 2)});
    EXPECT_TRUE(o.robbing);
    // While robbing goes on the bottom is already stored for drawing, but it belongs to nobody
    // yet. It joins a hand only once the final banker is known.
    EXPECT_FALSE(o.bottomTaken);
    EXPECT_FALSE(o.playFollows);
    EXPECT_TRUE(std::equal(kBottom, kBottom + 3, data->m_BottomCards));
    // The own chair wins the robbing, so the three bottom cards must now be in the hand as well,
    // and play may follow.
    o = run({robEnd(2, 2)});
    EXPECT_TRUE(o.bottomTaken);
    EXPECT_TRUE(o.playFollows);
    EXPECT_EQ(o.banker, 1);
    for (int id : kBottom) EXPECT_TRUE(holds(id)) << id;
    // The end of the bidding without robbing and without the playing bit: the bottom goes, no play follows.
    start();
    o = run({bidEnd(0, 1, table::kStatusRunning, 0)});
    EXPECT_TRUE(o.bottomTaken);
    EXPECT_FALSE(o.playFollows);
    EXPECT_EQ(ownCount(), 17);  // another seat's bottom joins nothing
}

TEST_F(TableState, PlayAndPassSequences) {
    const std::vector<int> pairOf3 = {card(2, 0), card(2, 1)}, pairOf4 = {card(3, 0), card(3, 1)};
    const std::vector<int> queens = {card(11, 1), card(11, 2)},
                           kingsBomb = {card(12, 0), card(12, 1), card(12, 2), card(12, 3)};
    // The own seat is banker (20 cards) and leads.
    const std::vector<Event> lead = {bidEnd(2, 1, kPlaying, 2), simple(kPlayStart)};
    // Puts the opening events in front of a row's own, so each row starts with the own seat as
    // banker, on turn and holding 20 cards.
    auto with = [&](std::vector<Event> more) {
        std::vector<Event> all = lead;
        all.insert(all.end(), more.begin(), more.end());
        return all;
    };
    // The card count shows when a play is taken from the hand: an early pair makes it 20 - 2 = 18,
    // and the server's push of the same pair leaves it at 18. A refusal brings it back to 20.
    // Until the server answers, the turn stays at view 1 and the clock is left alone.
    const Case cases[] = {
        {"an early own play shows and waits for the server",
         with({ownPlay(pairOf3)}),
         {1, -1, false, 0, 0, true, Ask::kAskNone},
         {1, 1, 1, 1, 0, -1, 18}},
        {"the server's push confirms it and hands the turn on",
         with({ownPlay(pairOf3), play(12, pairOf3, 1)}),
         {1, 2, true, 2, kPlayTime, true, Ask::kAskNone},
         {2, 1, 1, 1, 0, 1, 18}},
        {"another seat beats it and the own seat is asked",
         with({ownPlay(pairOf3), play(12, pairOf3, 1), play(11, queens, 0), pass(10, 2, false)}),
         {0, 1, true, 1, kPlayTime, true, Ask::kAskPlay},
         {1, 1, 1, 1, 0, 2, 18}},
        {"two passes make a new round",
         with({ownPlay(pairOf3), play(12, pairOf3, 1), pass(11, 0, false), pass(10, 2, true)}),
         {0, 1, true, 1, kPlayTime, true, Ask::kAskPlay},
         {1, 1, 1, 1, 0, -1, 18}},
        {"a pass hands the clock to the next seat",
         with({ownPlay(pairOf3), play(12, pairOf3, 1), pass(11, 0, false)}),
         {2, 0, true, 0, kPlayTime, true, Ask::kAskNone},
         {0, 1, 1, 1, 0, 1, 18}},
        {"a bomb of another seat counts in the exponent, not the multiplier",
         with({ownPlay(pairOf3), play(12, pairOf3, 1), play(11, kingsBomb, 0)}),
         {2, 0, true, 0, kPlayTime, true, Ask::kAskNone},
         {0, 1, 1, 1, 1, 2, 18}},
        {"a seat that played out leaves nobody's clock",
         with({ownPlay(pairOf3), play(12, pairOf3, 1), play(11, queens, -1)}),
         {2, -1, true, -1, kPlayTime, true, Ask::kAskNone},
         {-1, 1, 1, 1, 0, 2, 18}},
        {"the server's own play without an early one leaves the hand",
         with({play(12, pairOf4, 1)}),
         {1, 2, true, 2, kPlayTime, true, Ask::kAskNone},
         {2, 1, 1, 1, 0, 1, 18}},
        {"a refused early play goes back and the turn stays",
         with({ownPlay(pairOf3), simple(kRefused)}),
         {1, 1, true, 1, kPlayTime, true, Ask::kAskPlay},
         {1, 1, 1, 1, 0, -1, 20}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(start(2).applied);
        check(c, run(c.events), *data);
    }
}

TEST_F(TableState, PlaysTellWhatToDraw) {
    start();
    run({bidEnd(0, 1, kPlaying, 0), simple(kPlayStart)});
    // Nothing stands on the table yet, so this play leads. The two that follows has the ace to
    // answer and does not.
    Outcome o = run({play(10, {card(13, 0)}, 1)});
    EXPECT_TRUE(o.leading);
    EXPECT_TRUE(o.play.shown);
    EXPECT_TRUE(o.play.turnMoved);
    o = run({play(11, {card(1, 0)}, 2)});
    EXPECT_FALSE(o.leading);
    // An early play corrected by the server: back into the hand, the server's version shown.
    o = run({ownPlay({card(2, 0), card(2, 1)}), play(12, {card(3, 0), card(3, 1)}, 0)});
    EXPECT_TRUE(o.play.restored);
    EXPECT_TRUE(o.play.shown);
    // The hand must show both halves of the correction: the threes shown early are back, and the
    // fours the server named are gone.
    EXPECT_TRUE(holds(card(2, 0)));
    EXPECT_FALSE(holds(card(3, 1)));
    // A play of no seat is nobody's.
    EXPECT_FALSE(run({play(77, {card(4, 0)}, 0)}).applied);
    // A pass that starts a new round clears the standing play.
    o = run({pass(10, 1, true)});
    EXPECT_TRUE(o.newRound);
    EXPECT_EQ(data->m_CurrentPlay.type, 0);
    EXPECT_EQ(data->m_LastPlayer, -1);
}

TEST_F(TableState, ARefusalNeedsTheOwnTurn) {
    start();
    run({bidEnd(0, 1, kPlaying, 0), simple(kPlayStart)});
    // View 0 is on turn as the banker, so a refusal cannot concern the own seat and must leave the
    // turn where it is.
    const Outcome o = state->OnRefused();
    EXPECT_FALSE(o.applied);
    EXPECT_EQ(data->m_Turn, 0);
    // The own turn with nothing shown early (a refused pass): the clock and the buttons come back.
    run({play(10, {card(13, 0)}, 1), play(11, {card(1, 0)}, 2)});
    // The outcome is still applied although no cards go back, because the own seat must be asked
    // again with a full play clock.
    const Outcome again = state->OnRefused();
    EXPECT_TRUE(again.applied);
    EXPECT_FALSE(again.play.restored);
    EXPECT_EQ(again.ask, Ask::kAskPlay);
    EXPECT_EQ(again.clock.seconds, kPlayTime);
}

// The rows follow (own - chair + 1) modulo 3. With own chair 2, chair 1 gives 2 - 1 + 1 = 2, the
// right seat. The chair after the own one is therefore always on the left. An own chair or a chair
// outside 0 to 2 has no view and gives -1.
TEST_F(TableState, ViewsFollowTheOwnChair) {
    struct {
        int own, chair, view;
    } cases[] = {{0, 0, 1}, {0, 1, 0}, {0, 2, 2},  {1, 0, 2},   {1, 1, 1},   {1, 2, 0}, {2, 0, 0},
                 {2, 1, 2}, {2, 2, 1}, {2, 3, -1}, {2, -1, -1}, {-1, 0, -1}, {3, 1, -1}};
    for (const auto& c : cases) {
        data->m_MyChair = c.own;
        EXPECT_EQ(state->View(c.chair), c.view) << c.own << " " << c.chair;
        // The way back is asked only for real seats, as -1 stands for no chair in particular.
        if (c.view >= 0) {
            EXPECT_EQ(state->Chair(c.view), c.chair) << c.own << " " << c.chair;
        }
    }
    start();
    EXPECT_EQ(state->ViewOfUser(10), 0);
    EXPECT_EQ(state->ViewOfUser(11), 2);
    EXPECT_EQ(state->ViewOfUser(12), 1);
    EXPECT_EQ(state->ViewOfUser(99), -1);
}

TEST_F(TableState, StartStoresTheSeatsByView) {
    // These old figures differ from those in hand(), so the checks below can only pass if the
    // start has overwritten them.
    data->initPlayerInfo(100, 100, 30, 100, 90, 1);
    char longName[3][32];
    // Fills all 32 bytes of each name and leaves no terminator. The stored name must be cut to 31
    // characters and closed, not read on past its end.
    std::memset(longName, 'x', sizeof longName);
    CTableState::Hand h = hand(1, 2);
    h.names = longName;
    const Outcome o = state->OnStart(h, -1);
    ASSERT_TRUE(o.applied);
    EXPECT_FALSE(o.luckRoll);
    EXPECT_EQ(o.next, 0);  // chair 2 seen from chair 1
    EXPECT_EQ(data->m_MyChair, 1);
    // Seen from chair 1, chair 2 is view 0 and chair 0 is view 2. That is why user 10 lands at
    // view 2 and the avatar of chair 2, which is 6, at view 0.
    EXPECT_EQ(data->m_UserID[1], 11);
    EXPECT_EQ(data->m_UserID[2], 10);
    EXPECT_EQ(data->m_AvatarID[0], 6);
    EXPECT_EQ(data->m_Voice[2], 0);
    EXPECT_EQ(std::strlen(data->m_Name[0]), 31u);
    EXPECT_EQ(data->m_BaseScore, 5);
    EXPECT_EQ(data->m_PlayTime, kPlayTime);
    EXPECT_EQ(data->m_HP, 90);
    EXPECT_EQ(data->m_RP, 40);
    EXPECT_EQ(ownCount(), 17);
    // A start for no seat changes nothing.
    EXPECT_FALSE(state->OnStart(hand(3, 0), -1).applied);
    EXPECT_FALSE(state->OnStart(hand(-1, 0), -1).applied);
    // The refused starts must be turned away before anything is written: the chair and the hand of
    // the last good start are still there.
    EXPECT_EQ(data->m_MyChair, 1);
    EXPECT_EQ(ownCount(), 17);
}

// The change shown is normally the new luck less the old, 40 - 30 = 10. With a luck card the old
// luck counts as spent, so it is 40 - 0 = 40, and a new luck of 0 is no change. With a coach the
// recovery, 3, is shown instead.
TEST_F(TableState, StartFiguresForTheBars) {
    struct {
        const char* name;
        int rpBefore, rp, luckCard, coachId, recover;
        bool luckSpent, rpChanged;
        int rpShown;
    } cases[] = {
        {"no luck card, luck unchanged", 40, 40, -1, 0, 0, false, false, 0},
        {"no luck card, new luck", 30, 40, -1, 0, 0, false, true, 10},
        {"a luck card spends all luck first", 30, 40, card(4, 0), 0, 0, true, true, 40},
        {"spent to nothing", 30, 0, card(4, 0), 0, 0, true, false, 0},
        {"a coach shows its recovery", 30, 40, -1, 7, 3, false, true, 3},
        {"a change past int's range stops at its end", -1, INT_MAX, -1, 0, 0, false, true, INT_MAX},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        data->initPlayerInfo(80, 100, c.rpBefore, 100, 0, 0);
        tagCOACH_INFO coach{};
        coach.CoachID = c.coachId;
        coach.RpRecover = c.recover;
        // Set for every row, also with CoachID 0, so that the coach of one row does not carry over
        // into the next.
        data->m_Coach[1] = coach;
        CTableState::Hand h = hand();
        h.rp = c.rp;
        const Outcome o = state->OnStart(h, c.luckCard);
        // The old figures must be taken before the start overwrites them: the hand brings a
        // stamina of 90, yet 80 is reported here.
        EXPECT_EQ(o.figures.hpBefore, 80);
        EXPECT_EQ(o.figures.rpBefore, c.rpBefore);
        EXPECT_EQ(o.figures.luckSpent, c.luckSpent);
        EXPECT_EQ(o.figures.rpChanged, c.rpChanged);
        // Without a change there is nothing to show, so the number in such a row is not compared.
        if (c.rpChanged) {
            EXPECT_EQ(o.figures.rpShown, c.rpShown);
        }
        EXPECT_EQ(data->m_RP, c.rp);
    }
}

TEST_F(TableState, LuckCardsAreHeldBackAndJoinOnce) {
    // The luck card only names a face: card(5, 2) is 30, and all four sixes leave the hand for the
    // roll, 17 - 4 = 13.
    const Outcome o = start(0, card(5, 2));  // a six: the hand holds all four
    ASSERT_TRUE(o.luckRoll);
    EXPECT_EQ(ownCount(), 13);
    EXPECT_EQ(KorGetCardsCount(data->m_LuckCards, kMaxHandCards), 4);
    for (int s = 0; s < 4; ++s) EXPECT_FALSE(holds(card(5, s)));
    // Dealing hands the four cards out in the outcome, joins them to the hand and empties the
    // store. A second call thus finds nothing and is not applied.
    const Outcome dealt = state->OnLuckDealt();
    ASSERT_TRUE(dealt.applied);
    EXPECT_EQ(KorGetCardsCount(dealt.luck, kMaxHandCards), 4);
    EXPECT_EQ(ownCount(), 17);
    EXPECT_EQ(KorGetCardsCount(data->m_LuckCards, kMaxHandCards), 0);
    // Joined in the hand's order.
    int sorted[kMaxHandCards];
    // Sorting a copy of the joined hand must change nothing, which shows that the cards were put
    // in their places and not just added at the end.
    std::copy(data->m_Hands[1], data->m_Hands[1] + kMaxHandCards, sorted);
    CSKTable().SortHandCards(sorted, 17);
    EXPECT_TRUE(std::equal(sorted, sorted + 17, data->m_Hands[1]));
    EXPECT_FALSE(state->OnLuckDealt().applied);
    // A face the hand lacks rolls for nothing.
    EXPECT_FALSE(start(0, card(8, 1)).luckRoll);
    EXPECT_EQ(ownCount(), 17);
}

TEST_F(TableState, RestoreResumesByStatusFirstMatchWins) {
    using R = CTableState::Resume;
    constexpr unsigned long before = table::kStatusBeforeBidding, bidding = table::kStatusBidding,
                            robbing = table::kStatusRobbing, playing = table::kStatusPlaying;
    // Neighbouring status bits are set together in several rows to pin the order: before bidding,
    // bidding, robbing, playing. Time left above zero is used as it is. Otherwise the phase gives
    // a full turn, and in play a seat with 20 cards gets the first play's time.
    struct {
        const char* name;
        unsigned long status;
        int left, turnChair, turnCards;
        R resume;
        bool clock;
        int seconds;
        Ask ask;
    } cases[] = {
        {"before the bidding starts it again", before | bidding, 5, 2, 17, R::kResumeAuctionStart, false, 0,
         Ask::kAskNone},
        {"bidding keeps the time left", bidding | robbing, 7, 2, 17, R::kResumeBidding, true, 7,
         Ask::kAskBid},
        {"no time left: a full bidding turn", bidding, 0, 0, 17, R::kResumeBidding, true, kBidTime,
         Ask::kAskNone},
        {"robbing", robbing | playing, 0, 2, 17, R::kResumeRobbing, true, kBidTime, Ask::kAskRob},
        {"a full hand's turn is the first play's", playing, 0, 2, 20, R::kResumePlaying, true, kFirstPlayTime,
         Ask::kAskPlay},
        {"a later turn is a play's", playing, -1, 1, 12, R::kResumePlaying, true, kPlayTime, Ask::kAskNone},
        {"time left wins over both", playing, 9, 1, 20, R::kResumePlaying, true, 9, Ask::kAskNone},
        {"nothing to resume", table::kStatusRunning, 0, 2, 17, R::kResumeNothing, false, 0, Ask::kAskNone},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        make();
        CTableState::Hand h = hand(2, c.turnChair);
        // The own seat's cards are counted from the hand itself, so a row about the own turn needs
        // a hand of that many cards. For the other seats the counts below are enough.
        if (c.turnChair == 2) {
            // The own hand of turnCards cards.
            std::vector<int> ids;
            for (int i = 0; i < c.turnCards; ++i) ids.push_back(i);
            std::fill(std::begin(own), std::end(own), -1);
            std::copy(ids.begin(), ids.end(), own);
        }
        int counts[3] = {c.turnCards, c.turnCards, c.turnCards};
        CTableState::Progress p;
        p.tableStatus = c.status;
        p.clockLeft = c.left;
        p.cardCounts = counts;
        const Outcome o = state->OnRestore(h, p);
        ASSERT_TRUE(o.applied);
        EXPECT_EQ(o.resume, c.resume);
        EXPECT_EQ(o.clock.set, c.clock);
        if (c.clock) {
            EXPECT_EQ(o.clock.view, state->View(c.turnChair));
            EXPECT_EQ(o.clock.seconds, c.seconds);
        }
        EXPECT_EQ(o.ask, c.ask);
    }
}

TEST_F(TableState, RestoreKeepsOnlyWhatFits) {
    tagUNITE_TYPE standing{};
    standing.type = static_cast<int>(Couple);
    standing.count = 30;  // more than a hand
    // Slot 1 holds 60, which is no card. The count of 30 is first cut to 20 slots and the bad id
    // then dropped, which leaves 19. The cards behind it move up, so slot 1 ends with card 2 and
    // slot 19 is empty.
    for (int i = 0; i < 64; ++i) standing.cards[i] = i == 1 ? 60 : i;
    // One count below zero, one above a full hand, and 9 for the own chair, which disagrees with
    // the own cards on purpose.
    int counts[3] = {-3, 25, 9};
    // The highest card id is 53, so 54 is refused just like an empty slot.
    int bottom[3] = {card(9, 0), 54, -1};
    CTableState::Hand h = hand(2, 0);
    // Written after hand(), which would have refilled the array. The bad id is dropped on restore,
    // and 17 - 1 = 16 own cards remain.
    own[3] = 99;  // not a card
    CTableState::Progress p;
    p.tableStatus = table::kStatusPlaying;
    p.bankerChair = 1;
    p.bid = 3;
    p.multiplier = 4;
    p.doublings = 2;
    p.lastChair = 0;
    p.currentPlay = &standing;
    p.cardCounts = counts;
    p.bottomCards = bottom;
    const Outcome o = state->OnRestore(h, p);
    ASSERT_TRUE(o.applied);
    // The progress names chairs and the state keeps views: banker chair 1 becomes view 2, and the
    // last player's chair 0 is view 0.
    EXPECT_EQ(o.banker, 2);
    EXPECT_EQ(data->m_Banker, 2);
    EXPECT_EQ(data->m_Bid, 3);
    EXPECT_EQ(data->m_Multiplier, 4);
    EXPECT_EQ(data->m_DoublingExp, 2);
    EXPECT_EQ(data->m_LastPlayer, 0);
    EXPECT_EQ(data->m_CurrentPlay.count, kMaxHandCards - 1);  // the first 20 slots, less the bad id
    EXPECT_EQ(data->m_CurrentPlay.cards[1], 2);
    EXPECT_EQ(data->m_CurrentPlay.cards[kMaxHandCards - 1], -1);
    EXPECT_EQ(ownCount(), 16);
    EXPECT_EQ(data->m_BottomCards[0], card(9, 0));
    EXPECT_EQ(data->m_BottomCards[1], -1);
    EXPECT_EQ(data->m_BottomCards[2], -1);
    EXPECT_EQ(o.cardCounts[0], 0);   // chair 0
    EXPECT_EQ(o.cardCounts[2], 20);  // chair 1
    EXPECT_EQ(o.cardCounts[1], 16);  // the own hand as it is, not as counted
    // A chair that does not exist is refused even though the progress beside it is usable.
    EXPECT_FALSE(state->OnRestore(hand(5, 0), p).applied);
}

TEST_F(TableState, HandEndFiguresAndShownHands) {
    start();
    data->m_Computer[1] = 1;
    int cards[3][kMaxHandCards];
    for (auto& row : cards) std::fill(std::begin(row), std::end(row), -1);
    cards[0][0] = card(1, 0);
    // The bad id sits between two good cards, so the shown hand must close the gap: two cards,
    // with the second moved into slot 1.
    cards[0][1] = 70;
    cards[0][2] = card(1, 1);
    cards[2][0] = card(2, 3);  // the own chair: not shown from here
    const Outcome o = state->OnHandEnd(70, 55, 130, 0, cards);
    ASSERT_TRUE(o.applied);
    EXPECT_EQ(data->m_HP, 70);
    EXPECT_EQ(data->m_RP, 55);
    EXPECT_EQ(data->m_RankScore, 130);
    EXPECT_EQ(data->m_Computer[1], 0);
    EXPECT_TRUE(o.figures.rpChanged);
    // The change is measured against the 40 the hand started with, 55 - 40 = 15, so it must be
    // worked out before the new luck is stored.
    EXPECT_EQ(o.figures.rpShown, 15);
    ASSERT_TRUE(o.handsShown);
    EXPECT_EQ(o.handCounts[0], 2);  // chair 0, the bad id left out
    EXPECT_EQ(o.hands[0][1], card(1, 1));
    EXPECT_EQ(o.handCounts[2], 0);  // chair 1 played out
    EXPECT_EQ(o.handCounts[1], 0);
    // Without cards there is nothing to open, but the figures of the hand's end are still taken
    // over.
    EXPECT_FALSE(state->OnHandEnd(70, 55, 130, 0, nullptr).handsShown);
    // The server's figures may lie anywhere in int: the luck shown stops at its ends.
    data->m_RP = -5;
    // INT_MAX + 5 does not fit into an int, so the difference is held at the end of the range.
    // Below, INT_MIN - 5 is the same at the other end.
    EXPECT_EQ(state->OnHandEnd(70, INT_MAX, 130, 0, nullptr).figures.rpShown, INT_MAX);
    data->m_RP = 5;
    EXPECT_EQ(state->OnHandEnd(70, INT_MIN, 130, 0, nullptr).figures.rpShown, INT_MIN);
}

TEST_F(TableState, TalentsChangeOnlyTheOwnFigures) {
    start();
    tagTRIGGER_TALENT t{};
    t.Chair = 2;  // the own chair
    // More effects are announced than the record has room for. The outcome must report the limit,
    // as a loop up to 12 would run past the array.
    t.Count = 12;
    const char* effectNames[] = {"hp", "rp", "combo_win", "rank_score", "other"};
    // The luck of 150 is above its maximum and is stored as 100; the other three known figures are
    // taken as they come.
    const int values[] = {77, 150, 4, 300, 1};
    for (int i = 0; i < 5; ++i) {
        std::snprintf(t.Effects[i].Name, sizeof t.Effects[i].Name, "%s", effectNames[i]);
        t.Effects[i].Value = values[i];
    }
    Outcome o = state->OnTalent(t);
    ASSERT_TRUE(o.applied);
    EXPECT_EQ(o.view, 1);
    EXPECT_EQ(o.effects, table::kTalentMaxEffects);
    EXPECT_EQ(data->m_HP, 77);
    EXPECT_EQ(data->m_RP, 100);
    EXPECT_EQ(data->m_ComboWins, 4);
    EXPECT_EQ(data->m_RankScore, 300);
    t.Chair = 0;
    // A stamina unlike the stored 77, so that a talent of another seat would show at once if it
    // touched the own figures.
    t.Effects[0].Value = 5;
    o = state->OnTalent(t);
    EXPECT_EQ(o.view, 0);
    EXPECT_EQ(data->m_HP, 77);
    // A negative count is treated as no effects at all, and the talent still counts as applied for
    // its seat.
    t.Count = -2;
    EXPECT_EQ(state->OnTalent(t).effects, 0);
    t.Chair = 4;
    EXPECT_FALSE(state->OnTalent(t).applied);
}

TEST_F(TableState, ThePhaseOfTheHandIsKeptAndAnswered) {
    constexpr int running = CTableState::kRunning;
    // Before the first hand no phase bit is set, and the deal counts as done, as nothing is
    // waiting to be dealt.
    EXPECT_EQ(state->Phase(), 0);
    EXPECT_TRUE(state->Dealt());
    EXPECT_EQ(start().phase, running);
    // A started hand is undealt from the first moment, even before OnDealBegin(). Only the end of
    // the deal makes Dealt() true again.
    EXPECT_FALSE(state->Dealt());
    // The roll and the deal run beside the hand; every answer carries the phase.
    state->OnRollBegin();
    state->OnDealBegin();
    // The roll and the deal each add a bit beside the running one. A bid in the meantime must
    // report all three and clear none.
    EXPECT_EQ(run({bid(11, 1, 0)}).phase, running | CTableState::kLuckRoll | CTableState::kDealing);
    state->OnRollEnd();
    state->OnDealEnd();
    EXPECT_TRUE(state->Dealt());
    EXPECT_EQ(state->Phase(), running);
    // A refused event answers the phase as it stands.
    const Outcome refused = state->OnStart(hand(5, 0), -1);
    EXPECT_FALSE(refused.applied);
    EXPECT_EQ(refused.phase, running);
    // A mode's session end stays through the end of the hand, and goes with the next one.
    state->SetPhase(state->Phase() | CTableState::kSessionEnded);
    EXPECT_EQ(state->OnHandEnd(70, 55, 130, 0, nullptr).phase,
              CTableState::kEnded | CTableState::kSessionEnded);
    EXPECT_FALSE(state->Running());
    // The new hand replaces the whole phase, so the ended and session bits of the previous hand
    // are both gone.
    EXPECT_EQ(start().phase, running);
    CTableState::Progress p;
    p.tableStatus = table::kStatusPlaying;
    EXPECT_EQ(state->OnRestore(hand(), p).phase, running);
    // A restored hand is already on the table, so it counts as dealt without any deal having run.
    EXPECT_TRUE(state->Dealt());
    state->Reset();
    EXPECT_EQ(state->Phase(), 0);
}

// The setters answer whether something changed, which lets a caller skip drawing for a repeated
// message. A view outside 0 to 2 changes nothing and gives false too.
TEST_F(TableState, SeatFlagsChangeOnce) {
    EXPECT_TRUE(state->SetComputer(2, true));
    EXPECT_FALSE(state->SetComputer(2, true));
    EXPECT_TRUE(state->SetComputer(2, false));
    EXPECT_TRUE(state->SetOffline(0, true));
    EXPECT_FALSE(state->SetOffline(0, true));
    EXPECT_FALSE(state->SetOffline(3, true));
    EXPECT_FALSE(state->SetComputer(-1, true));
    // A new hand clears the other seats' flags.
    start();
    EXPECT_EQ(data->m_Offline[0], 0);
}

}  // namespace
