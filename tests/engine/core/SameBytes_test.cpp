// The settings file is the same bytes on every processor.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/core.h"
#include "support/EngineTest.h"
#include "support/SameBytes.h"

namespace {

using SameBytes = gftest::EngineTest;

TEST_F(SameBytes, SettingsWrittenHereAreTheFixtureAndTheFixtureReadsBack) {
    eng::UserDefault* settings = eng::UserDefault::getInstance();
    settings->setStringForKey("Music", "0");
    // Covers a multi-byte UTF-8 character and the signs <, & and >, which must come back
    // unchanged.
    settings->setStringForKey("name", "\xe9\xbe\x99 <&>");
    settings->setIntegerForKey("Kestrova_Language", -3);
    settings->setBoolForKey("tutorial", true);
    // Neither 0.1 nor 123456789.012 has an exact binary form, so the exact comparisons below hold
    // only if enough digits are written.
    settings->setFloatForKey("volume", 0.1f);
    settings->setDoubleForKey("seconds", 123456789.012);
    ASSERT_TRUE(settings->flush());
    const std::string file = writableDir().file(eng::UserDefault::kFileName);
    gftest::expectSameBytesAsFixture(file, "UserDefault.xml");

    // Replaces the file just written with the fixture, so that the second half reads the stored
    // bytes and not this run's output.
    std::filesystem::copy_file(gftest::fixturePath("UserDefault.xml"), file,
                               std::filesystem::copy_options::overwrite_existing);
    // Drops the values held in memory; the instance is fetched again, and the old pointer is not
    // used any more.
    eng::UserDefault::reset();
    settings = eng::UserDefault::getInstance();
    EXPECT_EQ(settings->getStringForKey("name"), "\xe9\xbe\x99 <&>");
    EXPECT_EQ(settings->getIntegerForKey("Kestrova_Language"), -3);
    EXPECT_TRUE(settings->getBoolForKey("tutorial"));
    EXPECT_EQ(settings->getFloatForKey("volume"), 0.1f);
    EXPECT_EQ(settings->getDoubleForKey("seconds"), 123456789.012);
}

}  // namespace
