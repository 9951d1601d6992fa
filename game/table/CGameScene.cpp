// The table scene: building, seats, start and deal, bidding and robbing.
#include "game/table/CGameScene.h"

#include <cstdio>
#include <cstring>
#include <utility>

#include "engine/actions/Action.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/resources/Animation.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"
#include "engine/services/NotificationCenter.h"
#include "engine/text/LabelTTF.h"
#include "game/platform/AudioEngine.h"
#include "game/platform/Charset.h"
#include "game/rules/KorCards.h"
#include "game/table/CCardManager.h"
#include "game/table/CCardsBatch.h"
#include "game/table/CClock.h"
#include "game/table/CDlgGameResult.h"
#include "game/table/CGameNotify.h"
#include "game/table/CGameRequest.h"
#include "game/table/CLayerGameInfo.h"
#include "game/table/CLayerGameSet.h"
#include "game/ui/CCMyMenu.h"
#include "game/ui/widgets/MyMenuItemSprite.h"
#include "game/ui/widgets/VisibleRect.h"

namespace {

// Builds the table scene and draws its start, bidding and robbing. init creates the data, the
// table state, the card manager, the buttons and the clock; onEnter then registers the scene with
// the mode's dispatch. Each NTF handler passes its record to m_pState, and the matching Draw
// method turns the returned Outcome into bubbles, clock, buttons and sounds. Taps go the other
// way, from the button handlers through GR_Auction and GR_Rob to CGameRequest. Seats are drawn by
// view 0..2, where view 1 is the player's own, while the server's records use chairs.
const char* const kSheets[] = {"g_play.plist",       "g_game.plist",         "g_game_result.plist",
                               "talent_flash.plist", "talent_trigger.plist", "g_rp_roll.plist",
                               "card_type_ani.plist"};

const char* const kTypeAnimations[] = {"card_type_feiji.plist", "card_type_bomb.plist",
                                       "card_type_huojian.plist", "card_type_yun.plist"};

eng::Sprite* frame(const char* name) {
    return eng::Sprite::createWithSpriteFrameNameOrEmpty(name);
}

}  // namespace

CGameScene::CGameScene(enGAME_TYPE type) : CSKScene(type) {}

CGameScene::CGameScene(enGAME_TYPE type, TableSetup setup) : CSKScene(type), m_setup(std::move(setup)) {}

CGameScene::~CGameScene() {
    // The deal's flights hold the card manager through their callbacks, and one started in this frame is
    // still held by the frame's autorelease pool after it stops: the manager is released, not deleted, and
    // goes with the last of them. Stopped first, so that none of them can reach it or its rows.
    if (m_pCards) {
        m_pCards->StopFlights();
        m_pCards->release();
    }
    if (m_pData) m_pData->release();
}

void CGameScene::Send(int waitId, int msg, const void* body, int len) {
    CGameRequest::instance()->ProcessRequest(waitId, msg, const_cast<void*>(body), len);
}

// Sends a body of len bytes that starts with the user id and is zero after it: with a 4-byte int,
// a len of 8 gives the id and four zero bytes. A length too short for the id or above
// kUserRequestMax is logged and nothing is sent.
void CGameScene::SendUser(int waitId, int msg, int len) {
    const int userId = GetMyUserID();
    if (len < static_cast<int>(sizeof userId) || len > kUserRequestMax) {
        eng::log("CGameScene: a user request of %d bytes is not sent", len);
        return;
    }
    unsigned char body[kUserRequestMax] = {};
    std::memcpy(body, &userId, sizeof userId);
    Send(waitId, msg, body, len);
}

void CGameScene::SendNote(int subId, bool withChair) {
    int chair = GetMyChairNO();
    // The address of the local chair may be passed because SendMsgToServer copies the note into
    // its own buffer before it returns. Without the chair the note is null with length 0, which
    // its check accepts.
    CGameRequest::instance()->SendMsgToServer(static_cast<unsigned long>(subId), withChair ? &chair : nullptr,
                                              withChair ? sizeof chair : 0);
}

// Null when the setup names no dispatch, so callers test the result before they use it.
CGameNotify* CGameScene::shareGameNotify() {
    return m_setup.notify ? m_setup.notify() : nullptr;
}

