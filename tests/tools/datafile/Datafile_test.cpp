// Drives the gf-datafile binary the way the asset build and a developer use it.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/core/core.h"
#include "storage/BteaFile.h"
#include "storage/SaveFolder.h"
#include "support/SaveFolderTest.h"
#include "support/TempDir.h"

namespace {

// Standard output and standard error come together in `out`, so a test that compares it exactly
// also shows that no message was printed.
struct ToolRun {
    int code;
    std::string out;
};

// `env` is put in front of the command as shell text: a variable assignment for the tool, or whole
// commands ending in a semicolon. The code stays -1 when the shell cannot be started or ends by a
// signal.
ToolRun run(const std::string& args, const std::string& env = "") {
    const std::string cmd = env + " " GLYPHFALL_BINARY_DIR "/bin/gf-datafile " + args + " 2>&1";
    ToolRun r{-1, ""};
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
    // Called only after the output is read to its end; waiting first could hang on a tool blocked
    // by a full pipe.
    int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// The temporary folder is both save folder and first search path, so a bare name given to the
// game's functions and f(name) given to the tool mean the same file.
class Datafile : public gftest::SaveFolderTest {
protected:
    std::string f(const std::string& name) { return dir_.file(name); }
};

}  // namespace

TEST_F(Datafile, EncryptProducesWhatTheGameReads) {
    // The odd spacing shows that the text comes back byte for byte and is not reformatted.
    const std::string json = "{\n  \"levels\" : [ 1, 2, 3 ]\n}\n";
    gftest::writeFile(f("gameConfig.json"), json);
    ToolRun r = run("encrypt " + f("gameConfig.json") + " " + f("config.bin"));
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(readBteaFile("config.bin", true), json);

    r = run("decrypt " + f("config.bin") + " -");
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, json);

    r = run("check " + f("config.bin"));
    EXPECT_EQ(r.code, 0);
    // The length is that of the plain text, 29 bytes here.
    EXPECT_NE(r.out.find("claimed length: " + std::to_string(json.size())), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("accepted"), std::string::npos);
}

TEST_F(Datafile, DecryptsAFileTheGameWrote) {
    ASSERT_TRUE(saveBteaFile("zebplayerinfo.data", "{\"gold\":42}", true));
    ToolRun r = run("decrypt " + f("zebplayerinfo.data") + " " + f("player.json"));
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(gftest::readFile(f("player.json")), "{\"gold\":42}");
}

// Exit codes tell the causes apart in these tests: 1 for an input that cannot be read, 2 for
// usage, 3 for rejected content, 4 for an output not written and 5 for a save folder in use.
TEST_F(Datafile, ReportsMissingFilesRejectedContainersAndWrongKeys) {
    ToolRun r = run("decrypt " + f("nope.bin") + " -");
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.out.find("No such file"), std::string::npos) << r.out;

    gftest::writeFile(f("plain.json"), "{\"not\":\"sealed\"}");
    r = run("check " + f("plain.json"));
    EXPECT_EQ(r.code, 3);
    EXPECT_NE(r.out.find("rejected"), std::string::npos);
    EXPECT_NE(r.out.find("plain text"), std::string::npos) << r.out;

    gftest::writeFile(f("a.txt"), "secret");
    ASSERT_EQ(run("--key 0123456789abcdefXXXXXXXXXXX encrypt " + f("a.txt") + " " + f("a.bin")).code, 0);
    r = run("decrypt " + f("a.bin") + " " + f("out.txt"));
    EXPECT_EQ(r.code, 3) << "the build key is not the key used";
    EXPECT_NE(r.out.find("wrong key"), std::string::npos) << r.out;
    EXPECT_FALSE(std::ifstream(f("out.txt")).good()) << "nothing is written on failure";

    // Only the first 16 characters are key material.
    r = run("decrypt " + f("a.bin") + " -", "GLYPHFALL_DATA_KEY=0123456789abcdefYYYYYYYYYYY");
    EXPECT_EQ(r.code, 0);
    // The two keys differ in their last 11 characters, and the text is still recovered.
    EXPECT_EQ(r.out, "secret");

    EXPECT_EQ(run("frobnicate x").code, 2);
    EXPECT_EQ(run("encrypt onlyone").code, 2);
}

// A key has the build key's shape: 27 printable ASCII characters, from any of the three sources.
TEST_F(Datafile, RefusesAKeyOfTheWrongShape) {
    gftest::writeFile(f("a.txt"), "secret");
    gftest::writeFile(f("short.key"), "0123456789abcdef\n");
    // Valid length is 16 characters plus 11 more. The cases cover a key too short, one too long
    // and one with a bad character on the command line, then a short one from a file and from the
    // environment.
    const struct {
        std::string args, env;
    } cases[] = {
        {"--key 0123456789abcdef", ""},
        {"--key 0123456789abcdefXXXXXXXXXXXX", ""},    // 28
        {"--key '0123456789abcdef\tXXXXXXXXXX'", ""},  // a tab is not printable
        {"--key-file " + f("short.key"), ""},
        {"", "GLYPHFALL_DATA_KEY=0123456789abcdef"},
    };
    for (const auto& c : cases) {
        ToolRun r = run(c.args + " encrypt " + f("a.txt") + " " + f("a.bin"), c.env);
        EXPECT_EQ(r.code, 2) << c.args << c.env << ": " << r.out;
        EXPECT_NE(r.out.find("the key"), std::string::npos) << r.out;
    }
    // The key is refused before an output file is created.
    EXPECT_FALSE(std::ifstream(f("a.bin")).good());
}

