// Every button of the home, pause and game-over screens, tapped with the finger at its place
// through the touch dispatcher: screen, tag, effect.
#include <gtest/gtest.h>

#include <functional>

#include "ScreensTest.h"
#include "engine/render/render.h"
#include "game/GameData.h"
#include "game/PlayerInfo.h"
#include "ui/MenuItemSingleImage.h"

namespace {

using screenstest::ScreensTest;

// Compares textures by identity, so it relies on the cache handing back the same texture for the
// same path. A null button, or a normal image that is not a sprite, gives false, so the
// expectation fails instead of crashing.
bool shows(MenuItemSingleImage* button, const char* image) {
    auto* sprite = button ? dynamic_cast<eng::Sprite*>(button->getNormalImage()) : nullptr;
    return sprite && sprite->getTexture() == eng::TextureCache::getInstance()->addImage(image);
}

class ScreenButtonsTest : public ScreensTest {
protected:
    // The screen alone on the stage; the pause and game-over screens over a stand-in battle, the
    // game-over screen with the score 1234.
    CustomerLayer* openAlone(const std::string& name) {
        // Clears what the previous case left open. The running battle is unset before the last
        // reference to it is dropped, so Battle::running() is not left pointing at a destroyed
        // battle.
        controller()->getWindowLayer()->removeAllChildren();
        Battle::setRunning(nullptr);
        if (battle_) battle_->removeFromParent();
        battle_ = nullptr;
        // The home screen returns before a battle is added, so battle_ stays null and the caller
        // skips its battle check.
        if (name == "HomeView") return HomeView::open();
        battle_ = addBattle();
        if (name == "PauseView") return PauseView::open();
        OverView* over = OverView::open();
        if (over) over->initWithScore(1234);
        return over;
    }

    // Holding a reference keeps the battle's address valid for comparison with Battle::running()
    // even after a tap has taken it off the stage.
    eng::RefPtr<gftest::BattleStandIn> battle_;
};

}  // namespace

