// The table-state applier: every change of the table's state (start, restore, bids, robs, plays, passes,
// corrections, the end of a hand), apart from the views, each answering what the scene must show.
#pragma once

#include <memory>

#include "game/rules/CGameData.h"
#include "game/table/CTablePlay.h"
#include "game/table/GameRecords.h"

// The scene applies an event here, once, and then draws from the outcome; it holds no rule of its own.
// Records come checked by the dispatch's readers (chairs 0..2 or -1, card ids, counts); what needs the
// table's state (the own chair, whose turn it is) is checked here. Per-seat values are by view: 1 the own
// seat, 0 the top-left, 2 the top-right, -1 none.
//
// A mode's rules live in its applier, derived from this one: it overrides the operations it extends, calls
// these first (or hands them the record as its rule changes it), and answers its own part of the event in
// the same outcome (Outcome::mode, a ModeOutcome of its own kind). What a mode's records add to a start, a
// restore or the end of a hand comes with the event (Hand::records, HandEnd::records). The shared table
// asks no mode what it is.
class CTableState {
public:
    // The hand's phase, kept here and answered with every outcome: a hand runs (start or restore), the luck
    // roll and the deal run beside it, the hand has ended; the session's end is a mode's own mark, kept
    // until the next hand.
    enum PhaseBit { kRunning = 0x1, kLuckRoll = 0x2, kDealing = 0x4, kEnded = 0x8, kSessionEnded = 0x10 };
    // What the own seat is asked to do now.
    enum Ask { kAskNone, kAskBid, kAskRob, kAskPlay };
    // What a restored hand resumes with.
    enum Resume { kResumeNothing, kResumeAuctionStart, kResumeBidding, kResumeRobbing, kResumePlaying };

    // A turn clock to start: at a seat (-1: none, the clock hides) for some seconds, shown or run hidden.
    struct Clock {
        bool set = false;
        int view = -1;
        int seconds = 0;
        bool visible = true;
    };

    // How the own figures moved, for the bars: a start spends every luck point on the roll first, then
    // shows the new luck (or the coach's recovery).
    struct Figures {
        int hpBefore = 0;
        int rpBefore = 0;
        bool luckSpent = false;
        bool rpChanged = false;
        int rpShown = 0;
    };

    // A mode's part of an event's answer: its applier fills the outcome's slot with its own kind.
    struct ModeOutcome {
        virtual ~ModeOutcome() = default;
    };
    // What a mode's own records add to a start, a restore or the end of a hand; its applier reads its own
    // kind, and the records outlive the call.
    struct ModeRecords {
        virtual ~ModeRecords() = default;
    };

    struct Outcome {
        bool applied = false;  // false: the event does not fit the table and changed nothing
        int phase = 0;         // the hand's phase after the event (PhaseBit)
        int view = -1;         // the seat the event came from
        int next = -1;         // the seat whose turn it is after the event
        Clock clock;
        Ask ask = kAskNone;
        // Bids and robs.
        int points = 0;          // the bid the seat's bubble shows, 0 for none
        bool bidRaised = false;  // the table's bid changed
        bool giveUp = false;     // the seat does not rob
        bool doubled = false;    // a rob doubled the multiplier
        // The end of the bidding or the robbing.
        int banker = -1;
        bool robbing = false;      // robbing follows; the bottom cards wait
        bool bottomTaken = false;  // the bottom cards went to the banker
        bool playFollows = false;  // the first play starts after a pause (OnPlayStart)
        // Plays and passes.
        CTablePlay::Outcome play;
        bool leading = false;   // the play led a round
        bool newRound = false;  // after a pass the next seat leads
        // Start and restore.
        bool luckRoll = false;  // the luck cards of the start's face are held back for the roll
        Resume resume = kResumeNothing;
        int cardCounts[3] = {0, 0, 0};  // restore: cards in each seat's hand
        Figures figures;
        // The end of a hand: the other seats' cards, compacted, when the end showed them.
        bool handsShown = false;
        int hands[3][kMaxHandCards] = {};
        int handCounts[3] = {0, 0, 0};
        // The luck cards joined into the own hand, as the roll held them (-1 padded).
        int luck[kMaxHandCards] = {};
        // Talents: how many effects of the trigger count.
        int effects = 0;
        // The mode's part (null: the mode adds nothing to this event).
        std::shared_ptr<const ModeOutcome> mode;

        template <typename T>
        const T* Mode() const {
            return dynamic_cast<const T*>(mode.get());
        }
    };

    // A hand's seats and clocks as a start or a restore gives them; arrays by chair, each may be null.
    struct Hand {
        const int* userIds = nullptr;
        const int* avatarIds = nullptr;
        const int* voices = nullptr;
        const char (*names)[32] = nullptr;
        const tagCOACH_INFO* coaches = nullptr;
        int ownChair = -1;
        int hp = 0, rp = 0, rankScore = 0, comboWins = 0;
        int bidTime = 0, firstPlayTime = 0, playTime = 0;
        int baseScore = 1;
        int currentChair = -1;
        const int* ownCards = nullptr;  // kMaxHandCards slots
        const ModeRecords* records = nullptr;
    };

    // What a restore adds: the phase and the clock's time left, the bidding's result, the standing play,
    // the seats' card counts by chair and the bottom cards (3).
    struct Progress {
        int clockLeft = 0;
        unsigned long tableStatus = 0;
        int bankerChair = -1;
        int bid = 0, multiplier = 1, doublings = 0;
        int lastChair = -1;
        const tagUNITE_TYPE* currentPlay = nullptr;
        const int* cardCounts = nullptr;
        const int* bottomCards = nullptr;
    };

