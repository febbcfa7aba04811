// The generated resource tree holds every asset the game names, complete and well formed.
#include <gtest/gtest.h>
#include <json/json.h>
#include <pugixml.hpp>

#include "AssetNames.h"
#include "game/GameConfig.h"
#include "i18n/StringsFile.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Root of the resource tree. The macro must expand to a path string, and the tests join each asset
// name to it.
const fs::path kRes = GLYPHFALL_RESOURCES_DIR;

// Binary mode keeps CR bytes and picture data as they are on disk. A file that cannot be opened
// yields an empty string instead of an error, so callers check the size or the existence
// themselves.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Width and height from a PNG's IHDR chunk, or {0, 0}.
std::pair<int, int> pngSize(const fs::path& p) {
    std::string b = readFile(p);
    // The 24 bytes are the 8-byte signature, the IHDR chunk's length and type (4 each), then width
    // and height (4 each). Checking the length first keeps the reads below inside the string.
    if (b.size() < 24 || b.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return {0, 0};
    // Reads four bytes, highest first. The casts stop a byte of 0x80 or more from being
    // sign-extended: 00 00 02 D0 gives 2 * 256 + 208 = 720.
    auto be = [&](size_t o) {
        return (unsigned char)b[o] << 24 | (unsigned char)b[o + 1] << 16 | (unsigned char)b[o + 2] << 8 |
               (unsigned char)b[o + 3];
    };
    return {int(be(16)), int(be(20))};
}

// Pulls the signed integers out of a plist rectangle or point: "{{2,3},{40,50}}" gives 2, 3, 40,
// 50. A character that is neither a digit nor '-' ends the current number, so text without digits
// gives an empty list.
std::vector<int> numbers(const std::string& s) {
    std::vector<int> out;
    int v = 0, sign = 1;
    bool in = false;
    for (char c : s) {
        // The sign waits for the digits that follow and is reset at the next separator: "{-3,4}"
        // gives -3 and 4.
        if (c == '-') {
            sign = -1;
        } else if (c >= '0' && c <= '9') {
            v = v * 10 + (c - '0');
            in = true;
        } else {
            if (in) out.push_back(sign * v);
            v = 0, sign = 1, in = false;
        }
    }
    // A number that ends the text has no separator after it to push it.
    if (in) out.push_back(sign * v);
    return out;
}

// A plist <dict> as key -> value node.
std::map<std::string, pugi::xml_node> dict(pugi::xml_node d) {
    // Relies on the plist layout, where each <key> is directly followed by its value element. A
    // null node gives an empty map. Looking up an absent key in the result gives a null node,
    // which reads as empty text or 0, so a missing entry surfaces as a failed expectation and not
    // as a crash.
    std::map<std::string, pugi::xml_node> m;
    for (pugi::xml_node k = d.child("key"); k; k = k.next_sibling("key"))
        m[k.text().get()] = k.next_sibling();
    return m;
}

// The texture path is relative to the resource root. The frames are the names whose rectangles had
// the right number of values.
struct Sheet {
    std::string texture;
    std::set<std::string> frames;
};

// Loads a format-2 sheet and checks every frame against its texture.
Sheet loadSheet(const std::string& rel) {
    // The checks here are EXPECT and not ASSERT because gtest's ASSERT macros need a function that
    // returns void. A bad sheet therefore records failures and the loading goes on.
    Sheet sheet;
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_file((kRes / rel).c_str())) << rel;
    auto top = dict(doc.child("plist").child("dict"));
    auto meta = dict(top["metadata"]);
    EXPECT_EQ(meta["format"].text().as_int(), 2) << rel;
    // The texture name is relative to the plist's own folder: "ui/shape.plist" naming "shape.png"
    // gives "ui/shape.png".
    sheet.texture = (fs::path(rel).parent_path() / meta["textureFileName"].text().get()).string();
    auto size = numbers(meta["size"].text().get());
    // An unreadable texture gives 0 by 0, which then fails the size comparison below.
    auto [tw, th] = pngSize(kRes / sheet.texture);
    EXPECT_EQ(size, (std::vector<int>{tw, th})) << rel << " names the size of " << sheet.texture;
    EXPECT_LE(tw, 2048);
    EXPECT_LE(th, 2048);
    for (auto& [name, node] : dict(top["frames"])) {
        auto f = dict(node);
        // The frame is x, y, width and height inside the texture, while the source rectangle is
        // the same four values inside the untrimmed picture.
        auto frame = numbers(f["frame"].text().get());
        auto src = numbers(f["sourceColorRect"].text().get());
        auto full = numbers(f["sourceSize"].text().get());
        auto off = numbers(f["offset"].text().get());
        // A plist boolean is an empty element whose tag is its value, so the check reads the
        // node's name and not its text. With no rotation, the width and height below need no
        // swapping.
        EXPECT_STREQ(f["rotated"].name(), "false") << name;
        // The indexing below needs exactly these counts. A frame that fails is left out of the
        // set, so an animation that uses it also reports it as missing.
        if (frame.size() != 4 || src.size() != 4 || full.size() != 2 || off.size() != 2) {
            ADD_FAILURE() << rel << ": " << name << " has malformed rectangles";
            continue;
        }
        EXPECT_TRUE(frame[0] >= 0 && frame[1] >= 0 && frame[0] + frame[2] <= tw && frame[1] + frame[3] <= th)
            << rel << ": " << name << " lies outside its texture";
        // Trimming cuts a picture but never scales it, so the size in the texture equals the size
        // of the source rectangle.
        EXPECT_EQ(frame[2], src[2]) << name;
        EXPECT_EQ(frame[3], src[3]) << name;
        EXPECT_TRUE(src[0] + src[2] <= full[0] && src[1] + src[3] <= full[1]) << name;
        // offset: the trimmed centre relative to the full frame's centre, y up
        EXPECT_EQ(2 * off[0], 2 * src[0] + src[2] - full[0]) << name;
        // The source y counts down from the top while the offset counts up, hence the opposite
        // signs. With height 100, y 10 and trimmed height 60 the result is 100 - 20 - 60 = 20, an
        // offset of 10 upward.
        EXPECT_EQ(2 * off[1], full[1] - 2 * src[1] - src[3]) << name;
        sheet.frames.insert(name);
    }
    return sheet;
}

