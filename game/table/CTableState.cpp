// The table-state applier: seats and views, the start and the restore, bidding and robbing, plays and
// passes with their clocks, the end of a hand.
#include "game/table/CTableState.h"

#include <cstring>

#include "game/rules/IntRange.h"
#include "game/rules/KorCards.h"

namespace {

// Only card ids, compacted, at most a hand: what the own hand or a shown hand may hold.
int copyCards(const int* ids, int* out) {
    // All kMaxHandCards slots are read and gaps are closed: 5, -1, 9 becomes 5, 9 with a count of
    // 2. A null ids gives an empty hand and 0.
    KorInitChairCards(out, kMaxHandCards);
    int n = 0;
    if (ids)
        for (int i = 0; i < kMaxHandCards; ++i)
            if (CTableState::IsCard(ids[i])) out[n++] = ids[i];
    return n;
}

}  // namespace

CTableState::CTableState(CGameData& data) : m_data(data) {}

CTableState::~CTableState() = default;

// Turns a server chair into a screen seat, with the own chair at view 1. For own chair 2, chair 2
// gives 4 % 3 = 1, chair 0 gives 6 % 3 = 0 and chair 1 gives 5 % 3 = 2. The + 4 keeps the sum
// positive, as own - chair is at least -2. An invalid chair on either side gives -1, which callers
// treat as no seat.
int CTableState::View(int chair) const {
    const int own = m_data.m_MyChair;
    if (!IsChair(own) || !IsChair(chair)) return -1;
    return (own - chair + 4) % 3;
}

int CTableState::Chair(int view) const {
    for (int c = 0; c < 3; ++c)
        if (View(c) == view) return c;
    return -1;
}

// User ids are stored by view, so the way through Chair and back gives the same view while the own
// chair is valid, and -1 when it is not.
int CTableState::ViewOfUser(int userId) const {
    for (int v = 0; v < 3; ++v)
        if (m_data.m_UserID[v] == userId) return View(Chair(v));
    return -1;
}

bool CTableState::OwnHandEmpty() const {
    return KorGetCardsCount(m_data.m_Hands[1], kMaxHandCards) == 0;
}

// Clears the early-play flag along with the data; left set, it would make the next hand's first
// own play count as the push for a play of the last hand.
void CTableState::Reset() {
    m_data.Reset(false);
    m_play.Reset();
    m_nPhase = 0;
}

// Takes away the dealing bit alone, so that a running or ended phase stays as it is. OnStart
// clears m_bDealt for this call to set again; OnRestore sets it at once.
void CTableState::OnDealEnd() {
    m_nPhase &= ~kDealing;
    m_bDealt = true;
}

// The way out for an event that was turned down: the phase is reported but applied is left as it
// was. Call it after the last change to m_nPhase, since it copies the value.
CTableState::Outcome& CTableState::Answer(Outcome& out) const {
    out.phase = m_nPhase;
    return out;
}

CTableState::Outcome& CTableState::Applied(Outcome& out) const {
    out.applied = true;
    return Answer(out);
}

// m_MyChair has to be stored before View is asked for the turn, because each view is counted from
// the own chair. For the same reason callers run this before StoreSeats.
void CTableState::StoreHand(const Hand& hand) {
    CGameData& d = m_data;
    d.m_MyChair = hand.ownChair;
    d.m_BidTime = hand.bidTime;
    d.m_FirstPlayTime = hand.firstPlayTime;
    d.m_PlayTime = hand.playTime;
    d.m_BaseScore = hand.baseScore;
    d.m_Turn = View(hand.currentChair);
}

// The record lists seats by chair while the state keeps them by view. A null array leaves the
// stored values of that kind untouched, so a server's record without, say, voices can still be
// applied.
void CTableState::StoreSeats(const Hand& hand) {
    CGameData& d = m_data;
    for (int chair = 0; chair < 3; ++chair) {
        const int v = View(chair);
        if (v < 0) continue;
        if (hand.userIds) d.m_UserID[v] = hand.userIds[chair];
        if (hand.avatarIds) d.m_AvatarID[v] = hand.avatarIds[chair];
        if (hand.voices) d.m_Voice[v] = hand.voices[chair];
        if (hand.names) {
            // Copies the whole 32-byte field and then ends it by force, as a name that fills the
            // field would have no terminator.
            std::memcpy(d.m_Name[v], hand.names[chair], 32);
            d.m_Name[v][31] = 0;
        }
        if (hand.coaches) d.m_Coach[v] = hand.coaches[chair];
    }
}

