/*
 * Checks the nine anchor points that VisibleRect derives from the visible part of the design area,
 * and that the rectangle is measured once and then kept until reset. A stub view with a cropping
 * resolution policy gives a visible area that differs from the design area, so an anchor computed
 * from the wrong one fails. Changing the policy afterwards shows the kept value first and the new
 * one after a reset.
 */
#include "ui/VisibleRect.h"

#include "engine/core/core.h"
#include "engine/director/director.h"
#include "tests/Classes/ui/UiTest.h"

namespace {

class VisibleRectTest : public uitest::UiTest {};

TEST_F(VisibleRectTest, AnchorsLieOnTheVisiblePartOfTheDesignArea) {
    // A wider surface with the design area cropped top and bottom: 720 x 1200 visible from y = 40.
    gftest::StubGLView* view = gftest::StubGLView::create(1440, 2400);
    // NO_BORDER takes the larger of the scales 1440 / 720 = 2 and 2400 / 1280 = 1.875. At scale 2
    // the surface shows 2400 / 2 = 1200 units of height, and the 80 left over are cropped evenly,
    // 40 at each end.
    view->setDesignResolutionSize(720, 1280, eng::ResolutionPolicy::NO_BORDER);
    director()->setOpenGLView(view);

    EXPECT_EQ(VisibleRect::getVisibleRect(), eng::Rect(0, 40, 720, 1200));
    struct Case {
        const char* name;
        eng::Vec2 (*anchor)();
        eng::Vec2 expected;
    } cases[] = {
        {"left", VisibleRect::left, {0, 640}},
        {"right", VisibleRect::right, {720, 640}},
        {"top", VisibleRect::top, {360, 1240}},
        {"bottom", VisibleRect::bottom, {360, 40}},
        {"center", VisibleRect::center, {360, 640}},
        {"leftTop", VisibleRect::leftTop, {0, 1240}},
        {"rightTop", VisibleRect::rightTop, {720, 1240}},
        {"leftBottom", VisibleRect::leftBottom, {0, 40}},
        {"rightBottom", VisibleRect::rightBottom, {720, 40}},
    };
    for (const Case& c : cases) EXPECT_EQ(c.anchor(), c.expected) << c.name;

    // Taken once and kept.
    view->setDesignResolutionSize(720, 1280, eng::ResolutionPolicy::SHOW_ALL);
    // SHOW_ALL makes the whole 1280 visible, yet the top stays at 40 + 1200 = 1240 until the reset
    // below.
    EXPECT_EQ(VisibleRect::top(), eng::Vec2(360, 1240));
    VisibleRect::reset();
    EXPECT_EQ(VisibleRect::top(), eng::Vec2(360, 1280));
}

}  // namespace
