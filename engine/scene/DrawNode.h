// Primitive drawing: filled polygons, closed or open polylines, rectangles, in float colours.
#pragma once

#include <vector>

#include "engine/scene/Node.h"

namespace eng {

// Keeps a list of shapes and draws them each frame. Nothing is held on the graphics side, so
// there is nothing to rebuild after a lost context.
class DrawNode : public Node {
public:
    static DrawNode* create();
    void drawPolygon(const std::vector<Point>& points, const Color4F& fill, float borderWidth,
                     const Color4F& border);
    void drawPoly(const std::vector<Point>& points, bool closed, float lineWidth, const Color4F& color);
    void drawRect(const Rect& rect, const Color4F& fill);
    // The box of every point drawn, in node space (used as a clipping stencil).
    Rect pointsBounds() const;
    void draw(RenderContext& context) override;

private:
    struct Shape {
        std::vector<Point> points;
        Color4F fill;
        bool filled;
        float lineWidth;
        Color4F line;
        bool closed;
    };
    std::vector<Shape> shapes_;
};

}  // namespace eng
