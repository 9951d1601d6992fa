// The League table's services around the games: potions, the live rank and the in-match ranking, the coach
// from the web service, reset cards, the match-end reward, leaving, the player tip and the daily task.
#include <cstring>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/text/LabelTTF.h"
#include "game/modes/ls/core/CGameDataEx.h"
#include "game/modes/ls/core/LSWebReaders.h"
#include "game/modes/ls/dialogs/CDlgClearReward.h"
#include "game/modes/ls/dialogs/CDlgGameResultEx.h"
#include "game/modes/ls/table/CGameSceneEx.h"
#include "game/platform/MobClickCppHelp.h"
#include "game/platform/SharedHelpers.h"
#include "game/session/Global.h"
#include "game/session/WebService.h"
#include "game/table/CGameNotify.h"
#include "game/table/CGameRequest.h"
#include "game/table/coach/CLayerPlayerInfo.h"
#include "game/table/dialogs/CPlayerInfoTip.h"
#include "game/ui/CTab.h"
#include "game/ui/Toast.h"

namespace GameLS {

namespace {

// Sends the table's side requests and applies their answers. GR_ methods mostly fill a request and
// send it with a wait id and a message id; RES_ and NTF_ methods take the answer or push, let the
// table state work out new values where the match is concerned, then refresh the player bar or an
// open dialog. Dialogs are looked up afresh, by tag or by type, so an answer that comes after one
// has closed does not touch it. The match ends through NTF_RankReward, whose dialog leads to
// GR_LeaveMatch, and RES_LeaveMatch then takes the scene down.
struct BuyPotionRequest {
    int UserID;
    int Price;
    char Reserved[20];
};
// The body is sent by its size, so the layout is the message: 4 + 4 + 20 = 28 bytes.
static_assert(sizeof(BuyPotionRequest) == 28, "potion purchase request");

// Shared by both ranking requests: the user ranking sends all 32 bytes, the club ranking only the
// first 24. New fields must not move the four leading ints.
struct MatchRanksRequest {
    int MatchID;
    int UserID;
    int First;
    int Count;
    char Reserved[16];
};
static_assert(sizeof(MatchRanksRequest) == 32, "in-match user ranking request");

struct GoodsRequest {
    int UserID;
    int Id;  // the shop item bought, or the goods code used
};
static_assert(sizeof(GoodsRequest) == 8, "reset card request");

constexpr int kUserRankRows = 100;

}  // namespace

// Nothing is sent here: once the base agrees, the offers come from the room data's reward rows and
// go straight to RES_GetDrug as if they had been an answer.
bool CGameSceneEx::GR_GetDrug() {
    if (!CGameScene::GR_GetDrug()) return false;
    const int group = GetDataEx()->m_MatchInfo.RewardGroup;
    std::vector<tagREWARD_ITEM> rows(kMaxRewardRows);
    const int n = RoomData().GetAllRewardItems(group, kRewardPotion, rows.data(), kMaxRewardRows);
    RES_GetDrug(rows.data(), n);
    return true;
}

// Null rows or a negative count are dropped, while zero rows still reach the base as an empty
// list. The count is cut to kMaxRewardRows before the rows are read.
void CGameSceneEx::RES_GetDrug(tagREWARD_ITEM* rows, int n) {
    if (!rows || n < 0) return;
    if (n > kMaxRewardRows) n = kMaxRewardRows;
    // The offer's stamina is the row's sub-kind, as the potion dialog shows it.
    std::vector<tagDRUG_INFO> offers;
    for (int i = 0; i < n; ++i) offers.push_back(tagDRUG_INFO{rows[i].SubKind, rows[i].Param});
    CGameScene::RES_GetDrug(offers.data(), static_cast<int>(offers.size()));
}

// Returns 0 with nothing sent for a null offer, otherwise 1 once the request is out. The purchase
// takes effect in RES_BuyDrug.
int CGameSceneEx::GR_BuyDrug(tagDRUG_INFO* drug) {
    if (!drug) return 0;
    // The braces zero Reserved too, so no leftover stack bytes go out with the request.
    BuyPotionRequest body{};
    body.UserID = GetMyUserID();
    body.Price = drug->Price;
    Send(GameLS::ls::kWaitBuyPotion, GameLS::ls::kMsgBuyPotion, &body, sizeof body);
    return 1;
}

void CGameSceneEx::RES_BuyDrug(int hp) {
    MobClickCppHelp::logEvent("event:LeageMatchBuyPhysical");
    // Must be read before OnBuyDrug, which may already store the new stamina. With 40 before and
    // 90 after, m_HP goes back to 40 while the base is handed 90, leaving it a change of 50 to
    // show.
    const int before = m_pData->m_HP;
    const CTableStateEx::LeagueOutcome o = GetTableStateEx()->OnBuyDrug(hp);
    // The base shows the change from the stamina before.
    m_pData->m_HP = before;
    CGameScene::RES_BuyDrug(o.hp);
    UpdatePlayerInfo(1);
}

// Timer callback. The flag is tested as well as the schedule, so a tick after StopLiveRank sends
// nothing.
void CGameSceneEx::GR_GetUserRank(float) {
    if (!m_bLiveRank) return;
    SendUser(0, GameLS::ls::kMsgLiveRank, 20);
}

// Reached from the reward, from leaving and from the way back to the main scene, so it can run
// more than once for one match.
void CGameSceneEx::StopLiveRank() {
    m_bLiveRank = false;
    unschedule(schedule_selector(CGameSceneEx::GR_GetUserRank));
}

// The table state takes the push first, because the bar below is filled from the data holder and
// not from the packet.
void CGameSceneEx::NTF_GetUserRank(tagS_GET_USER_RANK* rank) {
    if (!rank) return;
    const CTableStateEx::LeagueOutcome o = GetTableStateEx()->OnLiveRank(*rank);
    if (eng::Node* panel = getChildByTag(kTagRankPanel)) {
        if (auto* l = dynamic_cast<eng::LabelTTF*>(panel->getChildByTag(kTagClubPoints)))
            l->setString(o.clubPointsText);
        if (auto* l = dynamic_cast<eng::LabelTTF*>(panel->getChildByTag(kTagClubPosition)))
            l->setString(o.clubPositionText);
    }
    const CGameDataEx& d = *GetDataEx();
    if (auto* bar = dynamic_cast<ILeaguePlayerBar*>(m_pPlayerInfo))
        bar->UpdateUserRank(d.m_PlayerInfo[1].ClubID, &d.m_MatchInfo, &d.m_UserRank,
                            RoomData().ClubTitleReward(d.m_MatchInfo.RewardGroup));
}

// Returns null when the ranking is not open. Callers cast the result to ILeagueRankDialog, and a
// cast of null is null, so their one test covers both cases.
CTopLayer* CGameSceneEx::RankDialog() {
    for (CTopLayer* layer : getStack())
        if (layer->getTag() == kTagRankDlg) return layer;
    return nullptr;
}

void CGameSceneEx::OnBtnGameRank(eng::Ref* sender) {
    CGameScene::OnBtnGameRank(sender);
    if (RankDialog()) return;
    CTopLayer* dlg = parts::MakeRankDialog();
    if (!dlg) return;
    // RankDialog finds the layer by this tag alone. Without it a second press would stack another
    // ranking and the answers would find no dialog.
    dlg->setTag(kTagRankDlg);
    AddTopLayer(dlg, 1, nullptr, true);
}

void CGameSceneEx::UpdateSecond(float dt) {
    CLeagueClock& clock = CLeagueClock::Shared();
    clock.Advance(dt, eng::Director::getInstance()->frameCount());
    if (auto* dlg = dynamic_cast<ILeagueRankDialog*>(RankDialog())) {
        // Seconds to the match end, held at zero: an end at 1000 gives 60 at second 940, and at
        // second 1010 the -10 becomes 0.
        const float left = I64ToSec(GetDataEx()->m_MatchInfo.End.Get()) - clock.CurSec();
        dlg->SetRewardSec(left > 0 ? left : 0);
    }
}

int CGameSceneEx::GR_GetGameUserRankList() {
    MatchRanksRequest body{};
    body.MatchID = GetDataEx()->m_MatchInfo.MatchID;
    body.UserID = GetMyUserID();
    // First stays 0 from the zeroed body, so the request carries 0 and 100.
    body.Count = kUserRankRows;
    Send(GameLS::ls::kWaitUserRanks, GameLS::ls::kMsgUserRanks, &body, sizeof body);
    return 1;
}

int CGameSceneEx::GR_GetGameClubRankList() {
    // A player without a club gets 0 and no request, so no wait is started for an answer.
    if (GetDataEx()->m_PlayerInfo[1].ClubID < 1) return 0;
    MatchRanksRequest body{};
    body.MatchID = GetDataEx()->m_MatchInfo.MatchID;
    body.UserID = GetMyUserID();
    // Only 24 of the 32 bytes go out: the four ints and the first 8 of Reserved. First and Count
    // are both zero here.
    Send(GameLS::ls::kWaitClubRanks, GameLS::ls::kMsgClubRanks, &body, 24);
    return 1;
}

void CGameSceneEx::RES_GetGameUserRankList(tagGAME_USER_RANK* rows, int n) {
    if (auto* dlg = dynamic_cast<ILeagueRankDialog*>(RankDialog())) dlg->UpdateUserRank(rows, n);
}

void CGameSceneEx::RES_GetGameClubRankList(tagGAME_CLUB_RANK* rows, int n) {
    if (auto* dlg = dynamic_cast<ILeagueRankDialog*>(RankDialog())) dlg->UpdateClubRank(rows, n);
}

void CGameSceneEx::GR_GetCoachInfo(int coachId) {
    if (coachId < 1) return;
    tagCOACH_INFO kept = RoomData().GetCoachInfo(coachId);
    // A kept record counts as found only if its id is the one asked for; anything else goes on to
    // the web request.
    if (kept.CoachID == coachId) {
        // The dialogs receive the address of a local record, so they may use it only during the
        // call.
        if (auto* dlg = dynamic_cast<ILeagueRankDialog*>(RankDialog())) dlg->UpdateCoachTip(&kept);
        for (CTopLayer* layer : getStack())
            if (auto* reward = dynamic_cast<CDlgClearReward*>(layer)) reward->SetRewardCoach(&kept);
        return;
    }
    // The address string is a temporary that lives until this statement ends; HTTP_Request must
    // not hold on to the pointer.
    HTTP_Request(tagHTTP_REQUEST{kHttpCoach, coachId}, CoachInfoAddress(coachId).c_str());
}

void CGameSceneEx::HTTP_DataReceived(tagHTTP_REQUEST* tag, Json::Value* data) {
    // The log report's answer is not read; the coach is the only data this scene asks for.
    if (!tag || !data || tag->type != kHttpCoach) return;
    tagCOACH_INFO coach{};
    // A refused answer leaves the open dialogs as they were.
    if (!KeepCoachAnswer(*data, RoomData(), coach, "GameLS::CGameSceneEx")) return;
    if (auto* dlg = dynamic_cast<ILeagueRankDialog*>(RankDialog())) dlg->UpdateCoachTip(&coach);
    for (CTopLayer* layer : getStack())
        if (auto* reward = dynamic_cast<CDlgClearReward*>(layer)) reward->SetRewardCoach(&coach);
}

int CGameSceneEx::GR_GetGoodsList() {
    Send(GameLS::ls::kWaitGoodsList, GameLS::ls::kMsgGoodsList, nullptr, 0);
    return 1;
}

int CGameSceneEx::GR_GetUserGoods() {
    SendUser(GameLS::ls::kWaitUserGoods, GameLS::ls::kMsgUserGoods, 4);
    return 1;
}

int CGameSceneEx::GR_BuyGoods(int shopItemId) {
    GoodsRequest body{GetMyUserID(), shopItemId};
    Send(GameLS::ls::kWaitBuyGoods, GameLS::ls::kMsgBuyGoods, &body, sizeof body);
    return 1;
}

int CGameSceneEx::GR_UseGoods(int goodsCode) {
    // RES_UseGoods arrives without a code, so the one in use is remembered here for its lookup.
    m_nUsedGoods = goodsCode;
    GoodsRequest body{GetMyUserID(), goodsCode};
    Send(GameLS::ls::kWaitUseGoods, GameLS::ls::kMsgUseGoods, &body, sizeof body);
    return 1;
}

void CGameSceneEx::RES_GetGoodsList(tagGOODS_PARAM* goods, int n) {
    // Null or a count below 1 gives an empty range, which clears the old list. The list is kept
    // even with no result dialog open, since RES_UseGoods may search it.
    m_Goods.assign(goods, goods + (goods && n > 0 ? n : 0));
    CDlgGameResultEx* dlg = CDlgGameResultEx::Find(this);
    if (!dlg) return;
    dlg->SetGoodsParam(m_Goods.data(), static_cast<int>(m_Goods.size()));
    // Asked only after the dialog has the goods themselves, so that RES_GetUserGoods can add what
    // the player owns to a list already in place.
    GR_GetUserGoods();
}

void CGameSceneEx::RES_GetUserGoods(tagUSER_GOODS* goods, int n) {
    m_UserGoods.assign(goods, goods + (goods && n > 0 ? n : 0));
    if (CDlgGameResultEx* dlg = CDlgGameResultEx::Find(this))
        dlg->SetUserGoods(m_UserGoods.data(), static_cast<int>(m_UserGoods.size()), m_pData->m_RankScore);
}

void CGameSceneEx::RES_BuyGoods(tagWEALTH* wealth) {
    if (!wealth) return;
    Global::instance()->SetWealth(wealth);
    if (CDlgGameResultEx* dlg = CDlgGameResultEx::Find(this)) dlg->RES_BuyGoods();
}

void CGameSceneEx::RES_UseGoods() {
    if (CDlgGameResultEx* dlg = CDlgGameResultEx::Find(this)) {
        // The dialog is given this local score, and whatever it holds after the call is what gets
        // applied.
        int rankScore = m_pData->m_RankScore;
        dlg->RES_UseGoods(rankScore);
        UseResetScore(rankScore);
        return;
    }
    // With the result dialog closed, the new score comes from the kept list: the card whose code
    // equals m_nUsedGoods supplies its ResetScore. If none matches, the score stays as it is and
    // only a log line is written.
    for (const tagGOODS_PARAM& card : m_Goods)
        if (card.GoodsCode == m_nUsedGoods) {
            UseResetScore(card.ResetScore);
            return;
        }
    eng::log("CGameSceneEx: a used reset card (code %d) is not in the goods list", m_nUsedGoods);
}

void CGameSceneEx::UseResetScore(int resetScore) {
    const CTableStateEx::LeagueOutcome o = GetTableStateEx()->OnResetCardUsed(resetScore);
    UpdateRankScore(o.rankScore);
    UpdatePlayerInfo(1);
}

void CGameSceneEx::ReportRankReward() {
    const std::string text =
        web::format("联赛派奖(game), UserID=%d, nRequestID=%d", GetMyUserID(), GameLS::ls::kPushRankReward);
    HTTP_Request(tagHTTP_REQUEST{kHttpWriteLog, 0}, web::logReportAddress(text).c_str());
}

void CGameSceneEx::NTF_RankReward(tagLS_RANK_REWARD* reward) {
    if (!reward) return;
    ReportRankReward();
    StopLiveRank();
    // Must come before the reward dialog is added, or it would close that dialog too.
    CloseAllLayer(true);
    m_RankReward = *reward;
    if (CTopLayer* dlg = parts::MakeRewardDialog(reward)) {
        dlg->setTag(kTagRewardDlg);
        // Closing the reward calls OnRewardClosed, which sends the leave request.
        AddTopLayer(dlg, 1, callfunc_selector(CGameSceneEx::OnRewardClosed), true);
    }
    DrawLeague(GetTableStateEx()->OnRankReward(*reward));
    if (m_pRoomLink) m_pRoomLink->SetShowMatchResult(true);
}

void CGameSceneEx::OnRewardClosed() {
    GR_LeaveMatch();
}

void CGameSceneEx::OnGameLeave() {
    if (!GetTableStateEx()->MayLeave()) {
        // A refusal found locally takes the same path as one from the server, so the player sees
        // the same toast and no request is sent.
        NTF_ResponseFailed(GameLS::ls::kWaitLeaveMatch, GameLS::ls::kResultInGame, nullptr, 0);
        return;
    }
    GR_LeaveMatch();
}

// Only asks; the scene stays until RES_LeaveMatch.
int CGameSceneEx::GR_LeaveMatch() {
    SendUser(GameLS::ls::kWaitLeaveMatch, GameLS::ls::kMsgLeaveMatch, 24);
    return 1;
}

void CGameSceneEx::RES_LeaveMatch() {
    DrawLeague(GetTableStateEx()->OnLeaveMatch());
    m_bLeft = true;
    StopLiveRank();
    SetLeaving(true);
    if (CGameNotify* notify = shareGameNotify())
        if (notify->GetGameScene() == this) notify->SetGameScene(nullptr);
    // With a room the table is popped off the scene stack; without one the way out is the main
    // scene.
    if (m_pRoom) {
        eng::Director::getInstance()->popScene();
        return;
    }
    BackToMainScene(false);
}

int CGameSceneEx::NTF_ResponseFailed(int waitId, int result, void* body, int len) {
    // The base sees every failure first, and its result stands unless the code is kResultInGame.
    // That code returns 1 in each case, but only a refused leave shows the toast.
    const int handled = CGameScene::NTF_ResponseFailed(waitId, result, body, len);
    if (result != GameLS::ls::kResultInGame) return handled;
    if (waitId == GameLS::ls::kWaitLeaveMatch) Toast::show(kInGameText, kLeaveToast, this);
    return 1;
}

void CGameSceneEx::BackToMainScene(bool immediate) {
    // The room goes in the same step: the table touches it no more.
    m_pRoomLink = nullptr;
    StopLiveRank();
    CGameScene::BackToMainScene(immediate);
}

void CGameSceneEx::OnBtnPlayerDown(eng::Ref* sender) {
    CGameScene::OnBtnPlayerDown(sender);
    auto* tip = dynamic_cast<CPlayerInfoTip*>(m_pPlayerTip);
    if (!tip) return;
    int view = -1;
    // The head pressed gives the view, 0 to 2. A null sender or another node leaves -1 and the tip
    // keeps what the base put there.
    for (int v = 0; v < 3; ++v)
        if (sender && sender == GetHead(v)) view = v;
    if (view < 0) return;
    CGameDataEx& d = *GetDataEx();
    tagPLAYER_INFO& seat = d.m_PlayerInfo[view];
    // User id 0 marks an empty seat.
    if (seat.UserID == 0) return;
    // View 1 is the player himself: his level, title and wealth come from the session, while the
    // others are shown from their seat with the coach record.
    if (view != 1) {
        tip->UpdatePlayerInfo(seat.NickName, seat.Level, seat.ClubID, seat.WorthTitle, &d.m_Coach[view]);
        return;
    }
    Global* g = Global::instance();
    tagWEALTH wealth = g->GetWealth();
    const ::UserInfo* user = g->UserInfo.get();
    // Without a session user the level and the title id fall back to 0.
    tip->UpdatePlayerInfo(seat.NickName, user ? user->LevelID : 0, seat.ClubID, user ? user->PriceID : 0,
                          &wealth);
}

void CGameSceneEx::MenuTaskGo() {
    Global* g = Global::instance();
    // Cleared before the toast in both cases, so one request to go to the task is answered once.
    g->TaskGoPending = false;
    const bool here = PlaysTaskScene(g->TaskInfo.TaskSence);
    Toast::show(here ? kHereText : kElsewhereText, kTaskToast, this);
}

}  // namespace GameLS
