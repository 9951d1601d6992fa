// The legacy table's end of a hand with the result and supply layers, the period rewards and ranking, the
// once-a-second update, the re-login, leaving, the control bar and the daily task.
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/actions/Action.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/text/LabelBMFont.h"
#include "game/legacy/base/CbSceneMakers.h"
#include "game/legacy/core/CTriggerTalent.h"
#include "game/legacy/core/CbGameManage.h"
#include "game/legacy/core/CbGameNotify.h"
#include "game/legacy/core/CbGameRequest.h"
#include "game/legacy/layers/CbGameAward.h"
#include "game/legacy/layers/CbResultLayer.h"
#include "game/legacy/layers/CbSupplyLayer.h"
#include "game/legacy/rest/CbTopLayer.h"
#include "game/legacy/table/CbGameScene.h"
#include "game/legacy/widgets/CbLayerPlayerInfo.h"
#include "game/platform/AudioEngine.h"
#include "game/platform/MobClickCppHelp.h"
#include "game/platform/StringUtils.h"
#include "game/session/CMfRequest.h"
#include "game/session/Global.h"
#include "game/table/CCardManager.h"
#include "game/table/CClock.h"
#include "game/table/CGameScene.h"
#include "game/ui/IGame.h"
#include "game/ui/Toast.h"
#include "game/ui/widgets/CRichColorLabel.h"
#include "game/ui/widgets/VisibleRect.h"

namespace {

constexpr float kPanelSlide = 0.2f, kPanelStays = 5, kRankTipAfter = 2, kBoutTipAfter = 4;
constexpr float kTaskToast = 1.5f, kTaskTurn = 0.7f;
constexpr int kLuckMost = 100;
constexpr const char* kAwardFont = "fonts/cb_award.fnt";

// A text of the resources with an int (and a word) put in, when its conversions are exactly those; the text
// as it stands otherwise (logged).
std::string keyText(const char* key, int value, const char* word = nullptr) {
    const char* format = StringUtils::getStringByKey(key);
    // The text comes from the resources, so its conversions are checked before any formatting: one
    // that asked for other arguments would read values that were never passed. A missing text ends
    // up as an empty string.
    if (!table::HoldsConversions(format, word ? "ds" : "d")) {
        eng::log("CbGameScene: \"%s\" shown unformatted, its conversions are not the table's", key);
        return format ? format : "";
    }
    return word ? table::FormatIntText(format, value, word) : table::FormatOneInt(format, value);
}

// "50经验 100金币 " of the reward's positive figures.
std::string rewardText(const ZP_CALC_REWARD& r) {
    std::string text;
    const std::pair<int, const char*> parts[] = {
        {r.Exp, "经验"}, {r.Gold, "金币"}, {r.Medal, "勋章"}, {r.Diamond, "钻石"}};
    for (const auto& part : parts) {
        // Figures of zero or less are left out, so a reward without a positive figure gives an
        // empty text.
        if (part.first <= 0) continue;
        char piece[48];
        std::snprintf(piece, sizeof piece, "%d%s ", part.first, part.second);
        text += piece;
    }
    return text;
}

}  // namespace

std::string CbGameScene::RewardText(const ZP_CALC_REWARD& reward) {
    return rewardText(reward);
}

