// Every text of every screen in each of the ten languages, as drawn on the 720 x 1280 surface: its
// colour against the pixels behind its box (the frame drawn again without it) reaches a contrast
// of 4.5:1 (3:1 for text of 24 px and more), its capitals are at least 14 px high, it fits its box
// (inside the screen and its card, clear of the other texts and of buttons it does not sit on), and
// a floating notice never crosses a button over its whole rise.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "ScreensTest.h"
#include "game/Battle.h"
#include "game/PlayerInfo.h"
#include "i18n/I18nManager.h"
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

bool inside(const eng::Rect& inner, const eng::Rect& outer) {
    constexpr float kSlack = 1;
    return inner.getMinX() >= outer.getMinX() - kSlack && inner.getMaxX() <= outer.getMaxX() + kSlack &&
           inner.getMinY() >= outer.getMinY() - kSlack && inner.getMaxY() <= outer.getMaxY() + kSlack;
}

class ScreenLegibilityTest : public screenstest::ScreensTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        oak::I18nManager::reset();
        ASSERT_TRUE(setDefaultLanguage(GetParam()));
        startGame();
        // Frames are drawn only where pixels are read (drawnFrame).
        director()->setDrawHook([](eng::Scene*) {});
        advanceFrames(1);
        capRatio_ = measureCapRatio();
    }

    // One frame drawn and read back.
    void drawnFrame() {
        director()->installRendererDrawHook();
        renderFrame();
        director()->setDrawHook([](eng::Scene*) {});
    }

    // The height of a capital H as a share of the font size, measured on the surface.
    double measureCapRatio() {
        auto* label = eng::LabelTTF::create("H", "", 100);
        auto* black = eng::LayerColor::create(eng::Color4B(0, 0, 0, 255));
        black->addChild(label);
        label->setPosition({360, 640});
        director()->getRunningScene()->addChild(black, 1000);
        drawnFrame();
        int rows = 0;
        for (int y = 500; y < 780; ++y) {
            bool ink = false;
            for (int x = 280; x < 440 && !ink; ++x) ink = pixel(x, y).r > 128;
            rows += ink;
        }
        black->removeFromParentAndCleanup(true);
        return rows / 100.0;
    }

    // Checks every visible text of the top screen; `where` names the screen in failures. What lies
    // below a dimmed backdrop is dimmed with it on purpose and not checked.
    void checkTexts(const std::string& where) {
        std::vector<eng::LabelTTF*> labels;
        auto open = screens();
        ASSERT_FALSE(open.empty()) << where;
        visibleLabels(open.back(), labels);
        ASSERT_FALSE(labels.empty()) << where;
        checkFit(where, labels);
        checkReadable(where, labels);
    }

    // Size and contrast of the texts, against the frame drawn once without any of them.
    void checkReadable(const std::string& where, const std::vector<eng::LabelTTF*>& labels) {
        for (eng::LabelTTF* label : labels) label->setVisible(false);
        drawnFrame();
        for (eng::LabelTTF* label : labels) label->setVisible(true);
        for (eng::LabelTTF* label : labels) {
            const float size = label->getFontSize() * worldScale(label);
            const double cap = size * capRatio_;
            EXPECT_GE(cap, 14.0) << where << ": \"" << label->getString() << "\" has capitals " << cap
                                 << " px high";

            const eng::Rect box = worldBox(label);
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
        std::string text = getLocalizedString("GET_FREE_GOLD_NUM", "Get %d Gold");
        if (auto at = text.find("%d"); at != std::string::npos) text.replace(at, 2, "30");
        top->addShowPiao(text, 0);
        advanceFrames(1);
        std::vector<eng::Rect> buttons;
        buttonBoxes(director()->getRunningScene(), top, buttons);
        std::vector<eng::Node*> parts(top->getChildren().begin(), top->getChildren().end());
        ASSERT_FALSE(parts.empty()) << where;
        std::vector<eng::LabelTTF*> notices;
        visibleLabels(top, notices);
        checkReadable(where + ", the notice", notices);
        // The rise is a straight move up by 80: the sweep is the box at the start and 80 higher.
        for (eng::Node* part : parts) {
            eng::Rect box = worldBox(part);
            box.size.height += 80;
            for (const eng::Rect& b : buttons) {
                EXPECT_FALSE(box.intersectsRect(b))
                    << where << ": the notice sweeping " << box.getMinY() << ".." << box.getMaxY()
                    << " crosses a button at " << b.getMinX() << "," << b.getMinY() << " " << b.size.width
                    << "x" << b.size.height;
            }
        }
        top->removeAllChildrenWithCleanup(true);
    }

    void TearDown() override {
        oak::I18nManager::reset();
        setDefaultLanguage(0);
        ScreensTest::TearDown();
    }

    // Each text fits its place: on the screen, inside the card it belongs to, clear of the other
    // texts, and either inside a button or clear of it.
    void checkFit(const std::string& where, const std::vector<eng::LabelTTF*>& labels) {
        std::vector<eng::Rect> buttons;
        buttonBoxes(director()->getRunningScene(), controller()->getTopLayer(), buttons);
        const eng::Rect screen(0, 0, 720, 1280);
        for (size_t i = 0; i < labels.size(); ++i) {
            eng::LabelTTF* label = labels[i];
            const eng::Rect box = worldBox(label);
            const std::string what = where + ": \"" + label->getString() + "\"";
            EXPECT_TRUE(inside(box, screen)) << what << " runs off the screen";
            eng::Node* card = label->getParent();
            if (card && card->getContentSize().width > 0 && card->getContentSize().width < 720) {
                EXPECT_TRUE(inside(box, worldBox(card)))
                    << what << " is " << box.size.width << " wide, its card " << card->getContentSize().width;
            }
            for (size_t j = i + 1; j < labels.size(); ++j)
                EXPECT_FALSE(box.intersectsRect(worldBox(labels[j])))
                    << what << " overlaps \"" << labels[j]->getString() << "\"";
            for (const eng::Rect& b : buttons)
                EXPECT_TRUE(!box.intersectsRect(b) || inside(box, b)) << what << " sticks out of a button";
        }
    }

    double capRatio_ = 0;
};

}  // namespace

