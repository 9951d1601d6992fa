// A talent button: the talent's icon in its frame, with a flashing light while the talent is ready.
#pragma once

#include "game/ui/widgets/MyMenuItemSprite.h"

class CTalentInfo;

class CMenuTalent : public MyMenuItemSprite {
public:
    enum { kTagFlash = 2000, kTagIcon = 2001 };

    // The talent is copied; null gives an empty talent, which shows the frame alone.
    static CMenuTalent* create(const CTalentInfo* talent, eng::Ref* target, eng::SEL_MenuHandler down,
                               eng::SEL_MenuHandler up = nullptr);
    ~CMenuTalent() override;

    virtual bool init(eng::Ref* target, eng::SEL_MenuHandler down, eng::SEL_MenuHandler up);

    void SetTalentInfo(const CTalentInfo* talent);
    void SetTalentFlash(bool flash);
    // The flash's animation stopped on its first picture (a photograph does not then depend on when the
    // talent came).
    void HoldFlashStill();
    bool IsTalentFlash() const { return getChildByTag(kTagFlash) != nullptr; }
    CTalentInfo* GetTalentInfo() const { return m_pTalent; }

    using MyMenuItemSprite::init;

protected:
    CMenuTalent() = default;
    eng::Node* makePicture() const;
    void keepCopy(const CTalentInfo* talent);

    CTalentInfo* m_pTalent = nullptr;  // retained
};
