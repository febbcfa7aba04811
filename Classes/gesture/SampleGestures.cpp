/*
 * Turns the built-in stroke tables into paths and lists them for loading. The raw coordinates come
 * from an include placed inside the unnamed namespace, so those arrays are private to this source.
 * Each getter passes one array through toPath, and kCatalogue ties a kind to the name and address
 * of its getter. A caller can therefore walk catalogue() and build each stroke through the member
 * pointer, without naming the shapes itself.
 */
#include "gesture/SampleGestures.h"

#include <cstdint>

namespace FingerRecognizer {

namespace {

#include "gesture/SampleGestureStrokes.inc"

// N is deduced from the array, so a stroke may have any number of points and no separate count has
// to be kept in step with the data.
template <size_t N>
Path2D toPath(const int16_t (&points)[N][2]) {
    Path2D path;
    path.reserve(N);
    // Index 0 is x and index 1 is y; every int16_t value converts to double exactly.
    for (const auto& p : points) path.emplace_back(p[0], p[1]);
    return path;
}

// clang-format off
constexpr SampleGestures::Entry kCatalogue[] = {
    {INPUT_KIND_LEFT_TO_RIGHT_LINE, "getGestureLeftToRightLine", &SampleGestures::getGestureLeftToRightLine},
    {INPUT_KIND_UP_TO_DOWN_LINE, "getGestureUpToDownLine", &SampleGestures::getGestureUpToDownLine},
    {INPUT_KIND_DOWN, "getGestureDown", &SampleGestures::getGestureDown},
    {INPUT_KIND_UP, "getGestureUp", &SampleGestures::getGestureUp},
    {INPUT_KIND_W, "getGestureW", &SampleGestures::getGestureW},
    {INPUT_KIND_M, "getGestureM", &SampleGestures::getGestureM},
    {INPUT_KIND_N, "getGestureN", &SampleGestures::getGestureN},
    {INPUT_KIND_PIGTAIL, "getGesturePigtail", &SampleGestures::getGesturePigtail},
    {INPUT_KIND_G, "getGestureG", &SampleGestures::getGestureG},
    {INPUT_KIND_2_DIG, "getGesture2Dig", &SampleGestures::getGesture2Dig},
    {INPUT_KIND_3V, "getGesture3V", &SampleGestures::getGesture3V},
    {INPUT_KIND_D_DIGIT, "getGestureDDigit", &SampleGestures::getGestureDDigit},
    {INPUT_KIND_Z, "getGestureZ", &SampleGestures::getGestureZ},
    {INPUT_KIND_C, "getGestureC", &SampleGestures::getGestureC},
    {INPUT_KIND_3P, "getGesture3P", &SampleGestures::getGesture3P},
    {INPUT_KIND_16, "getGesture16", &SampleGestures::getGesture16},
    {INPUT_KIND_17, "getGesture17", &SampleGestures::getGesture17},
    {INPUT_KIND_18, "getGesture18", &SampleGestures::getGesture18},
    {INPUT_KIND_19, "getGesture19", &SampleGestures::getGesture19},
    {INPUT_KIND_20, "getGesture20", &SampleGestures::getGesture20},
    {INPUT_KIND_21, "getGesture21", &SampleGestures::getGesture21},
};

}  // namespace

// The span points at a constant with static storage, so it stays valid for the whole run. Row
// order matters: the left-to-right line comes first although its kind number, 3, is higher than
// the 2 of the vertical line. Kinds 2 to 22 each appear once.
std::span<const SampleGestures::Entry> SampleGestures::catalogue() { return kCatalogue; }

// The getters use no object state and return a new path on each call, so a caller may change its
// copy without affecting later calls.
Path2D SampleGestures::getGestureLeftToRightLine() const { return toPath(kLeftToRightLine); }
Path2D SampleGestures::getGestureUpToDownLine() const { return toPath(kUpToDownLine); }
Path2D SampleGestures::getGestureDown() const { return toPath(kDown); }
Path2D SampleGestures::getGestureUp() const { return toPath(kUp); }
Path2D SampleGestures::getGestureW() const { return toPath(kW); }
Path2D SampleGestures::getGestureM() const { return toPath(kM); }
Path2D SampleGestures::getGestureN() const { return toPath(kN); }
Path2D SampleGestures::getGesturePigtail() const { return toPath(kPigtail); }
Path2D SampleGestures::getGestureG() const { return toPath(kG); }
Path2D SampleGestures::getGesture2Dig() const { return toPath(k2Dig); }
Path2D SampleGestures::getGesture3V() const { return toPath(k3V); }
Path2D SampleGestures::getGestureDDigit() const { return toPath(kDDigit); }
Path2D SampleGestures::getGestureZ() const { return toPath(kZ); }
Path2D SampleGestures::getGestureC() const { return toPath(kC); }
Path2D SampleGestures::getGesture3P() const { return toPath(k3P); }
Path2D SampleGestures::getGesture16() const { return toPath(k16); }
Path2D SampleGestures::getGesture17() const { return toPath(k17); }
Path2D SampleGestures::getGesture18() const { return toPath(k18); }
Path2D SampleGestures::getGesture19() const { return toPath(k19); }
Path2D SampleGestures::getGesture20() const { return toPath(k20); }
Path2D SampleGestures::getGesture21() const { return toPath(k21); }
// clang-format on

}  // namespace FingerRecognizer
