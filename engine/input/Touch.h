#pragma once
// One finger on the screen. Locations are kept in view coordinates (design units, origin top left,
// y down) and given in GL coordinates (origin bottom left, y up) by getLocation().

#include <cstdint>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace eng {

// Passed with every touch callback; carries nothing yet.
class Event {};

class Touch : public Ref {
public:
    static Touch* create(int64_t id, Vec2 locationInView);

    int64_t getID() const { return id_; }
    // GL design coordinates.
    Vec2 getLocation() const;
    Vec2 getPreviousLocation() const;
    Vec2 getStartLocation() const;
    // getLocation() - getPreviousLocation().
    Vec2 getDelta() const;
    // View design coordinates.
    Vec2 getLocationInView() const { return point_; }
    Vec2 getPreviousLocationInView() const { return previous_; }
    Vec2 getStartLocationInView() const { return start_; }

    // Moves the finger: the current location becomes the previous one.
    void setTouchInfo(Vec2 locationInView);

private:
    Touch(int64_t id, Vec2 p) : id_(id), point_(p), previous_(p), start_(p) {}
    int64_t id_;
    Vec2 point_, previous_, start_;
};

}  // namespace eng
