// The legacy table: building its layout, entry and exit, the seats, a new hand asked for, the bars and the
// seat tips.
#include "game/legacy/table/CbGameScene.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/actions/Action.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/resources/Animation.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "engine/services/NotificationCenter.h"
#include "engine/text/LabelTTF.h"
#include "game/legacy/core/CbGameManage.h"
#include "game/legacy/core/CbGameNotify.h"
#include "game/legacy/core/CbGameRequest.h"
#include "game/legacy/widgets/CbLayerPlayerInfo.h"
#include "game/platform/AudioEngine.h"
#include "game/platform/Charset.h"
#include "game/session/Global.h"
#include "game/table/CCardManager.h"
#include "game/table/CClock.h"
#include "game/table/dialogs/CMenuPlayer.h"
#include "game/table/dialogs/CPlayerInfoTip.h"
#include "game/table/effects/CGameTipAni.h"
#include "game/ui/CCMyMenu.h"
#include "game/ui/Toast.h"
#include "game/ui/widgets/CSprNumber.h"
#include "game/ui/widgets/MyMenuItemSprite.h"
#include "game/ui/widgets/VisibleRect.h"

namespace {

// Builds the legacy table and keeps it in step with the hands played on it. Build() makes the
// pictures, seats, buttons, bars and at last the card view; onEnter() registers the scene for the
// server's replies and calls restart(), which clears the last hand and asks to enter the next.
// Players are addressed by view, 0 left, 1 the user, 2 right, and getIndex() turns a server chair
// into a view. The phase in m_pState decides what may be shown of the opponents, whose names and
// clubs stay hidden until the hand is over.
const char* const kSheets[] = {"g_common.plist",     "g_play.plist",         "g_game.plist",
                               "talent_flash.plist", "talent_trigger.plist", "g_rp_roll.plist",
                               "card_type_ani.plist"};

const char* const kAnimations[] = {"card_type_feiji.plist", "card_type_bomb.plist", "card_type_huojian.plist",
                                   "card_type_yun.plist"};

// The callers use the result without a null check, so whatever stands here must give a sprite even
// for a name that is not in the cache.
eng::Sprite* frame(const char* name) {
    return eng::Sprite::createWithSpriteFrameNameOrEmpty(name);
}

constexpr float kRoleScale = 0.75f;

}  // namespace

CbGameScene::CbGameScene() = default;

CbGameScene::~CbGameScene() {
    // The deal's flights hold the card view through their callbacks: stopped first, then released.
    if (m_pCards) {
        m_pCards->StopFlights();
        m_pCards->release();
    }
    m_pState.reset();
}

// The scene joins the autorelease pool only after init() succeeds; a failed one is deleted
// directly, and the destructor copes with m_pCards not made yet.
CbGameScene* CbGameScene::create() {
    auto* scene = new CbGameScene();
    if (scene->init()) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}

eng::Scene* CbGameScene::scene() {
    CbGameScene* table = create();
    return table ? BaseScene::InScene(table) : nullptr;
}

// Adds one of the turn buttons, hidden until the game shows it through its tag. The disabled
// picture may be null, as for kTagNoBigger; no pressed picture is passed for any of them.
void CbGameScene::AddButton(const char* normal, const char* disabled, eng::SEL_MenuHandler selector, int tag,
                            eng::Point at, eng::Point anchor) {
    MyMenuItemSprite* item = MyMenuItemSprite::create(frame(normal), nullptr,
                                                      disabled ? frame(disabled) : nullptr, this, selector);
    item->setAnchorPoint(anchor);
    item->setPosition(at);
    item->setVisible(false);
    AddMenuItem(item, 0, tag);
}

void CbGameScene::SetButtonVisible(int tag, bool visible) {
    if (eng::MenuItem* item = MenuItem(tag)) item->setVisible(visible);
}

