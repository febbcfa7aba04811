// An animation file is the same bytes on every processor, and the x86-64 file reads the same.
#include <gtest/gtest.h>

#include "AnimationJson.h"
#include "MovieClipFixtures.h"
#include "support/SameBytes.h"
#include "support/TempDir.h"

TEST(SameBytes, AnimationWrittenHereIsTheFixtureAndTheFixtureReadsBack) {
    moxtool::Animation a;
    a.version = 2;
    a.frameRate = 24;
    // This first event gets index 0, the number the clip's entry below refers to.
    mcfix::addEvent(a, "EVENT_CONTINUE:glow", "red 2", 8, 6);
    moxtool::Clip walk = mcfix::clip("walk", 2, 2);
    // Values such as -0.1 and 333.333 have no exact binary form, so any difference in rounding
    // between processors would change the bytes.
    walk.frames[0][0] = moxtool::makeQuad(-0.1f, 1e-3f, 333.333f, 12.5f, 0.1f, 0.2f, 0.7f, 0.9f);
    // Frame 1, event 0; the eight coordinates span 8 by 6, the event's width and height.
    walk.entries.push_back({1, 0, {0, 0, 0, -6, 8, 0, 8, -6}});
    a.clips.push_back(walk);
    a.files.push_back({"data.bin", {0, 1, 2, 255}});
    gftest::TempDir dir;
    const std::vector<uint8_t> written = mcfix::bytes(a);
    gftest::writeFile(dir.file("walk.ani"), std::string(written.begin(), written.end()));
    gftest::expectSameBytesAsFixture(dir.file("walk.ani"), "walk.ani");

    const std::string fixture = gftest::readFile(gftest::fixturePath("walk.ani"));
    moxtool::Animation read;
    std::string error;
    ASSERT_TRUE(moxtool::readAnimation(std::vector<uint8_t>(fixture.begin(), fixture.end()), "walk.ani",
                                       &read, &error))
        << error;
    // The sizes are asserted before the elements are indexed, so a short result ends the test
    // instead of reading past a vector.
    ASSERT_EQ(read.clips.size(), 1u);
    ASSERT_EQ(read.clips[0].frames.size(), 2u);
    EXPECT_EQ(read.frameRate, 24);
    ASSERT_EQ(read.events.size(), 1u);
    EXPECT_EQ(read.events[0].data, "red 2");
    ASSERT_EQ(read.files.size(), 1u);
    EXPECT_EQ(read.files[0].bytes, (std::vector<uint8_t>{0, 1, 2, 255}));
    // Everything else decodes as the file written here does.
    EXPECT_EQ(moxtool::toJsonText(read), moxtool::toJsonText([&] {
                  // Both sides pass through the same reader and the same text form, so fields not
                  // checked one by one above are compared too.
                  moxtool::Animation again;
                  EXPECT_TRUE(moxtool::readAnimation(written, "walk.ani", &again, &error)) << error;
                  return again;
              }()));
}
