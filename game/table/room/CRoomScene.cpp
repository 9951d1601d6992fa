// The room scene base.
#include "game/table/room/CRoomScene.h"

#include <cstdio>
#include <utility>

#include "engine/actions/Action.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/Transition.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"
#include "engine/services/UserDefault.h"
#include "game/platform/AudioEngine.h"
#include "game/session/CMfRequest.h"
#include "game/session/Global.h"
#include "game/table/CGameNotify.h"
#include "game/table/CGameRequest.h"
#include "game/table/CGameResponse.h"
#include "game/table/GameModes.h"
#include "game/table/GameRecords.h"
#include "game/table/coach/CMenuCoachBoard.h"
#include "game/table/dialogs/CDlgSetCoach.h"
#include "game/ui/BaseLayer.h"
#include "game/ui/IGame.h"
#include "game/ui/UiButton.h"
#include "game/ui/widgets/VisibleRect.h"

namespace {

// Carries a room from its first login to the return to the hall. init builds the fixed picture,
// and onEnter registers the room with the mode's notification object and logs in if that is still
// to be done. Replies come back through the RES_ methods, which set the user's game status and
// start the next step. Leaving by the back key is a round trip: the logout is sent, and its reply
// calls BackToMainScene. The registration is shared state, so the code clears it just when it
// still points at this room.
const char* const kSheets[] = {"g_common.plist", "g_room.plist", "top.plist"};

}  // namespace

eng::Action* CreateStartBtnAction() {
    // One round lasts 3 + 0.2 + 0.4 + 0.2 = 3.8 s. The middle turn covers 10 degrees against 5 for
    // the others, so its double time keeps the speed even. Ending at 0 lets the next round start
    // upright.
    return eng::RepeatForever::create(eng::Sequence::create(
        eng::DelayTime::create(3.0f), eng::RotateTo::create(0.2f, 5.0f), eng::RotateTo::create(0.4f, -5.0f),
        eng::RotateTo::create(0.2f, 0.0f), nullptr));
}

CRoomScene::CRoomScene(enGAME_TYPE type, std::vector<std::string> modeSheets)
    : CSKScene(type), m_ModeSheets(std::move(modeSheets)) {}

CRoomScene::~CRoomScene() {
    // Uses the stored pointer because shareGameNotify comes from the derived class, whose part of
    // the object is already gone here. The comparison leaves a newer room's registration alone.
    if (m_pRegistered && m_pRegistered->GetRoomScene() == this) m_pRegistered->SetRoomScene(nullptr);
}

const char* CRoomScene::CoachKey(enGAME_TYPE type) {
    const GameMode* mode = findGameMode(type);
    // A type without a row, or a row without a key, shares the default key and so shares one
    // stored coach choice.
    return mode && mode->coachKey ? mode->coachKey : "DefaultCoachID_LS";
}

void CRoomScene::LoadResource() {
    for (const char* sheet : kSheets) eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
    for (const std::string& sheet : m_ModeSheets) Resources().sheet(sheet);
}

void CRoomScene::UnloadResource() {
    for (const std::string& sheet : m_ModeSheets)
        eng::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(sheet);
    for (const char* sheet : kSheets) eng::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(sheet);
}

MyTableViewCell* CRoomScene::EmptyCell(MyTableView* table) {
    MyTableViewCell* cell = table ? table->dequeueCell() : nullptr;
    if (!cell) return MyTableViewCell::create();
    // A cell given back still holds the card of its previous row. Left in, it would lie under the
    // new card, and ShownItem could find it by its tag.
    cell->removeAllChildrenWithCleanup(true);
    return cell;
}

void CRoomScene::SendRequest(int waitId, int msgId, const void* body, int size) {
    CGameRequest::instance()->ProcessRequest(waitId, msgId, const_cast<void*>(body), size);
}

eng::Node* CRoomScene::AddButton(const char* frame, eng::SEL_MenuHandler action, int tag,
                                 const eng::Point& at) {
    eng::MenuItemSprite* button = ui::makeButton(frame, this, action);
    // makeButton gives null when it cannot build the button; callers then get null and the menu
    // stays unchanged.
    if (!button) return nullptr;
    button->setPosition(at);
    AddMenuItem(button, 1, tag);
    return button;
}

