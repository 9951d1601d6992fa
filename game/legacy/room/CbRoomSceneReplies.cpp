// The legacy room's replies, the start, the rules tip, the reward summary, the guides and relief gold.
#include <algorithm>
#include <string>

#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/Transition.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/services/UserDefault.h"
#include "engine/text/LabelTTF.h"
#include "engine/widgets/MenuItem.h"
#include "game/legacy/base/CbSceneMakers.h"
#include "game/legacy/core/CbGameManage.h"
#include "game/legacy/core/CbGameRequest.h"
#include "game/legacy/room/CbRoomScene.h"
#include "game/modes/cb/room/RoomGuides.h"
#include "game/platform/StringUtils.h"
#include "game/rules/IntRange.h"
#include "game/session/Global.h"
#include "game/session/UserManage.h"
#include "game/ui/IGame.h"
#include "game/ui/Toast.h"
#include "game/ui/UiAudio.h"
#include "game/ui/widgets/CRichColorLabel.h"
#include "game/ui/widgets/GuideLayer.h"
#include "game/ui/widgets/VisibleRect.h"

namespace {

// Takes the legacy lobby from the room list to the table, or back to the hall. A list reply is
// sorted, stored in CbGameManage and shown, and then the log-in goes out; its reply either resumes
// a seat the user still holds or leaves him in the lobby. A start passes its checks before the
// enter request is sent, and the reply to that request moves gold into HP and replaces the scene.
// The replies share their data through CbGameManage, while the tags of the header let the tip, the
// reward summary and the guide be found and removed again.
constexpr const char* kFailureKey = "Enter_CbGame_Failure";
const eng::Color3B kWhite(255, 255, 255);
const eng::Color3B kYellow(244, 245, 5);

}  // namespace

// A null scene is ignored and the lobby stays. The callers pass what the scene makers return
// without looking at it.
void CbRoomScene::replaceWithNext(eng::Scene* next) {
    if (next) eng::Director::getInstance()->replaceScene(next);
}

// The room list and the log-in.

void CbRoomScene::NTF_GetRoomInfo(const std::vector<ZP_ROOM_INFO>& rooms) {
    hideWaitingProcess(false);
    CbGameManage* manage = CbGameManage::instance();
    std::vector<ZP_ROOM_INFO> sorted = rooms;
    // Sorted before it is stored, since m_nSelected is a position in m_RoomList. Rooms the
    // comparison calls equal keep the order in which they came.
    std::stable_sort(sorted.begin(), sorted.end(), &CbRoomScene::get_room_info_callback);
    manage->m_RoomList = sorted;
    // An empty reply still replaces the stored list, but it leaves the selection and the table as
    // they were and sends no log-in.
    if (sorted.empty()) return;
    m_nSelected = getDefaultRoomIndex();
    // Made by the first reply that has rooms; later ones only reload it. The view is kCellsShown
    // cells wide: with cells of 400 points it measures 1200 by 320.
    if (!m_pTable) {
        m_pTable = MyTableView::create(this, eng::Size(m_fCellWidth * kCellsShown, kCellHeight));
        if (!m_pTable) return;
        m_pTable->setDirection(MyScrollView::kDirectionHorizontal);
        m_pTable->setDelegate(static_cast<MyTableViewDelegate*>(this));
        m_pTable->setAnchorPoint(eng::Point(0, 0));
        const eng::Rect visible = VisibleRect::getVisibleRect();
        m_pTable->setPosition(visible.getMinX(), visible.getMinY() + kListBottom);
        m_pTable->setTouchPriority(getTouchPriority());
        addChild(m_pTable, 1, kTagRoomList);
    }
    // The list was laid out on creation before it was turned horizontal, and the rooms may have changed.
    m_pTable->reloadData();
    showEnterRoom(m_nSelected);
    updateTableDefaultOffset(m_nSelected);
    updateTableOffset(m_nSelected);
    // The log-in goes out last, so that its reply finds the sorted rooms and the selection already
    // in place.
    loginRoom();
}

void CbRoomScene::NTF_GetRoomInfo_NO() {
    hideWaitingProcess(false);
    onDialogToMainMsg(StringUtils::getStringByKey(kFailureKey));
}