TEST_F(Datafile, StandardInputAndOutputAndTheirFailures) {
    // The pipe sits inside the argument text, so the exit code and the captured output are those
    // of the decrypting command at its end. /dev/null gives the empty text.
    ToolRun r = run("encrypt - - < /dev/null | " GLYPHFALL_BINARY_DIR "/bin/gf-datafile decrypt - -");
    EXPECT_EQ(r.code, 0) << r.out;
    gftest::writeFile(f("t.txt"), "text");
    r = run("encrypt - - < " + f("t.txt") + " | " GLYPHFALL_BINARY_DIR "/bin/gf-datafile decrypt - -");
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(r.out, "text");

    // A full standard output is an output not written, for every command that writes there.
    ASSERT_EQ(run("encrypt " + f("t.txt") + " " + f("t.bin")).code, 0);
    for (const std::string& args : {"check " + f("t.bin"), "decrypt " + f("t.bin") + " -"}) {
        // The order matters: standard error is first sent to the pipe, then standard output alone
        // goes to /dev/full. run() adds its 2>&1 last, which would send the message to /dev/full
        // too.
        const std::string cmd = GLYPHFALL_BINARY_DIR "/bin/gf-datafile " + args + " 2>&1 >/dev/full";
        FILE* p = popen(cmd.c_str(), "r");
        ASSERT_NE(p, nullptr);
        std::string err;
        char buf[512];
        while (size_t n = fread(buf, 1, sizeof buf, p)) err.append(buf, n);
        const int status = pclose(p);
        EXPECT_EQ(WEXITSTATUS(status), 4) << args << ": " << err;
        EXPECT_NE(err.find("standard output"), std::string::npos) << err;
    }
}

TEST_F(Datafile, AFailedWriteKeepsTheOldFileWhole) {
    gftest::writeFile(f("big.txt"), std::string(8192, 'x'));
    gftest::writeFile(f("out.bin"), "old content");
    // A file-size limit of 1 KiB makes the write fail part-way (the signal it raises is ignored).
    ToolRun r = run("encrypt " + f("big.txt") + " " + f("out.bin"), "trap '' XFSZ; ulimit -f 1;");
    EXPECT_EQ(r.code, 4) << r.out;
    EXPECT_NE(r.out.find("not written"), std::string::npos) << r.out;
    EXPECT_EQ(gftest::readFile(f("out.bin")), "old content");
    // No temporary file may be left beside the target after the failure.
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path()))
        EXPECT_EQ(entry.path().filename().string().find(".gftmp"), std::string::npos) << entry.path();
}

TEST_F(Datafile, EmptyTextRoundTrips) {
    gftest::writeFile(f("empty.txt"), "");
    ASSERT_EQ(run("encrypt " + f("empty.txt") + " " + f("empty.bin")).code, 0);
    // An empty text is stored as four zero bytes with nothing after them, so the file itself is
    // not empty.
    EXPECT_EQ(gftest::readFile(f("empty.bin")), std::string(4, '\0'));
    ToolRun r = run("decrypt " + f("empty.bin") + " -");
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, "");
}

// A running game holds its save folder's lock: the tool writes no file there until it ends.
TEST_F(Datafile, WritesIntoASaveFolderOnlyUnderItsLock) {
    gftest::writeFile(f("account.json"), "{\"curMoney\":4000}");
    std::filesystem::create_directories(f("save"));
    // Held by the test process, while the tool runs as another process and so meets the lock as it
    // would that of a running game.
    oak::SaveFolderLock game;
    ASSERT_EQ(game.lock(f("save")), oak::SaveFolderLock::kLocked) << game.problem();
    for (const std::string name : {"zebplayerinfo.data", "config.bin"}) {
        ToolRun r = run("encrypt " + f("account.json") + " " + f("save/" + name));
        EXPECT_EQ(r.code, 5) << name << ": " << r.out;
        EXPECT_NE(r.out.find("gf-datafile: the save folder " + f("save") + " is in use by another process"),
                  std::string::npos)
            << r.out;
        // The refusal comes before the output is created, so no empty file is left behind.
        EXPECT_FALSE(std::filesystem::exists(f("save/" + name))) << name;
    }
    // A folder that is no save folder takes other files without a lock.
    EXPECT_EQ(run("encrypt " + f("account.json") + " " + f("config.bin")).code, 0);

    game.unlock();
    // The same kind of write now succeeds, which shows that the lock alone caused code 5 above.
    ToolRun r = run("encrypt " + f("account.json") + " " + f("save/zebplayerinfo.data"));
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(run("decrypt " + f("save/zebplayerinfo.data") + " -").out, "{\"curMoney\":4000}");
}
