// The help dialog of the hall's tool bar: the customer-service text with the hotline, a button that
// calls it and, for a logged-in user, one that opens the feedback page in the dialog's place.
#pragma once

#include <string>

#include "game/ui/CDlgBaseDialog.h"

class CRichColorLabel;

class CallHelpLayer : public CDlgBaseDialog {
public:
    enum { kTagText = 2000, kTagFeedBack = 2001, kTagCallHelp = 2002 };
    static const eng::Color3B kTextColour;

    static CallHelpLayer* create();
    bool init() override;

    virtual void OnBtnFeedBack(eng::Ref* sender);
    virtual void OnBtnCallHelp(eng::Ref* sender);

    // The customer-service number: the one setting the about dialog shows too.
    static std::string hotline();
    // The service text with the number, in UTF-8.
    static std::string serviceText(const std::string& number);

    CRichColorLabel* getText() const { return m_pText; }

    using CDlgBaseDialog::init;

private:
    CRichColorLabel* m_pText = nullptr;
};
