/*
 * Turns a shape kind into a list of touch points that looks hand-drawn. HandStroke::make() looks
 * up the outline and hands it to a StrokeMaker, which makes a dense curve of it, distorts that
 * along its length, samples it at even times under an uneven speed, and finally stretches, turns
 * and jitters the samples. The random choices come from the one generator in HandStroke, so
 * adding, removing or reordering a draw changes the later strokes and decisions of the same seed.
 */
#include "autoplay/HandStroke.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace autoplay {

using FingerRecognizer::Path2D;
using FingerRecognizer::Point2D;

// Box-Muller: two uniform draws give one value of mean 0 and deviation 1. The lower bound on u
// keeps the logarithm finite and the result within about 7.4 either way.
double HandStroke::normal() {
    const double u = uniform(1e-12, 1.0), v = uniform(0.0, 1.0);
    return std::sqrt(-2.0 * std::log(u)) * std::cos(2.0 * std::numbers::pi * v);
}

namespace {

// How a hand reads each shape's outline: the points it aims for and where it turns sharply.
struct Outline {
    E_INPUT_KIND kind;
    const char* name;
    // Needs one corner flag per point, since hermite() indexes both lists together.
    std::vector<Point2D> points;
    std::vector<bool> corner;  // per point; the ends count as stops anyway
};

// clang-format off
const std::vector<Outline>& outlines() {
    // The shapes differ widely in scale, which does no harm because StrokeMaker measures its
    // distortions against the size of the curve.
    const bool C = true, S = false;
    static const std::vector<Outline> table = {
        {INPUT_KIND_LEFT_TO_RIGHT_LINE, "line -", {{80, 0}, {202, 0}}, {C, C}},
        {INPUT_KIND_UP_TO_DOWN_LINE, "line |", {{0, 0}, {0, 20}}, {C, C}},
        {INPUT_KIND_DOWN, "down", {{89, 164}, {140, 244}, {149, 208}}, {C, C, C}},
        {INPUT_KIND_UP, "up", {{381, 269}, {486, 76}}, {C, C}},
        {INPUT_KIND_W, "W", {{482, 321}, {541, 201}, {626, 357}, {671, 181}, {726, 299}}, {C, S, C, S, C}},
        {INPUT_KIND_M, "M", {{268, 309}, {329, 462}, {380, 529}, {469, 377}}, {C, S, S, C}},
        {INPUT_KIND_N, "N", {{524, 220}, {536, 383}, {604, 213}, {629, 379}}, {C, C, C, C}},
        {INPUT_KIND_PIGTAIL, "pigtail",
         {{571, 209}, {670, 263}, {694, 297}, {670, 375}, {626, 287}, {644, 239}, {694, 189}},
         {C, S, S, S, S, S, C}},
        {INPUT_KIND_G, "G",
         {{644, 387}, {556, 375}, {513, 285}, {536, 226}, {605, 197}, {662, 204}, {684, 270}, {643, 315},
          {604, 301}, {594, 260}, {639, 258}},
         {C, S, S, S, S, S, S, S, S, S, C}},
        {INPUT_KIND_2_DIG, "2dig",
         {{591, 210}, {606, 349}, {583, 378}, {534, 386}, {525, 305}, {562, 273}, {649, 254}, {728, 254},
          {743, 286}, {713, 353}, {686, 362}, {661, 313}, {661, 180}},
         {C, S, S, S, S, S, S, S, S, S, S, S, C}},
        {INPUT_KIND_3V, "3V",
         {{388, 354}, {413, 262}, {450, 214}, {469, 214}, {525, 318}, {563, 192}, {606, 241}},
         {C, S, S, S, C, S, C}},
        {INPUT_KIND_D_DIGIT, "d",
         {{645, 449}, {716, 363}, {715, 249}, {673, 216}, {628, 224}, {616, 284}, {641, 367}, {725, 448}},
         {C, S, S, S, S, S, S, C}},
        {INPUT_KIND_Z, "Z", {{569, 340}, {724, 338}, {584, 232}, {717, 232}}, {C, C, C, C}},
        {INPUT_KIND_C, "C",
         {{643, 462}, {576, 435}, {546, 367}, {546, 244}, {601, 205}, {683, 212}, {737, 250}, {768, 360},
          {734, 431}},
         {C, S, S, S, S, S, S, S, C}},
        {INPUT_KIND_3P, "8",
         {{536, 448}, {590, 383}, {539, 259}, {539, 183}, {604, 168}, {627, 194}, {616, 242}, {529, 322},
          {577, 407}},
         {C, S, S, S, S, S, S, S, C}},
        {INPUT_KIND_16, "16",
         {{590, 386}, {662, 374}, {726, 393}, {705, 450}, {676, 452}, {663, 413}, {662, 237}, {642, 220},
          {621, 244}, {629, 290}, {677, 306}, {747, 251}},
         {C, S, S, S, S, S, S, S, S, S, S, C}},
        {INPUT_KIND_17, "17",
         {{593, 327}, {571, 289}, {589, 227}, {671, 216}, {711, 249}, {704, 289}, {678, 297}, {657, 264},
          {667, 134}},
         {C, S, S, S, S, S, S, S, C}},
        {INPUT_KIND_18, "18", {{622, 179}, {554, 237}, {544, 319}, {599, 365}, {681, 328}, {728, 355}},
         {C, S, S, S, S, C}},
        {INPUT_KIND_19, "19", {{495, 443}, {433, 300}, {602, 343}, {568, 198}}, {C, C, C, C}},
        {INPUT_KIND_20, "20", {{402, 184}, {522, 179}, {474, 260}, {467, 307}}, {C, C, S, C}},
        {INPUT_KIND_21, "21", {{458, 185}, {581, 354}, {702, 199}, {576, 190}}, {C, C, C, C}},
    };
    return table;
}
// clang-format on

Point2D lerp(const Point2D& a, const Point2D& b, double t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

double dist(const Point2D& a, const Point2D& b) {
    return std::hypot(b.x - a.x, b.y - a.y);
}

// A dense curve through the points: cubic Hermite with chord-length tangents, zero at corners.
Path2D hermite(const std::vector<Point2D>& p, const std::vector<bool>& corner, int steps) {
    const size_t n = p.size();
    std::vector<double> t(n, 0.0);
    // The parameter grows by the distance between points. The tiny minimum keeps coincident points
    // from giving an interval of zero, which is divided by below.
    for (size_t i = 1; i < n; ++i) t[i] = t[i - 1] + std::max(1e-9, dist(p[i - 1], p[i]));
    std::vector<Point2D> m(n);
    for (size_t i = 1; i + 1 < n; ++i) {
        if (corner[i]) continue;
        // The tangent at a smooth point runs from its previous to its next neighbour, per unit of
        // the parameter, so the curve passes through without a kink.
        const double dt = t[i + 1] - t[i - 1];
        m[i] = {(p[i + 1].x - p[i - 1].x) / dt, (p[i + 1].y - p[i - 1].y) / dt};
    }
    Path2D out{p[0]};
    for (size_t i = 0; i + 1 < n; ++i) {
        const double h = t[i + 1] - t[i];
        // Starts at 1 because the point at 0 is already there as the end of the span before. Five
        // points at 40 steps give 1 + 4 * 40 = 161.
        for (int k = 1; k <= steps; ++k) {
            const double u = static_cast<double>(k) / steps, u2 = u * u, u3 = u2 * u;
            const double h00 = 2 * u3 - 3 * u2 + 1, h10 = u3 - 2 * u2 + u, h01 = -2 * u3 + 3 * u2,
                         h11 = u3 - u2;
            // Tangents are per unit of the parameter, hence the factor h. At u = 1 only h01 is
            // left, with value 1, so the curve meets the outline's points.
            out.push_back({h00 * p[i].x + h10 * h * m[i].x + h01 * p[i + 1].x + h11 * h * m[i + 1].x,
                           h00 * p[i].y + h10 * h * m[i].y + h01 * p[i + 1].y + h11 * h * m[i + 1].y});
        }
    }
    return out;
}

// Running distance from the start: the first entry is 0 and the last the whole length.
std::vector<double> arcLengths(const Path2D& p) {
    std::vector<double> s(p.size(), 0.0);
    for (size_t i = 1; i < p.size(); ++i) s[i] = s[i - 1] + dist(p[i - 1], p[i]);
    return s;
}

// Moving average over a window of `radius` units of arc length: rounds corners like a hand.
Path2D smoothAlong(const Path2D& p, double radius) {
    if (radius <= 0.0) return p;
    const std::vector<double> s = arcLengths(p);
    Path2D out(p.size());
    // Both window edges only move forward, because the half-width never changes faster than the
    // position itself. On a path 100 long with radius 6, the point at 2 averages 0 to 4 and the
    // point at 50 averages 44 to 56.
    size_t lo = 0, hi = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        // The window shrinks near the ends so that the ends stay where they are.
        const double r = std::min({radius, s[i], s.back() - s[i]});
        while (s[lo] < s[i] - r) ++lo;
        while (hi + 1 < p.size() && s[hi + 1] <= s[i] + r) ++hi;
        double x = 0, y = 0;
        for (size_t k = lo; k <= hi; ++k) x += p[k].x, y += p[k].y;
        const double n = static_cast<double>(hi - lo + 1);
        out[i] = {x / n, y / n};
    }
    return out;
}

struct StrokeMaker {
    HandStroke& rng;
    // Scales the amounts of rounding, hook length, wobble, stretch, rotation and jitter. The
    // direction, the chance of a hook, the speed and the number of events do not depend on it, so
    // even 0 gives unevenly spaced points.
    double sloppy = 1.0;

