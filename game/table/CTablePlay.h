// The play part of the table-state applier (CTableState): plays shown early by the own seat, confirmed or
// corrected by the server, plays and passes of every seat, and the doubling exponent.
#pragma once

#include "game/rules/CGameData.h"
#include "game/table/GameRecords.h"

class CTablePlay {
public:
    // What a play did to the state, for the scene to draw.
    struct Outcome {
        bool shown = false;      // the play now stands at `view`: draw it there
        bool restored = false;   // the own early play went back into the hand: redraw the own hand
        bool confirmed = false;  // the server confirmed the own early play as shown
        bool turnMoved = false;  // last player and turn were updated
    };

    static bool IsDoubling(int type) {
        return type == static_cast<int>(Bomb) || type == static_cast<int>(BOMB_2King);
    }

    // view and next are the thrower's and the next seat's views (next -1: the thrower has played out).
    // ownEarly: the own seat shows its play before the request leaves; the server's push follows with
    // ownEarly false. A bomb or rocket counts once in the doubling exponent however the play is confirmed
    // or corrected; an own play the server announces without an early one leaves the hand and joins nothing.
    Outcome OnThrow(CGameData& data, const tagTHROW_CARDS& record, bool ownEarly, int view, int next);
    // newTrick: the next seat made the standing play, which is cleared.
    void OnPass(CGameData& data, int next, bool newTrick);
    // The server refused the own play: the early play goes back into the hand, its doubling and the
    // standing play it replaced as they were, and the turn stays with the own seat. False: nothing to undo.
    bool OnRefused(CGameData& data);
    void Reset() { m_bEarly = false; }

    bool HasEarlyPlay() const { return m_bEarly; }

private:
    // Steps that put a play on the table: the exponent, the own hand, the current play.
    void Show(CGameData& data, const tagUNITE_TYPE& play, int view);

    // Puts the shown early play back into the own hand and takes its doubling back.
    void TakeBackEarly(CGameData& data);

    bool m_bEarly = false;          // the own seat's play is shown and its push has not come yet
    tagUNITE_TYPE m_beforeEarly{};  // the standing play the early one replaced
};
