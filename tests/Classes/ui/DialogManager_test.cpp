#include "ui/DialogManager.h"

#include <vector>

#include "engine/actions/actions.h"
#include "engine/core/core.h"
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
    recordDialogs();
    eng::Node* walker = eng::Node::create();
    scene()->addChild(walker);
    walker->runAction(eng::MoveBy::create(1.0f, {60, 0}));
    advanceFrames(30);
    float before = walker->getPosition().x;

    DialogManager::getInstance()->showConfirmQuitDialog();
    EXPECT_TRUE(director()->isPaused());
    ASSERT_EQ(asked.size(), 1u);
    // The English strings file answers the keys; the answer comes back under the fixed name.
    EXPECT_EQ(asked[0], (std::vector<std::string>{"Hint", "Are you sure you want to quit?", "Quit", "Back",
                                                  "", "QUIT_GAME_CONFIRM"}));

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
