// The card table of every mode: start and deal, bidding and robbing, plays and passes with clocks, hints
// and auto-play, and the end of the hand.
#pragma once

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "game/rules/CGameData.h"
#include "game/table/CSKScene.h"
#include "game/table/CTableState.h"
#include "game/table/ITableSound.h"

class CCardManager;
class CClock;
class CDlgBuyHP;
class CDlgGameResult;
class CLayerGameInfo;
class CLayerGameSet;
class CLayerPlayerInfo;
class CRoomScene;
struct tagDRUG_INFO;
namespace eng {
class MenuItem;
class Node;
class Scene;
class Sprite;
}  // namespace eng

// What a mode changes and what it leaves alone.
// - Hooks a mode overrides. Its factories: CreateData, CreateTableState (its applier, where its rules live),
//   CreateGameWinDlg, CreateBuyHPDlg, CreatePlayerBtn, CreateLayerGameInfo, CreateLayerGameSet,
//   CreateLayerPlayerInfo, CreatePlayerInfoTip. The Draw* hooks, which draw its part of an event from the
//   applier's outcome: DrawStart, DrawRestore, DrawBidEnd, DrawPlayStart, DrawPlay, DrawTalent, DrawHandEnd.
//   The requests and answers it replaces with its server's: the GR_* requests, RES_GetDrug, RES_BuyDrug,
//   OnStartAuction, NTF_ResponseFailed, OnGameLeave, BackToMainScene; the clocks (SetTimer, OnTimerUp,
//   OnPlayerOffline, OnAutoPlay); the buttons (OnBtn*, OnComputerCancel); what it shows its own way (Show*,
//   Update*, GetPlayer*, SetPlayer*); init, Reset, MenuTaskGo and PlaysTaskScene. Its notification handler,
//   its sheets and its first request are given once, by its constructor (TableSetup).
// - Event entries a mode does not change: the table's pushes (NTF_AuctionBanker, NTF_AuctionFinish,
//   NTF_RobBanker, NTF_RobFinish, NTF_ThrowCards, NTF_PassCards, NTF_TriggerTalent, NTF_PlayerOffline,
//   NTF_PlayerComputer) and the scheduled steps (StartThrowCards, the luck roll RP_*, the deal DE_*): each
//   applies its event to the applier once and draws from the outcome. A mode enters a start, a restore and
//   the end of a hand through NTF_GameStart, NTF_GameDXXW and NTF_GameWin, handing its own records of the
//   event along (EnterWith), and draws its part in the Draw* hook.
class CGameScene : public CSKScene, public virtual CGameNotifyTable, public ITableSound {
public:
    // Tags of the scene's children and menu items, all in one place.
    enum {
        kTagName0 = 2000,
        kTagMark0 = 2004,
        kTagWorth0 = 2008,
        kTagTypeAni0 = 2012,
        kTagWaitAni = 2016,
        kTagComputer = 2017,
        kTagClock = 2018,
        kTagRankScore = 2019,
        kTagComboBadge = 2020,
        kTagComboNumber = 2021,
        kTagTaskLight = 2022,
        kTagBubble0 = 2023,
        kTagNoBigTip = 2027,
        kTagRoll = 2028,
        kTagRollBack = 2029,
        kTagRollTop = 2030,
        kTagRollLeft = 2031,
        kTagRollRight = 2032,
        kTagTaskBoard = 2033,
        kTagRank = 2034,
        kTagTask = 2035,
        kTagBid0 = 2036,
        kTagNoRob = 2040,
        kTagRob = 2041,
        kTagNoBigger = 2042,
        kTagPass = 2043,
        kTagTip = 2044,
        kTagThrow = 2045,
        kTagResult = 2046,
        kTagBuyHP = 2047,
        kTagSwitch = 2048,
    };
    // The status word: the applier's phase of the hand.
    enum {
        kRunning = CTableState::kRunning,
        kLuckRoll = CTableState::kLuckRoll,
        kDealing = CTableState::kDealing,
        kEnded = CTableState::kEnded,
        kSessionEnded = CTableState::kSessionEnded
    };
    static constexpr int kPlayerBarZ = 3;
    static constexpr float kBubbleLinger = 1.0f, kDoubleShown = 0.55f;
    static constexpr float kDealStep = 0.0458f, kDealDelay = 0.2f, kThrowDelay = 1.0f, kOfflineRepeat = 3.0f;

