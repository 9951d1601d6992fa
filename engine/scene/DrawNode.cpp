// Primitive drawing.
#include "engine/scene/DrawNode.h"

#include <algorithm>

#include "engine/render/RenderContext.h"

namespace eng {

// Records polygons, lines and rectangles as shapes and replays them, in the order added, each time
// the node is drawn. Each add call copies its points into shapes_ and marks the frame changed;
// draw then fills and outlines from that list. The same list gives pointsBounds, which
// ClippingNode uses as the scissor box.
DrawNode* DrawNode::create() {
    return createAutoreleased<DrawNode>();
}

void DrawNode::drawPolygon(const std::vector<Point>& pts, const Color4F& fill, float bw,
                           const Color4F& border) {
    shapes_.push_back(Shape{pts, fill, fill.a > 0, bw, border, true});
    raiseFrameChange();
}

void DrawNode::drawPoly(const std::vector<Point>& pts, bool closed, float w, const Color4F& color) {
    // The transparent fill and false flag make draw skip the fill, leaving just the line.
    shapes_.push_back(Shape{pts, Color4F(0, 0, 0, 0), false, w, color, closed});
    raiseFrameChange();
}

void DrawNode::drawRect(const Rect& r, const Color4F& fill) {
    // A border width of 0 makes draw skip the outline.
    drawPolygon({Point(r.getMinX(), r.getMinY()), Point(r.getMaxX(), r.getMinY()),
                 Point(r.getMaxX(), r.getMaxY()), Point(r.getMinX(), r.getMaxY())},
                fill, 0, Color4F(0, 0, 0, 0));
}

// Line widths are not counted, so a thick outline can reach past this box. With no points the
// result is an empty box at the origin.
Rect DrawNode::pointsBounds() const {
    bool any = false;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (const Shape& s : shapes_)
        for (const Point& p : s.points) {
            if (!any) {
                x0 = x1 = p.x;
                y0 = y1 = p.y;
                any = true;
            }
            x0 = std::min(x0, p.x);
            x1 = std::max(x1, p.x);
            y0 = std::min(y0, p.y);
            y1 = std::max(y1, p.y);
        }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

void DrawNode::draw(RenderContext& context) {
    // Node opacity scales alpha only: at 128, a fill alpha of 1 becomes about 0.5.
    float o = context.displayedOpacity / 255.0f;
    for (const Shape& s : shapes_) {
        if (s.filled) context.fillPolygon(s.points, Color4F(s.fill.r, s.fill.g, s.fill.b, s.fill.a * o));
        if (s.lineWidth > 0 && s.line.a > 0)
            context.drawPolyline(s.points, s.closed, s.lineWidth,
                                 Color4F(s.line.r, s.line.g, s.line.b, s.line.a * o));
    }
}

}  // namespace eng
