// The Challenge room: creation, login, hearts and their countdown, the level list and the starts.
#include "game/modes/tz/room/CRoomSceneEx.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/services/UserDefault.h"
#include "engine/text/LabelTTF.h"
#include "game/modes/tz/room/CDlgGameRank.h"
#include "game/modes/tz/core/CGameNotifyEx.h"
#include "game/modes/tz/room/CLevelItem.h"
#include "game/modes/tz/core/RoomRules.h"
#include "game/platform/SharedHelpers.h"
#include "game/platform/StringUtils.h"
#include "game/rules/IntRange.h"
#include "game/session/Global.h"
#include "game/session/UserManage.h"
#include "game/table/CGameRequest.h"
#include "game/ui/DamagedFilesScene.h"
#include "game/ui/IGame.h"
#include "game/ui/Toast.h"
#include "game/ui/UiButton.h"
#include "game/ui/widgets/CRichColorLabel.h"
#include "game/ui/widgets/GuideLayer.h"
#include "game/ui/widgets/VisibleRect.h"

namespace GameTZ {

namespace {

// Takes the player from the room login to a Challenge table. A readable login reply sets up the
// heart places and asks for coaches and skills; the coach list then completes the loading, which
// fills the hearts, the level cards and the start buttons. m_RoomData is the state behind it all:
// replies change it first, and the views are then brought in line with it. A restart alters the
// player's record before the table is pushed and keeps the former one, so that a refusal, at once
// or later, can put it back.
constexpr int kFirstVisitBit = 0x20;
constexpr const char* kFailureKey = "Enter_TZGame_Failure";

const eng::Color3B kWhite(255, 255, 255);
const eng::Color3B kYellow(244, 245, 5);
const eng::Color3B kOrange(255, 153, 0);
const eng::Color3B kPlayersColour(0, 255, 30);

// Design offsets of the room's pieces: the heart row under the top bar, right of its player box; the
// players under the mode's title; skills and rankings on the right above the list; the starts below it.
constexpr float kRowBelowTop = 105, kRowLeft = 290;
constexpr float kButtonsAboveCentre = 130, kRankRight = 130, kSkillRight = 350;
constexpr float kStartRight = 170, kStartAbove = 70;
constexpr float kPlayersAboveCentre = 110, kPlayersPadding = 40;

}  // namespace

eng::Scene* CRoomSceneEx::scene() {
    return BuildScene<CRoomSceneEx>();
}

CRoomSceneEx::CRoomSceneEx() : CRoomScene(GAME_TYPE_TZ, {"g_tz_room.plist", "g_tz_skill.plist"}) {}

CRoomSceneEx::~CRoomSceneEx() = default;

CGameNotify* CRoomSceneEx::shareGameNotify() {
    return Singleton<CGameNotifyEx>::instance();
}

bool CRoomSceneEx::init() {
    if (!CRoomScene::init()) return false;
    const eng::Rect visible = VisibleRect::getVisibleRect();
    const eng::Point centre = VisibleRect::center();
    const float sx = Global::getScaleX();

    // The cell width is derived from the screen so that exactly kLevelCellsShown cards fill the
    // list. The list offsets and arrow rules below take this width, so it must be set before the
    // list is used.
    m_fCellWidth = (visible.size.width - kListMargin) / kLevelCellsShown;
    MyTableView* list = MyTableView::create(this, eng::Size(m_fCellWidth * kLevelCellsShown, kCellHeight));
    if (!list) return false;
    list->setDirection(MyScrollView::kDirectionHorizontal);
    list->setDelegate(static_cast<MyTableViewDelegate*>(this));
    list->setPosition(centre.x - m_fCellWidth * kLevelCellsShown / 2, centre.y - kListBelowCentre);
    list->setTouchPriority(getTouchPriority());
    addChild(list, 1, kTagLevelList);

    const float arrowY = list->getPositionY() + kCellHeight / 2;
    if (eng::Node* left = AddButton("all_table_arrow.png", menu_selector(CRoomSceneEx::onBtnArrowLeft),
                                    kTagArrowLeft, eng::Point(visible.getMinX() + kArrowInset, arrowY))) {
        // The picture points right: the left arrow is its mirror.
        left->setScaleX(-1);
    }
    AddButton("all_table_arrow.png", menu_selector(CRoomSceneEx::onBtnArrowRight), kTagArrowRight,
              eng::Point(visible.getMaxX() - kArrowInset, arrowY));

    // The countdown's place is where the heart row starts; SetMaxHeartCount moves it past the hearts.
    const eng::Point row(visible.getMinX() + kRowLeft, visible.getMaxY() - kRowBelowTop);
    eng::Scale9Sprite* back = eng::Scale9Sprite::createWithSpriteFrameNameOrEmpty("g_tz_room_cd_bg.png");
    back->setAnchorPoint(eng::Point(0, 0.5f));
    // Only the width is set; the height stays that of the picture.
    back->setContentSize(eng::Size(kCountdownWidth, back->getContentSize().height));
    back->setPosition(row);
    back->setVisible(false);
    addChild(back, 1, kTagCountdownBg);
    eng::LabelTTF* countdown = eng::LabelTTF::create("", "Arial", 28);
    if (!countdown) return false;
    countdown->setAnchorPoint(eng::Point(0, 0.5f));
    countdown->setColor(kWhite);
    countdown->setPosition(row);
    countdown->setVisible(false);
    addChild(countdown, 2, kTagCountdown);
    if (eng::Node* buy = AddButton("g_tz_room_btn_resetcount.png",
                                   menu_selector(CRoomSceneEx::OnBtnBuyResetCount), kTagBuyChance, row)) {
        // Anchored at its left edge like the countdown and its background, so PlaceHeartRow can
        // line the three up by x alone.
        buy->setAnchorPoint(eng::Point(0, 0.5f));
        buy->setVisible(false);
    }

    const float buttonsY = centre.y + kButtonsAboveCentre;
    AddButton("g_tz_room_btn_rank.png", menu_selector(CRoomSceneEx::OnBtnRank), kTagRank,
              eng::Point(visible.getMaxX() - kRankRight, buttonsY));
    AddButton("g_tz_room_btn_tzskill.png", menu_selector(CRoomSceneEx::OnBtnSkill), kTagSkill,
              eng::Point(visible.getMaxX() - kSkillRight, buttonsY));

    eng::Scale9Sprite* playersBack =
        eng::Scale9Sprite::createWithSpriteFrameNameOrEmpty("all_system_tip_bg.png");
    eng::LabelTTF* players = eng::LabelTTF::create("", "Arial", 28);
    if (!players) return false;
    players->setColor(kPlayersColour);
    playersBack->setPosition(centre.x, centre.y + kPlayersAboveCentre);
    playersBack->setVisible(false);
    addChild(playersBack, 1, kTagPlayers);
    // The label is a child of its background and reuses the tag. The two do not clash, because
    // OnLoadFinished looks up the first in the room and the second in the background.
    playersBack->addChild(players, 0, kTagPlayers);

    const eng::Point start(visible.getMaxX() - kStartRight, visible.getMinY() + kStartAbove);
    // Quick start and continue share one place, with restart to the left of it. All three start
    // hidden, and BTN_ShowStart later chooses by the default level's game status.
    const struct {
        const char* frame;
        eng::SEL_MenuHandler action;
        int tag;
        eng::Point at;
    } starts[] = {
        {"g_room_btn_quick_start0.png", menu_selector(CRoomSceneEx::OnBtnQuickStart), kTagQuickStart, start},
        {"g_room_btn_tz_continue0.png", menu_selector(CRoomSceneEx::OnBtnContinue), kTagContinue, start},
        {"g_room_btn_tz_restart0.png", menu_selector(CRoomSceneEx::OnBtnRestart), kTagRestart,
         start - eng::Point(kRestartLeft * sx, 0)},
    };
    for (const auto& s : starts) {
        eng::Node* button = AddButton(s.frame, s.action, s.tag, s.at);
        if (!button) return false;
        button->setVisible(false);
        // The restart button, which stands beside the main start, gets no animation.
        if (s.tag != kTagRestart) button->runAction(CreateStartBtnAction());
    }
    BTN_ShowArrow(false);
    return true;
}

void CRoomSceneEx::onEnter() {
    CRoomScene::onEnter();
    // On the first entry there is no login yet and so nothing to refresh; the login reply starts
    // the loading instead.
    if (!m_bLoggedIn) return;
    // Back from a table: the chances may have changed there, and a refused start gave nothing back.
    if (m_bStartRefused) {
        m_bStartRefused = false;
        // The whole record from before the start is put back, then the cards are rebuilt from it,
        // since their playing marks and the start buttons depend on it. The hearts follow with the
        // reply to the refresh below.
        m_RoomData.m_PlayerInfo = m_tBeforeStart;
        ReloadLevelItem();
    }
    GR_RefreshResetCount();
    SetNewSkill(m_RoomData.ValidateLevelUp(nullptr) == 1);
}

// The user id fills bytes 0 to 3 and extra bytes 4 to 7. size decides how much is sent: 4 sends
// the id alone, 8 adds extra, and 20 sends zeros after them. It must not exceed the 32 bytes of
// the body; a size of 0 sends no body.
void CRoomSceneEx::SendUserRequest(int waitId, int msgId, int extra, int size) {
    // Every room request starts with the user id; some add one int, the rest of the body is zero.
    unsigned char body[32] = {};
    const int user = Global::instance()->UserInfo->UserID;
    std::memcpy(body, &user, sizeof user);
    std::memcpy(body + 4, &extra, sizeof extra);
    CGameRequest::instance()->ProcessRequest(waitId, msgId, size > 0 ? body : nullptr, size);
}

void CRoomSceneEx::RES_LoginRoom(void* body, int len) {
    CRoomScene::RES_LoginRoom(body, len);
    LoginReply reply;
    // Nothing of a refused reply reaches m_RoomData, and neither list is requested, so loading
    // stops here. The dialog's only action leads back to the main scene.
    if (!ReadLogin(body, len, reply)) {
        // The room cannot be shown without its levels: the player is told and goes back to the hall.
        eng::log("CRoomSceneEx: the room login reply of %d bytes was refused", len);
        showMustDialog(StringUtils::getStringByKey(kFailureKey),
                       static_cast<SEL_DialogHandler>(&CRoomSceneEx::OnBtnTimeOutOK), nullptr, false);
        return;
    }
    // The data must be taken in before the heart places are laid, as their number is read from the
    // room record.
    m_RoomData.OnLogin(reply);
    SetMaxHeartCount(m_RoomData.m_RoomInfo.ChanceCount);
    GR_GetCoachList();
    GR_GetSkillList();
}

void CRoomSceneEx::GR_GetCoachList() {
    SendUserRequest(table::kWaitCoachList, table::kMsgCoachList, 0, 20);
}

void CRoomSceneEx::RES_GetCoachList(const CoachListReply& list) {
    m_RoomData.OnCoachList(list);
    // Loading is finished from the scheduler, not inside the handling of the reply.
    scheduleOnce(schedule_selector(CRoomSceneEx::OnLoadFinished), 0);
}

// Runs after each coach list. The first part may be repeated and refreshes what is shown; after
// m_bLoaded is set comes the part that belongs to the first load alone, the beginner's guide.
void CRoomSceneEx::OnLoadFinished(float) {
    UpdateTopPlayerInfo();
    schedule(schedule_selector(CRoomSceneEx::UpdateSecond), kSecond);
    if (eng::Node* back = getChildByTag(kTagPlayers)) {
        if (auto* label = dynamic_cast<eng::LabelTTF*>(back->getChildByTag(kTagPlayers))) {
            char text[64];
            std::snprintf(text, sizeof text, "%d人正在挑战...", m_RoomData.m_RoomInfo.PlayerCount);
            label->setString(text);
            // The background is sized from the finished text, so a text 200 wide gives 240. The
            // label is centred only afterwards, because its place depends on the new size.
            const eng::Size size = label->getContentSize();
            if (auto* panel = dynamic_cast<eng::Scale9Sprite*>(back))
                panel->setContentSize(
                    eng::Size(size.width + kPlayersPadding, panel->getContentSize().height));
            label->setPosition(back->getContentSize().width / 2, back->getContentSize().height / 2);
        }
        back->setVisible(true);
    }
    // The hearts are made once; a second coach list must not lay them again.
    if (!m_bLoaded) SetHeartCount(0, m_RoomData.m_PlayerInfo.Chances, false);
    ReloadLevelItem();
    SetDefaultCoach();
    if (m_bLoaded) return;
    m_bLoaded = true;

    UserInfo* user = Global::instance()->UserInfo.get();
    // The bit marks a player who has been here before. It is set before the conditions below are
    // tested, so a first visit that does not qualify for the guide uses up the chance as well.
    if (user->TriggerStatus & kFirstVisitBit) return;
    UserManage::instance()->updateTriggerStatus(kFirstVisitBit, true);
    eng::Node* quick = MenuItem(kTagQuickStart);
    // The guide speaks of the beginner level and points at quick start, so it needs level 1 as the
    // default and that button on screen.
    if (CalcDefaultLevel() != 1 || !quick || !quick->isVisible()) return;
    CRichColorLabel* text = CRichColorLabel::create("Arial", kGuideFont);
    eng::Sprite* picture = eng::Sprite::createWithSpriteFrameNameOrEmpty("g_room_btn_quick_start0.png");
    if (!text) return;
    text->AddString("先从新手难度开始吧,", kWhite, 0);
    text->AddString("赢三局,通关", kYellow, 0);
    text->AddString("\n都能获得", kWhite, 0);
    text->AddString("大量金币,经验", kYellow, 0);
    text->AddString("奖励哦", kWhite, 0);
    picture->setAnchorPoint(quick->getAnchorPoint());
    // The button's position counts from the scene's origin; taking off the visible area's lower
    // left corner gives the guide a place relative to that area.
    picture->setPosition(quick->getPosition() - VisibleRect::leftBottom());
    GuideLayer* guide =
        GuideLayer::create(BROKER_LEFT, text, nullptr, picture,
                           static_cast<SEL_DialogHandler>(&CRoomSceneEx::OnGuideStart), "guide_know_0.png");
    if (!guide) return;
    guide->setBrokerPositionOffset(eng::Point(100, 100));
    // The guide shows its own picture of the button, so the real one is hidden until OnGuideStart
    // or OnGuideClosed brings it back.
    quick->setVisible(false);
    // A touch off the guide's button closes it without its action: the room must offer its start again
    // however the guide went.
    AddTopLayer(guide, kEntranceNone, callfunc_selector(CRoomSceneEx::OnGuideClosed), true);
}

void CRoomSceneEx::OnGuideStart(eng::Ref*, unsigned int) {
    // The button is shown before the start is tried, since the start may end in a dialog and leave
    // the player in this room.
    if (eng::Node* quick = MenuItem(kTagQuickStart)) quick->setVisible(true);
    OnBtnQuickStart(nullptr);
}

void CRoomSceneEx::OnGuideClosed() {
    BTN_ShowStart(true);
}

// Hearts and the countdown.

void CRoomSceneEx::PlaceHeartRow() {
    eng::Node* label = getChildByTag(kTagCountdown);
    eng::Node* back = getChildByTag(kTagCountdownBg);
    eng::Node* buy = MenuItem(kTagBuyChance);
    if (!label || !back) return;
    // x runs along the left edges while each place is set by its centre. From 290, three places 60
    // wide get centres 320, 380 and 440, and the run ends at 470, where the countdown follows
    // after its gap. The background begins a little left of the text, and the buy button touches
    // the background's right end.
    float x = VisibleRect::getVisibleRect().getMinX() + kRowLeft;
    const float y = label->getPositionY();
    for (int i = 0; i < m_nMaxHearts; ++i) {
        eng::Node* place = getChildByTag(kTagHeartPlace0 + i);
        if (!place) continue;
        place->setPosition(x + place->getContentSize().width / 2, y);
        x += place->getContentSize().width;
    }
    label->setPositionX(x + kCountdownGap);
    back->setPositionX(label->getPositionX() - kCountdownBgLeft);
    if (buy) buy->setPositionX(back->getPositionX() + back->getContentSize().width);
}

void CRoomSceneEx::SetMaxHeartCount(int n) {
    // Removal covers all kMaxHearts tags, not just the current number, so a smaller maximum leaves
    // nothing behind. The hearts go with their places, which is why the shown count returns to 0.
    for (int i = 0; i < kMaxHearts; ++i) {
        removeChildByTag(kTagHeartPlace0 + i, true);
        removeChildByTag(kTagHeart0 + i, true);
    }
    m_nMaxHearts = std::max(0, std::min(n, kMaxHearts));
    m_nHeartsShown = 0;
    for (int i = 0; i < m_nMaxHearts; ++i) {
        eng::Sprite* place = eng::Sprite::createWithSpriteFrameNameOrEmpty("g_tz_room_heart_back.png");
        addChild(place, 1, kTagHeartPlace0 + i);
    }
    // The new places have no position until this call, and the hearts copy theirs from the places,
    // so SetHeartCount has to come later.
    PlaceHeartRow();
}

// Goes from one number of hearts to another; one of the two loops runs, or neither when the
// numbers are equal. From 3 to 2 only the heart at index 2 leaves, and from 1 to 3 those at 1 and
// 2 appear. Both ends are first limited to the places laid, so a larger count from the server
// fills the row and no more.
void CRoomSceneEx::SetHeartCount(int from, int to, bool animate) {
    from = std::max(0, std::min(from, m_nMaxHearts));
    to = std::max(0, std::min(to, m_nMaxHearts));
    for (int i = from; i < to; ++i) {
        eng::Node* place = getChildByTag(kTagHeartPlace0 + i);
        // A heart that is already there is left alone, so a range that overlaps the shown hearts
        // does not double them.
        if (!place || getChildByTag(kTagHeart0 + i)) continue;
        eng::Sprite* heart = eng::Sprite::createWithSpriteFrameNameOrEmpty("g_tz_room_heart.png");
        heart->setPosition(place->getPosition());
        addChild(heart, 2, kTagHeart0 + i);
        // Without animation the heart is complete as created. Otherwise it starts at nothing,
        // grows to kHeartGrowScale and settles at its normal size.
        if (!animate) continue;
        heart->setScale(0);
        heart->runAction(eng::Sequence::create(eng::ScaleTo::create(kHeartGrow, kHeartGrowScale),
                                               eng::ScaleTo::create(kHeartSettle, 1), nullptr));
    }
    for (int i = to; i < from; ++i) {
        eng::Node* heart = getChildByTag(kTagHeart0 + i);
        if (!heart) continue;
        if (!animate) {
            removeChild(heart, true);
            continue;
        }
        // A heart on its way out no longer answers to its tag, so a new one can take its place.
        heart->setTag(-1);
        heart->runAction(
            eng::Sequence::create(eng::ScaleTo::create(kHeartGrow, 0), eng::RemoveSelf::create(), nullptr));
    }
    m_nHeartsShown = to;
    // A step of zero seconds refreshes the countdown and the buy button at once without letting
    // time pass.
    UpdateSecond(0);
}

void CRoomSceneEx::UpdateSecond(float dt) {
    tagPLAYER_INFO& player = m_RoomData.m_PlayerInfo;
    // Days counts in days, so one second adds 1/86400. The time runs on locally between replies,
    // and ChanceSecondsLeft turns it into the time to the next chance.
    player.Days += static_cast<double>(dt) / 86400.0;
    // Countdown, background and buy button show only while chances are missing. With all of them
    // there, the text is still kept current but stays hidden.
    const bool waiting = player.Chances < m_RoomData.m_RoomInfo.ChanceCount;
    if (auto* label = dynamic_cast<eng::LabelTTF*>(getChildByTag(kTagCountdown))) {
        label->setString(ConvertTime(ChanceSecondsLeft(m_RoomData.m_RoomInfo.ChancePeriod, player.Days)));
        label->setVisible(waiting);
    }
    if (eng::Node* back = getChildByTag(kTagCountdownBg)) back->setVisible(waiting);
    if (eng::MenuItem* buy = MenuItem(kTagBuyChance)) {
        buy->setVisible(waiting);
        buy->setEnabled(waiting);
    }
    // The ranking seconds fall by one tick per call, not by dt, so the refresh from SetHeartCount
    // must not get this far.
    if (dt <= 0) return;
    m_RoomData.TickRankSeconds();
    if (CDlgGameRank* rank = GetRankDlg()) rank->SetRewardSec(m_RoomData.m_RankSeconds);
}

void CRoomSceneEx::GR_RefreshResetCount() {
    SendUserRequest(tz::kWaitChances, tz::kMsgChances, 0, 4);
}

void CRoomSceneEx::RES_RefreshResetCount(tagREFRESH_RESETCOUNT* record, bool bought) {
    if (!record) return;
    // The own user id goes in with the record; when it is not accepted, neither hearts nor
    // diamonds change.
    if (!m_RoomData.OnChances(*record, Global::instance()->UserInfo->UserID)) return;
    // From the hearts on screen: a heart a refused start took comes back.
    SetHeartCount(m_nHeartsShown, m_RoomData.m_PlayerInfo.Chances, true);
    // The price is taken off the local wealth only here, when the answer to a purchase has been
    // accepted; sending the request costs nothing yet.
    if (bought) Global::instance()->UpdateWealth(-m_RoomData.m_RoomInfo.ChancePrice, 0, 0);
}

CRichColorLabel* CRoomSceneEx::RichText() {
    return CRichColorLabel::create("Arial", kDialogFont);
}

void CRoomSceneEx::ShowRichDialog(CRichColorLabel* text, SEL_DialogHandler ok) {
    if (!text) return;
    showMustDialog(text, ok, static_cast<SEL_DialogHandler>(&CTopLayer::onBaseCancel), false);
}

namespace {

void addPrice(CRichColorLabel* text, int price) {
    text->AddString(std::to_string(price).c_str(), kYellow, 0);
    text->AddString(eng::Sprite::createWithSpriteFrameNameOrEmpty("all_diamond.png"), 0);
}

}  // namespace

void CRoomSceneEx::ShowBuyResetCount() {
    const int price = m_RoomData.m_RoomInfo.ChancePrice;
    // A player holding exactly the price may buy; one with less is offered the recharge instead.
    if (Global::instance()->GetWealth().Diamond < price) {
        ShowNeedDiamond(price);
        return;
    }
    CRichColorLabel* text = RichText();
    if (!text) return;
    text->AddString("亲, 确定花费", kWhite, 0);
    addPrice(text, price);
    text->AddString("购买一次\n挑战机会", kWhite, 0);
    ShowRichDialog(text, static_cast<SEL_DialogHandler>(&CRoomSceneEx::OnBtnBuyResetCountOK));
}

void CRoomSceneEx::OnBtnBuyResetCount(eng::Ref*) {
    ShowBuyResetCount();
}

void CRoomSceneEx::OnBtnNeedResetCount(eng::Ref*, unsigned int) {
    ShowBuyResetCount();
}

void CRoomSceneEx::OnBtnBuyResetCountOK(eng::Ref*, unsigned int) {
    SendUserRequest(tz::kWaitBuyChance, tz::kMsgBuyChance, 0, 4);
}

void CRoomSceneEx::ShowNeedDiamond(int price) {
    CRichColorLabel* text = RichText();
    if (!text) return;
    text->AddString("亲,您不足", kWhite, 0);
    addPrice(text, price);
    text->AddString(",是否前往充值", kWhite, 0);
    ShowRichDialog(text, static_cast<SEL_DialogHandler>(&CRoomSceneEx::OnBtnNeedDiamondOK));
}

void CRoomSceneEx::OnBtnNeedDiamondOK(eng::Ref*, unsigned int) {
    // A build without the recharge screen answers null, and nothing is stacked.
    if (IGameDelegate* factory = IGame::get()->m_pGameDelegate)
        AddTopLayer(factory->getPayLayer(), kEntranceSlide, nullptr, true);
}

// The level list.

MyTableView* CRoomSceneEx::GetLevelList() {
    return dynamic_cast<MyTableView*>(getChildByTag(kTagLevelList));
}

CLevelItem* CRoomSceneEx::GetLevelItem(int levelId) {
    // An id of 0 stands for an empty record, so it is not searched for. The result can be null for
    // a level without a card in the list, and callers have to test it.
    if (levelId <= 0) return nullptr;
    return ShownItem<CLevelItem>(GetLevelList(), kTagCellItem, [levelId](CLevelItem& item) {
        return item.GetLevelInfo().LevelID == levelId;
    });
}

eng::Size CRoomSceneEx::tableCellSizeForIndex(MyTableView*, unsigned int) {
    return eng::Size(m_fCellWidth, kCellHeight);
}

unsigned int CRoomSceneEx::numberOfCellsInTableView(MyTableView*) {
    // Called with a null buffer, GetAllLevelInfos serves to count the levels. The cap keeps the
    // list within the indexes that GetLevelInfoByIndex is used for.
    return static_cast<unsigned int>(
        std::min(m_RoomData.GetAllLevelInfos(nullptr, 0), static_cast<int>(CRoomDataEx::kLevelsIndexed)));
}

// Each card is made anew from m_RoomData, so after a change in the data a reload is enough to show
// it. An index without a record gives an empty cell, not null.
MyTableViewCell* CRoomSceneEx::tableCellAtIndex(MyTableView* table, unsigned int index) {
    MyTableViewCell* cell = EmptyCell(table);
    if (!cell) return nullptr;
    const tagLEVEL_INFO level = m_RoomData.GetLevelInfoByIndex(static_cast<int>(index));
    if (level.LevelID == 0) return cell;
    CLevelItem* item = CLevelItem::create(&level);
    if (!item) return cell;
    item->setPosition(m_fCellWidth / 2, kCellHeight / 2);
    // A new card counts as locked, so this call shows the face of an open level directly; the flip
    // is kept for cards that were unlockable while on screen.
    item->SetLevelLockStatus(m_RoomData.GetLevelLockStatus(level.LevelID));
    item->SetLevelGameStatus(m_RoomData.GetLevelGameStatus(level.LevelID));
    item->setSelected(level.LevelID == CalcDefaultLevel());
    cell->addChild(item, 0, kTagCellItem);
    return cell;
}

void CRoomSceneEx::tableCellHighlight(MyTableView*, MyTableViewCell* cell) {
    auto* item = cell ? dynamic_cast<CLevelItem*>(cell->getChildByTag(kTagCellItem)) : nullptr;
    if (item && item->isEnabled()) item->setColor(eng::Color3B(128, 128, 128));
}

void CRoomSceneEx::tableCellUnhighlight(MyTableView*, MyTableViewCell* cell) {
    auto* item = cell ? dynamic_cast<CLevelItem*>(cell->getChildByTag(kTagCellItem)) : nullptr;
    // The colour is put back without asking whether the card is enabled, so a card disabled during
    // the touch does not stay grey.
    if (item) item->setColor(kWhite);
    BTN_ShowArrow(false);
}

void CRoomSceneEx::tableCellTouched(MyTableView*, MyTableViewCell* cell) {
    auto* item = cell ? dynamic_cast<CLevelItem*>(cell->getChildByTag(kTagCellItem)) : nullptr;
    if (item && item->isEnabled()) OnBtnLevelItem(item);
}

void CRoomSceneEx::endScrollViewDidScroll(MyScrollView*) {
    BTN_ShowArrow(true);
}

int CRoomSceneEx::CalcDefaultLevel() {
    return m_RoomData.CalcDefaultLevel();
}

void CRoomSceneEx::SetDefaultLevel() {
    MyTableView* list = GetLevelList();
    if (!list) return;
    const int n =
        std::min(m_RoomData.GetAllLevelInfos(nullptr, 0), static_cast<int>(CRoomDataEx::kLevelsIndexed));
    // With several unlockable levels the last one counts, and -1 tells LevelListOffset that there
    // is none.
    int unlockable = -1;
    for (int i = 0; i < n; ++i)
        if (m_RoomData.GetLevelLockStatus(m_RoomData.GetLevelInfoByIndex(i).LevelID) == LEVEL_UNLOCKABLE)
            unlockable = i;
    const int index = m_RoomData.GetIndexByLevel(CalcDefaultLevel());
    // The list moves without animation, so the offset is already final when the arrows are worked
    // out from it on the next line.
    list->setContentOffset(eng::Point(LevelListOffset(index, unlockable, m_fCellWidth), 0), false);
    BTN_ShowArrow(true);
    BTN_ShowStart(true);
}

void CRoomSceneEx::ReloadLevelItem() {
    // Reloading comes first, since SetDefaultLevel then sets the offset on the rebuilt list.
    if (MyTableView* list = GetLevelList()) list->reloadData();
    SetDefaultLevel();
}

void CRoomSceneEx::BTN_ShowArrow(bool enabled) {
    MyTableView* list = GetLevelList();
    if (!list) return;
    const int n =
        std::min(m_RoomData.GetAllLevelInfos(nullptr, 0), static_cast<int>(CRoomDataEx::kLevelsIndexed));
    // The offset decides which arrows are visible; the parameter only decides whether they answer
    // to touches. Callers pass false when the list is about to move and true when it rests.
    const ArrowsShown shown = LevelArrows(list->getContentOffset().x, n, m_fCellWidth);
    if (eng::MenuItem* left = MenuItem(kTagArrowLeft)) {
        left->setVisible(shown.left);
        left->setEnabled(enabled);
    }
    if (eng::MenuItem* right = MenuItem(kTagArrowRight)) {
        right->setVisible(shown.right);
        right->setEnabled(enabled);
    }
}

void CRoomSceneEx::onBtnArrowLeft(eng::Ref*) {
    MyTableView* list = GetLevelList();
    if (!list) return;
    const int n =
        std::min(m_RoomData.GetAllLevelInfos(nullptr, 0), static_cast<int>(CRoomDataEx::kLevelsIndexed));
    const float offset = list->getContentOffset().x;
    const float target = LevelArrowTarget(offset, n, m_fCellWidth, false);
    // The move is animated, and the arrows are switched off below. endScrollViewDidScroll switches
    // them on again and works out afresh which of them show.
    if (target != offset) list->setContentOffset(eng::Point(target, 0), true);
    BTN_ShowArrow(false);
}

void CRoomSceneEx::onBtnArrowRight(eng::Ref*) {
    MyTableView* list = GetLevelList();
    if (!list) return;
    const int n =
        std::min(m_RoomData.GetAllLevelInfos(nullptr, 0), static_cast<int>(CRoomDataEx::kLevelsIndexed));
    const float offset = list->getContentOffset().x;
    const float target = LevelArrowTarget(offset, n, m_fCellWidth, true);
    if (target != offset) list->setContentOffset(eng::Point(target, 0), true);
    BTN_ShowArrow(false);
}

void CRoomSceneEx::BTN_ShowStart(bool show) {
    // The buttons follow the game status of the default level, not of a card touched earlier.
    // Passing false hides all three.
    const StartButtons shown = show ? StartButtonsFor(m_RoomData.GetLevelGameStatus(CalcDefaultLevel()))
                                    : StartButtons{false, false, false};
    if (eng::Node* quick = MenuItem(kTagQuickStart)) quick->setVisible(shown.quickStart);
    if (eng::Node* go = MenuItem(kTagContinue)) go->setVisible(shown.continueGame);
    if (eng::Node* again = MenuItem(kTagRestart)) again->setVisible(shown.restart);
}

void CRoomSceneEx::OnBtnLevelItem(CLevelItem* item) {
    if (!item) return;
    const int level = item->GetLevelInfo().LevelID;
    // The card gives the lock status and the room data the game status. A restart plays the
    // touched level, while a continue takes the level from the player's record, where the running
    // challenge is kept.
    switch (LevelTouchAction(item->GetLevelLockStatus(), m_RoomData.GetLevelGameStatus(level))) {
        case LevelTouch::kUnlock:
            GR_UnlockLevel(level);
            return;
        case LevelTouch::kRestart:
            m_RoomData.m_nSelectLevel = level;
            OnRestartGame();
            return;
        case LevelTouch::kContinue:
            m_RoomData.m_nSelectLevel = m_RoomData.m_PlayerInfo.LevelID;
            OnContinueGame();
            return;
    }
}

void CRoomSceneEx::GR_UnlockLevel(int level) {
    const int price = m_RoomData.GetLevelInfo(level).UnlockPrice;
    // A free level is unlocked on the spot, with no question and no request.
    if (price <= 0) {
        RES_UnlockLevel();
        return;
    }
    if (Global::instance()->GetWealth().Diamond < price) {
        ShowNeedDiamond(price);
        return;
    }
    CRichColorLabel* text = RichText();
    if (!text) return;
    text->AddString("解锁", kWhite, 0);
    text->AddString(CRoomDataEx::GetLevelName(level), kOrange, 0);
    text->AddString("需花费", kWhite, 0);
    addPrice(text, price);
    text->AddString("\n确定解锁?", kWhite, 0);
    ShowRichDialog(text, static_cast<SEL_DialogHandler>(&CRoomSceneEx::OnUnlockLevelOK));
}

void CRoomSceneEx::OnUnlockLevelOK(eng::Ref*, unsigned int) {
    // The dialog hands no level to its handler, so the level is asked from the room data again.
    // The 8 bytes are the user id and this level.
    SendUserRequest(tz::kWaitUnlockLevel, tz::kMsgUnlockLevel, m_RoomData.GetEnableUnlockLevel(), 8);
}

void CRoomSceneEx::RES_UnlockLevel() {
    // The default level can change with the unlock, so it is read before OnUnlockLevel and again
    // after it.
    const int before = CalcDefaultLevel();
    const int level = m_RoomData.OnUnlockLevel();
    if (level <= 0) return;
    const int price = m_RoomData.GetLevelInfo(level).UnlockPrice;
    // The diamonds are taken off once the unlock is in the data; a free level skips this.
    if (price > 0) Global::instance()->UpdateWealth(-price, 0, 0);
    const int now = CalcDefaultLevel();
    // The ring leaves the level that was the default; the unlocked card flips where it stands.
    if (before != level)
        if (MyTableView* list = GetLevelList())
            list->updateCellAtIndex(static_cast<unsigned int>(m_RoomData.GetIndexByLevel(before)));
    // The unlocked card is changed in place: it still holds the unlockable status, and that is
    // what makes it flip. A rebuilt card would show its face at once.
    if (CLevelItem* item = GetLevelItem(level)) {
        item->SetLevelLockStatus(m_RoomData.GetLevelLockStatus(level));
        item->setSelected(level == now);
    }
    // The next level may have become one to unlock.
    for (int i = 0; i < CRoomDataEx::kLevelsIndexed; ++i) {
        const int id = m_RoomData.GetLevelInfoByIndex(i).LevelID;
        // Empty records are passed over, and so is the unlocked level, which was dealt with above.
        if (id <= 0 || id == level) continue;
        // Only cards whose status differs are touched, so an open card is not given its face a
        // second time.
        if (CLevelItem* other = GetLevelItem(id))
            if (other->GetLevelLockStatus() != m_RoomData.GetLevelLockStatus(id))
                other->SetLevelLockStatus(m_RoomData.GetLevelLockStatus(id));
    }
    BTN_ShowStart(true);
    BTN_ShowArrow(true);
    Toast::show("解锁成功", kUnlockToastSeconds, this);
}

// Starting.

void CRoomSceneEx::OnBtnQuickStart(eng::Ref*) {
    // Quick start plays the default level, whereas the restart button replays the level of the
    // player's record; from there both take the same path.
    m_RoomData.m_nSelectLevel = CalcDefaultLevel();
    OnRestartGame();
}

void CRoomSceneEx::OnBtnRestart(eng::Ref*) {
    m_RoomData.m_nSelectLevel = m_RoomData.m_PlayerInfo.LevelID;
    OnRestartGame();
}

void CRoomSceneEx::OnRestartGame() {
    const tagPLAYER_INFO& player = m_RoomData.m_PlayerInfo;
    // The coach is checked through its record, not by the chosen id alone, so an id without a
    // record does not pass as a choice.
    const int coach = m_RoomData.GetCoachInfo(m_RoomData.m_nCurCoachID).CoachID;
    // One obstacle is handled per call. Buying a chance or choosing a coach does not resume the
    // start from here; the player presses start again and the checks run anew.
    switch (RestartAction(player.Chances, coach, player.Status)) {
        case RestartStep::kBuyChance:
            ShowBuyResetCount();
            return;
        case RestartStep::kChooseCoach:
            OnBtnCoach(nullptr);
            return;
        case RestartStep::kConfirmChange:
            ShowChangeLevel();
            return;
        case RestartStep::kStart:
            // With nothing to give up, the confirm handler is called directly and the question is
            // skipped.
            OnBtnChangeLevelOK(nullptr, 0);
            return;
    }
}

void CRoomSceneEx::ShowChangeLevel() {
    CRichColorLabel* text = RichText();
    if (!text) return;
    text->AddString("同时只能一个难度,重新挑战\n将放弃原有进度", kWhite, 0);
    // The name shown is that of the challenge being given up, not of the level just selected.
    text->AddString(CRoomDataEx::GetLevelName(m_RoomData.m_PlayerInfo.LevelID), kOrange, 0);
    ShowRichDialog(text, static_cast<SEL_DialogHandler>(&CRoomSceneEx::OnBtnChangeLevelOK));
}

void CRoomSceneEx::OnBtnChangeLevelOK(eng::Ref*, unsigned int) {
    // The coach and level of this start are copied to members before the table is made, since
    // PushTable passes the table this room to work from.
    m_tStartCoach = m_RoomData.GetCoachInfo(m_RoomData.m_nCurCoachID);
    m_tStartLevel = m_RoomData.GetLevelInfo(m_RoomData.m_nSelectLevel);
    // BeginChallenge changes the player's record in place and returns the former one. If no table
    // can be made it goes straight back; otherwise it is kept for a refusal that comes later.
    const tagPLAYER_INFO before = m_RoomData.BeginChallenge(m_tStartLevel);
    if (!PushTable(true)) {
        m_RoomData.m_PlayerInfo = before;
        return;
    }
    m_tBeforeStart = before;
    m_bStartPending = true;
    // The chances are the server's: a record may have changed them since the start was asked for.
    const int chances = m_RoomData.m_PlayerInfo.Chances;
    // With 3 chances the heart at index 2 shrinks away and two stay. Only the picture changes:
    // Chances is left as it is, and the next refresh goes on from the two hearts shown. The
    // saturating subtraction cannot wrap, and a result below 0 is raised to 0 in SetHeartCount.
    SetHeartCount(chances, SaturatedAdd(chances, -1), true);
}

void CRoomSceneEx::OnBtnContinue(eng::Ref*) {
    OnContinueGame();
}

void CRoomSceneEx::OnContinueGame() {
    // A challenge is bound to the coach it was begun with. When another one is chosen now, the
    // player is asked first, and OnBtnChangeCoachOK returns here once the two ids agree.
    if (ContinueNeedsCoachSwitch(m_RoomData.m_PlayerInfo.CoachID, m_RoomData.m_nCurCoachID)) {
        ShowChangeCoach();
        return;
    }
    // A continue plays the challenge in progress, whatever was selected before (the continue button
    // selects nothing, the coach dialog clears the selection): the table's bar reads that level's figures.
    m_RoomData.m_nSelectLevel = m_RoomData.m_PlayerInfo.LevelID;
    m_tStartCoach = m_RoomData.GetCoachInfo(m_RoomData.m_nCurCoachID);
    m_tStartLevel = m_RoomData.GetLevelInfo(m_RoomData.m_nSelectLevel);
    // A continue resets nothing, so a refused one has nothing to put back.
    if (PushTable(false)) m_bStartPending = false;
}

void CRoomSceneEx::ShowChangeCoach() {
    showMustDialog("挑战中不能更换教练,\n按确认继续游戏",
                   static_cast<SEL_DialogHandler>(&CRoomSceneEx::OnBtnChangeCoachOK),
                   static_cast<SEL_DialogHandler>(&CTopLayer::onBaseCancel), false);
}

void CRoomSceneEx::OnBtnChangeCoachOK(eng::Ref*, unsigned int) {
    const int challengeCoach = m_RoomData.m_PlayerInfo.CoachID;
    tagCOACH_INFO coach = m_RoomData.GetCoachInfo(challengeCoach);
    // Only a record that was found is passed on; the id itself is set below in either case.
    if (coach.CoachID > 0) SetCurCoach(&coach);
    // Even without its record the challenge goes on with its own coach, or the question would come back.
    m_RoomData.m_nCurCoachID = challengeCoach;
    OnContinueGame();
}

bool CRoomSceneEx::PushTable(bool restart) {
    IGameDelegate* factory = IGame::get()->m_pGameDelegate;
    // The room goes along as a parameter together with restart, which tells a new challenge from a
    // continued one. A missing factory and a factory without a table are treated alike.
    eng::Scene* table = factory ? factory->getGameScene(GAME_TYPE_TZ, this, restart) : nullptr;
    if (!table) {
        eng::log("CRoomSceneEx: no Challenge table could be made");
        Toast::show(StringUtils::getStringByKey(kFailureKey), kToastSeconds, this);
        // The caller has to undo whatever it changed for the start; only the message is handled
        // here.
        return false;
    }
    eng::Director::getInstance()->pushScene(table);
    return true;
}

void CRoomSceneEx::OnGameStartFailed() {
    // Only a restart sets the pending mark, so a refusal after a continue, or a second one for the
    // same start, changes nothing.
    if (!m_bStartPending) return;
    m_bStartPending = false;
    m_bStartRefused = true;
    // Told after the room is back on screen: put back at once (the entry has passed already).
    if (isRunning() && CGameRequest::instance()->GetCurScene() == this) {
        m_bStartRefused = false;
        m_RoomData.m_PlayerInfo = m_tBeforeStart;
        ReloadLevelItem();
        GR_RefreshResetCount();
    }
}

void CRoomSceneEx::OnBtnTimeOutOK(eng::Ref*, unsigned int) {
    BackToMainScene(true);
}

}  // namespace GameTZ
