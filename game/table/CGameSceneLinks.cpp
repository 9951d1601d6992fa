// The table scene's calls into its sibling widgets: the own bar at the bottom, the seat heads, the
// stamina dialog and the room the table was pushed over. Each call does nothing while its widget is absent.
#include "game/table/CGameScene.h"

#include "game/ui/widgets/VisibleRect.h"

void CGameScene::AddPlayerBar() {
    m_pPlayerInfo = CreateLayerPlayerInfo();
}

void CGameScene::EnterPlayerBar() {
    HeadShow(1, m_pData ? m_pData->m_AvatarID[1] : 0);
}

void CGameScene::BarUpdate(int, int, bool) {}

void CGameScene::BarHPDiff(int, int) {}

void CGameScene::BarRPDiff(int, int) {}

void CGameScene::BarTalentFlash(int, bool) {}

void CGameScene::BarTrigger(tagTRIGGER_TALENT*, int) {}

void CGameScene::BarUpdateGameID() {}

void CGameScene::HeadShow(int, int) {}

void CGameScene::HeadMarks(int, bool, bool) {}

eng::Node* CGameScene::MakeWaitAni() {
    return nullptr;
}

eng::Node* CGameScene::MakeRoll(int) {
    return nullptr;
}

CDlgBuyHP* CGameScene::CreateBuyHPDlg() {
    return nullptr;
}

CDlgBuyHP* CGameScene::GetBuyHPDlg() {
    return nullptr;
}

bool CGameScene::StackBuyHPDlg() {
    return CreateBuyHPDlg() != nullptr;
}

void CGameScene::RES_GetDrug(tagDRUG_INFO*, int) {}

void CGameScene::BuyHPDlgBought(int) {}

void CGameScene::OB_UpdateWealth(eng::Ref*) {}

void CGameScene::RoomUnloadResource() {}

void CGameScene::RoomBackToMainScene(bool) {}

void CGameScene::RoomConnectAgain() {}
