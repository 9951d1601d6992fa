// The base of every scene on a game server's connection: current scene of the request path, pulse, lost
// link stages, overlay time-out, return from the background, wealth and relief-gold requests.
#pragma once

#include "game/session/SessionTypes.h"
#include "game/table/CGameRequest.h"
#include "game/table/GameNotifySinks.h"
#include "game/table/GameRecords.h"
#include "game/ui/BaseScene.h"
#include "game/ui/ResourceCheck.h"

class CGameNotify;

class CSKScene : public BaseScene, public virtual CGameNotifyScene, public IRequestWaiting {
public:
    static constexpr float kPulseSeconds = 120;
    static constexpr float kTimeoutReturn = 1.0f, kResumeReturn = 0.05f;
    static constexpr const char* kReconnecting = "正在重新连接...";

    explicit CSKScene(enGAME_TYPE type);
    // A mode's room or table in a new engine scene once built is true (its init succeeded); otherwise it
    // is deleted and the answer is the damaged-files screen when its sheets did not load, else null.
    static eng::Scene* SceneOf(CSKScene* layer, bool built);
    // A new T built by its init(args...) and wrapped as SceneOf does.
    template <typename T, typename... Args>
    static eng::Scene* BuildScene(Args&&... args) {
        T* layer = new T();
        return SceneOf(layer, layer->init(static_cast<Args&&>(args)...));
    }
    bool init() override;
    void onEnter() override;
    void onExit() override;
    void onResume() override;
    void waitingTimeout() override;
    void OB_CupInfo(eng::Ref* object) override;

    virtual CGameNotify* shareGameNotify() = 0;
    // Loads the scene's sheets through Resources(); init fails when one of them did not load (the log
    // names it), so that the player is told the files are damaged rather than given a table of
    // placeholders, or, without its cards, no table at all and no word why.
    virtual void LoadResource() {}
    virtual void UnloadResource() {}
    virtual void SetPulseTime(int seconds);
    virtual void SendPulse(float dt);
    virtual int checkHelpInfo(int times, tagHELP_INFO* info);
    virtual int checkHelpInfo(int a, int b, int times, tagHELP_INFO* info);
    virtual void GR_AddHelpGold();
    virtual void RES_AddHelpGold(tagADD_HELP_GOLD* gold, tagHELP_INFO* info);
    virtual void GR_GetWealth();
    void RES_GetWealth(tagWEALTH* wealth) override;
    int NTF_ResponseFailed(int waitId, int result, void* body, int len) override;
    void OnSocketConnectAgain() override = 0;
    virtual void BackToMainScene(bool immediate) = 0;
    // A scene back from the background or from a retried link leaves at once; one whose overlay timed
    // out or whose link was given up slides out.
    virtual void ResumeFromBackground(float dt);
    virtual void waitingTimeoutReturn(float dt);
    virtual void OnReconnectOK(eng::Ref* sender, unsigned int button);
    virtual void OnSocketClose(eng::Ref* sender, unsigned int button);
    // The lost-link dialog's second button: the mode given up, then OnSocketClose.
    void OnLostLinkClose(eng::Ref* sender, unsigned int button);
    // The link to the mode's server is gone for good and the scene is about to leave: the mode ends
    // everywhere the session keeps it (the user's game status unless keepStatus, the notification's
    // scenes and its switch, the request path's client and queue), as a logout would end it, so that the
    // hall lets the player into any mode again. One log line; notice, when given, is the word the hall
    // shows the player on arrival (null when a dialog has told the player already).
    void EndLostLink(const char* notice, bool keepStatus = false);

    void NotifyHideWaiting() override { hideWaitingProcess(false); }
    void ShowRequestWaiting(float delay, float timeout) override {
        showWaitingProcess(delay, timeout, nullptr);
    }
    void OnReconnectFailed(int stage) override;
    void RES_LogoutRoom() override {}

    ResourceCheck& Resources() { return m_resources; }
    bool ResourcesDamaged() const { return m_resources.damaged(); }

    bool IsLeaving() const { return m_bLeaving; }
    void SetLeaving(bool leaving) { m_bLeaving = leaving; }
    enGAME_TYPE GetGameType() const { return m_nGameType; }
    int GetPulseTime() const { return m_nPulseTime; }

    using BaseScene::init;
    using BaseScene::onEnter;

protected:
    bool m_bLeaving = false;
    enGAME_TYPE m_nGameType;
    int m_nPulseTime = 0;
    ResourceCheck m_resources{"table scene"};
};