void CbRoomScene::NTF_LoginGame_NO() {
    onDialogToMainMsg(StringUtils::getStringByKey(kFailureKey));
}

// Copies the log-in reply into the manager before anything else reads it, then chooses what
// follows: the rest scene or the table for a user who is still seated, the lobby for the others,
// with the guide on a first visit.
void CbRoomScene::NTF_LoginGame_OK(const GameCB::LoginReply& reply) {
    CbGameRequest* request = CbGameRequest::instance();
    request->GetWealth();
    // The coach list is asked for at once because onStart() does nothing until m_bCoachListLoaded
    // is set. The body is five ints, the user's id and four zeros.
    int body[5] = {Global::instance()->UserInfo->UserID, 0, 0, 0, 0};
    request->ProcessRequest(legacy::kSlotCoachList, table::kMsgCoachList, body, sizeof body, true);

    CbGameManage* manage = CbGameManage::instance();
    manage->m_HelpInfo = reply.help;
    manage->m_MyPlayer = reply.player;
    // The pointer goes to the manager's own copy, not into the reply, which belongs to the caller.
    // Without a coach in the reply m_pCurCoach is left alone; if it is null, onStart() opens the
    // coach setting instead of entering.
    if (reply.hasCoach) {
        manage->m_CurCoach = reply.coach;
        manage->setCurCoachID(reply.coach.CoachID);
        manage->m_pCurCoach = &manage->m_CurCoach;
    }
    manage->setUserComboWin(reply.player.ComboWins);
    manage->setUserReachBout(reply.player.GameCount);

    const int status = reply.player.Status;
    if (status & GameCB::cb::kPlayerSeated) {
        manage->setRoomID(reply.player.RoomID);
        request->GetRewardTable();
        // Playing or waiting, either bit is enough to go to the table. The rest scene needs both
        // bits clear and rest time left: a seated user with 30 seconds of rest goes there, with 0
        // seconds he goes to the table.
        const bool inHand = status & (GameCB::cb::kPlayerInHand | GameCB::cb::kPlayerWaiting);
        if (!inHand && reply.hasRest && reply.restSeconds > 0)
            replaceWithNext(legacy::MakeRestScene(reply.restSeconds));
        else
            replaceWithNext(legacy::MakeTableScene());
        return;
    }
    // Reached only by a user without a seat, since the branch above returns. The bit is set when
    // the guide is answered, not when it is shown, so an unanswered guide comes up again at the
    // next log-in.
    if (!(Global::instance()->UserInfo->TriggerStatus & kFirstVisitBit)) showFirstVisitGuide();
}

// Lays a guide over the lobby that points at the start button. It needs the button already built;
// if the button or one of the labels is missing, no guide is shown.
void CbRoomScene::showFirstVisitGuide() {
    CbGameManage* manage = CbGameManage::instance();
    eng::MenuItem* start = MenuItem(kTagStart);
    CRichColorLabel* title = CRichColorLabel::create("Arial", kGuideFont);
    CRichColorLabel* text = CRichColorLabel::create("Arial", kGuideFont);
    if (!start || !title || !text) return;
    title->AddString("先从", kWhite, 0);
    title->AddString(manage->getRoomName().c_str(), kYellow, 0);
    title->AddString("开始吧，每隔", kWhite, 0);
    title->AddString(std::to_string(manage->getMinBoutAward()).c_str(), kYellow, 0);
    title->AddString("局，你就能", kWhite, 0);
    GameCB::guides::AddGrowthText(text);
    // The guide's picture is a copy of the start button where it stands.
    eng::Sprite* picture = eng::Sprite::createWithSpriteFrameNameOrEmpty("g_room_btn_start_game0.png");
    picture->setAnchorPoint(start->getAnchorPoint());
    picture->setScale(start->getScale());
    picture->setPosition(start->getPosition() - VisibleRect::leftBottom());
    // The guide gets its picture relative to the visible area, hence the subtraction of
    // leftBottom() above: with the visible corner at (40, 0), a button at (900, 60) is passed as
    // (860, 60).
    GuideLayer* guide =
        GuideLayer::create(BROKER_LEFT, title, text, picture,
                           static_cast<SEL_DialogHandler>(&CbRoomScene::onGuide_0), "guide_know_0.png");
    if (!guide) return;
    guide->m_bKeepOpen = true;
    AddTopLayer(guide, kEntranceNone, nullptr, true);
    guide->setTag(kTagGuide);
}

