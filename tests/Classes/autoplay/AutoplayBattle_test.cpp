// The autoplayer in a real battle, in process: it finds the monsters and their icons in the node
// tree and shoots them with hand-drawn strokes fed through the GL view, as a finger would.
#include <gtest/gtest.h>

#include "Classes/view/BattleFixture.h"
#include "autoplay/Autoplayer.h"
#include "autoplay/HandStroke.h"
#include "autoplay/Sight.h"
#include "gesture/GeometricRecognizer.h"

namespace {

using battletest::BattleTest;

class AutoplayBattle : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        // The battle alone: the home screen that opens at start goes.
        std::vector<eng::Node*> open(WindowManager::getInstance()->getWindowLayer()->getChildren());
        for (eng::Node* screen : open) screen->removeFromParent();
    }
    // Runs frames with the player looking and acting after each.
    void play(autoplay::Autoplayer& player, int frames) {
        player.setFinger([this](const eng::ViewInputEvent& e) { view()->handleInputEvent(e); });
        for (int i = 0; i < frames; ++i) {
            advanceFrames(1);
            player.afterFrame(++frame_);
        }
    }
    uint32_t frame_ = 0;
};

TEST_F(AutoplayBattle, SeesMonstersWithTheirIcons) {
    useConfig(battletest::configFor(1, 3, 30.0, 300));
    GameLayer::setSeedBase(5);
    startBattle();
    ASSERT_TRUE(runUntil([] { return autoplay::look().monsters.size() >= 3; }, 5.0));
    autoplay::Sight sight = autoplay::look();
    EXPECT_TRUE(sight.battle);
    EXPECT_TRUE(sight.screens.empty());
    int icons = 0;
    for (const autoplay::Monster& m : sight.monsters) {
        icons += static_cast<int>(m.shapes.size());
        for (int shape : m.shapes) EXPECT_TRUE(shape >= 2 && shape <= 22) << shape;
    }
    EXPECT_GE(icons, 3);
    // The pause button and the item bar show.
    EXPECT_FALSE(sight.battleButtons.empty());
    EXPECT_EQ(sight.itemSlots.size(), 3u);
}

TEST_F(AutoplayBattle, ShootsMonstersWithHandDrawnStrokes) {
    useConfig(battletest::configFor(1, 2, 6.0, 200));
    GameLayer::setSeedBase(9);
    GameLayer* battle = startBattle();
    ASSERT_NE(battle, nullptr);
    autoplay::Autoplayer::Options options;
    options.seed = 3;
    options.battles = 1;
    // No pause: the battle alone.
    options.balance = true;
    autoplay::skillList("expert", options.skills);
    autoplay::Autoplayer player(options);
    play(player, 60 * 30);
    const autoplay::RunSummary& s = player.summary();
    EXPECT_GE(s.strokes, 5);
    // Most strokes are taken for the shape the player meant, and monsters die of them.
    EXPECT_GE(s.strokesRecognised * 10, s.strokes * 6) << s.text();
    EXPECT_GT(battle->getScore(), 0) << s.text();
}

// A crowded battle: the player draws no shape whose missile is already on its way (it would land
// before the stroke ends, and the stroke would fire nothing), so nearly every stroke fires; the
// per-shape counts add up to the totals.
TEST_F(AutoplayBattle, NearlyEveryStrokeFiresAMissile) {
    useConfig(battletest::configFor(1, 5, 2.0, 200));
    GameLayer::setSeedBase(4);
    ASSERT_NE(startBattle(), nullptr);
    autoplay::Autoplayer::Options options;
    options.seed = 8;
    options.battles = 1;
    options.balance = true;
    autoplay::skillList("expert", options.skills);
    autoplay::Autoplayer player(options);
    play(player, 60 * 60);
    const autoplay::RunSummary& s = player.summary();
    ASSERT_GE(s.strokes, 40) << s.text();
    EXPECT_GE(s.strokesRecognised * 100, s.strokes * 90) << s.text();
    int drawn = 0, recognised = 0;
    for (const auto& [kind, counts] : s.shapes.at("expert")) {
        drawn += counts.first;
        recognised += counts.second;
    }
    EXPECT_EQ(drawn, s.strokes);
    EXPECT_EQ(recognised, s.strokesRecognised);
}

// Strokes of every shape, drawn with a careful hand, are mostly recognised; sloppy ones less so.
TEST(HandStroke, CarefulStrokesAreRecognisedSloppyOnesLessOften) {
    FingerRecognizer::GeometricRecognizer recognizer;
    recognizer.loadTemplates();
    autoplay::HandStroke hand(17);
    auto accuracy = [&](double distortion) {
        int ok = 0, total = 0;
        for (int kind = 2; kind <= 22; ++kind) {
            for (int i = 0; i < 20; ++i, ++total) {
                FingerRecognizer::Path2D p = hand.make(kind, distortion);
                EXPECT_GE(p.size(), 18u);
                ok += recognizer.recognize(p).kind == kind;
            }
        }
        return static_cast<double>(ok) / total;
    };
    double careful = accuracy(0.5), sloppy = accuracy(2.6);
    EXPECT_GT(careful, 0.9);
    EXPECT_LT(sloppy, careful);
    EXPECT_TRUE(hand.make(1, 1.0).empty());
}

TEST(Skill, LevelsByNameOrNumber) {
    struct Case {
        const char* text;
        bool ok;
        int level;
    } cases[] = {{"novice", true, 1},  {"2", true, 2},  {"skilled", true, 3}, {"4", true, 4},
                 {"Expert", false, 0}, {"5", false, 0}, {"", false, 0}};
    for (const Case& c : cases) {
        autoplay::Skill s;
        EXPECT_EQ(autoplay::skillByName(c.text, s), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(s.level, c.level) << c.text;
        }
    }
    std::vector<autoplay::Skill> list;
    std::string bad;
    EXPECT_TRUE(autoplay::skillList("novice,4", list, &bad));
    EXPECT_EQ(list.size(), 2u);
    EXPECT_FALSE(autoplay::skillList("novice,wizard", list, &bad));
    EXPECT_EQ(bad, "wizard");
}

}  // namespace
