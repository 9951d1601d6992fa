// Tests of the Challenge table's state on data alone: the start and restore mappings, the skill phase and
// the skills on a fixed hand, the give-up cost, the end of a hand, talents, stamina and the next hand.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "game/modes/tz/core/CTableStateEx.h"
#include "game/rules/KorCards.h"

namespace {

using namespace GameTZ;

// The other two seats get 90000 + chair in SetUp, so this id matches one record only and the
// mapping has to find the own seat by it.
constexpr int kOwn = 4242;
// With the own seat at chair 1, chair 1 is view 1, chair 0 is view 2 and chair 2 is view 0. Index
// 1 into the data's records and hands is therefore the own player throughout these tests.
constexpr int kOwnChair = 1;

// Each test starts from the same server input: three player records, a start, a coach and a fresh
// table state over fresh data. A test may change the input before it calls startHand, bidEnd or
// restore, then checks two things: the outcome returned, and what the state wrote into data. The
// members players and start stay the server's side, so what the state does to data must not show
// in them.
class ChallengeTableState : public ::testing::Test {
protected:
    void SetUp() override {
        data = CGameDataEx::create(kOwn, 1, nullptr, nullptr);
        // This reference belongs to the fixture and is paired with the release in TearDown. It
        // keeps the data alive for as long as the state works on it.
        data->retain();
        // Level 2 lets the own player choose a skill. LevelOneSkipsTheSkillPhase sets 1 to get the
        // other answer.
        data->m_LevelInfo.LevelID = 2;
        // The stamina one hand costs. NextHand checks both sides of this limit with 10 and 9.
        data->m_LevelInfo.HandHP = 10;
        state = std::make_unique<CTableStateEx>(*data);
        for (int c = 0; c < 3; ++c) {
            players[c] = tagPLAYER_INFO{};
            players[c].UserID = c == kOwnChair ? kOwn : 90000 + c;
            players[c].Chair = c;
            players[c].WorthTitle = 5 + c;
            std::snprintf(players[c].NickName, sizeof players[c].NickName, "P%d", c);
        }
        tagPLAYER_INFO& own = players[kOwnChair];
        // Bit 0x02 of the status says that a hand runs. StartMapping clears it by writing 0x10,
        // and then no bout is counted.
        own.Status = 0x12;
        own.Bout = 4;
        own.GiveUpCount = 3;
        own.SkillCount[0] = own.SkillCount[3] = own.SkillCount[4] = 1;
        // Differs on purpose from the 80 in the start below: after a start the data must show 80,
        // after a restore 70, so a mix-up of the two sources fails a test.
        own.HP = 70;
        own.RankScore = 120;
        own.ComboWins = 2;
        start = tagGAME_START_INFO{};
        start.BaseScore = 3;
        start.FirstChair = 2;
        start.RP = 40;
        start.HP = 80;
        start.LuckCard = -1;
        // The hand is ids 0 to 16 and -1 marks an empty place. The ids used elsewhere for bottom
        // cards and new cards lie above 16, so holds() can tell the old cards from those that came
        // later.
        for (int i = 0; i < kMaxHandCards; ++i) start.Cards[i] = i < 17 ? i : -1;
        coach.CoachID = 7;
    }
    void TearDown() override {
        // The state works on the data, so it has to go before the fixture's reference is given up.
        // The drain comes last and frees what the test left in the autorelease pool.
        state.reset();
        data->release();
        eng::AutoreleasePool::current().drain();
    }

