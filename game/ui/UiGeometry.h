// The visible part of the design area, as the framework's own layouts read it.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/director/Director.h"

namespace ui {

inline eng::Rect visibleRect() {
    eng::Director* d = eng::Director::getInstance();
    return eng::Rect(d->getVisibleOrigin(), d->getVisibleSize());
}

inline eng::Point visibleCenter() {
    eng::Rect r = visibleRect();
    return eng::Point(r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2);
}

}  // namespace ui
