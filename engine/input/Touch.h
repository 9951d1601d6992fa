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
    Point getPreviousLocation() const { return previous_; }
    Point getStartLocation() const { return start_; }
    Point getDelta() const { return location_ - previous_; }
    // Same as getLocation: our points are already the engine's ("GL") coordinates.
    Point getLocationInView() const { return location_; }

    void setTouchInfo(int id, const Point& location) {
        id_ = id;
        previous_ = location_;
        location_ = location;
    }
    void begin(int id, const Point& location) {
        id_ = id;
        previous_ = location;
        location_ = location;
        start_ = location;
    }

private:
    int id_ = 0;
    Point location_, previous_, start_;
};

// Carried with every touch call; holds nothing yet but keeps the handler signature open.
class Event {};

}  // namespace eng
