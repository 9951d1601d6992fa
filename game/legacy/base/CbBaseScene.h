// The base of the legacy stack's three scenes (room, table, rest): the keep-alive pulse, the overlay's
// time-out, the reconnection rounds after a lost link, the room-closed dialog, relief gold, floating tips and
// the ways back to the legacy room or to the hall.
#pragma once

#include <string>

#include "game/legacy/core/CbRecords.h"
#include "game/legacy/core/CbScenes.h"
#include "game/ui/BaseScene.h"

namespace eng {
class Node;
}

class CbBaseScene : public BaseScene, public legacy::ICbScene {
public:
    static constexpr float kPulseSeconds = 120;
    // The heartbeat's game status: the Versus.
    static constexpr int kGameStatus = 2;
    // An absence above this many seconds makes the scene leave; at or below it the scene carries on.
    static constexpr int kAwayLimit = 120;
    static constexpr float kTimeoutReturn = 1.0f, kSlideSeconds = 0.2f;
    static constexpr float kReconnectDelay = 0.1f, kReconnectTimeout = 5.0f;
    static constexpr int kReconnectAttempts = 3;
    static constexpr float kTipRise = 3.0f, kTipFade = 1.5f, kTipBelowTop = 150;
    static constexpr int kTipZ = 1000, kDelayedTipZ = 6, kReliefTipZ = 200000;
    static constexpr const char* kReconnecting = "正在重新连接...";
    static constexpr const char* kRoomClosed = "房间已关闭。\r\n退出房间可回兑%d金币！";

    CbBaseScene() = default;
    ~CbBaseScene() override;

    // BaseScene's entry with the Versus' game status; the first pulse leaves 120 s later.
    void onEnter() override;
    void onExit() override;
    // Overlay hidden and the network toast, then the hall after 1 s with the link closed.
    void waitingTimeout() override;
    // Back from the background: after an absence above 120 s no banner starts, the scene is about to go;
    // what it does then is the derived scene's.
    void onResume() override;
    void OB_UpdateWealth(eng::Ref* object) override;

    virtual void sendPulse(float dt);
    // 1 (and the relief asked for) when relief is due, else 0: the table's rule.
    virtual int checkHelpInfo(int used, ZP_HELP_INFO* terms);
    virtual int checkHelpInfo(int value, int limit, int used, ZP_HELP_INFO* terms);
    virtual void GR_AddHelpGold();

    // What the legacy notification handler calls.
    void ShowWaiting(float delay, float timeout) override;
    void HideWaiting() override;
    void onReconnFailure(int mode) override;
    void onRoomClose() override;
    void ShowInformation(const std::string& text) override;
    void NTF_AddHelpGold(const ZP_HELP_INFO& rule) override;
    void onDialogToMain() override;

    // The "EnterGameFailure" dialog (or the given text) whose one button leads to the hall; the same to the
    // legacy room.
    virtual void onDialogToMainMsg(const char* text);
    virtual void onDialogToRoom();

    // Link closed, the hall told not to enter the mode again by itself, then the hall with a slide.
    virtual void gotoMainSceneTime(float dt);
    // Dialog buttons: the hall with a slide, the link left open.
    virtual void gotoMainScene(eng::Ref* sender, unsigned int how);
    virtual void onCancel(eng::Ref* sender, unsigned int how);
    // The lost-link dialog's retry: another reconnection round.
    virtual void onOk(eng::Ref* sender, unsigned int how);
    // A new legacy room with a slide (dialog button), or at once (timer).
    virtual void gotoRoomScene(eng::Ref* sender, unsigned int how);
    virtual void gotoRoomScene(float dt);

    // A floating tip now: from the centre up to 150 points below the top in 3 s, faded out in 1.5 s, gone.
    virtual void createUpTip(eng::Node* tip);
    // The same after delay seconds; until then the tip waits hidden.
    virtual void createUpTip2(eng::Node* tip, float delay);
    eng::Node* getPendingTip() const { return m_pDelayedTip; }

    using BaseScene::onEnter;

protected:
    // Replaces the running scene (a slide of 0.2 s unless immediate); a null scene changes nothing.
    void replaceWith(eng::Scene* next, bool immediate);
    void startReconnection();
    void showDelayedTip(float dt);
    void floatTip(eng::Node* tip);

    // Held, not owned: the scene's child list owns it.
    eng::Node* m_pDelayedTip = nullptr;
};