    // The end of a hand: the own figures after it and the cards left by chair (null: the end shows none).
    struct HandEnd {
        int hp = 0, rp = 0, rankScore = 0, comboWins = 0;
        const int (*cards)[kMaxHandCards] = nullptr;
        const ModeRecords* records = nullptr;
    };

    // The scene's long start, restore and end forms, argument for argument.
    static Hand HandOf(const int* userIds, const int* avatarIds, const int* voices, const char (*names)[32],
                       const tagCOACH_INFO* coaches, int ownChair, int hp, int rp, int rankScore,
                       int comboWins, int bidTime, int firstPlayTime, int playTime, int baseScore,
                       int currentChair, const int* ownCards);
    static Progress ProgressOf(int clockLeft, int tableStatus, int bankerChair, int bid, int multiplier,
                               int doublings, int lastChair, const tagUNITE_TYPE* currentPlay,
                               const int* cardCounts, const int* bottomCards);
    static HandEnd HandEndOf(int hp, int rp, int rankScore, int comboWins, const int (*cards)[kMaxHandCards]);

    // data outlives the applier (the scene holds both).
    explicit CTableState(CGameData& data);
    virtual ~CTableState();

    static bool IsChair(int chair) { return chair >= 0 && chair <= 2; }
    static bool IsCard(int id) { return id >= 0 && id <= 53; }

    // Seats: the own chair decides every other seat's view; unknown chairs and users have none (-1).
    int View(int chair) const;
    int Chair(int view) const;
    int ViewOfUser(int userId) const;
    CGameData& Data() const { return m_data; }
    const CTablePlay& Plays() const { return m_play; }
    // The own seat has no cards left.
    bool OwnHandEmpty() const;

    // A new hand or none: every seat but the own and its figures cleared, no phase.
    virtual void Reset();

    // The phase as the scene and the modes read it; a mode sets its own bits (kSessionEnded).
    int Phase() const { return m_nPhase; }
    void SetPhase(int phase) { m_nPhase = phase; }
    bool Running() const { return (m_nPhase & kRunning) != 0; }
    // The deal of this hand has ended (a restored hand is dealt already).
    bool Dealt() const { return m_bDealt; }
    // The luck roll and the deal, as the scene runs them beside the hand.
    void OnRollBegin() { m_nPhase |= kLuckRoll; }
    void OnRollEnd() { m_nPhase &= ~kLuckRoll; }
    void OnDealBegin() { m_nPhase |= kDealing; }
    void OnDealEnd();

    // Both refused (not applied) unless the own chair is one; both begin with Reset and leave a running
    // hand. The deal follows a start.
    virtual Outcome OnStart(const Hand& hand, int luckCard);
    // The hand as the server keeps it after a reconnection; the status bits choose what resumes, first
    // match wins: before the bidding, bidding, robbing, playing. A clock with no time left (below 1) starts
    // full.
    virtual Outcome OnRestore(const Hand& hand, const Progress& progress);
    // The luck cards held back at the start join the own hand once the roll and the deal are over;
    // refused when there are none (they have joined already).
    virtual Outcome OnLuckDealt();
    // The bidding starts once the deal is over.
    virtual Outcome OnAuctionStart();
    virtual Outcome OnBid(const tagS_AUCTION_BANKER& bid);
    virtual Outcome OnBidEnd(const tagS_AUCTION_FINISHED& finish);
    // A rob doubles the multiplier.
    virtual Outcome OnRob(const tagS_ROB_BANKER& rob);
    virtual Outcome OnRobEnd(const tagS_ROB_FINISHED& finish);
    // The first play's clock, after the pause that follows the bottom cards.
    virtual Outcome OnPlayStart();
    // own: the own seat shows its play before the server answers (see CTablePlay); refused when the
    // thrower is no seat.
    virtual Outcome OnPlay(const tagTHROW_CARDS& play, bool own);
    virtual Outcome OnPass(const tagPASS_CARDS& pass);
    // The server refused the own play or pass: refused unless the turn is the own seat's; the early play
    // goes back and the turn stays.
    virtual Outcome OnRefused();
    // The hand has ended (the session's end mark stays); the own seat's auto-play ends with it.
    virtual Outcome OnHandEnd(const HandEnd& end);
    Outcome OnHandEnd(int hp, int rp, int rankScore, int comboWins, const int (*cards)[kMaxHandCards]) {
        return OnHandEnd(HandEndOf(hp, rp, rankScore, comboWins, cards));
    }
    // Only the own seat's trigger changes the own figures; refused for no seat.
    virtual Outcome OnTalent(const tagTRIGGER_TALENT& trigger);
    // A seat's auto-play and off-line flags; false when the flag already stood so (or no seat).
    virtual bool SetComputer(int view, bool on);
    virtual bool SetOffline(int view, bool on);

protected:
    // Every answer carries the phase it leaves; applied marks the event as taken.
    Outcome& Answer(Outcome& out) const;
    Outcome& Applied(Outcome& out) const;
    // The own chair first: the other chairs' views follow from it.
    void StoreHand(const Hand& hand);
    void StoreSeats(const Hand& hand);
    void StoreFigures(int hp, int rp, int rankScore, int comboWins);
    // The clock of the seat whose turn it is and what the own seat is asked, for a turn of some seconds.
    void HandOver(Outcome& out, int seconds, bool visible, Ask ask) const;
    // The bottom cards, and into the own hand when the banker is the own seat.
    void TakeBottom(Outcome& out, const int* bottom);
    // A talent trigger's first count effects on one seat's figures ("rp" is capped at 100).
    static void ApplyEffects(const tagTRIGGER_TALENT& trigger, int count, int& hp, int& rp, int& comboWins,
                             int& rankScore);

    CGameData& m_data;
    CTablePlay m_play;
    int m_nPhase = 0;
    bool m_bDealt = true;
};