    Path2D make(const Outline& o) {
        constexpr int kSteps = 40;
        Path2D ideal = hermite(o.points, o.corner, kSteps);
        // The box is measured on the undistorted curve and serves twice: its longer side is the
        // unit for the distortions, and its centre is the pivot for stretch and rotation at the
        // end.
        double x0 = 1e300, x1 = -1e300, y0 = 1e300, y1 = -1e300;
        for (const auto& q : ideal)
            x0 = std::min(x0, q.x), x1 = std::max(x1, q.x), y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
        // The longer side, so that a straight line with no height or width still has a size. At
        // size 200 and sloppy 1 the rounding radius below is 0 to 12.
        const double size = std::max(x1 - x0, y1 - y0);

        // Corners from sharp to well rounded.
        ideal = smoothAlong(ideal, size * sloppy * rng.uniform(0.0, 0.06));
        // Reversed before the hooks go on, so that start and end below mean those of the stroke as
        // drawn.
        if (rng.chance(0.5)) std::reverse(ideal.begin(), ideal.end());

        // A hook where the finger lands or an overshoot or flick where it lifts.
        if (rng.chance(0.25)) ideal = withHook(ideal, size, true);
        if (rng.chance(0.25)) ideal = withHook(ideal, size, false);

        // Slow wobble across the path, a few percent of the size.
        const std::vector<double> s = arcLengths(ideal);
        // Measured after the hooks, which add points and length. The timing below uses the same
        // distances; the wobble moves points but keeps their number, so the indexes still match.
        const double total = s.back();
        const double wobble = size * sloppy * rng.uniform(0.0, 0.035);
        // Separate frequencies and phases for x and y, between half a wave and two and a half over
        // the stroke.
        const double f1 = rng.uniform(0.5, 2.5), f2 = rng.uniform(0.5, 2.5);
        const double ph1 = rng.uniform(0, 6.3), ph2 = rng.uniform(0, 6.3);
        Path2D wobbly(ideal.size());
        for (size_t i = 0; i < ideal.size(); ++i) {
            const double u = total > 0 ? s[i] / total : 0.0;
            wobbly[i] = {ideal[i].x + wobble * std::sin(2 * std::numbers::pi * f1 * u + ph1),
                         ideal[i].y + wobble * std::sin(2 * std::numbers::pi * f2 * u + ph2)};
        }

        // Uneven speed: slow at the ends, varying along the way; one point per touch event.
        const int events = static_cast<int>(rng.uniform(18, 75));
        const double va = rng.uniform(0.0, 0.5), vf = rng.uniform(0.5, 3.0), vp = rng.uniform(0, 6.3);
        // Time at each curve point: the length of each piece divided by the speed there. Slow
        // stretches take more time and so receive more of the evenly timed samples.
        std::vector<double> time(wobbly.size(), 0.0);
        for (size_t i = 1; i < wobbly.size(); ++i) {
            const double u = total > 0 ? s[i] / total : 0.0;
            // Speed starts at 0.35 and reaches its full value at 0.1625 of the way, since 0.35 + 4
            // * 0.1625 = 1, then falls the same way before the end. With the variation it stays
            // above 0.35 * 0.5 = 0.175, clear of the floor of 0.05 used in the division.
            const double ends = std::min(1.0, 0.35 + 4.0 * std::min(u, 1.0 - u));
            const double v = ends * (1.0 + va * std::sin(2 * std::numbers::pi * vf * u + vp));
            time[i] = time[i - 1] + (s[i] - s[i - 1]) / std::max(0.05, v);
        }
        Path2D stroke;
        // Carried over between samples, as the target times only rise. The search stops at the
        // last piece, so j + 1 stays a valid index; this needs a curve of at least two points.
        size_t j = 0;
        for (int k = 0; k < events; ++k) {
            // With 21 events over a time of 100 the targets are 0, 5, 10 up to 100, so both ends
            // of the path are hit. There are at least 18 events, so the divisor cannot be zero.
            const double target = time.back() * k / (events - 1);
            while (j + 2 < time.size() && time[j + 1] < target) ++j;
            const double span = time[j + 1] - time[j];
            const double f = span > 0 ? std::clamp((target - time[j]) / span, 0.0, 1.0) : 0.0;
            stroke.push_back(lerp(wobbly[j], wobbly[j + 1], f));
        }

        // Stretch, rotation and jitter about the centre.
        const double sx = 1.0 + sloppy * rng.uniform(-0.2, 0.2), sy = 1.0 + sloppy * rng.uniform(-0.2, 0.2);
        // At sloppy 1, up to 12 degrees either way, converted to radians.
        const double angle = sloppy * rng.uniform(-12.0, 12.0) * std::numbers::pi / 180.0;
        const double cx = 0.5 * (x0 + x1), cy = 0.5 * (y0 + y1);
        const double jitter = size * sloppy * rng.uniform(0.0, 0.012);
        const double c = std::cos(angle), sn = std::sin(angle);
        for (auto& q : stroke) {
            // Offsets are stretched first and then rotated. They are taken before q is
            // overwritten, since both new coordinates need both old ones.
            const double dx = (q.x - cx) * sx, dy = (q.y - cy) * sy;
            // Jitter is added after the rotation, drawn separately for x and y.
            q = {cx + dx * c - dy * sn + jitter * rng.normal(),
                 cy + dx * sn + dy * c + jitter * rng.normal()};
        }
        return stroke;
    }