// Ends the hand in a fixed order: the state takes the result first, then the clock and running
// effects stop, the remaining cards are laid open, and the result layer comes last. A result that
// the state does not apply changes nothing here but the stall count.
void CbGameScene::NTF_GameWin(const legacy::CbHandResult& result) {
    m_nStallSeconds = 0;
    const CTableState::Outcome o = m_pState->OnHandEnd(result);
    if (!o.applied) return;
    MobClickCppHelp::logEvent("event:MatchAll");
    StopOfflineNotes();
    if (m_pPlayerBar) m_pPlayerBar->SetTalentFlash(0, false);
    stopTgAni(true);
    if (m_pClock) {
        m_pClock->stop();
        m_pClock->setVisible(false);
    }
    for (int c = 0; c < 3; ++c) {
        const int v = getIndex(c);
        // A negative view has no place on the table, and view 1 is passed over, so only the hands
        // at views 0 and 2 are opened.
        if (v < 0 || v == 1) continue;
        // The count comes with the result, so it is held between 0 and kMaxHandCards before cards
        // are read by it: -2 becomes 0.
        const int count = result.cardCounts[c] < 0               ? 0
                          : result.cardCounts[c] > kMaxHandCards ? kMaxHandCards
                                                                 : result.cardCounts[c];
        m_pCards->ShowHandCards(v, true);
        m_pCards->SetHandCards(v, result.result.Cards[c], count);
        // Only a seat with cards left loses its thrown cards. The one that went out keeps its last
        // play on the table.
        if (count > 0) ClearThrow(v);
    }
    // Must come before the result layer is added, or that layer would be closed with the others.
    CloseAllLayer(true);
    if (CbResultLayer* layer = CbResultLayer::create(m_data, &result, this)) {
        AddTopLayer(layer, kEntrancePop, callfunc_selector(CbGameScene::closeCallbackNextAction), true);
        layer->LockLayer(true);
    }
    updateALLPlayer(true);
}

// Finds the first layer of the given type on the stack that is not already closing, or null. A
// second press during the closing therefore finds nothing to close again.
template <typename Layer>
Layer* CbGameScene::Stacked() const {
    for (CTopLayer* layer : getStack())
        if (auto* found = dynamic_cast<Layer*>(layer))
            if (!found->isClosing()) return found;
    return nullptr;
}

// Handed to AddTopLayer with the result layer. It opens the supply layer only when onResultAddHp
// asked for it, and clears the request first so that a later close does not open it again.
void CbGameScene::closeCallbackNextAction() {
    if (!m_bSupplyOnClose) return;
    m_bSupplyOnClose = false;
    if (CbSupplyLayer* supply = CbSupplyLayer::create(this, false))
        AddTopLayer(supply, kEntrancePop, nullptr, true);
}

void CbGameScene::onResultNext() {
    if (CbResultLayer* result = Stacked<CbResultLayer>()) {
        // NTF_GameWin locked the layer, so the lock comes off before the close.
        result->LockLayer(false);
        result->CloseLayer();
    }
    if (CbSupplyLayer* supply = Stacked<CbSupplyLayer>()) supply->CloseLayer();
    setKeypadEnabled(true);
    restart();
}

void CbGameScene::onResultAddHp() {
    CbResultLayer* result = Stacked<CbResultLayer>();
    if (!result) return;
    // Set before the close, since closeCallbackNextAction reads it to decide whether the supply
    // layer follows.
    m_bSupplyOnClose = true;
    result->LockLayer(false);
    result->CloseLayer();
}

void CbGameScene::onResultBack() {
    onLeaveRoomOk(nullptr, 0);
}

void CbGameScene::onResultUpdate() {
    UpdateRankScore();
    UpdateCombWin();
    bindReward();
    bindHPRP();
}

// Shows the progress to the next hand-count reward and the next winning-streak reward. Both loops
// keep the highest Param met so far, so they rely on the rows rising.
void CbGameScene::bindReward() {
    if (!m_pPlayerBar) return;
    CbGameManage* manage = CbGameManage::instance();
    const int reached = manage->getUserReachBout();
    int most = 0;
    bool shown = false;
    for (const ZP_REWARD_ITEM& row : manage->getReachBout().rows) {
        most = row.Param > most ? row.Param : most;
        // The first goal still ahead is shown: with goals 5, 10, 20 and 7 reached, 5 is passed
        // over and the bar gets 7 of 10. When none is ahead, the call after the loop passes the
        // count alone.
        if (most > 0 && reached < most) {
            m_pPlayerBar->UpdateBout(reached, most);
            shown = true;
            break;
        }
    }
    if (!shown) m_pPlayerBar->UpdateBout(reached);
    const int combo = manage->getUserComboWin();
    most = 0;
    for (const ZP_REWARD_ITEM& row : manage->getComBowin().rows) {
        most = row.Param > most ? row.Param : most;
        // The goal that stops the loop is already in most: goals 3, 5, 8 with a streak of 4 give
        // 5. A streak of 9 runs through all rows and keeps 8, and no rows give 0.
        if (row.Param > combo) break;
    }
    m_pPlayerBar->UpdateComBowin(combo, most);
}