// A tag without an item counts as not visible, just as SetButtonVisible() ignores it.
bool CbGameScene::ButtonVisible(int tag) {
    eng::MenuItem* item = MenuItem(tag);
    return item && item->isVisible();
}

// A false answer makes create() delete the scene, but OB_UpdateTask() runs before that. It can
// therefore meet a half-built table and must not count on what Build() makes late, such as
// m_pState and m_pCards.
bool CbGameScene::init() {
    const bool built = Build();
    // Whatever the build answers, the task button shows the day's task.
    OB_UpdateTask(nullptr);
    return built;
}

// The order matters: the sheets come before the first frame(), a button is measured before its
// neighbours are placed, and the bars exist before the card view, which is given m_pToolbar2. A
// false return leaves the rest unbuilt, and reset() relies on a complete build.
bool CbGameScene::Build() {
    if (!CbBaseScene::init()) return false;
    GetMenu()->setZOrder(2);
    eng::SpriteFrameCache* frames = eng::SpriteFrameCache::getInstance();
    for (const char* sheet : kSheets) frames->addSpriteFramesWithFile(sheet);
    // The play-type animations are effects: without one the picture shows as it is.
    for (const char* file : kAnimations)
        if (!eng::AnimationCache::getInstance()->addAnimationsWithFile(file))
            eng::log("CbGameScene: the animations of %s did not load", file);
    const eng::Point centre = VisibleRect::center(), bottom = VisibleRect::bottom(), top = VisibleRect::top();
    const eng::Rect visible = VisibleRect::getVisibleRect();

    if (eng::Sprite* bg = eng::Sprite::create("bg_game.jpg")) {
        bg->setPosition(centre);
        // The size check keeps a picture without a size from causing a division by zero. Width and
        // height are stretched separately, so the background fills the screen at the cost of its
        // proportions: 1280 by 720 on a 1024 by 768 view gives 0.8 and about 1.07.
        if (bg->getContentSize().width > 0 && bg->getContentSize().height > 0)
            bg->setScale(visible.size.width / bg->getContentSize().width,
                         visible.size.height / bg->getContentSize().height);
        addChild(bg, -1);
    }
    eng::Sprite* title = frame("g_game_bottom_title2.png");
    title->setAnchorPoint(eng::Point(0.5f, 0));
    title->setPosition(bottom + eng::Point(0, 20));
    addChild(title, 0);

    // The two other seats: anonymous and disabled until a hand fills them.
    const eng::Point seatAt[3] = {VisibleRect::leftTop() + eng::Point(100, -90), eng::Point(),
                                  VisibleRect::rightTop() + eng::Point(-100, -90)};
    // Only views 0 and 2 get a seat item. View 1 is the user himself, shown by m_pRole and the
    // player bar, so m_pSeat[1] is not filled here.
    for (int v : {0, 2}) {
        CMenuPlayer* seat = CMenuPlayer::create(v, this, menu_selector(CbGameScene::OnBtnPlayerDown),
                                                menu_selector(CbGameScene::OnMenuPlayerUp));
        if (!seat) return false;
        seat->setPosition(seatAt[v]);
        seat->setEnabled(false);
        AddMenuItem(seat, 0, -1);
        m_pSeat[v] = seat;
        eng::LabelTTF* name = eng::LabelTTF::create("", "Arial", 24);
        // Above the head as it shows (scaled), kept inside the top edge.
        const float above = seat->boundingBox().size.height * 0.5f + 20;
        const float highest = VisibleRect::top().y - 16;
        // The lower of the two heights wins. With the top at 720 and a seat at 630 whose scaled
        // height is 120, the name would stand at 710 and is held at 704.
        name->setPosition(seatAt[v].x, std::min(seatAt[v].y + above, highest));
        addChild(name, 3, v == 0 ? kTagNameLeft : kTagNameRight);
    }

    char role[32];
    std::snprintf(role, sizeof role, "role_%d.png", Global::instance()->UserInfo->AvatarID);
    m_pRole = frame(role);
    m_pRole->setAnchorPoint(eng::Point(0, 0));
    m_pRole->setPosition(VisibleRect::leftBottom() + eng::Point(0, 54));
    m_pRole->setScale(kRoleScale);
    addChild(m_pRole, 1);

    // Bids, plays and robs share one row above the hand.
    const float rowY = bottom.y + kButtonRowY;
    const char* bids[4][2] = {{"g_play_btn_auction00.png", "g_play_btn_auction01.png"},
                              {"g_play_btn_auction10.png", "g_play_btn_auction11.png"},
                              {"g_play_btn_auction20.png", "g_play_btn_auction21.png"},
                              {"g_play_btn_auction30.png", "g_play_btn_auction31.png"}};
    const eng::SEL_MenuHandler bid = menu_selector(CbGameScene::onAuction);
    AddButton(bids[1][0], bids[1][1], bid, kTagBid0 + 1, eng::Point(centre.x - 20, rowY),
              eng::Point(1, 0.5f));
    AddButton(bids[2][0], bids[2][1], bid, kTagBid0 + 2, eng::Point(centre.x + 20, rowY),
              eng::Point(0, 0.5f));
    // The outer bids are placed by the width of bid 1, which makes the gaps 40 points as long as
    // the pictures are equally wide. With a centre of 640 and a width of 150, bid 1 covers 470 to
    // 620 and bid 0 ends at 430.
    const float bidWidth = MenuItem(kTagBid0 + 1)->getContentSize().width;
    AddButton(bids[0][0], bids[0][1], bid, kTagBid0, eng::Point(centre.x - 60 - bidWidth, rowY),
              eng::Point(1, 0.5f));
    AddButton(bids[3][0], bids[3][1], bid, kTagBid0 + 3, eng::Point(centre.x + 60 + bidWidth, rowY),
              eng::Point(0, 0.5f));

    AddButton("g_play_btn_tip_cards0.png", "g_play_btn_tip_cards1.png", menu_selector(CbGameScene::onTipCard),
              kTagTip, eng::Point(centre.x, rowY), eng::Point(0.5f, 0.5f));
    // Pass and throw stand 40 points clear of the tip button on either side. With a tip 150 wide
    // at 640, pass ends at 525 and throw begins at 755.
    const float tipHalf = MenuItem(kTagTip)->getContentSize().width * 0.5f;
    AddButton("g_play_btn_pass_cards0.png", "g_play_btn_pass_cards1.png",
              menu_selector(CbGameScene::onPassCard), kTagPass, eng::Point(centre.x - tipHalf - 40, rowY),
              eng::Point(1, 0.5f));
    AddButton("g_play_btn_throw_cards0.png", "g_play_btn_throw_cards1.png",
              menu_selector(CbGameScene::onThrowCard), kTagThrow, eng::Point(centre.x + tipHalf + 40, rowY),
              eng::Point(0, 0.5f));
    // Passes through the same handler as the pass button, but stands exactly where the tip button
    // is, so the two must not be visible together.
    AddButton("g_play_btn_no_big.png", nullptr, menu_selector(CbGameScene::onPassCard), kTagNoBigger,
              eng::Point(centre.x, rowY), eng::Point(0.5f, 0.5f));
    AddButton("g_play_btn_norobbanker0.png", "g_play_btn_norobbanker1.png",
              menu_selector(CbGameScene::onRobBanker), kTagNoRob, eng::Point(centre.x - 20, rowY),
              eng::Point(1, 0.5f));
    AddButton("g_play_btn_robbanker0.png", "g_play_btn_robbanker1.png",
              menu_selector(CbGameScene::onRobBanker), kTagRob, eng::Point(centre.x + 20, rowY),
              eng::Point(0, 0.5f));

    m_pClock = CClock::create();
    if (!m_pClock) return false;
    m_pClock->setVisible(false);
    addChild(m_pClock, 5, kTagClock);

    if (!BuildTopBars()) return false;
    BuildFigures();
    BuildPlayerBar();
    (void)top;

    const UserInfo& user = *Global::instance()->UserInfo;
    char name[32] = {};
    // The name is kept in the converted form the server uses, and GetPlayerName() turns it back
    // for display. snprintf cuts it to 31 bytes and ends it with a zero.
    std::snprintf(name, sizeof name, "%s", Charset::convertText(2, user.NickName.c_str(), 256).c_str());
    if (!m_data.init(user.UserID, user.AvatarID, name, nullptr)) return false;
    m_pState.reset(new legacy::CbTableState(m_data));
    // Created with new and not autoreleased, so the scene owns this reference and the destructor
    // releases it, also when init() fails on the next line.
    m_pCards = new CCardManager(this, nullptr, m_pToolbar2, GAME_TYPE_CB);
    if (!m_pCards->init()) return false;
    showAuctionBtn(false);
    showRobBankerBtn(false);
    showThrowBtn(false, false);
    return true;
}

