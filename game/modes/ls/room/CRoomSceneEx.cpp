// The League room: creation, login and loading, the once-a-second update, the match strip, the buttons and
// entering the match and its games.
#include "game/modes/ls/room/CRoomSceneEx.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"
#include "engine/services/UserDefault.h"
#include "engine/text/LabelTTF.h"
#include "game/modes/ls/core/CGameNotifyEx.h"
#include "game/modes/ls/room/CSprLeagueTitle.h"
#include "game/platform/MobClickCppHelp.h"
#include "game/platform/StringUtils.h"
#include "game/session/Global.h"
#include "game/table/CGameRequest.h"
#include "game/table/GameRecords.h"
#include "game/ui/DamagedFilesScene.h"
#include "game/ui/IGame.h"
#include "game/ui/Toast.h"
#include "game/ui/UiAudio.h"
#include "game/ui/UiButton.h"
#include "game/ui/widgets/MyMenuItemSprite.h"
#include "game/ui/widgets/VisibleRect.h"

namespace GameLS {

namespace {

// The same text serves two failures: a login reply that cannot be read and a table that cannot be
// made.
constexpr const char* kFailureKey = "Enter_LSGame_Failure";
// Tints for a card: grey while its cell is highlighted, white to give the picture its own colours
// back.
const eng::Color3B kWhite(255, 255, 255);
const eng::Color3B kGrey(128, 128, 128);

// The analytics event of entering the match at each of the day's first five places.
const char* const kMatchEvents[] = {"event:LeagueMatchOne", "event:LeagueMatchTwo", "event:LeagueMatchThree",
                                    "event:LeagueMatchFour", "event:LeagueMatchFive"};

}  // namespace

eng::Scene* CRoomSceneEx::scene() {
    return BuildScene<CRoomSceneEx>();
}

CRoomSceneEx::CRoomSceneEx() : CRoomScene(GAME_TYPE_LS, {"g_ls_room.plist"}) {}

CRoomSceneEx::~CRoomSceneEx() = default;

CGameNotify* CRoomSceneEx::shareGameNotify() {
    return Singleton<CGameNotifyEx>::instance();
}

bool CRoomSceneEx::init() {
    if (!CRoomScene::init()) return false;
    const eng::Rect visible = VisibleRect::getVisibleRect();
    const eng::Node* centreBg = GetCenterBg();
    const eng::Point centre = centreBg ? centreBg->getPosition() : VisibleRect::center();

    // The label starts empty; UpdateRoom writes the days left into it and finds it by its tag.
    eng::LabelTTF* days = eng::LabelTTF::create("", "Arial", kDaysFont);
    if (!days) return false;
    // It reads on from where the season banner ends.
    days->setAnchorPoint(eng::Point(0, 0.5f));
    days->setPosition(visible.getMinX() + kDaysLeftX * Global::getScaleX(), centre.y + kDaysAboveCentre);
    addChild(days, 1, kTagDaysLeft);

    eng::Sprite* ruleFace = eng::Sprite::createWithSpriteFrameNameOrEmpty("all_btn_rule.png");
    MyMenuItemSprite* rule =
        MyMenuItemSprite::create(ruleFace, nullptr, nullptr, this, menu_selector(CRoomSceneEx::OnBtnRuleDown),
                                 menu_selector(CRoomSceneEx::OnBtnRuleUp));
    if (!rule) return false;
    rule->setAnchorPoint(eng::Point(1, 0));
    rule->setPosition(visible.getMaxX() - kRuleInset, days->getPositionY());
    AddMenuItem(rule, 1, kTagRule);
    if (eng::Node* season = AddButton("g_ls_room_reward.png", menu_selector(CRoomSceneEx::OnBtnLeagueReward),
                                      kTagSeason, eng::Point(0, 0))) {
        season->setAnchorPoint(eng::Point(1, 0));
        // Both buttons are anchored at their right edge, so stepping back by the rule button's
        // width and the gap puts this one to its left without overlap.
        season->setPosition(rule->getPositionX() - rule->getContentSize().width - kSeasonLeft,
                            rule->getPositionY());
    }

    // The cast drops the fraction, so a quotient of 262.5 gives 262. Offsets made of whole cells
    // then stay whole numbers too. The strip is sized from this width, not from the screen, so it
    // holds exactly kMatchCellsShown cells.
    m_fCellWidth =
        static_cast<float>(static_cast<int>((visible.size.width - kListMargin) / kMatchCellsShown));
    MyTableView* list = MyTableView::create(this, eng::Size(m_fCellWidth * kMatchCellsShown, kCellHeight));
    if (!list) return false;
    list->setDirection(MyScrollView::kDirectionHorizontal);
    list->setDelegate(static_cast<MyTableViewDelegate*>(this));
    list->setPosition(centre.x - m_fCellWidth * kMatchCellsShown / 2, centre.y - kListBelowCentre);
    list->setTouchPriority(getTouchPriority());
    addChild(list, 1, kTagMatchList);

    const float arrowY = list->getPositionY() + kCellHeight / 2;
    if (eng::Node* left = AddButton("all_table_arrow.png", menu_selector(CRoomSceneEx::onBtnArrowLeft),
                                    kTagArrowLeft, eng::Point(visible.getMinX() + kArrowInset, arrowY))) {
        // The picture points right: the left arrow is its mirror.
        left->setScaleX(-1);
    }
    AddButton("all_table_arrow.png", menu_selector(CRoomSceneEx::onBtnArrowRight), kTagArrowRight,
              eng::Point(visible.getMaxX() - kArrowInset, arrowY));

    // The four buttons share one place, level with the coach board's top; one at most shows.
    const eng::Node* coach = GetCoachBtn();
    // Without a coach board the buttons fall back to the height of the strip's lower edge.
    const float buttonsY = coach ? coach->getPositionY() : centre.y - kListBelowCentre;
    // The not-started button has an action but BTN_ShowStart disables it; the over button has none
    // at all.
    const struct {
        const char* frame;
        eng::SEL_MenuHandler action;
        int tag;
    } buttons[] = {
        {"g_room_btn_ls_not_start.png", menu_selector(CRoomSceneEx::OnBtnEnterMatch), kTagNotStarted},
        {"g_room_btn_ls_start.png", menu_selector(CRoomSceneEx::OnBtnEnterMatch), kTagStart},
        {"g_room_btn_ls_continue.png", menu_selector(CRoomSceneEx::OnBtnEnterGame), kTagContinue},
        {"g_room_btn_ls_over.png", nullptr, kTagOver},
    };
    for (const auto& b : buttons) {
        eng::Node* button =
            AddButton(b.frame, b.action, b.tag, eng::Point(visible.getMaxX() - kStartRight, buttonsY));
        // The strip's arrows may be missing, but a room without one of these buttons is refused.
        if (!button) return false;
        button->setAnchorPoint(eng::Point(0.5f, 1));
        // All four start hidden, and BTN_ShowStart reveals the one that fits once the matches are
        // known.
        button->setVisible(false);
        if (b.tag == kTagStart || b.tag == kTagContinue) button->runAction(CreateStartBtnAction());
    }
    // This runs last because it needs both the strip and the arrows to exist. The arrows stay
    // disabled until the strip is filled.
    BTN_ShowArrow(false);
    return true;
}

void CRoomSceneEx::onEnter() {
    CRoomScene::onEnter();
    SetPulseTime(kPulseSeconds);
    scheduleUpdate();
    // The table sets this flag through SetShowMatchResult, and the room acts on it when it comes
    // back to the front. It is cleared before the call, so one finished match is shown once.
    if (m_bShowMatchResult) {
        m_bShowMatchResult = false;
        OnShowMatchResult();
    }
}

void CRoomSceneEx::onExit() {
    unscheduleUpdate();
    CRoomScene::onExit();
}

void CRoomSceneEx::update(float dt) {
    CLeagueClock& clock = CLeagueClock::Shared();
    // Zero means there is no server time to count from yet, so neither the clock nor the room
    // moves.
    if (clock.ServerTime() == 0) return;
    // A table stepped in the same frame has moved the clock already.
    clock.Advance(dt, eng::Director::getInstance()->frameCount());
    // The clock moves each frame, but the gate lets the labels, cards and buttons be refreshed
    // only when its second changes.
    if (m_gate.Pass(clock.CurSec())) UpdateRoom();
}

// Login and loading.

void CRoomSceneEx::RES_LoginRoom(void* body, int len) {
    CRoomScene::RES_LoginRoom(body, len);
    LoginReply reply;
    // ReadLogin must succeed before anything is requested: the replies that follow are stored
    // beside the player's own record.
    if (!ReadLogin(body, len, reply)) {
        // The room cannot be shown without the own record: the player is told and goes back to the hall.
        eng::log("GameLS::CRoomSceneEx: the room login reply of %d bytes was refused", len);
        showMustDialog(StringUtils::getStringByKey(kFailureKey),
                       static_cast<SEL_DialogHandler>(&CRoomSceneEx::OnLoginRefusedOK), nullptr, false);
        return;
    }
    m_RoomData.OnLogin(reply);
    SendRequest(GameLS::ls::kWaitLeagueInfo, GameLS::ls::kMsgLeagueInfo, nullptr, 0);
    // The reward table request carries no choice of its own, only 20 zero bytes.
    const unsigned char zero[20] = {};
    SendRequest(GameLS::ls::kWaitRewardTable, GameLS::ls::kMsgRewardTable, zero, sizeof zero);
    unsigned char user[20] = {};
    const int uid = Global::instance()->UserInfo->UserID;
    // The user id fills the first bytes of the 20-byte body and the rest stays zero.
    std::memcpy(user, &uid, sizeof uid);
    // The coach list is asked for last because its reply is what finishes the loading.
    SendRequest(table::kWaitCoachList, table::kMsgCoachList, user, sizeof user);
}

void CRoomSceneEx::RES_GetLeagueInfo(const LeagueInfoReply& info) {
    // A false result means there is no season to play: the player gets the dialog, and its OK logs
    // out of the room.
    if (!m_RoomData.OnLeagueInfo(info, CLeagueClock::Shared())) {
        ShowLeagueOver();
        return;
    }
    // The clock starts again from the reply: the next update acts at once.
    m_gate = CSecondGate();
    // Before loading has finished there is no need to reload here, as OnLoadFinished fills the
    // strip itself.
    if (m_bLoaded) ReloadMatchItem();
}

void CRoomSceneEx::RES_GetRewardTable(const std::vector<tagREWARD_ITEM>& rows) {
    m_RoomData.OnRewardTable(rows);
    // The cards take their first-place phone credit from this table when they are made, so cards
    // already shown must be built again.
    if (m_bLoaded) ReloadMatchItem();
}

void CRoomSceneEx::RES_GetCoachList(const CoachListReply& list) {
    m_RoomData.OnCoachList(list);
    // The zero delay moves the work out of the reply's handling and into the scheduler's next
    // pass.
    scheduleOnce(schedule_selector(CRoomSceneEx::OnLoadFinished), 0);
}

void CRoomSceneEx::ShowLeagueOver() {
    showMustDialog("本赛季已结束,请等待参加下一季",
                   static_cast<SEL_DialogHandler>(&CRoomSceneEx::OnLeagueOverOK), nullptr, false);
}

void CRoomSceneEx::OnLeagueOverOK(eng::Ref*, unsigned int) {
    GR_LogoutRoom();
}

void CRoomSceneEx::OnLoginRefusedOK(eng::Ref*, unsigned int) {
    BackToMainScene(true);
}

void CRoomSceneEx::OnLoadFinished(float) {
    // With no running season the room stays unloaded: no title, no default coach and no table
    // opened.
    if (m_RoomData.m_LeagueInfo.Running == 0) return;
    UpdateTopPlayerInfo();
    // Loading can finish more than once, so the earlier title goes first and two never lie on each
    // other.
    removeChildByTag(kTagLeagueTitle, true);
    if (CSprLeagueTitle* title = CSprLeagueTitle::create(m_RoomData.m_LeagueInfo.SeasonNumber)) {
        // Standing on its height, it stays clear of the match cards under it.
        title->setAnchorPoint(eng::Point(0, 0));
        const eng::Node* centreBg = GetCenterBg();
        const float y = (centreBg ? centreBg->getPositionY() : VisibleRect::center().y) + kTitleAboveCentre;
        title->setPosition(VisibleRect::left().x, y);
        addChild(title, 1, kTagLeagueTitle);
    }
    ReloadMatchItem();
    // The coach has to be settled before the match is reopened below, because OnBtnEnterGame opens
    // the coach choice when none is set.
    SetDefaultCoach();
    m_bLoaded = true;
    UpdateRoom();
    // Back in the League while still in a match: the table opens as the continue button would open it.
    if (m_RoomData.m_PlayerInfo.Status & GameLS::ls::kPlayerInMatch) OnBtnEnterGame(nullptr);
}

void CRoomSceneEx::UpdateRoom() {
    if (auto* label = dynamic_cast<eng::LabelTTF*>(getChildByTag(kTagDaysLeft)))
        label->setString(DaysLeftText(m_RoomData.m_LeagueInfo, CLeagueClock::Shared()));
    // Only cells in use carry a card to refresh. The others get theirs from tableCellAtIndex when
    // they are needed.
    if (MyTableView* list = GetMatchList())
        for (MyTableViewCell* cell : list->usedCells())
            if (auto* item = dynamic_cast<CMatchItem*>(cell->getChildByTag(kTagCellItem)))
                item->UpdateState();
    BTN_ShowStart(true);
}

float CRoomSceneEx::GetCurSec() const {
    return CLeagueClock::Shared().CurSec();
}

int CRoomSceneEx::GetMatchStatus(const tagMATCH_INFO& match) const {
    // The qualified name reaches the free function, which the member of the same name would
    // otherwise hide. CalcDefaultMatchID does the same.
    return GameLS::GetMatchStatus(&match, CLeagueClock::Shared());
}

// The strip.

MyTableView* CRoomSceneEx::GetMatchList() {
    return dynamic_cast<MyTableView*>(getChildByTag(kTagMatchList));
}

int CRoomSceneEx::MatchCount() {
    // Cell count, scroll limits and index checks all take their number from here, so matches
    // beyond kMaxMatches are left out everywhere alike.
    return std::min(static_cast<int>(m_RoomData.m_Matches.size()), kMaxMatches);
}

CMatchItem* CRoomSceneEx::GetMatchItem(int matchId) {
    if (matchId <= 0) return nullptr;
    return ShownItem<CMatchItem>(GetMatchList(), kTagCellItem, [matchId](CMatchItem& item) {
        return item.GetMatchInfo().MatchID == matchId;
    });
}

eng::Size CRoomSceneEx::tableCellSizeForIndex(MyTableView*, unsigned int) {
    return eng::Size(m_fCellWidth, kCellHeight);
}

unsigned int CRoomSceneEx::numberOfCellsInTableView(MyTableView*) {
    return static_cast<unsigned int>(MatchCount());
}

MyTableViewCell* CRoomSceneEx::tableCellAtIndex(MyTableView* table, unsigned int index) {
    MyTableViewCell* cell = EmptyCell(table);
    // An index past the end still returns the empty cell rather than null.
    if (!cell || index >= static_cast<unsigned int>(MatchCount())) return cell;
    const tagMATCH_INFO& match = m_RoomData.m_Matches[index];
    // The room passes itself as the card's clock, through which the card reads the League time and
    // the match's status.
    CMatchItem* item = CMatchItem::create(&match, m_RoomData.FirstRankTeleFee(match.RewardGroup), this);
    if (!item) return cell;
    item->setPosition(m_fCellWidth / 2, kCellHeight / 2);
    // The smaller of the two scales keeps the card's proportions and lets it fit both the cell's
    // width and its height.
    item->setScale(std::min(Global::getScaleX(), Global::getScaleY()));
    cell->addChild(item, 0, kTagCellItem);
    return cell;
}

void CRoomSceneEx::tableCellHighlight(MyTableView*, MyTableViewCell* cell) {
    if (auto* item = cell ? dynamic_cast<CMatchItem*>(cell->getChildByTag(kTagCellItem)) : nullptr)
        item->setColor(kGrey);
}

void CRoomSceneEx::tableCellUnhighlight(MyTableView*, MyTableViewCell* cell) {
    if (auto* item = cell ? dynamic_cast<CMatchItem*>(cell->getChildByTag(kTagCellItem)) : nullptr)
        item->setColor(kWhite);
    BTN_ShowArrow(false);
}

void CRoomSceneEx::tableCellTouched(MyTableView*, MyTableViewCell* cell) {
    if (auto* item = cell ? dynamic_cast<CMatchItem*>(cell->getChildByTag(kTagCellItem)) : nullptr)
        OnBtnMatchItem(item->GetMatchInfo());
}

// Scrolling has come to rest, so the arrows, disabled while the strip moved, accept touches again.
void CRoomSceneEx::endScrollViewDidScroll(MyScrollView*) {
    BTN_ShowArrow(true);
}

int CRoomSceneEx::CalcDefaultMatchID() {
    return GameLS::CalcDefaultMatchID(m_RoomData.m_Matches, CLeagueClock::Shared());
}

void CRoomSceneEx::SetDefaultMatch() {
    MyTableView* list = GetMatchList();
    if (!list) return;
    // The chain runs from the default match's id to its place in the day and then to the cell that
    // should stand leftmost. A negative result leaves the strip where it is.
    const int first = FirstVisibleMatchCell(m_RoomData.GetMatchIndex(CalcDefaultMatchID()), MatchCount());
    // Scrolling to the right means a negative offset: first 2 with cells 300 wide gives -600. The
    // jump is not animated, so the arrows below read the final offset.
    if (first >= 0) list->setContentOffset(eng::Point(-first * m_fCellWidth, 0), false);
    BTN_ShowArrow(true);
    BTN_ShowStart(true);
}

void CRoomSceneEx::ReloadMatchItem() {
    if (MyTableView* list = GetMatchList()) list->reloadData();
    // Reloading also returns the strip to the default match, wherever the player had scrolled it.
    SetDefaultMatch();
}

void CRoomSceneEx::BTN_ShowArrow(bool enabled) {
    MyTableView* list = GetMatchList();
    if (!list) return;
    const float offset = list->getContentOffset().x;
    // The offset runs from 0 at the first match down to this value at the last. With three matches
    // more than fit and cells 300 wide it is -900: the left arrow hides at 0 and the right one at
    // -900. When all matches fit it is zero or more, so the right arrow stays hidden at offset 0.
    const float last = (kMatchCellsShown - MatchCount()) * m_fCellWidth;
    if (eng::MenuItem* left = MenuItem(kTagArrowLeft)) {
        left->setVisible(offset < 0);
        // The parameter governs touches only; whether an arrow is seen depends on the offset
        // alone.
        left->setEnabled(enabled);
    }
    if (eng::MenuItem* right = MenuItem(kTagArrowRight)) {
        right->setVisible(offset > last);
        right->setEnabled(enabled);
    }
}

void CRoomSceneEx::onBtnArrowLeft(eng::Ref*) {
    ui::audio().playPressEffect();
    MyTableView* list = GetMatchList();
    if (!list) return;
    const float offset = list->getContentOffset().x;
    // One cell per press, stopping at the start: from -450 with cells 300 wide the first press
    // goes to -150 and the next to 0, not 150.
    const float target = std::min(0.0f, offset + m_fCellWidth);
    if (target != offset) list->setContentOffset(eng::Point(target, 0), true);
    // The move is animated, so the arrows are disabled until endScrollViewDidScroll enables them
    // again.
    BTN_ShowArrow(false);
}

void CRoomSceneEx::onBtnArrowRight(eng::Ref*) {
    ui::audio().playPressEffect();
    MyTableView* list = GetMatchList();
    if (!list) return;
    const float offset = list->getContentOffset().x;
    // The limit is capped at 0, or a strip with fewer matches than places would get a positive
    // limit and be pushed away from its left edge.
    const float last = std::min(0.0f, (kMatchCellsShown - MatchCount()) * m_fCellWidth);
    const float target = std::max(last, offset - m_fCellWidth);
    if (target != offset) list->setContentOffset(eng::Point(target, 0), true);
    BTN_ShowArrow(false);
}

void CRoomSceneEx::BTN_ShowStart(bool show) {
    eng::MenuItem* coach = GetCoachBtn();
    // Everything is disabled or hidden first, so each early return below leaves no start button
    // and no coach choice open.
    if (coach) coach->setEnabled(false);
    const int tags[] = {kTagNotStarted, kTagStart, kTagContinue, kTagOver};
    for (int tag : tags)
        if (eng::MenuItem* button = MenuItem(tag)) button->setVisible(false);
    if (!show) return;
    const int id = CalcDefaultMatchID();
    const tagMATCH_INFO match = m_RoomData.GetMatchInfo(id);
    // The check for id 0 matters when there is no default match: a player whose MatchID is also 0
    // would otherwise count as having entered it.
    const StartButton which =
        StartButtonFor(GetMatchStatus(match), id != 0 && m_RoomData.m_PlayerInfo.MatchID == id);
    int tag = 0;
    bool enabled = false;
    switch (which) {
        case StartButton::kNone:
            return;
        case StartButton::kNotStarted:
            tag = kTagNotStarted;
            break;
        case StartButton::kStart:
            tag = kTagStart;
            enabled = true;
            break;
        case StartButton::kContinue:
            tag = kTagContinue;
            enabled = true;
            break;
        case StartButton::kOver:
            tag = kTagOver;
            break;
    }
    if (eng::MenuItem* button = MenuItem(tag)) {
        button->setVisible(true);
        // The not-started and over buttons only show the state; start and continue are the two
        // that can be pressed.
        button->setEnabled(enabled);
    }
    // Whether the coach may be changed follows from the button shown, not from the match's status
    // directly.
    if (coach) coach->setEnabled(CoachButtonEnabled(which));
}

// Entering the match and its games.

bool CRoomSceneEx::PushTable(bool restart) {
    // Callers fill m_tStartMatch and m_tStartCoach beforehand, since the table reads them from the
    // room it is given. A missing factory ends like a failed table: a log line, a toast and false.
    IGameDelegate* factory = IGame::get()->m_pGameDelegate;
    eng::Scene* table = factory ? factory->getGameScene(GAME_TYPE_LS, this, restart) : nullptr;
    if (!table) {
        eng::log("GameLS::CRoomSceneEx: no League table could be made");
        Toast::show(StringUtils::getStringByKey(kFailureKey), kToastSeconds, this);
        return false;
    }
    // Pushing keeps this room underneath, so its data is still there when the table closes and
    // onEnter runs again.
    eng::Director::getInstance()->pushScene(table);
    return true;
}

void CRoomSceneEx::OnBtnEnterMatch(eng::Ref* sender) {
    // A null sender marks a call from code instead of a press, and then no button sound is played.
    if (sender) ui::audio().playPressEffect();
    if (m_RoomData.GetCoachInfo(m_RoomData.m_nCurCoachID).CoachID == 0) {
        // Without a coach the choice opens instead. Its start button leads back here through
        // DlgSetCoachStart, this time with a coach set.
        OnBtnCoach(nullptr);
        return;
    }
    GR_EnterMatch();
}

void CRoomSceneEx::GR_EnterMatch() {
    const tagMATCH_INFO match = m_RoomData.GetMatchInfo(CalcDefaultMatchID());
    if (match.MatchID == 0) return;
    // The status is checked here and not left to the button, because OnBtnEnterGame and the coach
    // dialog also lead here.
    switch (GetMatchStatus(match)) {
        case MATCH_NOT_STARTED:
            Toast::show("比赛还未开始, 请耐性等待", kToastSeconds, this);
            return;
        case MATCH_OVER:
            Toast::show("比赛已结束, 请等待下一场", kToastSeconds, this);
            return;
        default:
            break;
    }
    // Seven ints make the 28 bytes asserted below: three values and four zeros. The table is not
    // opened yet; that waits for RES_EnterMatch.
    struct {
        int user, match, coach, rest[4];
    } body{Global::instance()->UserInfo->UserID, match.MatchID, m_RoomData.m_nCurCoachID, {}};
    static_assert(sizeof body == 28, "enter-match body");
    SendRequest(GameLS::ls::kWaitEnterMatch, GameLS::ls::kMsgEnterMatch, &body, sizeof body);
}

void CRoomSceneEx::RES_EnterMatch(tagS_ENTER_MATCH* reply) {
    if (!reply) return;
    const int place = m_RoomData.GetMatchIndex(reply->MatchID);
    // A match that is not in the list has a negative place and logs nothing, nor does one after
    // the fifth.
    if (place >= 0 && place < static_cast<int>(sizeof kMatchEvents / sizeof *kMatchEvents))
        MobClickCppHelp::logEvent(kMatchEvents[place]);
    // This has to be copied before OnEnterMatch writes the new state, as it is what gets restored
    // when no table can be made.
    const tagPLAYER_INFO before = m_RoomData.m_PlayerInfo;
    m_RoomData.OnEnterMatch(*reply);
    // The match is looked up by the id OnEnterMatch has just stored, so this line cannot move
    // above it.
    m_tStartMatch = m_RoomData.GetMatchInfo(m_RoomData.m_PlayerInfo.MatchID);
    m_tStartCoach = m_RoomData.GetCoachInfo(m_RoomData.m_nCurCoachID);
    // Without a table nothing changed: the start button stays for another try.
    if (!PushTable(true)) m_RoomData.m_PlayerInfo = before;
    BTN_ShowStart(true);
}

void CRoomSceneEx::OnBtnEnterGame(eng::Ref* sender) {
    if (sender) ui::audio().playPressEffect();
    // The id is looked up in the coach list, so one whose record comes back with CoachID 0 counts
    // as no coach chosen.
    const int chosen = m_RoomData.GetCoachInfo(m_RoomData.m_nCurCoachID).CoachID;
    if (chosen == 0) {
        OnBtnCoach(nullptr);
        return;
    }
    const tagPLAYER_INFO& player = m_RoomData.m_PlayerInfo;
    // A match is tied to the coach it was entered with. If that is coach 3 and the room has 5
    // chosen, the dialog appears and its OK puts 3 back. A zero means no coach is tied yet and
    // passes.
    if (player.CoachID != 0 && player.CoachID != chosen) {
        showMustDialog("比赛中禁止更换教练", static_cast<SEL_DialogHandler>(&CRoomSceneEx::OnChangeCoachOK),
                       nullptr, false);
        return;
    }
    // A player not yet in the match has to enter it first; the table then opens from the server's
    // reply.
    if (!(player.Status & GameLS::ls::kPlayerInMatch)) {
        GR_EnterMatch();
        return;
    }
    m_tStartMatch = m_RoomData.GetMatchInfo(player.MatchID);
    m_tStartCoach = m_RoomData.GetCoachInfo(chosen);
    // The match goes on, so restart is false here, while a freshly entered match passes true.
    PushTable(false);
    BTN_ShowStart(true);
}

void CRoomSceneEx::OnChangeCoachOK(eng::Ref*, unsigned int) {
    // This only puts the match's coach back. The table does not open by itself, so the player
    // presses continue again.
    const int matchCoach = m_RoomData.m_PlayerInfo.CoachID;
    tagCOACH_INFO coach = m_RoomData.GetCoachInfo(matchCoach);
    if (coach.CoachID > 0) SetCurCoach(&coach);
    // The id is taken over even when the list has no record to show for it.
    m_RoomData.m_nCurCoachID = matchCoach;
}

void CRoomSceneEx::RES_LeaveMatch() {
    m_RoomData.OnLeaveMatch();
    BTN_ShowStart(true);
}

// The coach.

void CRoomSceneEx::OnBtnCoach(eng::Ref* sender) {
    if (sender) ui::audio().playPressEffect();
    // The buffer has room for kMaxCoaches records, and n tells the dialog how many of them were
    // filled.
    std::vector<tagCOACH_INFO> coaches(kMaxCoaches);
    const int n =
        m_RoomData.GetAllCoachInfos(Global::instance()->UserInfo->UserID, coaches.data(), kMaxCoaches);
    OpenSetCoachDlg(m_RoomData.m_nUnlockCoach, m_RoomData.m_nTotalCoach, m_RoomData.m_nCurCoachID,
                    coaches.data(), n);
}

void CRoomSceneEx::DlgSetCoachStart(tagCOACH_INFO* coach) {
    CRoomScene::DlgSetCoachStart(coach);
    // Starting from the dialog follows the start button's path, including its checks, but with a
    // null sender and so without the press sound.
    OnBtnEnterMatch(nullptr);
}

void CRoomSceneEx::SetCurCoach(tagCOACH_INFO* coach) {
    if (!coach) return;
    // The enter request and the checks before it read this id, so it must change together with the
    // coach the base class shows.
    m_RoomData.m_nCurCoachID = coach->CoachID;
    CRoomScene::SetCurCoach(coach);
}

void CRoomSceneEx::SetDefaultCoach() {
    // The last choice is stored under a key for this game type, with 0 when nothing was stored.
    // DefaultCoach decides what becomes of it.
    const int stored = eng::UserDefault::getInstance().getIntegerForKey(CoachKey(GAME_TYPE_LS), 0);
    tagCOACH_INFO coach = m_RoomData.GetCoachInfo(m_RoomData.DefaultCoach(stored));
    // If no usable coach comes out, the id is cleared, and the next try to enter the match opens
    // the coach choice.
    if (coach.CoachID > 0)
        SetCurCoach(&coach);
    else
        m_RoomData.m_nCurCoachID = 0;
}

// Leaving and failures.

void CRoomSceneEx::GR_LogoutRoom() {
    // The server keeps a player in a match: the room refuses as the server would.
    if (m_RoomData.m_PlayerInfo.Status & GameLS::ls::kPlayerInMatch) {
        // No request is sent. The refusal goes through the usual failure handler, so the player
        // sees the same toast as for the server's answer.
        NTF_ResponseFailed(table::kWaitLogout, GameLS::ls::kResultInGame, nullptr, 0);
        return;
    }
    CRoomScene::GR_LogoutRoom();
}

int CRoomSceneEx::NTF_ResponseFailed(int waitId, int result, void* body, int len) {
    // The base class goes first, and a non-zero result means it has dealt with the failure. The
    // League's own cases follow, and 0 tells the caller that nobody handled it.
    if (int handled = CRoomScene::NTF_ResponseFailed(waitId, result, body, len)) return handled;
    if (result == table::kResultRoomGone) {
        Toast::show("比赛已结束, 请等待下一场比赛", kShortToastSeconds, this);
        return 1;
    }
    if (waitId == table::kWaitLogout && result == GameLS::ls::kResultInGame) {
        Toast::show("您正在游戏中，不能退出！", kToastSeconds, this);
        return 1;
    }
    return 0;
}

void CRoomSceneEx::OnSocketConnectAgain() {
    CRoomScene::OnSocketConnectAgain();
    // A new room fetches everything again on its own entry.
    if (eng::Scene* next = scene()) eng::Director::getInstance()->replaceScene(next);
}

}  // namespace GameLS