void CbGameScene::UpTip(const std::string& text, float delay) {
    eng::LabelBMFont* tip = eng::LabelBMFont::create(text.c_str(), kAwardFont);
    if (!tip) return;
    if (delay > 0)
        createUpTip2(tip, delay);
    else
        createUpTip(tip);
}

void CbGameScene::AskRoomList() {
    Send(legacy::kSlotRoomRefresh, GameCB::cb::kMsgRoomList, nullptr, 0);
}

void CbGameScene::ShowRankAward(const ZP_CALC_REWARD& award, bool notEnough) {
    // A panel from an earlier award goes first, so that the tag names one panel only.
    removeChildByTag(kTagAwardPanel);
    CbGameAward* panel = CbGameAward::create(award, notEnough);
    eng::MenuItem* rank = MenuItem(kTagRank);
    if (panel && rank) {
        const float right = VisibleRect::right().x;
        const float y = rank->getPositionY() + rank->getContentSize().height * 2 / 3;
        const float w = panel->getContentSize().width;
        panel->setAnchorPoint(eng::Point(0, 1));
        panel->setPosition(right, y);
        addChild(panel, 1, kTagAwardPanel);
        // The anchor is the top left corner, so the panel starts just outside the right edge. At a
        // width of 300 and an edge of 1280 it slides to 1000, leaving 20 beyond the edge, stays
        // five seconds and slides back out.
        panel->runAction(eng::Sequence::create(
            {eng::MoveTo::create(kPanelSlide, eng::Point(right - w + 20, y)),
             eng::DelayTime::create(kPanelStays), eng::MoveTo::create(kPanelSlide, eng::Point(right, y)),
             eng::RemoveSelf::create()}));
    }
    CbGameManage* manage = CbGameManage::instance();
    // The percent sign goes in as the word, so this text needs one int and one string conversion.
    // The tip waits two seconds behind an award but shows at once when there were too few players.
    UpTip(keyText("Game_CB_Award_RankTip", manage->getRoomInfo().AwardShare, "%"),
          notEnough ? 0 : kRankTipAfter);
    // Stored before UpdateRankScore, which gets no score passed to it.
    manage->m_MyPlayer.RankScore = award.RankScore;
    UpdateRankScore();
    AskRoomList();
}

void CbGameScene::NTF_CALC_REWARD(const ZP_CALC_REWARD& award) {
    // A rank award has its own panel and ends here, so combo and bout flags in the same message
    // are not looked at.
    if (award.Flags & GameCB::cb::kAwardRank) {
        ShowRankAward(award, false);
        return;
    }
    const std::string text = rewardText(award);
    if (award.Flags & GameCB::cb::kAwardCombo)
        UpTip(keyText("Game_CB_Award_ComBowin", award.Param, text.c_str()), 0);
    // Both flags may be set in one message. The bout tip is then held back four seconds so that it
    // does not cover the combo tip.
    if (award.Flags & GameCB::cb::kAwardBout)
        UpTip(keyText("Game_CB_Award_ReachBout", award.Param, text.c_str()), kBoutTipAfter);
}

void CbGameScene::NTF_NotEnoughPlayer(const ZP_CALC_REWARD& notice) {
    ShowRankAward(notice, true);
}

