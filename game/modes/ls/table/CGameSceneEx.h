// The League table: the shared table with the League's start and restore records, stamina checked before
// every game and bought with potions, the club standing asked every 5 s, the in-match ranking, the start
// tip, talents on the seat records, reset cards after a game and the match-end reward. The server moves the
// other seats itself; the clocks show and a run-out only sends notes.
#pragma once

#include <string>
#include <vector>

#include "game/modes/ls/core/CRoomDataEx.h"
#include "game/modes/ls/core/CTableStateEx.h"
#include "game/modes/ls/core/LeagueScenes.h"
#include "game/modes/ls/core/LeagueTableRoom.h"
#include "game/modes/ls/dialogs/LeagueDialogHost.h"
#include "game/modes/ls/table/TableParts.h"
#include "game/table/CGameScene.h"

namespace eng {
class Scene;
}

namespace GameLS {

class CGameDataEx;

class CGameSceneEx : public CGameScene, public ILeagueTableScene, public ILeagueTableDialogHost {
public:
    enum {
        kTagRankDlg = 3000,
        kTagRewardDlg = 3001,
        kTagClubPoints = 3002,
        kTagClubPosition = 3003,
        kTagRankPanel = 3004
    };
    enum { kHttpCoach = 5, kHttpWriteLog = 6 };
    static constexpr float kLiveRankEvery = 5.0f, kStartTipShown = 2.0f, kTaskToast = 1.5f,
                           kLeaveToast = 2.0f;
    static constexpr int kPulseSeconds = 120, kPanelWidth = 360, kPanelBelowTop = 160, kPanelInset = 8;
    static constexpr int kLabelFont = 26, kStartTipZ = 6;
    static constexpr const char* kLowStaminaText = "亲, 体力不足%d, 请补充体力后再继续比赛";
    static constexpr const char* kHereText = "您已经在全国联赛中.";
    static constexpr const char* kElsewhereText = "全国联赛中不能切换场景,请先退出游戏";
    static constexpr const char* kInGameText = "您正在游戏中，不能退出！";

    CGameSceneEx();
    ~CGameSceneEx() override;

    // The table over the room for one visit, with the room's own record, coach and match; null when the
    // room is no League room or the table cannot be built (the damaged-files screen when its sheets did not
    // load).
    static eng::Scene* scene(CRoomScene* room, bool restart);
    static eng::Scene* scene(CRoomScene* room, const tagPLAYER_INFO* player, const tagCOACH_INFO* coach,
                             const tagMATCH_INFO* match);
    // The table alone (tests run it under their own scene); null when init fails.
    static CGameSceneEx* create(CRoomScene* room, const tagPLAYER_INFO* player, const tagCOACH_INFO* coach,
                                const tagMATCH_INFO* match);
    virtual bool init(CRoomScene* room, const tagPLAYER_INFO* player, const tagCOACH_INFO* coach,
                      const tagMATCH_INFO* match);
    void onEnter() override;
    void onExit() override;

    // The mode's parts.
    CGameData* CreateData(int userId, int avatarId, char* name, tagCOACH_INFO* coach) override;
    CTableState* CreateTableState(CGameData& data) override;
    CLayerPlayerInfo* CreateLayerPlayerInfo() override;
    CDlgGameResult* CreateGameWinDlg() override;
    CDlgBuyHP* CreateBuyHPDlg() override;
    void Reset() override;
    bool PlaysTaskScene(int taskScene) const override { return taskScene == 3 || taskScene == 4; }
    void LoadResource() override;
    void UnloadResource() override;

    // Games one after another: the stamina checked first.
    void GR_Start(float dt);
    bool GR_Continue() override;
    int GR_EnterGame();
    void RES_EnterGame() override;
    void OnShowHPLow() override;
    void OnHPLowOK(eng::Ref* sender, unsigned int how);
    void NTF_GameStart(tagGAME_START_INFO* start, tagPLAYER_INFO* players, tagCOACH_INFO* coaches) override;
    void NTF_GameDXXW(tagGAME_TABLE_INFO* table, tagPLAYER_INFO* players, tagCOACH_INFO* coaches) override;
    void NTF_GameWin(tagGAME_WIN_RESULT* result) override;
    void DrawStart(const CTableState::Outcome& o, const int* worthTitles) override;
    void DrawRestore(const CTableState::Outcome& o, const int* talentFlags) override;
    void DrawHandEnd(const CTableState::Outcome& o, bool win, int hpChange, bool sound) override;
    void DrawTalent(const CTableState::Outcome& o, tagTRIGGER_TALENT* trigger) override;
    // The own seat's record as the bar shows it (other views are kept by the state only).
    virtual void UpdatePlayerInfo(int view);
    // The worth-title tip of the own title, for 2 s.
    void ShowTipOnStart();

