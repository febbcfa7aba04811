// gf-movieclip as a developer runs it: dump says what the game's reader says, in valid JSON, and
// nothing it writes is ever left half-written.
#include <gtest/gtest.h>
#include <json/json.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>

#include "AnimationDesc.h"
#include "AnimationJson.h"
#include "Classes/movieclip/MovieClipFixtures.h"
#include "engine/base/base.h"
#include "engine/render/Image.h"
#include "support/TempDir.h"
#include "tools/ToolRun.h"

namespace {

// Strict mode without special floats refuses a bare NaN or Infinity, so a dump that printed one
// would fail here. On failure the null value returned fails the caller's isObject() check, and
// `error` tells why.
Json::Value parseStrict(const std::string& text, std::string* error) {
    Json::CharReaderBuilder builder;
    Json::CharReaderBuilder::strictMode(&builder.settings_);
    builder["allowSpecialFloats"] = false;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value doc;
    if (!reader->parse(text.data(), text.data() + text.size(), &doc, error)) return Json::Value();
    return doc;
}

// A real PNG of the given size, made by the engine's encoder.
std::vector<uint8_t> picture(int w, int h) {
    // The encoder writes to a file, so the bytes pass through a folder that is gone on return.
    gftest::TempDir dir;
    eng::RefPtr<eng::Image> image = eng::Image::create();
    // Four bytes a pixel, all 200; an 8 by 8 picture takes 256 bytes.
    std::vector<uint8_t> px(size_t(w) * h * 4, 200);
    EXPECT_TRUE(image->initWithRawData(px.data(), w, h));
    EXPECT_TRUE(image->saveToFile(dir.file("p.png")));
    // The reference is dropped and the pool drained here because nothing else in these tests
    // drains it, and the image would stay alive.
    image = nullptr;
    eng::AutoreleasePool::getInstance()->drain();
    std::vector<uint8_t> png;
    EXPECT_TRUE(moxtool::readFile(dir.file("p.png"), &png));
    return png;
}

class Movieclip : public ::testing::Test {
protected:
    std::string f(const std::string& name) { return dir_.file(name); }
    gftest::TempDir dir_;
};

}  // namespace

TEST_F(Movieclip, DumpIsValidJsonForAnyTextAndNumber) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    moxtool::Animation a;
    a.version = 2;
    // The lengths are given because the second text holds a zero byte, at which a plain C string
    // would end.
    mcfix::addEvent(a, std::string("a\xC3(b\xE2\x82", 6), std::string("x\0y\x01", 4));
    moxtool::Clip c = mcfix::clip("walk\xFF", 1);
    c.frames[0][0].v[0].x = nan;
    c.frames[0][0].v[1].y = inf;
    c.frames[0][0].v[2].x = -inf;
    c.entries.push_back({0, 0, {nan, inf, -inf, 1.5f, 0, 0, 0, 0}});
    a.clips.push_back(c);
    // Four kinds of content: empty, ill-formed as UTF-8 (0xE9 needs continuation bytes, not a
    // newline), well-formed but holding a zero byte, and clean UTF-8.
    a.files.push_back({"empty.txt", {}});
    a.files.push_back({"latin1.txt", {'c', 0xE9, '\n'}});
    a.files.push_back({"nul.txt", {'a', 0, 'b'}});
    a.files.push_back({"ok.txt", {0xC3, 0xA9, '\n'}});
    ASSERT_TRUE(moxtool::writeFile(f("odd.ani"), mcfix::bytes(a)));

    tooltest::Run r = tooltest::run("$BIN/gf-movieclip dump " + f("odd.ani"));
    ASSERT_EQ(r.code, 0) << r.err;
    std::string error;
    const Json::Value doc = parseStrict(r.out, &error);
    ASSERT_TRUE(doc.isObject()) << error << "\n" << r.out;
    // Ill-formed UTF-8 becomes U+FFFD, one per maximal ill-formed part; nothing after it is lost.
    EXPECT_EQ(doc["events"][0]["name"].asString(), "a\xEF\xBF\xBD(b\xEF\xBF\xBD");
    EXPECT_EQ(doc["events"][0]["data"].asString(), std::string("x\0y\x01", 4));
    // Looks at the raw text, since the parsed value cannot show that control characters were
    // escaped.
    EXPECT_NE(r.out.find("\"x\\u0000y\\u0001\""), std::string::npos) << r.out;
    EXPECT_EQ(doc["clips"][0]["name"].asString(), "walk\xEF\xBF\xBD");
    const Json::Value& v = doc["clips"][0]["frames"][0]["quads"][0]["vertices"];
    // JSON has no number for these values, so they are written as strings.
    EXPECT_EQ(v[0]["x"].asString(), "NaN");
    EXPECT_EQ(v[1]["y"].asString(), "Infinity");
    EXPECT_EQ(v[2]["x"].asString(), "-Infinity");
    const Json::Value& corners = doc["clips"][0]["frames"][0]["events"][0]["corners"];
    EXPECT_EQ(corners[0].asString(), "NaN");
    EXPECT_EQ(corners[3].asFloat(), 1.5f);
    // Files that are not clean UTF-8 text are base64, so that nothing is changed.
    const Json::Value& files = doc["files"];
    EXPECT_EQ(files[0]["text"].asString(), "");
    // The bytes 63 E9 0A become "Y+kK". The next file, 61 00 62, is base64 because of its zero
    // byte, though it is well-formed UTF-8.
    EXPECT_EQ(files[1]["base64"].asString(), "Y+kK");
    EXPECT_EQ(files[2]["base64"].asString(), "YQBi");
    EXPECT_EQ(files[3]["text"].asString(), "\xC3\xA9\n");

    // The dump builds again, and the numbers come back as they were.
    gftest::writeFile(f("odd.json"), r.out);
    ASSERT_EQ(tooltest::run("$BIN/gf-movieclip build " + f("odd.json") + " -o " + f("again.ani")).code, 0);
    const tooltest::Run again = tooltest::run("$BIN/gf-movieclip dump " + f("again.ani"));
    // Replaced characters are ordinary text in the first dump, so a second pass through build and
    // dump must change nothing.
    EXPECT_EQ(again.out, r.out);
}