void CGameScene::LoadResource() {
    for (const char* sheet : kSheets) Resources().sheet(sheet);
    for (const char* file : kTypeAnimations) Resources().animations(file);
    for (const std::string& sheet : m_setup.sheets) Resources().sheet(sheet);
    for (const std::string& sheet : m_setup.borrowed) Resources().sheet(sheet);
}

// The borrowed sheets that LoadResource also loads are left in the cache here; only the table's
// own sheets and the mode's are removed.
void CGameScene::UnloadResource() {
    eng::SpriteFrameCache* cache = eng::SpriteFrameCache::getInstance();
    for (const char* sheet : kSheets) cache->removeSpriteFramesFromFile(sheet);
    for (const std::string& sheet : m_setup.sheets) cache->removeSpriteFramesFromFile(sheet);
    // The animations hold their sheets' pictures: they go with the table too.
    for (const char* file : kTypeAnimations)
        eng::AnimationCache::getInstance()->removeAnimationsFromFile(file);
}

// Hands the entry records over once: a second call answers null, so they cannot be applied twice.
const CTableState::ModeRecords* CGameScene::TakeEntryRecords() {
    const CTableState::ModeRecords* records = m_pEntryRecords;
    m_pEntryRecords = nullptr;
    return records;
}

// Adds a button that starts hidden; the BTN_Show methods and SetButtonVisible find it again by its
// tag. The bid and rob handlers also read the choice from the tag, so the tags must keep their
// order.
eng::MenuItem* CGameScene::AddButton(const char* normal, const char* disabled, eng::SEL_MenuHandler selector,
                                     int tag, const eng::Point& at) {
    MyMenuItemSprite* item = MyMenuItemSprite::create(frame(normal), nullptr,
                                                      disabled ? frame(disabled) : nullptr, this, selector);
    item->setPosition(at);
    item->setVisible(false);
    AddMenuItem(item, 0, tag);
    return item;
}

