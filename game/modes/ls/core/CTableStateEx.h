// The League table's state applier: the table's, plus the League records by view, the end of a game with
// its words combined, talents, the live rank, stamina, reset cards and the match's end.
#pragma once

#include <string>

#include "game/modes/ls/core/CGameDataEx.h"
#include "game/modes/ls/core/LSReaders.h"
#include "game/table/CTableState.h"
#include "game/table/ModeForms.h"

namespace GameLS {

// The League's rules are its overrides of the table's operations: each event is one call, whose outcome
// carries the League's part (LeagueOutcome, Outcome::mode). A start, a restore and the end of a game bring
// the League's records with them (StartForm, RestoreForm, HandEndForm, made by the Map* functions from the
// pushes). The live rank, a potion, a reset card, entering a game, the match-end reward and leaving the
// match are the League's own events.
class CTableStateEx : public CTableState {
public:
    // What the League adds to an event; each group is filled by the events named.
    struct LeagueOutcome : ModeOutcome {
        bool applied = false;  // false: the event does not fit the table and changed nothing
        // The views whose record changed (bit v), to show with UpdatePlayerInfo (only the own view's record
        // is drawn).
        int recordViews = 0;
        // Start and restore: the auto-play button is enabled.
        bool computerButton = false;
        // Restore: the room's own record becomes the game data's own record; the seats marked on auto-play
        // and off line (bit v); the own seat was on auto-play and it is cancelled (its note follows); the own
        // coach's talent slots that flash.
        bool roomRecord = false;
        int computerViews = 0;
        int offlineViews = 0;
        bool ownComputerCancelled = false;
        int talentFlash[kTalentSlots] = {};
        // End of a game: won, the changes shown, the rank in the match (-1 none); the live rank and the goods
        // list are asked again.
        bool win = false;
        int rankChange = 0;
        int hpChange = 0;
        int matchRank = -1;
        bool askAgain = false;
        // Live rank: the own club's points and position as the panel shows them.
        int clubPoints = 0;
        std::string clubPointsText;
        std::string clubPositionText;
        // Potion and reset card: the stamina and the rank score now.
        int hp = 0;
        int rankScore = 0;
    };

    // The base's long start form, arrays by chair, made from the League records, which come with it.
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
        int rankChange = 0;                                // score and bonus
        int hp = 0, rp = 0, rankScore = 0, comboWins = 0;  // after the game
        int cards[3][kMaxHandCards] = {};
        int matchRank = -1;
        bool sound = true;

        HandEnd AsHandEnd() const;
    };

    explicit CTableStateEx(CGameDataEx& data);

    // False (logged) when no record is the own user's, or the own record sits at a place other than its
    // chair. players and coaches are in chair order (three).
    static bool MapStart(const tagGAME_START_INFO& start, const tagPLAYER_INFO* players,
                         const tagCOACH_INFO* coaches, int ownUserId, StartForm& out);
    static bool MapRestore(const tagGAME_TABLE_INFO& table, const tagPLAYER_INFO* players,
                           const tagCOACH_INFO* coaches, int ownUserId, RestoreForm& out);
    // Of the own chair: won when its score is above 0; rank change = score + bonus; rank after = rank
    // before + change; stamina after = before + change; luck after = before + change; wins in a row after =
    // before + change; every sum held within int.
    static HandEndForm MapHandEnd(const tagGAME_WIN_RESULT& result, int ownChair);
    // The part of an outcome the League filled; a refused one (not applied) when it filled none.
    static const LeagueOutcome& League(const Outcome& out);

    // The table's start, then with a StartForm the records by view, each out of waiting and in the game,
    // the own one with the start's figures; the auto-play button enabled.
    Outcome OnStart(const Hand& hand, int luckCard) override;
    // The table's restore, then with a RestoreForm the records by view (the own one also for the room), the
    // seats' auto-play and off-line flags (the own auto-play cancelled), the own talents that flash; the
    // auto-play button while bidding or playing.
    Outcome OnRestore(const Hand& hand, const Progress& progress) override;
    // The table's end, then with a HandEndForm every seat out of the game, the own one game more played (and
    // won) with its figures after the game; the live rank and the goods are asked again.
    Outcome OnHandEnd(const HandEnd& end) override;
    using CTableState::OnHandEnd;
    // The table's figures, then, when the trigger has effects, the seat's record takes them.
    Outcome OnTalent(const tagTRIGGER_TALENT& trigger) override;

    // The start was granted: the own record waits for its game and the table is reset.
    LeagueOutcome OnEntered();
    // The live rank kept; the own club's record among its three gives the panel's texts.
    LeagueOutcome OnLiveRank(const tagS_GET_USER_RANK& rank);
    // A potion bought: the figures and the own record take the new stamina.
    LeagueOutcome OnBuyDrug(int hp);
    // A reset card used: the figures and the own record take the card's rank score.
    LeagueOutcome OnResetCardUsed(int resetScore);
    // The match has ended: the session's end is marked and the own record takes the games of the reward.
    LeagueOutcome OnRankReward(const tagLS_RANK_REWARD& reward);
    // Out of the match: the own record is no longer in it nor waiting for a game.
    LeagueOutcome OnLeaveMatch();

    // The own record takes the figures, as the seat shows them; false without an own record.
    bool StoreOwnFigures();
    // Leaving is refused while the own seat takes part in a running game.
    bool MayLeave() const;
    // The stamina covers a game of the match.
    bool StaminaCovers() const;

    CGameDataEx& DataEx() const { return m_dataEx; }

private:
    static bool MapSeats(const tagPLAYER_INFO* players, const tagCOACH_INFO* coaches, int ownUserId,
                         const char* what, StartForm& out);
    void StoreRecords(const StartForm& form);
    LeagueOutcome StartPart(const StartForm& form);
    LeagueOutcome RestorePart(const RestoreForm& form);
    LeagueOutcome HandEndPart(const HandEndForm& form);
    static Outcome& WithPart(Outcome& out, const LeagueOutcome& part);

    CGameDataEx& m_dataEx;
};

}  // namespace GameLS
