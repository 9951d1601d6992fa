// The hall's exit dialog on the back key: a reminder of the daily task and tomorrow's wage, a shortcut to
// the daily task, and the choice between leaving the game and staying.
#pragma once

#include "game/ui/CDlgBaseDialog.h"

class SignOutLayer : public CDlgBaseDialog {
public:
    static const eng::Color3B kTextColour, kNoteColour;

    // The task shortcut calls target's selector (the hall's task operation).
    static SignOutLayer* create(eng::Ref* target, eng::SEL_MenuHandler selector);
    ~SignOutLayer() override;
    virtual bool init(eng::Ref* target, eng::SEL_MenuHandler selector);
    virtual void OnBtnSignOut(eng::Ref* sender);

    eng::MenuItem* getTaskButton() const { return m_pTask; }
    eng::MenuItem* getContinueButton() const { return m_pContinue; }

    using CDlgBaseDialog::init;

protected:
    eng::MenuItem* m_pTask = nullptr;
    eng::MenuItem* m_pContinue = nullptr;
};
