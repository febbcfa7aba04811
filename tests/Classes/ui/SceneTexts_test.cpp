/*
 * Builds a small node tree with named and unnamed labels, runs localizeSceneTexts over it and
 * compares the labels with the strings file of the current language. The fixture resets
 * I18nManager around the case. The expected texts come from parsing the same strings file a second
 * time, so no translation is written into the test. The pass repeats for languages 0 to 9.
 */
#include "ui/SceneTexts.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/core/core.h"
#include "engine/scene/scene.h"
#include "i18n/I18nManager.h"
#include "i18n/StringsFile.h"
#include "support/GLTest.h"

namespace {

class SceneTexts : public gftest::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        oak::I18nManager::reset();
    }
    void TearDown() override {
        // DefaultLanguage is a global that the test overwrites, so it goes back to 0 before the
        // manager is reset for whatever runs next.
        DefaultLanguage = 0;
        oak::I18nManager::reset();
        GLTest::TearDown();
    }
    // The generated strings file of a language, read on its own.
    static std::map<std::string, std::string> stringsOf(int language) {
        std::map<std::string, std::string> table;
        std::string text = eng::FileUtils::getInstance()->getStringFromFile(
            eng::FileUtils::getInstance()->fullPathForFilename(stringsFileForLanguage(language)));
        oak::parseStringsFile(text.data(), text.size(), table);
        return table;
    }
    static eng::LabelTTF* label(eng::Node* parent, const std::string& text, const std::string& name) {
        eng::LabelTTF* l = eng::LabelTTF::create(text, "", 20);
        l->setName(name);
        parent->addChild(l);
        return l;
    }
};

}  // namespace

TEST_F(SceneTexts, NamedLabelsShowTheirKeyInEveryLanguageAndFallBackToTheWrittenText) {
    for (int language = 0; language < 10; ++language) {
        SCOPED_TRACE(language);
        DefaultLanguage = language;
        // The reset comes after the change of DefaultLanguage, so that nothing the manager loaded
        // for the previous language can answer for this one.
        oak::I18nManager::reset();
        const auto table = stringsOf(language);
        // The later table.at calls throw on a missing key. This stops the case first if the file
        // was not found or parsed to nothing.
        ASSERT_TRUE(table.count("UI:N:Pause"));

        eng::Node* root = eng::Node::create();
        eng::Node* panel = eng::Node::create();
        root->addChild(panel);
        eng::LabelTTF* title = label(panel, "PAUSED", "UI:N:Pause");
        eng::LabelTTF* unnamed = label(root, "1234", "");
        eng::LabelTTF* unknown = label(root, "KEEP ME", "UI:N:NoSuchKey");
        eng::LabelBMFont* font = eng::LabelBMFont::create("SCORE", "fnt/labelFnt.fnt");
        ASSERT_NE(font, nullptr);
        font->setName("UI:N:Score");
        panel->addChild(font);

        // The count covers the labels named with a key: title, font and unknown. The label whose
        // key has no entry is counted although its text stays, and the unnamed one is not.
        EXPECT_EQ(localizeSceneTexts(root), 3);
        EXPECT_EQ(title->getString(), table.at("UI:N:Pause"));
        EXPECT_EQ(font->getString(), table.at("UI:N:Score"));
        EXPECT_EQ(unnamed->getString(), "1234");
        EXPECT_EQ(unknown->getString(), "KEEP ME") << "a missing key keeps the English text of the file";
    }
    EXPECT_EQ(localizeSceneTexts(nullptr), 0);
}
