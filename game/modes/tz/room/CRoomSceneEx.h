// The Challenge room: the six levels in a sliding list, the chances as hearts with the countdown to the
// next one, the players in the mode, the coach board, skills, rankings, buying chances, unlocking levels,
// and the starts of a new challenge or of the one in progress.
#pragma once

#include "game/modes/tz/core/CRoomDataEx.h"
#include "game/modes/tz/table/CDlgUnlockSkill.h"
#include "game/modes/tz/core/ChallengeScenes.h"
#include "game/modes/tz/table/TableParts.h"
#include "game/table/room/CRoomScene.h"
#include "game/ui/widgets/MyTableView.h"

class CGameNotify;
class CRichColorLabel;

namespace GameTZ {

class CDlgGameRank;
class CLevelItem;

class CRoomSceneEx : public CRoomScene,
                     public IChallengeRoomScene,
                     public IChallengeTableRoom,
                     public CDlgUnlockSkillListener,
                     public MyTableViewDelegate,
                     public MyTableViewDataSource {
public:
    // Children and menu items by tag, all in one place.
    enum {
        kTagLevelList = 3000,
        kTagSkillDlg = 3001,
        kTagRankDlg = 3002,
        kTagHeart0 = 3003,       // + heart
        kTagHeartPlace0 = 3014,  // + heart
        kTagCountdownBg = 3025,
        kTagCountdown = 3026,
        kTagNewSkill = 3027,
        kTagBuyChance = 3028,
        kTagSkill = 3029,
        kTagPlayers = 3030,
        kTagCellItem = 3031,
        kTagArrowLeft = 3032,
        kTagArrowRight = 3033,
        kTagQuickStart = 3034,
        kTagContinue = 3035,
        kTagRestart = 3036,
        kTagRank = 3037,
    };
    static constexpr int kMaxHearts = kTagHeartPlace0 - kTagHeart0;
    static constexpr float kListMargin = 230, kCellHeight = 320, kListBelowCentre = 250;
    static constexpr float kArrowInset = 70, kRestartLeft = 380;
    static constexpr float kHeartGrow = 0.4f, kHeartSettle = 0.1f, kHeartGrowScale = 2.0f;
    static constexpr float kCountdownWidth = 176, kCountdownGap = 10, kCountdownBgLeft = 15;
    static constexpr float kUnlockToastSeconds = 1.5f, kToastSeconds = 2.0f;
    static constexpr int kDialogFont = 36, kGuideFont = 30;
    static constexpr float kSecond = 1.0f;  // the countdown's tick

    // The room in an engine scene: the damaged-files message when its sheets did not load, null when it
    // cannot be made otherwise.
    static eng::Scene* scene();
    CRoomSceneEx();
    ~CRoomSceneEx() override;
    bool init() override;
    void onEnter() override;

    CGameNotify* shareGameNotify() override;
    int NTF_ResponseFailed(int waitId, int result, void* body, int len) override;
    void OnSocketConnectAgain() override;
    void DlgSetCoachStart(tagCOACH_INFO* coach) override;
    void SetCurCoach(tagCOACH_INFO* coach) override;
    void RES_LoginRoom(void* body, int len) override;
    void OnBtnCoach(eng::Ref* sender) override;

    // Login and the coach list.
    virtual void GR_GetCoachList();
    void RES_GetCoachList(const CoachListReply& list) override;
    virtual void OnLoadFinished(float dt);

    // Chances.
    void GR_RefreshResetCount() override;
    void RES_RefreshResetCount(tagREFRESH_RESETCOUNT* record, bool bought) override;
    virtual void ShowBuyResetCount();
    virtual void OnBtnBuyResetCount(eng::Ref* sender);
    virtual void SetMaxHeartCount(int n);
    virtual void SetHeartCount(int from, int to, bool animate);
    virtual void UpdateSecond(float dt);
    void ShowNeedDiamond(int price) override;

    // Levels.
    virtual void SetDefaultLevel();
    virtual int CalcDefaultLevel();
    void ReloadLevelItem() override;
    virtual void OnBtnLevelItem(CLevelItem* item);
    virtual void GR_UnlockLevel(int level);
    void RES_UnlockLevel() override;
    virtual void BTN_ShowStart(bool show);
    virtual void BTN_ShowArrow(bool enabled);
    virtual void onBtnArrowLeft(eng::Ref* sender);
    virtual void onBtnArrowRight(eng::Ref* sender);

    // Starting.
    virtual void OnBtnQuickStart(eng::Ref* sender);
    virtual void OnBtnRestart(eng::Ref* sender);
    virtual void OnRestartGame();
    virtual void ShowChangeLevel();
    virtual void OnBtnContinue(eng::Ref* sender);
    virtual void OnContinueGame();
    virtual void ShowChangeCoach();
    virtual void OnBtnChangeLevelOK(eng::Ref* sender, unsigned int how);
    virtual void OnBtnChangeCoachOK(eng::Ref* sender, unsigned int how);
    virtual void OnBtnBuyResetCountOK(eng::Ref* sender, unsigned int how);
    virtual void OnUnlockLevelOK(eng::Ref* sender, unsigned int how);
    virtual void OnBtnNeedDiamondOK(eng::Ref* sender, unsigned int how);
    virtual void OnBtnNeedResetCount(eng::Ref* sender, unsigned int how);
    virtual void OnGuideStart(eng::Ref* sender, unsigned int how);
    // The guide's close action, whichever way it closed.
    virtual void OnGuideClosed();
    virtual void OnBtnTimeOutOK(eng::Ref* sender, unsigned int how);
    // The table tells the room that the server refused the start it was pushed for: the own record as it
    // was before the start is put back when the room is entered again, and the chances are asked again.
    void OnGameStartFailed() override;

    // Coach.
    virtual void SetDefaultCoach();

    // Skills.
    virtual void OnBtnSkill(eng::Ref* sender);
    virtual void GR_GetSkillList();
    void RES_GetSkillList(tagSKILL_INFO* skills, int n) override;
    bool GR_UnlockSkill(int skillId) override;
    void RES_UnlockSkill() override;
    virtual void SetNewSkill(bool on);

    // Rankings.
    virtual void OnBtnRank(eng::Ref* sender);
    virtual void GR_GetGameRank(float tab);
    virtual void GR_GetGameRankNew(float tab);
    virtual void GR_GetRankReward(int tab);
    void RES_GetGameRank(int tab, int seconds, const tagRANK_INFO* rows, int n) override;
    void RES_GetGameRankNew(int tab, const tagRANK_INFO* rows, int n) override;
    void RES_GetRankReward(int tab, int seconds, const tagRANK_REWARD* bands, int n) override;

    // Pushes.
    void NTF_HPHeal(tagHP_HEAL* heal) override;
    void NTF_RankReward() override;
    void NTF_TimeOut() override;

    // The level list.
    eng::Size tableCellSizeForIndex(MyTableView* table, unsigned int index) override;
    MyTableViewCell* tableCellAtIndex(MyTableView* table, unsigned int index) override;
    unsigned int numberOfCellsInTableView(MyTableView* table) override;
    void tableCellTouched(MyTableView* table, MyTableViewCell* cell) override;
    void tableCellHighlight(MyTableView* table, MyTableViewCell* cell) override;
    void tableCellUnhighlight(MyTableView* table, MyTableViewCell* cell) override;
    void endScrollViewDidScroll(MyScrollView* view) override;

    CRoomDataEx& GetRoomDataEx() override { return m_RoomData; }
    // What the table is pushed with: the coach and the level of the start or continue.
    tagCOACH_INFO* GetStartCoach() override { return &m_tStartCoach; }
    tagLEVEL_INFO* GetStartLevel() override { return &m_tStartLevel; }
    MyTableView* GetLevelList();
    // The item of a level, when its cell is alive.
    CLevelItem* GetLevelItem(int levelId);
    CDlgGameRank* GetRankDlg();
    int GetHeartsShown() const { return m_nHeartsShown; }
    float GetCellWidth() const { return m_fCellWidth; }

    using CRoomScene::init;
    using CRoomScene::onEnter;

protected:
    // The table for this visit, through the scene factory; false (and a toast) when there is none.
    bool PushTable(bool restart);
    // A must-answer dialog of rich text pieces (and the diamond picture after a yellow figure).
    void ShowRichDialog(CRichColorLabel* text, SEL_DialogHandler ok);
    CRichColorLabel* RichText();
    void SendUserRequest(int waitId, int msgId, int extra, int size);
    void PlaceHeartRow();
    // The skill upgrade dialog, and the skills told to it again whenever the list comes.
    virtual CTopLayer* CreateSkillDlg();
    virtual void UpdateSkillDlg(CTopLayer* dialog);

    CRoomDataEx m_RoomData;
    float m_fCellWidth = 0;
    int m_nMaxHearts = 0;
    int m_nHeartsShown = 0;
    bool m_bLoaded = false;
    // The own record before the last start reset it, put back when the server refused that start.
    tagPLAYER_INFO m_tBeforeStart{};
    bool m_bStartPending = false;
    bool m_bStartRefused = false;
    tagCOACH_INFO m_tStartCoach{};
    tagLEVEL_INFO m_tStartLevel{};
    // The skill asked to be upgraded, whose price is taken when the server agrees.
    int m_nUpgradeSkill = 0;
};

}  // namespace GameTZ
