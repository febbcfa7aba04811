// The pause, game-over and tutorial screens: their bindings, Back, and what opens after them.
#include <gtest/gtest.h>

#include <filesystem>

#include "ScreensTest.h"
#include "engine/render/render.h"
#include "game/GameData.h"
#include "game/PlayerInfo.h"
#include "i18n/I18nManager.h"
#include "storage/BteaFile.h"
#include "ui/MenuItemSingleImage.h"
#include "view/OverView.h"
#include "view/PauseView.h"
#include "view/TutoView.h"

namespace {

using screenstest::ScreensTest;

class BattleScreensTest : public ScreensTest {
protected:
    // The game started, its home screen gone, a battle running and `screen` opened above it.
    template <class T>
    T* overBattle() {
        // The home screen is cleared away before the battle is added, so a HomeView found later
        // was opened by the screen under test. The recorded Java calls are drained last, just
        // before T::open(), which leaves only the calls that the screen makes.
        startGame();
        controller()->getWindowLayer()->removeAllChildren();
        battle_ = addBattle();
        java().takeCalls();
        return T::open();
    }
    // Long enough for any opening or closing slide.
    void settle() { advanceSeconds(1.0); }

    eng::RefPtr<gftest::BattleStandIn> battle_;
};

// Compares texture pointers, which relies on the cache returning the same texture for the same
// path. A null button, or one whose normal image is not a sprite, counts as not showing the image.
bool shows(MenuItemSingleImage* button, const char* image) {
    auto* sprite = button ? dynamic_cast<eng::Sprite*>(button->getNormalImage()) : nullptr;
    return sprite && sprite->getTexture() == eng::TextureCache::getInstance()->addImage(image);
}

}  // namespace

// ---- Pause

TEST_F(BattleScreensTest, PauseOpensOverTheBattleWithItsBindingsAndLocalisedTitle) {
    PauseView* pause = overBattle<PauseView>();
    ASSERT_NE(pause, nullptr);
    EXPECT_TRUE(logContains("PauseView::onNodeLoaded"));
    ASSERT_NE(pause->getContentLayer(), nullptr);
    ASSERT_NE(pause->getTitleLabel(), nullptr);
    EXPECT_EQ(pause->getTitleLabel()->getString(), getLocalizedString("UI:N:Pause", "?"));
    EXPECT_NE(pause->getHomeBtn(), nullptr);
    EXPECT_NE(pause->getStartBtn(), nullptr);
    EXPECT_NE(pause->getDimLayer(), nullptr) << "opens over a dimmed backdrop";
    EXPECT_TRUE(shows(pause->getMusicBtn(), "ui/ui007.png"));
}

TEST_F(BattleScreensTest, PauseHomeAbandonsTheBattleWithoutSavingTheScore) {
    PlayerInfo::getInstance()->maxScore = 10;
    PauseView* pause = overBattle<PauseView>();
    // Home takes the pause screen off the stage, and without this reference the parent check below
    // could read a destroyed object.
    eng::RefPtr<PauseView> keep(pause);
    // Cleared after the screen has opened, so the last check sees only a save requested by the
    // press itself.
    GameData::getInstance()->saveRequested = false;
    ASSERT_TRUE(press(pause, PauseView::kTagHome));
    EXPECT_EQ(Battle::running(), nullptr);
    EXPECT_EQ(battle_->getParent(), nullptr);
    EXPECT_EQ(pause->getParent(), nullptr);
    EXPECT_NE(top<HomeView>(), nullptr);
    EXPECT_EQ(screens().size(), 1u);
    EXPECT_EQ(PlayerInfo::getInstance()->maxScore, 10);
    EXPECT_FALSE(GameData::getInstance()->saveRequested);
}

TEST_F(BattleScreensTest, PauseHomeWithoutABattleOrWithoutAHomeScreen) {
    // No battle: the home screen opens all the same.
    PauseView* pause = overBattle<PauseView>();
    // Only the running battle is cleared; Home must not depend on having one to end.
    Battle::setRunning(nullptr);
    ASSERT_TRUE(press(pause, PauseView::kTagHome));
    EXPECT_NE(top<HomeView>(), nullptr);

    // A home screen that cannot open leaves the player paused over the battle.
    controller()->getWindowLayer()->removeAllChildren();
    // The window layer was just emptied, so the second scene is built by hand. Calling overBattle
    // again would also start the game again.
    battle_ = addBattle();
    pause = PauseView::open();
    // The opener is replaced after the pause screen is up, so the only thing that fails is the
    // change to the home screen. The battle must not be ended before that screen exists.
    screenflow::setOpener("HomeView", [](int) -> CustomerLayer* { return nullptr; });
    ASSERT_TRUE(press(pause, PauseView::kTagHome));
    EXPECT_EQ(top<PauseView>(), pause);
    EXPECT_EQ(Battle::running(), battle_.get());
}