    // A start as the scene runs it: the mapping, then one call that answers the table's start and the
    // Challenge's part.
    CTableStateEx::ChallengeOutcome startHand() {
        // The same two steps serve every start here: MapStart turns the server's structures into a
        // form, and the form's AsHand view feeds the shared table. Tests that need a broken form
        // call the steps themselves.
        CTableStateEx::StartForm form;
        EXPECT_TRUE(CTableStateEx::MapStart(start, players, kOwn, coach, form));
        const CTableState::Outcome o = state->OnStart(form.AsHand(), form.luckCard);
        EXPECT_TRUE(o.applied);
        // Returned by value, because the outcome it is taken from is local and ends with this
        // call.
        return CTableStateEx::Challenge(o);
    }
    // The end of the bidding with the own seat as banker, taking the bottom cards 50..52.
    CTableStateEx::ChallengeOutcome bidEnd(int status) {
        // Callers pick what follows by the status alone: 0x10001 opens the skill phase, 0x101 goes
        // straight to the play. It needs a hand already started, as the three bottom cards join
        // the 17 held.
        tagS_AUCTION_FINISHED f{};
        f.Banker = kOwnChair;
        f.Score = 2;
        f.Status = status;
        f.CurrentChair = kOwnChair;
        f.BottomCount = 3;
        f.BottomCards[0] = 50;
        f.BottomCards[1] = 51;
        f.BottomCards[2] = 52;
        // For 0x10001 the bit 0x100 is clear, so playFollows must be false; for 0x101 it is set
        // and must be true.
        const CTableState::Outcome base = state->OnBidEnd(f);
        // On the skill phase's status the play waits for the skill reply.
        EXPECT_EQ(base.playFollows, (status & 0x100) != 0);
        // The bottom goes into the own hand because the banker is the own chair: 17 + 3 = 20
        // cards.
        EXPECT_TRUE(base.bottomTaken);
        return CTableStateEx::Challenge(base);
    }
    // Needs no startHand before it. The hand and its progress both come from the table record, the
    // own player's figures from players, and a second restore on the same state replaces the
    // first.
    CTableStateEx::ChallengeOutcome restore(const tagGAME_TABLE_INFO& table) {
        CTableStateEx::RestoreForm form;
        EXPECT_TRUE(CTableStateEx::MapRestore(table, players, kOwn, coach, form));
        const CTableState::Outcome o = state->OnRestore(form.AsHand(), form.AsProgress());
        EXPECT_TRUE(o.applied);
        return CTableStateEx::Challenge(o);
    }
    // A seat-only hand with the table's own clocks, as the shared table's tests give it.
    CTableState::Hand plainHand(int currentChair) {
        // The hand only points at the fixture's userIds and plainCards, which is why those are
        // members and not locals. Two hands made here share the same card array.
        CTableState::Hand h;
        h.userIds = userIds;
        h.ownChair = kOwnChair;
        // Three different times, so that a clock in an outcome shows which of them was used: 30
        // can only be the first play's.
        h.bidTime = 15;
        h.firstPlayTime = 30;
        h.playTime = 20;
        h.currentChair = currentChair;
        for (int i = 0; i < kMaxHandCards; ++i) plainCards[i] = i < 17 ? i : -1;
        h.ownCards = plainCards;
        return h;
    }
    // Fills only the head. Skill 5 also needs newCard, and skill 4 needs the bottom and hand
    // arrays, which the tests set themselves.
    static SkillReply skill(int id, int card) {
        SkillReply r;
        r.head.SkillID = id;
        r.head.CardID = card;
        return r;
    }
    // Index 1 is the own view. Empty places hold -1 and do not count, so 17 dealt cards give 17
    // and not kMaxHandCards.
    int handCount() const { return KorGetCardsCount(data->m_Hands[1], kMaxHandCards); }
    bool holds(int id) const { return KorHaveCardID(id, data->m_Hands[1], kMaxHandCards) != 0; }

