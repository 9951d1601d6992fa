// The table scene's calls into its sibling widgets: the own bar at the bottom, the seat heads and their
// tip, the seats' bubbles, the waiting tip, the luck-roll reel, the stamina dialog and the room the table
// was pushed over.
#include "game/table/CGameScene.h"

#include "engine/text/LabelTTF.h"
#include "game/table/CCardManager.h"
#include "game/table/CClock.h"
#include "game/table/coach/CLayerPlayerInfo.h"
#include "game/table/dialogs/CDlgBuyHP.h"
#include "game/table/dialogs/CMenuPlayer.h"
#include "game/table/dialogs/CPlayerInfoTip.h"
#include "game/table/effects/CGameTipAni.h"
#include "game/table/effects/CRoll.h"
#include "game/table/effects/CSprBubble.h"
#include "game/table/room/CRoomScene.h"
#include "game/ui/widgets/VisibleRect.h"

namespace {

// A top seat's card back and count stand just under its head (the card rows' origin lies 76 below the head,
// the back is 39 tall at its first scale); the name goes under them so neither covers the other.
constexpr float kTopNameDrop = 76 + 20 + 16;
// An open hand lies half size 22 below the count and reaches 147 below the head, down to the side buttons
// some tables keep under the right seat: the name then goes beside the head, on the table's side, level
// with the head's upper half, since the result dialogs' upper rims reach up to its lower half.
constexpr float kBesideHeadGap = 10, kBesideHeadRise = 30;

// The reel's strip holds the thirteen faces and a repeat of the first at its top.
constexpr int kRollCells = 14;
constexpr float kRollSpeedRate = 2, kRollStart = 0, kRollTime = 1, kRollEnd = 1;

}  // namespace

void CGameScene::CreatePlayerBtn() {
    const eng::Point heads[3] = {VisibleRect::leftTop() + eng::Point(100, -90),
                                 VisibleRect::leftBottom() + eng::Point(0, 20),
                                 VisibleRect::rightTop() + eng::Point(-100, -90)};
    for (int v = 0; v < 3; ++v) {
        m_headPos[v] = heads[v];
        CMenuPlayer* head = CMenuPlayer::create(v, this, menu_selector(CGameScene::OnBtnPlayerDown),
                                                menu_selector(CGameScene::OnMenuPlayerUp));
        eng::Size size(120, 120);
        if (head) {
            m_pHeads[v] = head;
            size = head->getContentSize();
            if (v == 1) {
                head->setAnchorPoint(eng::Point(0, 0));
                // The own head shows the own seat; the touch handler opens its tip.
                head->setEnabled(false);
            }
            head->setPosition(heads[v]);
            AddMenuItem(head, 0, 0);
            if (v == 1) m_headPos[1] = heads[1] + eng::Point(size.width * 0.5f, size.height * 0.5f);
        }
        eng::LabelTTF* name = eng::LabelTTF::create("", "Arial", 24);
        if (v == 1) name->setPosition(heads[v] - eng::Point(size.width * 0.5f, 20));
        name->setVisible(v != 1);
        addChild(name, 5, kTagName0 + v);
        if (v != 1) PlaceTopName(v, false);
    }
}

void CGameScene::PlaceTopName(int view, bool underOpenHand) {
    if (view != 0 && view != 2) return;
    eng::Node* name = getChildByTag(kTagName0 + view);
    if (!name) return;
    if (!underOpenHand) {
        name->setAnchorPoint(eng::Point(0.5f, 0.5f));
        name->setPosition(m_headPos[view] - eng::Point(0, kTopNameDrop));
        return;
    }
    const float headWidth = m_pHeads[view] ? m_pHeads[view]->boundingBox().size.width : 120;
    const float aside = headWidth * 0.5f + kBesideHeadGap;
    const bool leftSeat = view == 0;
    name->setAnchorPoint(eng::Point(leftSeat ? 0.f : 1.f, 0.5f));
    name->setPosition(m_headPos[view] + eng::Point(leftSeat ? aside : -aside, kBesideHeadRise));
}

void CGameScene::CreatePlayerInfoTip() {
    m_pPlayerTip = CPlayerInfoTip::create();
}

CLayerPlayerInfo* CGameScene::CreateLayerPlayerInfo() {
    return CLayerPlayerInfo::create(m_nGameType, this);
}

void CGameScene::AddPlayerBar() {
    m_pPlayerInfo = CreateLayerPlayerInfo();
    if (!m_pPlayerInfo) return;
    const eng::Point bottom = VisibleRect::bottom();
    m_pPlayerInfo->setPosition(bottom.x - m_pPlayerInfo->getContentSize().width * 0.5f, bottom.y);
    // Under the hand (z 4): the bar's panel is as tall as the lower half of the own cards, and they must
    // stay visible and touchable over it.
    addChild(m_pPlayerInfo, kPlayerBarZ);
}

void CGameScene::EnterPlayerBar() {
    if (!m_pData) return;
    if (m_pPlayerInfo) {
        m_pPlayerInfo->CreateHP(m_pData->m_HP, m_pData->m_MaxHP);
        m_pPlayerInfo->CreateCoachInfo(&m_pData->m_Coach[1], m_pData->m_RP, m_pData->m_MaxRP);
    }
    HeadShow(1, m_pData->m_AvatarID[1]);
}

void CGameScene::BarUpdate(int hp, int rp, bool flash) {
    if (!m_pPlayerInfo) return;
    m_pPlayerInfo->UpdateHP(hp, flash);
    m_pPlayerInfo->UpdateRP(rp, flash);
}

void CGameScene::BarHPDiff(int diff, int hp) {
    if (m_pPlayerInfo) m_pPlayerInfo->CreateHPDiffAni(diff, hp);
}

