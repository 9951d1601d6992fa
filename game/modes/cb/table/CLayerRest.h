// The Versus rest layer between two hands: the stamina, the gold that leaving would give back and the rest
// time still to run, over the whole table, with leave, buy-stamina and continue buttons.
#pragma once

#include "game/modes/cb/core/CBRecords.h"
#include "game/ui/BaseLayer.h"

namespace eng {
class Node;
}
class CGameScene;

namespace GameCB {

class CLayerRest : public BaseLayer {
public:
    enum { kTagBack = 3000, kTagStamina = 3001, kTagRefund = 3002, kTagRest = 3003 };
    // The buttons, menu items of the layer (MenuItem(tag)).
    enum { kTagLeave = 3004, kTagHeal = 3005, kTagContinue = 3006 };
    static constexpr const char* kModeName = "对抗赛";
    static constexpr int kTitleFont = 34, kTextFont = 26, kDimAlpha = 125;
    static constexpr float kBoardBelowCentre = 50, kTipAboveBoard = 250, kTitleAboveBoard = 150;
    static constexpr float kCaptionX = 40, kValueX = 45, kButtonsBelowTop = 435, kButtonGap = 250;

    // Null when init fails.
    static CLayerRest* create(tagROOM_INFO* room, tagPLAYER_INFO* player, int restSeconds);
    virtual bool init(tagROOM_INFO* room, tagPLAYER_INFO* player, int restSeconds);

    // The background, over which the table lets cards fall.
    eng::Node* GetBG() const;
    // The stamina, and as much gold to give back.
    void UpdatePlayerInfo(tagPLAYER_INFO* player);
    // Below 0 the last value shown stays.
    void SetRestSec(int seconds);
    // The text of a value (tests).
    std::string ValueText(int tag) const;
    std::string TitleText() const;

    virtual void OnBtnGameRank(eng::Ref* sender);
    virtual void OnBtnGameLeave(eng::Ref* sender);
    virtual void OnBtnHeal(eng::Ref* sender);
    virtual void OnBtnContinue(eng::Ref* sender);
    // The back key leaves, as the leave button does.
    bool baseKeyBackClicked() override;

    using BaseLayer::init;

private:
    CGameScene* Table() const;
    eng::Node* m_pBoard = nullptr;
    eng::Node* m_pTitle = nullptr;
};

}  // namespace GameCB