    CGameDataEx* data = nullptr;
    std::unique_ptr<CTableStateEx> state;
    tagPLAYER_INFO players[3];
    tagGAME_START_INFO start{};
    tagCOACH_INFO coach{};
    // The same ids SetUp gives the three records, in chair order, for hands that are built without
    // the records.
    int userIds[3] = {90000, kOwn, 90002};
    int plainCards[kMaxHandCards] = {};
};

// Checks the form first and then what the state writes from it, so a failure shows whether the
// mapping or the table is at fault.
TEST_F(ChallengeTableState, StartMapping) {
    CTableStateEx::StartForm form;
    ASSERT_TRUE(CTableStateEx::MapStart(start, players, kOwn, coach, form));
    EXPECT_EQ(form.ownChair, kOwnChair);
    EXPECT_EQ(form.records[kOwnChair].Bout, 5);  // a hand runs: counted here
    EXPECT_EQ(players[kOwnChair].Bout, 4);       // and not in the server's record
    EXPECT_EQ(form.hp, 80);                      // the start's stamina and RP, the record's score and streak
    EXPECT_EQ(form.rp, 40);
    EXPECT_EQ(form.rankScore, 120);
    EXPECT_EQ(form.comboWins, 2);
    // Seat 0's record has title 5 but the form carries 0, while the own seat keeps its 5 + 1 = 6.
    EXPECT_EQ(form.worthTitles[0], 0);
    EXPECT_EQ(form.worthTitles[1], 6);
    EXPECT_EQ(form.coaches[2].CoachID, 7);  // every seat shows the own coach
    EXPECT_EQ(form.currentChair, 2);
    EXPECT_EQ(form.baseScore, 3);
    // Only the sum of the three clocks is fixed here, although SetUp puts no times into the start.
    EXPECT_EQ(form.bidTime + form.firstPlayTime + form.playTime, 3);
    EXPECT_STREQ(form.names[2], "P2");

    const CTableStateEx::ChallengeOutcome o = startHand();
    ASSERT_TRUE(o.applied);
    // One bit for each view whose record changed: 1 + 2 + 4 = 7 means all three. The end of a hand
    // gives 2, the own view alone.
    EXPECT_EQ(o.recordViews, 7);
    // Records by view: chair 0 sits right of the own chair 1 (view 2), chair 2 left (view 0).
    EXPECT_EQ(data->m_PlayerInfo[2].UserID, 90000);
    EXPECT_EQ(data->m_PlayerInfo[0].UserID, 90002);
    EXPECT_EQ(data->m_PlayerInfo[1].Bout, 5);  // once
    EXPECT_EQ(data->m_PlayerInfo[1].HP, 80);
    EXPECT_EQ(data->m_PlayerInfo[1].RP, 40);
    // The records of seats 0 and 2 came in with status 0, so the start itself must set the running
    // bit for them.
    for (int v = 0; v < 3; ++v) EXPECT_TRUE(data->m_PlayerInfo[v].Status & 0x02) << v;
    // Before the bidding ends the give-up is visible with its count but cannot be used. bidEnd and
    // a restored play switch it on.
    EXPECT_TRUE(o.giveUpShown);
    EXPECT_FALSE(o.giveUpEnabled);
    EXPECT_EQ(o.giveUps, 3);
    EXPECT_EQ(handCount(), 17);
    // The same start again counts the bout once more only because the server's record says so again.
    startHand();
    // The form is built anew from players, where Bout is still 4, so the result is 4 + 1 again and
    // not 6.
    EXPECT_EQ(data->m_PlayerInfo[1].Bout, 5);
    // No hand runs: no bout counted.
    players[kOwnChair].Status = 0x10;
    startHand();
    EXPECT_EQ(data->m_PlayerInfo[1].Bout, 4);
}

TEST_F(ChallengeTableState, StartsThatDoNotFitAreRefused) {
    CTableStateEx::StartForm form;
    // No record has this id, so there is no own seat to map from.
    EXPECT_FALSE(CTableStateEx::MapStart(start, players, 5555, coach, form));  // no own record
    // The record at index 1 is found by its id but says chair 0. Index and chair have to agree, or
    // cards and records would land in the wrong views.
    players[kOwnChair].Chair = 0;  // the own record names another place
    EXPECT_FALSE(CTableStateEx::MapStart(start, players, kOwn, coach, form));
    players[kOwnChair].Chair = kOwnChair;
    ASSERT_TRUE(CTableStateEx::MapStart(start, players, kOwn, coach, form));
    // A start the table refuses (no own chair) has no Challenge part either.
    form.ownChair = -1;
    const CTableState::Outcome refused = state->OnStart(form.AsHand(), form.luckCard);
    EXPECT_FALSE(refused.applied);
    // Challenge() may be asked about a refused outcome too; its applied flag then has to be false
    // as well.
    EXPECT_FALSE(CTableStateEx::Challenge(refused).applied);
}

TEST_F(ChallengeTableState, TheChallengeTableNeverRobs) {
    ASSERT_TRUE(state->OnStart(plainHand(0), -1).applied);
    tagS_AUCTION_FINISHED f{};
    f.Banker = kOwnChair;
    f.Score = 3;
    // Robbing and playing are set together. The Challenge has to pass over the robbing bit and go
    // on with the play.
    f.Status = static_cast<int>(table::kStatusRunning | table::kStatusRobbing | table::kStatusPlaying);
    // The seat that would rob. Chair 2 is view 0, so a turn of 0 below would mean that the robbing
    // was followed.
    f.CurrentChair = 2;
    f.BottomCount = 3;
    f.BottomCards[0] = 50;
    f.BottomCards[1] = 51;
    f.BottomCards[2] = 52;
    const CTableState::Outcome o = state->OnBidEnd(f);
    EXPECT_FALSE(o.robbing);
    EXPECT_TRUE(o.bottomTaken);
    EXPECT_TRUE(o.playFollows);
    EXPECT_EQ(data->m_Turn, 1);  // the banker's, not the robber's
    EXPECT_EQ(handCount(), 20);
}

TEST_F(ChallengeTableState, ARestoreInTheRobbingPhaseResumesWhatFollows) {
    using R = CTableState::Resume;
    constexpr unsigned long robbing = table::kStatusRobbing, playing = table::kStatusPlaying;
    // The first part of each case is input: the status, the seconds left, the seat to move and one
    // card count used for all seats. The rest is what the restore must answer.
    struct {
        const char* name;
        unsigned long status;
        int left, turnChair, turnCards;
        R resume;
        bool clock;
        int seconds;
        CTableState::Ask ask;
    } cases[] = {
        {"another seat's full hand: the first play's turn", robbing | playing, 0, 0, 20, R::kResumePlaying,
         true, 30, CTableState::kAskNone},
        {"the own turn with seconds left: playing", robbing | playing, 7, kOwnChair, 17, R::kResumePlaying,
         true, 7, CTableState::kAskPlay},
        {"robbing alone resumes nothing", robbing, 7, kOwnChair, 17, R::kResumeNothing, false, 0,
         CTableState::kAskNone},
    };
    // The cases run on one state, so each restore must also clear what the one before it left
    // behind.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // With 20 cards and no seconds left the answer is the 30 seconds of firstPlayTime; with 7
        // seconds left it is those 7.
        int counts[3] = {c.turnCards, c.turnCards, c.turnCards};
        CTableState::Progress p;
        p.tableStatus = c.status;
        p.clockLeft = c.left;
        p.cardCounts = counts;
        const CTableState::Outcome o = state->OnRestore(plainHand(c.turnChair), p);
        ASSERT_TRUE(o.applied);
        EXPECT_EQ(o.resume, c.resume);
        EXPECT_EQ(o.clock.set, c.clock);
        // Where no clock is set, its view and seconds mean nothing and are not compared.
        if (c.clock) {
            EXPECT_EQ(o.clock.view, state->View(c.turnChair));
            EXPECT_EQ(o.clock.seconds, c.seconds);
        }
        // The player is asked to play only in the second case, where the turn is the own one. With
        // the same bits and the turn at chair 0 nobody is asked.
        EXPECT_EQ(o.ask, c.ask);
    }
}

