/*
 * Checks the affine transform and rectangle arithmetic, then the replaceable global clock. Angles
 * are in degrees, and float results are compared with a small tolerance.
 */
#include <gtest/gtest.h>

#include "engine/base/Clock.h"
#include "engine/base/Geometry.h"

using eng::AffineTransform;
using eng::Rect;
using eng::Vec2;

TEST(Geometry, TransformComposesAndInverts) {
    // The rightmost factor acts first: scale, then turn, then move.
    AffineTransform t = AffineTransform::translation(10, 20) * AffineTransform::rotationClockwise(90) *
                        AffineTransform::scaling(2, 2);
    Vec2 p = t.apply(Vec2{1, 0});
    // (1,0) scaled to (2,0), turned clockwise to (0,-2), moved to (10,18).
    EXPECT_NEAR(p.x, 10, 1e-5);
    EXPECT_NEAR(p.y, 18, 1e-5);
    Vec2 back = t.inverse().apply(p);
    EXPECT_NEAR(back.x, 1, 1e-5);
    EXPECT_NEAR(back.y, 0, 1e-5);
}

TEST(Geometry, RectangleTransformGivesAxisAlignedBounds) {
    // The corners of the square land at (0,0), (√2,-√2), (√2,√2) and (2√2,0), so the bounds are
    // 2√2 wide with their middle at √2.
    Rect r = AffineTransform::rotationClockwise(45).apply(Rect{0, 0, 2, 2});
    EXPECT_NEAR(r.size.width, 2 * std::sqrt(2.0f), 1e-5);
    EXPECT_NEAR(r.getMidX(), std::sqrt(2.0f), 1e-5);
    EXPECT_TRUE(Rect(0, 0, 10, 10).containsPoint({10, 10}));
    EXPECT_FALSE(Rect(0, 0, 10, 10).containsPoint({10.01f, 5}));
    EXPECT_EQ(Rect(0, 0, 1, 1).unionWithRect(Rect(2, 3, 1, 1)), Rect(0, 0, 3, 4));
}

TEST(Clock, ManualClockIsInstalledAndAdvancedByHand) {
    eng::ManualClock manual(5'000'000);
    eng::Clock::set(&manual);
    EXPECT_EQ(eng::Clock::get()->nowMicros(), 5'000'000);
    manual.advance(0.25);
    EXPECT_DOUBLE_EQ(eng::Clock::get()->nowSeconds(), 5.25);
    // Passing null brings the system clock back; the manual clock lives on this stack frame and
    // must not stay installed.
    eng::Clock::set(nullptr);
    EXPECT_EQ(eng::Clock::get(), eng::SystemClock::instance());
}