// Returns false as soon as a part the table cannot do without is missing. The order counts: the
// state is built on the data, and the card manager is given the info panel, so each must exist
// before the next.
bool CGameScene::init(CRoomScene* room, int userId, int avatarId, char* name, tagCOACH_INFO* coach) {
    if (!CSKScene::init()) return false;
    m_pRoom = room;
    GetMenu()->setZOrder(2);
    const eng::Rect visible = VisibleRect::getVisibleRect();
    const eng::Point centre = VisibleRect::center(), bottom = VisibleRect::bottom(), top = VisibleRect::top();
    eng::Sprite* bg = eng::Sprite::create("bg_game.jpg");
    if (bg) {
        bg->setPosition(centre);
        // Width and height are scaled separately to fill the visible area, so the picture may be
        // stretched: 1000 wide on a visible width of 1500 gives 1.5. The test avoids a division by
        // zero for an empty picture.
        if (bg->getContentSize().width > 0 && bg->getContentSize().height > 0)
            bg->setScale(visible.size.width / bg->getContentSize().width,
                         visible.size.height / bg->getContentSize().height);
        addChild(bg, -1);
    }
    m_pData = CreateData(userId, avatarId, name, coach);
    if (!m_pData) return false;
    // The destructor's release balances this retain.
    m_pData->retain();
    m_pState.reset(CreateTableState(*m_pData));
    if (!m_pState) return false;
    CreatePlayerBtn();
    m_pGameInfo = CreateLayerGameInfo();
    m_pGameSet = CreateLayerGameSet();
    if (!m_pGameInfo || !m_pGameSet) return false;
    m_pGameInfo->setPosition(top.x - m_pGameInfo->getContentSize().width * 0.5f,
                             top.y - m_pGameInfo->getContentSize().height);
    addChild(m_pGameInfo, 6);
    m_pGameSet->setPosition(m_pGameInfo->getPositionX(), top.y);
    addChild(m_pGameSet, 6);
    AddPlayerBar();
    BuildFigures();
    m_pCards = new CCardManager(this, m_pGameInfo, nullptr, m_nGameType);
    if (!m_pCards->init()) return false;
    // The top seats' marks sit on the outer edges of their heads, whatever size the head's picture has.
    const float headHalf[2] = {m_pHeads[0] ? m_pHeads[0]->getContentSize().width * 0.5f : 60,
                               m_pHeads[2] ? m_pHeads[2]->getContentSize().width * 0.5f : 60};
    const eng::Point marks[3] = {m_headPos[0] - eng::Point(headHalf[0], 0),
                                 VisibleRect::leftBottom() + eng::Point(40, 390),
                                 m_headPos[2] + eng::Point(headHalf[1], 0)};
    const eng::Point bubbles[3] = {m_headPos[0] + eng::Point(60, -40),
                                   VisibleRect::leftBottom() + eng::Point(232, 266),
                                   m_headPos[2] + eng::Point(-60, -40)};
    for (int v = 0; v < 3; ++v) {
        eng::Sprite* mark = eng::Sprite::create();
        mark->setPosition(marks[v]);
        mark->setVisible(false);
        // SetBankerIndex finds the mark by this tag and gives it its picture; until then it is an
        // empty, hidden sprite.
        addChild(mark, 5, kTagMark0 + v);
        // A view may have no bubble: MakeBubble can answer null, and then nothing is added for
        // that view.
        if (eng::Node* bubble = MakeBubble(v)) {
            bubble->setAnchorPoint(eng::Point(0.5f, 0.5f));
            bubble->setPosition(bubbles[v]);
            bubble->setVisible(false);
            addChild(bubble, 5, kTagBubble0 + v);
        }
    }
    BuildTaskBoard();
    BuildSwitch();
    const char* bidPictures[4][2] = {{"g_play_btn_auction00.png", "g_play_btn_auction01.png"},
                                     {"g_play_btn_auction10.png", "g_play_btn_auction11.png"},
                                     {"g_play_btn_auction20.png", "g_play_btn_auction21.png"},
                                     {"g_play_btn_auction30.png", "g_play_btn_auction31.png"}};
    // The four bids stand 200 apart, at -300, -100, 100 and 300 from the centre of the row. The
    // tag offset is the number of points, which OnBtnAuction relies on.
    for (int i = 0; i < 4; ++i)
        AddButton(bidPictures[i][0], bidPictures[i][1], menu_selector(CGameScene::OnBtnAuction), kTagBid0 + i,
                  bottom + eng::Point(-300.0f + 200 * i, 306));
    AddButton("g_play_btn_norobbanker0.png", "g_play_btn_norobbanker1.png",
              menu_selector(CGameScene::OnBtnRob), kTagNoRob, eng::Point(centre.x - 100, bottom.y + 306));
    AddButton("g_play_btn_robbanker0.png", "g_play_btn_robbanker1.png", menu_selector(CGameScene::OnBtnRob),
              kTagRob, eng::Point(centre.x + 100, bottom.y + 306));
    // The no-bigger and tip buttons both sit at this point, so showing them together would put one
    // over the other.
    const eng::Point row = bottom + eng::Point(0, 306);
    AddButton("g_play_btn_no_big.png", nullptr, menu_selector(CGameScene::OnBtnPassCards), kTagNoBigger, row);
    AddButton("g_play_btn_pass_cards0.png", "g_play_btn_pass_cards1.png",
              menu_selector(CGameScene::OnBtnPassCards), kTagPass, row + eng::Point(-210, 0));
    AddButton("g_play_btn_tip_cards0.png", "g_play_btn_tip_cards1.png",
              menu_selector(CGameScene::OnBtnTipCards), kTagTip, row);
    AddButton("g_play_btn_throw_cards0.png", "g_play_btn_throw_cards1.png",
              menu_selector(CGameScene::OnBtnThrowCards), kTagThrow, row + eng::Point(210, 0));
    // The clock times every turn (the offline seats move at its time-up): no table without it.
    m_pClock = CClock::create();
    if (!m_pClock) return false;
    m_pClock->setVisible(false);
    addChild(m_pClock, 5, kTagClock);
    return true;
}