// Makes both bars and the switch between them. Both are required, so a missing one fails the
// build, and reset() can use m_pToolbar unchecked. The 90 points above the edge are the same as in
// onSwitchToolbar().
bool CbGameScene::BuildTopBars() {
    const eng::Point top = VisibleRect::top();
    // The control bar waits out of sight above the top edge; the score bar shows first.
    m_pToolbar = CbGameToolbar::create(this);
    m_pToolbar2 = CbGameToolbar2::create(1);
    if (!m_pToolbar || !m_pToolbar2) return false;
    m_pToolbar->setAnchorPoint(eng::Point(0.5f, 1));
    m_pToolbar->setPosition(top + eng::Point(0, 90));
    addChild(m_pToolbar, 6);
    m_pToolbar2->setAnchorPoint(eng::Point(0.5f, 1));
    m_pToolbar2->setPosition(top);
    addChild(m_pToolbar2, 6);
    // The switch hangs from the top edge with its left side against the right end of the score
    // bar, which is centred: for a bar 600 wide it starts 300 points right of the middle.
    addButton("g_game_btn_switch.png", menu_selector(CbGameScene::onSwitchToolbar),
              top + eng::Point(m_pToolbar2->getContentSize().width * 0.5f, 0), eng::Point(0, 1), -1);
    return true;
}

