// The League table's state applier: the records of a start, a restore and an end, talents, the live rank,
// stamina, reset cards and the match's end.
#include "game/modes/ls/core/CTableStateEx.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "engine/base/Log.h"
#include "game/rules/IntRange.h"
#include "game/table/ModeForms.h"

namespace GameLS {

namespace {

using table::forms::kOwnView;
using table::forms::viewBit;

}  // namespace

// Applies the League's events to the table's state. The Map* functions first turn pushes into
// forms, which travel to the overrides as the records of a base Hand or HandEnd. Each override
// runs the base operation, stops if that was refused or carried no League form, and otherwise lets
// a *Part method change the records and attaches its LeagueOutcome to the result. The League's own
// events return a LeagueOutcome directly. They all work on the one CGameDataEx, whose current
// figures StoreOwnFigures copies into the own record, so a figure has to be set before that call.
CTableState::Hand CTableStateEx::StartForm::AsHand() const {
    return table::forms::AsHand(*this);
}

CTableState::Progress CTableStateEx::RestoreForm::AsProgress() const {
    return table::forms::AsProgress(*this);
}

CTableState::HandEnd CTableStateEx::HandEndForm::AsHandEnd() const {
    return table::forms::AsHandEnd(*this);
}

// The base and m_dataEx are given the same object. It is held by reference, so it must outlive
// this state.
CTableStateEx::CTableStateEx(CGameDataEx& data) : CTableState(data), m_dataEx(data) {}

const CTableStateEx::LeagueOutcome& CTableStateEx::League(const Outcome& out) {
    return table::forms::PartOf<LeagueOutcome>(out);
}

CTableState::Outcome& CTableStateEx::WithPart(Outcome& out, const LeagueOutcome& part) {
    return table::forms::WithPart(out, part);
}

bool CTableStateEx::MapSeats(const tagPLAYER_INFO* players, const tagCOACH_INFO* coaches, int ownUserId,
                             const char* what, StartForm& out) {
    return table::forms::MapSeats("GameLS::CTableStateEx", players, coaches, ownUserId, what, out);
}

bool CTableStateEx::MapStart(const tagGAME_START_INFO& start, const tagPLAYER_INFO* players,
                             const tagCOACH_INFO* coaches, int ownUserId, StartForm& out) {
    // Filled locally and copied to out at the end, so a refused start leaves the caller's form
    // untouched.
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
    // Needs the ownChair that MapSeats settled, so it cannot move above that call. The restore
    // takes stamina and luck from the own player's record, where a start takes them from its own
    // block.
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
    form.doublings = table.Doublings;
    form.lastChair = table.LastChair;
    form.currentPlay = table.LastPlay;
    std::memcpy(form.ownCards, table.Cards, sizeof form.ownCards);
    // The hand sizes are not sent as numbers but counted from the deck: three cards in hand at
    // chair 1 and a fourth of that chair in another state give 3. IsChair comes before the index
    // because an owner may be no chair at all.
    for (const tagDECK_CARD& card : table.Deck)
        if (card.State == kCardInHand && IsChair(card.Owner) && form.cardCounts[card.Owner] < kMaxHandCards)
            ++form.cardCounts[card.Owner];
    std::memcpy(form.bottomCards, table.BottomCards, sizeof form.bottomCards);
    // Only the own seat's talent flags are kept, while the chair flags below are taken for the
    // whole table.
    std::memcpy(form.talentFlags, table.Seats[form.ownChair].Flash, sizeof form.talentFlags);
    std::memcpy(form.chairFlags, table.ChairFlags, sizeof form.chairFlags);
    out = form;
    return true;
}

// Score 30, bonus 5 and a rank score of 100 give a change of 35 and a new score of 135. A score of
// -10 with a bonus of 15 still counts as lost, though the rank rises by 5, because the win looks
// at the score alone. A chair out of range gives the default form: not won, no changes, rank -1.
CTableStateEx::HandEndForm CTableStateEx::MapHandEnd(const tagGAME_WIN_RESULT& r, int ownChair) {
    HandEndForm form;
    if (!IsChair(ownChair)) return form;
    const int c = ownChair;
    form.win = r.Score[c] > 0;
    form.hpChange = r.HPChange[c];
    form.rankChange = SaturatedAdd(r.Score[c], r.RankBonus[c]);
    // Builds on the rankChange just computed, so the two lines must stay in this order.
    form.rankScore = SaturatedAdd(r.RankScore[c], form.rankChange);
    form.hp = SaturatedAdd(r.HP[c], r.HPChange[c]);
    form.rp = SaturatedAdd(r.RP[c], r.RPChange[c]);
    form.comboWins = SaturatedAdd(r.ComboWins[c], r.ComboChange[c]);
    std::memcpy(form.cards, r.Cards, sizeof form.cards);
    form.matchRank = r.MatchRank;
    return form;
}

void CTableStateEx::StoreRecords(const StartForm& form) {
    table::forms::StoreRecords(*this, m_dataEx.m_PlayerInfo, form);
}

bool CTableStateEx::StoreOwnFigures() {
    return table::forms::StoreOwnFigures(m_dataEx);
}

CTableState::Outcome CTableStateEx::OnStart(const Hand& hand, int luckCard) {
    Outcome out = CTableState::OnStart(hand, luckCard);
    // The cast gives null when the hand has no records or those of another kind; the base's
    // outcome is then returned without a League part.
    const auto* form = dynamic_cast<const StartForm*>(hand.records);
    // The form's seats are used only when it speaks of the same own chair as the hand the base has
    // just applied.
    if (!out.applied || !form || form->ownChair != hand.ownChair) return out;
    return WithPart(out, StartPart(*form));
}

CTableStateEx::LeagueOutcome CTableStateEx::StartPart(const StartForm& form) {
    LeagueOutcome out;
    // Comes first because it writes the player records anew; status bits set before it would be
    // lost.
    StoreRecords(form);
    for (tagPLAYER_INFO& p : m_dataEx.m_PlayerInfo)
        p.Status = (p.Status & ~GameLS::ls::kPlayerEntered) | GameLS::ls::kPlayerInGame;
    StoreOwnFigures();
    out.recordViews = viewBit(0) | viewBit(1) | viewBit(2);
    out.computerButton = true;
    out.applied = true;
    return out;
}

CTableState::Outcome CTableStateEx::OnRestore(const Hand& hand, const Progress& progress) {
    Outcome out = CTableState::OnRestore(hand, progress);
    const auto* form = dynamic_cast<const RestoreForm*>(hand.records);
    if (!out.applied || !form || form->ownChair != hand.ownChair) return out;
    return WithPart(out, RestorePart(*form));
}

CTableStateEx::LeagueOutcome CTableStateEx::RestorePart(const RestoreForm& form) {
    LeagueOutcome out;
    StoreRecords(form);
    table::forms::RestoreSeats(*this, form.chairFlags, GameLS::ls::kChairComputer, GameLS::ls::kChairOffline,
                               out);
    std::memcpy(out.talentFlash, form.talentFlags, sizeof out.talentFlash);
    // After StoreRecords, so that the current figures end up in the freshly stored own record.
    StoreOwnFigures();
    out.recordViews = viewBit(0) | viewBit(1) | viewBit(2);
    out.roomRecord = true;
    const unsigned long status = static_cast<unsigned long>(form.tableStatus);
    // Either bit is enough; a table in any other state leaves the button off.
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

CTableStateEx::LeagueOutcome CTableStateEx::HandEndPart(const HandEndForm& form) {
    LeagueOutcome out;
    for (tagPLAYER_INFO& p : m_dataEx.m_PlayerInfo)
        p.Status &= ~(GameLS::ls::kPlayerInGame | GameLS::ls::kPlayerEntered);
    tagPLAYER_INFO& own = m_dataEx.m_PlayerInfo[kOwnView];
    // Counted here game by game, and held at the int limit instead of wrapping; OnRankReward later
    // puts the reward's totals in its place.
    own.GameCount = SaturatedAdd(own.GameCount, 1);
    if (form.win) own.WinCount = SaturatedAdd(own.WinCount, 1);
    // Without an own record nothing was stored, so no view is marked for redrawing.
    if (StoreOwnFigures()) out.recordViews = viewBit(kOwnView);
    out.win = form.win;
    out.rankChange = form.rankChange;
    out.hpChange = form.hpChange;
    out.matchRank = form.matchRank;
    out.askAgain = true;
    out.applied = true;
    return out;
}

CTableState::Outcome CTableStateEx::OnTalent(const tagTRIGGER_TALENT& trigger) {
    Outcome out = CTableState::OnTalent(trigger);
    // A trigger without effects changes no record, so the base's outcome is returned without a
    // League part.
    if (!out.applied || out.effects < 1) return out;
    tagPLAYER_INFO& r = m_dataEx.m_PlayerInfo[out.view];
    // The record's fields are passed to be changed in place, which keeps the seat's record in step
    // with what the base has already applied for the same trigger.
    ApplyEffects(trigger, out.effects, r.HP, r.RP, r.ComboWins, r.RankScore);
    LeagueOutcome part;
    part.recordViews = viewBit(out.view);
    part.applied = true;
    return WithPart(out, part);
}

CTableStateEx::LeagueOutcome CTableStateEx::OnEntered() {
    Reset();
    LeagueOutcome out;
    tagPLAYER_INFO& own = m_dataEx.m_PlayerInfo[kOwnView];
    // Stays up until a start trades it for the in-game bit, or the end of a game or leaving the
    // match clears it.
    own.Status |= GameLS::ls::kPlayerEntered;
    out.recordViews = viewBit(kOwnView);
    out.applied = true;
    return out;
}

// A club with 120 points and rank 0 gives "俱乐部积分120" and "暂列1", as ranks count from 0 and are
// shown from 1. Without a club, or with one not among the rows, own stays all zero, which gives 0
// points and "暂无排名".
CTableStateEx::LeagueOutcome CTableStateEx::OnLiveRank(const tagS_GET_USER_RANK& rank) {
    LeagueOutcome out;
    m_dataEx.m_UserRank = rank;
    const int club = m_dataEx.m_PlayerInfo[kOwnView].ClubID;
    tagGAME_CLUB_RANK own{};
    // Keeps a player without a club from matching an unused row whose club id is 0.
    if (club >= 1)
        for (const tagGAME_CLUB_RANK& r : rank.Clubs)
            if (r.ClubID == club) own = r;
    char text[64];
    out.clubPoints = own.ClubPoint;
    std::snprintf(text, sizeof text, "俱乐部积分%d", own.ClubPoint);
    out.clubPointsText = text;
    // Both tests are needed: a zero id means no row was found, and a negative rank means the club
    // was found but has no place.
    if (own.ClubID < 1 || own.Rank < 0) {
        out.clubPositionText = "暂无排名";
    } else {
        std::snprintf(text, sizeof text, "暂列%d", SaturatedAdd(own.Rank, 1));
        out.clubPositionText = text;
    }
    out.applied = true;
    return out;
}

CTableStateEx::LeagueOutcome CTableStateEx::OnBuyDrug(int hp) {
    LeagueOutcome out;
    // Set before StoreOwnFigures, which copies the figures into the own record; the other way
    // round the record would keep the old stamina.
    m_dataEx.m_HP = hp;
    if (StoreOwnFigures()) out.recordViews = viewBit(kOwnView);
    out.hp = hp;
    out.applied = true;
    return out;
}

CTableStateEx::LeagueOutcome CTableStateEx::OnResetCardUsed(int resetScore) {
    LeagueOutcome out;
    // As with the stamina, the figure is set first and then copied into the record.
    m_dataEx.m_RankScore = resetScore;
    if (StoreOwnFigures()) out.recordViews = viewBit(kOwnView);
    out.rankScore = resetScore;
    out.applied = true;
    return out;
}

CTableStateEx::LeagueOutcome CTableStateEx::OnRankReward(const tagLS_RANK_REWARD& reward) {
    LeagueOutcome out;
    // Added to the current phase, so the bits already set there remain.
    SetPhase(Phase() | kSessionEnded);
    tagPLAYER_INFO& own = m_dataEx.m_PlayerInfo[kOwnView];
    // Assigned, not added: the reward carries totals, which replace the counts kept up by
    // HandEndPart.
    own.GameCount = reward.GameCount;
    own.WinCount = reward.WinCount;
    out.recordViews = viewBit(kOwnView);
    out.applied = true;
    return out;
}

CTableStateEx::LeagueOutcome CTableStateEx::OnLeaveMatch() {
    LeagueOutcome out;
    // The in-game bit is left alone, so this does not itself change what MayLeave answers.
    m_dataEx.m_PlayerInfo[kOwnView].Status &= ~(GameLS::ls::kPlayerInMatch | GameLS::ls::kPlayerEntered);
    out.recordViews = viewBit(kOwnView);
    out.applied = true;
    return out;
}

bool CTableStateEx::MayLeave() const {
    // Waiting for a game does not hold the player back, only the in-game bit does.
    return (m_dataEx.m_PlayerInfo[kOwnView].Status & GameLS::ls::kPlayerInGame) == 0;
}

bool CTableStateEx::StaminaCovers() const {
    // Having exactly the cost is enough: with a HandHP of 20, a stamina of 20 passes and 19 does
    // not.
    return m_dataEx.m_HP >= m_dataEx.m_MatchInfo.HandHP;
}

}  // namespace GameLS
