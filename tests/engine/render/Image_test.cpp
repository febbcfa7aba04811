/*
 * Checks that a picture's claimed size is read from its header and that oversized pictures are
 * refused, with one log line, before decoding. The helpers build files of a few dozen bytes whose
 * headers claim any size wanted, so huge pictures cost nothing to test. readImageHeader is tested
 * on its own first, then the same limits through eng::Image, from memory and from a file. The
 * limits are shared by every Image, so the fixture puts the defaults back after each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/render/Image.h"
#include "engine/render/ImageHeader.h"
#include "support/EngineTest.h"
#include "support/TempDir.h"

namespace {

std::string be32(unsigned long v) {
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
            static_cast<char>(v)};
}
std::string le16(unsigned v) {
    return {static_cast<char>(v), static_cast<char>(v >> 8)};
}
std::string le24(unsigned long v) {
    return le16(v & 0xffff) + static_cast<char>(v >> 16);
}

// Pictures that are only a header claiming a size: a few dozen bytes each.
std::string pngClaiming(unsigned long w, unsigned long h) {
    // The 13 bytes of IHDR data are two 4-byte sizes and 5 bytes of format. The checksums here are
    // plain zeros, so these files serve only code that reads the header without verifying it.
    std::string ihdr = "IHDR" + be32(w) + be32(h) + std::string("\x08\x06\x00\x00\x00", 5);
    return std::string("\x89PNG\r\n\x1a\n", 8) + be32(13) + ihdr + be32(0) + be32(10) + "IDAT" +
           std::string("\x78\x9c\x63\x00\x00\x00\x01\x00\x01\x00", 10) + be32(0);
}
std::string jpegClaiming(unsigned w, unsigned h) {
    // The segment length 0x11 = 17 counts itself (2), the precision (1), the two sizes (4) and ten
    // filler bytes. JPEG stores the height before the width, high byte first.
    std::string sof = std::string("\xff\xc0\x00\x11\x08", 5) + static_cast<char>(h >> 8) +
                      static_cast<char>(h) + static_cast<char>(w >> 8) + static_cast<char>(w) +
                      std::string(10, '\x01');
    return std::string("\xff\xd8\xff\xe0\x00\x04\x00\x00", 8) + sof + std::string("\xff\xd9", 2);
}
std::string webpClaiming(unsigned long w, unsigned long h) {
    // The lengths add up: the chunk's 10 bytes are 4 of flags and two 3-byte sizes, and RIFF's 22
    // are "WEBP", an 8-byte chunk header and those 10. Sizes are stored less one, so w and h must
    // be at least 1.
    return "RIFF" + std::string("\x16\x00\x00\x00", 4) + "WEBPVP8X" + std::string("\x0a\x00\x00\x00", 4) +
           std::string(4, '\0') + le24(w - 1) + le24(h - 1);
}
std::string tiffClaiming(unsigned long w, unsigned long h) {
    auto entry = [](unsigned tag, unsigned long v) {
        return le16(tag) + le16(4) + std::string("\x01\x00\x00\x00", 4) + le16(v & 0xffff) + le16(v >> 16);
    };
    // The directory starts at offset 8, right behind the header, and holds just the two size
    // entries, each a 32-bit value.
    return std::string("II*\0\x08\0\0\0", 8) + le16(2) + entry(256, w) + entry(257, h) + std::string(4, '\0');
}

const unsigned char* bytes(const std::string& s) {
    return reinterpret_cast<const unsigned char*>(s.data());
}

}  // namespace

class ImageLimitTest : public gftest::EngineTest {
protected:
    // The limits are static, so a test that lowered them would otherwise affect the ones that run
    // after it.
    void TearDown() override {
        eng::Image::setLimits({});
        EngineTest::TearDown();
    }
    // Counts over the whole log so far, so a test with several pictures compares against an
    // earlier count.
    int refusals() const {
        const auto& lines = logLines();
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
            return l.find("beyond the limit") != std::string::npos;
        }));
    }
};

TEST_F(ImageLimitTest, HeadersAreReadWithoutDecoding) {
    struct Case {
        std::string data;
        const char* format;
        long long width, height;
    } cases[] = {
        {pngClaiming(60000, 60000), "PNG", 60000, 60000},
        {jpegClaiming(65000, 300), "JPEG", 65000, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        eng::ImageHeader h;
        ASSERT_TRUE(eng::readImageHeader(bytes(c.data), c.data.size(), h));
        EXPECT_STREQ(h.format, c.format);
        EXPECT_EQ(h.width, c.width);
        EXPECT_EQ(h.height, c.height);
        // Cut short anywhere inside the size: no answer.
        EXPECT_FALSE(eng::readImageHeader(bytes(c.data), 12, h));
    }
    eng::ImageHeader h;
    // The string stops at the zero in the literal and holds three characters. The fourth byte read
    // is its own terminator, which is that same zero.
    EXPECT_FALSE(eng::readImageHeader(bytes(std::string("BM\x36\x00")), 4, h));
    // Formats that are never decoded have no header worth reading.
    for (const std::string& other : {webpClaiming(16, 16), tiffClaiming(16, 16)})
        EXPECT_FALSE(eng::readImageHeader(bytes(other), other.size(), h));
}

TEST_F(ImageLimitTest, APictureClaimingHugeDimensionsIsRefusedWithOneLogLine) {
    // 60000 * 60000 is 3.6 billion, past the range of a signed 32-bit int, so the product must be
    // formed in a wider type. 9000 x 1 and 8193 x 2 have very few pixels, so only the limit on the
    // side can refuse them.
    for (const std::string& data :
         {pngClaiming(60000, 60000), pngClaiming(30000, 30000), pngClaiming(9000, 1), pngClaiming(8192, 8192),
          jpegClaiming(65000, 65000), jpegClaiming(8193, 2)}) {
        int before = refusals();
        eng::RefPtr<eng::Image> image(eng::Image::create());
        EXPECT_FALSE(image->initWithImageData(bytes(data), data.size()));
        EXPECT_EQ(refusals(), before + 1);
    }
}

TEST_F(ImageLimitTest, TheLimitIsASettingAndCoversFilesInTheSaveFolder) {
    // A real 300 x 20 picture in the save folder.
    std::vector<unsigned char> rgba(300 * 20 * 4, 0x80);
    eng::RefPtr<eng::Image> source(eng::Image::create());
    ASSERT_TRUE(source->initWithRawData(rgba.data(), 300, 20));
    const std::string path = writableDir().file("wide.png");
    ASSERT_TRUE(source->saveToFile(path));

    eng::RefPtr<eng::Image> image(eng::Image::create());
    ASSERT_TRUE(image->initWithImageFile(path));
    EXPECT_EQ(image->getWidth(), 300);

    // The first number limits the side, the second the pixel count. 300 exceeds 256 although 6000
    // pixels are well within 1 << 20.
    eng::Image::setLimits({256, 1 << 20});
    EXPECT_FALSE(image->initWithImageFile(path));
    EXPECT_EQ(refusals(), 1);
    EXPECT_FALSE(logContains("cannot decode"));  // the one line says why
    // Now the side fits and the count is one short: 6000 against 5999.
    eng::Image::setLimits({4096, 300 * 20 - 1});
    EXPECT_FALSE(image->initWithImageFile(path));
    eng::Image::setLimits({});
    // With the defaults back the same object loads the file, so earlier refusals leave it usable.
    EXPECT_TRUE(image->initWithImageFile(path));
}