void CbGameScene::OnBtnGameRank(eng::Ref*) {
    AudioEngine::shareAudioEngine()->playPressEffect();
    // While the award panel is out, the button puts it away instead of opening the ranking. Its
    // waiting sequence is stopped first, as its moves would otherwise work against this slide.
    if (eng::Node* panel = getChildByTag(kTagAwardPanel)) {
        panel->stopAllActions();
        panel->runAction(eng::Sequence::create(
            {eng::MoveTo::create(kPanelSlide, eng::Point(VisibleRect::right().x, panel->getPositionY())),
             eng::RemoveSelf::create()}));
        return;
    }
    if (CbTopLayer* ranking = CbTopLayer::create(m_nAwardSeconds)) {
        ranking->setTag(kTagRankLayer);
        AddTopLayer(ranking, kEntrancePop, nullptr, true);
    }
}

void CbGameScene::OnBtnGameTask(eng::Ref*) {
    AudioEngine::shareAudioEngine()->playPressEffect();
    MobClickCppHelp::logEvent("event:MissionTwo");
    ShowTaskLayer();
}

void CbGameScene::MenuTaskGo() {
    Global* global = Global::instance();
    // The pending move to the task's scene is dropped in either case, since the player cannot
    // change scenes from here; the toast only tells why.
    global->TaskGoPending = false;
    Toast::show(global->TaskInfo.TaskSence == 2 ? "您已经在对抗赛中." : "对抗赛中不能切换场景,请先退出游戏",
                kTaskToast, this);
}

void CbGameScene::OB_UpdateTask(eng::Ref* object) {
    BaseScene::OB_UpdateTask(object);
    eng::MenuItem* task = MenuItem(kTagTask);
    if (!task) return;
    // The resting place is kept on the first call, before any jump has run. Later calls may stop
    // the button in mid-jump, and reading its position then would let it drift a little with each
    // update.
    if (!m_bTaskPosKept) {
        m_taskPos = task->getPosition();
        m_bTaskPosKept = true;
    }
    auto* light = static_cast<eng::Sprite*>(getChildByTag(kTagTaskLight));
    if (!light) {
        light = eng::Sprite::createWithSpriteFrameNameOrEmpty("g_game_task_light.png");
        addChild(light, 1, kTagTaskLight);
    }
    // Stopping comes before the positions are set back, and both before the check for a finished
    // task, so an unfinished one leaves the button still and the light hidden.
    task->stopAllActions();
    light->stopAllActions();
    task->setPosition(m_taskPos);
    light->setPosition(m_taskPos);
    const bool done = Global::instance()->TaskInfo.Done;
    light->setVisible(done);
    if (!done) return;
    // The light turns 30 degrees in 0.7 seconds, a full circle in 8.4, while it hops in step with
    // the button: the jumps have the same time and height and start together.
    light->runAction(eng::RepeatForever::create(eng::RotateBy::create(kTaskTurn, 30)));
    light->runAction(eng::RepeatForever::create(eng::JumpBy::create(kTaskTurn, eng::Point(0, 0), 10, 1)));
    task->runAction(eng::RepeatForever::create(eng::JumpBy::create(kTaskTurn, eng::Point(0, 0), 10, 1)));
}

void CbGameScene::OB_UpdateWealth(eng::Ref* object) {
    CbBaseScene::OB_UpdateWealth(object);
}

void CbGameScene::NTF_AddHelpGold(const ZP_HELP_INFO& rule) {
    CbBaseScene::NTF_AddHelpGold(rule);
    CRichColorLabel* text = CRichColorLabel::create("Arial", 32);
    if (!text) return;
    CbGameManage* manage = CbGameManage::instance();
    const eng::Color3B white(255, 255, 255), yellow(244, 245, 5);
    // Figures are set in yellow between the white words, so the sentence is put together piece by
    // piece.
    auto number = [&](int value) { text->AddString(std::to_string(value).c_str(), yellow, 32); };
    text->AddString("体力(", white, 32);
    number(manage->m_MyPlayer.HP);
    text->AddString(")不足", white, 32);
    number(manage->getRoomInfo().HandHP);
    text->AddString(",小钹第", white, 32);
    number(manage->m_MyPlayer.HelpCount);
    text->AddString("次为", white, 32);
    text->AddEnter();
    text->AddString("您补满", white, 32);
    number(rule.Amount);
    eng::Sprite* gold = eng::Sprite::createWithSpriteFrameNameOrEmpty("all_gold.png");
    gold->setScale(0.8f);
    text->AddString(gold, 0);
    text->AddString("(每日", white, 32);
    number(rule.Most);
    text->AddString("次)", white, 32);
    showInfoDialog(text);
}

