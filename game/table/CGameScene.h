// The card table of every mode: start and deal, bidding and robbing, plays and passes with clocks, hints
// and auto-play, and the end of the hand.
#pragma once

#include "game/rules/CGameData.h"
#include "game/table/CSKScene.h"
#include "game/table/CTablePlay.h"
#include "game/table/ITableSound.h"

class CCardManager;
class CClock;
class CDlgGameResult;
class CLayerGameInfo;
class CLayerGameSet;
class CRoomScene;
namespace eng {
class MenuItem;
class Sprite;
}  // namespace eng

class CGameScene : public CSKScene, public virtual CGameNotifyTable, public ITableSound {
public:
    // Tags of the scene's children and menu items, all in one place.
    enum {
        kTagName0 = 2000,
        kTagMark0 = 2004,
        kTagWaitAni = 2016,
        kTagComputer = 2017,
        kTagClock = 2018,
        kTagBubble0 = 2023,
        kTagNoBigTip = 2027,
        kTagBid0 = 2036,
        kTagNoRob = 2040,
        kTagRob = 2041,
        kTagNoBigger = 2042,
        kTagPass = 2043,
        kTagTip = 2044,
        kTagThrow = 2045,
        kTagResult = 2046,
    };
    enum { kRunning = 0x1, kLuckRoll = 0x2, kDealing = 0x4, kEnded = 0x8, kSessionEnded = 0x10 };
    static constexpr float kDealStep = 0.0458f, kDealDelay = 0.2f, kThrowDelay = 1.0f, kOfflineRepeat = 3.0f;

    explicit CGameScene(enGAME_TYPE type);
    ~CGameScene() override;

    virtual bool init(CRoomScene* room, int userId, int avatarId, char* name, tagCOACH_INFO* coach);
    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;

    // The mode's duties.
    virtual CGameData* CreateData(int userId, int avatarId, char* name, tagCOACH_INFO* coach) = 0;
    virtual void OnGameLeave() = 0;
    // The mode's result dialog, stacked at the end of a hand; null shows none.
    virtual CDlgGameResult* CreateGameWinDlg() { return nullptr; }
    CDlgGameResult* GetGameWinDlg();
    // False while a hand runs; otherwise every stacked layer closes (the mode then asks for the next hand).
    virtual bool GR_Continue();
    // False while a hand runs or the session has ended; the stamina dialog comes with the modes.
    virtual bool GR_GetDrug();

    virtual void Reset();
    // Arrays by chair; ownCards holds 20 slots. luckCard is not rolled here: the luck cards stay in the hand.
    virtual void NTF_GameStart(int* userIds, int* avatarIds, int* voices, char (*names)[32], int* worthTitles,
                               tagCOACH_INFO* coaches, int ownChair, int hp, int rp, int rankScore,
                               int comboWins, int bidTime, int firstPlayTime, int playTime, int baseScore,
                               int currentChair, int luckCard, int* ownCards);
    // Ends the hand (only while one runs); cards by chair, 20 slots each.
    virtual void NTF_GameWin(bool win, int hpChange, int rankChange, int hp, int rp, int rankScore,
                             int comboWins, int (*cards)[20], bool sound);

    void DE_DealBegin(float dt);
    void DE_DealCards(float dt);
    void DE_DealOver(eng::Ref* sender);
    bool DealCardIng() override { return (m_nStatus & (kLuckRoll | kDealing)) != 0; }

    // Bidding and robbing.
    virtual void OnStartAuction();
    void BTN_ShowAuctionButtons(bool show);
    void BTN_ShowRobButtons(bool show);
    void OnBtnAuction(eng::Ref* sender);
    void OnBtnRob(eng::Ref* sender);
    void OnAuction(int points);
    void OnRob(bool giveUp);
    virtual int GR_Auction(tagC_AUCTION_BANKER* body);
    virtual int GR_Rob(tagC_ROB_BANKER* body);
    void NTF_AuctionBanker(tagS_AUCTION_BANKER* bid) override;
    void NTF_AuctionFinish(tagS_AUCTION_FINISHED* finish) override;
    void NTF_RobBanker(tagS_ROB_BANKER* rob) override;
    void NTF_RobFinish(tagS_ROB_FINISHED* finish) override;
    void GetBottomCards(int bankerView);
    void SetBankerIndex(int view);
    virtual void StartThrowCards(float dt);

