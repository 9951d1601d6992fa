// The offline table's state applier: the players' records at the start and under talent effects.
#include "game/modes/offline/core/CTableStateEx.h"

namespace GameOffline {

CTableStateEx::CTableStateEx(CGameDataEx& data) : CTableState(data, GAME_TYPE_OFFLINE), m_dataEx(data) {}

CTableState::Outcome CTableStateEx::OnRecords(const tagPLAYER_INFO* records) {
    Outcome out;
    if (!records || !IsChair(m_dataEx.m_MyChair)) return out;
    for (int chair = 0; chair < 3; ++chair) m_dataEx.m_Records[View(chair)] = records[chair];
    out.applied = true;
    return out;
}

CTableState::Outcome CTableStateEx::OnTalent(const tagTRIGGER_TALENT& trigger) {
    Outcome out = CTableState::OnTalent(trigger);
    if (!out.applied) return out;
    tagPLAYER_INFO& r = m_dataEx.m_Records[out.view];
    ApplyEffects(trigger, out.effects, r.HP, r.RP, r.ComboWins, r.RankScore);
    return out;
}

}  // namespace GameOffline