void CGameScene::onEnter() {
    CSKScene::onEnter();
    if (CGameNotify* notify = shareGameNotify()) notify->SetGameScene(this);
    AudioEngine::shareAudioEngine()->playBgMusic(2);
    EnterPlayerBar();
    UpdatePlayerInfo(1, m_pData->m_HP, m_pData->m_RP, m_pData->m_RankScore, m_pData->m_ComboWins, true,
                     false);
    // The mode's first request waits one frame interval instead of running inside onEnter, after
    // the scene is registered for the answer.
    if (m_setup.firstRequest)
        scheduleOnce(m_setup.firstRequest,
                     static_cast<float>(eng::Director::getInstance()->getAnimationInterval()));
}

void CGameScene::onExit() {
    CSKScene::onExit();
    // Unregisters only if this scene is still the registered one; a table that entered before this
    // one left would otherwise lose its registration.
    if (CGameNotify* notify = shareGameNotify())
        if (notify->GetGameScene() == this) notify->SetGameScene(nullptr);
    eng::NotificationCenter::getInstance().removeObserver(this, CCardManager::kDealOver);
    // Zero means no deal sound is playing. Clearing the handle after the stop keeps Reset and
    // BeginBidding from stopping it a second time.
    if (m_nDealSound) AudioEngine::shareAudioEngine()->stopEffect(m_nDealSound);
    m_nDealSound = 0;
}

eng::MenuItem* CGameScene::GetButton(int tag) {
    return MenuItem(tag);
}

void CGameScene::SetButtonVisible(int tag, bool visible) {
    if (eng::MenuItem* item = MenuItem(tag)) item->setVisible(visible);
}

CTableState* CGameScene::CreateTableState(CGameData& data) {
    return new CTableState(data);
}

// Turns a chair into a view; Chair does the reverse. Both answer -1 as long as init has not
// created the state.
int CGameScene::Index(int chair) const {
    return m_pState ? m_pState->View(chair) : -1;
}

int CGameScene::Chair(int view) const {
    return m_pState ? m_pState->Chair(view) : -1;
}

int CGameScene::GetChairByUserID(int userId) const {
    return m_pState ? Chair(m_pState->ViewOfUser(userId)) : -1;
}

// Takes the cards played by one seat off the table together with their animation; a view outside
// the valid range is ignored.
void CGameScene::ClearPlay(int view) {
    if (!CCardManager::IsView(view)) return;
    m_pCards->clearThrowCards(view);
    CleanThrowAni(view);
}

// Clears the table for another hand. It uses the card manager, both panels and the state
// unchecked, so it may only run after init has succeeded.
void CGameScene::Reset() {
    KillTimer();
    unschedule(schedule_selector(CGameScene::DE_DealBegin));
    m_bDealDue = false;
    unschedule(schedule_selector(CGameScene::DE_DealCards));
    // Left pending, this callback would open the play of the old hand in the middle of the new
    // one.
    unschedule(schedule_selector(CGameScene::StartThrowCards));
    unschedule(schedule_selector(CGameScene::OnPlayerOffline));
    unschedule(schedule_selector(CGameScene::HideBubbles));
    // A deal cut short (a restore, a new start) posts no end: its observer and looping sound go here.
    eng::NotificationCenter::getInstance().removeObserver(this, CCardManager::kDealOver);
    if (m_nDealSound) AudioEngine::shareAudioEngine()->stopEffect(m_nDealSound);
    m_nDealSound = 0;
    // A banker of -1 hides all three marks.
    SetBankerIndex(-1);
    m_pCards->reset();
    m_pGameInfo->Reset();
    m_pGameSet->BTN_EnableGiveUp(false, false);
    m_pGameSet->BTN_EnableComputer(false, false);
    BTN_ShowAuctionButtons(false);
    BTN_ShowRobButtons(false);
    BTN_ShowThrowButtons(false);
    for (int v = 0; v < 3; ++v) {
        ShowBubble(v, nullptr);
        SetPlayerComputer(v, false);
        SetPlayerOffline(v, false);
        // View 1 is the player's own seat, so its head and name stay; the other two seats are
        // emptied.
        if (v == 1) continue;
        HeadShow(v, 0);
        if (eng::LabelTTF* label = static_cast<eng::LabelTTF*>(getChildByTag(kTagName0 + v)))
            label->setString("");
        PlaceTopName(v, false);
    }
    m_pState->Reset();
    // Pushes held for an aborted deal belong to the hand that is gone.
    if (CGameNotify* notify = shareGameNotify()) notify->ClearRequests();
}

