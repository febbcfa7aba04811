// A recording is the same bytes on every processor, touch ids past 32 bits included.
#include <gtest/gtest.h>

#include "engine/platform/InputTape.h"
#include "support/SameBytes.h"
#include "support/TempDir.h"

using eng::InputTape;
using eng::TapeEvent;
using eng::TapeHeader;

TEST(SameBytes, RecordingWrittenHereIsTheFixtureAndTheFixtureReadsBack) {
    TapeHeader h;
    h.build = "0123456789abcdef";
    // This is 2 to the 63 plus 1: too large for a signed 64-bit number and not exact as a double,
    // so a detour through either would show.
    h.seed = 9223372036854775809ULL;
    h.config = "fedcba9876543210";
    h.width = 450;
    h.height = 800;
    h.clockStartMicros = 1766595000123456;
    h.hashEvery = 30;
    h.settings = {"autoplay=1", "skills=novice,expert"};
    gftest::TempDir dir;
    InputTape tape;
    std::string error;
    ASSERT_TRUE(tape.create(dir.file("run.tape"), h, &error)) << error;
    // The touch id is 2 to the 33 plus 1, which cut to 32 bits would become 1; the -2 below checks
    // the sign.
    tape.add({3, 'B', 8589934593LL, 100.25f, 700.125f});
    tape.add({4, 'M', 8589934593LL, 0.1f, 1e-3f});
    tape.add({9, 'E', -2, 333.333f, 1.5f});
    tape.add({12, 'K'});
    tape.addFrameHash(30, 0xfedcba9876543210ULL);
    ASSERT_TRUE(tape.finish(60, &error)) << error;
    // The whole file is compared, so a change to a value recorded above needs a matching fixture.
    gftest::expectSameBytesAsFixture(dir.file("run.tape"), "run.tape");

    InputTape read;
    // The fixture is loaded, not the file just written, so the reader is checked apart from this
    // run's writer.
    ASSERT_TRUE(read.load(gftest::fixturePath("run.tape"), &error)) << error;
    EXPECT_EQ(read.header().seed, 9223372036854775809ULL);
    EXPECT_EQ(read.header().clockStartMicros, 1766595000123456);
    ASSERT_EQ(read.events().size(), 4u);
    EXPECT_EQ(read.events()[0].id, 8589934593LL);
    EXPECT_EQ(read.events()[1].x, 0.1f);
    EXPECT_EQ(read.events()[1].y, 1e-3f);
    EXPECT_EQ(read.events()[2].id, -2);
    EXPECT_EQ(read.events()[2].x, 333.333f);
    EXPECT_EQ(read.frameHashes().at(30), 0xfedcba9876543210ULL);
}
