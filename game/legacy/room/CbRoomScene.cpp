// The legacy room: building, entry and exit, the room list with its selection, arrow and notch, and the
// coach.
#include "game/legacy/room/CbRoomScene.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/services/UserDefault.h"
#include "engine/widgets/MenuItem.h"
#include "game/legacy/core/CbGameManage.h"
#include "game/legacy/core/CbGameNotify.h"
#include "game/legacy/core/CbGameRequest.h"
#include "game/legacy/room/CbRoomItemSprite.h"
#include "game/legacy/widgets/CbCoachSprites.h"
#include "game/platform/AudioEngine.h"
#include "game/session/CMfRequest.h"
#include "game/session/Global.h"
#include "game/table/dialogs/CDlgSetCoach.h"
#include "game/ui/UiAudio.h"
#include "game/ui/UiButton.h"
#include "game/ui/widgets/MyMenuItemSprite.h"
#include "game/ui/widgets/VisibleRect.h"

namespace {

// Runs the room screen: a table of room cards to choose from, an arrow under the chosen card, and
// a panel with the coach and the start button. init builds the fixed parts; onEnter registers the
// scene with CbGameNotify and, after a delay, asks for the room list. Choosing a card goes through
// showEnterRoom, which stores the room and coach in CbGameManage, requests the rewards and
// refreshes the coach pictures. Those choices live in the CbGameManage singleton, so they outlast
// the scene, and the chosen position and coach id are saved in UserDefault as well.
const char* const kSheets[] = {"g_room.plist", "g_common.plist", "g_cb_room.plist"};

// The room's own sheet goes when the stack is left for the hall; the others are the lobby's too.
constexpr const char* kOwnSheet = "g_cb_room.plist";

}  // namespace

eng::Scene* CbRoomScene::scene() {
    return InScene(create());
}

CbRoomScene* CbRoomScene::create() {
    CbRoomScene* room = new CbRoomScene();
    // A room whose init fails is deleted before autorelease, and its destructor still runs forget.
    if (!room->init()) {
        delete room;
        return nullptr;
    }
    room->autorelease();
    return room;
}

CbRoomScene::CbRoomScene() {
    // A new room starts with no room chosen; the table reads the id the room sets.
    CbGameManage::instance()->setRoomID(0);
}

CbRoomScene::~CbRoomScene() {
    // This covers a room destroyed without onExit, such as one whose init failed. After a normal
    // exit forget finds nothing of its own to clear.
    forget();
}

void CbRoomScene::forget() {
    CbGameNotify* notify = CbGameNotify::instance();
    // A room that replaced this one may have registered first: it stays.
    if (notify->GetRoomScene() == static_cast<legacy::ICbRoomScene*>(this)) notify->ClearRoomScene();
}

bool CbRoomScene::init() {
    if (!CbBaseScene::init()) return false;
    // The sheets have to be loaded before the panel and the buttons ask for pictures by frame
    // name.
    for (const char* sheet : kSheets) eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
    if (eng::Sprite* background = eng::Sprite::create("bg.jpg")) {
        background->setPosition(VisibleRect::center());
        addChild(background, -2);
        CardDrop(background, "");
    }
    if (CMainTopLayer* bar = CMainTopLayer::create(this, false)) addChild(bar, 10, kTagTopBar);
    // The panel comes first because buildButtons places its items from m_fPanelWidth, which
    // buildPanel sets.
    buildPanel();
    buildButtons();
    // buildButtons returns nothing and stops at the first coach sprite it cannot make, so its
    // success is read from the two pointers.
    return m_pCoachBtn && m_pCoachFigure;
}

