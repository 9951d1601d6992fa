// The game's picture button: tints itself when it has no pressed or disabled picture, and can
// report the press and the release as two events instead of one tap.
#pragma once

#include "engine/widgets/MenuItem.h"

class MyMenuItemSprite : public eng::MenuItemSprite {
public:
    static constexpr unsigned char kPressedGrey = 175;
    static constexpr unsigned char kDisabledGrey = 128;

    // selected and disabled may be null; with a release selector the selector fires on the press
    // and the release selector on the lift (or slide-off), and the tap itself fires nothing.
    static MyMenuItemSprite* create(eng::Node* normal, eng::Node* selected, eng::Node* disabled,
                                    eng::Ref* target, eng::SEL_MenuHandler selector,
                                    eng::SEL_MenuHandler releaseSelector = nullptr);

    void activate() override;
    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

    virtual bool init(eng::Node* normal, eng::Node* selected, eng::Node* disabled, eng::Ref* target,
                      eng::SEL_MenuHandler selector, eng::SEL_MenuHandler releaseSelector);
    // Fires the press or release events as a finger would.
    virtual void setSelected(bool selected);
    virtual void setTarget(eng::Ref* target, eng::SEL_MenuHandler selector,
                           eng::SEL_MenuHandler releaseSelector);

    eng::SEL_MenuHandler getReleaseSelector() const { return m_pfnRelease; }

protected:
    void fire(eng::SEL_MenuHandler handler);

    eng::SEL_MenuHandler m_pfnRelease = nullptr;
};
