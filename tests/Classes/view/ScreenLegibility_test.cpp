// Every text of every screen, as drawn on the 720 x 1280 surface: its colour against the pixels
// behind its box (the frame drawn again without it) reaches a contrast of 4.5:1 (3:1 for text of
// 24 px and more), its capitals are at least 14 px high, and a floating notice never crosses a
// button over its whole rise.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "ScreensTest.h"
#include "game/Battle.h"
#include "game/PlayerInfo.h"
#include "ui/TopLayer.h"

namespace {

double channel(uint8_t c) {
    const double s = c / 255.0;
    return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
}

double luminance(uint8_t r, uint8_t g, uint8_t b) {
    return 0.2126 * channel(r) + 0.7152 * channel(g) + 0.0722 * channel(b);
}

double contrast(double a, double b) {
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

TEST(ContrastFormula, MatchesTheKnownRatios) {
    EXPECT_NEAR(contrast(luminance(0, 0, 0), luminance(255, 255, 255)), 21.0, 1e-9);
    EXPECT_NEAR(contrast(luminance(119, 119, 119), luminance(255, 255, 255)), 4.48, 0.01);
    EXPECT_NEAR(contrast(luminance(255, 0, 0), luminance(255, 255, 255)), 4.0, 0.01);
}

void visibleLabels(eng::Node* node, std::vector<eng::LabelTTF*>& out) {
    if (!node->isVisible()) return;
    if (auto* label = dynamic_cast<eng::LabelTTF*>(node); label && !label->getString().empty())
        out.push_back(label);
    for (eng::Node* child : node->getChildren()) visibleLabels(child, out);
}

void buttonBoxes(eng::Node* node, const eng::Node* skip, std::vector<eng::Rect>& out) {
    if (!node->isVisible() || node == skip) return;
    if (auto* screen = dynamic_cast<CustomerLayer*>(node)) screen->addPressableBoxes(out);
    if (auto* item = dynamic_cast<eng::MenuItem*>(node))
        out.push_back(item->nodeToWorldTransform().apply(eng::Rect(eng::Vec2(), item->getContentSize())));
    for (eng::Node* child : node->getChildren()) buttonBoxes(child, skip, out);
}

eng::Rect worldBox(eng::Node* node) {
    return node->nodeToWorldTransform().apply(eng::Rect(eng::Vec2(), node->getContentSize()));
}

float worldScale(eng::Node* node) {
    float s = 1;
    for (eng::Node* n = node; n; n = n->getParent()) s *= std::fabs(n->getScaleY());
    return s;
}

class ScreenLegibilityTest : public screenstest::ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        startGame();
        renderFrame();
        capRatio_ = measureCapRatio();
    }

    // The height of a capital H as a share of the font size, measured on the surface.
    double measureCapRatio() {
        auto* label = eng::LabelTTF::create("H", "", 100);
        auto* black = eng::LayerColor::create(eng::Color4B(0, 0, 0, 255));
        black->addChild(label);
        label->setPosition({360, 640});
        director()->getRunningScene()->addChild(black, 1000);
        renderFrame();
        int rows = 0;
        for (int y = 500; y < 780; ++y) {
            bool ink = false;
            for (int x = 280; x < 440 && !ink; ++x) ink = pixel(x, y).r > 128;
            rows += ink;
        }
        black->removeFromParentAndCleanup(true);
        return rows / 100.0;
    }

