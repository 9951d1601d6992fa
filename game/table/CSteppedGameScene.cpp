// The stepped table's clocks.
#include "game/table/CSteppedGameScene.h"

#include "game/rules/CGameData.h"
#include "game/table/CCardManager.h"

void CSteppedGameScene::SetTimer(int view, int seconds, bool) {
    CGameScene::SetTimer(view, seconds, false);
}

void CSteppedGameScene::OnTimerUp(eng::Ref* sender) {
    const int turn = m_pData->m_Turn;
    if (turn < 0 || m_pCards->GetCardsCount(turn) == 0) return;
    if (turn != 1) {
        // The base arms the 3 s repeat before the step, so that the step's pushes, which start the next
        // clock, cancel it: it stays only when the step moved nothing.
        CGameScene::OnTimerUp(sender);
        GR_NextSetp();
        return;
    }
    if (m_pData->ValidateMustThrow()) CGameScene::OnTimerUp(sender);
}

void CSteppedGameScene::OnPlayerOffline(float) {
    if (!(GetStatus() & kRunning) || m_pData->m_Turn == 1) return;
    GR_NextSetp();
}
