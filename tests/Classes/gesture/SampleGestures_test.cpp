/*
 * Checks the built-in gesture templates against a table of expected facts. The rows and the
 * catalogue are matched by index: the first test proves that both list the same shapes in the same
 * order, and the other two rely on it. One of those compares exact values such as point count,
 * ends and bounding box, while the other checks loosely that each stroke runs through its main
 * corners in the right order.
 */
#include "gesture/SampleGestures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "gesture/GeometricRecognizer.h"

using namespace FingerRecognizer;

namespace {

// What one template must look like. x0 to x1 and y0 to y1 are the extremes of its bounding box,
// and first holds its opening points, compared exactly. The outline is a coarse path that the
// stroke only has to pass nearby, in order.
struct ShapeRow {
    const char* function;
    E_INPUT_KIND kind;
    size_t count;
    double x0, x1, y0, y1;
    std::vector<Point2D> first;
    Point2D last;
    std::vector<Point2D> outline;
};

// clang-format off
// The fixed facts of every shape, in loading order.
const std::vector<ShapeRow>& shapeTable() {
    // Built once on first use and shared by reference. A new shape needs its row at the same index
    // as its catalogue entry, and the total point count checked further down changes with it.
    static const std::vector<ShapeRow> table = {
        {"getGestureLeftToRightLine", INPUT_KIND_LEFT_TO_RIGHT_LINE, 31, 80, 202, 0, 0,
         {{80, 0}, {81, 0}, {82, 0}}, {202, 0}, {{80, 0}, {202, 0}}},
        {"getGestureUpToDownLine", INPUT_KIND_UP_TO_DOWN_LINE, 21, 0, 0, 0, 20,
         {{0, 0}, {0, 1}, {0, 2}}, {0, 20}, {{0, 0}, {0, 20}}},
        {"getGestureDown", INPUT_KIND_DOWN, 36, 89, 149, 162, 244,
         {{89, 164}, {90, 162}, {92, 162}}, {149, 208}, {{89, 164}, {140, 244}, {149, 208}}},
        {"getGestureUp", INPUT_KIND_UP, 36, 381, 486, 76, 269,
         {{381, 269}, {382, 267}, {383, 267}}, {486, 76}, {{381, 269}, {486, 76}}},
        {"getGestureW", INPUT_KIND_W, 31, 482, 726, 181, 357,
         {{482, 321}, {488, 303}, {495, 280}}, {726, 299},
         {{482, 321}, {541, 201}, {626, 357}, {671, 181}, {726, 299}}},
        {"getGestureM", INPUT_KIND_M, 36, 268, 469, 309, 530,
         {{268, 309}, {268, 310}, {269, 313}}, {469, 377},
         {{268, 309}, {329, 462}, {380, 529}, {469, 377}}},
        {"getGestureN", INPUT_KIND_N, 25, 524, 629, 213, 383,
         {{524, 220}, {525, 225}, {530, 276}}, {629, 379},
         {{524, 220}, {536, 383}, {604, 213}, {629, 379}}},
        {"getGesturePigtail", INPUT_KIND_PIGTAIL, 18, 571, 696, 189, 375,
         {{571, 209}, {594, 219}, {632, 236}}, {694, 189},
         {{571, 209}, {670, 263}, {694, 297}, {670, 375}, {626, 287}, {644, 239}, {694, 189}}},
        {"getGestureG", INPUT_KIND_G, 29, 513, 684, 196, 392,
         {{644, 387}, {640, 387}, {611, 392}}, {639, 258},
         {{644, 387}, {556, 375}, {513, 285}, {536, 226}, {605, 197}, {662, 204}, {684, 270}, {643, 315},
          {604, 301}, {594, 260}, {639, 258}}},
        {"getGesture2Dig", INPUT_KIND_2_DIG, 23, 518, 743, 180, 390,
         {{591, 210}, {605, 257}, {610, 310}}, {661, 180},
         {{591, 210}, {606, 349}, {583, 378}, {534, 386}, {525, 305}, {562, 273}, {649, 254}, {728, 254},
          {743, 286}, {713, 353}, {686, 362}, {661, 313}, {661, 180}}},
        {"getGesture3V", INPUT_KIND_3V, 36, 388, 606, 190, 354,
         {{388, 354}, {392, 343}, {400, 302}}, {606, 241},
         {{388, 354}, {413, 262}, {450, 214}, {469, 214}, {525, 318}, {563, 192}, {606, 241}}},
        {"getGestureDDigit", INPUT_KIND_D_DIGIT, 16, 616, 725, 216, 449,
         {{645, 449}, {710, 375}, {716, 363}}, {725, 448},
         {{645, 449}, {716, 363}, {715, 249}, {673, 216}, {628, 224}, {616, 284}, {641, 367}, {725, 448}}},
        {"getGestureZ", INPUT_KIND_Z, 16, 569, 724, 232, 340,
         {{569, 340}, {571, 340}, {642, 337}}, {717, 232},
         {{569, 340}, {724, 338}, {584, 232}, {717, 232}}},
        {"getGestureC", INPUT_KIND_C, 31, 537, 768, 203, 462,
         {{643, 462}, {637, 462}, {628, 462}}, {734, 431},
         {{643, 462}, {576, 435}, {546, 367}, {546, 244}, {601, 205}, {683, 212}, {737, 250}, {768, 360},
          {734, 431}}},
        {"getGesture3P", INPUT_KIND_3P, 36, 528, 629, 168, 448,
         {{536, 448}, {552, 441}, {565, 434}}, {577, 407},
         {{536, 448}, {590, 383}, {539, 259}, {539, 183}, {604, 168}, {627, 194}, {616, 242}, {529, 322},
          {577, 407}}},
        {"getGesture16", INPUT_KIND_16, 28, 590, 747, 220, 453,
         {{590, 386}, {653, 374}, {662, 374}}, {747, 251},
         {{590, 386}, {662, 374}, {726, 393}, {705, 450}, {676, 452}, {663, 413}, {662, 237}, {642, 220},
          {621, 244}, {629, 290}, {677, 306}, {747, 251}}},
        {"getGesture17", INPUT_KIND_17, 17, 571, 712, 134, 327,
         {{593, 327}, {590, 326}, {571, 289}}, {667, 134},
         {{593, 327}, {571, 289}, {589, 227}, {671, 216}, {711, 249}, {704, 289}, {678, 297}, {657, 264},
          {667, 134}}},
        {"getGesture18", INPUT_KIND_18, 37, 541, 728, 179, 365,
         {{622, 179}, {599, 194}, {596, 195}}, {728, 355},
         {{622, 179}, {554, 237}, {544, 319}, {599, 365}, {681, 328}, {728, 355}}},
        {"getGesture19", INPUT_KIND_19, 30, 433, 603, 198, 443,
         {{495, 443}, {492, 436}, {488, 423}}, {568, 198},
         {{495, 443}, {433, 300}, {602, 343}, {568, 198}}},
        {"getGesture20", INPUT_KIND_20, 38, 402, 522, 179, 307,
         {{402, 184}, {406, 184}, {428, 183}}, {467, 307},
         {{402, 184}, {522, 179}, {474, 260}, {467, 307}}},
        {"getGesture21", INPUT_KIND_21, 31, 458, 702, 185, 354,
         {{458, 185}, {459, 187}, {462, 190}}, {576, 190},
         {{458, 185}, {581, 354}, {702, 199}, {576, 190}}},
    };
    return table;
}
// clang-format on

double distanceToSegment(const Point2D& p, const Point2D& a, const Point2D& b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    double t = len2 > 0.0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(a.x + t * dx - p.x, a.y + t * dy - p.y);
}

}  // namespace