TEST_F(ScreenButtonsTest, EveryButtonByScreenAndTag) {
    auto* audio = AudioManager::getInstance();
    // Declared ahead of the table because the effects capture them by reference. Each pass of the
    // loop sets them before an effect runs, and the one that does not match the screen is null.
    HomeView* home = nullptr;
    PauseView* pause = nullptr;
    struct Case {
        const char* screen;
        int tag;
        // Put into curMoney before the tap; a row without an effect also expects it unchanged
        // afterwards.
        int gold;
        // Listed from the bottom up and compared exactly, so an empty list means that no screen
        // may remain.
        std::vector<std::string> open;       // the screens open once every slide has ended
        std::vector<std::string> javaCalls;  // among the calls the Java side receives
        // Read only when there is a battle, so its value has no bearing in the HomeView rows.
        bool battleStays;
        std::function<void()> effect;  // what else the tap did, checked right after it
    };
    const std::vector<Case> cases = {
        {"HomeView", 1, 0, {"BuyItemView:0"}, {"quorvaneLogEvent \"BUTTON_PLAY\" \"\""}, true, nullptr},
        {"HomeView", 2, 0, {"ShopView:0"}, {"quorvaneLogEvent \"OPEN_SHOP\" \"\""}, true, nullptr},
        {"HomeView", 3, 0, {"HomeView"}, {opt(OPT_OPEN_ACHIEVEMENTS, "")}, true, nullptr},
        {"HomeView", 4, 0, {"HomeView", "TutoView"}, {}, true, nullptr},
        {"HomeView",
         5,
         0,
         {"HomeView"},
         {"quorvaneLogEvent \"BUTTON_MOREGAMES\" \"\"", opt(OPT_SHOW_OFFER_WALL, "")},
         true,
         nullptr},
        {"HomeView", 6, 0, {"HomeView"}, {opt(OPT_OPEN_LEADERBOARD, "glyphfall_best_score")}, true, nullptr},
        {"HomeView",
         7,
         0,
         {"HomeView"},
         {},
         true,
         [&] {
             EXPECT_FALSE(audio->isAllowMusic());
             EXPECT_TRUE(shows(home->getMusicBtn(), "ui/ui008.png"));
             // The default passed is true, so false can only come from a stored value.
             EXPECT_FALSE(eng::UserDefault::getInstance()->getBoolForKey("Music", true));
         }},
        {"HomeView",
         8,
         0,
         {"HomeView"},
         {},
         true,
         [&] {
             EXPECT_FALSE(audio->isAllowSoundEffect());
             EXPECT_TRUE(shows(home->getSoundBtn(), "ui/ui010.png"));
         }},
        {"PauseView",
         1,
         0,
         {"PauseView"},
         {},
         true,
         [&] {
             // The tags differ from the home screen's: here 1 is sound and 2 is music, there 7 is
             // music and 8 is sound.
             EXPECT_FALSE(audio->isAllowSoundEffect());
             EXPECT_TRUE(shows(pause->getSoundBtn(), "ui/ui010.png"));
         }},
        {"PauseView",
         2,
         0,
         {"PauseView"},
         {},
         true,
         [&] {
             EXPECT_FALSE(audio->isAllowMusic());
             EXPECT_TRUE(shows(pause->getMusicBtn(), "ui/ui008.png"));
         }},
        {"PauseView", 3, 0, {"HomeView"}, {}, false, nullptr},
        {"PauseView", 4, 0, {}, {}, true, nullptr},
        {"OverView", 1, 0, {"BuyItemView:0"}, {}, false, nullptr},
        {"OverView", 2, 0, {"HomeView"}, {}, false, nullptr},
        {"OverView", 3, 0, {"OverView"}, {opt(OPT_SUBMIT_SCORE, "glyphfall_best_score:1234")}, true, nullptr},
        {"OverView", 4, 0, {"OverView"}, {opt(OPT_SHOW_OFFER_WALL, "")}, true, nullptr},
        {"OverView",
         5,
         15,
         {"BuyItemView:1"},
         {},
         true,
         [&] {
             // The continue costs 15: with exactly 15 gold it leaves 0 and opens the purchase
             // screen in mode 1, while the next row, one short at 14, keeps its gold and gets the
             // shop on top.
             EXPECT_EQ(PlayerInfo::getInstance()->curMoney, 0);
             EXPECT_TRUE(GameData::getInstance()->saveRequested);
         }},
        {"OverView",
         5,
         14,
         {"OverView", "ShopView:3"},
         {},
         true,
         [&] {
             EXPECT_EQ(PlayerInfo::getInstance()->curMoney, 14);
             EXPECT_FALSE(GameData::getInstance()->saveRequested);
         }},
    };
    startAtHome();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.screen) + " " + std::to_string(c.tag) + " gold " + std::to_string(c.gold));
        // All rows share one started game, and the toggle rows expect "off" after a single tap, so
        // both settings must be on again before each row.
        audio->setAllowMusic(true);
        audio->setAllowSoundEffect(true);
        // The reference keeps the screen alive after its own button closes it; it is still read
        // after the tap.
        eng::RefPtr<CustomerLayer> screen(openAlone(c.screen));
        ASSERT_NE(screen.get(), nullptr);
        home = dynamic_cast<HomeView*>(screen.get());
        pause = dynamic_cast<PauseView*>(screen.get());
        PlayerInfo::getInstance()->curMoney = c.gold;
        // Reset after the screen has opened, so that only what the tap causes is counted.
        GameData::getInstance()->saveRequested = false;
        java().takeCalls();
        // Sounds of earlier rows may still be pending, so the growth is checked, not the total.
        const size_t sounds = pendingSounds().size();

        ASSERT_TRUE(press(screen.get(), c.tag));
        ASSERT_EQ(pendingSounds().size(), sounds + 1) << "a tap plays the click first";
        EXPECT_EQ(pendingSounds().back(), "TAP.wav");
        if (auto* over = dynamic_cast<OverView*>(screen.get())) {
            EXPECT_EQ(over->getLastTag(), c.tag);
        }
        if (c.effect) {
            c.effect();
        } else {
            EXPECT_EQ(PlayerInfo::getInstance()->curMoney, c.gold);
        }
        auto calls = java().takeCalls();
        // Only looks for the listed calls; further calls do not fail the row.
        for (const std::string& call : c.javaCalls)
            EXPECT_NE(std::find(calls.begin(), calls.end(), call), calls.end())
                << call << " in " << ::testing::PrintToString(calls);
        advanceSeconds(1.0);
        EXPECT_EQ(screenNames(), c.open);
        if (battle_) {
            // With battleStays false, either no running battle or a different one passes.
            EXPECT_EQ(Battle::running() == battle_.get(), c.battleStays);
        }
    }
}

TEST_F(ScreenButtonsTest, ATagWithoutAnActionPlaysTheClickAndDoesNothingElse) {
    startAtHome();
    for (const char* name : {"HomeView", "PauseView", "OverView"}) {
        SCOPED_TRACE(name);
        eng::RefPtr<CustomerLayer> screen(openAlone(name));
        ASSERT_NE(screen.get(), nullptr);
        // The music button (home, pause) or the free-gold button (game over) given a tag of none.
        eng::MenuItem* item = findItem(screen.get(), std::string(name) == "OverView" ? 4 : 7);
        // The pause screen has no tag 7, so the search falls back to 2, its music button.
        if (!item) item = findItem(screen.get(), 2);
        ASSERT_NE(item, nullptr);
        item->setTag(42);
        java().takeCalls();
        const size_t sounds = pendingSounds().size();
        ASSERT_TRUE(press(screen.get(), 42));
        EXPECT_EQ(pendingSounds().size(), sounds + 1);
        // Had the action been tied to the button and not to its tag, the music would now be off,
        // or the offer wall call would show up in the next check.
        EXPECT_TRUE(AudioManager::getInstance()->isAllowMusic());
        EXPECT_TRUE(java().takeCalls().empty());
        advanceSeconds(1.0);
        EXPECT_EQ(screenNames(), std::vector<std::string>{name});
        if (auto* over = dynamic_cast<OverView*>(screen.get())) {
            // The game-over screen records the tag even when no action belongs to it.
            EXPECT_EQ(over->getLastTag(), 42);
        }
    }
}
