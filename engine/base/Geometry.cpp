// Geometry constants and the transform algebra.
#include "engine/base/Geometry.h"

#include <algorithm>

namespace eng {

// Holds the zero constants and the matrix work, where translate, scale and rotate each hand concat
// an elementary matrix to apply first. The constexpr constructors make the zeros
// constant-initialized, so other static initializers can read them.
const Point Point::ZERO(0, 0);
const Size Size::ZERO(0, 0);
const Rect Rect::ZERO(0, 0, 0, 0);

Rect AffineTransform::apply(const Rect& r) const {
    Point p[4] = {apply(Point(r.getMinX(), r.getMinY())), apply(Point(r.getMaxX(), r.getMinY())),
                  apply(Point(r.getMinX(), r.getMaxY())), apply(Point(r.getMaxX(), r.getMaxY()))};
    // Starting from a real corner keeps the origin out of the box. All four count, since a flip or
    // rotation can make another corner the extreme.
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (const Point& q : p) {
        minX = std::min(minX, q.x);
        maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y);
        maxY = std::max(maxY, q.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

AffineTransform AffineTransform::concat(const AffineTransform& f) const {
    return make(a * f.a + c * f.b, b * f.a + d * f.b, a * f.c + c * f.d, b * f.c + d * f.d,
                a * f.tx + c * f.ty + tx, b * f.tx + d * f.ty + ty);
}

AffineTransform AffineTransform::invert() const {
    float det = a * d - b * c;
    if (det == 0) return make(0, 0, 0, 0, 0, 0);  // a zero scale collapses everything to a point
    float inv = 1.0f / det;
    // The translation is the inverse linear part applied to (-tx, -ty): a = d = 2, tx = 4 gives
    // det 4 and a new tx of -8 / 4 = -2.
    return make(d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv);
}

AffineTransform AffineTransform::translate(float x, float y) const {
    return concat(make(1, 0, 0, 1, x, y));
}

AffineTransform AffineTransform::scale(float sx, float sy) const {
    return concat(make(sx, 0, 0, sy, 0, 0));
}

AffineTransform AffineTransform::rotate(float radians) const {
    float s = std::sin(radians), co = std::cos(radians);
    return concat(make(co, s, -s, co, 0, 0));
}

}  // namespace eng
