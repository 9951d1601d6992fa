// The about dialog of the hall's tool bar: the game's and the maker's names, the service phone, the
// disclaimer and the version.
#pragma once

#include "game/ui/CDlgBaseDialog.h"

class AboutInfoLayer : public CDlgBaseDialog {
public:
    static const eng::Color3B kTextColour;

    static AboutInfoLayer* create();
    bool init() override;

    using CDlgBaseDialog::init;
};