    // What a mode's table adds around its hands, given once by its constructor.
    struct TableSetup {
        // The mode's notification handler (shareGameNotify).
        CGameNotify* (*notify)() = nullptr;
        // The mode's sheets, loaded and unloaded with the table's.
        std::vector<std::string> sheets;
        // Sheets another scene owns (the room's): loaded with the table's, left loaded.
        std::vector<std::string> borrowed;
        // Sends the mode's first request, one frame after the table enters (null: none).
        eng::SEL_SCHEDULE firstRequest = nullptr;
    };

    explicit CGameScene(enGAME_TYPE type);
    CGameScene(enGAME_TYPE type, TableSetup setup);
    ~CGameScene() override;

    virtual bool init(CRoomScene* room, int userId, int avatarId, char* name, tagCOACH_INFO* coach);
    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;

    // The mode's duties.
    virtual CGameData* CreateData(int userId, int avatarId, char* name, tagCOACH_INFO* coach) = 0;
    // The applier of the table's state changes over the mode's data; a mode with rules of its own makes its
    // own kind.
    virtual CTableState* CreateTableState(CGameData& data);
    virtual void OnGameLeave() = 0;
    // The mode's notification handler, as its setup gives it.
    CGameNotify* shareGameNotify() override;
    // The mode's result dialog, stacked at the end of a hand; null shows none.
    virtual CDlgGameResult* CreateGameWinDlg() { return nullptr; }
    CDlgGameResult* GetGameWinDlg();
    // False while a hand runs; otherwise every stacked layer closes (the mode then asks for the next hand).
    virtual bool GR_Continue();

    // The table's widgets, made once by init; the modes may make their own kinds.
    virtual void CreatePlayerBtn();
    virtual CLayerGameInfo* CreateLayerGameInfo();
    virtual CLayerGameSet* CreateLayerGameSet();
    // The own bar at the bottom; null leaves the table without one.
    virtual CLayerPlayerInfo* CreateLayerPlayerInfo();
    // Sets the player tip (m_pPlayerTip) that a pressed head shows.
    virtual void CreatePlayerInfoTip();

    // Seats' names and figures.
    virtual void ShowPlayerInfo(bool on);
    bool IsShowPlayerInfo() const { return m_bShowPlayerInfo; }
    virtual std::string GetPlayerName(int view);
    virtual int GetPlayerClubID(int view, int clubId);
    virtual void ShowTaskBoard(bool visible);
    // The info bar and the top menu share the top edge: one slides in as the other slides out.
    virtual void SwitchGameInfo(bool showInfo);
    virtual void OnBtnSwitch(eng::Ref* sender);
    bool IsGameInfoShown() const { return m_bGameInfoShown; }
    // Acts only for the own seat (view 1): stores the figures, moves the bars with animate, then the rank
    // score and the combo badge.
    virtual void UpdatePlayerInfo(int view, int hp, int rp, int rankScore, int comboWins, bool animate,
                                  bool flash);
    virtual void UpdateRankScore();
    // Stores the own rank score first (what the modes call with a score of their own).
    void UpdateRankScore(int rankScore);
    virtual void UpdateCombWin();
    virtual void OnBtnPlayerDown(eng::Ref* sender);
    virtual void OnMenuPlayerUp(eng::Ref* sender);
    virtual void OnBtnGameRank(eng::Ref* sender);
    virtual void OnBtnGameTask(eng::Ref* sender);
    // The task panel's go action: the mode being played is where the task already is.
    void MenuTaskGo() override;
    // The daily task's scene (1 the Challenge, 2 Versus, 3 and 4 the League) is the mode this table plays.
    virtual bool PlaysTaskScene(int taskScene) const;
    void OB_UpdateTask(eng::Ref* object) override;
    // The task button's light turning and the button jumping, once the day's task is done, stopped: the
    // button at its place, the light unturned (a photograph does not then depend on when the task came).
    void HoldTaskStill();
    void OB_UpdateWealth(eng::Ref* object) override;

