// The Versus table's state applier: the table's, plus the Versus records by view, the end of a hand with its
// words combined, talents, relief, potions, the status flow and the once-a-second countdowns.
#pragma once

#include "game/modes/cb/core/CBReaders.h"
#include "game/modes/cb/core/CGameDataEx.h"
#include "game/table/CTableState.h"
#include "game/table/ModeForms.h"

namespace GameCB {

// The Versus' rules are its overrides of the table's operations: each event is one call, whose outcome
// carries the Versus' part (VersusOutcome, Outcome::mode). A start, a restore and the end of a hand bring the
// Versus records with them (StartForm, RestoreForm, HandEndForm, made by the Map* functions from the pushes).
// Entering the table, entering a hand, a potion, relief, the room's new record, leaving and each second are
// the Versus' own events.
class CTableStateEx : public CTableState {
public:
    // What the Versus adds to an event; each group is filled by the events named.
    struct VersusOutcome : ModeOutcome {
        bool applied = false;  // false: the event does not fit the table and changed nothing
        // The views whose record changed (bit v), to show with UpdatePlayerInfo (only the own view's record
        // is drawn).
        int recordViews = 0;
        // Start and restore: the auto-play button is enabled.
        bool computerButton = false;
        // Entering the table: the rest layer shows at once instead of asking for a hand.
        bool restFirst = false;
        // Restore: the room's own record becomes the game data's own record; the seats marked on auto-play
        // and off line (bit v); the own seat was on auto-play and it is cancelled (its note follows); the own
        // coach's talent slots that flash.
        bool roomRecord = false;
        int computerViews = 0;
        int offlineViews = 0;
        bool ownComputerCancelled = false;
        int talentFlash[kTalentSlots] = {};
        // End of a hand: won, the changes shown.
        bool win = false;
        int hpChange = 0;
        int scoreShown = 0;  // score and H
        // Potion: the stamina now. Relief: the count stored.
        int hp = 0;
        int helpCount = 0;
        // Each second: the rest and award seconds now; an award tip of so many minutes; the room asked
        // again; a window-end tip of so many minutes (0 for none).
        int restSeconds = 0;
        int awardSeconds = 0;
        int awardTipMinutes = 0;
        bool refreshRoom = false;
        int closeTipMinutes = 0;
    };

    // The base's long start form, arrays by chair, made from the Versus records, which come with it.
    struct StartForm : table::forms::StartFields<tagPLAYER_INFO, tagCOACH_INFO> {
        Hand AsHand() const;
    };

    // The base's long restore form; the seats as in StartForm.
    struct RestoreForm : StartForm, table::forms::RestoreFields<kTalentSlots> {
        Progress AsProgress() const;
    };

    // The base's long end form: the result's words combined for the own chair.
    struct HandEndForm : ModeRecords {
        bool win = false;
        int hpChange = 0;
        int scoreShown = 0;                                // score + H
        int hp = 0, rp = 0, rankScore = 0, comboWins = 0;  // after the hand
        int cards[3][kMaxHandCards] = {};
        bool sound = true;

        HandEnd AsHandEnd() const;
    };

    explicit CTableStateEx(CGameDataEx& data);

    // The rest seconds the table counts down: the room data's once the scene binds them, else its own.
    void BindRestSeconds(int* seconds) { m_pRestSec = seconds ? seconds : &m_nOwnRestSec; }
    int RestSeconds() const { return *m_pRestSec; }

    // False (logged) when no record is the own user's, or the own record sits at a place other than its
    // chair. players and coaches are in chair order (three).
    static bool MapStart(const tagGAME_START_INFO& start, const tagPLAYER_INFO* players,
                         const tagCOACH_INFO* coaches, int ownUserId, StartForm& out);
    // As MapStart; each chair's card count and the own hand come from the deck's 54 records.
    static bool MapRestore(const tagGAME_TABLE_INFO& table, const tagPLAYER_INFO* players,
                           const tagCOACH_INFO* coaches, int ownUserId, RestoreForm& out);
    // Of the own chair: won when its score is above 0; stamina after = B + change - the stamina taken per
    // hand; RP after = C + E; rank score after = A + score + H; wins in a row after = F + G; every sum held
    // within int.
    static HandEndForm MapHandEnd(const tagGAME_WIN_RESULT& result, int ownChair, int handCost);
    // The part of an outcome the Versus filled; a refused one (not applied) when it filled none.
    static const VersusOutcome& Versus(const Outcome& out);

    // The table takes the room and the own record: the figures from the record, the most stamina the deposit
    // and the room's bonus. The rest layer first when the player sits in the room between hands.
    VersusOutcome OnEnterTable(const tagPLAYER_INFO& own, const tagROOM_INFO& room);
    // The table's start, then with a StartForm the records by view, each out of waiting and in the hand,
    // the own one with the start's figures; the auto-play button enabled.
    Outcome OnStart(const Hand& hand, int luckCard) override;
    // The table's restore, then with a RestoreForm the records by view (the own one also for the room), the
    // seats' auto-play and off-line flags (the own auto-play cancelled), the own talents that flash; the
    // auto-play button while bidding or playing.
    Outcome OnRestore(const Hand& hand, const Progress& progress) override;
    // The table's end, then with a HandEndForm every seat out of the hand, the own one a hand more played
    // (and won) with its figures after the hand; the rest seconds start again from the room's rest time.
    Outcome OnHandEnd(const HandEnd& end) override;
    using CTableState::OnHandEnd;
    // The table's figures, then, when the trigger has effects, the seat's record takes them.
    Outcome OnTalent(const tagTRIGGER_TALENT& trigger) override;

    // The next hand was granted: the own record waits for it and the table is reset.
    VersusOutcome OnEntered();
    // A potion bought: the figures and the own record take the new stamina.
    VersusOutcome OnBuyDrug(int hp);
    // Relief granted: the own record takes the day's count (before the gold is granted and the wealth
    // checked again, so that the check sees it).
    VersusOutcome OnRelief(const tagADD_HELP_GOLD& gold);
    // The room list again: the room's record of the same id replaces the table's; refused for another id.
    VersusOutcome OnRoomRecord(const tagROOM_INFO& room);
    // Out of the room: the own record is no longer seated nor waiting.
    VersusOutcome OnLeaveRoom();
    // One second: the rest and award seconds count down, the award's events at 300, 60 and -5, the window's
    // end tips at 600, 300 and 60 seconds before it by the device clock's second of the day (eng::WallClock
    // without one).
    VersusOutcome OnSecond(int secondOfDay);
    VersusOutcome OnSecond();

    // The own record takes the figures, as the seat shows them; false without an own record.
    bool StoreOwnFigures();
    // Leaving is refused while the own seat plays a hand.
    bool MayLeave() const;
    // The stamina covers the room's need of a hand.
    bool StaminaCovers() const;

    CGameDataEx& DataEx() const { return m_dataEx; }

private:
    static bool MapSeats(const tagPLAYER_INFO* players, const tagCOACH_INFO* coaches, int ownUserId,
                         const char* what, StartForm& out);
    void StoreRecords(const StartForm& form);
    VersusOutcome StartPart(const StartForm& form);
    VersusOutcome RestorePart(const RestoreForm& form);
    VersusOutcome HandEndPart(const HandEndForm& form);
    static Outcome& WithPart(Outcome& out, const VersusOutcome& part);

    CGameDataEx& m_dataEx;
    int m_nOwnRestSec = 0;
    int* m_pRestSec = &m_nOwnRestSec;
};

}  // namespace GameCB
