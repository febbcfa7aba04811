// The tutorial page is a picture with its texts drawn in: a game started in a language shows that
// language's page, and the shared (English) one where the language has none.
#include "view/TutoView.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ScreensTest.h"
#include "engine/render/render.h"
#include "i18n/I18nManager.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

struct PageCase {
    int language;
    // Below the resource root.
    const char* page;
    // The resources lack the language folders.
    bool withoutFolders;
};

class TutorialPageTest : public screenstest::ScreensTest, public ::testing::WithParamInterface<PageCase> {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        oak::I18nManager::reset();
        if (GetParam().withoutFolders) {
            // Builds a resource root that links to every top-level entry except "lang". The real
            // resources stay untouched, and only the language pages are out of reach.
            for (const auto& entry : fs::directory_iterator(GLYPHFALL_RESOURCES_DIR))
                if (entry.path().filename() != "lang")
                    fs::create_symlink(entry.path(), fs::path(resources_.path()) / entry.path().filename());
            eng::FileUtils::getInstance()->setResourceRoot(resources_.path());
        }
        // The language has to be set before the test body calls startAtHome, because the game
        // takes its page from the language it starts in.
        ASSERT_TRUE(setDefaultLanguage(GetParam().language));
    }
    // The language is shared by the whole test program, so English is restored for whichever test
    // follows.
    void TearDown() override {
        oak::I18nManager::reset();
        setDefaultLanguage(kLanguageEnglish);
        ScreensTest::TearDown();
    }

    gftest::TempDir resources_;
};

// The file the tutorial's picture was made from.
std::string pictureFile(TutoView* tuto) {
    // Looks only at direct children and takes the first sprite. The texture cache's key for its
    // texture is the full path of the loaded file. Without a sprite the result is empty, which
    // equals no expected page.
    for (eng::Node* child : tuto->getChildren()) {
        if (auto* sprite = dynamic_cast<eng::Sprite*>(child))
            return eng::TextureCache::getInstance()->getKeyForTexture(sprite->getTexture());
    }
    return "";
}

}  // namespace

TEST_P(TutorialPageTest, ShowsThePageOfTheLanguageOfTheRun) {
    HomeView* home = startAtHome();
    ASSERT_NE(home, nullptr);
    ASSERT_TRUE(press(home, HomeView::kTagTutorial));
    advanceSeconds(0.5);
    TutoView* tuto = top<TutoView>();
    ASSERT_NE(tuto, nullptr);
    // The root is read here because the case without folders replaces it. The expected path is
    // then, for Japanese, the root followed by "lang/jp/ui/tuto.jpg".
    const std::string root = eng::FileUtils::getInstance()->getResourceRoot();
    EXPECT_EQ(pictureFile(tuto), root + GetParam().page);
    // Falling back to the shared page must also be quiet, with no failed load in the log.
    EXPECT_FALSE(logContains("did not load"));
}

INSTANTIATE_TEST_SUITE_P(Languages, TutorialPageTest,
                         ::testing::Values(PageCase{kLanguageEnglish, "ui/tuto.jpg", false},
                                           PageCase{kLanguageChineseSimplified, "lang/cn/ui/tuto.jpg", false},
                                           PageCase{kLanguageJapanese, "lang/jp/ui/tuto.jpg", false},
                                           PageCase{kLanguageGerman, "lang/ge/ui/tuto.jpg", false},
                                           PageCase{kLanguagePortuguese, "lang/pu/ui/tuto.jpg", false},
                                           PageCase{kLanguageKorean, "ui/tuto.jpg", true}),
                         [](const ::testing::TestParamInfo<PageCase>& info) {
                             // The suffix marks the case without language folders. Test names must
                             // be unique within the suite, so a language may appear once with its
                             // folders and once without.
                             return std::string(languageCode(info.param.language)) +
                                    (info.param.withoutFolders ? "_shared" : "");
                         });
