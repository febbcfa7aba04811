/*
 * Checks the recognizer from whole strokes down to its separate steps: resampling, scaling,
 * rotation and path distance. Tests of the full shape set share one recognizer built on first use,
 * while tests that add templates or change settings build their own, so the shared set stays as
 * loaded. A reference matching loop, put together from the recognizer's public operations,
 * supplies the expected kind and score for a large batch of distorted strokes.
 */
#include "gesture/GeometricRecognizer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <stdexcept>

#include "gesture/SampleGestures.h"

using namespace FingerRecognizer;

namespace {

// Built once, on the first call, then shared. The reference is not const, so a test that added a
// template or changed a setting through it would alter the results of tests that run later.
GeometricRecognizer& loaded() {
    static GeometricRecognizer recognizer = [] {
        GeometricRecognizer r;
        r.loadTemplates();
        return r;
    }();
    return recognizer;
}

Path2D reversed(const Path2D& p) {
    return Path2D(p.rbegin(), p.rend());
}

// The result recognize() must give, computed step by step with the public operations.
GestureMatch referenceRecognize(const GeometricRecognizer& r, const Path2D& points) {
    const Path2D candidate = r.normalizePath(points);
    double best = std::numeric_limits<double>::max();
    int bestIndex = -1;
    for (size_t i = 0; i < r.templates().size(); ++i) {
        const double d = r.distanceAtBestAngle(candidate, r.templates()[i]);
        // Strictly less, so of two equal distances the earlier template stays. A NaN distance also
        // fails the comparison and leaves bestIndex alone.
        if (d < best) {
            best = d;
            bestIndex = static_cast<int>(i);
        }
    }
    if (bestIndex < 0) return {INPUT_KIND_UNKNOWN, 1.0};
    // The divisor is half the diagonal of a 250 by 250 square, 250 * sqrt(2) / 2. A mean distance
    // of 0 scores 1.0, and one of about 17.68 scores 0.9.
    return {r.templates()[bestIndex].kind, 1.0 - best / 176.7766952966369};
}

}  // namespace

TEST(GeometricRecognizer, LoadsFortyTwoTemplatesEachShapeForwardThenReversed) {
    const auto& templates = loaded().templates();
    ASSERT_EQ(templates.size(), 42u);
    // Shape n sits at indices 2n and 2n + 1: templates 40 and 41 both belong to catalogue entry
    // 20. The size assertion above keeps i + 1 in range.
    for (size_t i = 0; i < templates.size(); i += 2) {
        EXPECT_EQ(templates[i].kind, SampleGestures::catalogue()[i / 2].kind);
        EXPECT_EQ(templates[i + 1].kind, templates[i].kind);
        ASSERT_EQ(templates[i].points.size(), 128u);
        EXPECT_EQ(templates[i + 1].points, reversed(templates[i].points));
    }
}

TEST(GeometricRecognizer, EveryTemplateRecognisesItselfInBothDirectionsWithScoreOne) {
    const SampleGestures samples;
    for (const SampleGestures::Entry& entry : SampleGestures::catalogue()) {
        SCOPED_TRACE(entry.function);
        const Path2D path = (samples.*entry.make)();
        for (const Path2D& stroke : {path, reversed(path)}) {
            const GestureMatch m = loaded().recognize(stroke);
            EXPECT_EQ(m.kind, entry.kind);
            EXPECT_NEAR(m.score, 1.0, 1e-9);
        }
    }
}

TEST(GeometricRecognizer, StraightLinesOfAnyLengthAndDirectionAreLines) {
    struct Case {
        Path2D stroke;
        E_INPUT_KIND kind;
    };
    // The second stroke runs right to left yet counts as left to right, because the set also holds
    // the reversed template. The last has gaps of 1, 84 and 1, which resampling has to even out.
    const Case cases[] = {
        {{{10, 50}, {300, 50}}, INPUT_KIND_LEFT_TO_RIGHT_LINE},
        {{{300, 7}, {290, 7}}, INPUT_KIND_LEFT_TO_RIGHT_LINE},
        {{{40, 900}, {40, 20}}, INPUT_KIND_UP_TO_DOWN_LINE},
        {{{0, 0}, {0, 3}}, INPUT_KIND_UP_TO_DOWN_LINE},
        {{{5, 5}, {6, 5}, {90, 5}, {91, 5}}, INPUT_KIND_LEFT_TO_RIGHT_LINE},
    };
    for (const Case& c : cases) {
        const GestureMatch m = loaded().recognize(c.stroke);
        EXPECT_EQ(m.kind, c.kind) << c.stroke.front().x << "," << c.stroke.front().y;
        EXPECT_NEAR(m.score, 1.0, 1e-9);
    }
}