void CbRoomScene::buildPanel() {
    const eng::Rect visible = VisibleRect::getVisibleRect();
    // The visible width is divided so that kCellsShown cards fill the screen side by side.
    m_fCellWidth = visible.size.width / kCellsShown;
    m_fPanelWidth = visible.size.width - kPanelInset;
    eng::Scale9Sprite* panel = eng::Scale9Sprite::createWithSpriteFrameNameOrEmpty("g_room_bottom_bg.png");
    panel->setContentSize(eng::Size(m_fPanelWidth, kPanelHeight));
    panel->setAnchorPoint(eng::Point(0.5f, 0));
    panel->setPosition(visible.getMidX(), visible.getMinY() + kPanelBottom);

    const float arrowY = visible.getMinY() + kPanelBottom + kPanelHeight - kArrowBelowTop;
    m_pArrow = eng::Sprite::createWithSpriteFrameNameOrEmpty("g_room_bottom_arrow.png");
    m_pArrow->setAnchorPoint(eng::Point(0.5f, 0));
    m_pArrow->setPosition(visible.getMidX(), arrowY);
    m_pArrow->setVisible(false);
    addChild(m_pArrow);
    // The stencil is a copy of the arrow, so that the arrow's picture cuts its notch into the panel's top
    // edge wherever the arrow stands.
    m_pNotch = eng::Sprite::createWithSpriteFrameNameOrEmpty("g_room_bottom_arrow.png");
    m_pNotch->setAnchorPoint(eng::Point(0.5f, 0));
    m_pNotch->setPosition(m_pArrow->getPosition());
    m_pNotch->setVisible(false);
    eng::ClippingNode* clip = eng::ClippingNode::create(m_pNotch);
    // Without the clipping node the panel, its lines and the title are left out, and init still
    // goes on to the buttons.
    if (!clip) return;
    // Inverted, the clip draws the panel where the arrow is not. The alpha threshold makes the
    // arrow's opaque pixels count; without it the picture's whole rectangle would be cut out.
    clip->setInverted(true);
    clip->setAlphaThreshold(0.05f);
    clip->addChild(panel);
    addChild(clip, 0, kTagClip);

    const float panelLeft = visible.getMidX() - m_fPanelWidth / 2;
    for (float at : {kFirstLine, kSecondLine}) {
        eng::Sprite* line = eng::Sprite::createWithSpriteFrameNameOrEmpty("g_room_line.png");
        line->setAnchorPoint(eng::Point(0.5f, 0));
        // buildButtons works out the x of both lines with the same formula, so a change here has
        // to be made there too.
        line->setPosition(panelLeft + kPanelInset / 2 + m_fPanelWidth * at, visible.getMinY() + kLineBottom);
        addChild(line, 1);
        if (at == kFirstLine) {
            eng::Sprite* title = eng::Sprite::createWithSpriteFrameNameOrEmpty("g_room_title8.png");
            title->setAnchorPoint(eng::Point(0, 1));
            title->setPosition(line->getPositionX() + 10,
                               line->getPositionY() + line->getContentSize().height);
            addChild(title, 1, kTagTitle);
            m_pTitle = title;
        }
    }
}

