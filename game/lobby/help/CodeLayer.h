// The code dialog of the hall's tool bar: a code picture with its tip.
#pragma once

#include "game/ui/CDlgBaseDialog.h"

class CodeLayer : public CDlgBaseDialog {
public:
    enum { kTagPicture = 2000, kTagTip = 2001 };

    static CodeLayer* create();
    bool init() override;

    using CDlgBaseDialog::init;
};
