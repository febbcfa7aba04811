/*
 * Builds achievement entries from short JSON texts and checks their fields, their unlock and
 * matching rules, and the texts shown to the player. The make() helper parses a text and passes
 * the element to AchievementConfig::create(), whose result is autoreleased, so the tests delete
 * nothing. Displayed texts depend on the shared I18nManager, which the fixture resets around each
 * test so that loaded strings do not carry over.
 */
#include "game/AchievementConfig.h"

#include <gtest/gtest.h>

#include <json/reader.h>

#include <memory>
#include <string>

#include "engine/core/core.h"
#include "i18n/I18nManager.h"
#include "storage/BteaFile.h"
#include "storage/SaveFolder.h"
#include "support/EngineTest.h"
#include "support/TempDir.h"

namespace {

Json::Value parse(const std::string& text) {
    Json::Value v;
    std::string errors;
    std::unique_ptr<Json::CharReader> r(Json::CharReaderBuilder().newCharReader());
    // The fatal ASSERT form cannot be used in a function that returns a value, so a parse error is
    // recorded and the test goes on with whatever v holds.
    EXPECT_TRUE(r->parse(text.data(), text.data() + text.size(), &v, &errors)) << errors;
    return v;
}

AchievementConfig* make(const std::string& json) {
    Json::Value element = parse(json);
    return AchievementConfig::create(element);
}

class AchievementConfigTest : public gftest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        oak::I18nManager::reset();
    }
    void TearDown() override {
        oak::I18nManager::reset();
        EngineTest::TearDown();
    }
};

}  // namespace

TEST_F(AchievementConfigTest, FieldsComeFromTheElement) {
    AchievementConfig* a = make(R"({"gid": 6, "value": 3, "type": 1, "subType": 2, "googleKey": "CgkIBw"})");
    ASSERT_NE(a, nullptr);
    // One reference, and membership in the autorelease pool, mean that the pool holds the only
    // claim: the entry goes away when the pool is drained unless someone retains it.
    EXPECT_EQ(a->getReferenceCount(), 1u);
    EXPECT_TRUE(eng::AutoreleasePool::getInstance()->contains(a));
    EXPECT_EQ(a->getGid(), 6);
    EXPECT_EQ(a->getValue(), 3);
    EXPECT_EQ(a->getType(), kAchievementItemUse);
    EXPECT_EQ(a->getSubType(), 2);
    EXPECT_EQ(a->getGoogleArchIds(), "CgkIBw");

    AchievementConfig* bare = make(R"({"gid": 10, "type": 2, "value": 2})");
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->getSubType(), 0) << "a missing subType is 0";
    EXPECT_EQ(bare->getGoogleArchIds(), "");

    // An array is refused with null, whereas an object that lacks some keys is accepted, as the
    // one above shows.
    EXPECT_EQ(make("[1]"), nullptr);
}

TEST_F(AchievementConfigTest, UnlockRuleOfEachType) {
    struct Case {
        int type, value, measured;
        bool reached;
    };
    // Score and item use unlock at the value or above it, but a gesture has to hit it exactly:
    // with value 2, a measured 2 unlocks and 3 does not. The types 3 and -1 unlock nothing, even
    // with 100 measured against 0.
    const Case cases[] = {
        {kAchievementScore, 500, 499, false},
        {kAchievementScore, 500, 500, true},
        {kAchievementScore, 500, 9000, true},
        {kAchievementItemUse, 3, 2, false},
        {kAchievementItemUse, 3, 3, true},
        {kAchievementItemUse, 3, 4, true},
        {kAchievementGesture, 2, 1, false},
        {kAchievementGesture, 2, 2, true},
        {kAchievementGesture, 2, 3, false},
        {3, 1, 1, false},
        {-1, 0, 100, false},
    };
    for (const Case& c : cases) {
        AchievementConfig* a =
            make("{\"type\": " + std::to_string(c.type) + ", \"value\": " + std::to_string(c.value) + "}");
        EXPECT_EQ(a->isReached(c.measured), c.reached)
            << "type " << c.type << ", value " << c.value << ", measured " << c.measured;
    }

    AchievementConfig* lightning = make(R"({"type": 1, "subType": 2, "value": 3})");
    // Type and subType both have to agree. The value plays no part, as the next line shows by
    // failing for 3.
    EXPECT_TRUE(lightning->isMatch(kAchievementItemUse, 2));
    EXPECT_FALSE(lightning->isMatch(kAchievementItemUse, 3));
    EXPECT_FALSE(lightning->isMatch(kAchievementScore, 2));
}

TEST_F(AchievementConfigTest, NameAndDescriptionWithoutTranslation) {
    gftest::TempDir empty;
    // With an empty resource root there is no strings file to find, so the built-in English texts
    // are returned.
    eng::FileUtils::getInstance()->setResourceRoot(empty.path());
    AchievementConfig* score = make(R"({"type": 0, "value": 500})");
    EXPECT_EQ(score->getName(), "Highest score reaches");
    EXPECT_EQ(score->getDesc(), "Highest score reaches 500 points");
    EXPECT_EQ(make(R"({"type": 2, "value": 3})")->getDesc(), "Hit exactly 3 monsters with one shape");
    // A type without a text of its own falls back to the name used for scores.
    EXPECT_EQ(make(R"({"type": 9, "value": 4})")->getName(), "Highest score reaches");
}

TEST_F(AchievementConfigTest, DescriptionFromTheStringsFile) {
    // The shipped English texts.
    EXPECT_EQ(make(R"({"type": 1, "subType": 3, "value": 10})")->getDesc(),
              "Use an item 10 times in one battle");

    // A translated format is text, not a printf format: only its first %d is filled.
    struct FixedSaveFolder : oak::SaveFolderSource {
        std::string folder;
        const std::string& getGameSaveFolder() const override { return folder; }
    } save;
    save.folder = writableDir().path();
    oak::setSaveFolderSource(&save);
    eng::FileUtils::getInstance()->setSearchPaths({writableDir().path()});
    ASSERT_TRUE(saveBteaFile("var/i18/Localizable.strings",
                             "\"Achie:0:Desc\"=\"%s%n reach %d (%d) at 100%%\";\n", false));
    // Drops the texts loaded for the check above, so the next lookup reads the file just written.
    oak::I18nManager::reset();
    // The first %d becomes 500 and "%%" shrinks to one percent sign, while "%s%n" and the second
    // %d stay as they are.
    EXPECT_EQ(make(R"({"type": 0, "value": 500})")->getDesc(), "%s%n reach 500 (%d) at 100%");
    // The registered source is a local object, so it has to be unregistered before the test
    // returns.
    oak::setSaveFolderSource(nullptr);
}
