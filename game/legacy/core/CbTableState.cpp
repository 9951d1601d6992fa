// The legacy table's state applier: the start, restore and end forms from the legacy records, the stages,
// the score bar's multiplier and the own seat's automatic plays, over the table's applier.
#include "game/legacy/core/CbTableState.h"

#include <cstring>

#include "engine/base/Log.h"
#include "game/rules/IntRange.h"
#include "game/rules/KorCards.h"
#include "game/table/ModeForms.h"

namespace legacy {

namespace {

using table::forms::kOwnView;
using table::forms::viewBit;

// Carries a legacy hand from its start or restore through bidding, robbing and play to its end, on
// top of CTableState. The Map functions turn wire records into forms, and the On handlers let the
// base apply the event first, then adjust the stage and the game data where the event calls for
// it. Each applied answer carries a LegacyOutcome built by Part, which copies the stage, bid and
// multiplier as they stand, so a handler must settle those before it calls Part.
constexpr float kAutoAfterPlay = 1.0f;  // a rocket, or one card against more, on the table
constexpr float kAutoLastCard = 0.1f;   // a new round and one card left
constexpr int kWorthTitleMost = 13;     // worth titles 1..13 have a badge

// The legacy snapshot's phase bits.
constexpr unsigned long kSnapshotBidding = 0x10;
constexpr unsigned long kSnapshotRobbing = 0x10000;

// Hides the clock: the answer's clock is set to no seat.
void noClock(CTableState::Outcome& out) {
    out.clock = CTableState::Clock{};
    out.clock.set = true;
}

}  // namespace

CbTableState::CbTableState(CbGameData& data) : CTableState(data), m_cb(data) {}

const CbTableState::LegacyOutcome& CbTableState::Legacy(const Outcome& out) {
    return table::forms::PartOf<LegacyOutcome>(out);
}

CbTableState::LegacyOutcome CbTableState::Part(const Outcome& out) const {
    LegacyOutcome part;
    part.applied = true;
    part.stage = m_nStage;
    part.bid = m_cb.m_Bid;
    part.multiplier = ShownMultiplier();
    // A play type of 0 means nothing lies on the table to beat, so a seat that opens a round is
    // asked to play but may not pass.
    part.passAllowed = out.ask == kAskPlay && m_cb.m_CurrentPlay.type != 0;
    return part;
}

CTableState::Outcome& CbTableState::WithPart(Outcome& out, const LegacyOutcome& part) const {
    return table::forms::WithPart(out, part);
}

// Plays nothing itself: it records the delay for whoever reads the outcome and hides the clock,
// since the player is not being waited for.
void CbTableState::AutoThrow(Outcome& out, LegacyOutcome& part, float after) const {
    part.autoThrowAfter = after;
    noClock(out);
}

// Zero is accepted at any time; a real bid must beat the standing one and stop at 3. With m_Bid at
// 2 only 0 and 3 pass, and with 3 only 0.
bool CbTableState::MayBid(int points) const {
    return points == 0 || (points > m_cb.m_Bid && points <= 3);
}

int CbTableState::ShownMultiplier() const {
    // Widened to 64 bits so that a 32-bit multiplier doubled 32 times still fits; the clamp then
    // brings it back to an int. A multiplier of 3 with 2 doublings shows 12.
    long long m = m_cb.m_Multiplier;
    // Past 31 doublings every figure is held anyway.
    for (int i = 0; i < m_cb.m_DoublingExp && i < 32; ++i) m *= 2;
    return ClampToInt(m);
}

// Answers -1 for the own seat, which makes OnSeatComputer and OnSeatOffline leave the player's own
// flags alone; for other seats they answer the view only when the setter returns true.
int CbTableState::OtherSeatView(int chair) const {
    const int v = View(chair);
    return v == kOwnView ? -1 : v;
}

int CbTableState::OnSeatComputer(int chair, bool on) {
    const int v = OtherSeatView(chair);
    return v >= 0 && SetComputer(v, on) ? v : -1;
}

int CbTableState::OnSeatOffline(int chair, bool on) {
    const int v = OtherSeatView(chair);
    return v >= 0 && SetOffline(v, on) ? v : -1;
}

// Fills the play request and answers the bytes to send, or 0 when the cards are missing, too many,
// not card ids or no valid combination. The checks work on a local copy of the ids, and out is
// first written after the last of them, so a refusal leaves it unchanged.
int CbTableState::MakePlayRequest(int userId, const int* cards, int n, tagTHROW_CARDS& out) {
    if (!cards || n < 1 || n > kMaxHandCards) return 0;
    int ids[kMaxHandCards];
    for (int i = 0; i < n; ++i) {
        if (!IsCard(cards[i])) return 0;
        ids[i] = cards[i];
    }
    tagUNITE_TYPE play;
    if (CSKTable().IsValidCards(ids, n, &play) == 0) return 0;
    std::memset(&out, 0, sizeof out);
    out.UserID = userId;
    out.Unite = CbGameData::convertZPUnite(play);
    // Only the words in use are sent: a count of 5 gives (55 + 5) * 4 = 240 bytes, and 20 cards
    // give 300, exactly kPlayBody.
    return (kPlayWords + out.Unite.count) * 4;
}

void CbTableState::Reset() {
    CTableState::Reset();
    m_nStage = kStageNone;
    m_bInputReady = false;
}

bool CbTableState::MapStart(const GameCB::StartPush& push, int ownUserId, StartForm& out) {
    StartForm form;
    if (!GameCB::CTableStateEx::MapStart(push.start, push.players, push.coaches, ownUserId, form))
        return false;
    // The legacy reads two clocks: the regular one (also the bidding's) and the banker's first play.
    form.bidTime = form.playTime;
    form.multiplier = push.start.Multiple;
    out = form;
    return true;
}

bool CbTableState::MapRestore(const GameCB::RestoreReply& restore, int ownUserId, RestoreForm& out) {
    RestoreForm form;
    if (!GameCB::CTableStateEx::MapRestore(restore.table, restore.players, restore.coaches, ownUserId, form))
        return false;
    form.bidTime = form.playTime;
    const unsigned long status = static_cast<unsigned long>(restore.table.Status);
    // Bidding is tested first, so a status with both bits (0x10010) restores as bidding, 0x10000
    // alone as robbing, and neither bit as playing.
    const unsigned long phase = (status & kSnapshotBidding)   ? table::kStatusBidding
                                : (status & kSnapshotRobbing) ? table::kStatusRobbing
                                                              : table::kStatusPlaying;
    form.tableStatus = static_cast<int>(phase);
    // The legacy keeps the server's multiplier as it stands and no count of doublings beside it.
    form.doublings = 0;
    // Without a valid last chair there is no play to beat; clearing the record leaves its type at
    // 0, which Part reads as passing not allowed.
    if (!IsChair(form.lastChair)) {
        form.lastChair = -1;
        std::memset(&form.currentPlay, 0, sizeof form.currentPlay);
    }
    out = form;
    return true;
}

CbTableState::HandEndForm CbTableState::MapHandEnd(const CbHandResult& result, int ownChair) {
    HandEndForm form;
    if (!IsChair(ownChair)) return form;
    // +288 of the result: the stamina each chair's hand took.
    const int taken = result.result.Reserved3[ownChair];
    // Assigns through a reference to the base form, so only that part is overwritten and whatever
    // the legacy form adds keeps its defaults.
    static_cast<GameCB::CTableStateEx::HandEndForm&>(form) =
        GameCB::CTableStateEx::MapHandEnd(result.result, ownChair, taken);
    for (int c = 0; c < 3; ++c) {
        const int count = result.cardCounts[c];
        // Places from the count onward become -1: with 3 cards left, places 3..19 are blanked, and
        // with 20 none are.
        for (int i = count < 0 ? 0 : count; i < kMaxHandCards; ++i) form.cards[c][i] = -1;
    }
    return form;
}

CTableState::Outcome CbTableState::OnStart(const GameCB::StartPush& push, int ownUserId) {
    StartForm form;
    if (!MapStart(push, ownUserId, form)) {
        Outcome refused;
        return Answer(refused);
    }
    // The form has to live until this call returns, because the overload below gets back to it
    // through hand.records.
    return OnStart(form.AsHand(), form.luckCard);
}

CTableState::Outcome CbTableState::OnStart(const Hand& hand, int luckCard) {
    Outcome out = CTableState::OnStart(hand, luckCard);
    if (!out.applied) return out;
    m_nStage = kStageDealing;
    m_bInputReady = false;
    // A hand whose records are no StartForm still starts, but the player records, multiplier and
    // worth badges are skipped.
    const auto* form = dynamic_cast<const StartForm*>(hand.records);
    if (form) {
        table::forms::StoreRecords(*this, m_cb.m_Players, *form);
        m_cb.m_Multiplier = form->multiplier;
    }
    LegacyOutcome part = Part(out);
    for (int c = 0; form && c < 3; ++c) {
        const int v = View(c);
        const int title = form->worthTitles[c];
        // The own seat and titles outside 1..13, such as 0 or 14, add no bit.
        if (v != kOwnView && title >= 1 && title <= kWorthTitleMost) part.worthViews |= viewBit(v);
    }
    return WithPart(out, part);
}

CTableState::Outcome CbTableState::OnRestore(const GameCB::RestoreReply& restore, int ownUserId) {
    RestoreForm form;
    if (!MapRestore(restore, ownUserId, form)) {
        Outcome refused;
        return Answer(refused);
    }
    return OnRestore(form.AsHand(), form.AsProgress());
}

CTableState::Outcome CbTableState::OnRestore(const Hand& hand, const Progress& progress) {
    Outcome out = CTableState::OnRestore(hand, progress);
    if (!out.applied) return out;
    // A fresh deal holds this false until OnAuctionStart; a restored hand is picked up midway, so
    // input is ready at once.
    m_bInputReady = true;
    m_cb.m_BankerChair = IsChair(progress.bankerChair) ? progress.bankerChair : -1;
    // The seats are restored before the stage is known, so their marks wait here and are copied
    // into the part once Part has built it.
    LegacyOutcome scratch;
    if (const auto* form = dynamic_cast<const RestoreForm*>(hand.records)) {
        table::forms::StoreRecords(*this, m_cb.m_Players, *form);
        table::forms::RestoreSeats(*this, form->chairFlags, GameCB::cb::kChairComputer,
                                   GameCB::cb::kChairOffline, scratch);
    }
    switch (out.resume) {
        case kResumeBidding:
            m_nStage = kStageBidding;
            break;
        case kResumeRobbing:
            m_nStage = kStageRobbing;
            break;
        default:
            m_nStage = kStagePlaying;
            break;
    }
    LegacyOutcome part = Part(out);
    part.computerViews = scratch.computerViews;
    part.offlineViews = scratch.offlineViews;
    part.ownComputerCancelled = scratch.ownComputerCancelled;
    part.bottomShown = true;
    return WithPart(out, part);
}

CTableState::Outcome CbTableState::OnHandEnd(const CbHandResult& result) {
    const HandEndForm form = MapHandEnd(result, m_cb.m_MyChair);
    // MapHandEnd answers a blank form without a valid own chair, so the hand end is refused before
    // the base can apply it.
    if (!IsChair(m_cb.m_MyChair)) {
        eng::log("legacy::CbTableState: the end of a hand with no own chair dropped");
        Outcome refused;
        return Answer(refused);
    }
    return OnHandEnd(form.AsHandEnd());
}

CTableState::Outcome CbTableState::OnHandEnd(const HandEnd& end) {
    Outcome out = CTableState::OnHandEnd(end);
    if (!out.applied) return out;
    m_nStage = kStageOver;
    LegacyOutcome part = Part(out);
    if (const auto* form = dynamic_cast<const HandEndForm*>(end.records)) part.win = form->win;
    return WithPart(out, part);
}

CTableState::Outcome CbTableState::OnAuctionStart() {
    Outcome out = CTableState::OnAuctionStart();
    m_bInputReady = true;
    // The stage moves only forward here: an auction start that arrives during robbing or play
    // leaves the later stage in place.
    if (m_nStage <= kStageBidding) m_nStage = kStageBidding;
    return WithPart(out, Part(out));
}

CTableState::Outcome CbTableState::OnBid(const tagS_AUCTION_BANKER& bid) {
    Outcome out = CTableState::OnBid(bid);
    return WithPart(out, Part(out));
}

CTableState::Outcome CbTableState::OnBidEnd(const tagS_AUCTION_FINISHED& finish) {
    Outcome out = CTableState::OnBidEnd(finish);
    m_cb.m_BankerChair = IsChair(finish.Banker) ? finish.Banker : -1;
    // The base's answer decides whether robbing follows. If not, play is next and the own seat is
    // asked only when it holds the turn.
    m_nStage = out.robbing ? kStageRobbing : kStagePlaying;
    if (!out.robbing) {
        // The banker is settled now; the first play's clock starts after the bottom cards have shown.
        out.playFollows = true;
        noClock(out);
        out.ask = m_cb.m_Turn == kOwnView ? kAskPlay : kAskNone;
    }
    return WithPart(out, Part(out));
}

CTableState::Outcome CbTableState::OnRob(const tagS_ROB_BANKER& rob) {
    Outcome out = CTableState::OnRob(rob);
    m_nStage = kStageRobbing;
    // Must come after the base call: a positive figure from the push replaces what the base left,
    // while 0 or less is logged and the base's figure stands.
    if (rob.Multiple > 0) {
        m_cb.m_Multiplier = rob.Multiple;
    } else {
        eng::log("legacy::CbTableState: rob push multiplier %d kept as doubled", rob.Multiple);
    }
    LegacyOutcome part = Part(out);
    part.doubled = out.doubled;
    return WithPart(out, part);
}

CTableState::Outcome CbTableState::OnRobEnd(const tagS_ROB_FINISHED& finish) {
    // Read before the base applies the end, so the comparison below can tell whether it changed
    // the figure: 6 before and 12 after sets doubled, 6 and 6 does not.
    const int before = ShownMultiplier();
    Outcome out = CTableState::OnRobEnd(finish);
    m_cb.m_BankerChair = IsChair(finish.Banker) ? finish.Banker : -1;
    m_nStage = kStagePlaying;
    noClock(out);
    out.ask = m_cb.m_Turn == kOwnView ? kAskPlay : kAskNone;
    LegacyOutcome part = Part(out);
    part.doubled = part.multiplier != before;
    return WithPart(out, part);
}

CTableState::Outcome CbTableState::OnPlayStart() {
    Outcome out = CTableState::OnPlayStart();
    return WithPart(out, Part(out));
}

CTableState::Outcome CbTableState::OnPlay(const tagTHROW_CARDS& play, bool own) {
    Outcome out = CTableState::OnPlay(play, own);
    if (!out.applied) return out;
    if (own) noClock(out);
    LegacyOutcome part = Part(out);
    part.doubled = out.play.shown && CTablePlay::IsDoubling(m_cb.m_CurrentPlay.type);
    // The turn has reached the own seat and ValidateMustPass holds, so the question is withdrawn
    // and the automatic move follows after 1.0 second. This has to come after Part, which would
    // otherwise set passAllowed again from the earlier ask.
    if (out.play.turnMoved && m_cb.m_Turn == kOwnView && !OwnHandEmpty() && m_cb.ValidateMustPass()) {
        out.ask = kAskNone;
        part.passAllowed = false;
        AutoThrow(out, part, kAutoAfterPlay);
    }
    return WithPart(out, part);
}

CTableState::Outcome CbTableState::OnPass(const tagPASS_CARDS& pass) {
    Outcome out = CTableState::OnPass(pass);
    LegacyOutcome part = Part(out);
    // Acts only when another seat's pass brings the turn here. A new round that ValidateMustThrow
    // settles plays after 0.1 second; a round still open that ValidateMustPass settles waits 1.0
    // second.
    if (m_cb.m_Turn == kOwnView && out.view != kOwnView) {
        if (out.newRound && m_cb.ValidateMustThrow())
            AutoThrow(out, part, kAutoLastCard);
        else if (!out.newRound && m_cb.ValidateMustPass())
            AutoThrow(out, part, kAutoAfterPlay);
    }
    return WithPart(out, part);
}

}  // namespace legacy
