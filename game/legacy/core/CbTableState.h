// The legacy table's state applier: the table's (CTableState) on the legacy state, with the legacy's own
// turns of the hand (its clocks, its stages, the score bar's multiplier, the automatic plays) answered in the
// same outcome.
#pragma once

#include "game/legacy/core/CbGameData.h"
#include "game/modes/cb/core/CTableStateEx.h"
#include "game/table/CTableState.h"

namespace legacy {

// One operation per push, each answering what the scene must show; the scene applies a push here once and
// draws from the outcome. The rules the live table has (seats and views, bids, the bottom cards, the own play
// shown early and confirmed or corrected by the server's echo, a bomb's doubling) are the table's; the
// overrides add the legacy's part (Legacy(out)). Records come read and checked by the notification
// handler's readers.
class CbTableState : public CTableState {
public:
    // The hand's stage as the legacy table counts it.
    enum Stage {
        kStageNone = 0,     // no hand (after a reset)
        kStageDealing = 1,  // a start: the deal and any luck roll run
        kStageBidding = 2,  // the bidding opened
        kStageRobbing = 3,  // the bidding ended, a rob round may run
        kStagePlaying = 4,  // the banker is settled
        kStageOver = 5,     // the hand has ended
    };

    // The legacy's part of an outcome.
    struct LegacyOutcome : ModeOutcome {
        bool applied = false;
        int stage = kStageNone;  // after the event
        // The score bar: the stake is the base score times `bid` (1 for none), the multiplier shown, and the
        // doubling picture when a rob or a bomb doubled it (or the end of robbing corrected it).
        int bid = 0;
        int multiplier = 1;
        bool doubled = false;
        // With Outcome::ask kAskPlay: the pass and hint buttons show beside the play button.
        bool passAllowed = false;
        // The own seat plays (or passes) by itself after so many seconds, with no clock (below 0: no).
        float autoThrowAfter = -1.f;
        // Start: the other seats' worth-title badges (bit v). Restore: the bottom cards shown face up.
        int worthViews = 0;
        bool bottomShown = false;
        // Restore: the seats marked on auto-play and off line (bit v); the own seat's auto-play cancelled.
        int computerViews = 0;
        int offlineViews = 0;
        bool ownComputerCancelled = false;
        // End: the own chair won (its score above 0).
        bool win = false;
    };

    // The table's start form made from the start push, with the legacy's multiplier.
    struct StartForm : GameCB::CTableStateEx::StartForm {
        int multiplier = 1;
    };
    // The table's restore form made from the snapshot, the legacy's way (see OnRestore).
    struct RestoreForm : GameCB::CTableStateEx::RestoreForm {};
    // The table's end form made from the hand result, cards cut to each chair's count.
    struct HandEndForm : GameCB::CTableStateEx::HandEndForm {};

    // data outlives the applier (the scene holds both).
    explicit CbTableState(CbGameData& data);

    // The part of an outcome the legacy filled; a refused one (not applied) when it filled none.
    static const LegacyOutcome& Legacy(const Outcome& out);

    CbGameData& LegacyData() const { return m_cb; }
    int Stage() const { return m_nStage; }
    // The bid and rob buttons take touches once the deal and any luck roll have ended.
    bool InputReady() const { return m_bInputReady; }
    // A bid the own seat may make now: no bid, or above the current bid.
    bool MayBid(int points) const;
    // The score bar's multiplier: the server's, doubled by every bomb and rocket played since.
    int ShownMultiplier() const;
    // A seat's view for a push about another seat; -1 for the own seat and for no seat.
    int OtherSeatView(int chair) const;
    // The pushes' auto-play and off-line marks of another seat: its view when the mark changed, else -1.
    int OnSeatComputer(int chair, bool on);
    int OnSeatOffline(int chair, bool on);

    // The own play request: the cards classified by the rules table, converted to the wire form. Answers the
    // bytes to send ((55 + n) words of the 300-byte record), 0 (out untouched) when they form no play.
    static int MakePlayRequest(int userId, const int* cards, int n, tagTHROW_CARDS& out);

    void Reset() override;

    // Push 211028: refused (logged) without the own user's record in its own chair.
    Outcome OnStart(const GameCB::StartPush& push, int ownUserId);
    // The running hand after a log-in (210210). Phase bit 0x10 resumes the bidding, else 0x10000 the robbing,
    // else the play; the clocks are the snapshot's regular one for bids and plays; the standing play only
    // when the snapshot names its chair. Refused as a start.
    Outcome OnRestore(const GameCB::RestoreReply& restore, int ownUserId);
    // Push 211080: the own figures after the hand, the other seats' cards up to their counts.
    Outcome OnHandEnd(const CbHandResult& result);

    Outcome OnStart(const Hand& hand, int luckCard) override;
    Outcome OnRestore(const Hand& hand, const Progress& progress) override;
    Outcome OnHandEnd(const HandEnd& end) override;
    using CTableState::OnHandEnd;
    // The deal and the roll have ended: the input is ready, the bidding opens (stage 2).
    Outcome OnAuctionStart() override;
    // Pushes 221165 and 221168: without a rob round the banker is settled at once and the first play's
    // clock follows (OnPlayStart).
    Outcome OnBid(const tagS_AUCTION_BANKER& bid) override;
    Outcome OnBidEnd(const tagS_AUCTION_FINISHED& finish) override;
    // Pushes 222020 and 222030: the multiplier is the server's.
    Outcome OnRob(const tagS_ROB_BANKER& rob) override;
    Outcome OnRobEnd(const tagS_ROB_FINISHED& finish) override;
    Outcome OnPlayStart() override;
    // Push 221170 (own false) and the own play shown before it (own true, the clock hides). On the own turn
    // against a rocket, or with one card against more, the own seat passes by itself after 1 s.
    Outcome OnPlay(const tagTHROW_CARDS& play, bool own) override;
    // Push 223100. On the own turn: a new round with one card left plays it after 0.1 s; otherwise as after
    // a play.
    Outcome OnPass(const tagPASS_CARDS& pass) override;

    // The forms, for tests and for the scene's own reading.
    static bool MapStart(const GameCB::StartPush& push, int ownUserId, StartForm& out);
    static bool MapRestore(const GameCB::RestoreReply& restore, int ownUserId, RestoreForm& out);
    static HandEndForm MapHandEnd(const CbHandResult& result, int ownChair);

private:
    LegacyOutcome Part(const Outcome& out) const;
    Outcome& WithPart(Outcome& out, const LegacyOutcome& part) const;
    // The own turn's automatic play in place of the clock.
    void AutoThrow(Outcome& out, LegacyOutcome& part, float after) const;

    CbGameData& m_cb;
    int m_nStage = kStageNone;
    bool m_bInputReady = false;
};

}  // namespace legacy
