// The visible part of the design area, by which screens place their content; read from the
// director on first use.
#pragma once

#include "engine/base/Geometry.h"

class VisibleRect {
public:
    static eng::Rect getVisibleRect();
    static eng::Point left();
    static eng::Point right();
    static eng::Point top();
    static eng::Point bottom();
    static eng::Point center();
    static eng::Point leftTop();
    static eng::Point rightTop();
    static eng::Point leftBottom();
    static eng::Point rightBottom();
    // Screen frame height / (design height x the screen's y scale factor).
    static float getScaleY();
    // Forgets the stored rectangle (a test that changes the screen).
    static void reset();

private:
    static void lazyInit();
    static eng::Rect s_rect;
};