void CbRoomScene::buildButtons() {
    const eng::Rect visible = VisibleRect::getVisibleRect();
    const float left = visible.getMinX(), right = visible.getMaxX(), bottom = visible.getMinY();
    const float panelLeft = visible.getMidX() - m_fPanelWidth / 2;
    const float firstLine = panelLeft + kPanelInset / 2 + m_fPanelWidth * kFirstLine;
    const float secondLine = panelLeft + kPanelInset / 2 + m_fPanelWidth * kSecondLine;

    CbGameManage* manage = CbGameManage::instance();
    m_pCoachBtn = CbCoachBtnSprite::create(manage->m_pCurCoach);
    if (!m_pCoachBtn) return;
    // The coach sprite serves as the menu item's face, and m_pCoachBtn is kept so that
    // showCoachInfo can change the portrait later.
    if (eng::MenuItemSprite* coach =
            eng::MenuItemSprite::create(m_pCoachBtn, nullptr, this, menu_selector(CbRoomScene::onSetting))) {
        coach->setAnchorPoint(eng::Point(0, 0));
        coach->setPosition(left + 25, bottom + 22);
        AddMenuItem(coach, 2, kTagCoachBtn);
    }

    m_pCoachFigure = CbCoachSprite::create(manage->m_pCurCoach);
    if (!m_pCoachFigure) return;
    m_pCoachFigure->setAnchorPoint(eng::Point(0, 0.5f));
    m_pCoachFigure->setPosition(left + 220, bottom + 137);
    // The two 220s cancel, so the room is what lies between the left edge and a point 275 short of
    // the first line: 425 for a left of 0 and a line at 700. The figure is shrunk to fit, not
    // enlarged.
    const float room = firstLine - 275 - (left + 220) + 220;
    if (room > 0 && room < CbCoachSprite::kWidth) m_pCoachFigure->setScale(room / CbCoachSprite::kWidth);
    addChild(m_pCoachFigure, 2, kTagCoachFigure);

    eng::Sprite* ruleFace = eng::Sprite::createWithSpriteFrameNameOrEmpty("all_btn_rule.png");
    if (MyMenuItemSprite* rule =
            MyMenuItemSprite::create(ruleFace, nullptr, nullptr, this, menu_selector(CbRoomScene::onShowRule),
                                     menu_selector(CbRoomScene::onHideRule))) {
        rule->setAnchorPoint(eng::Point(1, 1));
        rule->setPosition(right - 30, bottom + 249);
        AddMenuItem(rule, 2, kTagRule);
    }

    if (eng::MenuItemSprite* start =
            ui::makeButton("g_room_btn_start_game0.png", this, menu_selector(CbRoomScene::onStart))) {
        start->setAnchorPoint(eng::Point(1, 0));
        start->setPosition(right - 30, bottom + 30);
        // The button hangs from its right edge, 30 inside the screen, and must stay 10 clear of
        // the second line. With the right at 1280 and the line at 1000 that leaves 240, so a
        // button 300 wide is scaled by 0.8.
        const float fit = right - 30 - secondLine - 10;
        const float width = start->getContentSize().width;
        if (width > fit && fit > 0) start->setScale(fit / width);
        AddMenuItem(start, 2, kTagStart);
    }
}

void CbRoomScene::onEnter() {
    CbBaseScene::onEnter();
    AudioEngine::shareAudioEngine()->playBgMusic(1);
    // The response map is left as it is: a request still in flight keeps its slot, so that its reply still
    // moves the queue.
    CbGameNotify::instance()->InitRoomScene(this, this);
    // In a scene change the old scene may exit after the new one has entered and clear the handler
    // on its way out. The second registration puts this room back.
    scheduleOnce(schedule_selector(CbRoomScene::registerAgain), kRegisterAgain);
    scheduleOnce(schedule_selector(CbRoomScene::getRoomList), kEnterDelay);
}

void CbRoomScene::registerAgain(float) {
    CbGameNotify::instance()->InitRoomScene(this, this);
}

// This overload is the scheduler's callback that sends the request; the one without a parameter
// returns the table. The waiting display is set up before the request goes out.
void CbRoomScene::getRoomList(float) {
    showWaitingProcess(kListWaitDelay, kListWaitTimeout, nullptr);
    CbGameRequest::instance()->ProcessRequest(legacy::kSlotRoomList, GameCB::cb::kMsgRoomList, nullptr, 0,
                                              true);
}

void CbRoomScene::onExit() {
    // A room that is gone must not register again: the scene now showing holds the handler.
    unschedule(schedule_selector(CbRoomScene::registerAgain));
    // The handler is released before the base class takes the scene down, so that a late reply
    // does not reach a room on its way out.
    forget();
    CbBaseScene::onExit();
    if (m_bLeavingForHall) eng::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(kOwnSheet);
}

void CbRoomScene::onResume() {
    CbBaseScene::onResume();
    // After a short absence the scene carries on as it was; past the limit the room is entered
    // afresh after a delay.
    if (getTimeAway() > kAwayLimit)
        scheduleOnce(schedule_selector(CbBaseScene::gotoRoomScene), kResumeReturn);
}

void CbRoomScene::keyBackClicked() {
    // The back key and the bar's back button end in the same request.
    logoutGame();
}

void CbRoomScene::MainTopLayerListener_onBack() {
    logoutGame();
}

void CbRoomScene::MainTopLayerListener_onAddGold() {
    onShowGoldLayer(nullptr, 0);
}

