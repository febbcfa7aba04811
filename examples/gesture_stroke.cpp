// The gesture recogniser naming strokes: the game's 21 template shapes are loaded, then strokes
// "drawn by a player" (the templates moved, scaled and shaken, and one written by hand) are named.
//
// Run: build/dev/bin/example_gesture_stroke

#include <cmath>
#include <cstdio>
#include <string>

#include "gesture/GeometricRecognizer.h"
#include "gesture/SampleGestures.h"

using FingerRecognizer::Path2D;

// The name of a kind's template function in the catalogue, for printing.
const char* shapeName(E_INPUT_KIND kind) {
    for (const auto& entry : FingerRecognizer::SampleGestures::catalogue())
        if (entry.kind == kind) return entry.function;
    return "unknown";
}

// A template as a finger might draw it: somewhere else on the screen, smaller, a little unsteady.
Path2D asDrawn(const Path2D& shape, double scale, double dx, double dy) {
    Path2D out;
    for (size_t i = 0; i < shape.size(); ++i) {
        double wobble = 3.0 * std::sin(0.7 * static_cast<double>(i));  // deterministic, in points
        out.emplace_back(shape[i].x * scale + dx + wobble, shape[i].y * scale + dy - wobble);
    }
    return out;
}

int main() {
    FingerRecognizer::GeometricRecognizer recognizer;
    // Each shape in both directions: 42 templates. The game leaves rotation invariance off, so
    // a "Z" drawn on its side is not a "Z".
    recognizer.loadTemplates();

    FingerRecognizer::SampleGestures samples;
    int right = 0;
    const E_INPUT_KIND kinds[] = {INPUT_KIND_Z, INPUT_KIND_C, INPUT_KIND_W, INPUT_KIND_PIGTAIL};
    for (E_INPUT_KIND kind : kinds) {
        Path2D shape;
        for (const auto& entry : FingerRecognizer::SampleGestures::catalogue())
            if (entry.kind == kind) shape = (samples.*entry.make)();
        // recognize() normalises position and size away; the score is 1.0 for a perfect match.
        FingerRecognizer::GestureMatch match = recognizer.recognize(asDrawn(shape, 0.4, 120, 300));
        std::printf("drawn %-28s named %-28s score %.2f\n", shapeName(kind), shapeName(match.kind),
                    match.score);
        right += match.kind == kind;
    }

    // Strokes by hand, in touch order with y up (as the touch manager records them). The caret is
    // in no template, yet it is named: recognize() always gives the closest shape, and the caller
    // decides from the score what counts.
    Path2D line, caret;
    for (int i = 0; i <= 30; ++i) line.emplace_back(100 + 15 * i, 640 + (i % 3));
    for (int i = 0; i <= 20; ++i) caret.emplace_back(300 + 5 * i, 400 + 10 * i);
    for (int i = 1; i <= 20; ++i) caret.emplace_back(400 + 5 * i, 600 - 10 * i);
    for (const Path2D* stroke : {&line, &caret}) {
        FingerRecognizer::GestureMatch match = recognizer.recognize(*stroke);
        std::printf("by hand: named %-28s (kind %d) score %.2f\n", shapeName(match.kind), int(match.kind),
                    match.score);
    }

    // An empty stroke names nothing.
    bool ok = right == 4 && recognizer.recognize({}).kind == INPUT_KIND_UNKNOWN;
    return ok ? 0 : 1;
}