TEST_F(ChallengeTableState, RestoreInTheSkillChoiceBeforeABanker) {
    tagGAME_TABLE_INFO t{};
    t.BaseScore = 3;
    // 0x10000 is the skill phase's bit, the same one bidEnd gets in 0x10001. Here it comes without
    // a banker.
    t.Status = 0x10000 | 0x10;
    t.TurnChair = kOwnChair;
    t.BankerChair = -1;
    t.LastChair = -1;
    t.SkillID = t.SkillCard = t.SkillValue = -1;
    for (int c = 0; c < 3; ++c) {
        // The own cards are ids 20 to 36, the other seats' ids stay -1. The counts below still say
        // 17 for each seat, as a seat's cards can be counted without being known.
        for (int i = 0; i < kMaxHandCards; ++i) t.Cards[c][i] = c == kOwnChair && i < 17 ? 20 + i : -1;
        t.CardCounts[c] = 17;
    }
    t.BottomCards[0] = t.BottomCards[1] = t.BottomCards[2] = -1;
    const CTableStateEx::ChallengeOutcome o = restore(t);
    ASSERT_TRUE(o.applied);
    EXPECT_TRUE(o.giveUpShown);
    EXPECT_FALSE(o.giveUpEnabled);
    EXPECT_EQ(o.giveUps, 3);
    EXPECT_TRUE(o.skillPhase);
    EXPECT_TRUE(o.skillAllowed);
    EXPECT_TRUE(state->SkillPhaseOpen());
    EXPECT_TRUE(o.roomRecord);
    // SkillID -1 in the table record means none played, and the outcome reports that as 0.
    EXPECT_EQ(o.skillCard, 0);
    // The own status 0x12 says a hand runs, so a restore counts the bout as a start does: 4 + 1.
    EXPECT_EQ(data->m_PlayerInfo[1].Bout, 5);
    EXPECT_EQ(data->m_PlayerInfo[1].HP, 70);  // the record's own stamina
    EXPECT_EQ(data->m_HP, 70);
    EXPECT_TRUE(holds(36));
    EXPECT_EQ(handCount(), 17);
}