// Requests.

void CbRoomScene::loginRoom() {
    // buildLoginBody is given no length, so the buffer has to have the size CMfRequest declares.
    unsigned char body[CMfRequest::kLoginBodySize];
    CMfRequest::buildLoginBody(body);
    CbGameRequest::instance()->ProcessRequest(legacy::kSlotLogin, table::kMsgLogin, body, sizeof body, true);
}

// This sends the logout and does not change the scene itself. The braces zero the fields that are
// not set here.
void CbRoomScene::logoutGame() {
    tagC_LOGOUT_ROOM body{};
    body.UserID = Global::instance()->UserInfo->UserID;
    CbGameRequest::instance()->ProcessRequest(legacy::kSlotLogout, table::kMsgLogout, &body, sizeof body,
                                              true);
}

// The room list.

bool CbRoomScene::get_room_info_callback(const ZP_ROOM_INFO& a, const ZP_ROOM_INFO& b) {
    // Sorts by level, then by room id, so level 1 with id 9 comes before level 2 with id 3. Equal
    // rooms compare false both ways, as std::sort requires.
    if (a.Level != b.Level) return a.Level < b.Level;
    return a.RoomID < b.RoomID;
}

int CbRoomScene::roomCount() const {
    return static_cast<int>(CbGameManage::instance()->m_RoomList.size());
}

MyTableView* CbRoomScene::getRoomList() {
    return m_pTable;
}

// Picks the room to preselect: the saved position if it still fits, else the last one in the list
// that fits, else 0, even for an empty list. A room fits when it is inside its time window, has
// more than three players and asks a deposit below the user's gold. With 5000 gold and busy, open
// rooms at 1000, 3000 and 5000, position 1 is taken, as the deposit must be strictly lower.
int CbRoomScene::getDefaultRoomIndex() {
    CbGameManage* manage = CbGameManage::instance();
    const std::vector<ZP_ROOM_INFO>& rooms = manage->m_RoomList;
    // The user's gold as the session knows it: the room list comes before the room's own wealth reply.
    const int gold = Global::instance()->GetWealth().Gold;
    auto fits = [&](int i) {
        if (i < 0 || i >= static_cast<int>(rooms.size())) return false;
        const ZP_ROOM_INFO& r = rooms[i];
        return manage->isActive(r.WindowStart, r.WindowEnd) && r.Deposit < gold && r.PlayerCount > 3;
    };
    // What is saved is a position, not a room id, so a shorter list can leave it past the end.
    // fits rejects that, and the -1 of a first start as well.
    const int saved = eng::UserDefault::getInstance().getIntegerForKey(kSelectKey, -1);
    if (fits(saved)) return saved;
    for (int i = static_cast<int>(rooms.size()) - 1; i >= 0; --i)
        if (fits(i)) return i;
    return 0;
}

eng::Size CbRoomScene::tableCellSizeForIndex(MyTableView*, unsigned int) {
    return eng::Size(m_fCellWidth, kCellHeight);
}

unsigned int CbRoomScene::numberOfCellsInTableView(MyTableView*) {
    return static_cast<unsigned int>(roomCount());
}

// A card is built for one room and cannot be refilled, so a reused cell is emptied and gets a new
// card. An index past the list gives back the cell without one.
MyTableViewCell* CbRoomScene::tableCellAtIndex(MyTableView* table, unsigned int index) {
    MyTableViewCell* cell = table ? table->dequeueCell() : nullptr;
    if (cell)
        cell->removeAllChildrenWithCleanup(true);
    else
        cell = MyTableViewCell::create();
    if (!cell || index >= static_cast<unsigned int>(roomCount())) return cell;
    CbRoomItemSprite* item =
        CbRoomItemSprite::create(static_cast<int>(index), CbGameManage::instance()->m_RoomList[index]);
    if (item) {
        item->setPosition(m_fCellWidth / 2, kCellHeight / 2);
        cell->addChild(item, 0, kTagCellItem);
    }
    eng::Sprite* light = eng::Sprite::createWithSpriteFrameNameOrEmpty("g_cb_r_item_light.png");
    light->setAnchorPoint(eng::Point(0.5f, 0));
    light->setPosition(m_fCellWidth / 2, kLightBottom);
    // The light is set from m_nSelected, so a chosen card that scrolls out and back is lit again.
    light->setVisible(static_cast<int>(index) == m_nSelected);
    cell->addChild(light, 2, kTagCellLight);
    return cell;
}

