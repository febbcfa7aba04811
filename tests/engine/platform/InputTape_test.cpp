/*
 * Records a small tape of touches, a key, a context loss and one frame hash, then checks that
 * loading gives the same values back and that damaged copies are refused with a message saying
 * where. One helper drives create, add and finish in that order and returns the path. The damage
 * test splits that recording into lines, alters a fresh copy for each case and loads the result,
 * so its line indexes depend on exactly what the helper recorded.
 */
#include "engine/platform/InputTape.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "support/TempDir.h"

using eng::InputTape;
using eng::TapeEvent;
using eng::TapeHeader;

namespace {

TapeHeader header() {
    TapeHeader h;
    h.build = "0123456789abcdef";
    h.seed = 42;
    h.config = "fedcba9876543210";
    h.width = 450;
    h.height = 800;
    h.clockStartMicros = 1766595000123456;
    h.hashEvery = 30;
    h.settings = {"autoplay=1", "skills=novice,expert"};
    return h;
}

// Gives the text without newlines, and an empty list when the file cannot be opened; the size
// check in the damage test catches that.
std::vector<std::string> lines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> out;
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

void writeLines(const std::string& path, const std::vector<std::string>& ls) {
    std::ofstream out(path);
    for (const auto& l : ls) out << l << "\n";
}

// Frames are added in rising order, as the loader refuses a tape whose frames go back. The checks
// are EXPECT because GoogleTest's ASSERT macros need a function returning void, and this one
// returns the path.
std::string recorded(gftest::TempDir& dir) {
    InputTape tape;
    std::string error;
    EXPECT_TRUE(tape.create(dir.file("run.tape"), header(), &error)) << error;
    tape.add({3, 'B', 0, 100.25f, 700.125f});
    tape.add({4, 'M', 0, 0.1f, 1e-3f});
    tape.add({9, 'E', 0, 333.333f, 1.5f});
    tape.add({12, 'K'});
    tape.add({20, TapeEvent::kContextLoss});
    tape.addFrameHash(30, 0x0123456789abcdefULL);
    EXPECT_TRUE(tape.finish(60, &error)) << error;
    return dir.file("run.tape");
}

TEST(InputTape, ReadsBackWhatWasRecordedExactly) {
    gftest::TempDir dir;
    std::string path = recorded(dir);
    InputTape tape;
    std::string error;
    ASSERT_TRUE(tape.load(path, &error)) << error;
    EXPECT_EQ(tape.header().build, "0123456789abcdef");
    EXPECT_EQ(tape.header().seed, 42u);
    EXPECT_EQ(tape.header().clockStartMicros, 1766595000123456);
    EXPECT_EQ(tape.header().width, 450);
    EXPECT_EQ(tape.header().setting("skills"), "novice,expert");
    // A key has to match whole: skill is only the beginning of skills and finds nothing.
    EXPECT_EQ(tape.header().setting("skill"), "");
    ASSERT_EQ(tape.events().size(), 5u);
    // Floats come back bit for bit.
    EXPECT_EQ(tape.events()[0].x, 100.25f);
    EXPECT_EQ(tape.events()[1].x, 0.1f);
    EXPECT_EQ(tape.events()[1].y, 1e-3f);
    EXPECT_EQ(tape.events()[2].x, 333.333f);
    EXPECT_EQ(tape.events()[3].kind, 'K');
    EXPECT_EQ(tape.events()[4].kind, TapeEvent::kContextLoss);
    EXPECT_EQ(tape.frameHashes().at(30), 0x0123456789abcdefULL);
    EXPECT_EQ(tape.frames(), 60u);
}

TEST(InputTape, UnfinishedRecordingLeavesNoFile) {
    gftest::TempDir dir;
    {
        // The inner scope destroys the tape without a finish, before the file is looked for.
        InputTape tape;
        ASSERT_TRUE(tape.create(dir.file("cut.tape"), header(), nullptr));
        tape.add({1, 'B', 0, 1, 1});
    }
    std::ifstream in(dir.file("cut.tape"));
    EXPECT_FALSE(in.good());
}

// Each damage is refused with the file and the line named.
TEST(InputTape, RefusesDamagedRecordingsNamingTheLine) {
    gftest::TempDir dir;
    const std::vector<std::string> good = lines(recorded(dir));
    ASSERT_EQ(good.size(), 17u);
    ASSERT_EQ(good[7].substr(0, 13), "hashes pixels");
    ASSERT_EQ(good[16].substr(0, 6), "end 60");
    // A line changed and every seal made again, as an editor that knows the format would.
    auto edit = [](size_t index, const std::string& payload) {
        return [index, payload](std::vector<std::string>& l) {
            l[index] = payload;
            InputTape::resealAll(l);
        };
    };
    struct Case {
        const char* what;
        std::function<void(std::vector<std::string>&)> damage;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"a digit changed", [](auto& l) { l[10][0] = '7'; }, "line 11: is damaged"},
        {"the seal removed", [](auto& l) { l[2] = l[2].substr(0, l[2].rfind(" *")); }, "line 3: is damaged"},
        {"cut short", [](auto& l) { l.pop_back(); }, "is cut short"},
        {"a whole line removed", [](auto& l) { l.erase(l.begin() + 11); }, "line 12: is damaged"},
        {"two lines swapped", [](auto& l) { std::swap(l[10], l[11]); }, "line 11: is damaged"},
        {"frames out of order", edit(13, "2 K"), "line 14: is damaged (frames out of order)"},
        {"an unknown event", edit(13, "12 Q"), "line 14: is damaged (unknown event)"},
        {"a touch without its point", edit(10, "3 B 0 100"), "line 11: is damaged"},
        {"text after the end", [](auto& l) { l.push_back(l.back()); }, "text after the end"},
        {"not a recording", edit(0, "hello"), "line 1: is not a Glyphfall recording"},
        {"the older format", [](auto& l) { l[0] = "glyphfall-tape 1 *00000000"; },
         "line 1: is in an older format"},
        {"an end beyond the limit", edit(16, "end 4294967295"),
         "line 17: is damaged (the end is not a frame"},
        {"a negative end", edit(16, "end -1"), "line 17: is damaged (the end is not a frame"},
        {"an end before the last event", edit(16, "end 25"), "line 17: is damaged (the end comes before"},
        {"a frame beyond the limit", edit(13, "99999999999 K"), "line 14: is damaged"},
        {"a size beyond the limit", edit(4, "size 20000x20000"), "line 5: is damaged (a size beyond"},
        {"an unknown kind of hash", edit(7, "hashes colours"), "line 8: is damaged (unknown frame hashes)"},
        {"a line too long", [](auto& l) { l[8] = "set x=" + std::string(300000, 'a'); },
         "line 9: is damaged (a line longer than"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> damaged = good;
        c.damage(damaged);
        writeLines(dir.file("bad.tape"), damaged);
        InputTape tape;
        std::string error;
        EXPECT_FALSE(tape.load(dir.file("bad.tape"), &error)) << c.what;
        EXPECT_NE(error.find(dir.file("bad.tape")), std::string::npos) << c.what << ": " << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
    }
    InputTape tape;
    std::string error;
    EXPECT_FALSE(tape.load(dir.file("missing.tape"), &error));
    EXPECT_NE(error.find("cannot be read"), std::string::npos) << error;
}

}  // namespace
