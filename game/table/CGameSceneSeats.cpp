// The table scene's seats and figures: heads and names, the own figures with the rank score and the combo
// badge, the player tip, the task board, and the calls into the own bar at the bottom.
#include "game/table/CGameScene.h"

#include <cstdio>

#include "engine/actions/Action.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/scene/Sprite.h"
#include "engine/text/LabelTTF.h"
#include "game/platform/AudioEngine.h"
#include "game/platform/Charset.h"
#include "game/platform/MobClickCppHelp.h"
#include "game/session/Global.h"
#include "game/table/CLayerGameInfo.h"
#include "game/table/CLayerGameSet.h"
#include "game/ui/CCMyMenu.h"
#include "game/ui/widgets/CSprNumber.h"
#include "game/ui/widgets/MyMenuItemSprite.h"
#include "game/ui/widgets/VisibleRect.h"

namespace {

// Builds and refreshes what the table scene shows around the seats: rank plate, combo badge, task
// board, info switch, names and the player tip. The Build methods add nodes under fixed tags, and
// the later methods look them up again by tag and skip a node that is absent. Own figures are
// stored in m_pData first and drawn from there, so storing has to come before drawing. Views run
// from 0 to 2, and view 1 is the own seat, the one whose name and figures are always shown in
// full.
eng::Sprite* frame(const char* name) {
    return eng::Sprite::createWithSpriteFrameNameOrEmpty(name);
}

constexpr float kComboSlide = 0.3f;
// The badge and its number are separate nodes. BuildFigures and UpdateCombWin both use this gap,
// which keeps the pair together while it slides.
constexpr float kComboGap = 16;
// Height above the bottom right corner. The slide targets use it too, so the badge moves sideways
// only.
constexpr float kComboY = 270;
constexpr float kTaskTurn = 0.7f;
// The incoming panel waits this long before it moves, so the outgoing one has left first. The
// whole change takes 0.4 seconds, as long as the switch button's move down and back.
constexpr float kSwitchMove = 0.2f;

}  // namespace

CLayerGameInfo* CGameScene::CreateLayerGameInfo() {
    return CLayerGameInfo::create();
}

CLayerGameSet* CGameScene::CreateLayerGameSet() {
    return CLayerGameSet::create(this, menu_selector(CGameScene::OnBtnGameLeave),
                                 menu_selector(CGameScene::OnBtnGiveUp),
                                 menu_selector(CGameScene::OnBtnComputer));
}

void CGameScene::BuildFigures() {
    const eng::Point top = VisibleRect::top();
    eng::Sprite* plate = frame("g_game_rank_score.png");
    // Anchored at its bottom right corner, the plate ends at the middle of the screen. The rank
    // number, anchored at its bottom left, starts 2 units to the right of that.
    plate->setAnchorPoint(eng::Point(1, 0));
    plate->setPosition(top + eng::Point(0, -124));
    addChild(plate, 3);
    eng::Sprite* line = frame("g_game_rank_score_line.png");
    line->setAnchorPoint(eng::Point(0.5f, 1));
    line->setPosition(top + eng::Point(0, -130));
    addChild(line, 3);
    if (CSprNumber* rank = CSprNumber::createWithSpriteFrameName("g_game_num_rank_score.png", 11)) {
        rank->setAnchorPoint(eng::Point(0, 0));
        rank->setPosition(plate->getPosition() + eng::Point(2, -2));
        addChild(rank, 3, kTagRankScore);
    }
    // The badge waits 100 beyond the right edge, the same place UpdateCombWin slides it to when
    // the combo falls below 1, so the first combo enters from outside.
    const eng::Point badgeAt = VisibleRect::rightBottom() + eng::Point(100, kComboY);
    eng::Sprite* badge = frame("g_game_comb_win.png");
    badge->setPosition(badgeAt);
    addChild(badge, 3, kTagComboBadge);
    if (CSprNumber* combo = CSprNumber::createWithSpriteFrameName("g_game_num_comb_win.png", 11)) {
        combo->setPosition(badgeAt + eng::Point(kComboGap, 0));
        addChild(combo, 3, kTagComboNumber);
    }
}