TEST_F(Movieclip, DumpRefusesTheZipsTheGameRefuses) {
    moxtool::Animation a;
    a.version = 1;
    a.clips.push_back(mcfix::clip("walk", 2));
    const std::vector<uint8_t> ani = mcfix::bytes(a);
    std::string error;
    // The animation is the same good one in all four zips, so only the picture can cause a
    // refusal.
    ASSERT_TRUE(moxtool::writeZip(f("none.zip"), ani, {}, &error)) << error;
    ASSERT_TRUE(moxtool::writeZip(f("garbage.zip"), ani, {'n', 'o', 'p', 'e'}, &error));
    // A PNG header that promises a picture and no picture data.
    std::vector<uint8_t> cut = picture(8, 8);
    // The signature takes 8 bytes and the header chunk 25, so 40 bytes keep both and just 7 bytes
    // of what follows.
    cut.resize(40);
    ASSERT_TRUE(moxtool::writeZip(f("cut.zip"), ani, cut, &error));
    ASSERT_TRUE(moxtool::writeZip(f("good.zip"), ani, picture(16, 8), &error));

    for (const char* bad : {"none.zip", "garbage.zip", "cut.zip"}) {
        const tooltest::Run r = tooltest::run("$BIN/gf-movieclip dump " + f(bad));
        EXPECT_EQ(r.code, 1) << bad;
        // Nothing is printed before the refusal, so a reader of the output never gets part of a
        // dump.
        EXPECT_EQ(r.out, "") << bad;
        EXPECT_NE(r.err.find("the game refuses it"), std::string::npos) << bad << ": " << r.err;
    }
    tooltest::Run r = tooltest::run("$BIN/gf-movieclip dump " + f("good.zip"));
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("\"width\": 16, \"height\": 8"), std::string::npos) << r.out;
    // The same from standard input.
    EXPECT_EQ(tooltest::run("$BIN/gf-movieclip dump - < " + f("good.zip")).out, r.out);
    EXPECT_EQ(tooltest::run("$BIN/gf-movieclip dump - < " + f("none.zip")).code, 1);

    r = tooltest::run("$BIN/gf-movieclip dump " + f("good.zip") + " >/dev/full");
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("standard output"), std::string::npos) << r.err;
}

