#include "ui/DialogManager.h"

#include <vector>

#include "engine/actions/actions.h"
#include "engine/core/core.h"
#include "engine/director/director.h"
#include "engine/scene/scene.h"
#include "i18n/I18nManager.h"
#include "support/EngineTest.h"

namespace {

class DialogManagerTest : public gftest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        oak::I18nManager::reset();
        DialogManager::reset();
    }
    void TearDown() override {
        DialogManager::reset();
        oak::I18nManager::reset();
        EngineTest::TearDown();
    }
    // Strings for two of the four keys; the other two fall back to their defaults.
    void writeStrings() {
        auto* files = eng::FileUtils::getInstance();
        files->createDirectory(writableDir().file("var/i18"));
        files->writeStringToFile("\"quitgame1\"=\"Leave the game?\";\n\"quitgame\"=\"Leave\";\n",
                                 writableDir().file("var/i18/Localizable.strings"));
        files->addSearchPath(writableDir().path(), true);
    }
    void recordDialogs() {
        DialogManager::getInstance()->setNativeDialogPresenter(
            [this](const std::string& title, const std::string& message, const std::string& first,
                   const std::string& second, const std::string& third, const std::string& answer) {
                asked.push_back({title, message, first, second, third, answer});
            });
    }
    std::vector<std::vector<std::string>> asked;
};

TEST_F(DialogManagerTest, QuitConfirmationFreezesTheGameAndAsksOnce) {
    writeStrings();
    recordDialogs();
    eng::Node* walker = eng::Node::create();
    scene()->addChild(walker);
    walker->runAction(eng::MoveBy::create(1.0f, {60, 0}));
    advanceFrames(30);
    float before = walker->getPosition().x;

    DialogManager::getInstance()->showConfirmQuitDialog();
    EXPECT_TRUE(director()->isPaused());
    ASSERT_EQ(asked.size(), 1u);
    // Title, message and buttons are looked up by key, with the defaults for missing keys.
    EXPECT_EQ(asked[0], (std::vector<std::string>{"Hint", "Leave the game?", "Leave", "Back", "",
                                                  "QUIT_GAME_CONFIRM"}));

    // A second Back while the dialog is up asks for nothing new; the game stays where it was.
    advanceFrames(10);
    DialogManager::getInstance()->showConfirmQuitDialog();
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_EQ(walker->getPosition().x, before);

    // "Back" in the dialog resumes exactly where the game stopped.
    director()->resume();
    advanceFrames(1);
    EXPECT_NEAR(walker->getPosition().x, before + 1, 0.01);
}

TEST_F(DialogManagerTest, WithoutPlatformDialogsTheGameIsNotFrozen) {
    DialogManager::getInstance()->showConfirmQuitDialog();
    EXPECT_FALSE(director()->isPaused());
    EXPECT_TRUE(logContains("DIALOG: no platform dialogs"));
}

}  // namespace