TEST_P(ScreenLegibilityTest, HomeShopAndTutorial) {
    PlayerInfo::getInstance()->curMoney = 10;
    HomeView* home = top<HomeView>();
    ASSERT_NE(home, nullptr);
    checkNotice("home");

    ASSERT_TRUE(press(home, HomeView::kTagTutorial));
    advanceSeconds(0.5);
    checkNotice("tutorial");
    pressBack();
    advanceSeconds(0.5);

    // The shop opens below a notice risen on the home screen: the notice moves clear of it.
    controller()->getTopLayer()->addShowPiao("+30", 0);
    advanceFrames(2);
    ASSERT_TRUE(press(top<HomeView>(), HomeView::kTagShop));
    advanceSeconds(0.5);
    ASSERT_NE(top<ShopView>(), nullptr);
    {
        TopLayer* notices = controller()->getTopLayer();
        std::vector<eng::Rect> buttons;
        buttonBoxes(director()->getRunningScene(), notices, buttons);
        ASSERT_FALSE(notices->getChildren().empty());
        for (eng::Node* part : notices->getChildren()) {
            for (const eng::Rect& b : buttons) EXPECT_FALSE(worldBox(part).intersectsRect(b));
        }
        notices->removeAllChildrenWithCleanup(true);
    }
    checkTexts("shop");
    checkNotice("shop");
}

TEST_P(ScreenLegibilityTest, PurchaseBattlePauseAndGameOver) {
    PlayerInfo::getInstance()->curMoney = 120;
    PlayerInfo::getInstance()->maxScore = 4210;
    ASSERT_TRUE(press(top<HomeView>(), HomeView::kTagPlay));
    advanceSeconds(0.5);
    BuyItemView* buy = top<BuyItemView>();
    ASSERT_NE(buy, nullptr);
    checkTexts("purchase");
    checkNotice("purchase");

    ASSERT_TRUE(press(buy, BuyItemView::kTagStart));
    advanceSeconds(0.5);
    auto* battle = dynamic_cast<GameLayer*>(Battle::running());
    ASSERT_NE(battle, nullptr);
    checkTexts("battle");
    checkNotice("battle");

    battle->pauseGameAll(true);
    advanceSeconds(0.5);
    ASSERT_NE(top<PauseView>(), nullptr);
    checkTexts("pause");
    checkNotice("pause");
    ASSERT_TRUE(press(top<PauseView>(), PauseView::kTagResume));
    advanceSeconds(0.5);

    battle->gameOver();
    advanceSeconds(0.5);
    ASSERT_NE(top<OverView>(), nullptr);
    checkTexts("game over");
    checkNotice("game over");
}

INSTANTIATE_TEST_SUITE_P(EveryLanguage, ScreenLegibilityTest, ::testing::Range(0, 10),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(languageCode(info.param));
                         });