bool CRoomScene::init() {
    if (!CSKScene::init()) return false;
    // The falling cards hang on the background, so without the picture there are none, and the
    // room still opens.
    if (eng::Sprite* background = eng::Sprite::create("room_bg.png")) {
        background->setPosition(VisibleRect::center());
        addChild(background, -2);
        CardDrop(background, "");
    }
    if (CMainTopLayer* bar = CMainTopLayer::create(this, false)) addChild(bar, 1, kTagTopBar);

    eng::Sprite* table = eng::Sprite::createWithSpriteFrameNameOrEmpty("g_room_table_back.png");
    table->setScaleX(Global::getScaleX());
    table->setPosition(VisibleRect::center() + eng::Point(0, kTableRaise));
    addChild(table, 0, kTagCenterBg);

    char title[48];
    std::snprintf(title, sizeof title, "g_room_title_%d.png", static_cast<int>(m_nGameType));
    eng::Sprite* caption = eng::Sprite::createWithSpriteFrameNameOrEmpty(title);
    // Placed from the table picture, not from the screen: 30 + 155 puts the title 185 above the
    // visible centre, and moving the table moves the title with it.
    caption->setPosition(table->getPosition() + eng::Point(0, kTitleAbove));
    addChild(caption, 1);

    CMenuCoachBoard* board = CMenuCoachBoard::create(this, menu_selector(CRoomScene::OnBtnCoach));
    // The one part of the picture the room cannot do without: init fails here, while a missing
    // background or top bar is passed over.
    if (!board) return false;
    board->setAnchorPoint(eng::Point(0, 1));
    // The anchor is the board's top left corner, so its top edge lies at 30 - 225 = -195 from the
    // visible centre.
    board->setPosition(eng::Point(VisibleRect::left().x + kBoardLeft, table->getPositionY() - kBoardBelow));
    AddMenuItem(board, 0, kTagCoachBtn);
    return true;
}

void CRoomScene::onEnter() {
    CSKScene::onEnter();
    // Done at every entry, not just the first, because OnSocketConnectAgain may have cleared the
    // registration. The pointer is kept for the destructor, and the room registers before it sends
    // its login, so that the reply can find it.
    m_pRegistered = shareGameNotify();
    if (m_pRegistered) m_pRegistered->SetRoomScene(this);
    AudioEngine::shareAudioEngine()->playBgMusic(1);
    // A table popping back finds the room logged in already.
    if (!m_bLoggedIn) GR_LoginRoom();
    UpdateTopPlayerInfo();
}

void CRoomScene::onExit() {
    CSKScene::onExit();
}

void CRoomScene::keyBackClicked() {
    // The scene does not change yet: the room stays up until RES_LogoutRoom runs.
    GR_LogoutRoom();
}

eng::Node* CRoomScene::GetCenterBg() {
    return getChildByTag(kTagCenterBg);
}

eng::MenuItem* CRoomScene::GetCoachBtn() {
    return MenuItem(kTagCoachBtn);
}

CMainTopLayer* CRoomScene::GetTopBar() {
    return dynamic_cast<CMainTopLayer*>(getChildByTag(kTagTopBar));
}

void CRoomScene::DlgSetCoachSave(tagCOACH_INFO* coach) {
    SetCurCoach(coach);
}

void CRoomScene::DlgSetCoachStart(tagCOACH_INFO* coach) {
    DlgSetCoachSave(coach);
}

void CRoomScene::SetCurCoach(tagCOACH_INFO* coach) {
    if (!coach) return;
    // The choice is written under the mode's key first and then shown on the board, so it is kept
    // even if the board is not found. A null coach changes neither.
    eng::UserDefault::getInstance().setIntegerForKey(CoachKey(m_nGameType), coach->CoachID);
    if (CMenuCoachBoard* board = dynamic_cast<CMenuCoachBoard*>(GetCoachBtn())) board->SetCoachInfo(coach);
}

void CRoomScene::UpdateTopPlayerInfo() {
    if (CMainTopLayer* bar = GetTopBar()) bar->UpdatePlayerInfo(nullptr);
}

CDlgSetCoach* CRoomScene::GetSetCoachDlg() {
    // A dialog playing its exit is off the stack already and takes nothing more.
    for (CTopLayer* layer : getStack())
        if (layer->getTag() == kTagSetCoach)
            if (CDlgSetCoach* dialog = dynamic_cast<CDlgSetCoach*>(layer)) return dialog;
    return nullptr;
}

void CRoomScene::OpenSetCoachDlg(int unlocked, int total, int coachId, tagCOACH_INFO* coaches, int n) {
    CDlgSetCoach* dialog = GetSetCoachDlg();
    // A dialog that is already open is filled again instead of a second one being stacked over it.
    if (!dialog) {
        dialog = CDlgSetCoach::create(this, m_nGameType);
        if (!dialog) return;
        AddTopLayer(dialog, kEntrancePop, nullptr, true);
        dialog->setTag(kTagSetCoach);
    }
    dialog->SetGrid(unlocked, total);
    dialog->SetCoachInfos(coaches, n);
    dialog->SetCurCoachID(coachId);
}

void CRoomScene::MainTopLayerListener_onHead() {
    if (IGameDelegate* f = IGame::get()->m_pGameDelegate)
        AddTopLayer(f->getRoleLayer(FROM_TYPE_GAME_ROOM), kEntrancePop, nullptr, true);
}

