// The Versus room: creation, login and loading, the room list and its cards, the coach and the starts.
#include "game/modes/cb/room/CRoomSceneEx.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"
#include "engine/services/UserDefault.h"
#include "game/modes/cb/core/CGameNotifyEx.h"
#include "game/modes/cb/core/RoomRules.h"
#include "game/modes/cb/room/CRoomItem.h"
#include "game/platform/StringUtils.h"
#include "game/session/Global.h"
#include "game/session/UserManage.h"
#include "game/table/CGameRequest.h"
#include "game/table/GameRecords.h"
#include "game/ui/DamagedFilesScene.h"
#include "game/ui/IGame.h"
#include "game/ui/Toast.h"
#include "game/ui/UiAudio.h"
#include "game/ui/UiButton.h"
#include "game/ui/widgets/MyMenuItemSprite.h"
#include "game/ui/widgets/VisibleRect.h"

namespace GameCB {

namespace {

// Takes the player from room login to a table pushed over this scene. A readable login reply sends
// the room and coach list requests; the coach reply, or on a first visit the reward table reply,
// schedules OnLoadFinished, which fills the cards, picks a coach and sets m_bLoaded. Card taps,
// the quick start and the coach board then meet in OnStartGame, which works from m_nSelRoomID and
// lets StartAction name the next step. A granted entry is stored before the table is made, and
// onEnter rebuilds the cards when the player returns.
constexpr const char* kFailureKey = "Enter_CbGame_Failure";
constexpr const char* kRoomKey = "DefRoomID";
const eng::Color3B kWhite(255, 255, 255);
const eng::Color3B kGrey(128, 128, 128);

}  // namespace

eng::Scene* CRoomSceneEx::scene() {
    return BuildScene<CRoomSceneEx>();
}

CRoomSceneEx::CRoomSceneEx() : CRoomScene(GAME_TYPE_CB, {"g_cb_room.plist"}) {}

CRoomSceneEx::~CRoomSceneEx() = default;

CGameNotify* CRoomSceneEx::shareGameNotify() {
    return Singleton<CGameNotifyEx>::instance();
}

bool CRoomSceneEx::init() {
    if (!CRoomScene::init()) return false;
    const eng::Rect visible = VisibleRect::getVisibleRect();
    const eng::Node* centreBg = GetCenterBg();
    const eng::Point centre = centreBg ? centreBg->getPosition() : VisibleRect::center();

    // The fraction is dropped, so that the cells and the list, which is exactly kRoomCellsShown
    // cells wide, keep whole widths. With 960 visible, 960 - 40 = 920 is shared out among the
    // cells.
    m_fCellWidth = static_cast<float>(static_cast<int>((visible.size.width - kListMargin) / kRoomCellsShown));
    MyTableView* list = MyTableView::create(this, eng::Size(m_fCellWidth * kRoomCellsShown, kCellHeight));
    if (!list) return false;
    list->setDirection(MyScrollView::kDirectionHorizontal);
    list->setDelegate(static_cast<MyTableViewDelegate*>(this));
    list->setPosition(centre.x - m_fCellWidth * kRoomCellsShown / 2, centre.y - kListBelowCentre);
    list->setTouchPriority(getTouchPriority());
    addChild(list, 1, kTagRoomList);

    eng::Sprite* tip = eng::Sprite::createWithSpriteFrameNameOrEmpty("g_room_tip_cb.png");
    tip->setAnchorPoint(eng::Point(0, 0.5f));
    tip->setPosition(visible.getMinX() + kTipInset, centre.y + kTipAboveCentre);
    addChild(tip, 1, kTagRoomTip);

    eng::Sprite* ruleFace = eng::Sprite::createWithSpriteFrameNameOrEmpty("all_btn_rule.png");
    MyMenuItemSprite* rule =
        MyMenuItemSprite::create(ruleFace, nullptr, nullptr, this, menu_selector(CRoomSceneEx::OnBtnRuleDown),
                                 menu_selector(CRoomSceneEx::OnBtnRuleUp));
    if (!rule) return false;
    rule->setAnchorPoint(eng::Point(1, 0.5f));
    rule->setPosition(visible.getMaxX() - kRuleInset, tip->getPositionY());
    AddMenuItem(rule, 1, kTagRule);

    // The quick start stands level with the coach button; without that button it falls back to the
    // height of the list's lower edge.
    const eng::Node* coach = GetCoachBtn();
    const float startY = coach ? coach->getPositionY() : centre.y - kListBelowCentre;
    eng::Node* quick = AddButton("g_room_btn_quick_start0.png", menu_selector(CRoomSceneEx::OnBtnQuickStart),
                                 kTagQuickStart, eng::Point(visible.getMaxX() - kQuickStartRight, startY));
    if (!quick) return false;
    quick->setAnchorPoint(eng::Point(0.5f, 1));
    // Hidden until SetDefaultRoom finds a room to start, since no room is known before the list
    // has come.
    quick->setVisible(false);
    quick->runAction(CreateStartBtnAction());
    return true;
}

// On the first entry m_bLoaded is still false and nothing is reloaded here; OnLoadFinished does
// the first fill.
void CRoomSceneEx::onEnter() {
    CRoomScene::onEnter();
    SetPulseTime(kPulseSeconds);
    // Back from a table: the gold changed there unheard, and the default room with it.
    if (m_bLoaded) ReloadRoomItem();
}

// Login and loading.

void CRoomSceneEx::RES_LoginRoom(void* body, int len) {
    CRoomScene::RES_LoginRoom(body, len);
    LoginReply reply;
    // A refused reply returns before the lists are asked for, so loading never begins from it.
    if (!ReadLogin(body, len, reply)) {
        // The room cannot be shown without the own record: the player is told and goes back to the hall.
        eng::log("GameCB::CRoomSceneEx: the room login reply of %d bytes was refused", len);
        showMustDialog(StringUtils::getStringByKey(kFailureKey),
                       static_cast<SEL_DialogHandler>(&CRoomSceneEx::OnLoginRefusedOK), nullptr, false);
        return;
    }
    // The reply is stored before the requests go out, because the loading that follows their
    // answers reads the player's status and room.
    m_RoomData.OnLogin(reply);
    GR_GetRoomList();
    GR_GetCoachList();
}

void CRoomSceneEx::OnLoginRefusedOK(eng::Ref*, unsigned int) {
    BackToMainScene(true);
}

void CRoomSceneEx::GR_GetRoomList() {
    SendRequest(cb::kWaitRoomList, cb::kMsgRoomList, nullptr, 0);
}

void CRoomSceneEx::GR_GetCoachList() {
    // The user id fills the first bytes of a 20-byte body and the rest stays zero. It is copied
    // with memcpy because a char array need not be aligned for an int.
    unsigned char body[20] = {};
    const int uid = Global::instance()->UserInfo->UserID;
    std::memcpy(body, &uid, sizeof uid);
    SendRequest(table::kWaitCoachList, table::kMsgCoachList, body, sizeof body);
}

// Same body layout as the coach request, with the room id in front. The answer comes back to
// RES_GetRewardTable.
void CRoomSceneEx::GR_GetRewardTable(int roomId) {
    unsigned char body[20] = {};
    std::memcpy(body, &roomId, sizeof roomId);
    SendRequest(cb::kWaitRewardTable, cb::kMsgRewardTable, body, sizeof body);
}

void CRoomSceneEx::RES_GetRoomList(const std::vector<tagROOM_INFO>& rooms, bool) {
    m_RoomData.OnRoomList(rooms);
    const bool firstVisit = !(Global::instance()->UserInfo->TriggerStatus & kFirstVisitBit);
    // Asked for only when there is a room, as front() on an empty vector is undefined. The reply
    // to this request is what ends loading on a first visit.
    if (firstVisit && !m_RoomData.m_Rooms.empty()) GR_GetRewardTable(m_RoomData.m_Rooms.front().RoomID);
    // Players and deposits may have changed since the cards were made.
    if (m_bLoaded) ReloadRoomItem();
}

void CRoomSceneEx::RES_GetCoachList(const CoachListReply& list) {
    m_RoomData.OnCoachList(list);
    // Only a returning player finishes loading here. The scheduler runs the step after this reply
    // has been handled, and a room list that comes later still reaches the cards through the
    // m_bLoaded check in RES_GetRoomList.
    if (Global::instance()->UserInfo->TriggerStatus & kFirstVisitBit)
        scheduleOnce(schedule_selector(CRoomSceneEx::OnLoadFinished), 0);
}

void CRoomSceneEx::RES_GetRewardTable(int level, const std::vector<tagREWARD_ITEM>& rows) {
    // Level and rows travel together because ShowFirstVisitGuide looks the rows up by the first
    // room's level.
    RewardTableReply reply;
    reply.level = level;
    reply.rows = rows;
    m_RoomData.OnRewardTable(reply);
    // A first visit waits for the first room's rewards, which its guide names.
    if (!(Global::instance()->UserInfo->TriggerStatus & kFirstVisitBit))
        scheduleOnce(schedule_selector(CRoomSceneEx::OnLoadFinished), 0);
}

void CRoomSceneEx::OnLoadFinished(float) {
    UpdateTopPlayerInfo();
    ReloadRoomItem();
    // The coach is settled before the seated check below, because OnStartGame passes the current
    // coach to StartAction.
    SetDefaultCoach();
    m_bLoaded = true;
    tagPLAYER_INFO& player = m_RoomData.m_PlayerInfo;
    if (player.Status & cb::kPlayerSeated) {
        // A game of this player still runs: back into it at once.
        m_RoomData.m_nSelRoomID = player.RoomID;
        OnStartGame();
        // Leaves before the guide, so a player sent back to a running game does not have the
        // first-visit bit set on this path.
        return;
    }
    if (!(Global::instance()->UserInfo->TriggerStatus & kFirstVisitBit)) ShowFirstVisitGuide();
}

// The room list.

MyTableView* CRoomSceneEx::GetRoomList() {
    return dynamic_cast<MyTableView*>(getChildByTag(kTagRoomList));
}

int CRoomSceneEx::RoomCount() const {
    // Rooms past kMaxRooms get no card. tableCellAtIndex checks its index against this same count,
    // so the two must stay in step.
    return std::min(static_cast<int>(m_RoomData.m_Rooms.size()), kMaxRooms);
}

CRoomItem* CRoomSceneEx::GetRoomItem(int roomId) {
    // Ids of 0 and below mean no room and are not searched for.
    if (roomId <= 0) return nullptr;
    return ShownItem<CRoomItem>(GetRoomList(), kTagCellItem,
                                [roomId](CRoomItem& item) { return item.GetRoomInfo().RoomID == roomId; });
}

eng::Size CRoomSceneEx::tableCellSizeForIndex(MyTableView*, unsigned int) {
    return eng::Size(m_fCellWidth, kCellHeight);
}

unsigned int CRoomSceneEx::numberOfCellsInTableView(MyTableView*) {
    return static_cast<unsigned int>(RoomCount());
}

MyTableViewCell* CRoomSceneEx::tableCellAtIndex(MyTableView* table, unsigned int index) {
    MyTableViewCell* cell = EmptyCell(table);
    // An index outside the list gives back the cell without a card instead of reading past
    // m_Rooms. The touch handlers therefore have to allow for a cell that holds no card.
    if (!cell || index >= static_cast<unsigned int>(RoomCount())) return cell;
    const tagROOM_INFO& room = m_RoomData.m_Rooms[index];
    CRoomItem* item = CRoomItem::create(static_cast<int>(index), room);
    if (!item) return cell;
    item->setPosition(m_fCellWidth / 2, kCellHeight / 2);
    // Worked out anew for each cell from the current gold, so a reload is enough to move the mark
    // to another room.
    if (room.RoomID == CalcDefaultRoomID()) item->SetDefault();
    // The highlight and touch handlers find the card by this tag.
    cell->addChild(item, 0, kTagCellItem);
    return cell;
}

// A null cell or one without a card is passed over. Grey at 128 of 255 shows the card at about
// half brightness, and tableCellUnhighlight puts back white, which leaves the picture's own
// colours unchanged.
void CRoomSceneEx::tableCellHighlight(MyTableView*, MyTableViewCell* cell) {
    if (auto* item = cell ? dynamic_cast<CRoomItem*>(cell->getChildByTag(kTagCellItem)) : nullptr)
        item->setColor(kGrey);
}

void CRoomSceneEx::tableCellUnhighlight(MyTableView*, MyTableViewCell* cell) {
    if (auto* item = cell ? dynamic_cast<CRoomItem*>(cell->getChildByTag(kTagCellItem)) : nullptr)
        item->setColor(kWhite);
}

void CRoomSceneEx::tableCellTouched(MyTableView*, MyTableViewCell* cell) {
    if (auto* item = cell ? dynamic_cast<CRoomItem*>(cell->getChildByTag(kTagCellItem)) : nullptr)
        OnBtnRoomItem(item);
}

int CRoomSceneEx::CalcDefaultRoomID() {
    // The namespace is needed: inside the class the plain name finds this member, which takes no
    // arguments, and hides the free function that holds the rule.
    return GameCB::CalcDefaultRoomID(m_RoomData.m_Rooms, Global::instance()->GetWealth().Gold);
}

void CRoomSceneEx::SetDefaultRoom() {
    const int id = CalcDefaultRoomID();
    const int position = m_RoomData.GetIndexByRoomID(id);
    // With the default room not in the list, the scroll position and the quick start stay as they
    // were.
    if (position < 0) return;
    if (MyTableView* list = GetRoomList())
        list->setContentOffset(eng::Point(DefaultRoomOffset(position, m_fCellWidth), 0), false);
    // Wealth updates also come through here, and without the guide flag one of them would show the
    // button again beneath the first-visit guide that stands in for it.
    if (eng::Node* quick = MenuItem(kTagQuickStart)) quick->setVisible(id > 0 && !m_bFirstGuideOpen);
}

// The cells are rebuilt first, so that the offset set by SetDefaultRoom applies to the row at its
// new length.
void CRoomSceneEx::ReloadRoomItem() {
    if (MyTableView* list = GetRoomList()) list->reloadData();
    SetDefaultRoom();
}

// The coach.

void CRoomSceneEx::OnBtnCoach(eng::Ref* sender) {
    // The coach board starts the default room after a choice; a start that found no coach goes on into
    // the room it was asked for.
    if (sender) {
        ui::audio().playPressEffect();
        // Zero tells DlgSetCoachStart that no room was asked for. A null sender skips this and
        // keeps the room OnStartGame was working on.
        m_RoomData.m_nSelRoomID = 0;
    }
    // The buffer has the same size as the limit handed to GetAllCoachInfos; a larger limit would
    // let it write past the end. Only the first n entries are filled.
    std::vector<tagCOACH_INFO> coaches(kMaxCoaches);
    const int n = m_RoomData.GetAllCoachInfos(coaches.data(), kMaxCoaches);
    OpenSetCoachDlg(m_RoomData.m_nCoachCapacity, m_RoomData.m_nCoachMaxCapacity, m_RoomData.m_nCurCoachID,
                    coaches.data(), n);
}

// With 7 left in m_nSelRoomID by a card tap, the start goes on into room 7. With 0 it goes through
// OnBtnQuickStart, which puts in the default room first; the null sender keeps that call from
// playing the press sound.
void CRoomSceneEx::DlgSetCoachStart(tagCOACH_INFO* coach) {
    CRoomScene::DlgSetCoachStart(coach);
    if (m_RoomData.m_nSelRoomID <= 0)
        OnBtnQuickStart(nullptr);
    else
        OnStartGame();
}

void CRoomSceneEx::SetCurCoach(tagCOACH_INFO* coach) {
    if (!coach) return;
    // This id is what OnStartGame checks and GR_EnterRoom sends, so a coach that is only displayed
    // would not count as chosen.
    m_RoomData.m_nCurCoachID = coach->CoachID;
    CRoomScene::SetCurCoach(coach);
}

// Tries three sources in turn: the current coach, the one saved under this game's key, and the
// only coach there is. If the saved id is 12 but the list holds just coach 5, the second lookup
// finds nothing and 5 is taken. With two or more coaches and no match none is set.
void CRoomSceneEx::SetDefaultCoach() {
    tagCOACH_INFO coach = m_RoomData.GetCoachInfo(m_RoomData.m_nCurCoachID);
    if (coach.CoachID <= 0)
        coach = m_RoomData.GetCoachInfo(
            eng::UserDefault::getInstance().getIntegerForKey(CoachKey(m_nGameType), 0));
    if (coach.CoachID <= 0 && m_RoomData.m_Coaches.size() == 1) coach = m_RoomData.m_Coaches.front();
    if (coach.CoachID > 0) SetCurCoach(&coach);
}

// Starting.

void CRoomSceneEx::OnBtnRoomItem(CRoomItem* item) {
    if (!item) return;
    // Only the id is kept, since a reload may replace the card while the entry request is still
    // under way.
    m_RoomData.m_nSelRoomID = item->GetRoomInfo().RoomID;
    OnStartGame();
}

void CRoomSceneEx::OnBtnQuickStart(eng::Ref* sender) {
    if (sender) ui::audio().playPressEffect();
    // Chosen at the moment of the press, from the gold the player has now. When no room qualifies,
    // the room check in OnStartGame ends the start.
    m_RoomData.m_nSelRoomID = CalcDefaultRoomID();
    OnStartGame();
}

// Every start comes through here with m_nSelRoomID already set. The coach and room are looked up
// as copies, and an id of 0 or less in either means it was not found.
void CRoomSceneEx::OnStartGame() {
    const tagCOACH_INFO coach = m_RoomData.GetCoachInfo(m_RoomData.m_nCurCoachID);
    const tagROOM_INFO room = m_RoomData.GetRoomInfoByID(m_RoomData.m_nSelRoomID);
    const tagPLAYER_INFO& player = m_RoomData.m_PlayerInfo;
    StartFacts facts;
    facts.coachId = coach.CoachID;
    facts.status = player.Status;
    facts.gold = Global::instance()->GetWealth().Gold;
    facts.deposit = room.Deposit;
    facts.helpCount = player.HelpCount;
    facts.helpMost = m_RoomData.m_HelpInfo.Most;
    facts.guideSeen = (Global::instance()->UserInfo->TriggerStatus & kOutOfGoldBit) != 0;
    const StartStep step = StartAction(facts);
    // Handled ahead of the room check, with m_nSelRoomID left as it is, so that DlgSetCoachStart
    // can resume the same start.
    if (step == StartStep::kChooseCoach) {
        OnBtnCoach(nullptr);
        return;
    }
    // Going back to a running game is let through without a listed room, because the seat may be
    // in a room that the list no longer holds.
    if (step != StartStep::kReenter && room.RoomID <= 0) {
        // Nothing to enter: the list is empty or the room left it.
        eng::log("GameCB::CRoomSceneEx: no room %d to enter", m_RoomData.m_nSelRoomID);
        return;
    }
    // Saved before the step is carried out, so a start that ends in the guide or the shop offer is
    // remembered too.
    eng::UserDefault::getInstance().setIntegerForKey(kRoomKey, m_RoomData.m_nSelRoomID);
    switch (step) {
        // This step has already returned above; the case only keeps the switch complete.
        case StartStep::kChooseCoach:
            return;
        case StartStep::kReenter:
            // The server keeps the player seated: the table opens without asking for the room again.
            PushTable(false);
            return;
        case StartStep::kEnterRoom:
            GR_EnterRoom();
            return;
        case StartStep::kShowGuide:
            // Set before the guide opens, so the next start finds guideSeen true in its facts.
            UserManage::instance()->updateTriggerStatus(kOutOfGoldBit, true);
            ShowOutOfGoldGuide();
            return;
        case StartStep::kOfferShop:
            showMustDialog("亲，您当前金币不足支付押金，是否前往商城购买？",
                           static_cast<SEL_DialogHandler>(&CRoomSceneEx::onShowGoldLayer),
                           static_cast<SEL_DialogHandler>(&CTopLayer::onBaseCancel), false);
            return;
    }
}

void CRoomSceneEx::GR_EnterRoom() {
    // Three ids and four zero ints make 7 * 4 = 28 bytes. The struct is sent as it lies in memory,
    // so the field order is the message layout, and the assert stops a build in which its size
    // changes.
    struct {
        int user, room, coach, rest[4];
    } body{Global::instance()->UserInfo->UserID, m_RoomData.m_nSelRoomID, m_RoomData.m_nCurCoachID, {}};
    static_assert(sizeof body == 28, "enter-room body");
    SendRequest(cb::kWaitEnterRoom, cb::kMsgEnterRoom, &body, sizeof body);
}

void CRoomSceneEx::RES_EnterRoom(tagS_ENTER_ROOM* reply) {
    if (!reply) return;
    // Kept before OnEnterRoom changes the data, for the case that no table can be made.
    const tagPLAYER_INFO before = m_RoomData.m_PlayerInfo;
    const int selected = m_RoomData.m_nSelRoomID;
    m_RoomData.OnEnterRoom(*reply);
    // The room the server names replaces the one asked for. It is stored before PushTable because
    // the new table is handed this scene and can read its data.
    m_RoomData.m_nSelRoomID = reply->RoomID;
    // Without a table nothing changed: the cards stay for another try.
    if (!PushTable(true)) {
        // Left in place, the status from the reply could make the next start take the player for
        // one already seated.
        m_RoomData.m_PlayerInfo = before;
        m_RoomData.m_nSelRoomID = selected;
    }
}

bool CRoomSceneEx::PushTable(bool restart) {
    IGameDelegate* factory = IGame::get()->m_pGameDelegate;
    // A missing factory and a factory that makes no table end the same way: a log line, a toast
    // and false.
    eng::Scene* table = factory ? factory->getGameScene(GAME_TYPE_CB, this, restart) : nullptr;
    if (!table) {
        eng::log("GameCB::CRoomSceneEx: no Versus table could be made");
        Toast::show(StringUtils::getStringByKey(kFailureKey), kToastSeconds, this);
        return false;
    }
    // Pushing keeps this scene alive underneath, so its room data outlasts the game and onEnter
    // runs again when the table is popped.
    eng::Director::getInstance()->pushScene(table);
    return true;
}

void CRoomSceneEx::OnRoomClose() {
    m_RoomData.OnRoomClose();
}

void CRoomSceneEx::OnSocketConnectAgain() {
    CRoomScene::OnSocketConnectAgain();
    // A new room logs in again on its own entry.
    if (eng::Scene* next = scene()) eng::Director::getInstance()->replaceScene(next);
}

}  // namespace GameCB