void CGameScene::BuildTaskBoard() {
    eng::Sprite* board = frame("g_game_task_back.png");
    const eng::Size size = board->getContentSize();
    // A centre half a width inside lets the board end at the screen edge: a board 120 wide stands
    // 60 left of it.
    board->setPosition(VisibleRect::rightBottom() + eng::Point(-size.width * 0.5f, 420));
    addChild(board, 3, kTagTaskBoard);
    MyMenuItemSprite* cup = MyMenuItemSprite::create(frame("g_game_btn_cup.png"), nullptr, nullptr, this,
                                                     menu_selector(CGameScene::OnBtnGameRank));
    // The two buttons sit a quarter of the height above and below the board's centre, at +50 and
    // -50 for a board 200 high. They go through AddMenuItem and not into the board, so
    // ShowTaskBoard has to switch them separately.
    cup->setPosition(board->getPosition() + eng::Point(0, size.height * 0.25f));
    AddMenuItem(cup, 0, kTagRank);
    MyMenuItemSprite* task = MyMenuItemSprite::create(frame("g_game_btn_task.png"), nullptr, nullptr, this,
                                                      menu_selector(CGameScene::OnBtnGameTask));
    task->setPosition(board->getPosition() + eng::Point(0, -size.height * 0.25f));
    AddMenuItem(task, 0, kTagTask);
}

void CGameScene::BuildSwitch() {
    MyMenuItemSprite* item = MyMenuItemSprite::create(frame("g_game_btn_switch.png"), nullptr, nullptr, this,
                                                      menu_selector(CGameScene::OnBtnSwitch));
    item->setPosition(VisibleRect::top() + eng::Point(250, -item->getContentSize().height * 0.5f));
    AddMenuItem(item, 0, kTagSwitch);
}

// Slides one panel in and the other out. Both targets are absolute: a panel 90 high rests at top -
// 90 when shown and at top when away. A change that interrupts another therefore still ends in the
// right places. The flag is set before the null check, so it is kept even while a panel does not
// exist yet.
void CGameScene::SwitchGameInfo(bool showInfo) {
    m_bGameInfoShown = showInfo;
    const float top = VisibleRect::top().y;
    eng::Node* in = showInfo ? static_cast<eng::Node*>(m_pGameInfo) : m_pGameSet;
    eng::Node* out = showInfo ? static_cast<eng::Node*>(m_pGameSet) : m_pGameInfo;
    if (!in || !out) return;
    in->stopAllActions();
    out->stopAllActions();
    in->runAction(eng::Sequence::create(
        {eng::DelayTime::create(kSwitchMove),
         eng::MoveTo::create(kSwitchMove,
                             eng::Point(in->getPositionX(), top - in->getContentSize().height))}));
    out->runAction(eng::MoveTo::create(kSwitchMove, eng::Point(out->getPositionX(), top)));
}

void CGameScene::OnBtnSwitch(eng::Ref* sender) {
    if (sender) AudioEngine::shareAudioEngine()->playPressEffect();
    SwitchGameInfo(!m_bGameInfoShown);
    eng::MenuItem* item = MenuItem(kTagSwitch);
    // These moves are relative, unlike those of the panels, so a new one must not start from a
    // half-finished position. A quick second press still switches the panels but leaves the
    // button's running move alone.
    if (!item || item->getNumberOfRunningActions() > 0) return;
    const float half = item->getContentSize().height * 0.5f;
    item->runAction(eng::Sequence::create({eng::MoveBy::create(kSwitchMove, eng::Point(0, -half)),
                                           eng::MoveBy::create(kSwitchMove, eng::Point(0, half))}));
}

void CGameScene::ShowTaskBoard(bool visible) {
    if (eng::Node* board = getChildByTag(kTagTaskBoard)) board->setVisible(visible);
    SetButtonVisible(kTagRank, visible);
    SetButtonVisible(kTagTask, visible);
}

