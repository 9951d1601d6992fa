// The Challenge table's services around the hands: potions and stamina, the treasure box, the clear
// reward, the rankings, the time-out, leaving, the player tip and the daily task.
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "game/modes/tz/dialogs/CDlgClearReward.h"
#include "game/modes/tz/dialogs/CDlgGameResultEx.h"
#include "game/modes/tz/dialogs/CDlgHPHeal.h"
#include "game/modes/tz/core/CGameDataEx.h"
#include "game/modes/tz/table/CGameSceneEx.h"
#include "game/modes/tz/core/ChallengeRules.h"
#include "game/platform/MobClickCppHelp.h"
#include "game/session/Global.h"
#include "game/table/CDlgGameResult.h"
#include "game/table/CGameNotify.h"
#include "game/table/CGameRequest.h"
#include "game/table/coach/CLayerPlayerInfo.h"
#include "game/table/dialogs/CPlayerInfoTip.h"
#include "game/ui/CTab.h"
#include "game/ui/Toast.h"

namespace GameTZ {

namespace {

// Pairs requests with their answers. A GR_ method sends a message under a wait id, and the
// matching RES_ method stores or applies the answer before it updates a dialog. Dialogs are looked
// up when the answer comes, not held, so data is still kept if the player has closed the dialog
// meanwhile. Potion offers and reward bands already stored are replayed through the same RES_
// methods instead of being asked for again. The ranking countdowns live in the room data, where a
// one-second timer lowers them.
struct BuyPotionRequest {
    int UserID;
    int Price;
    char Reserved[24];
};
// The struct goes out as raw bytes, so its size is part of the message: two ints of 4 bytes and 24
// reserved bytes make 32.
static_assert(sizeof(BuyPotionRequest) == 32, "potion purchase request");

struct OpenBoxRequest {
    int UserID;
    int BoxID;
    char Reserved[16];
};
static_assert(sizeof(OpenBoxRequest) == 24, "box request");

struct RankRowsRequest {
    int UserID;
    int Tab;
    char Reserved[16];
};
static_assert(sizeof(RankRowsRequest) == 24, "rank rows request");

// Period is the tab number less one: tab 2 sends 1 and tab 3 sends 2.
struct RankRowsNewRequest {
    int UserID;
    int Period;
};
static_assert(sizeof(RankRowsNewRequest) == 8, "rank rows request of the day and week tabs");

// Callers take a null result to mean that the dialog is not open.
template <typename T>
T* layerOf(CTopLayer* scene, int tag) {
    return FindStacked<T>(scene, tag);
}

}  // namespace

// A refusal by the shared scene ends the request here. Stored offers go through RES_GetDrug as if
// they had just arrived, so the server is asked only while the store is empty. True covers both
// ways.
bool CGameSceneEx::GR_GetDrug() {
    if (!CGameScene::GR_GetDrug()) return false;
    CGameDataEx& d = *GetDataEx();
    if (!d.m_DrugInfos.empty()) {
        tagDRUG_INFO_TZ stored[kMaxOffers];
        const int n = d.GetAllDrugInfos(stored);
        RES_GetDrug(stored, n);
        return true;
    }
    Send(tz::kWaitPotions, tz::kMsgPotions, nullptr, 0);
    return true;
}

// A null list or a negative count leaves the store alone. A count of zero empties it, so the next
// GR_GetDrug asks the server again. Offers beyond kMaxOffers are dropped.
void CGameSceneEx::RES_GetDrug(tagDRUG_INFO_TZ* offers, int n) {
    if (!offers || n < 0) return;
    CGameDataEx& d = *GetDataEx();
    // A copy first: the offers may be the stored ones.
    const std::vector<tagDRUG_INFO_TZ> copy(offers, offers + (n < kMaxOffers ? n : kMaxOffers));
    d.m_DrugInfos.clear();
    for (const tagDRUG_INFO_TZ& offer : copy) d.InsertDrugInfo(offer);
    // The shared scene takes the plain record, so each offer is converted. The list is read back
    // from the store, so the player sees what was really kept.
    tagDRUG_INFO shared[kMaxOffers];
    int count = 0;
    for (const tagDRUG_INFO_TZ& offer : d.m_DrugInfos)
        if (count < kMaxOffers) shared[count++] = ToDrugInfo(offer);
    CGameScene::RES_GetDrug(shared, count);
}

// The request names the offer by its price alone. Null sends nothing and gives 0.
int CGameSceneEx::GR_BuyDrug(tagDRUG_INFO* drug) {
    if (!drug) return 0;
    BuyPotionRequest body{};
    body.UserID = GetMyUserID();
    body.Price = drug->Price;
    Send(tz::kWaitBuyPotion, tz::kMsgBuyPotion, &body, sizeof body);
    return 1;
}

// The table state handles the purchase first, because the hp passed to the shared handler comes
// from its outcome.
void CGameSceneEx::RES_BuyDrug(tagBUY_DRUG* bought) {
    if (!bought) return;
    MobClickCppHelp::logEvent("event:ChallengeBuyPhysical");
    const CTableStateEx::ChallengeOutcome o = GetTableStateEx()->OnBuyDrug(*bought);
    UpdatePlayerInfo(1, GetDataEx()->m_PlayerInfo[1]);
    CGameScene::RES_BuyDrug(o.hp);
}

// The state must take the heal before anything is drawn: the gain and the new hp both come from
// its outcome. The stamina dialog is refreshed only if it is open.
void CGameSceneEx::NTF_HPHeal(tagHP_HEAL* heal) {
    if (!heal) return;
    const CTableStateEx::ChallengeOutcome o = GetTableStateEx()->OnHPHeal(*heal);
    const CGameData& d = *m_pData;
    CGameScene::UpdatePlayerInfo(1, d.m_HP, d.m_RP, d.m_RankScore, d.m_ComboWins, true, false);
    if (m_pPlayerInfo) m_pPlayerInfo->CreateHPDiffAni(o.gain, o.hp);
    UpdatePlayerInfo(1, GetDataEx()->m_PlayerInfo[1]);
    if (CDlgHPHeal* dlg = CDlgHPHeal::Find(this)) dlg->UpdateCurHP(o.hp);
}

int CGameSceneEx::GR_GetBoxReward(int boxId) {
    OpenBoxRequest body{};
    body.UserID = GetMyUserID();
    body.BoxID = boxId;
    Send(tz::kWaitOpenBox, tz::kMsgOpenBox, &body, sizeof body);
    return 1;
}

// The answer concerns only the result dialog, so nothing happens once that is closed.
void CGameSceneEx::RES_GetBoxReward(bool ok) {
    if (CDlgGameResultEx* dlg = GetResultDialog()) dlg->RES_GetBoxReward(ok);
}

void CGameSceneEx::OnLookReward(tagCLEAR_REWARD* clear) {
    if (!clear) return;
    const tagCLEAR_REWARD reward = *clear;  // the result dialog that holds it closes now
    CloseAllLayer(true);
    CDlgClearReward* dlg = CDlgClearReward::create();
    if (!dlg) return;
    dlg->SetClearReward(&GetDataEx()->m_PlayerInfo[1], &GetDataEx()->m_LevelInfo, &reward);
    // RES_GetClearReward finds the dialog again by this tag.
    dlg->setTag(kTagClearDlg);
    AddTopLayer(dlg, 1, nullptr, true);
}

// The record itself is the message body, so its memory layout is what the server reads.
int CGameSceneEx::GR_GetClearReward(tagCLEAR_REWARD* clear) {
    if (!clear) return 0;
    Send(tz::kWaitClaimClear, tz::kMsgClaimClear, clear, sizeof *clear);
    return 1;
}

// The answer carries new totals, while the session's update calls are given differences. With 500
// gold held and 800 in the answer, 300 is passed on.
void CGameSceneEx::RES_GetClearReward(tagWEALTH* wealth) {
    if (!wealth) return;
    Global* g = Global::instance();
    // Taken once before the first update, so that every difference is measured from the same
    // starting values.
    const tagWEALTH now = g->GetWealth();
    g->UpdateWealth(wealth->Diamond - now.Diamond, wealth->Gold - now.Gold, wealth->Medal - now.Medal);
    g->UpdatePrice(wealth->Price - now.Price);
    g->UpdateExp(wealth->Exp - now.Exp);
    if (auto* dlg = layerOf<CDlgClearReward>(this, kTagClearDlg)) dlg->RES_GetClearReward();
    UpdatePlayerInfo(1, GetDataEx()->m_PlayerInfo[1]);
}

void CGameSceneEx::OnBtnGameRank(eng::Ref* sender) {
    CGameScene::OnBtnGameRank(sender);
    // Keeps a second press from stacking another ranking over the open one.
    if (layerOf<CTopLayer>(this, kTagRankDlg)) return;
    // The dialog calls these selectors with the tab number as their float argument, which is why
    // the handlers cast it back to int.
    CTopLayer* dlg = parts::MakeRankDialog(this, schedule_selector(CGameSceneEx::GR_GetGameRank),
                                           schedule_selector(CGameSceneEx::GR_GetGameRankNew));
    if (!dlg) return;
    dlg->setTag(kTagRankDlg);
    AddTopLayer(dlg, 1, nullptr, true);
}

// As the room's ranking: the tab's reward bands (the kept ones, else asked for), then its rows.
void CGameSceneEx::GR_GetGameRank(float tab) {
    GR_GetRankReward(static_cast<int>(tab));
    GR_GetRankRows(static_cast<int>(tab));
}

// Does the same as GR_GetGameRank. Which message goes out is decided by the tab number in
// GR_GetRankRows, not by the selector that was called.
void CGameSceneEx::GR_GetGameRankNew(float tab) {
    GR_GetRankReward(static_cast<int>(tab));
    GR_GetRankRows(static_cast<int>(tab));
}

void CGameSceneEx::GR_GetRankRows(int tab) {
    if (tab < 0 || tab >= tz::kRankTabs) return;
    if (tab < tz::kRankTabsWithSeconds) {
        RankRowsRequest body{};
        body.UserID = GetMyUserID();
        body.Tab = tab;
        // Adding the tab to the wait id gives each tab its own wait, so requests for different
        // tabs stay apart.
        Send(tz::kWaitRankRows + tab, tz::kMsgRankRows, &body, sizeof body);
        return;
    }
    RankRowsNewRequest body{};
    body.UserID = GetMyUserID();
    body.Period = tab - 1;
    Send(tz::kWaitRankRows + tab, tz::kMsgRankRowsNew, &body, sizeof body);
}

void CGameSceneEx::GR_GetRankReward(int tab) {
    if (tab < 0 || tab >= tz::kRankTabs) return;
    CRoomDataEx& room = RoomData();
    tagRANK_REWARD kept[kMaxRankRewards];
    const int n = room.GetAllRankRewards(tab, kept, kMaxRankRewards);
    // Kept bands are replayed with the seconds the room has now, so the countdown goes on from
    // where it stands instead of starting over.
    if (n > 0) {
        RES_GetRankReward(tab, room.m_RankSeconds[tab], kept, n);
        return;
    }
    // No body is sent. Tabs 0 and 1 share one message and differ only in their wait id, while the
    // day and week tabs have messages of their own.
    const int msg = tab < tz::kRankTabsWithSeconds
                        ? tz::kMsgRankBands
                        : (tab == 2 ? tz::kMsgRankBandsDay : tz::kMsgRankBandsWeek);
    Send(tz::kWaitRankBands + tab, msg, nullptr, 0);
}

// Each ranking answer calls this. Removing the old timer first keeps repeated answers from making
// the countdown run faster than once a second.
void CGameSceneEx::StartRankCountdown() {
    unschedule(schedule_selector(CGameSceneEx::UpdateSecond));
    schedule(schedule_selector(CGameSceneEx::UpdateSecond), 1.0f);
}

void CGameSceneEx::RefreshRankSeconds() {
    if (auto* dlg = layerOf<IChallengeRankDialog>(this, kTagRankDlg))
        dlg->SetRewardSec(RoomData().m_RankSeconds);
}

// The seconds are stored before the refresh, because RefreshRankSeconds hands the dialog the
// room's array.
void CGameSceneEx::RES_GetGameRank(int tab, int seconds, const tagRANK_INFO* rows, int n) {
    RoomData().SetRankSeconds(tab, seconds);
    if (auto* dlg = layerOf<IChallengeRankDialog>(this, kTagRankDlg)) dlg->SetGameRank(tab, rows, n);
    RefreshRankSeconds();
    StartRankCountdown();
}

// This answer brings no seconds, so the stored countdowns stay as they are and only the timer is
// started again.
void CGameSceneEx::RES_GetGameRankNew(int tab, const tagRANK_INFO* rows, int n) {
    if (auto* dlg = layerOf<IChallengeRankDialog>(this, kTagRankDlg)) dlg->SetGameRank(tab, rows, n);
    StartRankCountdown();
}

// Serves both fresh answers and the replay from GR_GetRankReward. The bands are stored first and
// then read back, so the dialog shows the room's version in either case.
void CGameSceneEx::RES_GetRankReward(int tab, int seconds, const tagRANK_REWARD* bands, int n) {
    CRoomDataEx& room = RoomData();
    room.SetRankRewards(tab, seconds, bands, n);
    if (auto* dlg = layerOf<IChallengeRankDialog>(this, kTagRankDlg)) {
        tagRANK_REWARD kept[kMaxRankRewards];
        const int count = room.GetAllRankRewards(tab, kept, kMaxRankRewards);
        dlg->SetRankReward(tab, kept, count);
    }
    RefreshRankSeconds();
    StartRankCountdown();
}

// Ticks with the dialog closed too, so a ranking opened later shows the right remaining time.
void CGameSceneEx::UpdateSecond(float) {
    RoomData().TickRankSeconds();
    RefreshRankSeconds();
}

void CGameSceneEx::NTF_RankReward() {
    RoomData().ResetRankInfo();
    // The maker may give null, in which case no tip is shown.
    if (eng::Node* tip = parts::MakeRankTip()) addChild(tip, kRankTipZ);
}

void CGameSceneEx::NTF_TimeOut() {
    showMustDialog(kTimeOutText, callfuncOU_selector(CGameSceneEx::OnBtnGameTimeOut), nullptr, false);
}

void CGameSceneEx::OnBtnGameTimeOut(eng::Ref*, unsigned int) {
    SetLeaving(true);
    BackToMainScene(true);
}

void CGameSceneEx::OnGameLeave() {
    SetLeaving(true);
    // The notifier is cleared only while it still points at this scene; otherwise leaving would
    // cut off a scene that has registered since.
    if (CGameNotify* notify = shareGameNotify())
        if (notify->GetGameScene() == this) notify->SetGameScene(nullptr);
    // With a room beneath, popping this scene returns to it. Without one there is nothing to go
    // back to, so the main scene is opened.
    if (m_pRoom) {
        eng::Director::getInstance()->popScene();
        return;
    }
    BackToMainScene(false);
}

void CGameSceneEx::BackToMainScene(bool immediate) {
    // Dropped before the scene change, so that nothing run during it reaches the room through this
    // link.
    m_pRoomLink = nullptr;
    CGameScene::BackToMainScene(immediate);
}

void CGameSceneEx::OnBtnPlayerDown(eng::Ref* sender) {
    CGameScene::OnBtnPlayerDown(sender);
    auto* tip = dynamic_cast<CPlayerInfoTip*>(m_pPlayerTip);
    // Only the own head, or a call with no sender, gets the challenge's record. For another
    // player's head the shared scene's text stays.
    if (!tip || (sender && sender != GetHead(1))) return;
    Global* g = Global::instance();
    tagWEALTH wealth = g->GetWealth();
    const ::UserInfo* user = g->UserInfo.get();
    const GameTZ::tagPLAYER_INFO& own = GetDataEx()->m_PlayerInfo[1];
    tip->UpdatePlayerInfo(own.NickName, user ? user->LevelID : 0, own.ClubID, user ? user->PriceID : 0,
                          &wealth);
}

// A text without the "%tz_level" marker, or a null one, fits every level. For level 1 the search
// is for "tz_level1": in "%tz_level12" the next character is a digit, so that match is passed over
// and the search goes on, while "%tz_level1" at the end of the text matches.
bool CGameSceneEx::TaskIsHere(const char* content, int levelId) {
    const std::string text = content ? content : "";
    if (text.find("%tz_level") == std::string::npos) return true;
    const std::string here = "tz_level" + std::to_string(levelId);
    for (size_t at = text.find(here); at != std::string::npos; at = text.find(here, at + 1)) {
        // "tz_level1" is not "tz_level12".
        const size_t after = at + here.size();
        if (after >= text.size() || !std::isdigit(static_cast<unsigned char>(text[after]))) return true;
    }
    return false;
}

void CGameSceneEx::MenuTaskGo() {
    Global* g = Global::instance();
    // One byte longer than the field, so the text ends in a zero even if it fills the field
    // completely.
    char content[sizeof g->TaskInfo.TaskContent + 1];
    std::memcpy(content, g->TaskInfo.TaskContent, sizeof g->TaskInfo.TaskContent);
    content[sizeof g->TaskInfo.TaskContent] = 0;
    // The pending mark is cleared only when the task can be played at this very table. Otherwise
    // the player leaves the room with the mark still set.
    if (g->TaskGoPending && PlaysTaskScene(g->TaskInfo.TaskSence) &&
        TaskIsHere(content, GetDataEx()->m_LevelInfo.LevelID)) {
        g->TaskGoPending = false;
        Toast::show(kHereText, kTaskToast, this);
        return;
    }
    GR_LogoutRoom();
}

}  // namespace GameTZ
