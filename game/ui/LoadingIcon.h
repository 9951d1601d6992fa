// The loading indicator of panels: a caption beside a spinning picture.
#pragma once

#include "engine/scene/Node.h"

class LoadingIcon : public eng::Node {
public:
    static LoadingIcon* create();
    bool init() override;

    enum { kTagLabel = 1, kTagSpinner = 2 };
};