void CGameScene::OnStartAuction() {
    BeginBidding(m_pState->OnAuctionStart());
}

void CGameScene::BeginBidding(const CTableState::Outcome& o) {
    if (m_nDealSound) AudioEngine::shareAudioEngine()->stopEffect(m_nDealSound);
    m_nDealSound = 0;
    DrawTurn(o);
    // Held pushes are replayed only after the first turn is drawn. The other way round, DrawTurn
    // would put the first bidder's clock and buttons over those of a later turn.
    if (CGameNotify* notify = shareGameNotify()) notify->ReplayRequests();
}

void CGameScene::BTN_ShowAuctionButtons(bool show) {
    // Showing one row of buttons hides the other two. Those calls pass false and so skip this
    // branch, which keeps the two methods from calling each other without end.
    if (show) {
        BTN_ShowRobButtons(false);
        BTN_ShowThrowButtons(false);
    }
    for (int i = 0; i < 4; ++i) {
        eng::MenuItem* item = MenuItem(kTagBid0 + i);
        if (!item) continue;
        item->setVisible(show);
        // Passing is possible at any time, but a bid must beat the current one: with m_Bid at 1
        // the buttons for 0, 2 and 3 are enabled and 1 is not. When it is not the player's turn
        // the enabled states are left as they were.
        if (show && m_pData->m_Turn == 1) item->setEnabled(i == 0 || m_pData->m_Bid < i);
    }
}

void CGameScene::BTN_ShowRobButtons(bool show) {
    if (show) {
        BTN_ShowAuctionButtons(false);
        BTN_ShowThrowButtons(false);
    }
    SetButtonVisible(kTagNoRob, show);
    SetButtonVisible(kTagRob, show);
}

void CGameScene::OnBtnAuction(eng::Ref* sender) {
    eng::Node* item = dynamic_cast<eng::Node*>(sender);
    if (!item) return;
    AudioEngine::shareAudioEngine()->playPressEffect();
    // The distance from the first bid tag is the bid itself: the third button gives 2 points, the
    // first gives 0, a pass.
    OnAuction(item->getTag() - kTagBid0);
}

void CGameScene::OnBtnRob(eng::Ref* sender) {
    eng::Node* item = dynamic_cast<eng::Node*>(sender);
    if (!item) return;
    AudioEngine::shareAudioEngine()->playPressEffect();
    OnRob(item->getTag() == kTagNoRob);
}

// Sends the choice and closes the player's turn on screen at once, so a second tap finds no
// button. The bubble and voice are not drawn here; they follow from DrawBid when the bid comes in
// as a push.
void CGameScene::OnAuction(int points) {
    BTN_ShowAuctionButtons(false);
    KillTimer();
    tagC_AUCTION_BANKER body{};
    body.UserID = GetMyUserID();
    // Zero points is a pass: 0 gives Pass 1 and Points 0, while 2 gives Pass 0 and Points 2.
    body.Pass = points == 0 ? 1 : 0;
    body.Points = points;
    GR_Auction(&body);
}

// Works as OnAuction does: the buttons and clock go first, and the result is drawn by DrawRob once
// the push arrives.
void CGameScene::OnRob(bool giveUp) {
    BTN_ShowRobButtons(false);
    KillTimer();
    tagC_ROB_BANKER body{};
    body.UserID = GetMyUserID();
    body.GiveUp = giveUp ? 1 : 0;
    GR_Rob(&body);
}

// Answers 0 and sends nothing unless the hand is running, it is view 1's turn and there is a body.
// A 1 means only that the request was handed to CGameRequest, which may still queue or drop it; it
// does not mean the server accepted the bid.
int CGameScene::GR_Auction(tagC_AUCTION_BANKER* body) {
    if (!(GetStatus() & kRunning) || m_pData->m_Turn != 1 || !body) return 0;
    CGameRequest::instance()->ProcessRequest(table::kWaitAuction, table::kMsgAuction, body, sizeof *body);
    return 1;
}

int CGameScene::GR_Rob(tagC_ROB_BANKER* body) {
    if (!(GetStatus() & kRunning) || m_pData->m_Turn != 1 || !body) return 0;
    CGameRequest::instance()->ProcessRequest(table::kWaitRob, table::kMsgRob, body, sizeof *body);
    return 1;
}