void CbGameScene::BuildPlayerBar() {
    m_pPlayerBar = CbLayerPlayerInfo::create(GAME_TYPE_CB, this);
    // The bar is optional: without it the table still works, and reset() checks for it.
    if (!m_pPlayerBar) return;
    m_pPlayerBar->setPosition(VisibleRect::bottom().x - m_pPlayerBar->getContentSize().width * 0.5f,
                              VisibleRect::bottom().y);
    // Under the hand's rows: the bar's panel is as tall as the lower half of the own cards, which must stay
    // visible and touchable over it.
    addChild(m_pPlayerBar, kPlayerBarZ);
    CbGameManage* manage = CbGameManage::instance();
    m_pPlayerBar->CreatePlayerInfo(manage->m_MyPlayer.HP, manage->getInitHp());
    // Without a chosen coach the bar shows the player alone.
    if (tagCOACH_INFO* coach = manage->m_pCurCoach)
        m_pPlayerBar->CreateCoachInfo(coach, manage->m_MyPlayer.RP, 100);
}

void CbGameScene::EnableAutoButton(bool enabled) {
    m_pToolbar->setEnableTg(enabled);
}

// Places the rank score, the combo counter and the board with the rank and task buttons. The rank
// title ends at the middle of the screen and its digits start 4 points to the right, so the number
// can grow without moving the title.
void CbGameScene::BuildFigures() {
    const eng::Point top = VisibleRect::top(), right = VisibleRect::right();
    eng::Sprite* rankTitle = frame("g_game_rank_score.png");
    rankTitle->setAnchorPoint(eng::Point(1, 0.5f));
    rankTitle->setPosition(top + eng::Point(0, -124));
    addChild(rankTitle, 1);
    eng::Sprite* line = frame("g_game_rank_score_line.png");
    line->setPosition(top + eng::Point(0, -130));
    addChild(line, 1);
    m_pRankScore = CSprNumber::createWithSpriteFrameName("g_game_num_rank_score.png", 11);
    if (m_pRankScore) {
        m_pRankScore->setAnchorPoint(eng::Point(0, 0.5f));
        m_pRankScore->setPosition(top + eng::Point(4, -124));
        addChild(m_pRankScore, 1);
    }
    eng::Sprite* combo = frame("g_game_comb_win.png");
    combo->setAnchorPoint(eng::Point(0, 0.5f));
    // Starts 100 points beyond the right edge, which is where UpdateCombWin() also sends it when
    // there is no combo. The number follows at the label's width plus 16, a distance that must be
    // the same in both methods.
    combo->setPosition(eng::Point(right.x + 100, top.y - 124));
    addChild(combo, 1, kTagComboLabel);
    if (CSprNumber* number = CSprNumber::createWithSpriteFrameName("g_game_num_comb_win.png", 11)) {
        number->setAnchorPoint(eng::Point(0, 0.5f));
        number->setPosition(combo->getPosition() + eng::Point(combo->getContentSize().width + 16, 0));
        addChild(number, 1, kTagComboNumber);
    }
    eng::Sprite* board = frame("g_game_task_back.png");
    board->setAnchorPoint(eng::Point(1, 0.5f));
    board->setPosition(VisibleRect::rightBottom() + eng::Point(0, 420));
    addChild(board, 1);
    // The middle of the board, which is anchored at its right edge. The rank button stands on this
    // point and the task button hangs from it, so the two meet there without overlapping.
    const eng::Point mid = board->getPosition() - eng::Point(board->getContentSize().width * 0.5f, 0);
    addButton("g_game_btn_cup.png", menu_selector(CbGameScene::OnBtnGameRank), mid, eng::Point(0.5f, 0),
              kTagRank);
    addButton("g_game_btn_task.png", menu_selector(CbGameScene::OnBtnGameTask), mid, eng::Point(0.5f, 1),
              kTagTask);
}

