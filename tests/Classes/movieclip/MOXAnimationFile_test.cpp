/*
 * Writes animation files from small models with the fixtures and reads them back through the
 * runtime's stage, clip, event and stream classes. sample() supplies the common model, and the
 * tests then damage or extend it to reach one rule of the reader at a time. Two kinds of bad data
 * are told apart: an inconsistent clip or event entry is dropped and the rest stays usable, while
 * data that runs out makes the whole load fail. Other tests call the quad, placement and
 * event-name code directly with hand-made input.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "MovieClipFixtures.h"

using mcfix::addEvent;
using mcfix::bytes;
using mcfix::load;
using mcfix::place;

namespace {

// The same content for each version: a three-frame clip with two quads a frame and a one-frame
// clip with one, seven quads in all. Several tests count on these numbers and on walk being clip 0
// and icon clip 1. The event size of 10 x 4 is set throughout, though just version 2 gives it
// back.
moxtool::Animation sample(int version) {
    moxtool::Animation a;
    a.version = version;
    a.frameRate = version == 0 ? 24 : 30;
    const int hit = addEvent(a, "EVENT_CONTINUE:hit", "arm 3", 10, 4);
    const int stop = addEvent(a, "STOP");
    moxtool::Clip walk = mcfix::clip("walk", 3, 2);
    walk.frames[1][1].v[2].u = 1.f;
    // Vertex 2 gets a colour unlike vertex 0's, which is what lets the reading test tell full
    // quads from compact ones.
    walk.frames[1][1].v[2].multiply = {1, 2, 3, 4};
    walk.entries.push_back({1, hit, {0, 0, 0, -10, 20, 0, 20, -10}});
    place(walk, 2, stop);
    a.clips.push_back(walk);
    a.clips.push_back(mcfix::clip("icon", 1));
    if (version >= 2) a.files.push_back({"notes.txt", {'h', 'i'}});
    return a;
}

}  // namespace

TEST(MOXAnimationFile, ReadsEachVersionWithItsOwnLayout) {
    for (int version : {0, 1, 2}) {
        SCOPED_TRACE(version);
        auto stage = load(bytes(sample(version)));
        ASSERT_TRUE(stage);
        EXPECT_EQ(stage->getVersion(), version);
        EXPECT_EQ(stage->getFrameRate(), version == 0 ? 24 : 30);
        ASSERT_EQ(stage->getEventCount(), 2);
        MOXMovieEvent* hit = stage->getEvent(0);
        // The EVENT_CONTINUE: prefix is cut from the name and remembered as a flag.
        EXPECT_EQ(hit->getName(), "hit");
        EXPECT_TRUE(hit->isContinue());
        EXPECT_EQ(hit->getContinueKey(), "hit@@@@arm");
        EXPECT_STREQ(hit->getData(), "arm 3");
        EXPECT_EQ(hit->getDataLen(), 5);
        EXPECT_EQ(hit->getWidth(), version >= 2 ? 10 : -1);
        // STOP was added without data, and that reads back as a null pointer and not as an empty
        // string, so callers have to check it.
        EXPECT_EQ(stage->getEvent(1)->getData(), nullptr);
        EXPECT_EQ(stage->getEvent(2), nullptr);
        EXPECT_EQ(stage->getEvent(-1), nullptr);

        MOXMovieClip* walk = stage->getMovieClipByName("walk");
        ASSERT_NE(walk, nullptr);
        EXPECT_EQ(walk->getFrameCount(), 3);
        EXPECT_EQ(walk->getTotalQuad(), 6);
        EXPECT_EQ(walk->getItemCount(1), 2);
        EXPECT_EQ(walk->getItemCount(3), 0);  // F + 1 starts: frame F has none
        EXPECT_EQ(walk->getItemCount(-1), 0);
        // Frames 0 and 1 hold two items each, so frame 2 starts at quad 4.
        EXPECT_EQ(walk->getFrameItemStart(2), 4);
        const _moxV3F_C4B2_T2F& v = walk->getQuad(1, 1)->v[2];
        // Item 1 starts at x = 10 and is 10 wide; vertex 2 lies on its right edge, at 20.
        EXPECT_FLOAT_EQ(v.x, 20.f);
        EXPECT_FLOAT_EQ(v.u, 1.f);
        // Compact quads share vertex 0's colours; full quads keep each vertex's own.
        EXPECT_EQ(v.mcolor, version == 0 ? (_moxC4B{1, 2, 3, 4}) : (_moxC4B{255, 255, 255, 255}));

        const auto* events = walk->getEvent(1);
        ASSERT_NE(events, nullptr);
        ASSERT_EQ(events->size(), 1u);
        // Compares pointers: the entry refers to the stage's own event object, not to a copy of
        // it.
        EXPECT_EQ((*events)[0].event, hit);
        EXPECT_FLOAT_EQ((*events)[0].ex.width, version >= 2 ? 10.f : -1.f);
        // A frame without events and a frame beyond the clip both give null, not an empty list.
        EXPECT_EQ(walk->getEvent(0), nullptr);
        EXPECT_EQ(walk->getEvent(7), nullptr);
        EXPECT_NE(stage->getMovieClipByName("icon"), nullptr);
        EXPECT_EQ(stage->getMovieClipByName("none"), nullptr);

        MOXMemFile* notes = stage->getMemFile("notes.txt");
        if (version >= 2) {
            ASSERT_NE(notes, nullptr);
            // The key joins the name the animation was loaded under and the embedded file's name
            // with an @.
            EXPECT_EQ(notes->getKey(), "test.ani@notes.txt");
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(notes->getData()), notes->getLen()), "hi");
        } else {
            EXPECT_EQ(notes, nullptr);
        }
    }
}

TEST(MOXAnimationFile, LegacyFilesStartWith24AndUseFullQuads) {
    const std::vector<uint8_t> b = bytes(sample(0));
    // The two bytes are 24 with the low byte first, in the place where later versions keep their
    // version number.
    EXPECT_EQ(b[0], 24);
    EXPECT_EQ(b[1], 0);
    // No frame-rate field, and each of the seven quads takes 112 bytes instead of 56.
    const auto one = bytes(sample(1));
    EXPECT_EQ(b.size(), one.size() - 2 + 7 * 56);
}

TEST(MOXAnimationFile, CompactTextureCoordinatesExpandToUnitRange) {
    const struct {
        uint16_t raw;
        float expected;
    } cases[] = {{0, 0.f}, {65535, 1.f}, {32768, float(32768 / 65535.0)}, {1, float(1 / 65535.0)}};
    for (const auto& c : cases) {
        // A compact quad is 8 bytes of colour, four for multiply and four for add, then 12 bytes a
        // vertex: x and y as floats, u and v as 16-bit integers. Vertex 0's u is thus at 8 + 8 =
        // 16 and vertex 3's v at 8 + 3 * 12 + 10 = 54, with the total at 56.
        unsigned char q[56] = {};
        q[0] = 10, q[1] = 20, q[2] = 30, q[3] = 40, q[4] = 5;
        const float x = 3.5f;
        std::memcpy(q + 8, &x, 4);
        std::memcpy(q + 16, &c.raw, 2);
        std::memcpy(q + 54, &c.raw, 2);
        MOXStreamData s;
        s.setDataCopy(q, 56);
        _moxV3F_C4B2_T2F_Quad out;
        MOXMovieClip::readQuadsData(&out, 1, &s, 1);
        EXPECT_EQ(s.getPosition(), 56);
        EXPECT_FLOAT_EQ(out.v[0].u, c.expected);
        EXPECT_FLOAT_EQ(out.v[3].v, c.expected);
        EXPECT_FLOAT_EQ(out.v[0].x, 3.5f);
        // No z is stored, so the reader has to set it; out is not cleared beforehand.
        EXPECT_FLOAT_EQ(out.v[2].z, 0.f);
        EXPECT_EQ(out.v[3].mcolor, (_moxC4B{10, 20, 30, 40}));
        EXPECT_EQ(out.v[1].acolor, (_moxC4B{5, 0, 0, 0}));
    }
}

TEST(MOXAnimationFile, PlacementComesFromTheCornersAndTheNominalWidth) {
    // The corners are four x, y pairs. The scale is the distance from the first to the third
    // divided by the nominal width, and the rotation is 360 minus that side's angle in degrees. In
    // the third case the side is (3, 4), so the scale is 5 / 4 = 1.25 and the rotation about
    // 306.87. A level side gives 360, not 0.
    const struct {
        int width;
        float corners[8];
        float cx, cy, scale, rotation;
    } cases[] = {
        {10, {0, 0, 0, -10, 20, 0, 20, -10}, 10, -5, 2, 360},
        {10, {0, 0, -10, 0, 0, 10, -10, 10}, -5, 5, 1, 270},  // width side pointing up
        {4, {1, 1, 1, 1, 4, 5, 4, 5}, 2.5f, 3, 1.25f, float(360 - std::atan2(4.0, 3.0) * 180 / M_PI)},
        {0, {5, 5, 5, 5, 5, 5, 5, 5}, 0, 0, 1, 0},  // no placement
    };
    for (const auto& c : cases) {
        MOXMovieEvent ev("e", nullptr, 0, c.width, 7);
        MOXEventInfo info;
        info.event = &ev;
        std::memcpy(info.ex.corners, c.corners, sizeof c.corners);
        MOXMovieClip::initEventExInfo(info);
        EXPECT_FLOAT_EQ(info.ex.width, c.width > 0 ? float(c.width) : -1.f);
        // The height is taken from the event and plays no part in the scale; a width of 0 turns
        // both sizes into -1.
        EXPECT_FLOAT_EQ(info.ex.height, c.width > 0 ? 7.f : -1.f);
        EXPECT_FLOAT_EQ(info.ex.centerX, c.cx);
        EXPECT_FLOAT_EQ(info.ex.centerY, c.cy);
        EXPECT_FLOAT_EQ(info.ex.scale, c.scale);
        EXPECT_FLOAT_EQ(info.ex.rotation, c.rotation);
    }
}

TEST(MOXAnimationFile, ContinueKeyTakesTheDataUpToItsFirstSpace) {
    // The key is the shown name, four @ signs and the data before its first space. With data " x"
    // that part is empty, which leaves "@@@@" for an empty name and still counts as continuing.
    // Without the prefix the key is empty.
    const struct {
        const char* name;
        const char* data;
        const char* shown;
        const char* key;
    } cases[] = {
        {"EVENT_CONTINUE:hit", "arm 3", "hit", "hit@@@@arm"},
        {"EVENT_CONTINUE:hit", "arm", "hit", "hit@@@@arm"},
        {"EVENT_CONTINUE:hit", "", "hit", "hit@@@@"},
        {"EVENT_CONTINUE:", " x", "", "@@@@"},
        {"hit", "arm 3", "hit", ""},
    };
    for (const auto& c : cases) {
        MOXMovieEvent ev(c.name, c.data, static_cast<int>(std::strlen(c.data)), -1, -1);
        EXPECT_EQ(ev.getName(), c.shown);
        EXPECT_EQ(ev.getContinueKey(), c.key);
        EXPECT_EQ(ev.isContinue(), *c.key != 0);
    }
}

TEST(MOXAnimationFile, ALaterClipOfTheSameNameReplacesTheEarlier) {
    moxtool::Animation a = sample(1);
    // Names the second clip like the first but gives it five frames instead of three, so the frame
    // count shows which one was kept.
    a.clips.push_back(mcfix::clip("walk", 5));
    auto stage = load(bytes(a));
    ASSERT_TRUE(stage);
    EXPECT_EQ(stage->getMovieClipByName("walk")->getFrameCount(), 5);
}

TEST(MOXAnimationFile, InconsistentClipsAndEntriesAreSkipped) {
    moxtool::Animation a = sample(2);
    // An event index beyond the table and an entry for a frame beyond the clip.
    a.clips[0].entries.push_back({0, 99, {}});
    a.clips[0].entries.push_back({3, 1, {}});
    a.clips[0].entries.push_back({60000, 1, {}});
    // Item starts that decrease: the clip goes, the file stays readable.
    moxtool::Clip bad = mcfix::clip("bad", 3);
    // Three frames need four starts, and the last one matches the three quads written, so the step
    // from 2 back to 1 is the one thing wrong.
    bad.itemStartsOverride = {0, 2, 1, 3};
    // Inserted between walk and icon, so finding icon and notes.txt afterwards proves that the
    // reader steps over a rejected clip by the right number of bytes.
    a.clips.insert(a.clips.begin() + 1, bad);
    moxtool::Clip empty;
    empty.name = "empty";
    a.clips.insert(a.clips.begin() + 1, empty);
    auto stage = load(bytes(a));
    ASSERT_TRUE(stage);
    MOXMovieClip* walk = stage->getMovieClipByName("walk");
    ASSERT_NE(walk, nullptr);
    EXPECT_EQ(walk->getEvent(0), nullptr);
    EXPECT_EQ(walk->getEvent(3), nullptr);
    EXPECT_EQ(walk->getEvent(2)->size(), 1u);
    EXPECT_EQ(stage->getMovieClipByName("bad"), nullptr);
    EXPECT_EQ(stage->getMovieClipByName("empty"), nullptr);
    EXPECT_NE(stage->getMovieClipByName("icon"), nullptr);
    EXPECT_NE(stage->getMemFile("notes.txt"), nullptr);
}

TEST(MOXAnimationFile, ItemStartsPassingTheQuadsAreCutShort) {
    moxtool::Animation a = sample(1);
    // The icon clip has one quad but now claims 400 items. Unlike decreasing starts, this fails
    // the whole load, because the data ends before the quads do.
    a.clips[1].itemStartsOverride = {0, 400};
    EXPECT_FALSE(load(bytes(a)));
}

TEST(MOXAnimationFile, EveryTruncationIsRejected) {
    for (int version : {0, 1, 2}) {
        moxtool::Animation a = sample(version);
        if (version == 2) {
            a.hasTexture = true;
            a.texture = {1, 2, 3, 4, 5};
        }
        const std::vector<uint8_t> full = bytes(a);
        // Tries each length from an empty stream up to one byte short of the whole file.
        for (size_t n = 0; n < full.size(); ++n) {
            std::vector<uint8_t> cut(full.begin(), full.begin() + static_cast<long>(n));
            MOXStreamData stream;
            stream.setDataCopy(cut.data(), static_cast<int>(cut.size()));
            eng::RefPtr<MOXMovieClipStage> stage(new MOXMovieClipStage());
            // A new object starts with one reference and the RefPtr adds its own, so this release
            // leaves the RefPtr as the sole owner.
            stage->release();
            MOXTextureRecord texture;
            if (stage->loadAnimation(&stream, "cut.ani", &texture)) {
                // Only a version-2 file cut just before its texture record reads, without texture.
                EXPECT_EQ(version, 2);
                EXPECT_FALSE(texture.present);
                // The subtracted sum is the size of the whole texture record, fixed fields, name
                // and five bytes of data, so this is the one cut that ends exactly where the
                // record would begin.
                EXPECT_EQ(n, full.size() - (2 + 2 + a.textureName.size() + 4 + a.texture.size()));
            }
        }
        // The uncut file must load, or the rejections above would prove nothing.
        MOXStreamData stream;
        stream.setDataCopy(full.data(), static_cast<int>(full.size()));
        eng::RefPtr<MOXMovieClipStage> stage(new MOXMovieClipStage());
        stage->release();
        MOXTextureRecord texture;
        EXPECT_TRUE(stage->loadAnimation(&stream, "whole.ani", &texture));
        EXPECT_EQ(texture.present, version == 2);
    }
}

TEST(MOXAnimationFile, AZeroFrameRateIsRejected) {
    moxtool::Animation a = sample(1);
    a.frameRate = 0;
    EXPECT_FALSE(load(bytes(a)));
}

TEST(MOXAnimationFile, TwoStagesOfOneFileShareItsEmbeddedFiles) {
    // Both stages are loaded under the same name, since the name is part of the key by which an
    // embedded file is shared.
    const auto b = bytes(sample(2));
    auto s1 = load(b, "shared.ani");
    auto s2 = load(b, "shared.ani");
    ASSERT_TRUE(s1 && s2);
    EXPECT_EQ(s1->getMemFile("notes.txt"), s2->getMemFile("notes.txt"));
    // Dropping the first stage must leave the shared file in the cache for the second; when that
    // goes too, the entry disappears.
    s1 = nullptr;
    EXPECT_NE(MOXMemFileCache::findMemFile("shared.ani@notes.txt"), nullptr);
    s2 = nullptr;
    EXPECT_EQ(MOXMemFileCache::findMemFile("shared.ani@notes.txt"), nullptr);
}
