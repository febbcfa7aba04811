#include "gesture/GeometricRecognizer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <stdexcept>

// The vector paths work on pairs of doubles: SSE2 on x86-64, NEON on AArch64 (32-bit arm's NEON
// has no double lanes, so it takes the scalar path). Each gives the scalar path's bits.
#if defined(__SSE2__)
#include <emmintrin.h>
#elif defined(__aarch64__) && defined(__ARM_NEON)
#include <arm_neon.h>
#define GF_RECOGNIZER_NEON 1
#endif

#include "gesture/SampleGestures.h"

namespace FingerRecognizer {

namespace {

constexpr double kLargest = std::numeric_limits<double>::max();

inline double distance(const Point2D& a, const Point2D& b) {
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    return std::sqrt(dx * dx + dy * dy);
}

// Adds the distances of the point pairs [i, i + count) to `sum`, in order. Two pairs share one
// vector square root where the machine has one; the sum is the same as adding one by one.
inline double addDistances(const Point2D* a, const Point2D* b, size_t i, size_t count, double sum) {
    const size_t end = i + count;
#if defined(__SSE2__)
    static_assert(sizeof(Point2D) == 2 * sizeof(double));
    for (; i + 1 < end; i += 2) {
        const __m128d d0 = _mm_sub_pd(_mm_loadu_pd(&b[i].x), _mm_loadu_pd(&a[i].x));
        const __m128d d1 = _mm_sub_pd(_mm_loadu_pd(&b[i + 1].x), _mm_loadu_pd(&a[i + 1].x));
        const __m128d sq0 = _mm_mul_pd(d0, d0), sq1 = _mm_mul_pd(d1, d1);
        // (dx0^2 + dy0^2, dx1^2 + dy1^2)
        const __m128d r = _mm_sqrt_pd(_mm_add_pd(_mm_unpacklo_pd(sq0, sq1), _mm_unpackhi_pd(sq0, sq1)));
        sum += _mm_cvtsd_f64(r);
        sum += _mm_cvtsd_f64(_mm_unpackhi_pd(r, r));
    }
#elif defined(GF_RECOGNIZER_NEON)
    static_assert(sizeof(Point2D) == 2 * sizeof(double));
    for (; i + 1 < end; i += 2) {
        const float64x2_t d0 = vsubq_f64(vld1q_f64(&b[i].x), vld1q_f64(&a[i].x));
        const float64x2_t d1 = vsubq_f64(vld1q_f64(&b[i + 1].x), vld1q_f64(&a[i + 1].x));
        const float64x2_t sq0 = vmulq_f64(d0, d0), sq1 = vmulq_f64(d1, d1);
        // (dx0^2 + dy0^2, dx1^2 + dy1^2)
        const float64x2_t r = vsqrtq_f64(vaddq_f64(vzip1q_f64(sq0, sq1), vzip2q_f64(sq0, sq1)));
        sum += vgetq_lane_f64(r, 0);
        sum += vgetq_lane_f64(r, 1);
    }
#endif
    for (; i < end; ++i) sum += distance(a[i], b[i]);
    return sum;
}

// pathDistance over n point pairs, giving up (with +infinity) as soon as the running mean shows the
// result cannot come out below `bound`: the terms are non-negative, so the sum never shrinks.
// Whenever the result is below `bound` it is bit-identical to pathDistance.
double boundedPathDistance(const Point2D* a, const Point2D* b, size_t n, double bound) {
    // The bound is tested once per eight pairs, at most 16 times for 128 points, which keeps the
    // division out of the inner loop.
    constexpr size_t kBlock = 8;
    const double count = static_cast<double>(n);
    double sum = 0.0;
    for (size_t i = 0; i < n; i += kBlock) {
        sum = addDistances(a, b, i, std::min(kBlock, n - i), sum);
        // With 128 pairs and a bound of 10, the walk stops once the sum reaches 1280. Equality
        // stops too, since a tie is not below the bound.
        if (sum / count >= bound) return std::numeric_limits<double>::infinity();
    }
    return sum / count;
}

}  // namespace

// The half diagonal of a 250 by 250 square is about 176.8 and serves as the distance that scores
// 0. The search precision is 2 degrees in radians, and the golden section factor is about 0.618.
// The side in the diagonal must match squareSide_, or the scores shift.
GeometricRecognizer::GeometricRecognizer()
    : halfSquareDiagonal_(0.5 * std::sqrt(250.0 * 250.0 + 250.0 * 250.0)),
      searchHalfRange_(0.0),
      searchPrecision_(std::numbers::pi / 90.0),
      goldenSectionFactor_(0.5 * (std::sqrt(5.0) - 1.0)),
      resampleCount_(128),
      squareSide_(250),
      rotationInvariant_(false) {
    setRotationInvariance(false);
}

// Turning it on searches 45 degrees to either side. Call it before adding templates: those already
// stored keep the normalisation of the old setting, while new strokes would follow the new one.
void GeometricRecognizer::setRotationInvariance(bool on) {
    rotationInvariant_ = on;
    searchHalfRange_ = on ? std::numbers::pi / 4.0 : 0.0;
}

int GeometricRecognizer::addTemplate(E_INPUT_KIND kind, const Path2D& points, bool bothDirections) {
    GestureTemplate t{kind, normalizePath(points)};
    if (bothDirections) {
        // The reversed copy lets a shape be drawn from either end. It is built before t is moved
        // away, and it needs no new scaling or centring because neither depends on point order.
        GestureTemplate reversed{kind, Path2D(t.points.rbegin(), t.points.rend())};
        templates_.push_back(std::move(t));
        templates_.push_back(std::move(reversed));
    } else {
        templates_.push_back(std::move(t));
    }
    return 0;
}

void GeometricRecognizer::loadTemplates() {
    const SampleGestures samples;
    for (const SampleGestures::Entry& entry : SampleGestures::catalogue()) {
        addTemplate(entry.kind, (samples.*entry.make)(), true);
    }
}

GestureMatch GeometricRecognizer::recognize(const Path2D& points) const {
    // Also guards the code below: likelyWinner() returns an index that is used directly, and the
    // centroid divides by the number of points.
    if (templates_.empty() || points.empty()) return {INPUT_KIND_UNKNOWN, 1.0};

    Path2D candidate = normalizePath(points);
    // Without a rotation search both golden-section probes sit at angle 0 and the search loop never
    // runs, so each template costs one path distance against the candidate rotated by 0, which is
    // the same for every template.
    const bool searchRotation = searchHalfRange_ != 0.0;
    // Even a rotation by 0 subtracts and adds the centroid, which can round the coordinates.
    // Leaving it out could change the last bits of the distances.
    if (!searchRotation) rotateInPlace(candidate, 0.0);

    // A likely winner, measured first, lets every template stop early from the start. Templates
    // before it still win a tie with it, so they stop only when strictly worse.
    size_t guess = templates_.size();
    // During a rotation search the guess stays one past the last index and is not used.
    double guessDistance = kLargest;
    if (!searchRotation) {
        guess = likelyWinner(candidate);
        const Path2D& g = templates_[guess].points;
        guessDistance = boundedPathDistance(candidate.data(), g.data(), std::min(candidate.size(), g.size()),
                                            std::numeric_limits<double>::infinity());
    }
    // The next double above the guess's distance. An earlier template with exactly that distance
    // stays below this bound, so it is measured in full and wins the tie.
    const double beforeGuessBound = std::nextafter(guessDistance, std::numeric_limits<double>::infinity());

    double best = kLargest;
    int bestIndex = -1;
    for (size_t i = 0; i < templates_.size(); ++i) {
        const GestureTemplate& t = templates_[i];
        double d;
        if (searchRotation) {
            d = distanceAtBestAngle(candidate, t);
        } else if (i == guess) {
            d = guessDistance;
        } else {
            // Later templates must beat the best so far strictly, and the guess is already in it
            // by then. A template that gives up returns infinity and fails the test below.
            const double bound = i < guess ? std::min(best, beforeGuessBound) : best;
            const size_t n = std::min(candidate.size(), t.points.size());
            d = boundedPathDistance(candidate.data(), t.points.data(), n, bound);
        }
        // The strict comparison lets the earliest template win a tie.
        if (d < best) {
            best = d;
            bestIndex = static_cast<int>(i);
        }
    }
    if (bestIndex < 0) return {INPUT_KIND_UNKNOWN, 1.0};
    // A mean distance of 17.68 gives about 1 - 0.1 = 0.9, and a perfect match gives 1. The score
    // falls below 0 when the mean distance exceeds the half diagonal.
    return {templates_[bestIndex].kind, 1.0 - best / halfSquareDiagonal_};
}

size_t GeometricRecognizer::likelyWinner(const Path2D& candidate) const {
    // Every sixteenth point, squared distances: only a guess, which the exact search then confirms.
    constexpr size_t kStride = 16;
    size_t winner = 0;
    double least = std::numeric_limits<double>::infinity();
    for (size_t k = 0; k < templates_.size(); ++k) {
        const Path2D& t = templates_[k].points;
        const size_t n = std::min(candidate.size(), t.size());
#if defined(__SSE2__)
        __m128d acc = _mm_setzero_pd();
        for (size_t i = 0; i < n; i += kStride) {
            const __m128d d = _mm_sub_pd(_mm_loadu_pd(&t[i].x), _mm_loadu_pd(&candidate[i].x));
            acc = _mm_add_pd(acc, _mm_mul_pd(d, d));
        }
        const double sum = _mm_cvtsd_f64(acc) + _mm_cvtsd_f64(_mm_unpackhi_pd(acc, acc));
#elif defined(GF_RECOGNIZER_NEON)
        float64x2_t acc = vdupq_n_f64(0.0);
        for (size_t i = 0; i < n; i += kStride) {
            const float64x2_t d = vsubq_f64(vld1q_f64(&t[i].x), vld1q_f64(&candidate[i].x));
            acc = vaddq_f64(acc, vmulq_f64(d, d));
        }
        const double sum = vgetq_lane_f64(acc, 0) + vgetq_lane_f64(acc, 1);
#else
        double sum = 0.0;
        for (size_t i = 0; i < n; i += kStride) {
            const double dx = t[i].x - candidate[i].x, dy = t[i].y - candidate[i].y;
            sum += dx * dx + dy * dy;
        }
#endif
        if (sum < least) {
            least = sum;
            winner = k;
        }
    }
    return winner;
}

// Returns a copy of the first template added with this kind, which is the forward one. An unknown
// kind falls back to the first template of all, and at() throws std::out_of_range when there are
// none.
GestureTemplate GeometricRecognizer::getTemplate(E_INPUT_KIND kind) const {
    for (const GestureTemplate& t : templates_) {
        if (t.kind == kind) return t;
    }
    return templates_.at(0);
}

// The order matters. Rotation changes the bounding box, so it precedes scaling, and scaling about
// the origin moves the centroid, so centring comes last.
Path2D GeometricRecognizer::normalizePath(const Path2D& points) const {
    Path2D p = resample(points);
    if (rotationInvariant_) rotateInPlace(p, -indicativeAngle(p));
    scaleInPlace(p);
    translateInPlace(p);
    return p;
}

Path2D GeometricRecognizer::resample(const Path2D& points) const {
    Path2D out;
    if (points.empty()) return out;
    const size_t n = static_cast<size_t>(resampleCount_);
    // The input's segment lengths, summed in order as pathLength does; the walk below reuses each
    // one while it measures from the segment's own start (the same operands, the same value).
    std::vector<double> segment(points.size());
    double length = 0.0;
    for (size_t i = 1; i < points.size(); ++i) {
        segment[i] = distance(points[i - 1], points[i]);
        length += segment[i];
    }
    const double interval = length / static_cast<double>(n - 1);
    out.resize(n);
    Point2D* emit = out.data();
    Point2D* const last = out.data() + n;
    *emit++ = points[0];
    double walked = 0.0;
    // `from` is the point the walk measures from: the previous input point, or the point just
    // emitted, which stands in for inserting it into the input before the current point.
    Point2D from = points[0];
    bool fromInput = true;
    size_t i = 1;
    // Rounding can ask for a 129th point; the output stops at 128.
    while (i < points.size() && emit != last) {
        const Point2D& to = points[i];
        const double d = fromInput ? segment[i] : distance(from, to);
        if (walked + d >= interval) {
            const double f = (interval - walked) / d;
            const Point2D q(from.x + f * (to.x - from.x), from.y + f * (to.y - from.y));
            *emit++ = q;
            from = q;
            fromInput = false;
            walked = 0.0;
        } else {
            walked += d;
            from = to;
            fromInput = true;
            ++i;
        }
    }
    size_t count = static_cast<size_t>(emit - out.data());
    if (count == n - 1) out[count++] = points.back();
    out.resize(count);
    return out;
}

// The direction from the first point to the centroid; rotating by its negative turns that
// direction onto the positive x axis. The path must not be empty.
double GeometricRecognizer::indicativeAngle(const Path2D& points) const {
    const Point2D c = centroid(points);
    return std::atan2(c.y - points[0].y, c.x - points[0].x);
}

Path2D GeometricRecognizer::rotateToZero(const Path2D& points) const {
    Path2D p = points;
    if (!p.empty()) rotateInPlace(p, -indicativeAngle(p));
    return p;
}

Path2D GeometricRecognizer::rotateBy(const Path2D& points, double angle) const {
    Path2D p = points;
    rotateInPlace(p, angle);
    return p;
}

Path2D GeometricRecognizer::scaleToSquare(const Path2D& points) const {
    Path2D p = points;
    scaleInPlace(p);
    return p;
}

Path2D GeometricRecognizer::translateToOrigin(const Path2D& points) const {
    Path2D p = points;
    translateInPlace(p);
    return p;
}

void GeometricRecognizer::rotateInPlace(Path2D& points, double angle) const {
    const Point2D c = centroid(points);
    if (angle == 0.0) {
        // cos 0 = 1 and sin 0 = 0 exactly: dx * 1 - dy * 0 is dx and dx * 0 + dy * 1 is dy, so
        // the turn leaves (dx + c.x, dy + c.y), which need not be the point itself.
        for (Point2D& p : points) p = {(p.x - c.x) + c.x, (p.y - c.y) + c.y};
        return;
    }
    const double cosA = std::cos(angle);
    const double sinA = std::sin(angle);
    for (Point2D& p : points) {
        const double dx = p.x - c.x;
        const double dy = p.y - c.y;
        p = {dx * cosA - dy * sinA + c.x, dx * sinA + dy * cosA + c.y};
    }
}

void GeometricRecognizer::scaleInPlace(Path2D& points) const {
    const PathBox box = boundingBox(points);
    const double side = static_cast<double>(squareSide_);
    // A factor of 0 marks a direction without extent and avoids dividing by zero. A vertical line
    // is then scaled by its height alone; if both are 0, the points collapse onto the origin.
    const double sx = box.width != 0.0 ? side / box.width : 0.0;
    const double sy = box.height != 0.0 ? side / box.height : 0.0;
    double s;
    if (sx == 0.0) {
        s = sy;
    } else if (sy == 0.0) {
        s = sx;
    } else {
        // The smaller factor fits the longer side to the square and keeps the proportions: a 100
        // by 50 box has factors 2.5 and 5, takes 2.5 and becomes 250 by 125.
        s = sx > sy ? sy : sx;
    }
    // Multiplied as they stand, not from the box corner: the translation follows.
    for (Point2D& p : points) p = {p.x * s, p.y * s};
}

void GeometricRecognizer::translateInPlace(Path2D& points) const {
    const Point2D c = centroid(points);
    for (Point2D& p : points) p = {p.x - c.x, p.y - c.y};
}

// Golden-section search for the rotation with the least distance. Each round keeps about 0.618 of
// the range, so going from 90 degrees to under 2 takes 8 rounds. It finds the true minimum only if
// the distance has a single dip in the range.
double GeometricRecognizer::distanceAtBestAngle(const Path2D& points, const GestureTemplate& t) const {
    const double phi = goldenSectionFactor_;
    double a = -searchHalfRange_;
    double b = searchHalfRange_;
    double x1 = phi * a + (1.0 - phi) * b;
    double f1 = distanceAtAngle(points, t, x1);
    double x2 = (1.0 - phi) * a + phi * b;
    double f2 = distanceAtAngle(points, t, x2);
    while (std::fabs(b - a) > searchPrecision_) {
        if (f1 < f2) {
            // The minimum lies left of x2, so the range ends there. The old x1 falls where the new
            // x2 belongs, so its distance is reused and each round measures only one new angle.
            b = x2;
            x2 = x1;
            f2 = f1;
            x1 = phi * a + (1.0 - phi) * b;
            f1 = distanceAtAngle(points, t, x1);
        } else {
            a = x1;
            x1 = x2;
            f1 = f2;
            x2 = (1.0 - phi) * a + phi * b;
            f2 = distanceAtAngle(points, t, x2);
        }
    }
    return f2 < f1 ? f2 : f1;
}

// Rotates a copy, so the candidate stays unchanged for the next angle and template.
double GeometricRecognizer::distanceAtAngle(const Path2D& points, const GestureTemplate& t,
                                            double angle) const {
    return pathDistance(rotateBy(points, angle), t.points);
}

double GeometricRecognizer::pathDistance(const Path2D& a, const Path2D& b) const {
    // Pairs beyond the shorter path are ignored. Both paths need at least one point, as the sum is
    // divided by the number of pairs.
    const size_t n = std::min(a.size(), b.size());
    return addDistances(a.data(), b.data(), 0, n, 0.0) / static_cast<double>(n);
}

double GeometricRecognizer::pathLength(const Path2D& points) const {
    double length = 0.0;
    // Starts at the second point, so an empty or one-point path has length 0.
    for (size_t i = 1; i < points.size(); ++i) length += distance(points[i - 1], points[i]);
    return length;
}

double GeometricRecognizer::getDistance(const Point2D& a, const Point2D& b) const {
    return distance(a, b);
}

PathBox GeometricRecognizer::boundingBox(const Path2D& points) const {
    // The limits start inside out, so the first point replaces all four.
    double minX = kLargest, minY = kLargest, maxX = -kLargest, maxY = -kLargest;
    for (const Point2D& p : points) {
        if (p.x < minX) minX = p.x;
        if (p.x > maxX) maxX = p.x;
        if (p.y < minY) minY = p.y;
        if (p.y > maxY) maxY = p.y;
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

// The mean of the points, not of the line through them, so closely spaced points would pull it;
// resampling first evens that out. The path must not be empty.
Point2D GeometricRecognizer::centroid(const Path2D& points) const {
    double sx = 0.0, sy = 0.0;
    for (const Point2D& p : points) {
        sx += p.x;
        sy += p.y;
    }
    const double n = static_cast<double>(points.size());
    return {sx / n, sy / n};
}

}  // namespace FingerRecognizer
