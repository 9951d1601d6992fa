// The table's top menu (leave, give-up with its count, auto-play, settings), its give-up and auto-play
// buttons, and the overlay that covers the table during auto-play.
#pragma once

#include "game/table/effects/CMenuComputer.h"
#include "game/ui/BaseLayer.h"
#include "game/ui/CMenuLayer.h"
#include "game/ui/widgets/MyMenuItemSprite.h"

namespace eng {
class LabelTTF;
class Sprite;
}  // namespace eng

class CMenuGiveUp : public MyMenuItemSprite {
public:
    static CMenuGiveUp* create(eng::Ref* target, eng::SEL_MenuHandler selector);
    virtual bool init(eng::Ref* target, eng::SEL_MenuHandler selector);
    // Title and count show only from 1 on.
    virtual void UpdateGiveUpCount(int count);

    eng::LabelTTF* GetCountLabel() const { return m_pCount; }
    eng::Sprite* GetTitle() const { return m_pTitle; }

    using MyMenuItemSprite::init;

protected:
    eng::Sprite* m_pTitle = nullptr;
    eng::LabelTTF* m_pCount = nullptr;
};

class CLayerGameSet : public CMenuLayer {
public:
    enum { kTagComputer = 2000, kTagGiveUp = 2001 };

    static CLayerGameSet* create(eng::Ref* target, eng::SEL_MenuHandler leave, eng::SEL_MenuHandler giveUp,
                                 eng::SEL_MenuHandler computer);
    virtual bool init(eng::Ref* target, eng::SEL_MenuHandler leave, eng::SEL_MenuHandler giveUp,
                      eng::SEL_MenuHandler computer);
    void BTN_EnableComputer(bool visible, bool enabled);
    void BTN_EnableGiveUp(bool visible, bool enabled);
    // n <= 0 also disables the give-up button.
    void SetGiveUpCount(int n);
    void OnBtnGameSet(eng::Ref* sender);

    using CMenuLayer::init;
};

// Any touch closes it, which ends auto-play through the close callback its opener gave; the back key
// leaves it open.
class CLayerComputer : public BaseLayer {
public:
    static CLayerComputer* create();
    bool init() override;
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    bool baseKeyBackClicked() override { return false; }

    using BaseLayer::init;
};
