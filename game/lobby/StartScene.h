// The first scene: identity provider and scene factory, shared sheets, network check, version decision,
// global parameters, then a loading bar with a flipping card and rotating tips until the hall.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Random.h"
#include "game/lobby/update/UpdateListener.h"
#include "game/ui/BaseScene.h"

namespace eng {
class LabelTTF;
class ProgressTimer;
class Scene;
class Sprite;
}  // namespace eng
class IGameDelegate;
class VersionInfo;

class StartScene : public BaseScene, public UpdateListener {
public:
    // What the version reply asks for.
    enum class VersionAction {
        Start,                 // up to date, or an optional update the player is not told about
        ForcedUpdater,         // forced, the in-app updater may run
        ForcedEndDialog,       // forced, neither market nor page may open: one button ends the game
        ForcedMarketDialog,    // forced: market (OK) or quit (cancel)
        OptionalUpdater,       // optional, the in-app updater may run
        OptionalNoticeDialog,  // optional while auditing, no market nor page: one button, then start
        OptionalMarketDialog,  // optional while auditing: market (OK) or start (cancel)
        UnknownStart,          // a status this build does not know: started, and logged
    };
    static VersionAction decideVersion(const VersionInfo& info);

    static constexpr int kTipFrames = 200;  // a tip stays while its counter is 200 or less: 202 frames
    static constexpr float kParamsStep = 1.2f, kCreepStep = 0.02f;

    static eng::Scene* scene();
    static StartScene* create();

    // The scene factory that entry installs in IGame; the application's own by default (set at launch).
    static void setSceneFactory(IGameDelegate* factory);

    StartScene();
    ~StartScene() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    bool baseKeyBackClicked() override;
    void keyBackClicked() override;

    void load();
    // A version request that got no response at all: the base's dialog when the device has no network;
    // otherwise the web service cannot be reached, and the same offline-or-quit dialog is offered, since
    // waiting would lead nowhere.
    void checkNetworkFailureCallback(eng::Ref* object) override;
    void getVersionCallback(eng::Ref* object);
    void checkVersion();
    // The in-app updater over the start screen, forced or optional.
    void openUpdater(bool strong);
    void sureUpdate(eng::Ref* sender, unsigned int how);
    void closeUpdate(eng::Ref* sender, unsigned int how);
    void cancelUpdate(eng::Ref* sender, unsigned int how);
    void onUpdate_Cancel() override;
    void startGame();
    void setTip();
    void setFilp();

    // State for tests. The tips draw from the scene's own generator, seeded once at construction from the
    // clock (a reseed every frame would repeat the same draw within a second).
    eng::Random48& random() { return m_Random; }
    float getProgress() const { return m_fProgress; }
    void setProgress(float percent) { m_fProgress = percent; }
    const std::string& getCurrentTip() const { return m_sCurTip; }
    int remainingTips() const { return static_cast<int>(m_vTips.size()); }
    bool isLoading() const { return m_bLoading; }
    bool hasLeft() const { return m_bLeft; }
    // A sheet of its own did not load: the message shows and the screen goes no further.
    bool resourcesDamaged() const { return m_bDamaged; }
    VersionAction lastAction() const { return m_eLastAction; }
    eng::Sprite* cardFront() const { return m_pCardFront; }
    eng::Sprite* cardBack() const { return m_pCardBack; }
    eng::LabelTTF* tipLabel() const { return m_pTipLabel; }

private:
    void leaveForHall();
    void showNoNetworkDialog();
    bool loadOwnResources();
    void showDamagedFiles();

    eng::Sprite* m_pProgressFrame = nullptr;
    eng::ProgressTimer* m_pProgress = nullptr;
    eng::Sprite* m_pCardFront = nullptr;
    eng::Sprite* m_pCardBack = nullptr;
    eng::LabelTTF* m_pTipLabel = nullptr;
    eng::LabelTTF* m_pVersionLabel = nullptr;
    std::string m_sCurTip;
    int m_nTipFrames = 0;
    std::vector<std::string> m_vTips;
    float m_fProgress = 0;
    int m_nFlipStep = 0;
    int m_nFlipCount = 0;
    bool m_bFlipSide = false;
    VersionInfo* m_pVersionInfo = nullptr;
    eng::Random48 m_Random;
    bool m_bLoading = false;
    bool m_bAwaitingVersion = false;
    bool m_bOfflineOffered = false;
    bool m_bLeft = false;
    bool m_bDamaged = false;
    VersionAction m_eLastAction = VersionAction::Start;
};