    // Checks every visible text of the scene; `where` names the screen in failures.
    void checkTexts(const std::string& where) {
        // The texts of the top screen and the notices: what lies below a dimmed backdrop is
        // dimmed with it on purpose.
        std::vector<eng::LabelTTF*> labels;
        auto open = screens();
        ASSERT_FALSE(open.empty()) << where;
        visibleLabels(open.back(), labels);
        visibleLabels(controller()->getTopLayer(), labels);
        ASSERT_FALSE(labels.empty()) << where;
        for (eng::LabelTTF* label : labels) {
            const float size = label->getFontSize() * worldScale(label);
            const double cap = size * capRatio_;
            EXPECT_GE(cap, 14.0) << where << ": \"" << label->getString() << "\" has capitals " << cap
                                 << " px high";

            const eng::Rect box = worldBox(label);
            label->setVisible(false);
            renderFrame();
            label->setVisible(true);
            const eng::Color3B c = label->getColor();
            const double text = luminance(c.r, c.g, c.b);
            std::vector<double> ratios;
            const int x0 = std::max(0, int(std::ceil(box.getMinX()))), x1 = std::min(720, int(box.getMaxX()));
            const int y0 = std::max(0, int(std::ceil(box.getMinY()))),
                      y1 = std::min(1280, int(box.getMaxY()));
            for (int y = y0; y < y1; ++y) {
                for (int x = x0; x < x1; ++x) {
                    eng::Color4B p = pixel(x, y);
                    ratios.push_back(contrast(text, luminance(p.r, p.g, p.b)));
                }
            }
            ASSERT_FALSE(ratios.empty()) << where << ": \"" << label->getString() << "\" lies off the screen";
            // Nineteen pixels of twenty behind the text: a stray edge of a picture may be worse.
            std::sort(ratios.begin(), ratios.end());
            const double worst = ratios[ratios.size() / 20];
            const double needed = size >= 24 ? 3.0 : 4.5;
            EXPECT_GE(worst, needed) << where << ": \"" << label->getString() << "\" (" << int(c.r) << ","
                                     << int(c.g) << "," << int(c.b) << ") at " << box.getMinX() << ","
                                     << box.getMinY() << " reaches only " << worst << ":1";
        }
    }

    // Queues a notice and follows it over its rise: it never crosses a button, and it reads.
    void checkNotice(const std::string& where) {
        TopLayer* top = controller()->getTopLayer();
        ASSERT_NE(top, nullptr);
        top->addShowPiao("Get 30 Gold", 0);
        advanceFrames(1);
        std::vector<eng::Rect> buttons;
        buttonBoxes(director()->getRunningScene(), top, buttons);
        std::vector<eng::Node*> parts(top->getChildren().begin(), top->getChildren().end());
        ASSERT_FALSE(parts.empty()) << where;
        for (int step = 0; step <= 4; ++step) {
            for (eng::Node* part : parts) {
                const eng::Rect box = worldBox(part);
                for (const eng::Rect& b : buttons) {
                    EXPECT_FALSE(box.intersectsRect(b))
                        << where << ": the notice at " << box.getMinY() << ".." << box.getMaxY()
                        << " crosses a button at " << b.getMinX() << "," << b.getMinY() << " " << b.size.width
                        << "x" << b.size.height;
                }
            }
            if (step == 0) checkTexts(where + " with a notice");
            advanceSeconds(0.45);
        }
        advanceSeconds(0.5);
    }

    double capRatio_ = 0;
};

}  // namespace

TEST_F(ScreenLegibilityTest, HomeShopAndTutorial) {
    PlayerInfo::getInstance()->curMoney = 10;
    HomeView* home = top<HomeView>();
    ASSERT_NE(home, nullptr);
    checkNotice("home");

    ASSERT_TRUE(press(home, HomeView::kTagTutorial));
    advanceSeconds(1);
    checkNotice("tutorial");
    pressBack();
    advanceSeconds(1);

    ASSERT_TRUE(press(top<HomeView>(), HomeView::kTagShop));
    advanceSeconds(1);
    ASSERT_NE(top<ShopView>(), nullptr);
    checkTexts("shop");
    checkNotice("shop");
}

TEST_F(ScreenLegibilityTest, PurchaseBattlePauseAndGameOver) {
    PlayerInfo::getInstance()->curMoney = 120;
    PlayerInfo::getInstance()->maxScore = 4210;
    ASSERT_TRUE(press(top<HomeView>(), HomeView::kTagPlay));
    advanceSeconds(1);
    BuyItemView* buy = top<BuyItemView>();
    ASSERT_NE(buy, nullptr);
    checkTexts("purchase");
    checkNotice("purchase");

    ASSERT_TRUE(press(buy, BuyItemView::kTagStart));
    advanceSeconds(1);
    auto* battle = dynamic_cast<GameLayer*>(Battle::running());
    ASSERT_NE(battle, nullptr);
    checkTexts("battle");
    checkNotice("battle");

    battle->pauseGameAll(true);
    advanceSeconds(1);
    ASSERT_NE(top<PauseView>(), nullptr);
    checkTexts("pause");
    checkNotice("pause");
    ASSERT_TRUE(press(top<PauseView>(), PauseView::kTagResume));
    advanceSeconds(1);

    battle->gameOver();
    advanceSeconds(1);
    ASSERT_NE(top<OverView>(), nullptr);
    checkTexts("game over");
    checkNotice("game over");
}
