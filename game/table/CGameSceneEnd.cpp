// The table scene's end of a hand, talent triggers, stamina purchase, giving up, leaving the table and the
// handling of failed replies.
#include "game/table/CGameScene.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/Transition.h"
#include "game/platform/AudioEngine.h"
#include "game/platform/StringUtils.h"
#include "game/rules/KorCards.h"
#include "game/session/Global.h"
#include "game/table/CCardManager.h"
#include "game/table/CClock.h"
#include "game/table/CDlgGameResult.h"
#include "game/table/CGameNotify.h"
#include "game/table/CGameRequest.h"
#include "game/table/CLayerGameInfo.h"
#include "game/ui/IGame.h"
#include "game/ui/Toast.h"

namespace {

constexpr float kToastSeconds = 2.5f;
constexpr float kHallSlide = 0.2f;

}  // namespace

bool table::HoldsConversions(const char* text, const char* kinds) {
    if (!text || !kinds) return false;
    const char* want = kinds;
    for (const char* p = text; *p; ++p) {
        if (*p != '%') continue;
        ++p;
        if (*p == '%') continue;
        while (*p && std::strchr("-+ #0", *p)) ++p;
        while (std::isdigit(static_cast<unsigned char>(*p))) ++p;
        if (*p == '.') {
            ++p;
            while (std::isdigit(static_cast<unsigned char>(*p))) ++p;
        }
        // Only a plain conversion of the kind handed over at that place matches: an int for 'd', a text
        // for 's'; a length, a '*' or any other kind would read what was never handed over.
        const bool isInt = *p == 'd' || *p == 'i';
        const bool isText = *p == 's';
        if (!*want || !((*want == 'd' && isInt) || (*want == 's' && isText))) return false;
        ++want;
    }
    return *want == 0;
}

bool table::HoldsOneIntPlaceholder(const char* text) {
    return HoldsConversions(text, "d");
}

std::string table::FormatIntText(const char* text, int value, const char* word) {
    if (!word || !table::HoldsConversions(text, "ds")) return text ? text : "";
    char out[512];
    std::snprintf(out, sizeof out, text, value, word);
    return out;
}

std::string table::FormatOneInt(const char* text, int value) {
    if (!table::HoldsOneIntPlaceholder(text)) return text ? text : "";
    char out[512];
    std::snprintf(out, sizeof out, text, value);
    return out;
}

void CGameScene::NTF_GameWin(bool win, int hpChange, int, int hp, int rp, int rankScore, int comboWins,
                             int (*cards)[kMaxHandCards], bool sound) {
    const CTableState::ModeRecords* records = TakeEntryRecords();
    if (!(GetStatus() & kRunning)) return;
    unschedule(schedule_selector(CGameScene::DE_DealBegin));
    m_bDealDue = false;
    unschedule(schedule_selector(CGameScene::DE_DealCards));
    unschedule(schedule_selector(CGameScene::StartThrowCards));
    unschedule(schedule_selector(CGameScene::OnPlayerOffline));
    if (m_nDealSound) AudioEngine::shareAudioEngine()->stopEffect(m_nDealSound);
    m_nDealSound = 0;
    // A mode that ended its session before it ends the hand keeps that bit: the end is then shown
    // without a result dialog. The own seat's auto-play ends with the hand.
    CTableState::HandEnd end = CTableState::HandEndOf(hp, rp, rankScore, comboWins, cards);
    end.records = records;
    const CTableState::Outcome o = m_pState->OnHandEnd(end);
    RP_Reset();
    BTN_ShowAuctionButtons(false);
    BTN_ShowRobButtons(false);
    BTN_ShowThrowButtons(false);
    HeadMarks(1);
    CloseLayerByTag(kTagComputer);
    KillTimer();
    BarTalentFlash(0, false);
    DrawHandEnd(o, win, hpChange, sound);
}

void CGameScene::DrawHandEnd(const CTableState::Outcome& o, bool win, int hpChange, bool sound) {
    const CGameData& d = *m_pData;
    UpdatePlayerInfo(1, d.m_HP, d.m_RP, d.m_RankScore, d.m_ComboWins, true, true);
    if (o.handsShown) {
        for (int c = 0; c < 3; ++c) {
            const int v = Index(c);
            if (v < 0 || v == 1) continue;
            m_pCards->ShowHandCards(v, true);
            m_pCards->SetHandCards(v, o.hands[v], o.handCounts[v]);
            PlaceTopName(v, o.handCounts[v] > 0);
            // A seat that played out keeps its last play on the table.
            if (o.handCounts[v] > 0) ClearPlay(v);
        }
    }
    if (hpChange != 0) BarHPDiff(hpChange, d.m_HP);
    if (o.figures.rpChanged) BarRPDiff(o.figures.rpShown, d.m_RP);
    if (sound) PlayGameSound(win ? "game_win" : "game_lose", -1, false);
    if (GetStatus() & kSessionEnded) return;
    CloseAllLayer(true);
    if (CDlgGameResult* dlg = CreateGameWinDlg()) {
        dlg->setTag(kTagResult);
        AddTopLayer(dlg, 1, nullptr, true);
        dlg->LockLayer(true);
    }
}

CDlgGameResult* CGameScene::GetGameWinDlg() {
    for (CTopLayer* layer : getStack())
        if (layer->getTag() == kTagResult) return dynamic_cast<CDlgGameResult*>(layer);
    return nullptr;
}

bool CGameScene::GR_Continue() {
    if (GetStatus() & kRunning) return false;
    CloseAllLayer(true);
    return true;
}