TEST(GeometricRecognizer, DegenerateStrokes) {
    // One point anywhere collapses to the origin: every one-point stroke gives the same answer.
    const GestureMatch a = loaded().recognize({{0, 0}});
    const GestureMatch b = loaded().recognize({{512.5, -40}});
    EXPECT_EQ(a.kind, b.kind);
    EXPECT_EQ(a.score, b.score);
    EXPECT_NE(a.kind, INPUT_KIND_UNKNOWN);

    // Several identical points have no length: nothing can be compared.
    for (const Path2D& stroke : {Path2D{{3, 4}, {3, 4}}, Path2D(5, Point2D(100, 100))}) {
        const GestureMatch m = loaded().recognize(stroke);
        EXPECT_EQ(m.kind, INPUT_KIND_UNKNOWN);
        // UNKNOWN comes with the full score of 1.0, so a score means nothing until the kind has
        // been checked.
        EXPECT_EQ(m.score, 1.0);
    }

    // An empty stroke is answered, not crashed on.
    EXPECT_EQ(loaded().recognize({}).kind, INPUT_KIND_UNKNOWN);
}

TEST(GeometricRecognizer, EmptySetAnswersUnknownAndHasNoTemplateToGive) {
    GeometricRecognizer empty;
    const GestureMatch m = empty.recognize({{0, 0}, {10, 10}});
    EXPECT_EQ(m.kind, INPUT_KIND_UNKNOWN);
    EXPECT_EQ(m.score, 1.0);
    EXPECT_THROW(empty.getTemplate(INPUT_KIND_Z), std::out_of_range);
}

TEST(GeometricRecognizer, BothDirectionsAddTwoTemplatesAndMatchEitherEnd) {
    GeometricRecognizer r;
    const Path2D ell = {{0, 100}, {0, 0}, {60, 0}};
    EXPECT_EQ(r.addTemplate(INPUT_KIND_17, ell, true), 0);
    EXPECT_EQ(r.addTemplate(INPUT_KIND_18, {{0, 0}, {50, 100}, {100, 0}}, false), 0);
    // The stroke added with true gives a forward and a reversed template, the one added with false
    // gives one: 2 + 1 = 3.
    ASSERT_EQ(r.templates().size(), 3u);
    EXPECT_EQ(r.recognize(ell).kind, INPUT_KIND_17);
    EXPECT_EQ(r.recognize(reversed(ell)).kind, INPUT_KIND_17);
    EXPECT_NEAR(r.recognize(reversed(ell)).score, 1.0, 1e-9);
}

TEST(GeometricRecognizer, EqualDistancesGoToTheTemplateAddedFirst) {
    GeometricRecognizer r;
    const Path2D vee = {{0, 100}, {50, 0}, {100, 100}};
    r.addTemplate(INPUT_KIND_W, vee, false);
    r.addTemplate(INPUT_KIND_M, vee, false);
    EXPECT_EQ(r.recognize(vee).kind, INPUT_KIND_W);
    EXPECT_EQ(r.recognize({{0, 0}, {10, 0}}).kind, INPUT_KIND_W);
}

TEST(GeometricRecognizer, GetTemplateGivesTheFirstOfItsKindElseTheFirst) {
    GeometricRecognizer r;
    r.addTemplate(INPUT_KIND_Z, {{0, 0}, {10, 0}}, false);
    r.addTemplate(INPUT_KIND_C, {{0, 0}, {0, 10}}, true);
    // Index 0 is Z, 1 is C forward and 2 is C reversed, so the forward one is returned. G was not
    // added and falls back to index 0.
    EXPECT_EQ(r.getTemplate(INPUT_KIND_C).points, r.templates()[1].points);
    EXPECT_EQ(r.getTemplate(INPUT_KIND_G).kind, INPUT_KIND_Z);
}