TEST(SampleGestures, CatalogueListsTheShapesInLoadingOrder) {
    const auto catalogue = SampleGestures::catalogue();
    // Must be fatal: the loop indexes both lists with the same i.
    ASSERT_EQ(catalogue.size(), shapeTable().size());
    for (size_t i = 0; i < catalogue.size(); ++i) {
        EXPECT_EQ(catalogue[i].kind, shapeTable()[i].kind) << i;
        EXPECT_STREQ(catalogue[i].function, shapeTable()[i].function) << i;
    }
}

TEST(SampleGestures, EveryStrokeHasItsCountBoxEndsAndWholeCoordinates) {
    const SampleGestures samples;
    size_t total = 0;
    for (size_t i = 0; i < shapeTable().size(); ++i) {
        const ShapeRow& row = shapeTable()[i];
        // Adds the shape's name to any failure in this pass, as the checks themselves show only
        // numbers.
        SCOPED_TRACE(row.function);
        // The catalogue stores member function pointers, so each needs a SampleGestures object to
        // be called on.
        const Path2D path = (samples.*SampleGestures::catalogue()[i].make)();
        total += path.size();
        // Stops the test before the loop below could index past the end of a path that is too
        // short.
        ASSERT_EQ(path.size(), row.count);
        for (size_t k = 0; k < row.first.size(); ++k) EXPECT_EQ(path[k], row.first[k]) << "first point " << k;
        EXPECT_EQ(path.back(), row.last);
        const PathBox box = GeometricRecognizer().boundingBox(path);
        // Exact comparison of doubles works here because the coordinates are small whole numbers,
        // which a double holds exactly, as are their differences and sums.
        EXPECT_EQ(box.x, row.x0);
        EXPECT_EQ(box.x + box.width, row.x1);
        EXPECT_EQ(box.y, row.y0);
        EXPECT_EQ(box.y + box.height, row.y1);
        for (const Point2D& p : path) {
            EXPECT_EQ(p.x, std::round(p.x));
            EXPECT_EQ(p.y, std::round(p.y));
        }
    }
    // The sum of the count column over all 21 rows.
    EXPECT_EQ(total, 602u);
}

TEST(SampleGestures, EveryStrokePassesItsOutlineInOrder) {
    const SampleGestures samples;
    for (size_t i = 0; i < shapeTable().size(); ++i) {
        const ShapeRow& row = shapeTable()[i];
        SCOPED_TRACE(row.function);
        const Path2D path = (samples.*SampleGestures::catalogue()[i].make)();
        // Six percent of the box's longer side, so large and small shapes are judged alike. For
        // the Z, 155 wide and 108 high, that is 9.3 units.
        const double tolerance = 0.06 * std::max(row.x1 - row.x0, row.y1 - row.y0);
        // Each outline point must be passed on a segment at or after the one that passed the
        // previous outline point.
        size_t segment = 0;
        for (const Point2D& o : row.outline) {
            // Writing segment + 1 < size instead of segment < size - 1 keeps the unsigned
            // arithmetic from wrapping on an empty path. If no segment is close enough, the loop
            // stops at the last point and the assertion below reports it.
            while (segment + 1 < path.size() &&
                   distanceToSegment(o, path[segment], path[segment + 1]) > tolerance)
                ++segment;
            ASSERT_LT(segment + 1, path.size()) << "outline point (" << o.x << ", " << o.y << ") not passed";
        }
    }
}