using namespace gfassets;

TEST(Assets, EveryNamedFileExists) {
    std::vector<std::string> names = kPictures;
    names.insert(names.end(), kSounds.begin(), kSounds.end());
    for (const char* n : {"TouchEffect/TouchEffect.plist", "fnt/labelFnt.fnt", "gameConfig.json"})
        names.push_back(n);
    for (const std::string& n : names) {
        fs::path p = kRes / n;
        // ASSERT ends the test at the first missing file, before its bytes are looked at.
        ASSERT_TRUE(fs::is_regular_file(p)) << n;
        // Twelve bytes reach just far enough for the longest check, the WAV header: "RIFF", a
        // four-byte size, "WAVE".
        std::string head = readFile(p).substr(0, 12);
        std::string ext = p.extension();
        if (ext == ".png") {
            EXPECT_NE(pngSize(p).first, 0) << n << " is not a PNG";
        }
        if (ext == ".jpg") {
            EXPECT_EQ(head.substr(0, 3), "\xff\xd8\xff") << n << " is not a JPEG";
        }
        if (ext == ".wav") {
            EXPECT_TRUE(head.substr(0, 4) == "RIFF" && head.substr(8, 4) == "WAVE") << n;
        }
        if (ext == ".mp3") {
            // An MPEG audio frame starts with eleven set bits: the whole first byte and the top
            // three of the second. The file must begin with such a frame, so one that opens with
            // an ID3 tag fails.
            EXPECT_TRUE((unsigned char)head[0] == 0xff && ((unsigned char)head[1] & 0xe0) == 0xe0) << n;
        }
    }
    // full-screen pictures at the design size
    for (const char* n : {"ui/gamebg1.png", "ui/gamebg2.png"}) {
        EXPECT_EQ(pngSize(kRes / n), std::make_pair(720, 1280));
    }
    // the advert picture sits in a 544 x 544 window 90 from the left and 100 from the top
    auto [aw, ah] = pngSize(kRes / "ui/ad/ADuniversal01.png");
    EXPECT_GE(aw, 90 + 544);
    EXPECT_GE(ah, 100 + 544);
}

TEST(Assets, EveryAnimationFrameIsInItsSheets) {
    // Frames of all sheets are pooled, because a range does not say which sheet holds it.
    std::set<std::string> all;
    for (const auto& s : kSheets) {
        Sheet sheet = loadSheet(s);
        EXPECT_FALSE(sheet.frames.empty()) << s;
        all.insert(sheet.frames.begin(), sheet.frames.end());
    }
    for (const FrameRange& r : kFrameRanges) {
        // Both ends of a range are included: "tx400%02d.png" from 1 to 8 asks for tx40001.png to
        // tx40008.png.
        for (int i = r.first; i <= r.last; ++i) {
            EXPECT_TRUE(all.count(frameName(r, i))) << "missing frame " << frameName(r, i);
        }
    }
    // the battle batches draw icons and effects from one texture each
    EXPECT_EQ(loadSheet("ui/shape.plist").texture, "ui/shape.png");
    EXPECT_EQ(loadSheet("ui/tx.plist").texture, "ui/tx.png");
}