eng::Node* CGameScene::GetRankTaskBg() {
    return getChildByTag(kTagTaskBoard);
}

// The flag must be set before the loop, because GetPlayerName reads it to choose between the real
// name and the placeholder.
void CGameScene::ShowPlayerInfo(bool on) {
    m_bShowPlayerInfo = on;
    for (int v = 0; v < 3; ++v)
        if (eng::LabelTTF* label = static_cast<eng::LabelTTF*>(getChildByTag(kTagName0 + v)))
            label->setString(GetPlayerName(v));
}

// Gives an empty string for a view outside 0 to 2 or before there is game data. While player info
// is off, views 0 and 2 get fixed placeholder names.
std::string CGameScene::GetPlayerName(int view) {
    if (view < 0 || view > 2 || !m_pData) return std::string();
    if (!m_bShowPlayerInfo && view != 1) return view == 0 ? "玩家A" : "玩家B";
    return Charset::convertText(1, m_pData->m_Name[view], 32);
}

// Follows the same rule as the names: while player info is off, the other seats report -1 in place
// of their club.
int CGameScene::GetPlayerClubID(int view, int clubId) {
    return m_bShowPlayerInfo || view == 1 ? clubId : -1;
}

// Ignores the other seats. With animate false the bar is not touched, but the figures are still
// stored and the rank and combo redrawn. DrawStart relies on this to step through several values
// in a row.
void CGameScene::UpdatePlayerInfo(int view, int hp, int rp, int rankScore, int comboWins, bool animate,
                                  bool flash) {
    if (view != 1 || !m_pData) return;
    m_pData->m_HP = hp;
    m_pData->m_RP = rp;
    m_pData->m_RankScore = rankScore;
    m_pData->m_ComboWins = comboWins;
    if (animate) BarUpdate(hp, rp, flash);
    UpdateRankScore();
    UpdateCombWin();
}

void CGameScene::UpdateRankScore() {
    if (CSprNumber* rank = static_cast<CSprNumber*>(getChildByTag(kTagRankScore)))
        rank->SetNumber(m_pData->m_RankScore, false);
}

void CGameScene::UpdateRankScore(int rankScore) {
    m_pData->m_RankScore = rankScore;
    UpdateRankScore();
}

// Picks the animation from the number on display and the stored combo. From 0 to 2 the badge
// slides in to 140 inside the edge, from 2 to 3 the number swells to 1.5 and back, and from 3 to 0
// the badge slides out again.
void CGameScene::UpdateCombWin() {
    eng::Node* badge = getChildByTag(kTagComboBadge);
    CSprNumber* number = static_cast<CSprNumber*>(getChildByTag(kTagComboNumber));
    if (!badge || !number) return;
    const int combo = m_pData->m_ComboWins;
    const int shown = number->GetNumber(nullptr);
    // Several updates in a row with the same combo are common at a hand's start; without this exit
    // each would restart the animation.
    if (shown == combo) return;
    const float right = VisibleRect::rightBottom().x, y = VisibleRect::rightBottom().y + kComboY;
    auto slide = [&](float x) {
        badge->stopAllActions();
        number->stopAllActions();
        badge->runAction(eng::MoveTo::create(kComboSlide, eng::Point(x, y)));
        number->runAction(eng::MoveTo::create(kComboSlide, eng::Point(x + kComboGap, y)));
    };
    if (combo < 1) {
        slide(right + 100);
    } else if (shown != 0) {
        number->stopAllActions();
        // A swell that was cut short can leave an odd scale, so the next one starts from 1.
        number->setScale(1);
        number->runAction(eng::Sequence::create(
            {eng::ScaleTo::create(kComboSlide, 1.5f), eng::ScaleTo::create(kComboSlide, 1.0f)}));
    } else {
        slide(right - 140);
    }
    // Comes last because the choice above needs the old number.
    number->SetNumber(combo, false);
}

