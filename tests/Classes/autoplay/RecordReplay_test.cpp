// Record and replay through the launcher and the JVM.
#include <gtest/gtest.h>

#include <filesystem>

#include "PlaySupport.h"
#include "engine/platform/InputTape.h"
#include "support/TempDir.h"

using eng::InputTape;
using gftest::play;

namespace {

#define SKIP_WITHOUT_LAUNCHER() \
    if (!gftest::launcherUsable()) GTEST_SKIP() << "a JVM cannot load the sanitizer build of the library"

std::string saveOf(const gftest::TempDir& dir, const char* name) {
    return " --save-dir " + dir.file(name);
}

// The payload of a recording's line, without its seal.
std::string payload(const std::string& line) {
    return line.substr(0, line.rfind(" *"));
}

// An autoplayed run recorded, then replayed from a copy of the save folder it started from: the
// same frame hashes at the same frames, the same summary, the same account file.
TEST(RecordReplay, AutoplayedRunReplaysBitForBit) {
    SKIP_WITHOUT_LAUNCHER();
    gftest::TempDir dir;
    const std::string res = " --size 180x320 --resources " + gftest::quickResources(dir.file("res"));
    auto recorded = play("--autoplay --battles 1 --skill novice --seed 11 --hash-every 20 --record " +
                         dir.file("run.tape") + res + saveOf(dir, "rec"));
    ASSERT_EQ(recorded.status, 0) << recorded.output;
    auto replayed = play("--replay " + dir.file("run.tape") + res + saveOf(dir, "rep"));
    ASSERT_EQ(replayed.status, 0) << replayed.output;
    const int frames = gftest::figure(recorded.summary(), "frames", "frames");
    ASSERT_GT(frames, 300) << recorded.output;
    EXPECT_TRUE(replayed.says("REPLAY: " + std::to_string(frames) + " frames, " +
                              std::to_string(frames / 20) + " frame hashes match"))
        << replayed.output;
    EXPECT_EQ(gftest::figure(recorded.summary(), "battles", "battles"), 1) << recorded.output;
    EXPECT_EQ(replayed.summary(), recorded.summary());
    EXPECT_EQ(gftest::readFile(dir.file("rep/zebplayerinfo.data")),
              gftest::readFile(dir.file("rec/zebplayerinfo.data")));
}

// Touches fed from a recording reach the game at their frames: the engine's demo shows the
// finger, so two replays give the same pictures, and pictures that differ from a run without them.
TEST(RecordReplay, ReplayedTouchesReachTheGameAtTheirFrames) {
    SKIP_WITHOUT_LAUNCHER();
    gftest::TempDir dir;
    auto base = play("--demo --frames 60 --record " + dir.file("empty.tape") + saveOf(dir, "a"));
    ASSERT_EQ(base.status, 0) << base.output;
    // The empty recording's header, then a stroke across the surface.
    std::vector<std::string> lines;
    for (const std::string& l : gftest::fileLines(dir.file("empty.tape"))) {
        std::string p = payload(l);
        if (p.find(" H ") != std::string::npos || p.rfind("end", 0) == 0) continue;
        lines.push_back(l);
    }
    lines.push_back(InputTape::sealLine("10 B 0 50 700"));
    for (int f = 11; f < 40; ++f)
        lines.push_back(InputTape::sealLine(std::to_string(f) + " M 0 " + std::to_string(50 + 12 * (f - 10)) +
                                            " " + std::to_string(700 - 15 * (f - 10))));
    lines.push_back(InputTape::sealLine("40 E 0 410 250"));
    lines.push_back(InputTape::sealLine("end 60"));
    gftest::writeFileLines(dir.file("stroke.tape"), lines);

    for (const char* run : {"one", "two"}) {
        auto r = play("--demo --replay " + dir.file("stroke.tape") + " --screenshot-every 5 --screenshots " +
                      dir.file(run) + saveOf(dir, run));
        ASSERT_EQ(r.status, 0) << r.output;
    }
    auto still =
        play("--demo --frames 60 --screenshot-every 5 --screenshots " + dir.file("still") + saveOf(dir, "s"));
    ASSERT_EQ(still.status, 0) << still.output;
    int differing = 0;
    for (int f = 5; f <= 60; f += 5) {
        char name[32];
        std::snprintf(name, sizeof name, "/frame-%05d.png", f);
        std::string one = gftest::readFile(dir.file("one") + name),
                    two = gftest::readFile(dir.file("two") + name);
        ASSERT_FALSE(one.empty()) << name;
        EXPECT_EQ(one, two) << name;
        differing += one != gftest::readFile(dir.file("still") + name);
    }
    EXPECT_GE(differing, 5);
}

// A recording that cannot be replayed here is refused before the game starts, with a clear
// message and exit code 3.
TEST(RecordReplay, RefusesDamagedOrForeignRecordings) {
    SKIP_WITHOUT_LAUNCHER();
    gftest::TempDir dir;
    auto r = play("--autoplay --frames 40 --record " + dir.file("run.tape") + saveOf(dir, "rec"));
    ASSERT_EQ(r.status, 0) << r.output;
    const std::vector<std::string> good = gftest::fileLines(dir.file("run.tape"));
    ASSERT_GT(good.size(), 8u);

    struct Case {
        const char* what;
        std::function<void(std::vector<std::string>&)> change;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"a damaged line", [](auto& l) { l[2][5] = l[2][5] == '1' ? '2' : '1'; },
         "run.tape line 3: is damaged"},
        {"another build", [](auto& l) { l[1] = InputTape::sealLine("build 00000000deadbeef"); },
         "made by another build"},
        {"another configuration", [](auto& l) { l[3] = InputTape::sealLine("config 0000000000000001"); },
         "made with another configuration"},
        {"another size", [](auto& l) { l[4] = InputTape::sealLine("size 300x500"); },
         "run it with --size 300x500"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> changed = good;
        c.change(changed);
        gftest::writeFileLines(dir.file("run.tape"), changed);
        auto refused = play("--replay " + dir.file("run.tape") + saveOf(dir, "rep"));
        EXPECT_EQ(refused.status, 3) << c.what << "\n" << refused.output;
        EXPECT_TRUE(refused.says(c.message)) << c.what << "\n" << refused.output;
    }
    // A replay into a save folder that is not the one the recording started from.
    gftest::writeFileLines(dir.file("run.tape"), good);
    std::filesystem::create_directories(dir.file("other"));
    gftest::writeFileLines(dir.file("other/zebplayerinfo.data"), {"not the same account"});
    auto other = play("--replay " + dir.file("run.tape") + saveOf(dir, "other"));
    EXPECT_EQ(other.status, 3) << other.output;
    EXPECT_TRUE(other.says("started from another save")) << other.output;
}

TEST(RecordReplay, RejectsBadSessionOptionsWithUsage) {
    SKIP_WITHOUT_LAUNCHER();
    for (const char* args : {"--skill wizard", "--seed -3", "--record a --replay b",
                             "--balance-report r.png --skill expert", "--balance-report r.svg --skill 1,4"}) {
        auto r = play(args);
        EXPECT_EQ(r.status, 2) << args << "\n" << r.output;
        EXPECT_TRUE(r.says("usage: glyphfall-play")) << args;
    }
}

}  // namespace