eng::Node* CbRoomScene::lightOf(MyTableViewCell* cell) {
    return cell ? cell->getChildByTag(kTagCellLight) : nullptr;
}

// The light follows the finger, while the arrow stays with the chosen room until the touch counts
// as a selection.
void CbRoomScene::tableCellHighlight(MyTableView*, MyTableViewCell* cell) {
    if (eng::Node* light = lightOf(cell)) light->setVisible(true);
    updateTableOffset(m_nSelected);
}

void CbRoomScene::tableCellUnhighlight(MyTableView*, MyTableViewCell* cell) {
    // Letting go puts the light out unless this is the chosen card.
    if (eng::Node* light = lightOf(cell)) light->setVisible(static_cast<int>(cell->getIdx()) == m_nSelected);
    updateTableOffset(m_nSelected);
}

void CbRoomScene::tableCellTouched(MyTableView* table, MyTableViewCell* cell) {
    if (!cell) return;
    const int position = static_cast<int>(cell->getIdx());
    // Touching the chosen card again must not save, clear the coach and request the rewards a
    // second time.
    if (position == m_nSelected) return;
    // Cells in use are updated directly; the others get their light from tableCellAtIndex when
    // they are next shown, by which time m_nSelected has changed.
    if (table)
        for (MyTableViewCell* used : table->usedCells())
            if (eng::Node* light = lightOf(used)) light->setVisible(used == cell);
    m_nSelected = position;
    showEnterRoom(position);
    updateTableOffset(position);
}

void CbRoomScene::endScrollViewDidScroll(MyScrollView*) {
    updateTableOffset(m_nSelected);
}

void CbRoomScene::updateTableOffset(int position) {
    if (!m_pArrow) return;
    const float offset = m_pTable ? m_pTable->getContentOffset().x : 0;
    // The offset turns negative as the list scrolls. With cells 300 wide, position 5 and an offset
    // of -900, x is 600 and the arrow stands 750 from the left, under the middle of the card. A
    // card that starts left of the screen hides the arrow.
    const float x = position * m_fCellWidth + offset;
    if (position < 0 || x < 0 || x > kCellsShown * m_fCellWidth) {
        m_pArrow->setVisible(false);
    } else {
        m_pArrow->setVisible(true);
        m_pArrow->setPositionX(VisibleRect::getVisibleRect().getMinX() + x + m_fCellWidth / 2);
    }
    // Called on both paths, because the notch has to vanish with the arrow as well as move with
    // it.
    updateTopLine();
}

void CbRoomScene::updateTableDefaultOffset(int position) {
    // Lower positions are on screen without scrolling. Further ones are brought to the third
    // place: position 7 with cells 300 wide scrolls to -1500, which leaves two cards before it.
    if (m_pTable && position >= kCellsShown)
        m_pTable->setContentOffset(eng::Point(-m_fCellWidth * (position - 2), 0), true);
}

void CbRoomScene::updateTopLine() {
    if (!m_pArrow || !m_pNotch) return;
    m_pNotch->setPosition(m_pArrow->getPosition());
    // With its stencil hidden, the inverted clip cuts nothing and the panel's edge is whole.
    m_pNotch->setVisible(m_pArrow->isVisible());
}

// The selection and the coach.

