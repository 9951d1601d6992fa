// The base result dialog at the end of a hand: panel, win or lose banner, and the leave, heal and
// continue buttons that hand the decision back to the table scene (its parent).
#pragma once

#include "game/ui/BaseLayer.h"

class CGameScene;
class MyMenuItemSprite;

class CDlgGameResult : public BaseLayer {
public:
    enum { kTagBanner = 3000 };
    static CDlgGameResult* create();
    bool init() override;
    // The back key leaves like the leave button, without the sound; the dialog stays stacked.
    bool baseKeyBackClicked() override;

    virtual void SetGameResult(bool win);
    virtual void OnBtnGameLeave(eng::Ref* sender);
    virtual void OnBtnHeal(eng::Ref* sender);
    virtual void OnBtnContinue(eng::Ref* sender);

    MyMenuItemSprite* GetLeaveButton() const { return m_pLeave; }
    MyMenuItemSprite* GetHealButton() const { return m_pHeal; }
    MyMenuItemSprite* GetContinueButton() const { return m_pContinue; }

    using BaseLayer::init;

protected:
    CGameScene* Table() const;

    eng::Node* m_pBackground = nullptr;
    MyMenuItemSprite* m_pLeave = nullptr;
    MyMenuItemSprite* m_pHeal = nullptr;
    MyMenuItemSprite* m_pContinue = nullptr;
};
