// The legacy scene base.
#include "game/legacy/base/CbBaseScene.h"

#include <cstdio>

#include "engine/actions/Action.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/Transition.h"
#include "game/legacy/base/CbSceneMakers.h"
#include "game/legacy/core/CbGameManage.h"
#include "game/legacy/core/CbGameRequest.h"
#include "game/platform/StringUtils.h"
#include "game/session/Global.h"
#include "game/table/ReliefGold.h"
#include "game/ui/IGame.h"
#include "game/ui/IGameDelegate.h"
#include "game/ui/widgets/VisibleRect.h"

namespace {

// Gives legacy scenes their common behaviour: a regular pulse to the server while on screen,
// waiting and failure dialogs, relief gold, ways back to hall or room, and floating tips. Server
// traffic goes through CbGameRequest, while wealth is copied from Global into CbGameManage for the
// legacy code. Dialog buttons and timers lead into the goto methods, which end in replaceWith, the
// one place where the scene is changed. Timers and the delayed tip belong to one stay on screen
// and are dropped in onExit.
constexpr const char* kEnterFailureKey = "EnterGameFailure";
constexpr const char* kSocketFailureKey = "SocketFailure";

}  // namespace

CbBaseScene::~CbBaseScene() = default;

void CbBaseScene::onEnter() {
    BaseScene::onEnter(kGameStatus);
    legacy::InstallSceneHost();
    schedule(schedule_selector(CbBaseScene::sendPulse), kPulseSeconds);
}

void CbBaseScene::onExit() {
    unschedule(schedule_selector(CbBaseScene::sendPulse));
    // BaseScene's exit drops every observer of this scene.
    BaseScene::onExit();
    m_pDelayedTip = nullptr;
}

void CbBaseScene::sendPulse(float) {
    CbGameRequest::instance()->SendPulse();
}

// The scene does not leave at once: the return to the hall is put on a timer, and
// gotoMainSceneTime closes the connection when it fires.
void CbBaseScene::waitingTimeout() {
    hideWaitingProcess(false);
    BaseScene::waitingTimeout();
    scheduleOnce(schedule_selector(CbBaseScene::gotoMainSceneTime), kTimeoutReturn);
}

void CbBaseScene::onResume() {
    BaseScene::onResume();
    // The scene leaves: a banner started now would be cut off by the next scene.
    if (getTimeAway() > kAwayLimit) m_bPaused = true;
}

void CbBaseScene::OB_UpdateWealth(eng::Ref* object) {
    BaseScene::OB_UpdateWealth(object);
    // Read after the base handler has run. The fields are copied one by one, so anything else held
    // in m_Wealth keeps its value.
    const tagWEALTH user = Global::instance()->GetWealth();
    tagWEALTH& held = CbGameManage::instance()->m_Wealth;
    held.Diamond = user.Diamond;
    held.Gold = user.Gold;
    held.Medal = user.Medal;
    held.Price = user.Price;
    held.LevelID = user.LevelID;
}

// Relief gold.

int CbBaseScene::checkHelpInfo(int used, ZP_HELP_INFO* terms) {
    // Answers 1 when a request was sent and 0 when no relief is due; the gold itself is not added
    // here.
    if (!table::ReliefDue(used, terms)) return 0;
    GR_AddHelpGold();
    return 1;
}

// Relief needs a value strictly below the limit: with a limit of 1000, 999 goes on to the other
// check and 1000 answers 0.
int CbBaseScene::checkHelpInfo(int value, int limit, int used, ZP_HELP_INFO* terms) {
    return value < limit ? checkHelpInfo(used, terms) : 0;
}

void CbBaseScene::GR_AddHelpGold() {
    // Zeroed first, so any field not set here goes out as zero.
    tagC_ADD_HELP_GOLD body{};
    body.UserID = Global::instance()->UserInfo->UserID;
    CbGameRequest::instance()->ProcessRequest(legacy::kSlotHelpGold, table::kMsgHelpGold, &body, sizeof body,
                                              true);
}

void CbBaseScene::NTF_AddHelpGold(const ZP_HELP_INFO& rule) {
    table::ShowReliefTip(this, rule.Amount, kReliefTipZ);
}

// What the handler calls.

void CbBaseScene::ShowWaiting(float delay, float timeout) {
    showWaitingProcess(delay, timeout, nullptr);
}

void CbBaseScene::HideWaiting() {
    hideWaitingProcess(false);
}

void CbBaseScene::ShowInformation(const std::string& text) {
    // The text is passed as an argument, not as the format, so a percent sign in it is shown as it
    // stands.
    showInfoDialog("%s", text.c_str());
}

// Mode 1 reconnects without asking. Any other mode lets the player choose: OK reconnects, Cancel
// goes to the hall.
void CbBaseScene::onReconnFailure(int mode) {
    if (mode == 1) {
        startReconnection();
        return;
    }
    showMustDialog(StringUtils::getStringByKey(kSocketFailureKey),
                   static_cast<SEL_DialogHandler>(&CbBaseScene::onOk),
                   static_cast<SEL_DialogHandler>(&CbBaseScene::onCancel), false);
}