// Answering the guide counts as pressing start: the bit is recorded, the layer is closed by its
// tag, and onStart() runs with a null sender, which leaves out the press sound.
void CbRoomScene::onGuide_0(eng::Ref*, unsigned int) {
    UserManage::instance()->updateTriggerStatus(kFirstVisitBit, true);
    CloseLayerByTag(kTagGuide);
    onStart(nullptr);
}

void CbRoomScene::showOutOfGoldGuide() {
    GuideLayer* guide = GameCB::guides::MakeOutOfGoldGuide(
        kGuideFont, static_cast<SEL_DialogHandler>(&CbRoomScene::onGuide_1),
        static_cast<SEL_DialogHandler>(&CbRoomScene::onGuide_2));
    if (!guide) return;
    AddTopLayer(guide, kEntranceNone, nullptr, true);
    guide->setTag(kTagGuide);
}

void CbRoomScene::onGuide_1(eng::Ref* sender, unsigned int how) {
    onShowGoldLayer(sender, how);
}

// The flag has to be set before the log-out, because NTF_Logout_Game_OK() reads it to choose the
// GameStatus that the hall finds.
void CbRoomScene::onGuide_2(eng::Ref*, unsigned int) {
    m_bGoToTZ = true;
    logoutGame();
}

void CbRoomScene::onShowGoldLayer(eng::Ref*, unsigned int) {
    GameCB::guides::OpenGoldShop(this);
}

// Starting.

void CbRoomScene::onStart(eng::Ref* sender) {
    if (sender) ui::audio().playPressEffect();
    CbGameManage* manage = CbGameManage::instance();
    if (!manage->m_bCoachListLoaded) return;
    // The list can have been replaced since the selection was made, so the position is checked
    // against its present size; -1 means that nothing is selected yet.
    if (m_nSelected < 0 || m_nSelected >= static_cast<int>(manage->m_RoomList.size())) {
        Toast::show("请先选择房间", kToastSeconds, this);
        return;
    }
    const ZP_ROOM_INFO room = manage->getRoomInfo();
    if (room.Deposit > Global::instance()->GetWealth().Gold) {
        // Relief counts as used up once the user's count reaches the limit: with Most at 3, a
        // HelpCount of 3 is used up and 2 is not.
        const bool reliefUsed = manage->m_MyPlayer.HelpCount >= manage->m_HelpInfo.Most;
        // The guide is shown once per user: its bit is set as soon as it is up. Later starts
        // without enough gold, and those with relief still left, get the shop dialog instead.
        if (reliefUsed && !(Global::instance()->UserInfo->TriggerStatus & kOutOfGoldBit)) {
            showOutOfGoldGuide();
            UserManage::instance()->updateTriggerStatus(kOutOfGoldBit, true);
        } else {
            showMustDialog("亲，您当前金币不足支付押金，是否前往商城购买？",
                           static_cast<SEL_DialogHandler>(&CbRoomScene::onShowGoldLayer),
                           static_cast<SEL_DialogHandler>(&CbRoomScene::onCancelShowGoldLayer), false);
        }
        return;
    }
    if (!manage->m_pCurCoach) {
        onSetting(nullptr);
        return;
    }
    // The layout is the message itself, seven ints or 28 bytes, with the four in rest zeroed by
    // the empty braces. The assertion stops a build in which an added field or padding would
    // change the size.
    struct {
        int user, room, coach, rest[4];
    } body{Global::instance()->UserInfo->UserID, manage->getRoomID(), manage->getCurCoachID(), {}};
    static_assert(sizeof body == 28, "enter-room body");
    CbGameRequest::instance()->ProcessRequest(legacy::kSlotEnterRoom, GameCB::cb::kMsgEnterRoom, &body,
                                              sizeof body, true);
}