void CRoomScene::MainTopLayerListener_onAddDiamond() {
    if (IGameDelegate* f = IGame::get()->m_pGameDelegate)
        AddTopLayer(f->getPayLayer(), kEntranceSlide, nullptr, true);
}

void CRoomScene::MainTopLayerListener_onAddMedal() {
    if (IGameDelegate* f = IGame::get()->m_pGameDelegate)
        AddTopLayer(f->getShopLayer(SHOP_TYPE_MEDAL), kEntranceSlide, nullptr, true);
}

void CRoomScene::MainTopLayerListener_onAddGold() {
    if (IGameDelegate* f = IGame::get()->m_pGameDelegate)
        AddTopLayer(f->getShopLayer(SHOP_TYPE_GOLD), kEntranceSlide, nullptr, true);
}

void CRoomScene::MainTopLayerListener_onFirstPay() {
    if (IGameDelegate* f = IGame::get()->m_pGameDelegate)
        AddTopLayer(f->getFirstPayLayer(this), kEntrancePop, nullptr, true);
}

void CRoomScene::MainTopLayerListener_onBack() {
    keyBackClicked();
}

void CRoomScene::GR_LoginRoom() {
    unsigned char body[CMfRequest::kLoginBodySize];
    CMfRequest::buildLoginBody(body);
    CGameRequest::instance()->ProcessRequest(table::kWaitLogin, table::kMsgLogin, body, sizeof body);
}

void CRoomScene::RES_LoginRoom(void*, int) {
    // The status holds the mode's number while the user is in the room; RES_LogoutRoom sets it
    // back to 0.
    Global::instance()->UserInfo->GameStatus = static_cast<int>(m_nGameType);
    m_bLoggedIn = true;
    GR_GetWealth();
}

void CRoomScene::GR_LogoutRoom() {
    tagC_LOGOUT_ROOM body{};
    // The body starts zero-filled, so any field not set here goes out as 0 and not as stray
    // memory.
    body.UserID = Global::instance()->UserInfo->UserID;
    CGameRequest::instance()->ProcessRequest(table::kWaitLogout, table::kMsgLogout, &body, sizeof body);
}

void CRoomScene::RES_LogoutRoom() {
    SetLeaving(true);
    Global::instance()->UserInfo->GameStatus = 0;
    // false asks for the slide and also leaves AutoEntered true, so the hall does not go straight
    // back into the mode the user has just left.
    BackToMainScene(false);
}

int CRoomScene::NTF_ResponseFailed(int waitId, int result, void* body, int len) {
    // This test comes before the base class is asked, so a table request's failure gets none of
    // the room's or the base's handling.
    if (waitId > table::kWaitRoomLast) return 1;
    // The base gets the first say on room requests, and its non-zero answer is passed on
    // unchanged; the two results below are looked at only if it declines.
    if (int handled = CSKScene::NTF_ResponseFailed(waitId, result, body, len)) return handled;
    if (result == table::kResultRoomBusy || result == table::kResultNoPlayer) {
        eng::log("CRoomScene%s", kBusyText);
        OnSocketConnectAgain();
        return 1;
    }
    return 0;
}

void CRoomScene::OnSocketConnectAgain() {
    // m_bLoggedIn is left as it is here, so a plain re-entry after this does not send a login by
    // itself.
    if (CGameNotify* notify = shareGameNotify())
        if (notify->GetRoomScene() == this) notify->SetRoomScene(nullptr);
    CGameResponse::instance()->Reset();
    CGameRequest::instance()->Reset();
}

void CRoomScene::BackToMainScene(bool immediate) {
    // The hall follows whichever way the room ends: its sheets go at its exit.
    SetLeaving(true);
    // The room takes itself off the notification object and switches that off before the
    // connection is dropped, so that nothing arriving during the disconnect is sent to a scene on
    // its way out. The request and response states are reset after the connection has gone.
    if (CGameNotify* notify = shareGameNotify()) {
        if (notify->GetRoomScene() == this) notify->SetRoomScene(nullptr);
        notify->NotifyEnable(false);
    }
    CGameRequest::instance()->Disconnect();
    CGameResponse::instance()->Reset();
    CGameRequest::instance()->Reset();
    // Read by the hall: false makes it enter the recorded mode again on its own.
    Global::instance()->AutoEntered = !immediate;
    IGameDelegate* factory = IGame::get()->m_pGameDelegate;
    if (!factory) return;
    // When there is no scene to go to, the present one stays on screen, but by now it is
    // unregistered and disconnected.
    eng::Scene* next = factory->getMainScene(false);
    if (!next) return;
    if (immediate)
        eng::Director::getInstance()->replaceScene(next);
    else
        eng::Director::getInstance()->replaceScene(eng::TransitionSlideInL::create(kSlideSeconds, next));
}
