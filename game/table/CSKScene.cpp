// The connection-aware scene base.
#include "game/table/CSKScene.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "game/platform/Charset.h"
#include "game/platform/MobClickCppHelp.h"
#include "game/platform/StringUtils.h"
#include "game/session/Global.h"
#include "game/table/CGameNotify.h"
#include "game/table/CGameRequest.h"
#include "game/table/CGameResponse.h"
#include "game/table/GameRecords.h"
#include "game/table/ReliefGold.h"
#include "game/ui/CCommonTip.h"
#include "game/ui/DamagedFilesScene.h"
#include "game/ui/widgets/CRichColorLabel.h"

CSKScene::CSKScene(enGAME_TYPE type) : m_nGameType(type) {}

eng::Scene* CSKScene::SceneOf(CSKScene* layer, bool built) {
    if (!layer) return nullptr;
    if (!built) {
        const bool damaged = layer->ResourcesDamaged();
        delete layer;
        // The player is told that the files are damaged rather than left where nothing happens.
        return damaged ? DamagedFilesScene::scene() : nullptr;
    }
    layer->autorelease();
    return InScene(layer);
}

bool CSKScene::init() {
    if (!BaseScene::init()) return false;
    LoadResource();
    if (m_resources.damaged()) {
        m_resources.logDamage();
        UnloadResource();
        return false;
    }
    return true;
}

void CSKScene::onEnter() {
    BaseScene::onEnter(static_cast<int>(m_nGameType));
    CGameRequest::instance()->SetCurScene(this);
    CloseAllLayer(true);
}

void CSKScene::onExit() {
    BaseScene::onExit();
    if (CGameRequest::instance()->GetCurScene() == this) CGameRequest::instance()->SetCurScene(nullptr);
    if (m_bLeaving) UnloadResource();
}

void CSKScene::onResume() {
    BaseScene::onResume();
    // Chat and cup notices stay queued: the scene is about to leave.
    m_bPaused = true;
    scheduleOnce(schedule_selector(CSKScene::ResumeFromBackground), kResumeReturn);
}

void CSKScene::waitingTimeout() {
    BaseScene::waitingTimeout();
    CGameResponse::instance()->Reset();
    CGameRequest::instance()->Reset();
    scheduleOnce(schedule_selector(CSKScene::waitingTimeoutReturn), kTimeoutReturn);
}

void CSKScene::ResumeFromBackground(float) {
    BackToMainScene(true);
}

void CSKScene::waitingTimeoutReturn(float) {
    // No reply or push came since the link was lost: the overlay ran out behind the reconnection.
    if (CGameNotify::LostLinkCount() > 0) EndLostLink(kNetworkToast);
    BackToMainScene(false);
}

void CSKScene::EndLostLink(const char* notice, bool keepStatus) {
    eng::log("CSKScene: the link to the server of mode %d is lost; the mode ends, the hall follows",
             static_cast<int>(m_nGameType));
    Global* g = Global::instance();
    if (g->UserInfo && !keepStatus) g->UserInfo->GameStatus = 0;
    if (CGameNotify* notify = shareGameNotify()) {
        notify->SetGameScene(nullptr);
        notify->SetRoomScene(nullptr);
        notify->NotifyEnable(false);
        notify->ClearRequests();
    }
    CGameNotify::SetLostLinkCount(0);
    CGameResponse::instance()->Reset();
    CGameRequest::instance()->Reset();
    // Disconnects and destroys the client: nothing retries behind the hall's back.
    CGameRequest::instance()->Init(nullptr);
    g->HallNotice = notice ? notice : "";
}

void CSKScene::OnReconnectOK(eng::Ref*, unsigned int) {
    BackToMainScene(true);
}

void CSKScene::OnSocketClose(eng::Ref*, unsigned int) {
    BackToMainScene(false);
}

void CSKScene::OnLostLinkClose(eng::Ref* sender, unsigned int button) {
    // The player gave the mode up: the hall lets them into any mode.
    if (Global::instance()->UserInfo) Global::instance()->UserInfo->GameStatus = 0;
    OnSocketClose(sender, button);
}

void CSKScene::OB_CupInfo(eng::Ref* object) {
    BaseScene::OB_CupInfo(object);
}

void CSKScene::SetPulseTime(int seconds) {
    m_nPulseTime = seconds;
    unschedule(schedule_selector(CSKScene::SendPulse));
    if (seconds <= 0) return;
    SendPulse(0);
    schedule(schedule_selector(CSKScene::SendPulse), kPulseSeconds);
}

void CSKScene::SendPulse(float) {
    CGameRequest::instance()->SendPulse();
}

int CSKScene::checkHelpInfo(int times, tagHELP_INFO* info) {
    if (!table::ReliefDue(times, info)) return 0;
    GR_AddHelpGold();
    return 1;
}

int CSKScene::checkHelpInfo(int a, int b, int times, tagHELP_INFO* info) {
    return a < b ? checkHelpInfo(times, info) : 0;
}

void CSKScene::GR_AddHelpGold() {
    tagC_ADD_HELP_GOLD body{};
    body.UserID = Global::instance()->UserInfo->UserID;
    CGameRequest::instance()->ProcessRequest(table::kWaitHelpGold, table::kMsgHelpGold, &body, sizeof body);
}

void CSKScene::RES_AddHelpGold(tagADD_HELP_GOLD* gold, tagHELP_INFO* info) {
    if (!gold || !info) return;
    Global::instance()->UpdateWealth(0, gold->Gold, 0);
    table::ShowReliefTip(this, info->Amount, 200000);
    playWealthSound(info->Amount, 0, 0);
}

void CSKScene::GR_GetWealth() {
    tagC_GET_WEALTH body{};
    body.UserID = Global::instance()->UserInfo->UserID;
    CGameRequest::instance()->ProcessRequest(table::kWaitWealth, table::kMsgWealth, &body, sizeof body);
}

void CSKScene::RES_GetWealth(tagWEALTH* wealth) {
    if (wealth) Global::instance()->SetWealth(wealth);
}

int CSKScene::NTF_ResponseFailed(int, int, void*, int) {
    return 0;
}

void CSKScene::OnReconnectFailed(int stage) {
    if (stage == 1) {
        showWaitingProcess(0.1f, 5.0f, kReconnecting);
        CGameRequest::instance()->Reconnection();
        return;
    }
    // Either answer leaves the mode: its link ends now. The user's game status stays for the first
    // answer, which has the hall enter the mode again (a new connection); the second gives the mode up.
    EndLostLink(nullptr, true);
    showMustDialog(StringUtils::getStringByKey("SocketFailure"),
                   static_cast<SEL_DialogHandler>(&CSKScene::OnReconnectOK),
                   static_cast<SEL_DialogHandler>(&CSKScene::OnLostLinkClose), false);
}
