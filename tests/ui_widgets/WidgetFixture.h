// Fixture of the widget tests: the framework's headless fixture plus a fixed display density and
// touch helpers that move a finger in steps, one frame per step.
#pragma once

#include "engine/services/Device.h"
#include "tests/ui/UiFixture.h"

namespace widgettest {

class WidgetFixture : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        eng::Device::setDPI(160);
    }
    void TearDown() override {
        eng::Device::setDPI(0);
        UiFixture::TearDown();
    }
    void down(eng::Point p, int id = 0) {
        director->injectTouchBegan(id, p);
        director->step(0);
    }
    void moveTo(eng::Point p, int id = 0) {
        director->injectTouchMoved(id, p);
        director->step(0);
    }
    void up(eng::Point p, int id = 0) {
        director->injectTouchEnded(id, p);
        director->step(0);
    }
    // Down at from, n moves of step each (one frame of 1/60 s apiece), up where it stopped.
    eng::Point drag(eng::Point from, eng::Point step, int n, bool lift = true) {
        down(from);
        eng::Point p = from;
        for (int i = 0; i < n; ++i) {
            p = p + step;
            director->injectTouchMoved(0, p);
            director->step(1.0f / 60);
        }
        if (lift) up(p);
        return p;
    }
};

}  // namespace widgettest
