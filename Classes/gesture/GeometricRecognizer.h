#pragma once
// A $1-style unistroke recogniser: it names a drawn stroke by the closest of its template strokes.
//
// Every path is resampled to 128 equally spaced points, optionally rotated to its indicative angle,
// scaled uniformly so that the longer side of its box is 250, and centred on its centroid. The
// candidate's mean point-to-point distance to each template (minimised over a small rotation when
// rotation invariance is on) picks the template; ties go to the template added first.
//
//   Point2D, Path2D         points and paths (drawing order)
//   GestureTemplate         a kind and its normalised path
//   GestureMatch            the result of recognize(): a kind and a score (1.0 = perfect)
//   GeometricRecognizer     the template set, recognize(), and the geometry steps, usable alone
//
// Not thread-safe; the game calls it on the game-loop thread only.

#include <cstddef>
#include <vector>

#include "gesture/InputKind.h"

namespace FingerRecognizer {

struct Point2D {
    double x = 0.0;
    double y = 0.0;

    Point2D() = default;
    Point2D(double x, double y) : x(x), y(y) {}
    bool operator==(const Point2D&) const = default;
};

// A path in drawing order.
using Path2D = std::vector<Point2D>;

struct GestureTemplate {
    E_INPUT_KIND kind = INPUT_KIND_UNKNOWN;
    Path2D points;  // normalised: 128 points, centred, longer box side 250
};

struct GestureMatch {
    E_INPUT_KIND kind = INPUT_KIND_UNKNOWN;
    double score = 1.0;
};

// The smallest coordinates and the extent of a path.
struct PathBox {
    double x = 0.0;
    double y = 0.0;
    double width = 0.0;
    double height = 0.0;
};

class GeometricRecognizer {
public:
    GeometricRecognizer();

    // Off by default and in the game. Affects how later candidates and templates are normalised and
    // widens the rotation search to +-45 degrees; templates added earlier keep their normalisation.
    void setRotationInvariance(bool on);
    bool rotationInvariant() const { return rotationInvariant_; }

    // Normalises the path and appends it as a template of this kind; with bothDirections, also
    // appends the same normalised path reversed. Always returns 0.
    int addTemplate(E_INPUT_KIND kind, const Path2D& points, bool bothDirections);

    // Appends the 21 built-in shapes, each in both directions (42 templates).
    void loadTemplates();

    // The closest template's kind and the score 1 - meanDistance / halfSquareDiagonal (negative when
    // far off). INPUT_KIND_UNKNOWN with score 1.0 when the set is empty, the path is empty, or no
    // distance could be compared (a zero-length path of several points).
    GestureMatch recognize(const Path2D& points) const;

    // A copy of the first template of this kind, else of the first template.
    // Throws std::out_of_range when the set is empty.
    GestureTemplate getTemplate(E_INPUT_KIND kind) const;

    // The templates in the order added.
    const std::vector<GestureTemplate>& templates() const { return templates_; }

    // Geometry steps. Paths go in by const reference and come out as new paths.
    Path2D normalizePath(const Path2D& points) const;
    // 128 equally spaced points along the path (one point for a one-point path).
    Path2D resample(const Path2D& points) const;
    Path2D rotateToZero(const Path2D& points) const;
    Path2D rotateBy(const Path2D& points, double angle) const;
    Path2D scaleToSquare(const Path2D& points) const;
    Path2D translateToOrigin(const Path2D& points) const;
    double distanceAtBestAngle(const Path2D& points, const GestureTemplate& aTemplate) const;
    double distanceAtAngle(const Path2D& points, const GestureTemplate& aTemplate, double angle) const;
    // Mean distance of point i of a to point i of b, over the shorter of the two.
    double pathDistance(const Path2D& a, const Path2D& b) const;
    double pathLength(const Path2D& points) const;
    double getDistance(const Point2D& a, const Point2D& b) const;
    PathBox boundingBox(const Path2D& points) const;
    Point2D centroid(const Path2D& points) const;

private:
    double indicativeAngle(const Path2D& points) const;  // first point to centroid
    // The template closest to the candidate on every 8th point.
    size_t likelyWinner(const Path2D& candidate) const;
    void rotateInPlace(Path2D& points, double angle) const;
    void scaleInPlace(Path2D& points) const;
    void translateInPlace(Path2D& points) const;

    double halfSquareDiagonal_;   // 0.5 * sqrt(250^2 + 250^2)
    double searchHalfRange_;      // radians; 0 while rotation invariance is off
    double searchPrecision_;      // 2 degrees
    double goldenSectionFactor_;  // 0.5 * (sqrt(5) - 1)
    int resampleCount_;           // 128
    int squareSide_;              // 250
    bool rotationInvariant_;
    std::vector<GestureTemplate> templates_;
};

}  // namespace FingerRecognizer