    virtual void Reset();
    // Arrays by chair; ownCards holds kMaxHandCards slots. A luck card of 0 or more rolls for the cards of
    // its face.
    virtual void NTF_GameStart(int* userIds, int* avatarIds, int* voices, char (*names)[32], int* worthTitles,
                               tagCOACH_INFO* coaches, int ownChair, int hp, int rp, int rankScore,
                               int comboWins, int bidTime, int firstPlayTime, int playTime, int baseScore,
                               int currentChair, int luckCard, int* ownCards);
    // Restores a hand in progress after a reconnection; arrays by chair, cardCounts and bottom of 3,
    // talentFlags of 7. The status bits (table::kStatus...) choose what resumes: before the bidding, bidding,
    // robbing, playing (as the applier reads them: a mode's may skip a phase).
    virtual void NTF_GameDXXW(int* userIds, int* avatarIds, int* voices, char (*names)[32],
                              tagCOACH_INFO* coaches, int ownChair, int hp, int rp, int rankScore,
                              int comboWins, int bidTime, int firstPlayTime, int playTime, int clockLeft,
                              int baseScore, int currentChair, int luckCard, int tableStatus, int bankerChair,
                              int bid, int multiplier, int doublings, int lastChair,
                              tagUNITE_TYPE* currentPlay, int* ownCards, int* cardCounts, int* bottomCards,
                              int* talentFlags);
    // Ends the hand (only while one runs); cards by chair, kMaxHandCards slots each.
    virtual void NTF_GameWin(bool win, int hpChange, int rankChange, int hp, int rp, int rankScore,
                             int comboWins, int (*cards)[kMaxHandCards], bool sound);

    // Drawing of what each event did to the table (the applier's outcome); the state has changed already,
    // so a mode overrides these to draw its part (the outcome's mode slot) or to draw differently, never to
    // change the state.
    virtual void DrawStart(const CTableState::Outcome& o, const int* worthTitles);
    virtual void DrawRestore(const CTableState::Outcome& o, const int* talentFlags);
    void DrawLuckDealt(const CTableState::Outcome& o);
    void DrawBid(const CTableState::Outcome& o);
    virtual void DrawBidEnd(const CTableState::Outcome& o);
    void DrawRob(const CTableState::Outcome& o);
    void DrawRobEnd(const CTableState::Outcome& o);
    virtual void DrawPlayStart(const CTableState::Outcome& o);
    virtual void DrawPlay(const CTableState::Outcome& o);
    void DrawPass(const CTableState::Outcome& o);
    void DrawRefused(const CTableState::Outcome& o);
    virtual void DrawHandEnd(const CTableState::Outcome& o, bool win, int hpChange, bool sound);
    virtual void DrawTalent(const CTableState::Outcome& o, tagTRIGGER_TALENT* trigger);
    // The turn clock an event hands over, then the own seat's buttons for what it is asked.
    void DrawTurn(const CTableState::Outcome& o);

    // Luck roll and deal.
    virtual void RP_Reset();
    virtual void RP_Begin();
    virtual void RP_DealRoll();
    virtual void RP_DealCard(eng::Node* node);
    virtual void RP_End(eng::Node* node);
    virtual void DE_DealBegin(float dt);
    virtual void DE_DealCards(float dt);
    virtual void DE_DealOver(eng::Ref* sender);
    // From the start push on: the pushes that come before the first card leaves wait for the deal's end too.
    bool DealCardIng() override { return m_bDealDue || (GetStatus() & (kLuckRoll | kDealing)) != 0; }
    // The luck cards held back from the deal, -1 padded.
    const int* GetLuckCards() const { return m_pData ? m_pData->m_LuckCards : nullptr; }