// Registers before anything is sent, so that the replies find this scene as their receiver.
// restart() comes last, because it sends the request to enter the game.
void CbGameScene::onEnter() {
    CbBaseScene::onEnter();
    AudioEngine::shareAudioEngine()->playBgMusic(2);
    schedule(schedule_selector(CbGameScene::updateSecond), 1.0f);
    Register(0);
    // Again after the entry's transition: the scene that left may have cleared itself after this one came.
    scheduleOnce(schedule_selector(CbGameScene::Register), 0.5f);
    Send(legacy::kSlotRoomRefresh, GameCB::cb::kMsgRoomList, nullptr, 0);
    restart();
}

// The float is there for the scheduler, which calls this a second time; onEnter() passes 0.
// Registering twice with the same scene is intended.
void CbGameScene::Register(float) {
    CbGameNotify::instance()->InitGameScene(this, this);
}

// Gives up what onEnter() and the deal took: the observers, the place in CbGameNotify and the
// deal's sound. A sound id of 0 means that none is playing.
void CbGameScene::onExit() {
    CbBaseScene::onExit();
    eng::NotificationCenter::getInstance().removeAllObservers(this);
    CbGameNotify::instance()->ClearGameScene();
    if (m_nDealSound) AudioEngine::shareAudioEngine()->stopEffect(m_nDealSound);
    m_nDealSound = 0;
}