// ---- Game over

TEST_F(BattleScreensTest, GameOverShowsTheScoreThePriceAndPlaysItsSound) {
    OverView* over = overBattle<OverView>();
    ASSERT_NE(over, nullptr);
    // The score is passed after opening, since open() takes none.
    over->initWithScore(1234);
    EXPECT_EQ(over->getScoreLabel()->getString(), "1234");
    EXPECT_EQ(over->getJieguanNeedMoneyLabel()->getString(), "-15");
    EXPECT_EQ(over->getTitleLabel()->getString(), getLocalizedString("UI:N:GameOver", "?"));
    EXPECT_EQ(pendingSounds(), std::vector<std::string>{"GAMEOVER.mp3"});
    EXPECT_EQ(over->getLastTag(), 0);
}

TEST_F(BattleScreensTest, SubmittingTwiceSubmitsTwice) {
    OverView* over = overBattle<OverView>();
    over->initWithScore(77);
    // The screen stays up after the first press, so the second one reaches it as well. Each press
    // sends the score given to initWithScore, hence two calls with 77.
    press(over, OverView::kTagSubmitScore);
    press(over, OverView::kTagSubmitScore);
    EXPECT_EQ(callsWith(opt(OPT_SUBMIT_SCORE, "glyphfall_best_score:77")).size(), 2u);
}

TEST_F(BattleScreensTest, AContinueWhosePurchaseScreenCannotOpenTakesNoGold) {
    OverView* over = overBattle<OverView>();
    PlayerInfo::getInstance()->curMoney = 40;
    // 40 gold would cover the price of 15 and leave 25, so an unchanged 40 shows that the gold is
    // taken only after the offer has opened.
    failToOpen("ContinueOffer");
    GameData::getInstance()->saveRequested = false;
    ASSERT_TRUE(press(over, OverView::kTagContinue));
    EXPECT_EQ(PlayerInfo::getInstance()->curMoney, 40);
    EXPECT_FALSE(GameData::getInstance()->saveRequested);
    EXPECT_EQ(top<OverView>(), over);
}

TEST_F(BattleScreensTest, ARetryWhosePurchaseScreenCannotOpenGoesHome) {
    OverView* over = overBattle<OverView>();
    failToOpen("BuyItemView");
    ASSERT_TRUE(press(over, OverView::kTagRetry));
    // The screen names are read only after the closing slide, because the old screen may still be
    // on the stage while it slides out.
    settle();
    EXPECT_EQ(screenNames(), std::vector<std::string>{"HomeView"});
    EXPECT_EQ(Battle::running(), nullptr);
}

TEST_F(BattleScreensTest, GameOverBackGoesHomeOnce) {
    OverView* over = overBattle<OverView>();
    ASSERT_NE(over, nullptr);
    // The two presses follow each other without settling, so the second arrives while the first is
    // still closing the screen.
    pressBack();
    pressBack();
    settle();
    EXPECT_EQ(countOf<OverView>(), 0);
    EXPECT_EQ(countOf<HomeView>(), 1) << "a second Back during the slide opens nothing more";
    EXPECT_EQ(Battle::running(), nullptr);
}