TEST_F(ChallengeTableState, RestoreOfAPlayWithASkillPlayed) {
    tagGAME_TABLE_INFO t{};
    // Bit 0x100 means the play is on: the give-up can be used, and the skill phase is over
    // although a skill is named.
    t.Status = 0x101;
    t.TurnChair = 0;
    t.BankerChair = 0;
    t.LastChair = -1;
    t.SkillID = 4;
    t.SkillCard = -1;
    for (auto& block : t.Cards)
        for (int& id : block) id = -1;
    const CTableStateEx::ChallengeOutcome o = restore(t);
    EXPECT_TRUE(o.giveUpShown);
    EXPECT_TRUE(o.giveUpEnabled);
    EXPECT_FALSE(o.skillPhase);
    EXPECT_EQ(o.skillCard, 4);
    EXPECT_FALSE(o.skillCardFlies);  // placed at once
    EXPECT_EQ(data->m_nSkillID, 4);
    // Dealt but not bid: no give-up.
    t.Status = 0x20000;
    // The second restore runs on the same state, so skill 4 from the first must not show through.
    t.SkillID = -1;
    const CTableStateEx::ChallengeOutcome before = restore(t);
    EXPECT_FALSE(before.giveUpShown);
    EXPECT_EQ(before.skillCard, 0);
}

TEST_F(ChallengeTableState, TheServerNamesTheFirstBidder) {
    startHand();
    // Chairs run from 0 to 2. Any other number is refused before the turn changes.
    EXPECT_FALSE(state->OnFirstBidder(3).applied);
    CTableState::Outcome o = state->OnFirstBidder(kOwnChair);
    ASSERT_TRUE(o.applied);
    EXPECT_EQ(data->m_Turn, 1);
    EXPECT_EQ(o.ask, CTableState::kAskBid);
    EXPECT_EQ(o.clock.view, 1);
    // Chair 0 is view 2. The turn moves there, but the own player is no longer asked to bid.
    o = state->OnFirstBidder(0);  // the right seat
    EXPECT_EQ(data->m_Turn, 2);
    EXPECT_EQ(o.ask, CTableState::kAskNone);
}

TEST_F(ChallengeTableState, GiveUpCost) {
    // The figures fit base 3 x bid 2 x 4 for two bombs = 24, doubled to 48 when the own seat is
    // banker. Skill 2 doubles that again to 96, skill 3 brings it to 0, and -1 counts like 0, no
    // skill.
    struct Case {
        int skill;
        bool ownBanker;
        int cost;
    } cases[] = {{0, true, 48}, {-1, true, 48}, {2, true, 96}, {3, true, 0}, {0, false, 24}};
    for (const Case& c : cases) {
        tagGAME_TABLE_INFO t{};
        t.BaseScore = 3;
        t.Bid = 2;
        t.Bombs = 2;
        t.Status = 0x101;
        t.TurnChair = 0;
        t.BankerChair = c.ownBanker ? kOwnChair : 2;
        t.LastChair = -1;
        t.SkillID = c.skill;
        for (auto& block : t.Cards)
            for (int& id : block) id = -1;
        // The cost is read from what the restore stored, so base, bid, bombs, banker and skill all
        // have to survive the mapping.
        restore(t);
        EXPECT_EQ(state->GiveUpCost(), c.cost) << c.skill << " " << c.ownBanker;
    }
}