void CbGameScene::onResume() {
    CbBaseScene::onResume();
    m_nAway = getTimeAway();
    // After a long absence the table is given up for the room scene, from the scheduler and not
    // inside the resume call. At exactly kAwayLimit the user still stays.
    if (m_nAway > kAwayLimit) {
        scheduleOnce(schedule_selector(CbGameScene::gotoRoomScene), 0.05f);
        return;
    }
    // In a running hand the user logs in again. Between hands the room list is asked for and the
    // seconds away are passed to setDiffTimer().
    if (GetPhase() != legacy::CbTableState::kStageOver) {
        loginRoom();
    } else {
        AskRoomList();
        setDiffTimer(m_nAway);
    }
}

// Turns a chair into a view, with the user's own chair always at 1 because 4 % 3 is 1. From chair
// 0, chair 1 gives (0 - 1 + 4) % 3 = 0, on the left, and chair 2 gives 2, on the right. The added
// 4 also keeps the sum from going negative. An invalid chair, the user's own included, gives -1.
int CbGameScene::getIndex(int chair) const {
    if (!CTableState::IsChair(chair) || !CTableState::IsChair(m_data.m_MyChair)) return -1;
    return (m_data.m_MyChair - chair + 4) % 3;
}

// Goes from user to view through m_UserID, then tries the chairs until getIndex() gives that view.
// With the user on chair 1, view 2 leads to chair 0. The answer is also 0 when nobody has the id,
// so it does not prove that the player is seated.
int CbGameScene::getChairNO(int userId) const {
    for (int v = 0; v < 3; ++v)
        if (m_data.m_UserID[v] == userId) {
            for (int c = 0; c < 3; ++c)
                if (getIndex(c) == v) return c;
        }
    return 0;
}

// The user's own name is shown at any time, the others' only once the hand is over; before that
// they are A on the left and B on the right. A view outside 0 to 2 gives an empty name.
std::string CbGameScene::GetPlayerName(int view) {
    if (view < 0 || view > 2) return "";
    if (GetPhase() == legacy::CbTableState::kStageOver || view == 1) {
        // One byte more than is copied, and zeroed: a stored name that fills all 32 bytes is still
        // terminated.
        char name[33] = {};
        std::memcpy(name, m_data.m_Name[view], 32);
        return Charset::convertText(1, name, 32);
    }
    return view == 0 ? "玩家A" : "玩家B";
}

// Hides an opponent's club as GetPlayerName() hides his name. The condition is the whole of the
// or-expression, so the real id is returned for the user himself or after the hand, and -1
// otherwise.
int CbGameScene::GetPlayerClubID(int view, int clubId) {
    return view == 1 || GetPhase() == legacy::CbTableState::kStageOver ? clubId : -1;
}

// Fills or empties the two opposing seats. An empty seat gets avatar 0, no name and no touch. The
// names depend on the phase, so the labels must be set again once the hand is over to show the
// real ones.
void CbGameScene::updateALLPlayer(bool filled) {
    for (int v : {0, 2}) {
        if (m_pSeat[v]) {
            m_pSeat[v]->SetPlayerAvatar(filled ? m_data.m_AvatarID[v] : 0);
            m_pSeat[v]->setEnabled(filled);
        }
        if (auto* label = static_cast<eng::LabelTTF*>(getChildByTag(v == 0 ? kTagNameLeft : kTagNameRight)))
            label->setString(filled ? GetPlayerName(v) : "");
    }
}

// Begins a new hand, first by clearing the last one and then by asking to enter. In the other
// order a reply could meet the old cards.
void CbGameScene::restart() {
    reset();
    UpdateRankScore();
    UpdateCombWin();
    bindReward();
    SendUser(legacy::kSlotEnterGame, GameCB::cb::kMsgEnterGame, 16);
    SendUser(legacy::kSlotRankScore, legacy::kMsgRankScore, 32);
}

