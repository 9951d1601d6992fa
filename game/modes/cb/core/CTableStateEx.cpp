// The Versus table's state applier: the records of a start, a restore and an end, talents, relief,
// potions, the status flow and the once-a-second countdowns.
#include "game/modes/cb/core/CTableStateEx.h"

#include <cstring>
#include <memory>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "game/modes/cb/core/VersusRules.h"
#include "game/rules/IntRange.h"
#include "game/table/ModeForms.h"

namespace GameCB {

namespace {

using table::forms::kOwnView;
using table::forms::viewBit;
constexpr int kMaxRP = 100;

}  // namespace

CTableState::Hand CTableStateEx::StartForm::AsHand() const {
    return table::forms::AsHand(*this);
}

CTableState::Progress CTableStateEx::RestoreForm::AsProgress() const {
    return table::forms::AsProgress(*this);
}

CTableState::HandEnd CTableStateEx::HandEndForm::AsHandEnd() const {
    return table::forms::AsHandEnd(*this);
}

CTableStateEx::CTableStateEx(CGameDataEx& data) : CTableState(data), m_dataEx(data) {}

const CTableStateEx::VersusOutcome& CTableStateEx::Versus(const Outcome& out) {
    return table::forms::PartOf<VersusOutcome>(out);
}

CTableState::Outcome& CTableStateEx::WithPart(Outcome& out, const VersusOutcome& part) {
    return table::forms::WithPart(out, part);
}

bool CTableStateEx::MapSeats(const tagPLAYER_INFO* players, const tagCOACH_INFO* coaches, int ownUserId,
                             const char* what, StartForm& out) {
    return table::forms::MapSeats("GameCB::CTableStateEx", players, coaches, ownUserId, what, out);
}

bool CTableStateEx::MapStart(const tagGAME_START_INFO& start, const tagPLAYER_INFO* players,
                             const tagCOACH_INFO* coaches, int ownUserId, StartForm& out) {
    // The form is built in a local and copied to out as the last step, so a refused start leaves
    // the caller's form as it was.
    StartForm form;
    if (!MapSeats(players, coaches, ownUserId, "start", form)) return false;
    form.hp = start.HP;
    form.rp = start.RP;
    form.bidTime = start.BidTime;
    form.firstPlayTime = start.FirstPlayTime;
    form.playTime = start.PlayTime;
    form.baseScore = start.BaseScore;
    form.currentChair = start.TurnChair;
    form.luckCard = start.LuckCard;
    std::memcpy(form.ownCards, start.Cards, sizeof form.ownCards);
    out = form;
    return true;
}

bool CTableStateEx::MapRestore(const tagGAME_TABLE_INFO& table, const tagPLAYER_INFO* players,
                               const tagCOACH_INFO* coaches, int ownUserId, RestoreForm& out) {
    RestoreForm form;
    if (!MapSeats(players, coaches, ownUserId, "restore", form)) return false;
    // ownChair is set by MapSeats, so the own record can be picked only after that has succeeded.
    // Stamina and RP come from this record, while MapStart takes them from the start push itself.
    const tagPLAYER_INFO& own = players[form.ownChair];
    form.hp = own.HP;
    form.rp = own.RP;
    form.bidTime = table.BidTime;
    form.firstPlayTime = table.FirstPlayTime;
    form.playTime = table.PlayTime;
    form.clockLeft = table.ClockLeft;
    form.baseScore = table.BaseScore;
    form.currentChair = table.TurnChair;
    form.luckCard = table.LuckCard;
    form.tableStatus = table.Status;
    form.bankerChair = table.BankerChair;
    form.bid = table.Bid;
    form.multiplier = table.Multiple;
    form.doublings = table.Extra;
    form.lastChair = table.LastChair;
    form.currentPlay = table.LastPlay;
    // The deck, not the hand's own list, says what each chair holds: its records in their order.
    for (int& id : form.ownCards) id = -1;
    // Unfilled places of ownCards keep the -1 set above, since 0 could not be told apart from a
    // card id.
    int ownCount = 0;
    for (const tagDECK_CARD& card : table.Deck) {
        // Owner and CardID come from the push, so both are range-checked before Owner indexes
        // cardCounts. A record that is not in a hand, or has a value out of range, is skipped and
        // the rest still count.
        if (card.State != kCardInHand || !IsChair(card.Owner) || !IsCard(card.CardID)) continue;
        // ownCount rises only together with the own chair's count, so this cap also bounds the
        // index into ownCards.
        if (form.cardCounts[card.Owner] >= kMaxHandCards) continue;
        ++form.cardCounts[card.Owner];
        if (card.Owner == form.ownChair) form.ownCards[ownCount++] = card.CardID;
    }
    std::memcpy(form.bottomCards, table.BottomCards, sizeof form.bottomCards);
    std::memcpy(form.talentFlags, table.Seats[form.ownChair].Flash, sizeof form.talentFlags);
    std::memcpy(form.chairFlags, table.ChairFlags, sizeof form.chairFlags);
    out = form;
    return true;
}

// Worked figures: B 1000, a change of -200 and a hand cost of 50 leave a stamina of 750; a score
// of 30 with H 5 shows 35, and with A 400 the rank score becomes 435. A chair out of range gives
// the default form before any array is indexed by it.
CTableStateEx::HandEndForm CTableStateEx::MapHandEnd(const tagGAME_WIN_RESULT& r, int ownChair,
                                                     int handCost) {
    HandEndForm form;
    if (!IsChair(ownChair)) return form;
    const int c = ownChair;
    // A score of exactly 0 counts as not won, so WinCount stays as it is in HandEndPart.
    form.win = r.Score[c] > 0;
    form.hpChange = r.HPChange[c];
    form.scoreShown = SaturatedAdd(r.Score[c], r.H[c]);
    // The three terms summed wide and held within int once, so that no partial sum stops at an end early.
    form.hp = ClampToInt(static_cast<long long>(r.B[c]) + r.HPChange[c] - handCost);
    form.rp = SaturatedAdd(r.C[c], r.E[c]);
    form.rankScore = ClampToInt(static_cast<long long>(r.A[c]) + r.Score[c] + r.H[c]);
    form.comboWins = SaturatedAdd(r.F[c], r.G[c]);
    std::memcpy(form.cards, r.Cards, sizeof form.cards);
    return form;
}

void CTableStateEx::StoreRecords(const StartForm& form) {
    table::forms::StoreRecords(*this, m_dataEx.m_PlayerInfo, form);
}

bool CTableStateEx::StoreOwnFigures() {
    return table::forms::StoreOwnFigures(m_dataEx);
}

CTableStateEx::VersusOutcome CTableStateEx::OnEnterTable(const tagPLAYER_INFO& own,
                                                         const tagROOM_INFO& room) {
    VersusOutcome out;
    m_dataEx.m_PlayerInfo[kOwnView] = own;
    m_dataEx.m_RoomInfo = room;
    m_dataEx.m_HP = own.HP;
    // The deposit plus the room's bonus: 2000 and 500 make a maximum of 2500. The sum is held
    // within int.
    m_dataEx.m_MaxHP = SaturatedAdd(room.Deposit, room.HPBonus);
    m_dataEx.m_RP = own.RP;
    m_dataEx.m_MaxRP = kMaxRP;
    m_dataEx.m_RankScore = own.RankScore;
    m_dataEx.m_ComboWins = own.ComboWins;
    const int between = cb::kPlayerInHand | cb::kPlayerWaiting;
    // Seated with neither the in-hand nor the waiting bit means the player is between hands. With
    // either of the two bits set, restFirst stays false.
    out.restFirst = (own.Status & cb::kPlayerSeated) != 0 && (own.Status & between) == 0;
    out.recordViews = viewBit(kOwnView);
    out.applied = true;
    return out;
}

CTableState::Outcome CTableStateEx::OnStart(const Hand& hand, int luckCard) {
    Outcome out = CTableState::OnStart(hand, luckCard);
    // The base has run by now, and hand.records may be null or another type, for which the cast
    // gives null. Then, or when the form's own chair differs from the hand's, the base outcome
    // goes back without a Versus part and the records stay untouched.
    const auto* form = dynamic_cast<const StartForm*>(hand.records);
    if (!out.applied || !form || form->ownChair != hand.ownChair) return out;
    return WithPart(out, StartPart(*form));
}

CTableStateEx::VersusOutcome CTableStateEx::StartPart(const StartForm& form) {
    VersusOutcome out;
    // The records go in first, because the status bits and the own figures below are written on
    // top of them. In the reverse order the pushed records would replace both.
    StoreRecords(form);
    for (tagPLAYER_INFO& p : m_dataEx.m_PlayerInfo)
        p.Status = (p.Status & ~cb::kPlayerWaiting) | cb::kPlayerInHand;
    StoreOwnFigures();
    out.recordViews = viewBit(0) | viewBit(1) | viewBit(2);
    out.computerButton = true;
    out.applied = true;
    return out;
}

CTableState::Outcome CTableStateEx::OnRestore(const Hand& hand, const Progress& progress) {
    Outcome out = CTableState::OnRestore(hand, progress);
    const auto* form = dynamic_cast<const RestoreForm*>(hand.records);
    // The same guard as in OnStart: the Versus part is added only to a restore the base accepted,
    // and only when the form agrees with the hand on the own chair.
    if (!out.applied || !form || form->ownChair != hand.ownChair) return out;
    return WithPart(out, RestorePart(*form));
}

CTableStateEx::VersusOutcome CTableStateEx::RestorePart(const RestoreForm& form) {
    VersusOutcome out;
    StoreRecords(form);
    // RestoreSeats gets out by reference, to report what the chair flags mean for the seats. It
    // runs after StoreRecords, so the records are already in place.
    table::forms::RestoreSeats(*this, form.chairFlags, cb::kChairComputer, cb::kChairOffline, out);
    std::memcpy(out.talentFlash, form.talentFlags, sizeof out.talentFlash);
    StoreOwnFigures();
    out.recordViews = viewBit(0) | viewBit(1) | viewBit(2);
    out.roomRecord = true;
    const unsigned long status = static_cast<unsigned long>(form.tableStatus);
    // Either bit is enough. A table restored in another state keeps the auto-play button disabled.
    out.computerButton = (status & (table::kStatusBidding | table::kStatusPlaying)) != 0;
    out.applied = true;
    return out;
}

CTableState::Outcome CTableStateEx::OnHandEnd(const HandEnd& end) {
    Outcome out = CTableState::OnHandEnd(end);
    const auto* form = dynamic_cast<const HandEndForm*>(end.records);
    if (!out.applied || !form) return out;
    return WithPart(out, HandEndPart(*form));
}

CTableStateEx::VersusOutcome CTableStateEx::HandEndPart(const HandEndForm& form) {
    VersusOutcome out;
    *m_pRestSec = m_dataEx.m_RoomInfo.RestSeconds;
    // The seated bit is left alone, so the own seat ends up between hands, the state OnEnterTable
    // answers with restFirst.
    for (tagPLAYER_INFO& p : m_dataEx.m_PlayerInfo) p.Status &= ~(cb::kPlayerInHand | cb::kPlayerWaiting);
    tagPLAYER_INFO& own = m_dataEx.m_PlayerInfo[kOwnView];
    // The counts are kept in the record itself, not among the table's figures, so they are raised
    // here by hand. Saturation stops them at the int limit instead of wrapping.
    own.GameCount = SaturatedAdd(own.GameCount, 1);
    if (form.win) own.WinCount = SaturatedAdd(own.WinCount, 1);
    // Without an own record StoreOwnFigures answers false and no view is marked for redrawing, yet
    // the end of the hand still counts as applied.
    if (StoreOwnFigures()) out.recordViews = viewBit(kOwnView);
    out.win = form.win;
    out.hpChange = form.hpChange;
    out.scoreShown = form.scoreShown;
    out.restSeconds = *m_pRestSec;
    out.applied = true;
    return out;
}

CTableState::Outcome CTableStateEx::OnTalent(const tagTRIGGER_TALENT& trigger) {
    Outcome out = CTableState::OnTalent(trigger);
    // A refused trigger, or one without effects, changes no record. The check also comes before
    // out.view is used as an index.
    if (!out.applied || out.effects < 1) return out;
    tagPLAYER_INFO& r = m_dataEx.m_PlayerInfo[out.view];
    // r is a reference, so the effects land directly in the record of the seat that triggered the
    // talent, which may be another player's.
    ApplyEffects(trigger, out.effects, r.HP, r.RP, r.ComboWins, r.RankScore);
    VersusOutcome part;
    part.recordViews = viewBit(out.view);
    part.applied = true;
    return WithPart(out, part);
}

CTableStateEx::VersusOutcome CTableStateEx::OnEntered() {
    Reset();
    VersusOutcome out;
    // Set after the reset. StartPart later trades this bit for the in-hand one, and HandEndPart
    // clears both.
    m_dataEx.m_PlayerInfo[kOwnView].Status |= cb::kPlayerWaiting;
    out.recordViews = viewBit(kOwnView);
    out.applied = true;
    return out;
}

CTableStateEx::VersusOutcome CTableStateEx::OnBuyDrug(int hp) {
    VersusOutcome out;
    // hp is the new total, not an amount to add, so applying the same reply twice does no harm.
    m_dataEx.m_HP = hp;
    if (StoreOwnFigures()) out.recordViews = viewBit(kOwnView);
    out.hp = hp;
    out.applied = true;
    return out;
}

CTableStateEx::VersusOutcome CTableStateEx::OnRelief(const tagADD_HELP_GOLD& gold) {
    VersusOutcome out;
    tagPLAYER_INFO& own = m_dataEx.m_PlayerInfo[kOwnView];
    // A UserID of 0 marks an empty own record; the relief is then refused and no count is stored.
    if (own.UserID == 0) return out;
    own.HelpCount = gold.Times;
    out.helpCount = gold.Times;
    out.recordViews = viewBit(kOwnView);
    out.applied = true;
    return out;
}

CTableStateEx::VersusOutcome CTableStateEx::OnRoomRecord(const tagROOM_INFO& room) {
    VersusOutcome out;
    // The test for 0 keeps a blank record from matching a table that has no room yet, whose id is
    // 0 too.
    if (room.RoomID == 0 || room.RoomID != m_dataEx.m_RoomInfo.RoomID) return out;
    // The whole record is replaced, so the award countdown goes on from the new record's
    // AwardSeconds.
    m_dataEx.m_RoomInfo = room;
    out.awardSeconds = room.AwardSeconds;
    out.applied = true;
    return out;
}

CTableStateEx::VersusOutcome CTableStateEx::OnLeaveRoom() {
    VersusOutcome out;
    // The in-hand bit is not touched here; MayLeave is the test that looks at it.
    m_dataEx.m_PlayerInfo[kOwnView].Status &= ~(cb::kPlayerSeated | cb::kPlayerWaiting);
    out.recordViews = viewBit(kOwnView);
    out.applied = true;
    return out;
}

CTableStateEx::VersusOutcome CTableStateEx::OnSecond(int secondOfDay) {
    VersusOutcome out;
    tagROOM_INFO& room = m_dataEx.m_RoomInfo;
    // Without a room neither countdown moves and the outcome stays unapplied.
    if (room.RoomID == 0) return out;
    *m_pRestSec = SaturatedAdd(*m_pRestSec, -1);
    // The count runs on below 0 on purpose, since the refresh event lies at a negative second.
    // Saturation keeps it from wrapping.
    room.AwardSeconds = SaturatedAdd(room.AwardSeconds, -1);
    out.restSeconds = *m_pRestSec;
    out.awardSeconds = room.AwardSeconds;
    // The events match exact seconds, so this must run once a second: a skipped second loses its
    // event, and an extra call brings it early.
    switch (AwardSecondEvent(room.AwardSeconds)) {
        case AwardEvent::kTip:
            // 300 seconds give 5 minutes and 60 give 1.
            out.awardTipMinutes = room.AwardSeconds / 60;
            break;
        case AwardEvent::kRefresh:
            out.refreshRoom = true;
            break;
        case AwardEvent::kNone:
            break;
    }
    out.closeTipMinutes = WindowEndTipMinutes(room.WindowEnd, secondOfDay);
    out.applied = true;
    return out;
}

CTableStateEx::VersusOutcome CTableStateEx::OnSecond() {
    const eng::LocalTime now = eng::WallClock::local();
    // Seconds since local midnight: 13:30:15 gives 46800 + 1800 + 15 = 48615.
    return OnSecond(now.hour * 3600 + now.minute * 60 + now.second);
}

bool CTableStateEx::MayLeave() const {
    return (m_dataEx.m_PlayerInfo[kOwnView].Status & cb::kPlayerInHand) == 0;
}

// Compares the table's current stamina, not the own record's, with the room's need.
bool CTableStateEx::StaminaCovers() const {
    return CanContinue(m_dataEx.m_HP, m_dataEx.m_RoomInfo.HandHP);
}

}  // namespace GameCB