void CGameScene::DrawTurn(const CTableState::Outcome& o) {
    // An outcome that sets no clock leaves the present one running.
    if (o.clock.set) SetTimer(o.clock.view, o.clock.seconds, o.clock.visible);
    switch (o.ask) {
        case CTableState::kAskBid:
            BTN_ShowAuctionButtons(true);
            break;
        case CTableState::kAskRob:
            BTN_ShowRobButtons(true);
            break;
        case CTableState::kAskPlay:
            BTN_ShowThrowButtons(true);
            BTN_EnableThrowButtons();
            break;
        // Nothing is hidden here: buttons already on screen stay until OnAuction, OnRob, a finish
        // or another row of buttons takes them away.
        case CTableState::kAskNone:
            break;
    }
}

// Outside a running hand the push is dropped before it can change the state. An outcome that is
// not applied draws nothing, so the screen follows only what the state took over; the other NTF
// handlers keep the same rule.
void CGameScene::NTF_AuctionBanker(tagS_AUCTION_BANKER* bid) {
    if (!(GetStatus() & kRunning) || !bid) return;
    const CTableState::Outcome o = m_pState->OnBid(*bid);
    if (o.applied) DrawBid(o);
}

void CGameScene::DrawBid(const CTableState::Outcome& o) {
    if (o.view >= 0) ShowAuction(o.view, true, o.points);
    if (o.bidRaised) m_pGameInfo->SetAuction(m_pData->m_Bid);
    DrawTurn(o);
    static const char* const voices[4] = {"bu_jiao", "f1", "f2", "f3"};
    // The points index the voices, so they must be 0..3 whenever a view is given: 0 plays
    // "bu_jiao", 2 plays "f2". With a negative view neither bubble nor voice is produced.
    if (o.view >= 0) PlayGameSound(voices[o.points], m_pData->m_Voice[o.view], false);
}

void CGameScene::NTF_AuctionFinish(tagS_AUCTION_FINISHED* finish) {
    if (!(GetStatus() & kRunning) || !finish) return;
    const CTableState::Outcome o = m_pState->OnBidEnd(*finish);
    if (o.applied) DrawBidEnd(o);
}

// Ends the bidding in one of two ways. If robbing follows, the next clock is set, the rob buttons
// appear if the player is asked, and the method returns with no banker shown yet. Otherwise the
// bottom cards may go to the banker and the play may be scheduled.
void CGameScene::DrawBidEnd(const CTableState::Outcome& o) {
    BTN_ShowAuctionButtons(false);
    scheduleOnce(schedule_selector(CGameScene::HideBubbles), kBubbleLinger);
    m_pGameInfo->SetAuction(m_pData->m_Bid);
    if (o.robbing) {
        if (o.ask == CTableState::kAskRob) BTN_ShowRobButtons(true);
        // Set without a look at o.clock.set, unlike in DrawTurn.
        SetTimer(o.clock.view, o.clock.seconds, o.clock.visible);
        return;
    }
    if (o.bottomTaken) GetBottomCards(o.banker);
    // GetBottomCards has stopped the clock by now, so it must come before this. The clock for the
    // first play is set only when StartThrowCards runs, kThrowDelay later.
    if (o.playFollows) scheduleOnce(schedule_selector(CGameScene::StartThrowCards), kThrowDelay);
}

void CGameScene::NTF_RobBanker(tagS_ROB_BANKER* rob) {
    if (!(GetStatus() & kRunning) || !rob) return;
    const CTableState::Outcome o = m_pState->OnRob(*rob);
    if (o.applied) DrawRob(o);
}

void CGameScene::DrawRob(const CTableState::Outcome& o) {
    if (o.view >= 0) ShowRob(o.view, true, o.giveUp);
    // The panel's multiplier and the animation change only if this rob doubled the stake; a seat
    // that gives up without doubling gets just its bubble and voice.
    if (o.doubled) {
        m_pGameInfo->SetDouble(m_pData->m_Multiplier, m_pData->m_DoublingExp);
        ShowDoubleAni();
    }
    DrawTurn(o);
    if (o.view >= 0) PlayGameSound(o.giveUp ? "bu_qiang" : "qiangdizhu", m_pData->m_Voice[o.view], false);
}