// Returns the table to the state before a deal. It can be called at any point of a hand, so the
// timers, the deal's observer and its sound are stopped before the cards and the state are
// cleared; a late deal step would otherwise work on an empty table.
void CbGameScene::reset() {
    m_bSupplyOnClose = false;
    m_nStatus = 0;
    unschedule(schedule_selector(CbGameScene::DE_DealBegin));
    unschedule(schedule_selector(CbGameScene::DE_DealCards));
    unschedule(schedule_selector(CbGameScene::autoThrow));
    unschedule(schedule_selector(CbGameScene::StartFirstClock));
    StopOfflineNotes();
    eng::NotificationCenter::getInstance().removeObserver(this, CCardManager::kDealOver);
    if (m_nDealSound) AudioEngine::shareAudioEngine()->stopEffect(m_nDealSound);
    m_nDealSound = 0;
    m_pCards->reset();
    m_pState->Reset();
    ScoreBar()->setReset();
    m_pToolbar->setEnableTg(false);
    m_bAutoPlay = false;
    m_bAutoActed = false;
    m_bAutoGuard = true;
    for (int v = 0; v < 3; ++v) {
        m_data.m_Computer[v] = 0;
        m_data.m_Offline[v] = 0;
    }
    CloseLayerByTag(kTagComputer);
    if (m_pClock) {
        m_pClock->stop();
        m_pClock->setVisible(false);
        // The start with zero time and null arguments leaves the clock with nothing from the last
        // hand to count or to report to, and the second stop keeps it from running.
        m_pClock->start(0, nullptr, nullptr, nullptr);
        m_pClock->stop();
    }
    m_nStallSeconds = 0;
    showAuctionBtn(false);
    showRobBankerBtn(false);
    showThrowBtn(false, false);
    updateALLPlayer(false);
    // The three badge tags are consecutive, one for each view.
    for (int v = 0; v < 3; ++v) removeChildByTag(kTagBadge0 + v);
    if (m_pPlayerBar) m_pPlayerBar->SetTalentFlash(0, false);
}

void CbGameScene::UpdateRankScore() {
    if (m_pRankScore) m_pRankScore->SetNumber(CbGameManage::instance()->m_MyPlayer.RankScore, false);
}

// Moves the combo counter according to the change since the last call, kept in m_nShownCombo. From
// 0 to 1 it slides in, from 1 to 2 the number swells and shrinks, and from 2 to 0 it slides out.
// An unchanged combo returns early, so a repeated call starts no second animation.
void CbGameScene::UpdateCombWin() {
    const int combo = CbGameManage::instance()->m_MyPlayer.ComboWins;
    eng::Node* label = getChildByTag(kTagComboLabel);
    auto* number = static_cast<CSprNumber*>(getChildByTag(kTagComboNumber));
    if (!label || !number || combo == m_nShownCombo) return;
    const float right = VisibleRect::right().x;
    const float y = label->getPositionY();
    const float numberGap = label->getContentSize().width + 16;
    if (combo < 1) {
        label->runAction(eng::MoveTo::create(0.3f, eng::Point(right + 100, y)));
        number->runAction(eng::MoveTo::create(0.3f, eng::Point(right + 100 + numberGap, y)));
    } else if (m_nShownCombo < 1) {
        label->runAction(eng::MoveTo::create(0.3f, eng::Point(right - 140, y)));
        number->runAction(eng::MoveTo::create(0.3f, eng::Point(right - 140 + numberGap, y)));
    } else {
        number->runAction(
            eng::Sequence::create({eng::ScaleTo::create(0.3f, 1.5f), eng::ScaleTo::create(0.3f, 1.0f)}));
    }
    // Stored only past the check for the label and the number, so a call that finds them missing
    // does not mark the combo as shown.
    m_nShownCombo = combo;
    number->SetNumber(combo, false);
}