TEST_F(ChallengeTableState, SkillOneThrowsTheCardAway) {
    startHand();
    const CTableStateEx::ChallengeOutcome phase = bidEnd(0x10001);
    EXPECT_TRUE(phase.skillPhase);
    EXPECT_TRUE(phase.skillAllowed);
    EXPECT_TRUE(phase.giveUpShown && phase.giveUpEnabled);
    // The counts below rest on the bottom having been taken, so the test stops here if it was not.
    ASSERT_EQ(handCount(), 20);
    const CTableStateEx::ChallengeOutcome o = state->OnUseSkill(skill(1, 5));
    ASSERT_TRUE(o.applied);
    EXPECT_EQ(o.removedCard, 5);
    EXPECT_EQ(o.addedCard, -1);
    EXPECT_FALSE(holds(5));
    EXPECT_EQ(handCount(), 19);
    EXPECT_EQ(o.skillCard, 1);
    EXPECT_TRUE(o.skillCardFlies);
    EXPECT_EQ(o.usedSkill, 1);
    EXPECT_TRUE(o.playFollows);
    // The outcome carries the wait before the play starts, in seconds; the state itself does not
    // wait.
    EXPECT_FLOAT_EQ(o.playDelay, 0.5f);
    EXPECT_EQ(data->m_nSkillID, 1);
    // The phase is over: a second reply changes nothing.
    EXPECT_FALSE(state->OnUseSkill(skill(1, 6)).applied);
    EXPECT_TRUE(holds(6));
}

TEST_F(ChallengeTableState, SkillFiveExchangesTheCard) {
    startHand();
    bidEnd(0x10001);
    SkillReply r = skill(5, 5);
    // Card 40 is neither in the dealt ids 0 to 16 nor in the bottom 50 to 52, so finding it proves
    // the exchange. One out and one in leaves 20.
    r.newCard = 40;
    const CTableStateEx::ChallengeOutcome o = state->OnUseSkill(r);
    EXPECT_EQ(o.removedCard, 5);
    EXPECT_EQ(o.addedCard, 40);
    EXPECT_FALSE(holds(5));
    EXPECT_TRUE(holds(40));
    EXPECT_EQ(handCount(), 20);
}

TEST_F(ChallengeTableState, SkillFourReplacesAndHidesUntilPlay) {
    startHand();
    bidEnd(0x10001);
    SkillReply r = skill(4, 0);
    r.bottom[0] = 20;
    r.bottom[1] = 21;
    r.bottom[2] = 22;
    r.handCount = 17;
    // The new hand is ids 23 to 39 and shares no card with the old one, so a leftover old card
    // would be noticed.
    for (int i = 0; i < 17; ++i) r.hand[i] = 23 + i;
    for (int i = 17; i < kMaxHandCards; ++i) r.hand[i] = -1;
    const CTableStateEx::ChallengeOutcome o = state->OnUseSkill(r);
    EXPECT_TRUE(o.cardsHidden);
    // The whole hand is replaced, so no single card is reported as removed.
    EXPECT_EQ(o.removedCard, -1);
    EXPECT_EQ(data->m_BottomCards[2], 22);
    // 17 and not 20: the new bottom cards are stored apart and are not added to the hand, though
    // the own seat is banker.
    EXPECT_EQ(handCount(), 17);
    EXPECT_TRUE(holds(39));
    EXPECT_FALSE(holds(0));
    EXPECT_TRUE(state->CardsHidden());
    // The first start of the play turns the hidden cards up and clears the mark. The second has
    // nothing left to reveal, so a repeated message does not show them twice.
    EXPECT_TRUE(CTableStateEx::Challenge(state->OnPlayStart()).cardsRevealed);
    EXPECT_FALSE(CTableStateEx::Challenge(state->OnPlayStart()).cardsRevealed);
}

TEST_F(ChallengeTableState, SkillOnACardTheHandDoesNotHold) {
    startHand();
    bidEnd(0x10001);
    // Card 44 was never dealt. The reply still ends the phase, otherwise the hand would wait for
    // ever; only the removal is left out.
    const CTableStateEx::ChallengeOutcome o = state->OnUseSkill(skill(1, 44));
    ASSERT_TRUE(o.applied);
    EXPECT_EQ(o.removedCard, -1);
    EXPECT_EQ(handCount(), 20);
    EXPECT_TRUE(o.playFollows);  // the play starts all the same
}