void CbRoomScene::showEnterRoom(int position) {
    eng::UserDefault::getInstance().setIntegerForKey(kSelectKey, position);
    CbGameManage* manage = CbGameManage::instance();
    // The coach is cleared first, so a position outside the list ends with no saved coach taken
    // over and the room id as it was.
    manage->setCurCoachID(0);
    manage->m_pCurCoach = nullptr;
    if (position >= 0 && position < roomCount()) {
        manage->setRoomID(manage->m_RoomList[position].RoomID);
        // Before the coach list has loaded the saved id cannot be checked, so it is kept for
        // showCoachInfo to resolve later. Once the list is there, an id it does not hold becomes
        // 0.
        manage->setCurCoachID(eng::UserDefault::getInstance().getIntegerForKey(kCoachKey, 0));
        if (manage->m_bCoachListLoaded) {
            if (tagCOACH_INFO* coach = manage->getCoachInfoByCoachID(manage->getCurCoachID()))
                manage->m_pCurCoach = coach;
            else
                manage->setCurCoachID(0);
        }
    }
    CbGameRequest::instance()->GetRewardTable();
    showCoachInfo(false);
}

// Matches the current coach id to a record and shows it. An unknown id is cleared only when
// fromList says the list has arrived; earlier it may just not be known yet. A list with a single
// coach selects that one, and m_pCurCoach then points into m_CoachList itself.
void CbRoomScene::showCoachInfo(bool fromList) {
    CbGameManage* manage = CbGameManage::instance();
    tagCOACH_INFO* coach = manage->getCoachInfoByCoachID(manage->getCurCoachID());
    if (!coach) {
        if (fromList) manage->setCurCoachID(0);
        if (manage->m_CoachList.size() == 1) {
            coach = &manage->m_CoachList.front();
            manage->setCurCoachID(coach->CoachID);
        }
    }
    manage->m_pCurCoach = coach;
    // The button keeps its last portrait without a coach (its frame has nothing to show instead); the
    // figure empties.
    if (m_pCoachBtn && coach) m_pCoachBtn->setCoachInfo(coach);
    if (m_pCoachFigure) m_pCoachFigure->setCoachInfo(coach);
}

void CbRoomScene::NTF_Get_CoachList_OK() {
    showCoachInfo(true);
}

void CbRoomScene::onSetting(eng::Ref* sender) {
    if (sender) ui::audio().playPressEffect();
    CbGameManage* manage = CbGameManage::instance();
    // A dialog that is already open is found by its tag and refilled, so a second one is not
    // stacked on it.
    auto* dialog = dynamic_cast<CDlgSetCoach*>(getChildByTag(kTagSetCoach));
    if (!dialog) {
        dialog = CDlgSetCoach::create(this, GAME_TYPE_CB);
        if (!dialog) return;
        AddTopLayer(dialog, kEntrancePop, nullptr, true);
        dialog->setTag(kTagSetCoach);
    }
    // The buffer holds as many records as the limit passed with it, and n tells the dialog how
    // many were filled in.
    std::vector<tagCOACH_INFO> coaches(GameCB::kMaxCoaches);
    const int n = manage->GetAllCoachInfos(coaches.data(), GameCB::kMaxCoaches);
    dialog->SetGrid(manage->getCapacity(), manage->getMaxCapacity());
    dialog->SetCoachInfos(coaches.data(), n);
    dialog->SetCurCoachID(manage->getCurCoachID());
}

void CbRoomScene::DlgSetCoachSave(tagCOACH_INFO* coach) {
    CbGameManage* manage = CbGameManage::instance();
    manage->setCurCoachID(coach ? coach->CoachID : 0);
    // The record is copied into the manager, so m_pCurCoach does not depend on how long the dialog
    // keeps its own.
    if (coach)
        manage->m_CurCoach = *coach;
    else
        manage->m_CurCoach = tagCOACH_INFO{};
    manage->m_pCurCoach = coach ? &manage->m_CurCoach : nullptr;
    showCoachInfo(false);
    // The id is saved after showCoachInfo, which may have changed it: with no coach chosen and a
    // single one in the list, that coach's id is what gets stored.
    eng::UserDefault::getInstance().setIntegerForKey(kCoachKey, manage->getCurCoachID());
}

void CbRoomScene::DlgSetCoachStart(tagCOACH_INFO* coach) {
    // The choice is stored before the start, so the game begins with the coach just picked.
    DlgSetCoachSave(coach);
    onStart(nullptr);
}
