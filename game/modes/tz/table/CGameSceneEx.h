// The Challenge table: the shared table with the Challenge's start and restore records, the skill phase
// between the bidding and the play, hidden one-second clocks with next-step requests, the give-up cost,
// stamina and potions, the treasure box, the clear reward and the rankings.
#pragma once

#include "game/modes/tz/table/CDlgUseSkill.h"
#include "game/modes/tz/core/CRoomDataEx.h"
#include "game/modes/tz/core/CTableStateEx.h"
#include "game/modes/tz/dialogs/ChallengeDialogHost.h"
#include "game/modes/tz/core/ChallengeScenes.h"
#include "game/modes/tz/table/TableParts.h"
#include "game/table/CSteppedGameScene.h"

namespace eng {
class Scene;
}

namespace GameTZ {

class CDlgGameResultEx;
class CGameDataEx;
class CLayerGameInfoEx;

class CGameSceneEx : public CSteppedGameScene,
                     public IChallengeTableScene,
                     public IChallengeDialogHost,
                     public CDlgUseSkillListener {
public:
    enum {
        kTagSkillCard = 3001,
        kTagHandLight = 3002,
        kTagClearDlg = 3003,
        kTagHealDlg = 3004,
        kTagRankDlg = 3005
    };
    static constexpr int kSkillDialogZ = 100001, kHandRaisedZ = 100001, kBarRaisedZ = 100002;
    static constexpr int kHandZ = 4, kLightZ = kHandZ - 1, kSkillCardZ = 4, kRankTipZ = 6;
    static constexpr float kSkillDialogLift = 170, kSkillCardScale = 0.7f, kSkillCardShown = 2.0f;
    static constexpr float kExchangeFlight = 0.3f, kExchangeScale = 0.3f, kLightFade = 0.7f;
    static constexpr float kTaskToast = 1.5f, kRefusedToast = 2.5f;
    static constexpr int kBottomSkillSpace = 28, kLightMargin = 46;
    static constexpr const char* kGiveUpQuestion = "亲,本次认输将扣除%d点体力,确定认输?";
    static constexpr const char* kTimeOutText = "本次挑战超时,通关失败!";
    static constexpr const char* kHereText = "您已经在挑战赛中.";
    static constexpr const char* kRefusedText = "本局未能开始, 请稍后再试";

    CGameSceneEx();
    ~CGameSceneEx() override;

    // The table over the room for one visit: restart starts a new challenge, otherwise the one in
    // progress goes on. The damaged-files screen when the table's sheets did not load; null when the
    // table cannot be built for another reason.
    static eng::Scene* scene(CRoomScene* room, bool restart, const tagPLAYER_INFO* player,
                             const tagCOACH_INFO* coach, const tagLEVEL_INFO* level);
    // The table alone (tests run it under their own scene); null when init fails.
    static CGameSceneEx* create(CRoomScene* room, bool restart, const tagPLAYER_INFO* player,
                                const tagCOACH_INFO* coach, const tagLEVEL_INFO* level);
    // The same for the room's own start: the own record, the coach and the level are the room's (null when
    // the room is no Challenge room).
    static eng::Scene* scene(CRoomScene* room, bool restart);
    virtual bool init(CRoomScene* room, bool restart, const tagPLAYER_INFO* player,
                      const tagCOACH_INFO* coach, const tagLEVEL_INFO* level);
    void onEnter() override;
    void onExit() override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;

    // The mode's parts.
    CGameData* CreateData(int userId, int avatarId, char* name, tagCOACH_INFO* coach) override;
    CTableState* CreateTableState(CGameData& data) override;
    CLayerGameInfo* CreateLayerGameInfo() override;
    CLayerPlayerInfo* CreateLayerPlayerInfo() override;
    CDlgGameResult* CreateGameWinDlg() override;
    CDlgBuyHP* CreateBuyHPDlg() override;
    void Reset() override;
    bool PlaysTaskScene(int taskScene) const override { return taskScene == 1; }

    // Starting: a new challenge, or the next hand (the heal dialog or the potions when the stamina falls
    // short of a hand).
    void GR_Start(float dt);
    void GR_Restart();
    bool GR_Continue() override;
    void NTF_GameStart(tagGAME_START_INFO* start, tagPLAYER_INFO* players) override;
    void NTF_GameDXXW(tagGAME_TABLE_INFO* table, tagPLAYER_INFO* players) override;
    void NTF_GameStartFailed(int result) override;

    // Bidding starts with the server naming the first bidder; the skill phase follows it.
    void OnStartAuction() override;
    void GR_StartAuction();
    void RES_StartAuction(int chair) override;
    void GR_UseSkill(int skillId) override;
    void RES_UseSkill(const SkillReply& reply) override;

    // The Challenge's part of each event, drawn after the table's from the same outcome.
    void DrawStart(const CTableState::Outcome& o, const int* worthTitles) override;
    void DrawRestore(const CTableState::Outcome& o, const int* talentFlags) override;
    void DrawBidEnd(const CTableState::Outcome& o) override;
    void DrawPlayStart(const CTableState::Outcome& o) override;
    void DrawPlay(const CTableState::Outcome& o) override;
    void DrawTalent(const CTableState::Outcome& o, tagTRIGGER_TALENT* trigger) override;
    void DrawHandEnd(const CTableState::Outcome& o, bool win, int hpChange, bool sound) override;

    bool GR_NextSetp() override;

    // Giving up, with its stamina cost asked first.
    void OnBtnGiveUp(eng::Ref* sender) override;
    void OnBtnGiveUpOK(eng::Ref* sender, unsigned int how);
    int GR_GiveUp() override;

    // The end of a hand.
    void NTF_GameWin(tagGAME_WIN_RESULT* result, tagPLAYER_INFO* player, tagREWARD_BOX* box,
                     tagCLEAR_REWARD* clear) override;
    // The own record as the bar shows it (other views are kept by the state only).
    void UpdatePlayerInfo(int view, const tagPLAYER_INFO& record);

    // Stamina and potions.
    bool GR_GetDrug() override;
    void RES_GetDrug(tagDRUG_INFO_TZ* offers, int n) override;
    int GR_BuyDrug(tagDRUG_INFO* drug) override;
    void RES_BuyDrug(tagBUY_DRUG* bought) override;
    void NTF_HPHeal(tagHP_HEAL* heal) override;

    // Box, clear reward and rankings.
    int GR_GetBoxReward(int boxId) override;
    void RES_GetBoxReward(bool ok) override;
    void OnLookReward(tagCLEAR_REWARD* clear) override;
    int GR_GetClearReward(tagCLEAR_REWARD* clear) override;
    void RES_GetClearReward(tagWEALTH* wealth) override;
    void OnBtnGameRank(eng::Ref* sender) override;
    // Rows of tab 0 or 1, and of tab 2 or 3 (the ranking dialog's tabs call them as selectors).
    void GR_GetGameRank(float tab);
    void GR_GetGameRankNew(float tab);
    void GR_GetRankReward(int tab);
    void RES_GetGameRank(int tab, int seconds, const tagRANK_INFO* rows, int n) override;
    void RES_GetGameRankNew(int tab, const tagRANK_INFO* rows, int n) override;
    void RES_GetRankReward(int tab, int seconds, const tagRANK_REWARD* bands, int n) override;
    void UpdateSecond(float dt);
    void NTF_RankReward() override;
    void NTF_TimeOut() override;
    void OnBtnGameTimeOut(eng::Ref* sender, unsigned int how);

    // Leaving, the player tip, the daily task.
    void OnGameLeave() override;
    // To the hall: the room goes in the same step, so the table touches it no more.
    void BackToMainScene(bool immediate) override;
    void OnBtnPlayerDown(eng::Ref* sender) override;
    void MenuTaskGo() override;

    // The skill dialog's table.
    void ShowCardLight(int view, bool on) override;
    void DimTable(bool dim) override;

    CGameDataEx* GetDataEx() const;
    CTableStateEx* GetTableStateEx() const;
    CLayerGameInfoEx* GetGameInfoEx() const;
    CDlgUseSkill* GetSkillDialog() const { return m_pSkillDlg; }
    // The result dialog on top: the one of the hand before may still be playing its exit under it.
    CDlgGameResultEx* GetResultDialog();
    CRoomDataEx& RoomData();
    bool IsRestart() const { return m_bRestart; }
    // The text of the give-up question for a cost.
    static std::string GiveUpQuestion(int cost);
    // The daily task's "go" is answered here: the task is of the Challenge and names no other level.
    static bool TaskIsHere(const char* content, int levelId);

    using CGameScene::init;
    using CGameScene::NTF_GameDXXW;
    using CGameScene::NTF_GameStart;
    using CGameScene::NTF_GameWin;
    using CGameScene::onEnter;
    using CGameScene::RES_BuyDrug;
    using CGameScene::RES_GetDrug;
    using CGameScene::UpdatePlayerInfo;

private:
    // A request of the user id alone, in 20 bytes.
    void DrawChallenge(const CTableStateEx::ChallengeOutcome& o);
    void DrawChallengeEnd(const CTableStateEx::ChallengeOutcome& o);
    void OpenSkillPhase(bool allowed);
    void CloseSkillPhase();
    void RaiseHand(bool raised);
    void DrawSkillCards(const CTableStateEx::ChallengeOutcome& o);
    void StartRankCountdown();
    void GR_GetRankRows(int tab);
    void RefreshRankSeconds();

    IChallengeTableRoom* m_pRoomLink = nullptr;
    CRoomDataEx m_ownRoomData;  // a table without its room (tests) keeps the room's data here
    bool m_bRestart = false;
    bool m_bSkillSent = false;
    CDlgUseSkill* m_pSkillDlg = nullptr;
    int m_nBarZ = kPlayerBarZ;
};

}  // namespace GameTZ