void CTableState::StoreFigures(int hp, int rp, int rankScore, int comboWins) {
    m_data.m_HP = hp;
    m_data.m_RP = rp;
    m_data.m_RankScore = rankScore;
    m_data.m_ComboWins = comboWins;
}

// Starts the clock for the seat in m_Turn, so the caller must have moved the turn already. The ask
// is passed on when that seat is view 1; for another seat it becomes kAskNone, since the player
// has nothing to answer.
void CTableState::HandOver(Outcome& out, int seconds, bool visible, Ask ask) const {
    out.next = m_data.m_Turn;
    out.clock.set = true;
    out.clock.view = m_data.m_Turn;
    out.clock.seconds = seconds;
    out.clock.visible = visible;
    out.ask = m_data.m_Turn == 1 ? ask : kAskNone;
}

// Needs m_Banker and out.robbing set first. While robbing is still to come the three cards are
// stored but go to nobody, as the banker may change; OnRobEnd calls this again with the final
// banker. Without the early return an own first banker would be given them too soon, and twice if
// it stayed banker.
void CTableState::TakeBottom(Outcome& out, const int* bottom) {
    std::memcpy(m_data.m_BottomCards, bottom, sizeof m_data.m_BottomCards);
    if (out.robbing) return;
    if (m_data.m_Banker == 1) KorJoinCards(m_data.m_Hands[1], kMaxHandCards, m_data.m_BottomCards, 3, false);
    out.bottomTaken = true;
}

CTableState::Outcome CTableState::OnStart(const Hand& hand, int luckCard) {
    Outcome out;
    // An own chair that is not valid is turned down before Reset, so the present state survives a
    // bad record.
    if (!IsChair(hand.ownChair)) return Answer(out);
    Reset();
    m_nPhase = kRunning;
    m_bDealt = false;
    CGameData& d = m_data;
    // The coach of the seat before this hand's records: its recovery is the luck the bar shows.
    const tagCOACH_INFO ownCoach = d.m_Coach[1];
    Figures& f = out.figures;
    f.hpBefore = d.m_HP;
    f.rpBefore = d.m_RP;
    f.luckSpent = IsCard(luckCard);
    // A luck roll uses up the whole rp, so the change is counted from 0. With 60 before and 5 in
    // the record, a roll shows +5, while without one the change is -55. A coach with an id above 0
    // shows its RpRecover instead.
    const int rpAfterRoll = f.luckSpent ? 0 : f.rpBefore;
    f.rpChanged = hand.rp != rpAfterRoll;
    // The server's figures may lie anywhere in int: the difference is held within it.
    f.rpShown =
        ownCoach.CoachID > 0 ? ownCoach.RpRecover : ClampToInt(static_cast<long long>(hand.rp) - rpAfterRoll);
    StoreHand(hand);
    StoreSeats(hand);
    // Comes after the before-figures were read above, as it overwrites them.
    StoreFigures(hand.hp, hand.rp, hand.rankScore, hand.comboWins);
    copyCards(hand.ownCards, d.m_Hands[1]);
    KorInitChairCards(d.m_LuckCards, kMaxHandCards);
    if (IsCard(luckCard)) {
        // Moves the hand's cards of the luck card's index into m_LuckCards, to be dealt apart from
        // the rest. Until OnLuckDealt joins them again, m_Hands[1] is short of these cards. If
        // none is found, luckRoll stays unset and the deal goes on without a roll.
        const int moved = CSKTable::GetOutCardsByIndex(d.m_Hands[1], kMaxHandCards, d.m_LuckCards,
                                                       CSKTable::SK_GetCardIndex(luckCard), true);
        if (moved > 0) {
            CSKTable().SortHandCards(d.m_LuckCards, moved);
            out.luckRoll = true;
        }
    }
    out.next = d.m_Turn;
    return Applied(out);
}

