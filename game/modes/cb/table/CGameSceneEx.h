// The Versus table: the shared table with stamina as money, the rest layer between hands, the award
// countdown with its tips, period awards and the ranking, potions, relief, room closing, auto-play notes and
// the restore. The server moves the other seats itself; the clocks show and a run-out only sends notes.
#pragma once

#include <string>
#include <vector>

#include "game/modes/cb/core/CBScenes.h"
#include "game/modes/cb/core/CRoomDataEx.h"
#include "game/modes/cb/core/CTableStateEx.h"
#include "game/modes/cb/core/VersusTableRoom.h"
#include "game/modes/cb/table/TableParts.h"
#include "game/table/CGameScene.h"

namespace eng {
class Scene;
}

namespace GameCB {

class CGameDataEx;
class CLayerRest;

class CGameSceneEx : public CGameScene, public IVersusTableScene {
public:
    enum { kTagRankDlg = 3000, kTagRestLayer = 3001, kTagAwardPanel = 3003 };
    static constexpr int kPulseSeconds = 120, kUpRewardZ = 1000003, kUpRewardBelowTop = 150;
    static constexpr float kRestAfter = 30, kSecond = 1.0f, kRankTipAfter = 2, kBoutTipAfter = 4;
    static constexpr float kPanelSlide = 0.2f, kPanelStays = 5, kUpRewardRise = 3, kUpRewardFade = 1.5f;
    static constexpr float kTaskToast = 1.5f, kLeaveToast = 2.0f;
    static constexpr int kPanelInset = 20;
    static constexpr const char* kHereText = "您已经在对抗赛中.";
    static constexpr const char* kElsewhereText = "对抗赛中不能切换场景,请先退出游戏";
    // The five texts of the resources the table formats, and the conversions each must hold to be used as a
    // format (an int, then a text for the last three).
    static constexpr const char* kAwardTipKey = "Game_CB_Award_Tip";
    static constexpr const char* kCloseTipKey = "Game_CB_Close_Tip";
    static constexpr const char* kRankTipKey = "Game_CB_Award_RankTip";
    static constexpr const char* kComboTipKey = "Game_CB_Award_ComBowin";
    static constexpr const char* kBoutTipKey = "Game_CB_Award_ReachBout";

    CGameSceneEx();
    ~CGameSceneEx() override;

    // The table over the room for one stay in a room, with the room's own record, coach and room entered;
    // null when the room is no Versus room or the room entered is not among its rooms.
    static eng::Scene* scene(CRoomScene* room, bool restart);
    static eng::Scene* scene(CRoomScene* room, const tagPLAYER_INFO* player, const tagCOACH_INFO* coach,
                             const tagROOM_INFO* roomInfo);
    // The table alone (tests run it under their own scene); null when init fails.
    static CGameSceneEx* create(CRoomScene* room, const tagPLAYER_INFO* player, const tagCOACH_INFO* coach,
                                const tagROOM_INFO* roomInfo);
    virtual bool init(CRoomScene* room, const tagPLAYER_INFO* player, const tagCOACH_INFO* coach,
                      const tagROOM_INFO* roomInfo);
    void onEnter() override;
    void onExit() override;

    // The mode's parts.
    CGameData* CreateData(int userId, int avatarId, char* name, tagCOACH_INFO* coach) override;
    CTableState* CreateTableState(CGameData& data) override;
    CLayerPlayerInfo* CreateLayerPlayerInfo() override;
    CDlgGameResult* CreateGameWinDlg() override;
    CDlgBuyHP* CreateBuyHPDlg() override;
    void Reset() override;
    bool PlaysTaskScene(int taskScene) const override { return taskScene == 2; }
    void LoadResource() override;
    void UnloadResource() override;
    // The rank and task buttons sit on the second menu, which the rest layer leaves usable.
    eng::MenuItem* MenuItem(int tag) override;

    // Hands one after another: the stamina checked first.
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
    void NTF_TriggerTalent(tagTRIGGER_TALENT* trigger) override;
    // The own seat's record as the bar and an open rest layer show it (other views are kept by the state).
    virtual void UpdatePlayerInfo(int view);

    // The rest layer between hands (tag 3001), with falling cards over it.
    void ShowRestLayer(float dt = 0);
    CLayerRest* GetRestLayer() const;

