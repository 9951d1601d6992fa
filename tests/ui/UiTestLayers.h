// Small layers of the framework tests that record what reaches them.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "game/ui/BaseLayer.h"
#include "game/ui/CTopLayer.h"

namespace uitest {

// A scene root: never closed by the back key; records close and dialog actions and touches.
class Root : public CTopLayer {
public:
    static Root* create() { return eng::createAutoreleased<Root>(); }
    bool init() override { return CTopLayer::init(true); }
    bool baseKeyBackClicked() override { return false; }
    bool onTouchBegan(eng::Touch*, eng::Event*) override {
        ++touches;
        return true;
    }
    void waitingTimeout() override { ++timeouts; }
    void onClosed() { ++closed; }
    void onOk(eng::Ref* sender, unsigned int how) {
        actions.push_back(std::string("ok:") + (sender ? "s" : "-") + std::to_string(how));
    }
    void onCancel(eng::Ref* sender, unsigned int how) {
        actions.push_back(std::string("cancel:") + (sender ? "s" : "-") + std::to_string(how));
    }
    using CTopLayer::init;

    int touches = 0;
    int timeouts = 0;
    int closed = 0;
    std::vector<std::string> actions;
};

// A stacked panel that counts the touches it claims.
class Panel : public BaseLayer {
public:
    static Panel* create() { return eng::createAutoreleased<Panel>(); }
    bool onTouchBegan(eng::Touch*, eng::Event*) override {
        ++touches;
        return true;
    }
    void onClosed() { ++closed; }
    int touches = 0;
    int closed = 0;
};

}  // namespace uitest