TEST_F(ChallengeTableState, LevelOneSkipsTheSkillPhase) {
    // Set before the start, since the level decides whether a skill may be chosen once the phase
    // opens.
    data->m_LevelInfo.LevelID = 1;
    startHand();
    const CTableStateEx::ChallengeOutcome phase = bidEnd(0x10001);
    EXPECT_TRUE(phase.skillPhase);
    EXPECT_FALSE(phase.skillAllowed);
    // The skip is answered with skill 0: the play follows, nothing else changes.
    const CTableStateEx::ChallengeOutcome o = state->OnUseSkill(skill(0, 0));
    EXPECT_TRUE(o.playFollows);
    EXPECT_EQ(o.skillCard, 0);
    EXPECT_EQ(o.usedSkill, 0);
    EXPECT_EQ(handCount(), 20);
    // Play without a skill phase.
    startHand();
    EXPECT_FALSE(bidEnd(0x101).skillPhase);
    // With no phase open even the skip is refused, so a stray reply cannot start the play again.
    EXPECT_FALSE(state->OnUseSkill(skill(0, 0)).applied);
}

TEST_F(ChallengeTableState, EndOfAHand) {
    // Expected status after the push of 0x12: a normal end takes off the running bit 0x02 and
    // leaves 0x10, a cleared level leaves 0.
    struct Case {
        bool cleared;
        int status;
    } cases[] = {{false, 0x10}, {true, 0}};
    for (const Case& c : cases) {
        // Each case needs a new hand, which also puts the give-up count back to 3 from players
        // after the earlier push made it 2.
        startHand();
        tagGAME_WIN_RESULT result{};
        result.Win = 1;
        result.HPChange = -5;
        result.Points = 12;
        result.Bonus = 5;
        result.ClearFlag = c.cleared ? 1 : 0;
        for (auto& block : result.Cards)
            for (int& id : block) id = -1;
        result.Cards[0][0] = 33;
        // Starts from the own record as it was before the hand, so the user id and chair stay
        // valid and only the fields below differ.
        tagPLAYER_INFO after = players[kOwnChair];
        after.Status = 0x12;
        after.GiveUpCount = 2;
        after.HP = 75;
        after.TotalWins = 9;
        const CTableStateEx::HandEndForm form = CTableStateEx::MapHandEnd(result, after);
        EXPECT_TRUE(form.win);
        // Points and bonus are added: 12 + 5 = 17.
        EXPECT_EQ(form.points, 17);
        EXPECT_EQ(form.hp, 75);
        EXPECT_EQ(form.hpChange, -5);
        EXPECT_EQ(form.cards[0][0], 33);
        EXPECT_EQ(form.sound, !c.cleared);
        const CTableState::Outcome end = state->OnHandEnd(form.AsHandEnd());
        ASSERT_TRUE(end.applied);
        // This refers into end, so end has to be a named variable that lives as long as o does.
        const CTableStateEx::ChallengeOutcome& o = CTableStateEx::Challenge(end);
        ASSERT_TRUE(o.applied);
        EXPECT_EQ(o.cleared, c.cleared);
        EXPECT_TRUE(o.win);
        EXPECT_EQ(o.levelId, 2);
        EXPECT_TRUE(o.giveUpShown);
        EXPECT_FALSE(o.giveUpEnabled);
        EXPECT_EQ(o.giveUps, 3);  // the record before the push's
        EXPECT_EQ(o.recordViews, 2);
        EXPECT_EQ(data->m_PlayerInfo[1].Status, c.status) << c.cleared;
        EXPECT_EQ(data->m_PlayerInfo[1].GiveUpCount, 2);
        EXPECT_EQ(data->m_PlayerInfo[1].TotalWins, 9);
        EXPECT_EQ(data->m_HP, 75);
    }
    // A record without a user replaces nothing.
    tagGAME_WIN_RESULT result{};
    // User id 0 marks an empty record. The hand still ends, but recordViews is 0 and the stored
    // own record is kept.
    const tagPLAYER_INFO nobody{};
    EXPECT_EQ(
        CTableStateEx::Challenge(state->OnHandEnd(CTableStateEx::MapHandEnd(result, nobody).AsHandEnd()))
            .recordViews,
        0);
    EXPECT_EQ(data->m_PlayerInfo[1].UserID, kOwn);
}