    // The room's record, the award countdown and the window's end, once a second.
    int GR_UpdateRoomInfo();
    void RES_UpdateRoomInfo() override;
    void UpdateSecond(float dt);
    int GR_GetRewardTable();
    void RES_GetRewardTable(int level, const std::vector<tagREWARD_ITEM>& rows) override;
    void NTF_CalcReward(tagCALC_REWARD* award) override;
    void NTF_NotEnoughPlayer(tagCALC_REWARD* notice) override;
    void ShowCupReward(tagCALC_REWARD* award, bool notEnough);
    // The text rising from the middle of the table after delay seconds.
    void ShowUpReward(const std::string& text, float delay);

    // Stamina: potions and relief.
    bool GR_GetDrug() override;
    virtual void RES_GetDrug(tagREWARD_ITEM* rows, int n);
    int GR_BuyDrug(tagDRUG_INFO* drug) override;
    void RES_BuyDrug(int hp) override;
    void RES_AddHelpGold(tagADD_HELP_GOLD* gold) override;

    // The period ranking (tag 3000).
    void OnBtnGameRank(eng::Ref* sender) override;
    int GR_GetGameRankList();
    void RES_GetGameRankList(tagRANK_INFO* rows, int n) override;

    // Auto-play and the other seats' clocks: notes to the server.
    void OnPlayerOffline(float dt) override;
    void OnBtnComputer(eng::Ref* sender) override;
    void OnComputerCancel() override;

    // Leaving, the room closing, failures, the player tip, the daily task.
    void OnGameLeave() override;
    void OnLeaveOK(eng::Ref* sender, unsigned int how);
    int GR_LeaveGame();
    void RES_LeaveGame() override;
    void OnRoomClose(int reason) override;
    void OnRoomClosedOK(eng::Ref* sender, unsigned int how);
    int NTF_ResponseFailed(int waitId, int result, void* body, int len) override;
    void BackToMainScene(bool immediate) override;
    void OnBtnPlayerDown(eng::Ref* sender) override;
    void MenuTaskGo() override;

    CGameDataEx* GetDataEx() const;
    CTableStateEx* GetTableStateEx() const;
    CRoomDataEx& RoomData();
    bool HasLeft() const { return m_bLeft; }
    // The once-a-second countdown runs (from the first room record until the room closes or is left).
    bool SecondsRunning() const { return m_bSeconds; }
    // The text of a strings key with an int (and a text when given) put in, when the key's conversions are
    // exactly those; otherwise the key's text as it stands (logged).
    static std::string KeyText(const char* key, int value, const char* text = nullptr);
    // The texts risen by ShowUpReward so far, with the delay each waits (tests read them).
    struct UpReward {
        std::string text;
        float delay;
    };
    const std::vector<UpReward>& UpRewards() const { return m_UpRewards; }

    using CGameScene::init;
    using CGameScene::NTF_GameDXXW;
    using CGameScene::NTF_GameStart;
    using CGameScene::NTF_GameWin;
    using CGameScene::onEnter;
    using CGameScene::RES_GetDrug;
    using CGameScene::UpdatePlayerInfo;
    using CGameScene::UpdateRankScore;
    using CSKScene::RES_AddHelpGold;

private:
    void DrawVersus(const CTableStateEx::VersusOutcome& o);
    void CloseRestLayer();
    void RaiseOverRest(int restZ, int restPriority);
    void LowerFromRest();
    void StopSeconds();
    CTopLayer* RankDialog();
    void RankTip(float dt);
    void ShowHelpInfo(const tagADD_HELP_GOLD& gold);

    IVersusTableRoom* m_pRoomLink = nullptr;
    CRoomDataEx m_ownRoomData;  // a table without its room (tests) keeps the room's data here
    bool m_bLeft = false;
    bool m_bSeconds = false;
    bool m_bRestFirst = false;  // seated between two hands on entry: the rest layer instead of a hand
    tagGAME_WIN_RESULT m_LastResult{};
    tagCALC_REWARD m_RankAward{};
    std::vector<UpReward> m_UpRewards;
    // The board's and the menus' places before the rest layer raised them.
    int m_nBoardZ = 0, m_nMenuZ = 0, m_nMenu2Z = 0, m_nMenuPriority = 0, m_nMenu2Priority = 0;
    bool m_bRaised = false;
};

}  // namespace GameCB
