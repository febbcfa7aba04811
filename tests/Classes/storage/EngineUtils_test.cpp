// The helpers that read the engine: time and autoreleased number texts (where the save folder and
// the search paths come from is tested with the facade, in tests/Classes/services).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/base/base.h"
#include "engine/core/core.h"
#include "storage/BteaFile.h"
#include "storage/SaveFolder.h"
#include "storage/StringUtils.h"
#include "storage/TimeUtils.h"
#include "support/EngineTest.h"
#include "support/TempDir.h"

namespace {

class StorageEngineTest : public gftest::EngineTest {
protected:
    // The source is set outside the fixture object and would carry over into later tests, so it is
    // cleared before the base class tears the engine down.
    void TearDown() override {
        oak::setSaveFolderSource(nullptr);
        gftest::EngineTest::TearDown();
    }
};

}  // namespace

TEST_F(StorageEngineTest, SecondNowReadsTheEngineClock) {
    // The clock counts microseconds and secondNow gives seconds with the fraction kept. The
    // integer cast further down truncates: 125.956789 ends in 125, not 126.
    clock().setMicros(1'700'000'123'456'789);
    EXPECT_DOUBLE_EQ(secondNow(), 1'700'000'123.456789);
    clock().advance(2.5);
    EXPECT_DOUBLE_EQ(secondNow(), 1'700'000'125.956789);
    EXPECT_EQ(int64_t(secondNow()), 1'700'000'125);
}

TEST_F(StorageEngineTest, ConverIntToStringLivesUntilTheFrameEnds) {
    const size_t pooled = eng::AutoreleasePool::getInstance()->size();
    EXPECT_STREQ(converIntToString(0), "0");
    // Written as a subtraction because 2147483648 does not fit an int, so the smallest value
    // cannot be a plain negated literal.
    EXPECT_STREQ(converIntToString(-2147483647 - 1), "-2147483648");
    const char* gold = converIntToString(1500);
    EXPECT_STREQ(gold, "1500");
    // Each of the three calls leaves one object in the pool. The end of the frame empties it,
    // after which gold must not be read.
    EXPECT_EQ(eng::AutoreleasePool::getInstance()->size(), pooled + 3);
    advanceFrames(1);
    EXPECT_EQ(eng::AutoreleasePool::getInstance()->size(), 0u);
}