    // Bidding and robbing.
    virtual void OnStartAuction();
    virtual void BTN_ShowAuctionButtons(bool show);
    virtual void BTN_ShowRobButtons(bool show);
    virtual void OnBtnAuction(eng::Ref* sender);
    virtual void OnBtnRob(eng::Ref* sender);
    virtual void OnAuction(int points);
    virtual void OnRob(bool giveUp);
    virtual int GR_Auction(tagC_AUCTION_BANKER* body);
    virtual int GR_Rob(tagC_ROB_BANKER* body);
    void NTF_AuctionBanker(tagS_AUCTION_BANKER* bid) override;
    void NTF_AuctionFinish(tagS_AUCTION_FINISHED* finish) override;
    void NTF_RobBanker(tagS_ROB_BANKER* rob) override;
    void NTF_RobFinish(tagS_ROB_FINISHED* finish) override;
    // A seat's bubble with its bid (0 = no bid) or its rob decision; view -1: every seat.
    virtual void ShowAuction(int view, bool show, int points);
    virtual void ShowRob(int view, bool show, bool giveUp);
    // The bubbles stay a second after the bidding or the robbing ends, unless a new decision shows.
    void HideBubbles(float dt);
    virtual void ShowDoubleAni();
    // The bottom cards fly to the banker (the applier has joined them to the own hand when it is the banker).
    virtual void GetBottomCards(int bankerView);
    // The banker and farmer marks; view -1 hides them.
    virtual void SetBankerIndex(int view);
    virtual void StartThrowCards(float dt);

    // Plays.
    virtual void BTN_ShowThrowButtons(bool show);
    virtual void BTN_EnableThrowButtons();
    virtual void ShowNoBigger(bool on);
    virtual void ShowPassTip(int view, bool show);
    virtual void ShowWaitAni(bool show);
    virtual void OnBtnThrowCards(eng::Ref* sender);
    virtual void OnBtnPassCards(eng::Ref* sender);
    virtual void OnBtnTipCards(eng::Ref* sender);
    virtual void OnThrowCards(int* ids, int n);
    virtual void OnPassCards();
    virtual int GR_ThrowCards(tagTHROW_CARDS* body, int length);
    virtual int GR_PassCards(tagPASS_CARDS* body);
    void NTF_ThrowCards(tagTHROW_CARDS* play, bool own) override;
    void NTF_PassCards(tagPASS_CARDS* pass) override;
    int NTF_ResponseFailed(int waitId, int result, void* body, int len) override;
    void NTF_PlayerOffline(int chair, bool offline) override;
    void NTF_PlayerComputer(int chair, bool on) override;
    void NTF_TriggerTalent(tagTRIGGER_TALENT* trigger) override;

    // Card voices and play-type animations.
    void PlayGameSound(const char* name, int voice, bool loop) override;
    void PlayGameSound(bool leading, const tagUNITE_TYPE& play, int voice, bool loop);
    // The voice's name of a play, empty when it has none.
    static std::string CardVoiceName(bool leading, const tagUNITE_TYPE& play);
    virtual void PlayThrowAni(int view, unsigned long type);
    virtual void CleanThrowAni(int view);
    virtual void CreateNormalTypeAni(int view, const char* picture, const eng::Point& at);
    virtual void CreateFeiJiAni(int view, const eng::Point& at);
    virtual void CreateBombAni(int view, const eng::Point& at);
    virtual void CreateHuoJianAni(int view, const eng::Point& at);
    virtual void HuojianAni2(eng::Node* rocket);

    // Clocks and auto-play.
    virtual void SetTimer(int view, int seconds, bool visible);
    virtual void KillTimer();
    virtual void OnTimeStep(eng::Ref* sender);
    // The turn clock ran out: the own seat goes to auto-play, another seat is asked after every 3 s.
    virtual void OnTimerUp(eng::Ref* sender);
    // The modes send their notes or ask their server for the next step.
    virtual void OnPlayerOffline(float) {}
    virtual void OnAutoPlay();
    virtual void OnBtnComputer(eng::Ref* sender);
    virtual void OnComputerCancel();
    virtual void SetPlayerComputer(int view, bool on);
    virtual void SetPlayerOffline(int view, bool on);

    // Giving up and stamina.
    // Answers whether a hand runs; the modes send their give-up.
    virtual int GR_GiveUp();
    virtual void OnBtnGiveUp(eng::Ref* sender);
    // False while a hand runs or the session has ended; otherwise the stamina dialog opens once (tag 2047).
    virtual bool GR_GetDrug();
    virtual void RES_GetDrug(tagDRUG_INFO* offers, int n);
    // The mode's purchase of an offer; the base sells none.
    virtual int GR_BuyDrug(tagDRUG_INFO*) { return 0; }
    virtual void RES_BuyDrug(int newHp);
    // The stamina dialog; null opens none.
    virtual CDlgBuyHP* CreateBuyHPDlg();
    CDlgBuyHP* GetBuyHPDlg();

