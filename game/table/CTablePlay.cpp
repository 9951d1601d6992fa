// Plays and passes applied to the table state, with the own early play's confirmation and correction.
#include "game/table/CTablePlay.h"

#include <cstring>

#include "game/rules/KorCards.h"

namespace {

// Brings the record's count into 0..kMaxHandCards and fills the slots behind it with -1, so that a
// count of -2 becomes an empty play and no stale id stays behind the counted cards.
tagUNITE_TYPE playOf(const tagTHROW_CARDS& record) {
    tagUNITE_TYPE p = record.Unite;
    int n = p.count < 0 ? 0 : p.count > kMaxHandCards ? kMaxHandCards : p.count;
    p.count = n;
    for (int i = n; i < 64; ++i) p.cards[i] = -1;
    return p;
}

}  // namespace

// Takes the cards out of the hand for view 1 only, since the other seats' plays leave m_Hands
// alone.
void CTablePlay::Show(CGameData& data, const tagUNITE_TYPE& play, int view) {
    if (view == 1) KorRemoveCardIDs(data.m_Hands[1], kMaxHandCards, play.cards, play.count);
    if (IsDoubling(play.type)) ++data.m_DoublingExp;
    data.m_CurrentPlay = play;
}

CTablePlay::Outcome CTablePlay::OnThrow(CGameData& data, const tagTHROW_CARDS& record, bool ownEarly,
                                        int view, int next) {
    Outcome out;
    const tagUNITE_TYPE play = playOf(record);
    if (ownEarly) {
        if (view != 1) return out;
        // Saved before Show overwrites the standing play, because OnRefused puts this copy back.
        m_beforeEarly = data.m_CurrentPlay;
        Show(data, play, 1);
        m_bEarly = true;
        out.shown = true;
        return out;
    }
    // The push for a play already shown. A matching one changes neither hand nor exponent, so an
    // early bomb stays counted once; a differing one is swapped, -1 for the old bomb and +1 if the
    // new play doubles too.
    if (view == 1 && m_bEarly) {
        const tagUNITE_TYPE& early = data.m_CurrentPlay;
        if (KorSameCards(early.cards, early.count, play.cards, play.count) && early.count == play.count) {
            out.confirmed = true;
        } else {
            // The server's version wins: the early play is taken back whole, its doubling included.
            TakeBackEarly(data);
            out.restored = true;
            Show(data, play, 1);
            out.shown = true;
        }
        m_bEarly = false;
    } else {
        // Another seat, or an own play the server made (an automatic move) with nothing shown early.
        Show(data, play, view);
        out.shown = true;
        if (view == 1) m_bEarly = false;
    }
    data.m_LastPlayer = view;
    data.m_Turn = next;
    out.turnMoved = true;
    return out;
}

// Reads the early play from m_CurrentPlay, so it must run before anything else is stored there.
void CTablePlay::TakeBackEarly(CGameData& data) {
    const tagUNITE_TYPE& early = data.m_CurrentPlay;
    if (IsDoubling(early.type)) --data.m_DoublingExp;
    KorJoinCards(data.m_Hands[1], kMaxHandCards, early.cards, early.count, true);
    KorSortCardIDs(data.m_Hands[1], kMaxHandCards);
}

// Last player and turn need no undoing, as the early branch of OnThrow returns before it sets
// them.
bool CTablePlay::OnRefused(CGameData& data) {
    if (!m_bEarly) return false;
    TakeBackEarly(data);
    data.m_CurrentPlay = m_beforeEarly;
    m_bEarly = false;
    return true;
}

void CTablePlay::OnPass(CGameData& data, int next, bool newTrick) {
    if (newTrick) {
        data.m_LastPlayer = -1;
        std::memset(&data.m_CurrentPlay, 0, sizeof data.m_CurrentPlay);
    }
    data.m_Turn = next;
}
