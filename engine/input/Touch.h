// One finger on the screen, in design points with the origin at the bottom-left.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace eng {

class Touch : public Ref {
public:
    Touch() = default;
    int getID() const { return id_; }
    Point getLocation() const { return location_; }
    Point getStartLocation() const { return start_; }

    void setTouchInfo(int id, const Point& location) {
        id_ = id;
        location_ = location;
    }
    void begin(int id, const Point& location) {
        id_ = id;
        location_ = location;
        start_ = location;
    }

private:
    int id_ = 0;
    Point location_, start_;
};

// Carried with every touch call; holds nothing yet but keeps the handler signature open.
class Event {};

}  // namespace eng