    // Plays.
    void BTN_ShowThrowButtons(bool show);
    void BTN_EnableThrowButtons();
    void ShowNoBigger(bool on);
    void OnBtnThrowCards(eng::Ref* sender);
    void OnBtnPassCards(eng::Ref* sender);
    void OnBtnTipCards(eng::Ref* sender);
    void OnThrowCards(int* ids, int n);
    void OnPassCards();
    virtual int GR_ThrowCards(tagTHROW_CARDS* body, int length);
    virtual int GR_PassCards(tagPASS_CARDS* body);
    void NTF_ThrowCards(tagTHROW_CARDS* play, bool own) override;
    void NTF_PassCards(tagPASS_CARDS* pass) override;
    // A refused own play or pass: the shown play goes back into the hand and the turn is the own seat's
    // again.
    int NTF_ResponseFailed(int waitId, int result, void* body, int len) override;
    void NTF_PlayerOffline(int chair, bool offline) override;
    void NTF_PlayerComputer(int chair, bool on) override;
    void NTF_TriggerTalent(tagTRIGGER_TALENT* trigger) override;

    // Clocks and auto-play.
    virtual void SetTimer(int view, int seconds, bool visible);
    virtual void KillTimer();
    void OnTimeStep(eng::Ref* sender);
    void OnTimerUp(eng::Ref* sender);
    // The modes send their notes or ask their server for the next step.
    virtual void OnPlayerOffline(float) {}
    virtual void OnAutoPlay();
    virtual void OnBtnComputer(eng::Ref* sender);
    virtual void OnComputerCancel();
    void OnBtnGameLeave(eng::Ref* sender);
    void SetPlayerComputer(int view, bool on);
    void SetPlayerOffline(int view, bool on);

    // Seats: chairs from the server are checked before they index anything.
    int GetMyUserID() const { return m_pData ? m_pData->m_UserID[1] : 0; }
    int GetMyChairNO() const { return m_pData ? m_pData->m_MyChair : -1; }
    int Index(int chair) const;
    int Chair(int view) const;
    int GetChairByUserID(int userId) const;

    void PlayGameSound(const char* name, int voice, bool loop) override;

    // The connection-aware base's handlers: every one leaves the table.
    void OnSocketConnectAgain() override {}
    void BackToMainScene(bool) override { OnGameLeave(); }
    void ResumeFromBackground(float) override { BackToMainScene(true); }
    void waitingTimeoutReturn(float) override { BackToMainScene(false); }
    void OnReconnectOK(eng::Ref*, unsigned int) override { BackToMainScene(true); }
    void OnSocketClose(eng::Ref*, unsigned int) override { BackToMainScene(false); }
    void LoadResource() override;

    int GetStatus() const { return m_nStatus; }
    void SetStatus(int status) { m_nStatus = status; }
    CGameData* GetData() const { return m_pData; }
    CCardManager* GetCardManager() const { return m_pCards; }
    CLayerGameInfo* GetGameInfo() const { return m_pGameInfo; }
    CLayerGameSet* GetGameSet() const { return m_pGameSet; }
    CClock* GetClock() const { return m_pClock; }
    eng::MenuItem* GetButton(int tag);

    using CSKScene::init;
    using CSKScene::onEnter;

protected:
    eng::MenuItem* AddButton(const char* normal, const char* disabled, eng::SEL_MenuHandler selector, int tag,
                             const eng::Point& at);
    void ShowBubble(int view, const char* frame);
    void ClearPlay(int view);
    void SetButtonVisible(int tag, bool visible);

    CRoomScene* m_pRoom = nullptr;
    CGameData* m_pData = nullptr;
    int m_nStatus = 0;
    CCardManager* m_pCards = nullptr;
    unsigned int m_nDealSound = 0;
    CLayerGameInfo* m_pGameInfo = nullptr;
    CLayerGameSet* m_pGameSet = nullptr;
    CClock* m_pClock = nullptr;
    CTablePlay m_play;
};
