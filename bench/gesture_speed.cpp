// Speed of one recognition: a 60-point stroke against the 42 built-in templates.
//
//   bench_gesture_speed --benchmark_repetitions=9 --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "gesture/GeometricRecognizer.h"
#include "gesture/SampleGestures.h"

using namespace FingerRecognizer;

namespace {

// A shape's template stroke as a finger would report it: 60 points, slightly off the template.
Path2D sixtyPointStroke(const SampleGestures::Entry& entry) {
    const SampleGestures samples;
    const Path2D path = (samples.*entry.make)();
    GeometricRecognizer r;
    Path2D dense = r.resample(path);  // 128 points along the path
    Path2D stroke;
    for (int i = 0; i < 60; ++i) {
        const Point2D& p = dense[static_cast<size_t>(i * 127 / 59)];
        stroke.emplace_back(p.x + 2.0 * std::sin(i * 0.9), p.y + 2.0 * std::cos(i * 1.3));
    }
    return stroke;
}

const GeometricRecognizer& loadedRecognizer() {
    static const GeometricRecognizer recognizer = [] {
        GeometricRecognizer r;
        r.loadTemplates();
        return r;
    }();
    return recognizer;
}

// Cycles through one stroke of each of the 21 shapes.
void BM_Recognize60PointStroke(benchmark::State& state) {
    const GeometricRecognizer& recognizer = loadedRecognizer();
    std::vector<Path2D> strokes;
    for (const auto& entry : SampleGestures::catalogue()) strokes.push_back(sixtyPointStroke(entry));
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(recognizer.recognize(strokes[i]));
        if (++i == strokes.size()) i = 0;
    }
}
BENCHMARK(BM_Recognize60PointStroke);

// The last shape loaded: every earlier template is measured before the winner is found.
void BM_Recognize60PointStrokeOfTheLastShape(benchmark::State& state) {
    const GeometricRecognizer& recognizer = loadedRecognizer();
    const Path2D stroke = sixtyPointStroke(SampleGestures::catalogue().back());
    for (auto _ : state) benchmark::DoNotOptimize(recognizer.recognize(stroke));
}
BENCHMARK(BM_Recognize60PointStrokeOfTheLastShape);

void BM_Normalize60PointStroke(benchmark::State& state) {
    const GeometricRecognizer& recognizer = loadedRecognizer();
    const Path2D stroke = sixtyPointStroke(SampleGestures::catalogue()[5]);
    for (auto _ : state) benchmark::DoNotOptimize(recognizer.normalizePath(stroke));
}
BENCHMARK(BM_Normalize60PointStroke);

}  // namespace

BENCHMARK_MAIN();