void CbRoomScene::NTF_EnterRoom_OK(const GameCB::tagS_ENTER_ROOM& reply) {
    CbGameManage* manage = CbGameManage::instance();
    manage->setRoomID(reply.RoomID);
    // Booked here as the server books it; the next wealth reply brings the server's figure.
    const int booked = manage->getInitHp();
    // The gold is kept in two places, the manager's wealth and the session's, and both are lowered
    // by the same amount. With 10000 gold and 2000 booked, both fall by 2000 and HP starts at
    // 2000.
    manage->m_Wealth.Gold = SaturatedAdd(manage->m_Wealth.Gold, -booked);
    Global::instance()->UpdateWealth(0, -booked, 0);
    manage->m_MyPlayer.HP = booked;
    manage->m_MyPlayer.RP = manage->getInitRp();
    CbGameRequest::instance()->GetRewardTable();
    replaceWithNext(legacy::MakeTableScene());
}

// The opening hours are named only when the room has some; an empty string gets the plain failure
// text.
void CbRoomScene::NTF_EnterRoom_NO() {
    const std::string window = CbGameManage::instance()->getRoomTime();
    if (window.empty())
        showInfoDialog("%s", "进入失败！");
    else
        showInfoDialog("进入失败，开放时间：%s", window.c_str());
}

// Leaving.

void CbRoomScene::NTF_Logout_Game_OK() {
    // Logged out before the second registration: it would mark a room showing again while the hall is asked
    // for.
    unschedule(schedule_selector(CbRoomScene::registerAgain));
    CbGameRequest::instance()->Disconnect();
    CbGameManage::instance()->setSceneStatus(0);
    // Written before the factory is asked for the hall: GAME_TYPE_TZ after onGuide_2(), otherwise
    // 0.
    Global::instance()->UserInfo->GameStatus = m_bGoToTZ ? static_cast<int>(GAME_TYPE_TZ) : 0;
    m_bLeavingForHall = true;
    IGameDelegate* factory = IGame::get()->m_pGameDelegate;
    eng::Scene* hall = factory ? factory->getMainScene(false) : nullptr;
    replaceWith(hall, false);
}

void CbRoomScene::NTF_Logout_Game_NO() {
    Toast::show("退出房间失败！", kLogoutToastSeconds, this);
}

// The rules tip.

void CbRoomScene::onShowRule(eng::Ref* sender) {
    // The old tip is removed first, so that pressing the button again does not stack a second
    // board and second lines under the same tags.
    onHideRule(sender);
    auto* rule = dynamic_cast<eng::Node*>(MenuItem(kTagRule));
    if (!rule) return;
    const eng::Point at = rule->getPosition();
    // A board as large as the two lines need (455 points left of the button, up to 130 above it), stretched
    // rather than scaled, so that its frame keeps its width.
    eng::Scale9Sprite* back = eng::Scale9Sprite::createWithSpriteFrameNameOrEmpty("g_common_info_bg.png");
    back->setContentSize(eng::Size(kRuleBoardWidth, kRuleBoardHeight));
    back->setAnchorPoint(eng::Point(1, 0));
    back->setPosition(at + eng::Point(10, 10));
    addChild(back, 20, kTagRulePanel);
    const char* const lines[] = {"入场扣除入场费兑换为相等体力.", "出场会返还剩余体力相等额金币."};
    const float heights[] = {130, 70};
    for (int i = 0; i < 2; ++i) {
        eng::LabelTTF* text = eng::LabelTTF::create(lines[i], "Arial", kRuleFont);
        if (!text) continue;
        text->setAnchorPoint(eng::Point(0, 0.5f));
        text->setPosition(at.x - 455, at.y + heights[i]);
        // The two text tags are consecutive, so i picks the one that onHideRule() removes. The
        // lines lie one layer above the board, which would otherwise be able to cover them.
        addChild(text, 21, kTagRuleText1 + i);
    }
}

void CbRoomScene::onHideRule(eng::Ref*) {
    for (int tag : {kTagRulePanel, kTagRuleText1, kTagRuleText2}) removeChildByTag(tag, true);
}

// The reward summary.