// Rebuilds a hand in progress from the server's record. StoreHand has to come before the View
// calls for banker and last player, which need the own chair; the status bits then choose the step
// to resume and its clock.
CTableState::Outcome CTableState::OnRestore(const Hand& hand, const Progress& progress) {
    Outcome out;
    if (!IsChair(hand.ownChair)) return Answer(out);
    Reset();
    m_nPhase = kRunning;
    m_bDealt = true;
    CGameData& d = m_data;
    StoreFigures(hand.hp, hand.rp, hand.rankScore, hand.comboWins);
    StoreHand(hand);
    d.m_Banker = View(progress.bankerChair);
    d.m_Bid = progress.bid;
    d.m_Multiplier = progress.multiplier;
    d.m_DoublingExp = progress.doublings;
    d.m_LastPlayer = View(progress.lastChair);
    std::memset(&d.m_CurrentPlay, 0, sizeof d.m_CurrentPlay);
    KorInitChairCards(d.m_CurrentPlay.cards, 64);
    const tagUNITE_TYPE* play = progress.currentPlay;
    if (play && play->count > 0) {
        // Only as many ids as a hand can hold, each a card.
        const int n = play->count > kMaxHandCards ? kMaxHandCards : play->count;
        // The count is built from the ids that pass IsCard, not taken from the record: a play of 3
        // with one bad id ends with a count of 2 and no gap.
        d.m_CurrentPlay.type = play->type;
        d.m_CurrentPlay.mask = play->mask;
        d.m_CurrentPlay.value = play->value;
        for (int i = 0; i < n; ++i)
            if (IsCard(play->cards[i])) d.m_CurrentPlay.cards[d.m_CurrentPlay.count++] = play->cards[i];
    }
    const int own = copyCards(hand.ownCards, d.m_Hands[1]);
    for (int i = 0; i < 3; ++i)
        d.m_BottomCards[i] =
            progress.bottomCards && IsCard(progress.bottomCards[i]) ? progress.bottomCards[i] : -1;
    StoreSeats(hand);
    // The own chair was checked at the top, so v is a valid index here. The own seat's count is
    // the number of cards really stored in its hand, not the server's figure, so that the two
    // can't disagree.
    for (int c = 0; c < 3; ++c) {
        const int v = View(c);
        int count = progress.cardCounts ? progress.cardCounts[c] : 0;
        count = count < 0 ? 0 : count > kMaxHandCards ? kMaxHandCards : count;
        out.cardCounts[v] = v == 1 ? own : count;
    }
    out.banker = d.m_Banker;
    const unsigned long status = progress.tableStatus;
    const int left = progress.clockLeft;
    // The bits are tested from the earliest stage to the latest and the first one set wins. A
    // clock with less than 1 second left restarts in full: with a bid time of 15, a left of 0
    // gives 15 and a left of 7 gives 7. The stage before bidding starts no clock; OnAuctionStart
    // does that later.
    if (status & table::kStatusBeforeBidding) {
        out.resume = kResumeAuctionStart;
        out.next = d.m_Turn;
    } else if (status & table::kStatusBidding) {
        out.resume = kResumeBidding;
        HandOver(out, left < 1 ? d.m_BidTime : left, true, kAskBid);
    } else if (status & table::kStatusRobbing) {
        out.resume = kResumeRobbing;
        HandOver(out, left < 1 ? d.m_BidTime : left, true, kAskRob);
    } else if (status & table::kStatusPlaying) {
        out.resume = kResumePlaying;
        // A full hand has not played yet: the banker's first turn.
        const int cards = d.m_Turn >= 0 ? out.cardCounts[d.m_Turn] : 0;
        const int full = cards == kMaxHandCards ? d.m_FirstPlayTime : d.m_PlayTime;
        HandOver(out, left < 1 ? full : left, true, kAskPlay);
    } else {
        out.next = d.m_Turn;
    }
    return Applied(out);
}

// Ends the luck roll that OnStart set up. The cards are copied to the outcome before the list is
// cleared, so the scene can still draw them. Clearing makes a second call find nothing and return
// unapplied, rather than join the same cards twice.
CTableState::Outcome CTableState::OnLuckDealt() {
    Outcome out;
    CGameData& d = m_data;
    if (KorGetCardsCount(d.m_LuckCards, kMaxHandCards) == 0) return Answer(out);
    std::memcpy(out.luck, d.m_LuckCards, sizeof out.luck);
    KorJoinCards(d.m_Hands[1], kMaxHandCards, d.m_LuckCards, kMaxHandCards, true);
    CSKTable().SortHandCards(d.m_Hands[1], KorGetCardsCount(d.m_Hands[1], kMaxHandCards));
    KorInitChairCards(d.m_LuckCards, kMaxHandCards);
    out.view = 1;
    out.next = d.m_Turn;
    return Applied(out);
}