TEST_F(Movieclip, AFailedBuildKeepsTheOldFileWhole) {
    moxtool::Animation a;
    a.version = 1;
    a.clips.push_back(mcfix::clip("walk", 60, 4));  // well over 1 KiB
    moxtool::Animation read;
    std::string error;
    // The JSON is made from the animation as the reader returns it, not from the one built by
    // hand.
    ASSERT_TRUE(moxtool::readAnimation(mcfix::bytes(a), "x", &read, &error));
    gftest::writeFile(f("in.json"), moxtool::toJsonText(read));
    // Bytes that do not compress, so that the zip is over 1 KiB too.
    std::string noise(4096, 0);
    // Multiplying by a large odd number and keeping eight middle bits scatters the values, and
    // each run gives the same ones: byte 1 is 187, byte 2 is 119.
    for (size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>((i * 2654435761u) >> 13);
    gftest::writeFile(f("noise.png"), noise);
    for (const char* out : {"old.ani", "old.zip"}) {
        gftest::writeFile(f(out), "old content");
        // The zip case needs a picture as well. The noise is no real PNG, yet the build below
        // succeeds with it, so build does not require one that decodes.
        const std::string zip =
            std::string(out).find(".zip") != std::string::npos ? " " + f("noise.png") + " --zip" : "";
        tooltest::Run r = tooltest::run("trap '' XFSZ; ulimit -f 1; $BIN/gf-movieclip build " + f("in.json") +
                                        " -o " + f(out) + zip);
        EXPECT_EQ(r.code, 1) << out;
        EXPECT_NE(r.err.find("not written"), std::string::npos) << out << ": " << r.err;
        EXPECT_EQ(gftest::readFile(f(out)), "old content") << out;
        // Without the limit the same command replaces it.
        r = tooltest::run("$BIN/gf-movieclip build " + f("in.json") + " -o " + f(out) + zip);
        EXPECT_EQ(r.code, 0) << r.err;
        // The finished file is larger than the limit, which shows that the limited run had to
        // fail.
        EXPECT_GT(gftest::readFile(f(out)).size(), 1024u);
    }
    // To standard output, and from standard input.
    const tooltest::Run r = tooltest::run("$BIN/gf-movieclip build - -o - < " + f("in.json"));
    EXPECT_EQ(r.code, 0) << r.err;
    // old.ani now holds the result of the unlimited build, so both ways of building must give the
    // same bytes.
    EXPECT_EQ(r.out, gftest::readFile(f("old.ani")));
}

TEST_F(Movieclip, ExtractRefusesNamesOutsideTheFolder) {
    moxtool::Animation a;
    a.version = 2;
    // Joined to the folder "out", this name would land one level up, which is where the last check
    // looks.
    a.files.push_back({"../escaped.txt", {'x'}});
    ASSERT_TRUE(moxtool::writeFile(f("a.ani"), mcfix::bytes(a)));
    std::filesystem::create_directory(f("out"));
    const tooltest::Run r = tooltest::run("$BIN/gf-movieclip dump " + f("a.ani") + " --extract " + f("out"));
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("not a plain file name"), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(f("escaped.txt")));
}

TEST_F(Movieclip, RenderFailsOnATextureItCannotUse) {
    moxtool::Animation a;
    a.version = 1;
    a.clips.push_back(mcfix::clip("walk", 1));
    ASSERT_TRUE(moxtool::writeFile(f("walk.ani"), mcfix::bytes(a)));
    gftest::writeFile(f("garbage.png"), "not a picture");
    // Ends with "-o " so that each command adds its folder and texture. All the runs share the
    // clip and size and differ in the texture alone.
    const std::string base = "$BIN/gf-movieclip render " + f("walk.ani") + " --clip walk --size 16x16 -o ";
    tooltest::Run r = tooltest::run(base + f("frames") + " --texture " + f("garbage.png"));
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("cannot be loaded"), std::string::npos) << r.err;
    EXPECT_EQ(tooltest::run(base + f("frames") + " --texture " + f("missing.png")).code, 1);

    ASSERT_TRUE(moxtool::writeFile(f("atlas.png"), picture(4, 4)));
    r = tooltest::run(base + f("frames") + " --texture " + f("atlas.png"));
    EXPECT_EQ(r.code, 0) << r.err;
    // The clip has one frame, so its picture is number 0000. The test never creates the "frames"
    // folder; the tool does.
    EXPECT_TRUE(std::filesystem::is_regular_file(f("frames/frame_0000.png")));
}
