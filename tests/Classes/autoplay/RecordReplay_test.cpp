// Record and replay through the launcher and the JVM.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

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
    // One every 20 frames and one after the last.
    EXPECT_TRUE(replayed.says("REPLAY: " + std::to_string(frames) + " frames, " +
                              std::to_string((frames + 19) / 20) + " frame hashes match"))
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
        lines.push_back(p.rfind("hash-every", 0) == 0 ? "hash-every 0" : p);
    }
    lines.push_back("10 B 0 50 700");
    for (int f = 11; f < 40; ++f)
        lines.push_back(std::to_string(f) + " M 0 " + std::to_string(50 + 12 * (f - 10)) + " " +
                        std::to_string(700 - 15 * (f - 10)));
    lines.push_back("40 E 0 410 250");
    lines.push_back("end 60");
    InputTape::resealAll(lines);
    gftest::writeFileLines(dir.file("stroke.tape"), lines);

    // The made-up recording has no frame hash to check: the replay runs to its end, then fails.
    for (const char* run : {"one", "two"}) {
        auto r = play("--demo --replay " + dir.file("stroke.tape") + " --screenshot-every 5 --screenshots " +
                      dir.file(run) + saveOf(dir, run));
        ASSERT_EQ(r.status, 4) << r.output;
        EXPECT_TRUE(r.says("checked no frame hash")) << r.output;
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

    auto edit = [](size_t index, const std::string& text) {
        return [index, text](std::vector<std::string>& l) {
            l[index] = text;
            InputTape::resealAll(l);
        };
    };
    struct Case {
        const char* what;
        std::function<void(std::vector<std::string>&)> change;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"a damaged line", [](auto& l) { l[2][5] = l[2][5] == '1' ? '2' : '1'; },
         "run.tape line 3: is damaged"},
        {"another build", edit(1, "build 00000000deadbeef"), "made by another build"},
        {"another configuration", edit(3, "config 0000000000000001"), "made with another configuration"},
        {"another size", edit(4, "size 300x500"), "run it with --size 300x500"},
        {"a line removed", [](auto& l) { l.erase(l.begin() + 5); }, "run.tape line 6: is damaged"},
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

// A recording whose frame hashes were taken out and the lines sealed again replays to its end and
// fails (exit 4): a replay that checks nothing has not shown that the run is the same.
TEST(RecordReplay, AReplayWithoutItsFrameHashesFails) {
    SKIP_WITHOUT_LAUNCHER();
    gftest::TempDir dir;
    auto r =
        play("--autoplay --frames 70 --hash-every 30 --record " + dir.file("run.tape") + saveOf(dir, "rec"));
    ASSERT_EQ(r.status, 0) << r.output;
    std::vector<std::string> lines;
    int hashes = 0;
    for (const std::string& l : gftest::fileLines(dir.file("run.tape"))) {
        if (payload(l).find(" H ") != std::string::npos) {
            ++hashes;
            continue;
        }
        lines.push_back(payload(l));
    }
    // Frames 30, 60 and the last, 70.
    EXPECT_EQ(hashes, 3);
    auto replayed = play("--replay " + dir.file("run.tape") + saveOf(dir, "rep0"));
    EXPECT_EQ(replayed.status, 0) << replayed.output;
    EXPECT_TRUE(replayed.says("REPLAY: 70 frames, 3 frame hashes match")) << replayed.output;

    InputTape::resealAll(lines);
    gftest::writeFileLines(dir.file("run.tape"), lines);
    auto bare = play("--replay " + dir.file("run.tape") + saveOf(dir, "rep1"));
    EXPECT_EQ(bare.status, 4) << bare.output;
    EXPECT_TRUE(bare.says("has no hash for frame 30")) << bare.output;

    // With no hash expected along the way either, the replay checks none.
    for (std::string& l : lines)
        if (l.rfind("hash-every", 0) == 0) l = "hash-every 0";
    InputTape::resealAll(lines);
    gftest::writeFileLines(dir.file("run.tape"), lines);
    auto none = play("--replay " + dir.file("run.tape") + saveOf(dir, "rep2"));
    EXPECT_EQ(none.status, 4) << none.output;
    EXPECT_TRUE(none.says("checked no frame hash")) << none.output;
    EXPECT_FALSE(none.says("frame hashes match")) << none.output;
}

// Headless runs that ask for no picture draw nothing and their recordings hold hashes of the
// game's state; --draw (or screenshots) draws and the hashes hold pixels. Each replays as it was
// made. The recording replaces a link planted at its name instead of writing through it.
TEST(RecordReplay, ARecordingSaysWhatItsHashesHold) {
    SKIP_WITHOUT_LAUNCHER();
    gftest::TempDir dir;
    gftest::writeFileLines(dir.file("victim"), {"kept"});
    std::filesystem::create_symlink(dir.file("victim"), dir.file("state.tape"));
    struct Case {
        const char* name;
        const char* options;
        const char* kind;
        const char* session;
    };
    for (const Case& c : {Case{"state", "", "hashes state", "(seed 4, nothing drawn)"},
                          Case{"pixels", " --draw", "hashes pixels", "(seed 4)"}}) {
        const std::string tape = dir.file(std::string(c.name) + ".tape");
        auto r = play(std::string("--autoplay --frames 70 --seed 4 --record ") + tape + c.options +
                      saveOf(dir, c.name));
        ASSERT_EQ(r.status, 0) << r.output;
        EXPECT_TRUE(r.says(std::string("HOST: session recording ") + c.session)) << r.output;
        const std::vector<std::string> lines = gftest::fileLines(tape);
        ASSERT_GT(lines.size(), 8u);
        EXPECT_EQ(payload(lines[7]), c.kind);
        auto replayed = play("--replay " + tape + saveOf(dir, (std::string(c.name) + "-rep").c_str()));
        EXPECT_EQ(replayed.status, 0) << replayed.output;
        EXPECT_TRUE(replayed.says("REPLAY: 70 frames, 3 frame hashes match")) << replayed.output;
    }
    EXPECT_FALSE(std::filesystem::is_symlink(dir.file("state.tape")));
    EXPECT_EQ(gftest::fileLines(dir.file("victim")), std::vector<std::string>{"kept"});
}

// A recording notes the language it was made in and replays in it: a replay told another language
// refuses (exit 3), and a recording made before recordings noted their language replays in English.
TEST(RecordReplay, AReplayRunsInTheLanguageOfItsRecording) {
    SKIP_WITHOUT_LAUNCHER();
    gftest::TempDir dir;
    // Long enough for the item purchase screen, whose texts differ between the languages.
    const std::string run = "--autoplay --frames 240 --seed 3 --hash-every 20";
    for (const char* language : {"cn", "en"}) {
        const std::string name = language;
        auto r = play(run + " --language " + name + " --record " + dir.file(name + ".tape") +
                      saveOf(dir, (name + "-rec").c_str()));
        ASSERT_EQ(r.status, 0) << r.output;
        // The note, and a copy of the recording without it, as recordings were made before.
        std::vector<std::string> lines, old;
        for (const std::string& l : gftest::fileLines(dir.file(name + ".tape"))) {
            lines.push_back(payload(l));
            if (payload(l).rfind("set language=", 0) != 0) old.push_back(payload(l));
        }
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "set language=" + name), 1) << name;
        ASSERT_EQ(old.size() + 1, lines.size()) << name;
        InputTape::resealAll(old);
        gftest::writeFileLines(dir.file(name + "-old.tape"), old);
        if (name == "cn") {
            std::replace(lines.begin(), lines.end(), std::string("set language=cn"),
                         std::string("set language=zz"));
            InputTape::resealAll(lines);
            gftest::writeFileLines(dir.file("zz.tape"), lines);
        }
    }
    const std::string matches = "REPLAY: 240 frames, 12 frame hashes match";
    struct Case {
        const char* tape;
        const char* options;
        int status;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"cn", "", 0, matches},
        {"cn", " --language zh-CN", 0, matches},
        {"cn", " --language en", 3,
         "cn.tape was made in the language cn, not in en; replay it without --language or with --language "
         "cn"},
        {"en", " --language ge", 3, "en.tape was made in the language en, not in ge"},
        {"en-old", "", 0, matches},
        {"en-old", " --language cn", 3,
         "en-old.tape notes no language (it was made before recordings did) and replays in en, not in cn"},
        // Played in English, the Chinese run is another run.
        {"cn-old", "", 4, "cn-old.tape does not match"},
        {"zz", "", 3, "zz.tape names a language this build does not know ('zz')"},
    };
    for (const Case& c : cases) {
        const std::string what = std::string(c.tape) + c.options;
        auto r =
            play("--replay " + dir.file(std::string(c.tape) + ".tape") + c.options +
                 saveOf(dir, (std::string(c.tape) + "-rep" + std::to_string(&c - cases.data())).c_str()));
        EXPECT_EQ(r.status, c.status) << what << "\n" << r.output;
        EXPECT_TRUE(r.says(c.message)) << what << "\n" << r.output;
    }
}

TEST(RecordReplay, RejectsBadSessionOptionsWithUsage) {
    SKIP_WITHOUT_LAUNCHER();
    for (const char* args :
         {"--skill wizard", "--seed -3", "--record a --replay b", "--balance-report r.png --skill expert",
          "--balance-report r.svg --skill 1,4", "--autoplay --battles 149130",
          "--autoplay --battles 74565 --skill 1,4", "--size 20000x20000", "--size 8193x100", "-j 0",
          "--balance-report r.png --skill 1,4 --record r.tape"}) {
        auto r = play(args);
        EXPECT_EQ(r.status, 2) << args << "\n" << r.output;
        EXPECT_TRUE(r.says("usage: glyphfall-play")) << args;
    }
}

}  // namespace
