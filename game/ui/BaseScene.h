// The root layer of every scene: pause and resume through IGame, the session broadcasts, the
// 300 s heartbeat, the global failure dialogs, the level-up and worth-title pop-ups, the cup tip,
// the chat banner, the reward pop-ups, the task panel, the falling cards and the plug-in login.
#pragma once

#include <ctime>
#include <deque>

#include <json/value.h>

#include "engine/base/Ref.h"
#include "game/session/SessionTypes.h"
#include "game/ui/AwardReceiveSprite.h"
#include "game/ui/CTopLayer.h"
#include "game/ui/IGameDelegate.h"

namespace eng {
class HttpClient;
class HttpResponse;
}  // namespace eng
class CCommonTip;
class CSystemTip;

class BaseScene : public CTopLayer, public IGameDelegate2 {
public:
    static constexpr float kHeartBeatSeconds = 300;
    // The toast of a waiting overlay that ran out.
    static constexpr const char* kNetworkToast = "当前网络不可用，请检查网络设置！";

    BaseScene() = default;
    ~BaseScene() override;
    // The layer in an engine scene of its own, for the director; null (nothing to run) without a layer.
    static eng::Scene* InScene(eng::Node* layer);
    // CTopLayer::init(true).
    bool init() override;

    // The falling-card decoration over node, started once per scene: later calls do nothing, and an
    // empty frame name falls random cards.
    virtual void CardDrop(eng::Node* node, const char* frameName);
    // Takes the decoration away and forgets it, so that a later CardDrop starts a new one.
    void StopCardDrop();
    bool HasCardDrop() const { return m_pCardDrop.get() != nullptr; }
    eng::Node* GetCardDrop() const { return m_pCardDrop.get(); }
    // Every scene calls this from its own entry with the game status its heartbeat reports.
    virtual void onEnter(int gameStatus);
    virtual void initSDK_LoginSucceed();
    virtual void initSDK_LoginFailed();
    void onPause() override;
    void onResume() override;
    virtual void ShowTaskLayer();
    virtual void MenuTaskGo();
    virtual void checkTicketFailureCallClick(eng::Ref* sender, unsigned int how);
    virtual void checkNetworkFailureCallback(eng::Ref* object);
    virtual void checkTicketFailureCallback(eng::Ref* object);
    virtual void HTTP_Request(tagHTTP_REQUEST tag, const char* url);
    virtual void HTTP_Received(eng::HttpClient* client, eng::HttpResponse* response);
    virtual void HTTP_DataReceived(tagHTTP_REQUEST* tag, Json::Value* data);
    virtual void OB_UpdateWealth(eng::Ref* object);
    virtual void OB_UpdatePrice(eng::Ref* object);
    virtual void OB_UpdatePriceName(eng::Ref* object);
    virtual void OB_UpdateExp(eng::Ref* object);
    virtual void OB_LevelUp(eng::Ref* object);
    virtual void OB_UpdateTask(eng::Ref* object);
    virtual void OB_CupInfo(eng::Ref* object);
    virtual void OB_ChatInfo(eng::Ref* object);

    // Observers go, the chat banner goes (its notice stays queued for the next scene), and IGame
    // forgets this scene; the heartbeat rests until the next entry.
    void onExit() override;
    // A scene is never closed as a stacked layer.
    bool CloseLayer() override { return false; }
    bool baseKeyBackClicked() override { return false; }
    void waitingTimeout() override;

    void gotoOffline(eng::Ref* sender, unsigned int how);
    void quitGame(eng::Ref* sender, unsigned int how);
    void playWealthSound(int gold, int diamond, int medal);
    void showAwardReceive(eng::Ref* award);

    // Plug-in login chain.
    void base_onLoginSucceed(eng::Ref* info);
    void base_onLoginFailed(eng::Ref* info);
    void base_loginCompleted(eng::HttpClient* client, eng::HttpResponse* response);
    void base_enterGame();
    void base_enterGameComplete(eng::HttpClient* client, eng::HttpResponse* response);

    // State for subclasses and tests.
    int getTimeAway() const { return m_nTimeAway; }
    bool isPaused() const { return m_bPaused; }
    int getGameStatus() const { return m_nGameStatus; }
    const std::deque<AwardReceiveItemInfo>& getAwardQueue() const { return m_qAwards; }
    CCommonTip* getCupTip() const { return m_pCupTip; }
    CSystemTip* getChatTip() const { return m_pChatTip; }

    using CTopLayer::init;
    using CTopLayer::onEnter;

protected:
    // A picture button of one atlas frame in the scene's menu, placed by its anchor; null without a button.
    eng::MenuItem* addButton(const char* frame, eng::SEL_MenuHandler selector, eng::Point at,
                             eng::Point anchor, int tag);

    void heartBeat(float dt);
    void pauseMusic(float dt);
    void showAwardItem(const AwardReceiveItemInfo& item);
    void moveCenterEnd();
    void OnCupInfoEnd();
    void OnChatInfoEnd();
    // No response, failed and ticket failures as every completion; answers the envelope's result.
    int readLoginReply(eng::HttpResponse* response, Json::Value& data);

    int m_nTicketDialog = 0;
    int m_nNetworkDialog = 0;
    std::deque<AwardReceiveItemInfo> m_qAwards;
    std::time_t m_nPauseTime = 0;
    int m_nTimeAway = 0;  // seconds spent in the background, never negative
    bool m_bPaused = false;
    CCommonTip* m_pCupTip = nullptr;
    CSystemTip* m_pChatTip = nullptr;
    int m_nGameStatus = 0;
    eng::RefPtr<eng::Node> m_pCardDrop;
};