    // Leaving.
    virtual void OnBtnGameLeave(eng::Ref* sender);
    bool baseKeyBackClicked() override;
    virtual void GR_LogoutRoom();
    void RES_LogoutRoom() override;
    // Online: pops the table and the room goes on to the hall in the same step; offline: the hall slides in.
    void BackToMainScene(bool immediate) override;
    // Online: pops the table and the room logs in again; offline: nothing.
    void OnSocketConnectAgain() override;
    void LoadResource() override;
    void UnloadResource() override;

    // Seats (the applier's views): chairs from the server are checked before they index anything.
    int GetMyUserID() const { return m_pData ? m_pData->m_UserID[1] : 0; }
    int GetMyChairNO() const { return m_pData ? m_pData->m_MyChair : -1; }
    int Index(int chair) const;
    int Chair(int view) const;
    int GetChairByUserID(int userId) const;

    // The status word the modes read and mark (kSessionEnded): the applier's phase.
    int GetStatus() const { return m_pState ? m_pState->Phase() : 0; }
    void SetStatus(int status) {
        if (m_pState) m_pState->SetPhase(status);
    }
    CRoomScene* GetRoomScene() const { return m_pRoom; }
    CGameData* GetData() const { return m_pData; }
    CTableState* GetTableState() const { return m_pState.get(); }
    CCardManager* GetCardManager() const { return m_pCards; }
    CLayerGameInfo* GetGameInfo() const { return m_pGameInfo; }
    CLayerGameSet* GetGameSet() const { return m_pGameSet; }
    CLayerPlayerInfo* GetPlayerInfo() const { return m_pPlayerInfo; }
    CClock* GetClock() const { return m_pClock; }
    eng::MenuItem* GetButton(int tag);
    eng::MenuItem* GetAuctionBtn(int i) { return GetButton(kTagBid0 + i); }
    eng::MenuItem* GetThrowBtn() { return GetButton(kTagThrow); }
    eng::MenuItem* GetRankBtn() { return GetButton(kTagRank); }
    eng::Node* GetRankTaskBg();
    eng::MenuItem* GetHead(int view) const { return view >= 0 && view <= 2 ? m_pHeads[view] : nullptr; }
    // The picture the seat's bubble shows, or null while it is hidden.
    const char* BubbleInfo(int view);