// With a home scene file that yields no screen, nothing can follow the game-over screen: Home,
// Back and a retry without its purchase screen leave it on the stage over the battle, slid back
// and pressable again. Once the file is mended Home goes home and the battle goes.
TEST_F(BattleScreensTest, GameOverStaysOverTheBattleWhenTheHomeScreenCannotOpen) {
    // Held for the whole test, because the last press on Home finally takes the screen off the
    // stage.
    eng::RefPtr<OverView> over(overBattle<OverView>());
    ASSERT_NE(over.get(), nullptr);
    // The opening slide has to finish first, so that a height of 0 in the loop means the screen
    // came back and not that it was still arriving.
    settle();
    const std::string junk = "not a scene file";
    // The junk goes into the writable folder under the path of the real scene file and is found in
    // its place. The purge is needed so that a remembered lookup does not lead back to the good
    // file.
    ASSERT_TRUE(quorvane_SaveFile("ccbi/HomeView.ccbi", junk.data(), junk.size()));
    eng::FileUtils::getInstance()->purgeCachedEntries();

    // The three ways run on the same screen object, so each pass also proves that the one before
    // left it pressable.
    for (int how = 0; how < 3; ++how) {
        SCOPED_TRACE(how);
        if (how == 0) {
            ASSERT_TRUE(press(over.get(), OverView::kTagHome));
        } else if (how == 1) {
            pressBack();
        } else {
            // With the purchase screen blocked, a retry falls back to the home screen, which fails
            // as well. This pass therefore goes through two failures in a row.
            failToOpen("BuyItemView");
            ASSERT_TRUE(press(over.get(), OverView::kTagRetry));
        }
        settle();
        EXPECT_EQ(screenNames(), std::vector<std::string>{"OverView"});
        EXPECT_EQ(over->getPositionY(), 0) << "slid back";
        EXPECT_EQ(Battle::running(), battle_.get());
        EXPECT_NE(battle_->getParent(), nullptr);
    }
    EXPECT_TRUE(logContains("error create layer HomeView no CustomerLayer"));

    // Undoes both obstacles: the opener overrides are reset, and removing the junk file uncovers
    // the good one. The lookup cache is purged again, for it may still name the removed file.
    screenflow::reset();
    std::filesystem::remove(writableDir().path() + "/ccbi/HomeView.ccbi");
    eng::FileUtils::getInstance()->purgeCachedEntries();
    ASSERT_TRUE(press(over.get(), OverView::kTagHome));
    settle();
    EXPECT_EQ(screenNames(), std::vector<std::string>{"HomeView"});
    EXPECT_EQ(Battle::running(), nullptr);
    EXPECT_EQ(battle_->getParent(), nullptr);
}

TEST_F(BattleScreensTest, PauseBackResumes) {
    PauseView* pause = overBattle<PauseView>();
    ASSERT_NE(pause, nullptr);
    // The second Back comes before the slide is over and must not reach the battle, which has to
    // be still running at the end.
    pressBack();
    pressBack();
    settle();
    EXPECT_EQ(countOf<PauseView>(), 0);
    EXPECT_EQ(Battle::running(), battle_.get());
}

// ---- Tutorial

TEST_F(BattleScreensTest, TutorialClosesByItsButtonATouchOrBack) {
    startGame();
    // Each pass opens a new tutorial and closes it in another way: 0 by the button, 1 by a touch
    // elsewhere, 2 by Back.
    for (int how = 0; how < 3; ++how) {
        SCOPED_TRACE(how);
        TutoView* tuto = TutoView::create(0);
        ASSERT_NE(tuto, nullptr);
        ASSERT_TRUE(WindowManager::getInstance()->addWindow(tuto, true));
        settle();
        // A lower number is served first, so the menu gets a touch before the tutorial's own
        // layer, which would close on it.
        EXPECT_EQ(tuto->getMenu()->getTouchPriority(), tuto->getTouchPriority() - 128);
        EXPECT_EQ(tuto->getDimLayer(), nullptr) << "no dimming";
        // Counted after opening, so that the difference of one belongs to the tap on the button
        // alone.
        const size_t sounds = pendingSounds().size();
        if (how == 0) {
            eng::MenuItem* close = findItem(tuto, TutoView::kTagClose);
            ASSERT_NE(close, nullptr);
            EXPECT_EQ(close->getPosition(), eng::Vec2(543, 722));
            // The centre is given in the button's own coordinates and converted, so the tap lands
            // on it wherever its parents are placed.
            tap(close->convertToWorldSpace(
                eng::Vec2(close->getContentSize().width / 2, close->getContentSize().height / 2)));
            EXPECT_EQ(pendingSounds().size(), sounds + 1);
        } else if (how == 1) {
            // A point well away from the close button at (543, 722), so it is the layer that
            // handles this touch.
            tap(eng::Vec2(100, 100));
        } else {
            pressBack();
        }
        settle();
        EXPECT_EQ(countOf<TutoView>(), 0);
        EXPECT_EQ(countOf<HomeView>(), 1) << "the home screen below stays";
    }
}