// The turn is the one StoreHand took from the record; OnStart reports it without a clock, so the
// bidding time starts here, after the deal.
CTableState::Outcome CTableState::OnAuctionStart() {
    Outcome out;
    HandOver(out, m_data.m_BidTime, true, kAskBid);
    return Applied(out);
}

// Puts the differing server records into one form for OnStart and OnRestore. The arrays are kept
// as pointers and not copied, so the record must outlive the call that reads the Hand.
CTableState::Hand CTableState::HandOf(const int* userIds, const int* avatarIds, const int* voices,
                                      const char (*names)[32], const tagCOACH_INFO* coaches, int ownChair,
                                      int hp, int rp, int rankScore, int comboWins, int bidTime,
                                      int firstPlayTime, int playTime, int baseScore, int currentChair,
                                      const int* ownCards) {
    Hand hand;
    hand.userIds = userIds;
    hand.avatarIds = avatarIds;
    hand.voices = voices;
    hand.names = names;
    hand.coaches = coaches;
    hand.ownChair = ownChair;
    hand.hp = hp;
    hand.rp = rp;
    hand.rankScore = rankScore;
    hand.comboWins = comboWins;
    hand.bidTime = bidTime;
    hand.firstPlayTime = firstPlayTime;
    hand.playTime = playTime;
    hand.baseScore = baseScore;
    hand.currentChair = currentChair;
    hand.ownCards = ownCards;
    return hand;
}

// Like HandOf, it holds pointers into the record. The status becomes unsigned long so that it can
// be tested against the table status bits.
CTableState::Progress CTableState::ProgressOf(int clockLeft, int tableStatus, int bankerChair, int bid,
                                              int multiplier, int doublings, int lastChair,
                                              const tagUNITE_TYPE* currentPlay, const int* cardCounts,
                                              const int* bottomCards) {
    Progress progress;
    progress.clockLeft = clockLeft;
    progress.tableStatus = static_cast<unsigned long>(tableStatus);
    progress.bankerChair = bankerChair;
    progress.bid = bid;
    progress.multiplier = multiplier;
    progress.doublings = doublings;
    progress.lastChair = lastChair;
    progress.currentPlay = currentPlay;
    progress.cardCounts = cardCounts;
    progress.bottomCards = bottomCards;
    return progress;
}

CTableState::Outcome CTableState::OnBid(const tagS_AUCTION_BANKER& bid) {
    Outcome out;
    CGameData& d = m_data;
    out.view = ViewOfUser(bid.UserID);
    d.m_Turn = View(bid.NextChair);
    out.points = bid.Pass ? 0 : bid.Points;
    // A pass, or a bid of 0 points, leaves the standing bid as it is.
    if (!bid.Pass && bid.Points > 0) {
        d.m_Bid = bid.Points;
        out.bidRaised = true;
    }
    // When NextChair is no seat, the turn is -1 and the clock is set hidden, as nobody is left to
    // bid.
    HandOver(out, d.m_BidTime, d.m_Turn >= 0, kAskBid);
    return Applied(out);
}

CTableState::Outcome CTableState::OnBidEnd(const tagS_AUCTION_FINISHED& finish) {
    Outcome out;
    CGameData& d = m_data;
    // The turn goes to the banker for now. If robbing follows, it moves on to CurrentChair below,
    // but after TakeBottom, which looks at the banker and not at the turn.
    d.m_Banker = d.m_Turn = View(finish.Banker);
    d.m_Bid = finish.Score;
    out.banker = d.m_Banker;
    out.robbing = (static_cast<unsigned long>(finish.Status) & table::kStatusRobbing) != 0;
    TakeBottom(out, finish.BottomCards);
    if (out.robbing) {
        d.m_Turn = View(finish.CurrentChair);
        HandOver(out, d.m_BidTime, true, kAskRob);
    } else {
        out.next = d.m_Turn;
        out.playFollows = (static_cast<unsigned long>(finish.Status) & table::kStatusPlaying) != 0;
    }
    return Applied(out);
}

