// Points, sizes, rectangles and 2-D affine transforms in design points (origin bottom-left).
#pragma once

#include <cmath>

namespace eng {

// Plain float value types for positions, extents, boxes and the transforms between them. Point and
// Size make up Rect, which stores one corner and an extent and derives its other edges on demand.
// AffineTransform maps a Point directly and a Rect through its corners, and its builder methods
// return a new transform, leaving the old one unchanged. Division by zero follows float rules and
// gives infinity or NaN.
struct Point {
    float x = 0;
    float y = 0;
    constexpr Point() = default;
    constexpr Point(float px, float py) : x(px), y(py) {}

    Point operator+(const Point& o) const { return Point(x + o.x, y + o.y); }
    Point operator-(const Point& o) const { return Point(x - o.x, y - o.y); }
    Point operator-() const { return Point(-x, -y); }
    Point operator*(float s) const { return Point(x * s, y * s); }
    Point operator/(float s) const { return Point(x / s, y / s); }
    Point& operator+=(const Point& o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Point& operator-=(const Point& o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    // Exact comparison, so two results that differ only by rounding are unequal, and a NaN
    // coordinate equals nothing.
    bool operator==(const Point& o) const { return x == o.x && y == o.y; }
    bool operator!=(const Point& o) const { return !(*this == o); }
    // Equal within a tolerance: positions reached by actions carry rounding.
    bool fuzzyEquals(const Point& o, float tolerance) const {
        // Each axis is tested on its own, so the accepted area is a square: with tolerance 1, an
        // offset of (1, 1) passes although its distance is about 1.41.
        return std::fabs(x - o.x) <= tolerance && std::fabs(y - o.y) <= tolerance;
    }

    float getLength() const { return std::sqrt(x * x + y * y); }
    float getDistance(const Point& o) const { return (*this - o).getLength(); }
    Point getMidpoint(const Point& o) const { return Point((x + o.x) / 2, (y + o.y) / 2); }

    static const Point ZERO;
};

inline Point midpoint(const Point& a, const Point& b) {
    return a.getMidpoint(b);
}

struct Size {
    float width = 0;
    float height = 0;
    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    Size operator*(float s) const { return Size(width * s, height * s); }
    Size operator/(float s) const { return Size(width / s, height / s); }
    bool operator==(const Size& o) const { return width == o.width && height == o.height; }
    bool operator!=(const Size& o) const { return !(*this == o); }

    static const Size ZERO;
};

// Expects a width and height of zero or more. A negative width puts getMaxX() left of getMinX(),
// and containsPoint() then matches nothing.
struct Rect {
    Point origin;
    Size size;
    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(const Point& o, const Size& s) : origin(o), size(s) {}

    float getMinX() const { return origin.x; }
    float getMidX() const { return origin.x + size.width / 2; }
    float getMaxX() const { return origin.x + size.width; }
    float getMinY() const { return origin.y; }
    float getMidY() const { return origin.y + size.height / 2; }
    float getMaxY() const { return origin.y + size.height; }

    // Edges included: a touch on the border of a button hits it.
    bool containsPoint(const Point& p) const {
        // A rectangle of zero size still contains its origin, and a point on the edge shared by
        // two neighbours is in both.
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    // Rectangles that only touch along an edge intersect.
    bool intersectsRect(const Rect& r) const {
        // Rules out the four ways of lying apart. For (0, 0, 10, 10) and (10, 0, 5, 5), 10 < 10 is
        // false, so they intersect.
        return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
                 r.getMaxY() < getMinY());
    }
    bool operator==(const Rect& o) const { return origin == o.origin && size == o.size; }
    bool operator!=(const Rect& o) const { return !(*this == o); }

    static const Rect ZERO;
};

// x' = a*x + c*y + tx, y' = b*x + d*y + ty
struct AffineTransform {
    // The defaults are the identity, so a default-constructed transform leaves points where they
    // are.
    float a = 1, b = 0, c = 0, d = 1;
    float tx = 0, ty = 0;

    static AffineTransform identity() { return AffineTransform(); }
    static AffineTransform make(float a, float b, float c, float d, float tx, float ty) {
        AffineTransform t;
        t.a = a;
        t.b = b;
        t.c = c;
        t.d = d;
        t.tx = tx;
        t.ty = ty;
        return t;
    }
    // A quarter turn has a = 0, b = 1, c = -1, d = 0 and takes (1, 0) to (0, 1).
    Point apply(const Point& p) const { return Point(a * p.x + c * p.y + tx, b * p.x + d * p.y + ty); }
    // Bounding box of the transformed rectangle.
    Rect apply(const Rect& r) const;
    // this applied after `first`: result(p) = this(first(p)).
    AffineTransform concat(const AffineTransform& first) const;
    // Undoes this transform. When the determinant is exactly zero there is no inverse, and the
    // all-zero result sends finite points to (0, 0).
    AffineTransform invert() const;
    // The existing transform also acts on the shift: on a scale of 2, translate(3, 0) moves the
    // result by 6.
    AffineTransform translate(float x, float y) const;  // translation applied before this
    AffineTransform scale(float sx, float sy) const;    // scaling applied before this
    AffineTransform rotate(float radians) const;        // rotation applied before this
};

}  // namespace eng