    Path2D withHook(const Path2D& p, double size, bool atStart) {
        // For the start the path is turned round, extended at its end and turned back, so one
        // piece of code serves both ends.
        Path2D path = atStart ? Path2D(p.rbegin(), p.rend()) : p;  // work at the end
        const Point2D end = path.back();
        // Walks back to a point at least 5% of the size away, so the heading reflects the last
        // stretch and not one tiny step. On a shorter path it stops at the first point.
        size_t k = path.size() - 1;
        while (k > 0 && dist(path[k], end) < size * 0.05) --k;
        const double heading = std::atan2(end.y - path[k].y, end.x - path[k].x);
        // An overshoot keeps the heading; a hook turns away sharply.
        const double turn =
            rng.chance(0.5) ? rng.uniform(-0.3, 0.3) : rng.uniform(1.6, 2.8) * (rng.chance(0.5) ? 1 : -1);
        // At size 200 and sloppy 1 this is 6 to 16 units, laid down in eight equal steps.
        const double length = size * sloppy * rng.uniform(0.03, 0.08);
        for (int i = 1; i <= 8; ++i) {
            // The turn builds up evenly: a turn of 1.6 adds 0.2 radians per step, which bends the
            // hook instead of breaking it off at an angle.
            const double a = heading + turn * i / 8.0;
            const Point2D& last = path.back();
            path.push_back({last.x + length / 8 * std::cos(a), last.y + length / 8 * std::sin(a)});
        }
        if (atStart) std::reverse(path.begin(), path.end());
        return path;
    }
};

}  // namespace

Path2D HandStroke::make(int kind, double distortion) {
    for (const Outline& o : outlines()) {
        if (o.kind != kind) continue;
        // Passes this object as the generator, so a stroke also advances the sequence that
        // uniform(), chance() and between() draw from. A kind without an outline draws nothing.
        StrokeMaker maker{*this, distortion};
        return maker.make(o);
    }
    return {};
}

}  // namespace autoplay