void CbRoomScene::NTF_ReWardTable() {
    CbGameManage* manage = CbGameManage::instance();
    const legacy::MY_ReWardTable rank = manage->getRank();
    // The title is the anchor for the whole summary. Without it, or without rows, what is on
    // screen stays.
    if (rank.rows.empty() || !m_pTitle) return;
    // Clears the whole tag range, not just the tags about to be used, because the last room may
    // have had more rewards than this one.
    for (int tag = kTagReward0; tag <= kTagRewardPeriod; ++tag) removeChildByTag(tag, true);
    const ZP_REWARD_ITEM& row = rank.rows.front();
    struct Figure {
        int value;
        const char* icon;
    };
    const Figure figures[] = {{row.Diamond, "all_diamond.png"},
                              {row.Medal, "all_medal.png"},
                              {row.Gold, "all_gold.png"},
                              {row.Exp, "all_exp.png"}};
    const eng::Point title = m_pTitle->getPosition();
    float y = title.y - 60;
    int tag = kTagReward0;
    // Starts one row above the first, so that the period line has a place even when no reward is
    // shown. With the title at 500, the first row is at 440 and last begins at 480; medals and
    // gold alone take 440 and 400, and the period line goes to 365.
    float last = y + kRewardRow;
    for (const Figure& f : figures) {
        // A reward of zero or less takes neither a row nor tags, so the rows close up.
        if (f.value <= 0) continue;
        eng::Sprite* icon = eng::Sprite::createWithSpriteFrameNameOrEmpty(f.icon);
        icon->setAnchorPoint(eng::Point(0, 0.5f));
        icon->setPosition(title.x + 10, y);
        // The rows stand 40 points apart: a taller icon is scaled into its row.
        const float high = icon->getContentSize().height;
        if (high > kRewardRow) icon->setScale(kRewardRow / high);
        addChild(icon, 2, tag++);
        if (eng::LabelTTF* count =
                eng::LabelTTF::create(eng::boundedFormat(" x %d", f.value), "Arial", kRewardFont)) {
            count->setAnchorPoint(eng::Point(0, 0.5f));
            count->setPosition(title.x + 10 + 55, y);
            // Icon and count take two tags in turn, and the increment below runs even when the
            // count label fails. Four rewards fill kTagReward0 up to 3019, just short of
            // kTagRewardPeriod; a fifth would collide with it.
            addChild(count, 2, tag);
        }
        ++tag;
        last = y;
        y -= kRewardRow;
    }
    CRichColorLabel* period = CRichColorLabel::create("Arial", kRewardFont);
    if (!period) return;
    // Whole minutes only: 1800 seconds give 30, and 90 give 1.
    const int minutes = manage->getRoomInfo().AwardPeriod / 60;
    period->AddString("每", kWhite, 0);
    period->AddString(std::to_string(minutes).c_str(), kYellow, 0);
    period->AddString("分钟", kYellow, 0);
    period->AddString("派奖一次", kWhite, 0);
    period->setAnchorPoint(eng::Point(0, 0.5f));
    period->setPosition(title.x + 10, last - 35);
    addChild(period, 2, kTagRewardPeriod);
}

// Wealth and relief.

void CbRoomScene::NTF_UpdateWealth() {
    if (CMainTopLayer* bar = dynamic_cast<CMainTopLayer*>(getChildByTag(kTagTopBar)))
        bar->UpdatePlayerInfo(nullptr);
    CbGameManage* manage = CbGameManage::instance();
    checkHelpInfo(manage->m_MyPlayer.HelpCount, &manage->m_HelpInfo);
}

// The base class handles the relief first, then the dialog goes up, and last the top bar is
// refreshed and the relief rule checked again through NTF_UpdateWealth().
void CbRoomScene::NTF_AddHelpGold(const ZP_HELP_INFO& rule) {
    CbBaseScene::NTF_AddHelpGold(rule);
    showReliefDialog(rule);
    NTF_UpdateWealth();
}

// The user's count comes from the manager, while the threshold, the amount and the limit come from
// the rule passed in.
void CbRoomScene::showReliefDialog(const ZP_HELP_INFO& rule) {
    const int count = CbGameManage::instance()->m_MyPlayer.HelpCount;
    CRichColorLabel* text =
        GameCB::guides::MakeReliefText(kReliefFont, rule.Threshold, count, rule.Amount, rule.Most);
    if (!text) return;
    showInfoDialog(text);
}