void CGameScene::NTF_TriggerTalent(tagTRIGGER_TALENT* trigger) {
    if (!trigger) return;
    const CTableState::Outcome o = m_pState->OnTalent(*trigger);
    if (o.applied) DrawTalent(o, trigger);
}

void CGameScene::DrawTalent(const CTableState::Outcome& o, tagTRIGGER_TALENT* trigger) {
    BarTrigger(trigger, m_pData->m_Voice[o.view]);
    if (o.effects > 0)
        UpdatePlayerInfo(o.view, m_pData->m_HP, m_pData->m_RP, m_pData->m_RankScore, m_pData->m_ComboWins,
                         false, false);
}

int CGameScene::GR_GiveUp() {
    return (GetStatus() & kRunning) ? 1 : 0;
}

void CGameScene::OnBtnGiveUp(eng::Ref* sender) {
    if (sender) AudioEngine::shareAudioEngine()->playPressEffect();
    GR_GiveUp();
}

bool CGameScene::GR_GetDrug() {
    if (GetStatus() & (kRunning | kSessionEnded)) return false;
    if (GetBuyHPDlg()) return true;
    return StackBuyHPDlg();
}

void CGameScene::RES_BuyDrug(int newHp) {
    BarHPDiff(newHp - m_pData->m_HP, newHp);
    m_pData->m_HP = newHp;
    UpdatePlayerInfo(1, m_pData->m_HP, m_pData->m_RP, m_pData->m_RankScore, m_pData->m_ComboWins, true, true);
    const char* text = StringUtils::getStringByKey("Game_AddHp_Success");
    if (!table::HoldsOneIntPlaceholder(text))
        eng::log("CGameScene: \"Game_AddHp_Success\" shown unformatted");
    Toast::show(table::FormatOneInt(text, newHp).c_str(), kToastSeconds, this);
    PlayGameSound("get_hp", -1, false);
    BuyHPDlgBought(newHp);
}

void CGameScene::OnBtnGameLeave(eng::Ref* sender) {
    if (GetStatus() & kDealing) return;
    if (sender) AudioEngine::shareAudioEngine()->playPressEffect();
    OnGameLeave();
}

bool CGameScene::baseKeyBackClicked() {
    OnBtnGameLeave(nullptr);
    return true;
}

void CGameScene::GR_LogoutRoom() {
    tagC_LOGOUT_ROOM body{};
    body.UserID = GetMyUserID();
    CGameRequest::instance()->ProcessRequest(table::kWaitLogout, table::kMsgLogout, &body, sizeof body);
}

void CGameScene::RES_LogoutRoom() {
    SetLeaving(true);
    if (Global::instance()->UserInfo) Global::instance()->UserInfo->GameStatus = 0;
    RoomUnloadResource();
    BackToMainScene(false);
}

void CGameScene::BackToMainScene(bool immediate) {
    // The hall follows whichever way the table ends (a lost link, a time-out, the back from the
    // background): what the table and the room under it loaded goes with them.
    SetLeaving(true);
    RoomUnloadResource();
    if (CGameNotify* notify = shareGameNotify())
        if (notify->GetGameScene() == this) notify->SetGameScene(nullptr);
    if (m_pRoom) {
        // The pop and the room's own switch land in the same frame: the room never enters again.
        eng::Director::getInstance()->popScene();
        RoomBackToMainScene(immediate);
        return;
    }
    IGameDelegate* factory = IGame::get()->m_pGameDelegate;
    eng::Scene* hall = factory ? factory->getMainScene(false) : nullptr;
    if (!hall) return;
    eng::Scene* slide = eng::TransitionSlideInL::create(kHallSlide, hall);
    eng::Director::getInstance()->replaceScene(slide ? slide : hall);
}

void CGameScene::OnSocketConnectAgain() {
    if (CGameNotify* notify = shareGameNotify())
        if (notify->GetGameScene() == this) notify->SetGameScene(nullptr);
    if (!m_pRoom) return;
    eng::Director::getInstance()->popScene();
    RoomConnectAgain();
}

int CGameScene::NTF_ResponseFailed(int waitId, int result, void* body, int len) {
    if (waitId >= table::kWaitRoomFirst && waitId <= table::kWaitRoomLast) return 1;
    if (int handled = CSKScene::NTF_ResponseFailed(waitId, result, body, len)) return handled;
    if (table::SendsBackToRoom(result)) {
        eng::log("CGameScene%s", "玩家不存在, 或者房间繁忙, 刷新至房间场景");
        OnSocketConnectAgain();
        return 1;
    }
    const bool running = (GetStatus() & kRunning) != 0;
    if (!running && (waitId == table::kWaitStart || waitId == table::kWaitAuction ||
                     waitId == table::kWaitThrow || waitId == table::kWaitGiveUp))
        return 1;
    if ((GetStatus() & kSessionEnded) && waitId > table::kWaitRoomLast) return 1;
    // A refused own play or pass: the shown play goes back into the hand and the turn is the own seat's
    // again; without the clock and the buttons back nothing would ever move it.
    if (running && waitId == table::kWaitThrow) {
        const CTableState::Outcome o = m_pState->OnRefused();
        if (o.applied) {
            DrawRefused(o);
            return 1;
        }
    }
    return 0;
}

void CGameScene::DrawRefused(const CTableState::Outcome& o) {
    if (o.play.restored) {
        ClearPlay(1);
        m_pCards->SetHandCards(1, m_pData->m_Hands[1], kMaxHandCards);
        m_pGameInfo->SetDouble(m_pData->m_Multiplier, m_pData->m_DoublingExp);
    }
    DrawTurn(o);
}