    // Stamina and potions: the match group's potion rows.
    bool GR_GetDrug() override;
    virtual void RES_GetDrug(tagREWARD_ITEM* rows, int n);
    int GR_BuyDrug(tagDRUG_INFO* drug) override;
    void RES_BuyDrug(int hp) override;

    // Auto-play and the other seats' clocks: notes to the server.
    void OnPlayerOffline(float dt) override;
    void OnBtnComputer(eng::Ref* sender) override;
    void OnComputerCancel() override;

    // The live rank and the in-match ranking.
    void GR_GetUserRank(float dt = 0);
    void NTF_GetUserRank(tagS_GET_USER_RANK* rank) override;
    void OnBtnGameRank(eng::Ref* sender) override;
    int GR_GetGameUserRankList() override;
    int GR_GetGameClubRankList() override;
    void RES_GetGameUserRankList(tagGAME_USER_RANK* rows, int n) override;
    void RES_GetGameClubRankList(tagGAME_CLUB_RANK* rows, int n) override;
    void GR_GetCoachInfo(int coachId) override;
    void HTTP_DataReceived(tagHTTP_REQUEST* tag, Json::Value* data) override;
    void UpdateSecond(float dt);

    // Reset cards after a game.
    int GR_GetGoodsList();
    int GR_GetUserGoods();
    int GR_BuyGoods(int shopItemId) override;
    int GR_UseGoods(int goodsCode) override;
    void RES_GetGoodsList(tagGOODS_PARAM* goods, int n) override;
    void RES_GetUserGoods(tagUSER_GOODS* goods, int n) override;
    void RES_BuyGoods(tagWEALTH* wealth) override;
    void RES_UseGoods() override;
    // A reset card used outside the result dialog (none open): the rank score it sets.
    void UseResetScore(int resetScore);

    // The match's end, leaving, the player tip, the daily task.
    void NTF_RankReward(tagLS_RANK_REWARD* reward) override;
    void OnGameLeave() override;
    int GR_LeaveMatch();
    void OnRewardClosed();
    void RES_LeaveMatch() override;
    int NTF_ResponseFailed(int waitId, int result, void* body, int len) override;
    void NTF_TriggerTalent(tagTRIGGER_TALENT* trigger) override;
    void BackToMainScene(bool immediate) override;
    void OnBtnPlayerDown(eng::Ref* sender) override;
    void MenuTaskGo() override;

    CGameDataEx* GetDataEx() const;
    CTableStateEx* GetTableStateEx() const;
    CRoomDataEx& RoomData();
    bool LiveRankRunning() const { return m_bLiveRank; }
    bool HasLeft() const { return m_bLeft; }
    const std::vector<tagGOODS_PARAM>& Goods() const { return m_Goods; }
    const std::vector<tagUSER_GOODS>& UserGoods() const { return m_UserGoods; }
    // The panel's two texts as they stand.
    std::string ClubPointsText() const;
    std::string ClubPositionText() const;
    // The text of the stamina-low question for a cost.
    static std::string LowStaminaQuestion(int cost);

    using CGameScene::init;
    using CGameScene::NTF_GameDXXW;
    using CGameScene::NTF_GameStart;
    using CGameScene::NTF_GameWin;
    using CGameScene::onEnter;
    using CGameScene::RES_GetDrug;
    using CGameScene::UpdatePlayerInfo;
    using CGameScene::UpdateRankScore;

private:
    void DrawLeague(const CTableStateEx::LeagueOutcome& o);
    void BuildRankPanel();
    void StopLiveRank();
    void ReportRankReward();
    CTopLayer* RankDialog();

    ILeagueTableRoom* m_pRoomLink = nullptr;
    CRoomDataEx m_ownRoomData;  // a table without its room (tests) keeps the room's data here
    bool m_bLiveRank = false;
    bool m_bLeft = false;
    // The last goods list and owned cards, and the card last used, whose reset score the table shows.
    std::vector<tagGOODS_PARAM> m_Goods;
    std::vector<tagUSER_GOODS> m_UserGoods;
    int m_nUsedGoods = 0;
    tagLS_RANK_REWARD m_RankReward{};
    tagGAME_WIN_RESULT m_LastResult{};
};

}  // namespace GameLS