void CbBaseScene::startReconnection() {
    showWaitingProcess(kReconnectDelay, kReconnectTimeout, kReconnecting);
    CbGameRequest::instance()->Reconnection();
}

void CbBaseScene::onOk(eng::Ref*, unsigned int) {
    startReconnection();
}

void CbBaseScene::onRoomClose() {
    char text[128];
    // kRoomClosed is a format that takes the player's HP; a result over 127 characters is cut to
    // fit.
    std::snprintf(text, sizeof text, kRoomClosed, CbGameManage::instance()->m_MyPlayer.HP);
    showMustDialog(text, static_cast<SEL_DialogHandler>(&CbBaseScene::gotoRoomScene), nullptr, false);
}

void CbBaseScene::onDialogToMain() {
    onDialogToMainMsg(StringUtils::getStringByKey(kEnterFailureKey));
}

void CbBaseScene::onDialogToMainMsg(const char* text) {
    showMustDialog(text, static_cast<SEL_DialogHandler>(&CbBaseScene::gotoMainScene), nullptr, false);
}

void CbBaseScene::onDialogToRoom() {
    showMustDialog(StringUtils::getStringByKey(kEnterFailureKey),
                   static_cast<SEL_DialogHandler>(static_cast<void (CbBaseScene::*)(eng::Ref*, unsigned int)>(
                       &CbBaseScene::gotoRoomScene)),
                   nullptr, false);
}

// The ways back.

void CbBaseScene::replaceWith(eng::Scene* next, bool immediate) {
    // With no next scene the current one keeps running, so callers can pass on a failed creation
    // unchecked.
    if (!next) return;
    if (immediate)
        eng::Director::getInstance()->replaceScene(next);
    else
        eng::Director::getInstance()->replaceScene(eng::TransitionSlideInL::create(kSlideSeconds, next));
}

namespace {

// Null when no factory is installed or it cannot make the hall; both cases are logged here.
eng::Scene* Hall() {
    IGameDelegate* factory = IGame::get()->m_pGameDelegate;
    eng::Scene* hall = factory ? factory->getMainScene(false) : nullptr;
    if (!hall) eng::log("CbBaseScene: no hall to go back to");
    return hall;
}

}  // namespace

void CbBaseScene::gotoMainSceneTime(float) {
    CbGameRequest::instance()->Disconnect();
    // The hall would otherwise enter the user's current mode again on its own.
    Global::instance()->AutoEntered = true;
    replaceWith(Hall(), false);
}

// Unlike the timed return, this leaves the connection and AutoEntered as they are.
void CbBaseScene::gotoMainScene(eng::Ref*, unsigned int) {
    replaceWith(Hall(), false);
}

void CbBaseScene::onCancel(eng::Ref* sender, unsigned int how) {
    gotoMainScene(sender, how);
}

void CbBaseScene::gotoRoomScene(eng::Ref*, unsigned int) {
    replaceWith(legacy::MakeRoomScene(), false);
}

void CbBaseScene::gotoRoomScene(float) {
    replaceWith(legacy::MakeRoomScene(), true);
}

// Floating tips.

void CbBaseScene::floatTip(eng::Node* tip) {
    const eng::Rect visible = VisibleRect::getVisibleRect();
    // The steps run one after another: the tip rises to a point kTipBelowTop under the visible
    // top, fades, and then removes itself from the scene.
    tip->runAction(eng::Sequence::create(
        eng::MoveTo::create(kTipRise, eng::Point(visible.getMidX(), visible.getMaxY() - kTipBelowTop)),
        eng::FadeOut::create(kTipFade), eng::RemoveSelf::create(true), nullptr));
}

void CbBaseScene::createUpTip(eng::Node* tip) {
    if (!tip) return;
    // Without cascading, the fade would change the tip's own opacity and leave its children fully
    // visible.
    tip->setCascadeOpacityEnabled(true);
    tip->setAnchorPoint(eng::Point(0.5f, 0.5f));
    tip->setPosition(VisibleRect::center());
    addChild(tip, kTipZ);
    floatTip(tip);
}

void CbBaseScene::createUpTip2(eng::Node* tip, float delay) {
    if (!tip) return;
    tip->setCascadeOpacityEnabled(true);
    tip->setAnchorPoint(eng::Point(0.5f, 0.5f));
    tip->setPosition(VisibleRect::center());
    // Hidden but already a child, so the scene keeps it alive and its actions can run during the
    // delay.
    tip->setVisible(false);
    addChild(tip, kDelayedTipZ);
    m_pDelayedTip = tip;
    // Each tip waits on its own timer, so a second delayed tip does not take the first one's place.
    tip->runAction(eng::Sequence::create(eng::DelayTime::create(delay), eng::Show::create(),
                                         eng::CallFunc::create([this, tip] {
                                             // Only the newest delayed tip is remembered. If B is
                                             // added while A waits, A's timer leaves the pointer
                                             // on B and still floats A.
                                             if (m_pDelayedTip == tip) m_pDelayedTip = nullptr;
                                             floatTip(tip);
                                         }),
                                         nullptr));
}