TEST(GeometricRecognizer, RecognizeEqualsTheStepByStepResultExactly) {
    const SampleGestures samples;
    // Strokes near, between and far from the templates, including ones that are decided late.
    std::vector<Path2D> strokes;
    for (const SampleGestures::Entry& entry : SampleGestures::catalogue()) {
        for (double wobble : {9.0, 30.0, 80.0}) {
            Path2D p = (samples.*entry.make)();
            // sin() gives a repeatable distortion. The first point stays put, as sin(0) is 0; with
            // wobble 9 the second moves by about 8.9.
            for (size_t i = 0; i < p.size(); ++i) p[i].y += wobble * std::sin(i * 1.7);
            strokes.push_back(p);
            strokes.push_back(reversed(p));
        }
    }
    // Half of one shape and half of the next: far from everything.
    const auto catalogue = SampleGestures::catalogue();
    for (size_t k = 0; k + 1 < catalogue.size(); ++k) {
        Path2D a = (samples.*catalogue[k].make)(), b = (samples.*catalogue[k + 1].make)();
        Path2D mixed(a.begin(), a.begin() + static_cast<long>(a.size() / 2));
        mixed.insert(mixed.end(), b.begin() + static_cast<long>(b.size() / 2), b.end());
        strokes.push_back(mixed);
    }
    strokes.push_back({{0, 0}, {100, 100}, {0, 100}, {100, 0}});
    strokes.push_back({{7, 7}});
    for (const Path2D& stroke : strokes) {
        const GestureMatch expected = referenceRecognize(loaded(), stroke);
        const GestureMatch m = loaded().recognize(stroke);
        EXPECT_EQ(m.kind, expected.kind);
        // No tolerance: any shortcut in recognize() has to keep both the winner and the last bit
        // of its score.
        EXPECT_EQ(m.score, expected.score);
    }
}

TEST(GeometricRecognizer, ScoreFallsByTheMeanDistanceOverHalfTheSquareDiagonal) {
    GeometricRecognizer r;
    r.addTemplate(INPUT_KIND_Z, {{0, 0}, {250, 0}}, false);
    // A vertical line against a horizontal one: the mean distance of the paired points.
    const Path2D vertical = {{0, 0}, {0, 250}};
    const double d = r.pathDistance(r.normalizePath(vertical), r.templates()[0].points);
    EXPECT_GT(d, 0.0);
    EXPECT_DOUBLE_EQ(r.recognize(vertical).score, 1.0 - d / 176.7766952966369);
}

TEST(GeometricRecognizer, ResampleGivesEquallySpacedPointsAndNeverMoreThan128) {
    const GeometricRecognizer r;
    const Path2D line = r.resample({{0, 0}, {127, 0}});
    ASSERT_EQ(line.size(), 128u);
    for (size_t i = 0; i < line.size(); ++i) EXPECT_NEAR(line[i].x, static_cast<double>(i), 1e-9);

    EXPECT_EQ(r.resample({{4, 4}}).size(), 1u);

    // A step far below the coordinates' precision cannot advance the walk; it must still end.
    const Path2D tiny = {{1e6, 1e6}, {1e6 + 1e-9, 1e6}};
    // The step is about 1e-9 / 127, or 8e-12, while neighbouring doubles near 1e6 are about
    // 1.2e-10 apart, so adding it changes nothing.
    EXPECT_EQ(r.resample(tiny).size(), 128u);
    const GestureMatch m = loaded().recognize(tiny);
    EXPECT_GE(m.kind, INPUT_KIND_UP_TO_DOWN_LINE);
}

TEST(GeometricRecognizer, ScaleIsUniformAndKeepsTheAspect) {
    const GeometricRecognizer r;
    // The longer side sets the factor for both axes: 250 / 100 = 2.5, so the 100 by 50 box becomes
    // 250 by 125.
    const PathBox box = r.boundingBox(r.scaleToSquare({{10, 10}, {110, 60}}));
    EXPECT_DOUBLE_EQ(box.width, 250.0);
    EXPECT_DOUBLE_EQ(box.height, 125.0);
    const Path2D point = r.scaleToSquare({{30, 40}});
    EXPECT_EQ(point[0].x, 0.0);
    EXPECT_EQ(point[0].y, 0.0);
}

TEST(GeometricRecognizer, RotationInvarianceMatchesARotatedStroke) {
    GeometricRecognizer r;
    r.setRotationInvariance(true);
    const Path2D ell = {{0, 100}, {0, 0}, {60, 0}};
    const Path2D vee = {{0, 100}, {50, 0}, {100, 100}};
    r.addTemplate(INPUT_KIND_17, ell, false);
    r.addTemplate(INPUT_KIND_W, vee, false);
    const Path2D turned = r.rotateBy(ell, std::numbers::pi / 6);
    const GestureMatch m = r.recognize(turned);
    EXPECT_EQ(m.kind, INPUT_KIND_17);
    // 0.995 leaves room for a mean distance of about 0.88, which is 0.005 * 176.78.
    EXPECT_GT(m.score, 0.995);  // up to the 2-degree search precision
}