CTableState::Outcome CTableState::OnRob(const tagS_ROB_BANKER& rob) {
    Outcome out;
    CGameData& d = m_data;
    out.view = ViewOfUser(rob.UserID);
    d.m_Turn = View(rob.NextChair);
    out.giveUp = rob.GiveUp != 0;
    // Each rob doubles the multiplier, so two robs take 1 to 2 and then 4; giving up leaves it.
    // OnRobEnd later replaces the running value with the server's own figure.
    if (!out.giveUp) {
        d.m_Multiplier *= 2;
        out.doubled = true;
    }
    HandOver(out, d.m_BidTime, d.m_Turn >= 0, kAskRob);
    return Applied(out);
}

CTableState::Outcome CTableState::OnRobEnd(const tagS_ROB_FINISHED& finish) {
    Outcome out;
    CGameData& d = m_data;
    d.m_Banker = d.m_Turn = View(finish.Banker);
    d.m_Multiplier = finish.Multiple;
    out.banker = d.m_Banker;
    // Here out.robbing has not been set, so an own banker now receives the bottom cards that
    // OnBidEnd held back.
    TakeBottom(out, finish.BottomCards);
    out.next = d.m_Turn;
    out.playFollows = true;
    return Applied(out);
}

// Uses the longer-lived turn that OnBidEnd or OnRobEnd left on the banker, with the first-play
// time in place of the usual one.
CTableState::Outcome CTableState::OnPlayStart() {
    Outcome out;
    HandOver(out, m_data.m_FirstPlayTime, true, kAskPlay);
    return Applied(out);
}

CTableState::Outcome CTableState::OnPlay(const tagTHROW_CARDS& play, bool own) {
    Outcome out;
    CGameData& d = m_data;
    out.view = own ? 1 : ViewOfUser(play.UserID);
    // A user who is not at this table gives -1; it must stop here, as the play could not be drawn
    // at any seat.
    if (out.view < 0) return Answer(out);
    out.next = View(play.NextChair);
    // Read before OnThrow, which overwrites m_LastPlayer. The value -1 means that no play stands
    // to be beaten.
    out.leading = d.m_LastPlayer == -1;
    out.play = m_play.OnThrow(d, play, own, out.view, out.next);
    Applied(out);
    // An early own play ends here: it is shown, but turn and clock wait for the server's push.
    if (!out.play.turnMoved) return out;
    // A seat that played again (nobody beat it) keeps the clock it has.
    if (out.next != out.view) HandOver(out, d.m_PlayTime, true, kAskNone);
    out.next = d.m_Turn;
    // Asked outside HandOver so that it also covers the own seat playing again, where no clock was
    // started. An own hand without cards gets no ask.
    if (out.next == 1 && !OwnHandEmpty()) out.ask = kAskPlay;
    return out;
}

// When the round is new, CTablePlay sets the last player to -1, and the next OnPlay reports
// leading.
CTableState::Outcome CTableState::OnPass(const tagPASS_CARDS& pass) {
    Outcome out;
    out.view = ViewOfUser(pass.UserID);
    out.newRound = pass.NewRound != 0;
    m_play.OnPass(m_data, View(pass.NextChair), out.newRound);
    HandOver(out, m_data.m_PlayTime, true, kAskPlay);
    return Applied(out);
}

// Applies even when no early play was shown: the own seat gets a full clock and is asked again.
// The cards go back before the hand is tested, so a refused last card, which had emptied the hand,
// still leads to an ask.
CTableState::Outcome CTableState::OnRefused() {
    Outcome out;
    if (m_data.m_Turn != 1) return Answer(out);
    out.view = 1;
    out.play.restored = m_play.OnRefused(m_data);
    HandOver(out, m_data.m_PlayTime, true, kAskNone);
    if (!OwnHandEmpty()) out.ask = kAskPlay;
    return Applied(out);
}

CTableState::HandEnd CTableState::HandEndOf(int hp, int rp, int rankScore, int comboWins,
                                            const int (*cards)[kMaxHandCards]) {
    HandEnd end;
    end.hp = hp;
    end.rp = rp;
    end.rankScore = rankScore;
    end.comboWins = comboWins;
    end.cards = cards;
    return end;
}