void CbGameScene::NTF_TriggerTalent(const CTriggerTalent& talent) {
    ZP_SOLOPLAYER& own = CbGameManage::instance()->m_MyPlayer;
    for (const tagTALENT_EFFECT& effect : talent.Effects) {
        // The bound keeps the comparison inside the name's array even when the name fills it. The
        // whole name must match, so "rpx" is passed over.
        if (std::strncmp(effect.Name, "rp", sizeof effect.Name) != 0) continue;
        // The figure replaces the old value and is not added to it, with 100 as the ceiling: 130
        // is stored as 100, 40 as 40.
        own.RP = effect.Change > kLuckMost ? kLuckMost : effect.Change;
    }
    const tagTRIGGER_TALENT trigger = talent.ToRecord();
    if (m_pPlayerBar) m_pPlayerBar->OnTriggerTalent(&trigger, m_data.m_Voice[1]);
}

void CbGameScene::NTF_GetNextRankAwardSecond(int seconds) {
    // The start of the countdown that updateSecond runs and that OnBtnGameRank hands to the
    // ranking layer.
    m_nAwardSeconds = seconds;
}

void CbGameScene::NTF_GetUserRank() {
    UpdateRankScore();
}

void CbGameScene::NTF_UpHPRP() {
    bindHPRP();
}

void CbGameScene::NTF_ReWardTable() {
    bindReward();
}

void CbGameScene::NTF_EnterGame_OK() {
    ShowWaitAni(true);
}

void CbGameScene::NTF_EnterGame_NO(int result) {
    eng::log("CbGameScene: the seat was refused (%d)", result);
    // A refused seat goes the normal way out, so the scene changes only when the reply to the
    // leave request arrives.
    onLeaveRoomOk(nullptr, 0);
}

// Leaving.

bool CbGameScene::baseKeyBackClicked() {
    const int stage = GetPhase();
    // A range test, so it depends on the stages being numbered in the order of play. From dealing
    // to playing the player gets a toast and stays.
    if (stage >= legacy::CbTableState::kStageDealing && stage <= legacy::CbTableState::kStagePlaying) {
        ToastPlaying(kPlayingToast);
        return false;
    }
    const int stamina = CbGameManage::instance()->m_MyPlayer.HP;
    // Without stamina there is nothing to ask about, so the leave request goes out at once.
    if (stamina <= 0) {
        onLeaveRoomOk(nullptr, 0);
        return false;
    }
    char text[160];
    std::snprintf(text, sizeof text, kLeaveAsk, stamina, stamina);
    // The dialog calls onLeaveRoomOk, which other paths here call directly with null and 0, as it
    // uses neither argument.
    showMustDialog(text, static_cast<SEL_DialogHandler>(&CbGameScene::onLeaveRoomOk), nullptr, true);
    return false;
}

void CbGameScene::onToolbarBack() {
    baseKeyBackClicked();
}

void CbGameScene::onToolbarTg() {
    startTgAni();
}

void CbGameScene::onToolbarSetting() {
    IGame* game = IGame::get();
    if (!game || !game->m_pGameDelegate) return;
    BaseLayer* settings = game->m_pGameDelegate->getSettingLayer(FROM_TYPE_GAME_ROOM);
    if (!settings) return;
    AddTopLayer(settings, kEntrancePop, nullptr, true);
    // Done after the layer is added, as it builds on the z-order the layer has by then.
    settings->setZOrder(settings->getZOrder() + 100);
}