// Any sender that is not one of the three heads, null included, counts as the own seat. The tip is
// created on the first press and afterwards only moved, shown and hidden.
void CGameScene::OnBtnPlayerDown(eng::Ref* sender) {
    if (sender) AudioEngine::shareAudioEngine()->playPressEffect();
    int view = 1;
    for (int v = 0; v < 3; ++v)
        if (sender && sender == m_pHeads[v]) view = v;
    if (!m_pPlayerTip) {
        CreatePlayerInfoTip();
        if (!m_pPlayerTip) return;
        addChild(m_pPlayerTip, 7);
    }
    // Beside the head, towards the table's middle.
    const eng::Point at = m_headPos[view];
    // View 2 has to subtract the tip's width to open leftwards: a tip 200 wide goes 280 left of
    // the head. View 0 puts it 80 to the right, and view 1 160 to the right and 160 up.
    m_pPlayerTip->setPosition(view == 2
                                  ? at + eng::Point(-m_pPlayerTip->getContentSize().width - 80, 0)
                                  : at + eng::Point(view == 1 ? 160.0f : 80.0f, view == 1 ? 160.0f : 0.0f));
    m_pPlayerTip->setVisible(true);
}

void CGameScene::OnMenuPlayerUp(eng::Ref*) {
    if (m_pPlayerTip) m_pPlayerTip->setVisible(false);
}

void CGameScene::OnBtnGameRank(eng::Ref* sender) {
    if (sender) AudioEngine::shareAudioEngine()->playPressEffect();
}

void CGameScene::OnBtnGameTask(eng::Ref* sender) {
    if (sender) AudioEngine::shareAudioEngine()->playPressEffect();
    MobClickCppHelp::logEvent("event:MissionTwo");
    ShowTaskLayer();
}

bool CGameScene::PlaysTaskScene(int) const {
    return false;
}

void CGameScene::MenuTaskGo() {
    if (PlaysTaskScene(Global::instance()->TaskInfo.TaskSence)) showInfoDialog("%s", "您已经在该游戏中");
}

// Stops the light and the button without removing either. The button goes back to its saved place
// only once OB_UpdateTask has saved one.
void CGameScene::HoldTaskStill() {
    if (eng::Node* light = getChildByTag(kTagTaskLight)) {
        light->stopAllActions();
        light->setRotation(0);
    }
    eng::MenuItem* task = MenuItem(kTagTask);
    if (!task || !m_bTaskPosKept) return;
    task->stopAllActions();
    task->setPosition(m_taskPos);
}

void CGameScene::OB_UpdateTask(eng::Ref* object) {
    BaseScene::OB_UpdateTask(object);
    eng::MenuItem* task = MenuItem(kTagTask);
    if (!task) return;
    // The resting place is saved once, before the first hop. Read again later, it could be a point
    // in mid-jump, and the button would drift with each update.
    if (!m_bTaskPosKept) {
        m_taskPos = task->getPosition();
        m_bTaskPosKept = true;
    }
    task->stopAllActions();
    task->setPosition(m_taskPos);
    // The old light goes first in every case, so a finished task never has two of them and an
    // unfinished one has none.
    if (eng::Node* light = getChildByTag(kTagTaskLight)) {
        light->stopAllActions();
        light->removeFromParent();
    }
    if (!Global::instance()->TaskInfo.Done) return;
    // Above the background (z -1) and under the menu (z 2) that holds the button.
    eng::Sprite* light = frame("g_game_task_light.png");
    light->setPosition(m_taskPos);
    addChild(light, 1, kTagTaskLight);
    // 30 degrees in 0.7 seconds makes a full turn in 8.4 seconds. The button's jump has no
    // displacement, so each hop lands where it began.
    light->runAction(eng::RepeatForever::create(eng::RotateBy::create(kTaskTurn, 30)));
    task->runAction(eng::RepeatForever::create(eng::JumpBy::create(kTaskTurn, eng::Point(0, 0), 10, 1)));
}
