// The National League room: the day's matches as a strip of cards with their countdowns, the season banner
// and the days left, the coach choice, entering the match and its games, the season, match and reward
// dialogs, and the League's web data kept in memory.
#pragma once

#include <json/value.h>

#include "game/modes/ls/core/CRoomDataEx.h"
#include "game/modes/ls/core/LeagueScenes.h"
#include "game/modes/ls/core/LeagueTableRoom.h"
#include "game/modes/ls/core/RoomRules.h"
#include "game/modes/ls/dialogs/LeagueDialogHost.h"
#include "game/modes/ls/room/CMatchItem.h"
#include "game/table/room/CRoomScene.h"
#include "game/ui/widgets/MyTableView.h"

class CGameNotify;

namespace GameLS {

class CDlgClearReward;
class CDlgLeagueReward;
class CDlgMatchInfo;

class CRoomSceneEx : public CRoomScene,
                     public ILeagueRoomScene,
                     public ILeagueTableRoom,
                     public ILeagueRoomDialogHost,
                     public IMatchClock,
                     public MyTableViewDelegate,
                     public MyTableViewDataSource {
public:
    // Children and menu items by tag, all in one place.
    enum {
        kTagDaysLeft = 3000,
        kTagRewardDlg = 3001,  // the match-end reward
        kTagMatchList = 3002,
        kTagRulePopup = 3003,
        kTagCellItem = 3004,
        kTagArrowLeft = 3005,
        kTagArrowRight = 3006,
        kTagLeagueDlg = 3007,  // the season's rankings and rewards
        kTagNotStarted = 3008,
        kTagStart = 3009,
        kTagContinue = 3010,
        kTagOver = 3011,
        kTagMatchDlg = 3012,
        kTagRule = 3013,
        kTagSeason = 3014,
        kTagLeagueTitle = 3015,
    };
    // The web service's answers by request type; the log report's answer is not read.
    enum HttpType {
        kHttpLeagueReward = 0,
        kHttpLeagueClubRank = 1,
        kHttpLeagueUserRank = 2,
        kHttpMatchClubRank = 3,
        kHttpMatchUserRank = 4,
        kHttpCoach = 5,
        kHttpWriteLog = 6,
    };
    static constexpr int kTopRows = 100;  // the rows a web ranking is asked for
    static constexpr float kListMargin = 230, kCellHeight = 318, kListBelowCentre = 220, kArrowInset = 70;
    static constexpr float kDaysLeftX = 320, kDaysAboveCentre = 126, kRuleInset = 20, kSeasonLeft = 80;
    static constexpr float kStartRight = 170, kTitleAboveCentre = 110, kRulePopupLeft = 100;
    static constexpr int kDaysFont = 32, kRuleFont = 30;
    static constexpr float kToastSeconds = 2.0f, kShortToastSeconds = 1.5f;
    static constexpr int kPulseSeconds = 120;

    // The room in an engine scene: the damaged-files message when its sheets did not load, null when it
    // cannot be made otherwise.
    static eng::Scene* scene();
    CRoomSceneEx();
    ~CRoomSceneEx() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

    CGameNotify* shareGameNotify() override;
    int NTF_ResponseFailed(int waitId, int result, void* body, int len) override;
    void OnSocketConnectAgain() override;
    void DlgSetCoachStart(tagCOACH_INFO* coach) override;
    void SetCurCoach(tagCOACH_INFO* coach) override;
    void RES_LoginRoom(void* body, int len) override;
    void GR_LogoutRoom() override;
    void OnBtnCoach(eng::Ref* sender) override;

    // Loading: the league info, the reward table and the coach list after the login.
    void RES_GetLeagueInfo(const LeagueInfoReply& info) override;
    void RES_GetRewardTable(const std::vector<tagREWARD_ITEM>& rows) override;
    void RES_GetCoachList(const CoachListReply& list) override;
    virtual void OnLoadFinished(float dt);
    virtual void ShowLeagueOver();
    virtual void OnLeagueOverOK(eng::Ref* sender, unsigned int how);
    // A login reply the room cannot read: told, then back to the hall.
    virtual void OnLoginRefusedOK(eng::Ref* sender, unsigned int how);
    // Once a second of the League clock: the days left, the cards' countdowns, the buttons.
    virtual void UpdateRoom();

    // The strip and its buttons.
    virtual int CalcDefaultMatchID();
    virtual void SetDefaultMatch();
    void ReloadMatchItem() override;
    virtual void BTN_ShowStart(bool show);
    virtual void BTN_ShowArrow(bool enabled);
    virtual void onBtnArrowLeft(eng::Ref* sender);
    virtual void onBtnArrowRight(eng::Ref* sender);
    virtual void OnBtnMatchItem(const tagMATCH_INFO& match);
    virtual void OnShowMatchResult();

    // Entering the match and its games.
    virtual void OnBtnEnterMatch(eng::Ref* sender);
    virtual void GR_EnterMatch();
    void RES_EnterMatch(tagS_ENTER_MATCH* reply) override;
    virtual void OnBtnEnterGame(eng::Ref* sender);
    virtual void OnChangeCoachOK(eng::Ref* sender, unsigned int how);
    void RES_LeaveMatch() override;
    void NTF_RankReward(tagLS_RANK_REWARD* reward) override;

    // The coach.
    virtual void SetDefaultCoach();

    // The season dialog and the rule pop-up.
    virtual void OnBtnLeagueReward(eng::Ref* sender);
    virtual void OnBtnRuleDown(eng::Ref* sender);
    virtual void OnBtnRuleUp(eng::Ref* sender);

    // The web service's data, answered from memory when it is kept.
    void GR_GetLeagueReward() override;
    void GR_GetLeagueClubRank() override;
    void GR_GetLeagueUserRank() override;
    void GR_GetMatchClubRank(int matchId) override;
    void GR_GetMatchUserRank(int matchId) override;
    void GR_GetCoachInfo(int coachId) override;
    void HTTP_DataReceived(tagHTTP_REQUEST* tag, Json::Value* data) override;

    // The strip.
    eng::Size tableCellSizeForIndex(MyTableView* table, unsigned int index) override;
    MyTableViewCell* tableCellAtIndex(MyTableView* table, unsigned int index) override;
    unsigned int numberOfCellsInTableView(MyTableView* table) override;
    void tableCellTouched(MyTableView* table, MyTableViewCell* cell) override;
    void tableCellHighlight(MyTableView* table, MyTableViewCell* cell) override;
    void tableCellUnhighlight(MyTableView* table, MyTableViewCell* cell) override;
    void endScrollViewDidScroll(MyScrollView* view) override;

    // The cards read the League clock through the room.
    float GetCurSec() const override;
    int GetMatchStatus(const tagMATCH_INFO& match) const override;

    // What the table reads and is pushed with.
    CRoomDataEx& GetRoomDataEx() override { return m_RoomData; }
    tagCOACH_INFO* GetStartCoach() override { return &m_tStartCoach; }
    tagMATCH_INFO* GetStartMatch() override { return &m_tStartMatch; }
    void SetShowMatchResult(bool show) override { m_bShowMatchResult = show; }

    MyTableView* GetMatchList();
    // The card of a match, when its cell is alive.
    CMatchItem* GetMatchItem(int matchId);
    CDlgMatchInfo* GetMatchDlg();
    CDlgLeagueReward* GetLeagueDlg();
    CDlgClearReward* GetRewardDlg();
    float GetCellWidth() const { return m_fCellWidth; }
    bool IsLoaded() const { return m_bLoaded; }

    using CRoomScene::init;
    using CRoomScene::onEnter;

protected:
    // The table of this visit through the scene factory; false (and a toast) when there is none.
    bool PushTable(bool restart);
    CTopLayer* StackedWithTag(int tag);
    int MatchCount();
    void ReportRankReward();
    // The web answers handed to the dialogs that show them.
    void ShowLeagueRewards();
    void ShowLeagueClubRanks();
    void ShowLeagueUserRanks();
    void ShowMatchClubRanks(int matchId);
    void ShowMatchUserRanks(int matchId);
    void ShowCoach(const tagCOACH_INFO& coach);

    CRoomDataEx m_RoomData;
    bool m_bShowMatchResult = false;
    bool m_bLoaded = false;
    float m_fCellWidth = 0;
    CSecondGate m_gate;
    tagCOACH_INFO m_tStartCoach{};
    tagMATCH_INFO m_tStartMatch{};
};

}  // namespace GameLS