TEST_F(ChallengeTableState, TalentsChangeTheSeatsRecords) {
    startHand();
    // Effects are matched by name, and only the first Count of them are applied.
    tagTRIGGER_TALENT t{};
    t.Chair = 0;  // view 2
    t.Count = 2;
    std::snprintf(t.Effects[0].Name, sizeof t.Effects[0].Name, "hp");
    t.Effects[0].Value = 42;
    std::snprintf(t.Effects[1].Name, sizeof t.Effects[1].Name, "rp");
    t.Effects[1].Value = 140;
    ASSERT_TRUE(state->OnTalent(t).applied);
    EXPECT_EQ(data->m_PlayerInfo[2].HP, 42);
    // RP is capped at 100, so the 140 sent is stored as 100.
    EXPECT_EQ(data->m_PlayerInfo[2].RP, 100);
    EXPECT_EQ(data->m_HP, 80);  // the own figures stay
    t.Chair = kOwnChair;
    std::snprintf(t.Effects[0].Name, sizeof t.Effects[0].Name, "combo_win");
    std::snprintf(t.Effects[1].Name, sizeof t.Effects[1].Name, "rank_score");
    t.Effects[0].Value = 6;
    t.Effects[1].Value = 321;
    state->OnTalent(t);
    EXPECT_EQ(data->m_PlayerInfo[1].ComboWins, 6);
    EXPECT_EQ(data->m_PlayerInfo[1].RankScore, 321);
    // A talent of the own seat updates the record and the own figure together. The one for seat 0
    // above left the own figures alone.
    EXPECT_EQ(data->m_RankScore, 321);
    // A trigger without effects leaves the record.
    t.Count = 0;
    // The entry still says combo_win, so a 1 in the record would show that Count was ignored.
    t.Effects[0].Value = 1;
    state->OnTalent(t);
    EXPECT_EQ(data->m_PlayerInfo[1].ComboWins, 6);
}

TEST_F(ChallengeTableState, StaminaAndPotions) {
    startHand();
    // 80 from the start plus a gain of 3 gives 83. The own figure and the own record must both
    // follow, while RP stays.
    const CTableStateEx::ChallengeOutcome heal = state->OnHPHeal({0, 3, 83});
    EXPECT_EQ(heal.gain, 3);
    EXPECT_EQ(heal.hp, 83);
    EXPECT_EQ(data->m_HP, 83);
    EXPECT_EQ(data->m_PlayerInfo[1].HP, 83);
    EXPECT_EQ(data->m_RP, 40);
    tagBUY_DRUG bought{};
    // The new total, not an amount to add: the stamina goes from 83 to 95.
    bought.HP = 95;
    bought.DrugCount = 1;
    const CTableStateEx::ChallengeOutcome buy = state->OnBuyDrug(bought);
    EXPECT_EQ(buy.hp, 95);
    EXPECT_EQ(buy.purchasesLeft, 1);
    EXPECT_EQ(data->m_PlayerInfo[1].DrugCount, 1);
    EXPECT_EQ(data->m_PlayerInfo[1].HP, 95);
}

TEST_F(ChallengeTableState, NextHand) {
    tagROOM_INFO room{};
    room.LowHP = 20;
    // A reference into the data, so each change below is what NextHandStep sees. No hand is
    // started, which keeps the running bit off until it is set by hand.
    tagPLAYER_INFO& own = data->m_PlayerInfo[1];
    own.UserID = kOwn;
    own.HP = 10;  // exactly a hand's stamina
    EXPECT_EQ(state->NextHandStep(room), CTableStateEx::kSendContinue);
    own.HP = 9;
    // 9 is too little for a hand and lies below the room's LowHP of 20, so the heal opens. With
    // LowHP 0 the same 9 is not below the limit and potions are offered instead.
    EXPECT_EQ(state->NextHandStep(room), CTableStateEx::kOpenHeal);
    room.LowHP = 0;
    EXPECT_EQ(state->NextHandStep(room), CTableStateEx::kAskPotions);
    own.Status = 0x02;  // a hand runs: it is restored whatever the stamina
    EXPECT_EQ(state->NextHandStep(room), CTableStateEx::kSendContinue);
    // Two refusals: a record for place 0, which is not the own one, and an empty record for the
    // right place.
    EXPECT_FALSE(state->StoreOwnRecord(0, own));
    EXPECT_FALSE(state->StoreOwnRecord(1, tagPLAYER_INFO{}));
}

}  // namespace