void CGameScene::NTF_RobFinish(tagS_ROB_FINISHED* finish) {
    if (!(GetStatus() & kRunning) || !finish) return;
    const CTableState::Outcome o = m_pState->OnRobEnd(*finish);
    if (o.applied) DrawRobEnd(o);
}

void CGameScene::DrawRobEnd(const CTableState::Outcome& o) {
    BTN_ShowRobButtons(false);
    scheduleOnce(schedule_selector(CGameScene::HideBubbles), kBubbleLinger);
    // Redrawn whether or not the last rob doubled, so the panel shows the state's multiplier when
    // robbing ends.
    m_pGameInfo->SetDouble(m_pData->m_Multiplier, m_pData->m_DoublingExp);
    if (o.bottomTaken) GetBottomCards(o.banker);
    if (o.playFollows) scheduleOnce(schedule_selector(CGameScene::StartThrowCards), kThrowDelay);
}

void CGameScene::ShowAuction(int view, bool show, int points) {
    char picture[32];
    std::snprintf(picture, sizeof picture, "g_play_auction%d.png", points);
    // Cancels a hide still pending from DrawBidEnd or DrawRobEnd, which would otherwise wipe this
    // new bubble too early.
    if (show) unschedule(schedule_selector(CGameScene::HideBubbles));
    ShowBubble(view, show ? picture : nullptr);
}

void CGameScene::ShowRob(int view, bool show, bool giveUp) {
    char picture[40];
    // The digit is the reverse of the flag: giving up takes tip0, robbing takes tip1.
    std::snprintf(picture, sizeof picture, "g_play_robbanker_tip%d.png", giveUp ? 0 : 1);
    if (show) unschedule(schedule_selector(CGameScene::HideBubbles));
    ShowBubble(view, show ? picture : nullptr);
}

void CGameScene::HideBubbles(float) {
    ShowBubble(-1, nullptr);
}

void CGameScene::ShowDoubleAni() {
    eng::Sprite* picture = frame("talent_trigger_double.png");
    picture->setPosition(VisibleRect::center() + eng::Point(0, 180));
    addChild(picture, 4);
    // A move by (0, 0) serves as a pause of kDoubleShown; then the sprite removes itself, so no
    // member has to keep track of it.
    picture->runAction(eng::Sequence::create(
        {eng::MoveBy::create(kDoubleShown, eng::Point(0, 0)), eng::RemoveSelf::create()}));
}

// Gives the bottom cards to the banker's hand and also shows them as the table's bottom cards. It
// ends with the clock stopped, since the turn it timed is over.
void CGameScene::GetBottomCards(int bankerView) {
    SetBankerIndex(bankerView);
    m_pCards->InsertBottomCards(bankerView, m_pData->m_BottomCards);
    PlayGameSound("show_card", -1, false);
    m_pCards->SetBottomCards(m_pData->m_BottomCards, true);
    KillTimer();
}

// Marks one seat as banker and the others as farmers, and tells the card manager. The pictures
// differ by seat: view 2 gives g_game_banker_2.png there, with g_game_farmer_0.png and
// g_game_farmer_1.png on the others. A negative view hides all marks.
void CGameScene::SetBankerIndex(int view) {
    m_pCards->SetBanker(view);
    for (int v = 0; v < 3; ++v) {
        eng::Sprite* mark = static_cast<eng::Sprite*>(getChildByTag(kTagMark0 + v));
        if (!mark) continue;
        if (view < 0) {
            mark->setVisible(false);
            continue;
        }
        char name[32];
        std::snprintf(name, sizeof name, v == view ? "g_game_banker_%d.png" : "g_game_farmer_%d.png", v);
        mark->setDisplayFrameWithName(name);
        mark->setVisible(true);
    }
}

void CGameScene::StartThrowCards(float) {
    // The state moves on to the play only now, after the delay, and its outcome brings the first
    // clock and, if the player leads, the throw buttons.
    DrawPlayStart(m_pState->OnPlayStart());
}

void CGameScene::DrawPlayStart(const CTableState::Outcome& o) {
    DrawTurn(o);
}