// Only sends the request. NTF_Leave_Room_OK changes the scene, and NTF_Leave_Room_NO leaves the
// player at the table with a toast.
void CbGameScene::onLeaveRoomOk(eng::Ref*, unsigned int) {
    SendUser(legacy::kSlotLeaveRoom, GameCB::cb::kMsgLeaveRoom, 24);
}

void CbGameScene::NTF_Leave_Room_OK() {
    replaceWith(legacy::MakeRoomScene(), false);
}

void CbGameScene::NTF_Leave_Room_NO(int result) {
    // The server's code goes to the log, not to the player.
    eng::log("CbGameScene: leaving the room was refused (%d)", result);
    ToastPlaying(kPlayingToast);
}

void CbGameScene::NTF_Leave_Room() {
    replaceWith(legacy::MakeRoomScene(), true);
}

void CbGameScene::NTF_Logout_Game_OK() {
    replaceWith(legacy::MakeRoomScene(), true);
}

// The once-a-second update and the re-login.

void CbGameScene::updateSecond(float) {
    if (m_nAwardSeconds > 0) {
        // Tested before the count goes down, so a countdown that starts at exactly 300 still gets
        // its tip, which reads 5 minutes; 60 reads 1.
        if (m_nAwardSeconds == 60 || m_nAwardSeconds == 300)
            UpTip(keyText("Game_CB_Award_Tip", m_nAwardSeconds / 60), 0);
        m_nAwardFollower = m_nAwardSeconds = m_nAwardSeconds - 1;
        if (auto* ranking = dynamic_cast<CbTopLayer*>(getChildByTag(kTagRankLayer)))
            ranking->SetRewardSec(static_cast<float>(m_nAwardSeconds));
    } else if (m_nAwardFollower-- == 5) {
        AskRoomList();
    }
    const ZP_ROOM_INFO room = CbGameManage::instance()->getRoomInfo();
    if (room.RoomID != 0) {
        const int left = CbGameManage::getDiffEndTime(room.WindowStart, room.WindowEnd);
        // Compared for equality, so each tip belongs to a single second: 600 left shows 10, 300
        // shows 5 and 60 shows 1.
        if (left == 600 || left == 300 || left == 60) UpTip(keyText("Game_CB_Close_Tip", left / 60), 0);
    }
    const int stage = GetPhase();
    // From bidding to playing, a hidden clock is taken as a sign that the hand has stalled, and
    // each such second is counted.
    if (stage >= legacy::CbTableState::kStageBidding && stage <= legacy::CbTableState::kStagePlaying &&
        m_pClock && !m_pClock->isVisible()) {
        if (++m_nStallSeconds >= kStallSeconds) {
            // Cleared before the login is sent, so another attempt needs a full count again and
            // not just the next second.
            m_nStallSeconds = 0;
            char line[64];
            std::snprintf(line, sizeof line, "Cb_GameSleep_User:%d", m_data.m_UserID[1]);
            CbGameNotify::instance()->WriteLog(line);
            loginRoom();
        }
    }
}

void CbGameScene::loginRoom() {
    // The buffer has exactly the size the login body is built to, and all of it is sent.
    unsigned char body[CMfRequest::kLoginBodySize];
    CMfRequest::buildLoginBody(body);
    Send(legacy::kSlotLogin, table::kMsgLogin, body, sizeof body);
}

void CbGameScene::NTF_LoginGame_OK(const GameCB::LoginReply& reply) {
    const int status = reply.player.Status;
    // A reply without the seated flag is ignored and the table stays as it is.
    if (!(status & GameCB::cb::kPlayerSeated)) return;
    // In a hand or waiting for one, the table is built anew as a fresh scene instead of being
    // patched, so nothing after the return runs on the old one.
    if (status & (GameCB::cb::kPlayerInHand | GameCB::cb::kPlayerWaiting)) {
        replaceWith(legacy::MakeTableScene(), true);
        return;
    }
    AskRoomList();
    setDiffTimer(m_nAway);
}
