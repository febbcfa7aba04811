#pragma once
// Strokes drawn the way a hand draws on a phone, for the autoplayer: for a shape kind, a path
// along the shape's outline with corners more or less rounded, uneven speed (uneven point spacing,
// one point per touch event), a slow wobble and small jitter, stretch, slight rotation, sometimes a
// hook or an overshoot at either end, in either direction. The same maker as the gesture quality
// benchmark (bench/gesture_quality.cpp), with its own seeded generator and arithmetic so that a
// seed gives the same strokes everywhere.

#include <cstdint>
#include <random>

#include "gesture/GeometricRecognizer.h"

namespace autoplay {

class HandStroke {
public:
    explicit HandStroke(uint64_t seed) : engine_(seed) {}
    // A stroke for `kind` (INPUT_KIND_*), in the recogniser's orientation (y up), of arbitrary
    // position and size. `distortion` scales every distortion (1 = the benchmark's hand). An empty
    // path for a kind without an outline.
    FingerRecognizer::Path2D make(int kind, double distortion);

    // ---- The generator, shared with the autoplayer's other decisions
    double uniform(double a, double b) {
        return a + (b - a) * static_cast<double>(engine_() >> 11) * 0x1.0p-53;
    }
    bool chance(double p) { return uniform(0.0, 1.0) < p; }
    int between(int lo, int hi) {
        return lo + static_cast<int>(uniform(0.0, 1.0) * (hi - lo + 1)) % (hi - lo + 1);
    }
    double normal();

private:
    std::mt19937_64 engine_;
};

}  // namespace autoplay
