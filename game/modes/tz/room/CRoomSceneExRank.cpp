// The Challenge room: its coach, skills, rankings, the server's pushes and reply failures.
#include <algorithm>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/services/UserDefault.h"
#include "game/modes/tz/room/CDlgGameRank.h"
#include "game/modes/tz/room/CRankTip.h"
#include "game/modes/tz/room/CRoomSceneEx.h"
#include "game/session/Global.h"
#include "game/table/CGameRequest.h"

namespace GameTZ {

namespace {

// Keeps the room's stored data, its dialogs and the server in step: requests go out from the
// buttons and dialogs, and the skill and ranking replies are written to m_RoomData before they are
// shown. Dialogs are found again by the tag they got when they were opened, so a reply that
// arrives with none open is still stored. The coach choice leads to a quick start or a restart. An
// upgrade takes its price off the user's wealth and then asks for the skill list again.
constexpr float kBadgeRight = 6, kBadgeDown = 10, kBadgeScale = 0.85f, kBadgePulse = 0.8f;
constexpr float kBadgeSeconds = 0.7f;

}  // namespace

// Coach.

void CRoomSceneEx::SetCurCoach(tagCOACH_INFO* coach) {
    if (!coach) return;
    m_RoomData.m_nCurCoachID = coach->CoachID;
    CRoomScene::SetCurCoach(coach);
}

// Tries three sources in turn: the coach already current, the one saved for this game type, and
// the room's coach if it has just one. An id of 0 or less counts as not found. With three coaches
// and neither id found, no coach is set.
void CRoomSceneEx::SetDefaultCoach() {
    tagCOACH_INFO coach = m_RoomData.GetCoachInfo(m_RoomData.m_nCurCoachID);
    if (coach.CoachID <= 0)
        coach = m_RoomData.GetCoachInfo(
            eng::UserDefault::getInstance().getIntegerForKey(CoachKey(m_nGameType), 0));
    if (coach.CoachID <= 0 && m_RoomData.m_Coaches.size() == 1) coach = m_RoomData.m_Coaches.front();
    if (coach.CoachID > 0) SetCurCoach(&coach);
}

void CRoomSceneEx::OnBtnCoach(eng::Ref*) {
    // Clearing the level here sends a later DlgSetCoachStart down the quick start branch instead
    // of the restart.
    m_RoomData.m_nSelectLevel = 0;
    std::vector<tagCOACH_INFO> coaches(kMaxCoaches);
    const int n = m_RoomData.GetAllCoachInfos(coaches.data(), kMaxCoaches);
    OpenSetCoachDlg(m_RoomData.m_nUnlockCoach, m_RoomData.m_nTotalCoach, m_RoomData.m_nCurCoachID,
                    coaches.data(), n);
}

void CRoomSceneEx::DlgSetCoachStart(tagCOACH_INFO* coach) {
    CRoomScene::DlgSetCoachStart(coach);
    if (m_RoomData.m_nSelectLevel <= 0)
        OnBtnQuickStart(nullptr);
    else
        OnRestartGame();
}

// Skills.

CTopLayer* CRoomSceneEx::CreateSkillDlg() {
    return CDlgUnlockSkill::create();
}

void CRoomSceneEx::UpdateSkillDlg(CTopLayer* dialog) {
    auto* skills = dynamic_cast<CDlgUnlockSkill*>(dialog);
    if (!skills) return;
    // The room must be set before the skills: SetSkillInfo asks it for the upgrade state, and
    // without a room it would label the skills as fully upgraded and disable their buttons.
    skills->SetRoom(&m_RoomData, this);
    skills->SetSkillInfo(m_RoomData.m_SkillInfos.data(), static_cast<int>(m_RoomData.m_SkillInfos.size()));
}

void CRoomSceneEx::OnBtnSkill(eng::Ref*) {
    CTopLayer* dialog = CreateSkillDlg();
    if (!dialog) {
        eng::log("CRoomSceneEx: the skill upgrade dialog is not part of this build");
        return;
    }
    AddTopLayer(dialog, kEntrancePop, nullptr, true);
    // RES_GetSkillList looks for this tag to refresh the open dialog.
    dialog->setTag(kTagSkillDlg);
    UpdateSkillDlg(dialog);
}

void CRoomSceneEx::GR_GetSkillList() {
    SendUserRequest(tz::kWaitSkillList, tz::kMsgSkillList, 0, 20);
}

void CRoomSceneEx::RES_GetSkillList(tagSKILL_INFO* skills, int n) {
    // Stored first, because both the badge check and the dialog refresh below read m_RoomData
    // rather than the arguments.
    m_RoomData.SetSkillInfos(skills, n);
    SetNewSkill(m_RoomData.ValidateLevelUp(nullptr) == 1);
    for (CTopLayer* layer : getStack())
        if (layer->getTag() == kTagSkillDlg) UpdateSkillDlg(layer);
}

bool CRoomSceneEx::GR_UnlockSkill(int skillId) {
    // RES_UnlockSkill carries no skill id, so the one sent is remembered here. The true returned
    // below is what makes the dialog mark the tab for its upgrade effect.
    m_nUpgradeSkill = skillId;
    SendUserRequest(tz::kWaitSkillUp, tz::kMsgSkillUp, skillId, 24);
    return true;
}

void CRoomSceneEx::RES_UnlockSkill() {
    // The price has to be taken from the stored list before a new one replaces it. A skill with
    // Price 500 changes the wealth by -500; an id that is not in the list changes nothing.
    for (const tagSKILL_INFO& skill : m_RoomData.m_SkillInfos)
        if (skill.SkillID == m_nUpgradeSkill) Global::instance()->UpdateWealth(0, -skill.Price, 0);
    m_nUpgradeSkill = 0;
    GR_GetSkillList();
}

void CRoomSceneEx::SetNewSkill(bool on) {
    eng::Node* button = MenuItem(kTagSkill);
    // The old badge goes before the early return, so switching off removes it and repeated calls
    // don't stack badges.
    removeChildByTag(kTagNewSkill, true);
    if (!on || !button) return;
    eng::Sprite* badge = eng::Sprite::createWithSpriteFrameNameOrEmpty("g_tz_skill_new.png");
    const eng::Size size = button->getContentSize();
    // The button's top right corner, whatever its anchor. A button of 80 x 60 at (100, 50) with a
    // centred anchor has it at (140, 80), which puts the badge at (134, 70).
    const eng::Point corner =
        button->getPosition() + eng::Point(size.width * (1 - button->getAnchorPoint().x),
                                           size.height * (1 - button->getAnchorPoint().y));
    badge->setPosition(corner - eng::Point(kBadgeRight, kBadgeDown));
    badge->setScale(kBadgeScale);
    addChild(badge, 2, kTagNewSkill);
    // Pulses between scale 0.85 and 0.8 in a cycle of 1.4 seconds until the badge is removed.
    badge->runAction(eng::RepeatForever::create(
        eng::Sequence::create(eng::ScaleTo::create(kBadgeSeconds, kBadgePulse),
                              eng::ScaleTo::create(kBadgeSeconds, kBadgeScale), nullptr)));
}

// Rankings.

CDlgGameRank* CRoomSceneEx::GetRankDlg() {
    for (CTopLayer* layer : getStack())
        if (layer->getTag() == kTagRankDlg)
            if (auto* dialog = dynamic_cast<CDlgGameRank*>(layer)) return dialog;
    return nullptr;
}

void CRoomSceneEx::OnBtnRank(eng::Ref*) {
    if (GetRankDlg()) return;
    // The dialog gets two request callbacks because the tabs are split between them:
    // GR_GetGameRank takes those below kRankTabsWithSeconds, GR_GetGameRankNew the rest. Each
    // ignores tabs outside its own range.
    CDlgGameRank* dialog = CDlgGameRank::create(this, schedule_selector(CRoomSceneEx::GR_GetGameRank),
                                                schedule_selector(CRoomSceneEx::GR_GetGameRankNew));
    if (!dialog) return;
    AddTopLayer(dialog, kEntrancePop, nullptr, true);
    dialog->setTag(kTagRankDlg);
}

void CRoomSceneEx::GR_GetGameRank(float tab) {
    // The tab comes as a float because the callback has the signature of a scheduled method.
    const int t = static_cast<int>(tab);
    if (t < 0 || t >= tz::kRankTabsWithSeconds) return;
    GR_GetRankReward(t);
    // Adding the tab to the wait id keeps the replies of different tabs apart.
    SendUserRequest(tz::kWaitRankRows + t, tz::kMsgRankRows, t, 24);
}

void CRoomSceneEx::GR_GetGameRankNew(float tab) {
    const int t = static_cast<int>(tab);
    if (t < tz::kRankTabsWithSeconds || t >= tz::kRankTabs) return;
    GR_GetRankReward(t);
    // The newer rankings count their periods from 0.
    SendUserRequest(tz::kWaitRankRows + t, tz::kMsgRankRowsNew, t - 1, 8);
}

void CRoomSceneEx::GR_GetRankReward(int tab) {
    if (tab < 0 || tab >= tz::kRankTabs) return;
    std::vector<tagRANK_REWARD> bands(kMaxRankRewards);
    const int n = m_RoomData.GetAllRankRewards(tab, bands.data(), kMaxRankRewards);
    // Bands already stored take the same path as a server reply, so the dialog is filled without
    // another request.
    if (n > 0) {
        RES_GetRankReward(tab, m_RoomData.m_RankSeconds[tab], bands.data(), n);
        return;
    }
    // Indexed by tab. Tabs 0 and 1 share a message and send no body, so only the wait id tells
    // their requests apart.
    static const int kMsg[tz::kRankTabs] = {tz::kMsgRankBands, tz::kMsgRankBands, tz::kMsgRankBandsDay,
                                            tz::kMsgRankBandsWeek};
    CGameRequest::instance()->ProcessRequest(tz::kWaitRankBands + tab, kMsg[tab], nullptr, 0);
}

// Null bands or a negative count are stored and shown as an empty list.
void CRoomSceneEx::RES_GetRankReward(int tab, int seconds, const tagRANK_REWARD* bands, int n) {
    if (tab < 0 || tab >= tz::kRankTabs) return;
    // The stored copy may be what is handed in: the list is copied before it is replaced.
    const std::vector<tagRANK_REWARD> copy(bands, bands + (bands ? std::max(0, n) : 0));
    m_RoomData.SetRankRewards(tab, seconds, copy.data(), static_cast<int>(copy.size()));
    if (CDlgGameRank* dialog = GetRankDlg()) {
        dialog->SetRewardSec(m_RoomData.m_RankSeconds);
        dialog->SetRankReward(tab, copy.data(), static_cast<int>(copy.size()));
    }
}

void CRoomSceneEx::RES_GetGameRank(int tab, int seconds, const tagRANK_INFO* rows, int n) {
    if (tab < 0 || tab >= tz::kRankTabs) return;
    // The seconds are kept even when the dialog is closed, since later calls pass them on from the
    // room data.
    m_RoomData.SetRankSeconds(tab, seconds);
    if (CDlgGameRank* dialog = GetRankDlg()) {
        dialog->SetGameRank(tab, rows, n);
        dialog->SetRewardSec(m_RoomData.m_RankSeconds);
    }
}

void CRoomSceneEx::RES_GetGameRankNew(int tab, const tagRANK_INFO* rows, int n) {
    if (tab < 0 || tab >= tz::kRankTabs) return;
    // This reply has no seconds of its own, so the stored value is passed through and written back
    // unchanged.
    RES_GetGameRank(tab, m_RoomData.m_RankSeconds[tab], rows, n);
}

// Pushes and failures.

void CRoomSceneEx::NTF_HPHeal(tagHP_HEAL* heal) {
    // The push carries the new total, not an amount to add: HP 3 with a heal record of 5 becomes
    // 5.
    if (heal) m_RoomData.m_PlayerInfo.HP = heal->HP;
}

void CRoomSceneEx::NTF_RankReward() {
    m_RoomData.ResetRankInfo();
    if (CRankTip* tip = CRankTip::create()) addChild(tip);
}

void CRoomSceneEx::NTF_TimeOut() {
    showMustDialog("本次挑战超时, 通关失败!", static_cast<SEL_DialogHandler>(&CRoomSceneEx::OnBtnTimeOutOK),
                   nullptr, false);
}

int CRoomSceneEx::NTF_ResponseFailed(int waitId, int result, void* body, int len) {
    // The base class goes first, and any nonzero result from it ends the handling here.
    if (int handled = CRoomScene::NTF_ResponseFailed(waitId, result, body, len)) return handled;
    // A failed logout is treated like a closed socket and reported as handled.
    if (waitId == table::kWaitLogout) {
        OnSocketClose(nullptr, 0);
        return 1;
    }
    return 0;
}

void CRoomSceneEx::OnSocketConnectAgain() {
    CRoomScene::OnSocketConnectAgain();
    // A new room logs in again on its own entry.
    if (eng::Scene* next = scene()) eng::Director::getInstance()->replaceScene(next);
}

}  // namespace GameTZ