TEST(Assets, ParticleFileDescribesAnEndlessGlow) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file((kRes / "TouchEffect/TouchEffect.plist").c_str()));
    auto d = dict(doc.child("plist").child("dict"));
    for (const char* k : {"maxParticles",
                          "duration",
                          "emitterType",
                          "angle",
                          "angleVariance",
                          "speed",
                          "speedVariance",
                          "particleLifespan",
                          "particleLifespanVariance",
                          "gravityx",
                          "gravityy",
                          "radialAcceleration",
                          "tangentialAcceleration",
                          "startColorRed",
                          "startColorGreen",
                          "startColorBlue",
                          "startColorAlpha",
                          "startColorVarianceRed",
                          "finishColorRed",
                          "finishColorAlpha",
                          "startParticleSize",
                          "startParticleSizeVariance",
                          "finishParticleSize",
                          "blendFuncSource",
                          "blendFuncDestination",
                          "sourcePositionVariancex",
                          "sourcePositionVariancey",
                          "textureFileName"})
        EXPECT_TRUE(d.count(k)) << k;
    EXPECT_EQ(d["duration"].text().as_double(), -1.0);
    // An absent emitterType would also read as 0, so the key loop above is what catches that case.
    EXPECT_EQ(d["emitterType"].text().as_int(), 0);
    EXPECT_GT(d["maxParticles"].text().as_int(), 0);
    EXPECT_GT(pngSize(kRes / "TouchEffect" / d["textureFileName"].text().get()).first, 0);
}

TEST(Assets, BitmapFontCoversDigitsLettersAndPunctuation) {
    std::ifstream in(kRes / "fnt/labelFnt.fnt");
    std::string line, page;
    std::set<int> ids;
    int scaleW = 0, scaleH = 0;
    while (std::getline(in, line)) {
        std::istringstream ls(line);
        std::string tag, kv;
        ls >> tag;
        std::map<std::string, std::string> f;
        while (ls >> kv) {
            // Splits at the first '=', so id=65 becomes "id" and "65". Words are cut at white
            // space, which suits the numeric fields read below.
            auto eq = kv.find('=');
            if (eq != std::string::npos) f[kv.substr(0, eq)] = kv.substr(eq + 1);
        }
        // The common line has to come before the char lines, since their bounds are compared with
        // these two sizes, which start at 0.
        if (tag == "common") scaleW = std::stoi(f["scaleW"]), scaleH = std::stoi(f["scaleH"]);
        // Drops the quotation marks around the file name.
        if (tag == "page") page = f["file"].substr(1, f["file"].size() - 2);
        if (tag == "char") {
            ids.insert(std::stoi(f["id"]));
            EXPECT_LE(std::stoi(f["x"]) + std::stoi(f["width"]), scaleW) << line;
            EXPECT_LE(std::stoi(f["y"]) + std::stoi(f["height"]), scaleH) << line;
        }
    }
    EXPECT_EQ(pngSize(kRes / "fnt" / page), std::make_pair(scaleW, scaleH));
    // Codes 32 to 126 are the printable ASCII characters, with the space included.
    for (int c = 32; c < 127; ++c) {
        EXPECT_TRUE(ids.count(c)) << "no glyph for '" << char(c) << "'";
    }
}

// The entries of a strings file, read by the game's own parser.
std::map<std::string, std::string> readStrings(const fs::path& p) {
    std::string text = readFile(p);
    EXPECT_EQ(text.find('\r'), std::string::npos) << p.filename() << " has CR line ends";
    std::map<std::string, std::string> m;
    oak::parseStringsFile(text.data(), text.size(), m);
    return m;
}

TEST(Assets, EveryStringsFileHasEveryKeyTranslated) {
    const char* files[] = {"", "_CN", "_TW", "_JP", "_ES", "_FR", "_GE", "_IT", "_KR", "_PU"};
    const char* required[] = {"LOADING",  "GET_FREE_GOLD_NUM", "UI:N:TISHI",   "quitgame1",
                              "quitgame", "UI:N:Back",         "Achie:0:Name", "Achie:0:Desc"};
    auto english = readStrings(kRes / "var/i18/Localizable.strings");
    for (const char* k : required) EXPECT_TRUE(english.count(k)) << k;
    for (const char* f : files) {
        fs::path p = kRes / ("var/i18/Localizable" + std::string(f) + ".strings");
        auto table = readStrings(p);
        // Equal sizes, together with every English key being found below, mean that both files
        // have exactly the same keys.
        EXPECT_EQ(table.size(), english.size()) << p.filename();
        size_t same = 0;
        for (auto& [k, v] : english) {
            // Must come before the table[k] reads, which would insert an empty entry for an absent
            // key.
            ASSERT_TRUE(table.count(k)) << p.filename() << " lacks " << k;
            EXPECT_FALSE(table[k].empty()) << p.filename() << ": " << k;
            // a format keeps its one number placeholder
            EXPECT_EQ(table[k].find("%d") != std::string::npos, v.find("%d") != std::string::npos)
                << p.filename() << ": " << k;
            same += table[k] == v;
        }
        // a few words ("Pause", "Shop") are the same in some languages; a copied file is not translated
        if (*f) {
            // The division is an integer one: with 100 keys the limit is 12, so at most 11 texts
            // may equal the English ones.
            EXPECT_LT(same, english.size() / 8) << p.filename() << " is mostly English";
        }
    }
}

}  // namespace

