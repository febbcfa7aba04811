#pragma once
// The built-in template strokes: 21 shapes, each a path of whole-number points in drawing order,
// y growing upward (as the touch manager records strokes). Position and size are arbitrary, since
// the recogniser normalises them away.

#include <span>

#include "gesture/GeometricRecognizer.h"

namespace FingerRecognizer {

class SampleGestures {
public:
    Path2D getGestureLeftToRightLine() const;
    Path2D getGestureUpToDownLine() const;
    Path2D getGestureDown() const;
    Path2D getGestureUp() const;
    Path2D getGestureW() const;
    Path2D getGestureM() const;
    Path2D getGestureN() const;
    Path2D getGesturePigtail() const;
    Path2D getGestureG() const;
    Path2D getGesture2Dig() const;
    Path2D getGesture3V() const;
    Path2D getGestureDDigit() const;
    Path2D getGestureZ() const;
    Path2D getGestureC() const;
    Path2D getGesture3P() const;
    Path2D getGesture16() const;
    Path2D getGesture17() const;
    Path2D getGesture18() const;
    Path2D getGesture19() const;
    Path2D getGesture20() const;
    Path2D getGesture21() const;

    // One shape of the set: its kind, the name of its function, and the function.
    struct Entry {
        E_INPUT_KIND kind;
        const char* function;
        Path2D (SampleGestures::*make)() const;
    };
    // The 21 shapes in loading order (the order that breaks ties between equal distances).
    static std::span<const Entry> catalogue();
};

}  // namespace FingerRecognizer
