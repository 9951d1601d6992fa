// The legacy contest table: one scene for a series of hands in one room, from the seat request through the
// deal, the luck roll, bidding, robbing and play to the result, the rewards and the next hand. Every change
// of the hand's state goes through the legacy applier; the scene draws what it answers and sends requests.
#pragma once

#include <memory>
#include <string>

#include "engine/base/Geometry.h"
#include "game/legacy/base/CbBaseScene.h"
#include "game/legacy/core/CbGameData.h"
#include "game/legacy/core/CbScenes.h"
#include "game/legacy/core/CbTableState.h"
#include "game/legacy/layers/CbResultLayerListener.h"
#include "game/legacy/table/CbGameToolbar.h"
#include "game/rules/CSKTable.h"

namespace eng {
class LabelTTF;
class MenuItem;
class Node;
class Scene;
class Sprite;
class Touch;
class Event;
}  // namespace eng
class CCardManager;
class CClock;
class CMenuPlayer;
class CSprNumber;
class CbLayerPlayerInfo;
class CbResultLayer;
class CbSupplyLayer;

class CbGameScene : public CbBaseScene,
                    public legacy::ICbTableScene,
                    public CbResultLayerListener,
                    public CbGameToolbarListener {
public:
    // Tags of the scene's children and menu items, all in one place.
    enum {
        kTagNameLeft = 3000,
        kTagNameRight = 3002,
        kTagPlayerTip = 3006,
        kTagBadge0 = 3007,  // 3007..3009 banker or farmer by view
        kTagComputer = 3010,
        kTagWorth0 = 3011,  // 3011..3013 by view
        kTagTypeAni0 = 3015,
        kTagClock = 3019,
        kTagRobBubble = 3027,
        kTagComboLabel = 3031,
        kTagComboNumber = 3032,
        kTagTaskLight = 3033,
        kTagAwardPanel = 3034,
        kTagRoll = 3036,
        kTagRollBack = 3037,
        kTagRollTop = 3038,
        kTagRollLeft = 3039,
        kTagRollRight = 3040,
        kTagRank = 3041,
        kTagTask = 3042,
        kTagBid0 = 3043,  // 3043..3046 for no bid, 1, 2, 3
        kTagNoRob = 3047,
        kTagRob = 3048,
        kTagPass = 3049,
        kTagTip = 3050,
        kTagThrow = 3051,
        kTagNoBigger = 3052,
        kTagWaitAni = 3055,
        kTagRankLayer = 3056,
    };
    enum { kStatusRoll = 2, kStatusDeal = 4 };
    static constexpr float kDealStep = 0.0458f, kDealDelay = 0.2f, kFirstClockDelay = 1.0f;
    static constexpr float kOfflineRepeat = 3.0f;
    static constexpr float kBubbleStays = 0.5f, kBubbleFade = 0.5f, kDoubleShown = 0.55f;
    static constexpr float kToastSeconds = 2.0f, kBarMove = 0.2f;
    static constexpr int kButtonRowY = 297, kStallSeconds = 6, kPlayerBarZ = 3;
    static constexpr const char* kPlayingToast = "您正在游戏中，不能退出！";
    static constexpr const char* kLeaveAsk = "您当前有%d体力，现退出可回兑%d金币！\r\n您确定退出房间吗？";

    CbGameScene();
    ~CbGameScene() override;
    static CbGameScene* create();
    // A new engine scene holding a new table; null when the table cannot be built.
    static eng::Scene* scene();
    bool init() override;
    void onEnter() override;
    void onExit() override;
    void onResume() override;
    // Registers the table with the notification handler.
    void Register(float dt);
    bool baseKeyBackClicked() override;
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;

    // Seats.
    int getIndex(int chair) const;
    int getChairNO(int userId) const;
    virtual int GetPlayerClubID(int view, int clubId);
    virtual std::string GetPlayerName(int view);
    void updateALLPlayer(bool filled);

    // A series of hands.
    void restart();
    void reset();

    // The deal and the luck roll.
    void DE_DealBegin(float dt);
    void DE_DealCards(float dt);
    void DE_DealOver(eng::Ref* sender);
    void RP_Begin();
    void RP_DealRoll();
    void RP_DealCard(eng::Node* node);
    void RP_End();

    // Bidding and robbing.
    virtual void playAuction(int view, int bid, bool show);
    virtual void showAuctionBtn(bool show);
    virtual void onAuction(eng::Ref* sender);
    virtual void auction(int bid);
    virtual void playRobBanker(int view, bool declined, bool show);
    virtual void showRobBankerBtn(bool show);
    virtual void onRobBanker(eng::Ref* sender);
    virtual void robBanker(int rob);
    virtual void showBanker();
    void showDouble();

    // Plays.
    virtual void showNoBigger(bool on);
    virtual void showThrowBtn(bool show, bool canPass);
    virtual void enableThrowBtn();
    virtual void showPassTip(int view);
    virtual void onPassCard(eng::Ref* sender);
    virtual void passCard();
    virtual void onTipCard(eng::Ref* sender);
    virtual void onThrowCard(eng::Ref* sender);
    virtual void throwCard(int* ids, int n);
    virtual void autoThrow(float dt);

    // The turn clock and auto-play.
    void setTimer(int view, int seconds, bool show);
    void hideTimer();
    void setDiffTimer(int seconds);
    void onTimeStep(eng::Ref* sender);
    void onTimerUp(eng::Ref* sender);
    void onSendOffLine(float dt);
    void startTgAni();
    void stopTgAni(bool clearMark);
    void OnComputerCancel();
    void SetPlayerComputer(int view, bool on);
    void SetPlayerOffline(int view, bool on);

    // The bars, seat tips and the once-a-second update.
    void onSwitchToolbar(eng::Ref* sender);
    void OnBtnPlayerDown(eng::Ref* sender);
    void OnMenuPlayerUp(eng::Ref* sender);
    void showPlayer(int view);
    void bindHPRP();
    void updateSecond(float dt);
    void loginRoom();

    // Leaving.
    void onLeaveRoomOk(eng::Ref* sender, unsigned int how);

    // The end of a hand's layers, the rewards, the ranking and the daily task.
    void onResultBack() override;
    void onResultAddHp() override;
    void onResultNext() override;
    void onResultUpdate() override;
    void closeCallbackNextAction();
    void OnBtnGameRank(eng::Ref* sender);
    void OnBtnGameTask(eng::Ref* sender);
    void bindReward();
    void MenuTaskGo() override;
    void OB_UpdateTask(eng::Ref* object) override;
    void OB_UpdateWealth(eng::Ref* object) override;
    void NTF_AddHelpGold(const ZP_HELP_INFO& rule) override;

    // The control bar.
    void onToolbarBack() override;
    void onToolbarTg() override;
    void onToolbarSetting() override;

    // legacy::ICbTableScene.
    void NTF_EnterGame_OK() override;
    void NTF_EnterGame_NO(int result) override;
    void NTF_EnterGame_DXXW(const GameCB::RestoreReply& restore, int tableNo) override;
    void NTF_EnterGame(const GameCB::StartPush& start, int tableNo) override;
    void NTF_GameWin(const legacy::CbHandResult& result) override;
    void NTF_Player_OffLine(int chair, bool offline) override;
    void NTF_AuctionBanker(const tagS_AUCTION_BANKER& bid) override;
    void NTF_AuctionFinish(const tagS_AUCTION_FINISHED& end) override;
    void NTF_RobBanker(const tagS_ROB_BANKER& rob) override;
    void NTF_RobBankerFinish(const tagS_ROB_FINISHED& end) override;
    void NTF_ThrowCards(const tagTHROW_CARDS& play, bool local) override;
    void NTF_PassCards(const tagPASS_CARDS& pass) override;
    void NTF_TriggerTalent(const CTriggerTalent& talent) override;
    void NTF_NotEnoughPlayer(const ZP_CALC_REWARD& notice) override;
    void NTF_CALC_REWARD(const ZP_CALC_REWARD& award) override;
    void NTF_Leave_Room() override;
    void NTF_Player_AutoPlay(int chair, bool on) override;
    void NTF_GetNextRankAwardSecond(int seconds) override;
    void NTF_GetUserRank() override;
    void NTF_UpHPRP() override;
    void NTF_LoginGame_OK(const GameCB::LoginReply& reply) override;
    void NTF_Leave_Room_OK() override;
    void NTF_Leave_Room_NO(int result) override;
    void NTF_Logout_Game_OK() override;
    void NTF_ReWardTable() override;

    // "%d%s " for the experience, gold, medals and diamonds of a reward, each only when positive.
    static std::string RewardText(const ZP_CALC_REWARD& reward);

    // What the table shows, for its tests.
    int GetPhase() const { return m_pState ? m_pState->Stage() : 0; }
    int GetStatusBits() const { return m_nStatus; }
    bool IsInputReady() const { return m_pState && m_pState->InputReady(); }
    bool IsAutoPlay() const { return m_bAutoPlay; }
    int GetToolbarMode() const { return m_nToolbarMode; }
    CCardManager* GetCardManager() const { return m_pCards; }
    const CbGameData& GetData() const { return m_data; }
    legacy::CbTableState* GetState() const { return m_pState.get(); }
    CClock* GetClock() const { return m_pClock; }
    eng::MenuItem* GetButton(int tag) { return MenuItem(tag); }

private:
    void AddButton(const char* normal, const char* disabled, eng::SEL_MenuHandler selector, int tag,
                   eng::Point at, eng::Point anchor);
    void SetButtonVisible(int tag, bool visible);
    bool ButtonVisible(int tag);
    // A request of the table's slot, awaited.
    void Send(int slot, int msg, const void* body, int len);
    // A request that carries the own user id alone, len bytes in all.
    void SendUser(int slot, int msg, int len);
    void SendNote(int subId, const void* data, int len);
    // The score bar: the stake, the multiplier and the bottom cards.
    CbGameToolbar2* ScoreBar() const { return m_pToolbar2; }
    void OpenBidding();
    // The clock an outcome hands over, and the own seat's buttons for what it is asked.
    void DrawTurn(const CTableState::Outcome& o);
    void SettleBanker(const CTableState::Outcome& o);
    void playThrowAni(int view, unsigned long type);
    void cleanThrowAni(int view);
    void StartFirstClock(float dt);
    void ShowBubble(int view, const char* picture, int tag);
    void ClearThrow(int view);
    void ShowThrow(int view, const tagUNITE_TYPE& play, bool leading, bool fromHand);
    void ScheduleAutoThrow(float delay);
    void StopOfflineNotes();
    void UpdateRankScore();
    void UpdateCombWin();
    void ShowWaitAni(bool show);
    // The open layer of that kind on the table's stack, null when none (or it is closing).
    template <typename Layer>
    Layer* Stacked() const;
    bool Build();
    bool BuildTopBars();
    void BuildFigures();
    void ToastPlaying(const char* text);
    // The award panel and its floating tip (a rank award, or too few players).
    void ShowRankAward(const ZP_CALC_REWARD& award, bool notEnough);
    // A floating tip in the award font, after delay seconds.
    void UpTip(const std::string& text, float delay);
    void AskRoomList();
    // The control bar's auto-play button.
    void EnableAutoButton(bool enabled);
    void BuildPlayerBar();

    int m_nToolbarMode = 1;
    int m_nStallSeconds = 0;
    int m_nStatus = 0;
    unsigned int m_nDealSound = 0;
    CCardManager* m_pCards = nullptr;
    CbGameData m_data;
    std::unique_ptr<legacy::CbTableState> m_pState;
    bool m_bAutoPlay = false;
    bool m_bAutoActed = false;
    bool m_bAutoGuard = true;
    bool m_bSupplyOnClose = false;
    int m_nAwardSeconds = 0;
    int m_nAwardFollower = 0;
    int m_nShownCombo = 0;
    CbGameToolbar* m_pToolbar = nullptr;
    CbGameToolbar2* m_pToolbar2 = nullptr;
    CbLayerPlayerInfo* m_pPlayerBar = nullptr;
    eng::Sprite* m_pRole = nullptr;
    CMenuPlayer* m_pSeat[3] = {nullptr, nullptr, nullptr};
    CSprNumber* m_pRankScore = nullptr;
    CClock* m_pClock = nullptr;
    eng::Point m_rollPos;
    int m_nAway = 0;
    bool m_bTaskPosKept = false;
    eng::Point m_taskPos;
};
