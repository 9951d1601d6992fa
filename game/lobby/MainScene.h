// The lobby hall: the top bar, the five entry pictures, the bottom buttons, mail and the fold-out
// tool bar; the login (ticket, one-key registration, login dialog, entering the game), the lobby
// link, badges, daily pop-ups and the way into every mode.
#pragma once

#include <functional>
#include <string>

#include "game/lobby/LoginListener.h"
#include "game/session/LoginSequence.h"
#include "game/ui/BaseScene.h"
#include "game/ui/widgets/CMainTopLayer.h"

namespace eng {
class Menu;
class MenuItem;
class Scene;
class Sprite;
}  // namespace eng
class CToolBar;
class GuideClick;

class MainScene : public BaseScene,
                  public CMainTopLayerListener,
                  public LoginListener,
                  public account::LoginSequenceListener {
public:
    // Tags of the hall's children.
    enum {
        kTagBackground = 2000,  // both background pictures
        kTagTopBar = 2001,
        kTagCoach = 2004,
        kTagShop = 2005,
        kTagClub = 2006,
        kTagMail = 2007,
        kTagTask = 2009,
        kTagMailBadge = 2010,
        kTagTaskBadge = 2011,
        kTagSigninBadge = 2012,
        kTagExitDialog = 2013,
        kTagFlameFirst = 2014,  // the four League flames, 2014 to 2017
        kFlames = 4,
    };
    // What the hall does when a layer it stacked with closeCallbackNextAction closes.
    enum {
        kAfterCloseNone = 0,
        kAfterCloseClubs = 1,
        kAfterCloseLeague = 2,
        kAfterCloseChallenge = 3,
        kAfterCloseTask = 5,
    };
    // The hall's own request through the scene base: the League match count.
    enum { kRequestStartMatchCount = 3 };
    // The entry pictures, in the order a touch tests them.
    enum { kTargetNone = 0, kTargetChallenge, kTargetLeague, kTargetVersus, kTargetOffline, kTargetRanking };

    static constexpr float kSlideSeconds = 0.2f;
    // How long the hall shows why a mode was left.
    static constexpr float kNoticeSeconds = 3.0f;
    static const eng::Color3B kPressedTint;

    static eng::Scene* scene(bool openLogin);
    static MainScene* create(bool openLogin);
    // The slide every switch into the hall's next screen uses (and the start scene's into the hall).
    static eng::Scene* slideInFromRight(eng::Scene* scene);
    // The day of the year (0..365) the daily task is counted by; the local clock's unless set (tests).
    static void setDayOfYear(std::function<int()> source);
    static int dayOfYear();

    MainScene() = default;
    ~MainScene() override;
    virtual bool init(bool openLogin);
    void onEnter() override;
    void onExit() override;
    void keyBackClicked() override;
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;
    void onTouchCancelled(eng::Touch* touch, eng::Event* event) override;

    // The login flow.
    virtual void checkTicket(float dt);
    void checkTicketCompleted(eng::HttpClient* client, eng::HttpResponse* response);
    virtual void onAddLoginLayer(bool firstStart);
    virtual void onQuickRegisterClicked(eng::Ref* sender);
    void quickRegisterCompleted(eng::HttpClient* client, eng::HttpResponse* response);
    virtual void onLogin(const char* user, const char* password);
    void onLogin_Completed(eng::HttpClient* client, eng::HttpResponse* response);
    virtual void enterGame();
    void enterGameComplete(eng::HttpClient* client, eng::HttpResponse* response);
    virtual void onLogin_Failed();
    virtual void onStartMain();
    // True when a user is logged in; otherwise the login dialog opens.
    virtual bool checkLogin();

    // LoginListener.
    void onLogin_Success() override;
    void onLogin_UserPwd(const char* user, const char* password) override;
    void onLogin_Error() override;

    // LoginSequenceListener: any failure is the hall's toast, except a code demand, which the login
    // dialog answers.
    bool LoginSequenceListener_onReply(account::LoginStep step) override;
    void LoginSequenceListener_onFailed(account::LoginStep step, int result,
                                        const std::string& message) override;
    void LoginSequenceListener_onEnteringGame() override;
    void LoginSequenceListener_onRegistered(const account::AccountReply& reply) override;
    void LoginSequenceListener_onLoggedIn() override;

    // CMainTopLayerListener.
    void MainTopLayerListener_onHead() override;
    void MainTopLayerListener_onAddDiamond() override;
    void MainTopLayerListener_onAddMedal() override;
    void MainTopLayerListener_onAddGold() override;
    void MainTopLayerListener_onFirstPay() override;
    void MainTopLayerListener_onBack() override;

    // The hall's buttons.
    void menuShop(eng::Ref* sender);
    // The daily task panel (the bottom button, the exit dialog's shortcut): every stacked layer closes.
    void menuTask(eng::Ref* sender);
    void menuClub(eng::Ref* sender);
    void menuCoach(eng::Ref* sender);
    void menuMail(eng::Ref* sender);
    void menuTop(eng::Ref* sender);
    void menuPay(eng::Ref* sender);
    void menuEditUser(eng::Ref* sender);
    void menuArrowDown(eng::Ref* sender);
    void menuArrowUp(eng::Ref* sender);
    // The tool bar's buttons.
    void toolbar_menuSign(eng::Ref* sender);
    void toolbar_menuSetting(eng::Ref* sender);
    void toolbar_menuCode(eng::Ref* sender);
    void toolbar_menuCallHelp(eng::Ref* sender);
    void toolbar_menuAbout(eng::Ref* sender);
    void ShowToolBar(bool show);

    void openClub();
    // Run when a layer stacked with it closes, by the after-close action.
    void closeCallbackNextAction();
    void MenuTaskGo() override;
    void addClubCallback(eng::Ref* object);

    // Mode entry.
    virtual void enterGame(int type);
    void enterGameCallback(eng::Ref* object);
    void loadEnterGame(float dt);

    // Daily pop-ups, tutorial hands, badges.
    void load(float dt);
    void openTask();
    void checkTriggerStatus();
    void joinCoachTriggerCallback(eng::Ref* object);
    void getTipCountCallback(eng::Ref* object);
    void OB_UpdateTask(eng::Ref* object) override;
    void OB_LevelUp(eng::Ref* object) override;

    // The League badge.
    void OnGetStartMatchCount();
    void HTTP_DataReceived(tagHTTP_REQUEST* tag, Json::Value* data) override;
    void SetStartMatchCount(int count);

    // State for the hall's layers and tests.
    int getAfterCloseAction() const { return m_nAfterClose; }
    void setAfterCloseAction(int action) { m_nAfterClose = action; }
    bool isEntering() const { return m_bEntering; }
    bool isToolBarShown() const { return m_bToolBarShown; }
    int getLeagueCount() const { return m_nLeagueCount; }
    int getTouchStartTarget() const { return m_nStartTarget; }
    eng::Sprite* getEntryPicture(int target) const;
    CToolBar* getToolBar() const { return m_pToolBar; }
    eng::Node* getDropNode() const { return m_pDropNode; }
    GuideClick* getClubHand() const { return m_pClubHand; }
    GuideClick* getCoachHand() const { return m_pCoachHand; }
    eng::MenuItem* getArrowDown() const { return m_pArrowDown; }
    eng::MenuItem* getArrowUp() const { return m_pArrowUp; }
    // Whether the hall's lobby link is open (one per login).
    static bool lobbyLinkOpen();

    using BaseScene::init;
    using BaseScene::onEnter;

protected:
    void layout();
    int touchCheck(eng::Touch* touch);
    void whiten();
    eng::Sprite* addBadge(int tag, int z, eng::Point at);
    void addFlames();
    void removeFlames();
    void openLobbyLink();
    void openLoginDialog(const char* verifyName);
    // A screen of a later build: the press sound and a log line, nothing opens.
    void notBuilt(eng::Ref* sender, const char* screen);
    // Stacks a factory panel; a null one (a screen not in this build) stacks nothing.
    void stackPanel(BaseLayer* panel, int entrance, eng::SEL_CallFunc closeAction);
    void pressed(eng::Ref* sender);

    bool m_bEntering = false;
    float m_fVisibleWidth = 0;
    int m_nLeagueCount = 0;
    int m_nAfterClose = kAfterCloseNone;
    bool m_bOpenLogin = false;
    CToolBar* m_pToolBar = nullptr;
    bool m_bToolBarShown = false;
    eng::Menu* m_pArrowMenu = nullptr;
    eng::MenuItem* m_pArrowDown = nullptr;
    eng::MenuItem* m_pArrowUp = nullptr;
    eng::Sprite* m_pLeague = nullptr;
    eng::Sprite* m_pChallenge = nullptr;
    eng::Sprite* m_pVersus = nullptr;
    eng::Sprite* m_pOffline = nullptr;
    eng::Sprite* m_pRanking = nullptr;
    int m_nStartTarget = kTargetNone;
    int m_nCurTarget = kTargetNone;
    GuideClick* m_pCoachHand = nullptr;
    GuideClick* m_pClubHand = nullptr;
    // The background picture the falling pictures fall over (both backgrounds carry tag 2000).
    eng::Node* m_pDropNode = nullptr;
    // The hall's own login, registration and entering of the game.
    account::LoginSequence m_login{this,
                                   this,
                                   {static_cast<eng::SEL_HttpResponse>(&MainScene::onLogin_Completed),
                                    static_cast<eng::SEL_HttpResponse>(&MainScene::enterGameComplete),
                                    static_cast<eng::SEL_HttpResponse>(&MainScene::quickRegisterCompleted)}};
};