    using CSKScene::init;
    using CSKScene::onEnter;

protected:
    // The shared init for a seat taken from a mode's player record (its user, avatar and 32-byte name) and
    // the coach it brings (none: an empty one). The name is cut to the record's length whatever it holds.
    template <typename Player>
    bool InitSeat(CRoomScene* room, const Player& player, const tagCOACH_INFO* coach) {
        tagCOACH_INFO own{};
        if (coach) own = *coach;
        char name[32];
        static_assert(sizeof player.NickName == sizeof name, "a 32-byte name");
        std::memcpy(name, player.NickName, sizeof name);
        name[31] = 0;
        return CGameScene::init(room, player.UserID, player.AvatarID, name, &own);
    }
    // A request to the mode's server, the table waiting on its answer as waitId.
    void Send(int waitId, int msg, const void* body, int len);
    // A request that carries the own user id alone: the id first, zeros after it, len bytes in all (the
    // length the mode's server reads for that request, at most kUserRequestMax).
    void SendUser(int waitId, int msg, int len);
    static constexpr int kUserRequestMax = 64;
    // A note to the server, with the own chair as its body (withChair) or none.
    void SendNote(int subId, bool withChair);
    // Enters a start, a restore or the end of a hand (NTF_GameStart, NTF_GameDXXW, NTF_GameWin, called by
    // entry) with the mode's own records of it: the entry's one applier call hands them to the mode's
    // applier, which answers its part in the same outcome. An entry the first one runs into gets none.
    template <typename Entry>
    void EnterWith(const CTableState::ModeRecords& records, Entry&& entry) {
        const CTableState::ModeRecords* outer = m_pEntryRecords;
        m_pEntryRecords = &records;
        entry();
        m_pEntryRecords = outer;
    }
    // The bidding starts with the turn the outcome hands over: the deal's sound stops, the held pushes
    // replay.
    void BeginBidding(const CTableState::Outcome& o);
    eng::MenuItem* AddButton(const char* normal, const char* disabled, eng::SEL_MenuHandler selector, int tag,
                             const eng::Point& at);
    void ShowBubble(int view, const char* frame);
    void ClearPlay(int view);
    void SetButtonVisible(int tag, bool visible);
    void BuildTaskBoard();
    void BuildSwitch();
    void BuildFigures();
    // The own bar and the heads as far as the table uses them; each does nothing while the widget is absent.
    void AddPlayerBar();
    void EnterPlayerBar();
    void BarUpdate(int hp, int rp, bool flash);
    void BarHPDiff(int diff, int hp);
    void BarRPDiff(int diff, int rp);
    void BarTalentFlash(int talentId, bool on);
    void BarTrigger(tagTRIGGER_TALENT* trigger, int voice);
    void BarUpdateGameID();
    bool BarTouchBegan(eng::Touch* touch, eng::Event* event);
    void BarTouchEnded(eng::Touch* touch, eng::Event* event);
    bool HeadTouched(int view, eng::Touch* touch);
    void HeadShow(int view, int avatarId);
    // The seat's auto-play and offline flags on its head.
    void HeadMarks(int view);
    eng::Node* MakeBubble(int view);
    // The waiting tip 2016; null while there is none to make.
    eng::Node* MakeWaitAni();
    // The luck-roll reel rolling to a frame, calling RP_DealCard when it stops; null shows no reel.
    eng::Node* MakeRoll(int frame);
    void ShowSeat(int view);
    // A top seat's name under its head; while the seat's hand lies open at the end of a hand the name
    // goes under the open cards, which would otherwise cover it.
    void PlaceTopName(int view, bool underOpenHand);
    // The stamina dialog and the room as far as the table uses them.
    bool StackBuyHPDlg();
    void BuyHPDlgBought(int newHp);
    void RoomUnloadResource();
    void RoomBackToMainScene(bool immediate);
    void RoomConnectAgain();

    CRoomScene* m_pRoom = nullptr;
    bool m_bShowPlayerInfo = true;
    CGameData* m_pData = nullptr;
    CCardManager* m_pCards = nullptr;
    unsigned int m_nDealSound = 0;
    bool m_bDealDue = false;  // a start push came, its deal has not begun
    bool m_bGameInfoShown = true;
    CLayerGameInfo* m_pGameInfo = nullptr;
    CLayerGameSet* m_pGameSet = nullptr;
    CLayerPlayerInfo* m_pPlayerInfo = nullptr;
    eng::MenuItem* m_pHeads[3] = {nullptr, nullptr, nullptr};
    eng::Point m_headPos[3];
    // Made by CreatePlayerInfoTip on first use.
    eng::Node* m_pPlayerTip = nullptr;
    CClock* m_pClock = nullptr;
    std::unique_ptr<CTableState> m_pState;
    eng::Point m_rollPos;
    // The task button's first place, remembered on the first task update.
    bool m_bTaskPosKept = false;
    eng::Point m_taskPos;

private:
    // The records EnterWith gives the entry it runs, taken once.
    const CTableState::ModeRecords* TakeEntryRecords();

    TableSetup m_setup;
    const CTableState::ModeRecords* m_pEntryRecords = nullptr;
};

namespace table {

// True when the conversions of text, in order, are exactly those kinds names: 'd' an int conversion (%d or
// %i), 's' a text (%s), each with flags, width or precision; "%%" is none. Only then may the text format
// those arguments.
bool HoldsConversions(const char* text, const char* kinds);
// True when text holds exactly one int conversion and no other (HoldsConversions with "d").
bool HoldsOneIntPlaceholder(const char* text);
// The text formatted with value when it holds exactly one int conversion, else the text as it stands.
std::string FormatOneInt(const char* text, int value);
// The text formatted with an int and then a word when it holds exactly those conversions, else the text as it
// stands.
std::string FormatIntText(const char* text, int value, const char* word);

}  // namespace table