CTableState::Outcome CTableState::OnHandEnd(const HandEnd& end) {
    Outcome out;
    const int hp = end.hp, rp = end.rp;
    const int(*cards)[kMaxHandCards] = end.cards;
    // Drops the running and dealing bits but keeps kSessionEnded, so an end of session announced
    // before the hand's result is not lost.
    m_nPhase = kEnded | (m_nPhase & kSessionEnded);
    out.figures.hpBefore = m_data.m_HP;
    out.figures.rpBefore = m_data.m_RP;
    out.figures.rpChanged = rp != m_data.m_RP;
    // The change is worked out before StoreFigures replaces the old rp: 70 before and 40 now shows
    // -30. The subtraction runs in long long so that extreme values can't overflow before the
    // clamp.
    out.figures.rpShown = ClampToInt(static_cast<long long>(rp) - m_data.m_RP);
    StoreFigures(hp, rp, end.rankScore, end.comboWins);
    // Ends the own seat's automatic play with the hand, so it does not carry over into the next.
    m_data.m_Computer[1] = 0;
    if (cards) {
        out.handsShown = true;
        for (int c = 0; c < 3; ++c) {
            const int v = View(c);
            // Hands come by chair and leave by view. The own seat is skipped, and so is a chair
            // without a view, whose -1 would index outside the arrays.
            if (v < 0 || v == 1) continue;
            out.handCounts[v] = copyCards(cards[c], out.hands[v]);
        }
    }
    return Applied(out);
}

CTableState::Outcome CTableState::OnTalent(const tagTRIGGER_TALENT& trigger) {
    Outcome out;
    out.view = View(trigger.Chair);
    if (out.view < 0) return Answer(out);
    // Held to the size of the effects array before it is reported, as the outcome's reader may
    // loop over it.
    const int count = trigger.Count < 0                          ? 0
                      : trigger.Count > table::kTalentMaxEffects ? table::kTalentMaxEffects
                                                                 : trigger.Count;
    out.effects = count;
    // The state keeps these figures for the own seat alone; another seat's talent is reported but
    // changes none of them.
    if (out.view == 1)
        ApplyEffects(trigger, count, m_data.m_HP, m_data.m_RP, m_data.m_ComboWins, m_data.m_RankScore);
    return Applied(out);
}

// Effects carry new values, not differences, and a later one of the same name replaces an earlier
// one. Unknown names are passed over. The rp is capped at 100, so 130 is stored as 100, while the
// other figures are taken as they come.
void CTableState::ApplyEffects(const tagTRIGGER_TALENT& trigger, int count, int& hp, int& rp, int& comboWins,
                               int& rankScore) {
    for (int i = 0; i < count && i < table::kTalentMaxEffects; ++i) {
        const tagTALENT_EFFECT& e = trigger.Effects[i];
        // The compare is bounded by the field's size, so a name that fills it without a terminator
        // is not read past its end.
        if (std::strncmp(e.Name, "hp", sizeof e.Name) == 0)
            hp = e.Value;
        else if (std::strncmp(e.Name, "rp", sizeof e.Name) == 0)
            rp = e.Value > 100 ? 100 : e.Value;
        else if (std::strncmp(e.Name, "combo_win", sizeof e.Name) == 0)
            comboWins = e.Value;
        else if (std::strncmp(e.Name, "rank_score", sizeof e.Name) == 0)
            rankScore = e.Value;
    }
}

// False means that nothing changed, either because the view is outside 0..2 or because the seat is
// already in that state, so a repeated notice can be told from a real switch.
bool CTableState::SetComputer(int view, bool on) {
    if (view < 0 || view > 2 || (m_data.m_Computer[view] != 0) == on) return false;
    m_data.m_Computer[view] = on ? 1 : 0;
    return true;
}

// Keeps the same rule as SetComputer, including the range test before the array is read; a view of
// -1 from a failed lookup is therefore harmless here.
bool CTableState::SetOffline(int view, bool on) {
    if (view < 0 || view > 2 || (m_data.m_Offline[view] != 0) == on) return false;
    m_data.m_Offline[view] = on ? 1 : 0;
    return true;
}