void CbGameScene::onSwitchToolbar(eng::Ref*) {
    AudioEngine::shareAudioEngine()->playPressEffect();
    if (!m_pToolbar || !m_pToolbar2) return;
    const eng::Point top = VisibleRect::top();
    eng::Node* control = m_pToolbar;
    eng::Node* score = m_pToolbar2;
    // Mode 1 means the score bar is showing, so the control bar comes in; in mode 2 it is the
    // other way round. The incoming bar is drawn above the outgoing one while they pass.
    eng::Node* in = m_nToolbarMode == 1 ? control : score;
    eng::Node* out = m_nToolbarMode == 1 ? score : control;
    in->setZOrder(5);
    out->setZOrder(4);
    in->runAction(eng::MoveTo::create(kBarMove, eng::Point(in->getPositionX(), top.y)));
    out->runAction(eng::MoveTo::create(kBarMove, eng::Point(out->getPositionX(), top.y + 90)));
    // The mode changes at once, not when the movement ends, so a second press during it turns both
    // bars round.
    m_nToolbarMode = m_nToolbarMode == 1 ? 2 : 1;
}

void CbGameScene::OnBtnPlayerDown(eng::Ref* sender) {
    for (int v : {0, 2})
        if (sender == m_pSeat[v]) showPlayer(v);
}

// The tip shows only while a seat is held down. It is hidden and not removed, so that showPlayer()
// can fill the same one again.
void CbGameScene::OnMenuPlayerUp(eng::Ref*) {
    if (eng::Node* tip = getChildByTag(kTagPlayerTip)) tip->setVisible(false);
}

// Shows one tip for all three views, created at its first use. The contents are replaced before it
// is made visible, so the last player's data does not appear.
void CbGameScene::showPlayer(int view) {
    if (view < 0 || view > 2) return;
    auto* tip = static_cast<CPlayerInfoTip*>(getChildByTag(kTagPlayerTip));
    if (!tip) {
        tip = CPlayerInfoTip::create();
        if (!tip) return;
        addChild(tip, 6, kTagPlayerTip);
    }
    // The tip reads the server's GBK form of a name.
    const std::string name = Charset::convertText(2, GetPlayerName(view).c_str(), 256);
    // The user's own figures come from the session and the manager's wealth. The others' come from
    // the seat data of the table, with the club passed through GetPlayerClubID() so that the tip
    // does not reveal it during the hand.
    if (view == 1) {
        const UserInfo& user = *Global::instance()->UserInfo;
        tip->UpdatePlayerInfo(name.c_str(), user.LevelID, user.ClubID, user.PriceID,
                              &CbGameManage::instance()->m_Wealth);
        tip->setAnchorPoint(eng::Point(0, 1));
        tip->setPosition(VisibleRect::leftBottom() + eng::Point(200, 450));
    } else {
        const ZP_SOLOPLAYER& seat = m_data.m_Players[view];
        tip->UpdatePlayerInfo(name.c_str(), seat.Level, GetPlayerClubID(view, seat.ClubID), seat.WorthTitle,
                              &m_data.m_Coach[view]);
        // The right tip is anchored at its right corner and the left one at its left, so that both
        // extend towards the middle of the screen whatever their width.
        tip->setAnchorPoint(view == 0 ? eng::Point(0, 1) : eng::Point(1, 1));
        tip->setPosition(view == 0 ? VisibleRect::leftTop() + eng::Point(150, -70)
                                   : VisibleRect::rightTop() + eng::Point(-150, -70));
    }
    tip->setVisible(true);
}

// The old animation is removed first in either case, so showing it twice starts it afresh instead
// of laying a second one over it.
void CbGameScene::ShowWaitAni(bool show) {
    removeChildByTag(kTagWaitAni);
    if (!show) return;
    if (CGameTipAni* ani = CGameTipAni::create("g_tipani_", "g_tipani_dian", 1, 13, 0.1f, 10)) {
        ani->setPosition(VisibleRect::center() + eng::Point(0, 50));
        addChild(ani, 4, kTagWaitAni);
    }
}

void CbGameScene::ToastPlaying(const char* text) {
    Toast::show(text, kToastSeconds, this);
}
