// The visible part of the design area.
#include "game/ui/widgets/VisibleRect.h"

#include "engine/director/Director.h"

// Turns the director's visible origin and size into a stored rectangle and named points on it. The
// rectangle and point getters run lazyInit() first, so none has to be called before another.
eng::Rect VisibleRect::s_rect;

void VisibleRect::lazyInit() {
    // Zero width and height mean not read yet. A later screen change goes unnoticed until reset()
    // empties the rectangle.
    if (s_rect.size.width == 0 && s_rect.size.height == 0) {
        eng::Director* d = eng::Director::getInstance();
        s_rect = eng::Rect(d->getVisibleOrigin(), d->getVisibleSize());
    }
}

void VisibleRect::reset() {
    s_rect = eng::Rect();
}

eng::Rect VisibleRect::getVisibleRect() {
    lazyInit();
    return s_rect;
}

// fx and fy are shares of width and height: origin (0, 60) and size 1280 by 600 give center (640,
// 360).
#define VR_POINT(name, fx, fy)                                          \
    eng::Point VisibleRect::name() {                                    \
        lazyInit();                                                     \
        return eng::Point(s_rect.origin.x + s_rect.size.width * (fx),   \
                          s_rect.origin.y + s_rect.size.height * (fy)); \
    }

VR_POINT(left, 0, 0.5f)
VR_POINT(right, 1, 0.5f)
VR_POINT(top, 0.5f, 1)
VR_POINT(bottom, 0.5f, 0)
VR_POINT(center, 0.5f, 0.5f)
VR_POINT(leftTop, 0, 1)
VR_POINT(rightTop, 1, 1)
VR_POINT(leftBottom, 0, 0)
VR_POINT(rightBottom, 1, 0)

#undef VR_POINT

float VisibleRect::getScaleY() {
    eng::Director* d = eng::Director::getInstance();
    float design = d->getDesignResolutionSize().height * d->getScaleY();
    // Gives 1 instead of dividing by zero.
    return design > 0 ? d->getFrameSize().height / design : 1;
}