// The completeness rule of the configuration: every per-level list covers every reachable level,
// and every monster type a level can draw has a score.
void gfassets::expectComplete(const Json::Value& doc) {
    // The lookups by name below need an object. ASSERT only leaves this function; the calling test
    // carries on.
    ASSERT_TRUE(doc.isObject());
    // The larger of the two counts decides: 20 score entries with MAX_LEVEL 25 demand lists of at
    // least 25 entries.
    int levels = std::max<int>(doc["SCORE"].size(), doc["MAX_LEVEL"].asInt());
    EXPECT_GE(doc["MAX_LEVEL"].asInt(), 1);
    for (const char* k : {"MAX_NUM", "MIN_NUM", "COOL_TIME", "SPEED", "RANDOM_TYPE", "MOVE_TYPE"}) {
        ASSERT_TRUE(doc[k].isArray()) << k;
        EXPECT_GE(int(doc[k].size()), levels) << k;
    }
    unsigned types = 0;
    for (int lv = 0; lv < levels; ++lv) {
        EXPECT_LE(doc["MIN_NUM"][lv].asInt(), doc["MAX_NUM"][lv].asInt()) << lv;
        EXPECT_GE(doc["MIN_NUM"][lv].asInt(), 1) << lv;
        EXPECT_GT(doc["COOL_TIME"][lv].asDouble(), 0.0) << lv;
        // Integer division makes 3 the smallest speed that passes, as 2 / 3 is 0.
        EXPECT_GE(doc["SPEED"][lv].asInt() / 3, 1) << lv;
        for (const char* k : {"RANDOM_TYPE", "MOVE_TYPE"}) {
            int sum = 0;
            // The weights of one level are percentages, for example 50, 30 and 20, and must add up
            // to exactly 100.
            for (const auto& w : doc[k][lv]) sum += w.asInt();
            EXPECT_EQ(sum, 100) << k << "[" << lv << "]";
        }
        EXPECT_LE(doc["RANDOM_TYPE"][lv].size(), 5u) << "monster types are 0..4";
        // Keeps the longest type list of any level. It is unsigned to match Json's size(), since
        // std::max needs both arguments of one type.
        types = std::max(types, doc["RANDOM_TYPE"][lv].size());
    }
    // A type is an index into the score list, so the list must be at least as long as the longest
    // weight list.
    EXPECT_GE(doc["MONSTER_SCORE_LIST"].size(), types);
    std::set<int> kinds, gids;
    for (const auto& a : doc["AchievementConfig"]) {
        kinds.insert(a["type"].asInt());
        // insert() reports false in second when the gid was already there.
        EXPECT_TRUE(gids.insert(a["gid"].asInt()).second) << "gid " << a["gid"].asInt() << " repeats";
        EXPECT_FALSE(a["googleKey"].asString().empty());
        EXPECT_GT(a["value"].asInt(), 0);
        if (a["type"].asInt() == 1) {
            EXPECT_TRUE(a["subType"].asInt() >= 1 && a["subType"].asInt() <= 3);
        }
    }
    // Exact equality: each of the three types occurs at least once and no other type occurs.
    EXPECT_EQ(kinds, (std::set<int>{0, 1, 2}));
    // and the game itself accepts it
    EXPECT_EQ(GameConfig::checkDocument(doc), "");
}

// A parse error is recorded, yet the function still returns whatever the reader left in the value,
// so callers go on with it.
Json::Value gfassets::parseJson(const std::string& text) {
    Json::Value v;
    Json::Reader reader;
    EXPECT_TRUE(reader.parse(text, v)) << reader.getFormattedErrorMessages();
    return v;
}

namespace {

// The same rule is applied to the decrypted config.bin by the engine suite, so a change to
// expectComplete affects both.
TEST(Assets, ConfigurationIsComplete) {
    expectComplete(parseJson(readFile(kRes / "gameConfig.json")));
}

}  // namespace
