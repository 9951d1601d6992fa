// The offline table's state applier: the players' records at the start and under talent effects.
#include "game/modes/offline/core/CTableStateEx.h"

namespace GameOffline {

// Extends the base table state with three offline player records, held in m_dataEx and indexed by
// view rather than by chair. The start and talent handlers let the base class act first and touch
// the records only when it reports the step as applied.
CTableStateEx::CTableStateEx(CGameDataEx& data) : CTableState(data), m_dataEx(data) {}

CTableState::Outcome CTableStateEx::OnStart(const Hand& hand, int luckCard) {
    Outcome out = CTableState::OnStart(hand, luckCard);
    const auto* records = dynamic_cast<const StartRecords*>(hand.records);
    if (out.applied && records) OnRecords(records->players);
    return out;
}

CTableState::Outcome CTableStateEx::OnRecords(const tagPLAYER_INFO* records) {
    Outcome out;
    if (!records || !IsChair(m_dataEx.m_MyChair)) return Answer(out);
    // The source is ordered by chair and the destination by view.
    for (int chair = 0; chair < 3; ++chair) m_dataEx.m_Records[View(chair)] = records[chair];
    return Applied(out);
}

CTableState::Outcome CTableStateEx::OnTalent(const tagTRIGGER_TALENT& trigger) {
    Outcome out = CTableState::OnTalent(trigger);
    if (!out.applied) return out;
    tagPLAYER_INFO& r = m_dataEx.m_Records[out.view];
    ApplyEffects(trigger, out.effects, r.HP, r.RP, r.ComboWins, r.RankScore);
    return out;
}

}  // namespace GameOffline
