// The legacy stack's pause between two hands: the room, the stamina and the gold it is worth, the rest time
// left and the countdown to the next period award, with leave, heal, continue and the period ranking.
#pragma once

#include <string>
#include <vector>

#include "game/legacy/base/CbBaseScene.h"
#include "game/legacy/core/CbScenes.h"
#include "game/legacy/layers/CbResultLayerListener.h"

namespace eng {
class LabelTTF;
}

class CbRestScene : public CbBaseScene, public legacy::ICbRestScene, public CbResultLayerListener {
public:
    // The ranking button, the award panel and the stacked ranking; the menu's buttons.
    enum { kTagCup = 3000, kTagAward = 3001, kTagRanking = 3003 };
    enum { kTagLeave = 3010, kTagHeal = 3011, kTagContinue = 3012, kTagCupTime = 3013 };
    static constexpr const char* kModeName = "对抗赛";
    static constexpr const char* kInGameToast = "您正在游戏中，不能退出。";
    static constexpr int kTitleFont = 34, kTextFont = 26, kCupTimeFont = 24, kHelpFont = 32, kDimAlpha = 125;
    static constexpr float kPanelBelowCentre = 50, kTipAbovePanel = 250, kTitleAbovePanel = 150;
    static constexpr float kCaptionX = 40, kValueX = 45, kButtonsBelow = 435, kButtonGap = 250;
    static constexpr float kCupInset = 30, kCupScale = 0.8f, kAwardBelowCup = 20;
    static constexpr float kSlide = 0.2f, kRoomDelay = 0.05f, kRegisterAgain = 0.5f;
    static constexpr int kTipSeconds[2] = {300, 60};
    static constexpr float kAwardSlide = 0.2f, kAwardStays = 5, kAwardHidden = 20, kRankTipDelay = 2,
                           kBoutTipDelay = 4;

    // An engine scene holding a new rest scene; the second value is kept and not read.
    static eng::Scene* scene(int restSeconds, int second);
    static CbRestScene* create(int restSeconds, int second);
    CbRestScene(int restSeconds, int second);
    ~CbRestScene() override;
    bool init() override;

    void onEnter() override;
    void onExit() override;
    void onResume() override;
    bool baseKeyBackClicked() override;

    // Buttons and dialog answers.
    virtual void onLeaveRoomOk(eng::Ref* sender, unsigned int how);
    virtual void onLeaveRoomCancel(eng::Ref* sender, unsigned int how);
    virtual void onBack(eng::Ref* sender);
    virtual void onAddHp(eng::Ref* sender);
    virtual void onAddHpOk(eng::Ref* sender, unsigned int how);
    virtual void onNext(eng::Ref* sender);
    virtual void onCup(eng::Ref* sender);

    // What the notification handler calls.
    void NTF_Leave_Room() override;
    void NTF_Leave_Room_OK() override;
    virtual void NTF_Leave_Room_NO();
    void NTF_GetNextRankAwardSecond(int seconds) override;
    void NTF_CALC_REWARD(const ZP_CALC_REWARD& award) override;
    void NTF_NotEnoughPlayer(const ZP_CALC_REWARD& notice) override;
    void NTF_UpdateHp() override;
    void NTF_AddHelpGold(const ZP_HELP_INFO& rule) override;

    // The supply layer's listener operations.
    void onResultNext() override;
    void onResultBack() override;

    // The once-a-second countdowns.
    void updateSecond(float dt);

    // State for the tests.
    int GetRestSeconds() const { return m_nRestSec; }
    int GetAwardSeconds() const { return m_nAwardSec; }
    std::string TitleText() const;
    std::string StaminaText() const;
    std::string GoldText() const;
    std::string RestText() const;
    std::string AwardText() const;

    using CbBaseScene::onEnter;

private:
    void registerAgain(float dt);
    void askRoomList();
    void goTable();
    void openSupply();
    void showStamina();
    void showAward(const ZP_CALC_REWARD& award, bool notEnough);
    // A bitmap-font tip floating up now or after a delay.
    void floatTip(const std::string& text, float delay);
    CTopLayer* ranking() const;

    int m_nRestSec = 0;
    int m_nSecond = 0;
    eng::LabelTTF* m_pRestLabel = nullptr;
    eng::LabelTTF* m_pTitleLabel = nullptr;
    eng::LabelTTF* m_pHpLabel = nullptr;
    eng::LabelTTF* m_pGoldLabel = nullptr;
    int m_nAwardSec = 0;
    eng::LabelTTF* m_pAwardLabel = nullptr;
};
