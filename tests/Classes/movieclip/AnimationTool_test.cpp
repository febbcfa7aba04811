/*
 * Checks the moxtool library and the gf-movieclip command, which read, write, dump, build and
 * render movie clip animations. A sample animation for each of versions 0, 1 and 2 goes from bytes
 * to a struct, on to JSON and back to bytes, and has to come out byte for byte the same. The
 * command line tests work on real files in a temporary directory, so every input must be complete
 * on disk before the command starts; its exit status and output are looked at afterwards.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "AnimationJson.h"
#include "MovieClipFixtures.h"
#include "engine/render/Image.h"
#include "support/TempDir.h"

namespace {

// The content varies with the version: rate 24 for version 0 and 12 otherwise, and from version 2
// on two event numbers (8 and 6 instead of -1), two packed files and a texture.
moxtool::Animation rich(int version) {
    moxtool::Animation a;
    a.version = version;
    a.frameRate = version == 0 ? 24 : 12;
    mcfix::addEvent(a, "EVENT_CONTINUE:glow", "red 2", version >= 2 ? 8 : -1, version >= 2 ? 6 : -1);
    mcfix::addEvent(a, "STOP");
    moxtool::Clip a1 = mcfix::clip("a_walk", 3, 2);
    a1.frames[2][0].v[1].multiply = {9, 8, 7, 6};  // per-vertex colour: kept in version 0 only
    a1.frames[0][1].v[0].add = {1, 2, 3, 4};
    // An entry ties a frame to an event by index: {1, 0} puts event 0 on frame 1, where the round
    // trip test finds it in the document. The second entry has no numbers, so both a filled and an
    // empty list are carried through.
    a1.entries.push_back({1, 0, {0, 0, 0, -6, 8, 0, 8, -6}});
    a1.entries.push_back({2, 1, {}});
    a.clips.push_back(a1);
    a.clips.push_back(mcfix::clip("b_icon", 1));
    if (version >= 2) {
        a.files.push_back({"data.bin", {0, 1, 2, 255}});
        a.files.push_back({"readme.txt", {'o', 'k', '\n'}});
        a.hasTexture = true;
        // The picture ends right after its header fields. That is enough here, since nothing
        // decodes it and the document only reports its size, 64 by 32.
        a.texture = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0,  0, 0, 13, 'I', 'H', 'D',
                     'R',  0,   0,   0,   64,   0,    0,    0,    32, 8, 6, 0,  0,   0};
    }
    return a;
}

}  // namespace

TEST(AnimationTool, DumpThenBuildGivesTheSameFile) {
    for (int version : {0, 1, 2}) {
        SCOPED_TRACE(version);
        const std::vector<uint8_t> original = mcfix::bytes(rich(version));
        moxtool::Animation read;
        std::string error;
        // The document is made from what was read back and not from rich() itself, so a field that
        // the version drops on writing cannot upset the comparison.
        ASSERT_TRUE(moxtool::readAnimation(original, "rich.ani", &read, &error)) << error;
        const Json::Value doc = moxtool::toJson(read);
        EXPECT_EQ(doc["version"].asInt(), version);
        EXPECT_EQ(doc["events"][0]["name"].asString(), "EVENT_CONTINUE:glow");
        EXPECT_EQ(doc["clips"][0]["frames"][1]["events"][0]["event"].asInt(), 0);
        if (version >= 2) {
            // Bytes that are not text travel as base64 (0, 1, 2, 255 become AAEC/w==), while a
            // readable file stays plain text.
            EXPECT_EQ(doc["files"][0]["base64"].asString(), "AAEC/w==");
            EXPECT_EQ(doc["files"][1]["text"].asString(), "ok\n");
            EXPECT_EQ(doc["texture"]["width"].asInt(), 64);
            EXPECT_EQ(doc["texture"]["height"].asInt(), 32);
        }
        // Both the document and its text form build the same file again.
        Json::Value parsed;
        const std::string text = moxtool::toJsonText(read);
        std::unique_ptr<Json::CharReader> reader(Json::CharReaderBuilder().newCharReader());
        ASSERT_TRUE(reader->parse(text.data(), text.data() + text.size(), &parsed, &error)) << error << text;
        for (const Json::Value* form : std::initializer_list<const Json::Value*>{&doc, &parsed}) {
            moxtool::Animation rebuilt;
            ASSERT_TRUE(moxtool::fromJson(*form, "", &rebuilt, &error)) << error;
            // The texture bytes are put back by hand, because the rebuild is given no picture to
            // load; without them the version 2 bytes could not match the original.
            rebuilt.hasTexture = read.hasTexture;
            rebuilt.texture = read.texture;
            std::vector<uint8_t> again;
            ASSERT_TRUE(moxtool::writeAnimation(rebuilt, &again, &error)) << error;
            EXPECT_EQ(again, original);
        }
    }
}

TEST(AnimationTool, RefusesWhatTheFormatCannotHold) {
    // Each pair breaks one limit: version 0 refuses the rate 30 although rich() writes it with 24,
    // 24 is no valid version, and 70000 is too high a rate for version 1.
    const struct { int version, rate; } cases[] = {{0, 30}, {24, 24}, {1, 70000}};
    for (const auto& c : cases) {
        moxtool::Animation a;
        a.version = c.version;
        a.frameRate = c.rate;
        std::vector<uint8_t> out;
        std::string error;
        EXPECT_FALSE(moxtool::writeAnimation(a, &out, &error));
        EXPECT_FALSE(error.empty());
    }
    Json::Value doc;
    // Indexing a missing Json member creates it, so this one line builds a whole nested document
    // whose only quad has a single vertex.
    doc["clips"][0]["frames"][0]["quads"][0]["vertices"][0]["x"] = 1;
    moxtool::Animation a;
    std::string error;
    EXPECT_FALSE(moxtool::fromJson(doc, "", &a, &error));
    EXPECT_NE(error.find("four vertices"), std::string::npos);
}

TEST(AnimationTool, CommandLineBuildsAndDumpsZipContainers) {
    gftest::TempDir dir;
    const std::string tool = std::string(GLYPHFALL_BINARY_DIR) + "/bin/gf-movieclip";
    moxtool::Animation a = rich(1);
    moxtool::Animation read;
    std::string error;
    ASSERT_TRUE(moxtool::readAnimation(mcfix::bytes(a), "x", &read, &error));
    {
        // The stream is a temporary that closes at the end of the statement, so the file is
        // flushed before the command opens it.
        std::ofstream(dir.file("in.json")) << moxtool::toJson(read).toStyledString();
        // The game refuses a zip whose texture.png does not decode: a real 64 x 32 picture.
        eng::RefPtr<eng::Image> atlas = eng::Image::create();
        std::vector<uint8_t> px(64 * 32 * 4, 255);
        ASSERT_TRUE(atlas->initWithRawData(px.data(), 64, 32));
        ASSERT_TRUE(atlas->saveToFile(dir.file("atlas.png")));
    }
    std::vector<uint8_t> atlasPng;
    ASSERT_TRUE(moxtool::readFile(dir.file("atlas.png"), &atlasPng));
    // The JSON describes a version 1 animation; --version 2 has to override that, as the check on
    // read.version shows.
    const std::string build = tool + " build " + dir.file("in.json") + " " + dir.file("atlas.png") + " -o " +
                              dir.file("out.zip") + " --zip --version 2";
    ASSERT_EQ(std::system(build.c_str()), 0);
    std::vector<uint8_t> ani, png;
    ASSERT_TRUE(moxtool::readZip(dir.file("out.zip"), &ani, &png, &error)) << error;
    EXPECT_EQ(png, atlasPng);
    ASSERT_TRUE(moxtool::readAnimation(ani, "out", &read, &error));
    EXPECT_EQ(read.version, 2);
    EXPECT_FALSE(read.hasTexture);  // the zip carries the atlas as its own entry

    const std::string dump = tool + " dump " + dir.file("out.zip") + " > " + dir.file("out.json");
    ASSERT_EQ(std::system(dump.c_str()), 0);
    const std::string text = gftest::readFile(dir.file("out.json"));
    EXPECT_NE(text.find("\"container\": \"zip\""), std::string::npos) << text.substr(0, 200);
    EXPECT_NE(text.find("\"width\": 64"), std::string::npos);

    // Three bytes are too few for an animation, so the command has to report failure through its
    // exit status.
    ASSERT_TRUE(moxtool::writeFile(dir.file("bad.ani"), {2, 0, 24}));
    const std::string bad = tool + " dump " + dir.file("bad.ani") + " > /dev/null 2>&1";
    EXPECT_NE(std::system(bad.c_str()), 0);
}

TEST(AnimationTool, CommandLineRendersAClipIntoFrames) {
    gftest::TempDir dir;
    const std::string tool = std::string(GLYPHFALL_BINARY_DIR) + "/bin/gf-movieclip";
    // A red 4 x 4 PNG made by the engine's own encoder.
    eng::RefPtr<eng::Image> red = eng::Image::create();
    std::vector<uint8_t> px(4 * 4 * 4);
    // Only red and alpha are set; green and blue keep the zeros the vector starts with.
    for (size_t i = 0; i < px.size(); i += 4) px[i] = 255, px[i + 3] = 255;
    ASSERT_TRUE(red->initWithRawData(px.data(), 4, 4));
    ASSERT_TRUE(red->saveToFile(dir.file("red.png")));
    moxtool::Animation a;
    a.version = 1;
    a.clips.push_back(mcfix::clip("walk", 3));  // one 10 x 10 quad a frame
    std::vector<uint8_t> png;
    ASSERT_TRUE(moxtool::readFile(dir.file("red.png"), &png));
    std::string error;
    ASSERT_TRUE(moxtool::writeZip(dir.file("walk.zip"), mcfix::bytes(a), png, &error)) << error;

    const std::string render = tool + " render " + dir.file("walk.zip") + " --clip walk --size 32x32 -o " +
                               dir.file("frames") + " > /dev/null 2>&1";
    ASSERT_EQ(std::system(render.c_str()), 0);
    for (const char* f : {"frame_0000.png", "frame_0001.png", "frame_0002.png"}) {
        eng::RefPtr<eng::Image> frame = eng::Image::create();
        ASSERT_TRUE(frame->initWithImageFile(dir.file("frames/") + f)) << f;
        EXPECT_EQ(frame->getWidth(), 32);
        // The quad is centred: the middle is red, the corner transparent.
        const unsigned char* mid = frame->getData() + (16 * 32 + 16) * 4;
        EXPECT_EQ(mid[0], 255);
        EXPECT_EQ(mid[1], 0);
        EXPECT_EQ(frame->getData()[3], 0);
    }
    const std::string missing =
        tool + " render " + dir.file("walk.zip") + " --clip run -o " + dir.file("x") + " > /dev/null 2>&1";
    EXPECT_NE(std::system(missing.c_str()), 0);
}