void CGameScene::BarRPDiff(int diff, int rp) {
    if (m_pPlayerInfo) m_pPlayerInfo->CreateRPDiffAni(diff, rp);
}

void CGameScene::BarTalentFlash(int talentId, bool on) {
    if (m_pPlayerInfo) m_pPlayerInfo->SetTalentFlash(talentId, on);
}

void CGameScene::BarTrigger(tagTRIGGER_TALENT* trigger, int voice) {
    if (m_pPlayerInfo && trigger) m_pPlayerInfo->OnTriggerTalent(trigger, voice);
}

void CGameScene::BarUpdateGameID() {
    if (m_pPlayerInfo) m_pPlayerInfo->UpdateGameID();
}

bool CGameScene::BarTouchBegan(eng::Touch* touch, eng::Event* event) {
    if (!m_pPlayerInfo || !m_pPlayerInfo->isVisible()) return false;
    m_pPlayerInfo->onTouchBegan(touch, event);
    const eng::Point p = m_pPlayerInfo->convertTouchToNodeSpace(touch);
    const eng::Size size = m_pPlayerInfo->getContentSize();
    return p.x >= 0 && p.y >= 0 && p.x < size.width && p.y < size.height;
}

void CGameScene::BarTouchEnded(eng::Touch* touch, eng::Event* event) {
    if (m_pPlayerInfo) m_pPlayerInfo->onTouchEnded(touch, event);
}

bool CGameScene::HeadTouched(int view, eng::Touch* touch) {
    eng::MenuItem* head = m_pHeads[view];
    if (!head || !head->isVisible()) return false;
    const eng::Point p = head->convertTouchToNodeSpace(touch);
    const eng::Size size = head->getContentSize();
    return p.x >= 0 && p.y >= 0 && p.x < size.width && p.y < size.height;
}

void CGameScene::HeadShow(int view, int avatarId) {
    if (CCardManager::IsView(view) && m_pHeads[view])
        static_cast<CMenuPlayer*>(m_pHeads[view])->SetPlayerAvatar(avatarId);
}

void CGameScene::HeadMarks(int view) {
    if (!CCardManager::IsView(view) || !m_pHeads[view] || !m_pData) return;
    CMenuPlayer* head = static_cast<CMenuPlayer*>(m_pHeads[view]);
    head->SetComputer(m_pData->m_Computer[view] != 0);
    head->SetOffline(m_pData->m_Offline[view] != 0);
}

eng::Node* CGameScene::MakeBubble(int view) {
    return CSprBubble::create(view);
}

void CGameScene::ShowBubble(int view, const char* name) {
    for (int v = 0; v < 3; ++v) {
        if (view != -1 && v != view) continue;
        CSprBubble* bubble = dynamic_cast<CSprBubble*>(getChildByTag(kTagBubble0 + v));
        if (!bubble) continue;
        if (name) bubble->SetBubbleInfo(name);
        bubble->setVisible(name != nullptr);
    }
}

const char* CGameScene::BubbleInfo(int view) {
    CSprBubble* bubble = dynamic_cast<CSprBubble*>(getChildByTag(kTagBubble0 + view));
    return bubble && bubble->isVisible() ? bubble->GetBubbleInfo().c_str() : nullptr;
}

eng::Node* CGameScene::MakeWaitAni() {
    return CGameTipAni::create("g_tipani_", "g_tipani_dian", 1, 13, 0.1f, 10);
}

eng::Node* CGameScene::MakeRoll(int frame) {
    CRoll* roll = CRoll::createWithSpriteFrameName("g_rp_roll_card.png", kRollCells);
    if (!roll) return nullptr;
    roll->SetSpeedRate(kRollSpeedRate);
    roll->SetDelay(kRollStart, kRollTime, kRollEnd);
    roll->SetCallFunc(this, callfuncN_selector(CGameScene::RP_DealCard));
    roll->SetCurFrame(frame, true);
    return roll;
}

CDlgBuyHP* CGameScene::CreateBuyHPDlg() {
    return CDlgBuyHP::create(0, m_pData->m_HP, m_pData->m_MaxHP, 0);
}

CDlgBuyHP* CGameScene::GetBuyHPDlg() {
    for (CTopLayer* layer : getStack())
        if (layer->getTag() == kTagBuyHP) return dynamic_cast<CDlgBuyHP*>(layer);
    return nullptr;
}

bool CGameScene::StackBuyHPDlg() {
    CDlgBuyHP* dlg = CreateBuyHPDlg();
    if (!dlg) return false;
    dlg->setTag(kTagBuyHP);
    AddTopLayer(dlg, 1, nullptr, true);
    return true;
}

void CGameScene::RES_GetDrug(tagDRUG_INFO* offers, int n) {
    if (GetStatus() & kSessionEnded) return;
    if (CDlgBuyHP* dlg = GetBuyHPDlg()) dlg->SetDrugInfo(offers, n);
}

void CGameScene::BuyHPDlgBought(int newHp) {
    if (CDlgBuyHP* dlg = GetBuyHPDlg()) dlg->OnBuyDrugOK(newHp);
}

void CGameScene::OB_UpdateWealth(eng::Ref*) {
    if (CDlgBuyHP* dlg = GetBuyHPDlg()) dlg->OB_UpdateWealth();
}

void CGameScene::RoomUnloadResource() {
    if (m_pRoom) m_pRoom->UnloadResource();
}

void CGameScene::RoomBackToMainScene(bool immediate) {
    if (m_pRoom) m_pRoom->BackToMainScene(immediate);
}

void CGameScene::RoomConnectAgain() {
    if (m_pRoom) m_pRoom->OnSocketConnectAgain();
}
