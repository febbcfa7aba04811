/*
 * Checks that the engine decodes PNG and JPEG to the pixels SDL_image gives, refuses other
 * formats, and keeps to its limits on side and pixel count. Most pictures are built in memory:
 * writePng and writeJpeg encode computed patterns, while webpOverSvg and doubleTaggedTiff assemble
 * misleading files byte by byte. In the comparison test the same bytes go to sdlImageDecode, whose
 * Reference holds the expected size, alpha flag and packed pixels, and to eng::Image. The limits
 * test calls eng::decodePicture directly, because that takes the limits as arguments and reports a
 * status and a reason.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

// libjpeg's header wants FILE and size_t declared before it.
#include <jpeglib.h>

#include "engine/core/core.h"
#include "engine/render/Image.h"
#include "engine/render/ImageDecoder.h"
#include "support/EngineTest.h"
#include "support/TempDir.h"

namespace {

using Bytes = std::vector<unsigned char>;

// ---- Writing pictures of every kind libpng and libjpeg know

struct PngKind {
    const char* name;
    int colour;
    int depth;
    int interlace = PNG_INTERLACE_NONE;
    std::vector<png_byte> trans;  // palette alpha, or for RGB/grey one transparent colour (first entry)
};

// libpng hands over the file in successive pieces, so this appends and never overwrites. The io
// pointer is the Bytes that writePng registered, which has to stay alive until the write struct is
// destroyed.
void appendPng(png_structp png, png_bytep data, size_t n) {
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + n);
}

// Encodes a computed pattern as the given kind of PNG. An empty result means libpng reported an
// error, which is why the tests assert that their data is not empty before using it.
Bytes writePng(const PngKind& kind, int width, int height) {
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // With no error handler passed in, a libpng error jumps back here with a non-zero value. This
    // has to be set up before the first call that can fail.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, appendPng, nullptr);
    png_set_IHDR(png, info, width, height, kind.depth, kind.colour, kind.interlace,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    int channels = 1;
    if (kind.colour == PNG_COLOR_TYPE_RGB) channels = 3;
    if (kind.colour == PNG_COLOR_TYPE_RGB_ALPHA) channels = 4;
    if (kind.colour == PNG_COLOR_TYPE_GRAY_ALPHA) channels = 2;
    // A palette has one entry for every index the depth can express, 4 at depth 2 and 256 at depth
    // 8, so no bit pattern in the rows below can point past its end.
    const int entries = kind.colour == PNG_COLOR_TYPE_PALETTE ? 1 << kind.depth : 0;
    std::vector<png_color> palette;
    // The casts wrap the products to a byte: entry 7 has red 7 * 37 = 259, stored as 3.
    for (int i = 0; i < entries; ++i)
        palette.push_back({static_cast<png_byte>(i * 37), static_cast<png_byte>(255 - i * 11),
                           static_cast<png_byte>(i * 5)});
    if (entries) png_set_PLTE(png, info, palette.data(), entries);
    if (!kind.trans.empty()) {
        // For a palette, tRNS is a list of alphas for the first entries, and entries beyond the
        // list stay opaque. For grey and RGB it is a single colour to be treated as transparent.
        if (kind.colour == PNG_COLOR_TYPE_PALETTE) {
            png_set_tRNS(png, info, kind.trans.data(), static_cast<int>(kind.trans.size()), nullptr);
        } else {
            png_color_16 key{};
            key.red = key.green = key.blue = key.gray = kind.trans[0];
            png_set_tRNS(png, info, nullptr, 0, &key);
        }
    }
    png_write_info(png, info);
    const int bytesPerSample = kind.depth == 16 ? 2 : 1;
    // Below 8 bits several pixels share a byte and the row is rounded up to whole bytes: 37 pixels
    // at depth 4 need (148 + 7) / 8 = 19. Only grey and palette pictures can have such depths, so
    // the channel count plays no part there. RGBA at 16 bits takes 37 * 4 * 2 = 296.
    const size_t rowBytes = kind.depth < 8 ? (static_cast<size_t>(width) * kind.depth + 7) / 8
                                           : static_cast<size_t>(width) * channels * bytesPerSample;
    std::vector<Bytes> rows(height, Bytes(rowBytes));
    for (int y = 0; y < height; ++y)
        for (size_t i = 0; i < rowBytes; ++i) {
            // The pattern works on bytes, not pixels, and is cut to 8 bits when stored. The first
            // row of an 8-bit grey picture without a key starts 0, 29, 58.
            unsigned v = static_cast<unsigned>(i * 29 + y * 53 + (i * y) % 7);
            // Some pixels hit the transparent colour of the RGB and grey cases.
            if ((i + y) % 5 == 0 && !kind.trans.empty() && kind.colour != PNG_COLOR_TYPE_PALETTE)
                v = kind.trans[0];
            rows[y][i] = static_cast<unsigned char>(v);
        }
    // png_write_image wants the whole picture as row pointers, since an Adam7 file is written in
    // several passes over the same rows. The rows must not be resized once these are taken.
    std::vector<png_bytep> pointers;
    for (Bytes& row : rows) pointers.push_back(row.data());
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// Encodes a pattern as a JPEG of quality 85, in one or three components. There is no error return:
// libjpeg's standard error handler ends the process.
Bytes writeJpeg(int width, int height, bool grey) {
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    // The error manager goes in before jpeg_create_compress, which can already report an error
    // through it.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // libjpeg allocates the output itself and stores its address and length in these two
    // variables. Both are final only after jpeg_finish_compress, and the buffer is then the
    // caller's to free.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = width;
    info.image_height = height;
    info.input_components = grey ? 1 : 3;
    info.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
    // The defaults are chosen from in_color_space, so that must be set by now. They also include a
    // quality, so jpeg_set_quality has to follow or it would be overwritten.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 85, TRUE);
    jpeg_start_compress(&info, TRUE);
    Bytes row(static_cast<size_t>(width) * info.input_components);
    // jpeg_write_scanlines advances next_scanline, which is both the loop's counter and the row
    // number in the pattern.
    while (info.next_scanline < info.image_height) {
        for (size_t i = 0; i < row.size(); ++i)
            row[i] = static_cast<unsigned char>(i * 7 + info.next_scanline * 3);
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&info, &r, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    Bytes out(buffer, buffer + size);
    std::free(buffer);
    return out;
}

// ---- What the pictures decoded to when SDL_image decoded them: its surface, converted to RGBA
// when it had alpha (an alpha format, a colour key, a palette with a transparent entry), else RGB.
struct Reference {
    bool ok = false;
    int width = 0, height = 0;
    bool alpha = false;
    Bytes pixels;
};

// Decodes with SDL_image into the layout expected of eng::Image: 4 bytes a pixel with alpha, 3
// without, rows from the top with no padding. If loading or conversion fails, ok stays false.
Reference sdlImageDecode(const Bytes& data) {
    Reference r;
    SDL_RWops* rw = SDL_RWFromConstMem(data.data(), static_cast<int>(data.size()));
    // The second argument makes SDL_image close the stream, on failure too.
    SDL_Surface* surface = IMG_Load_RW(rw, 1);
    if (!surface) return r;
    // SDL_GetColorKey returns 0 when a key is set. A palette counts as alpha only provisionally
    // here; the next block settles it.
    bool alpha = SDL_ISPIXELFORMAT_ALPHA(surface->format->format) || surface->format->palette ||
                 SDL_GetColorKey(surface, nullptr) == 0;
    // Without a colour key a palette has alpha only if some entry is not opaque. So "palette, tRNS
    // all opaque" is expected as RGB, while the entries 10, 128, 0, 0 make the picture RGBA.
    if (surface->format->palette && SDL_GetColorKey(surface, nullptr) != 0) {
        alpha = false;
        const SDL_Palette* pal = surface->format->palette;
        for (int i = 0; i < pal->ncolors; ++i)
            if (pal->colors[i].a != 255) alpha = true;
    }
    SDL_Surface* converted =
        SDL_ConvertSurfaceFormat(surface, alpha ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB24, 0);
    SDL_FreeSurface(surface);
    if (!converted) return r;
    const int bpp = alpha ? 4 : 3;
    r.ok = true;
    r.width = converted->w;
    r.height = converted->h;
    r.alpha = alpha;
    SDL_LockSurface(converted);
    for (int y = 0; y < r.height; ++y) {
        // SDL may pad its rows, so the step is the pitch while only the picture's own bytes are
        // copied, 37 * 3 = 111 for a 37-pixel RGB row.
        const auto* row = static_cast<const unsigned char*>(converted->pixels) + y * converted->pitch;
        r.pixels.insert(r.pixels.end(), row, row + static_cast<size_t>(r.width) * bpp);
    }
    SDL_UnlockSurface(converted);
    SDL_FreeSurface(converted);
    return r;
}

Bytes text(const std::string& s) {
    return {s.begin(), s.end()};
}

// Low byte first: le16(258) gives the bytes 2 and 1. Bits above the sixteenth are dropped.
std::string le16(unsigned v) {
    return {static_cast<char>(v), static_cast<char>(v >> 8)};
}
std::string le32(unsigned long v) {
    return le16(v & 0xffff) + le16(v >> 16);
}

// A RIFF/WebP (VP8L) header claiming 258 x 1029, without a zero byte, in front of an SVG document
// of `width` x `height`: SDL_image looked for "<svg" before it looked for WebP.
Bytes webpOverSvg(int width, int height) {
    const std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(width) +
                            "\" height=\"" + std::to_string(height) +
                            "\"><rect width=\"10\" height=\"10\"/></svg>";
    // After the 0x2f signature, VP8L packs width - 1 and height - 1 in 14 bits each, low bits
    // first. The four 0x01 bytes read as 0x01010101, whose low 14 bits are 257 and next 14 bits
    // 1028, hence 258 x 1029. A zero byte in the header would end a C string search before it
    // reached the SVG text.
    return text("RIFF\x7f\x7f\x7f\x7fWEBPVP8L\x7f\x7f\x7f\x7f\x2f\x01\x01\x01\x01" + svg);
}

// An uncompressed 2 x 2 RGB TIFF whose ImageWidth and ImageLength tags are each written twice, the
// second time with `side`.
Bytes doubleTaggedTiff(unsigned side) {
    // A directory entry is 12 bytes: tag, type, count, value. A type 3 value is 16 bits wide and
    // sits in the first half of the value field, so it is padded behind.
    auto entry = [](unsigned tag, unsigned type, unsigned long count, unsigned long value) {
        return le16(tag) + le16(type) + le32(count) + (type == 3 ? le16(value) + le16(0) : le32(value));
    };
    // The 8-byte file header comes first, then 2 * 2 * 3 = 12 bytes of pixels, which puts the
    // directory at 20. Both offsets are written into the file and must follow any change of
    // layout.
    const unsigned long pixelsAt = 8, ifdAt = 8 + 12;
    std::string pixels(12, '\x80');
    // The leading 12 is the number of entries and has to match the list; the closing le32(0) says
    // that no further directory follows. Tags 256 and 257 appear first as 2, then as `side`.
    std::string ifd = le16(12) + entry(256, 3, 1, 2) + entry(256, 4, 1, side) + entry(257, 3, 1, 2) +
                      entry(257, 4, 1, side) + entry(258, 3, 1, 8) + entry(259, 3, 1, 1) +
                      entry(262, 3, 1, 2) + entry(273, 4, 1, pixelsAt) + entry(277, 3, 1, 3) +
                      entry(278, 3, 1, 2) + entry(279, 4, 1, 12) + entry(284, 3, 1, 1) + le32(0);
    // The explicit length 4 keeps the zero byte that is part of the signature.
    return text(std::string("II*\0", 4) + le32(ifdAt) + pixels + ifd);
}

}  // namespace

class ImageDecoderTest : public gftest::EngineTest {
protected:
    // Tries the data with no format named, so the decision rests on the bytes alone.
    static bool decodes(const Bytes& data) {
        eng::RefPtr<eng::Image> image(eng::Image::create());
        return image->initWithImageData(data.data(), data.size());
    }
};

TEST_F(ImageDecoderTest, PngAndJpegDecodeToTheSamePixelsAsSdlImageGave) {
    // 37 x 23 is deliberately uneven: at depths 2 and 4 the last byte of a row is only partly
    // used, and the interlaced case does not divide into whole 8 x 8 blocks.
    const PngKind pngs[] = {
        {"RGBA 8", PNG_COLOR_TYPE_RGB_ALPHA, 8},
        {"RGB 8", PNG_COLOR_TYPE_RGB, 8},
        {"RGBA 16", PNG_COLOR_TYPE_RGB_ALPHA, 16},
        {"RGBA 8 interlaced", PNG_COLOR_TYPE_RGB_ALPHA, 8, PNG_INTERLACE_ADAM7},
        {"grey 8", PNG_COLOR_TYPE_GRAY, 8},
        {"grey 4", PNG_COLOR_TYPE_GRAY, 4},
        {"grey 16", PNG_COLOR_TYPE_GRAY, 16},
        {"grey + alpha", PNG_COLOR_TYPE_GRAY_ALPHA, 8},
        {"RGB 8 + transparent colour", PNG_COLOR_TYPE_RGB, 8, PNG_INTERLACE_NONE, {0x5a}},
        {"palette 8", PNG_COLOR_TYPE_PALETTE, 8},
        {"palette 2", PNG_COLOR_TYPE_PALETTE, 2},
        {"palette, one transparent entry", PNG_COLOR_TYPE_PALETTE, 8, PNG_INTERLACE_NONE, {255, 0, 255}},
        {"palette, translucent entries", PNG_COLOR_TYPE_PALETTE, 8, PNG_INTERLACE_NONE, {10, 128, 0, 0}},
        {"palette, tRNS all opaque", PNG_COLOR_TYPE_PALETTE, 4, PNG_INTERLACE_NONE, {255, 255}},
    };
    struct Case {
        std::string name;
        Bytes data;
    };
    std::vector<Case> cases;
    for (const PngKind& kind : pngs) cases.push_back({kind.name, writePng(kind, 37, 23)});
    cases.push_back({"JPEG colour", writeJpeg(41, 17, false)});
    cases.push_back({"JPEG grey", writeJpeg(41, 17, true)});
    // And the game's own pictures.
    for (const char* asset : {"ui/shape.png", "ui/bg1.jpg", "ui/ad/ADuniversal01.png"}) {
        std::vector<unsigned char> bytes = eng::FileUtils::getInstance()->getDataFromFile(asset);
        cases.push_back({asset, bytes});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.data.empty());
        const Reference want = sdlImageDecode(c.data);
        ASSERT_TRUE(want.ok) << IMG_GetError();
        eng::RefPtr<eng::Image> image(eng::Image::create());
        ASSERT_TRUE(image->initWithImageData(c.data.data(), c.data.size()));
        EXPECT_EQ(image->getWidth(), want.width);
        EXPECT_EQ(image->getHeight(), want.height);
        EXPECT_EQ(image->hasAlpha(), want.alpha);
        // Comparing whole vectors checks the length as well, so a wrong number of bytes per pixel
        // fails. Inside EXPECT_TRUE a mismatch is reported without printing the buffers.
        EXPECT_TRUE(Bytes(image->getData(), image->getData() + image->getDataLen()) == want.pixels);
    }

    // Grey with a transparent grey: SDL_image's colours were wrong there (its grey palette lost in
    // the colour key's conversion); the grey is kept, and only that grey is transparent.
    const Bytes keyed = writePng({"", PNG_COLOR_TYPE_GRAY, 8, PNG_INTERLACE_NONE, {0x5a}}, 37, 23);
    eng::RefPtr<eng::Image> image(eng::Image::create());
    ASSERT_TRUE(image->initWithImageData(keyed.data(), keyed.size()));
    ASSERT_TRUE(image->hasAlpha());
    const unsigned char* p = image->getData();
    EXPECT_EQ(std::vector<int>(p, p + 4),
              (std::vector<int>{0x5a, 0x5a, 0x5a, 0}));  // pixel (0, 0) is the key
    // The second pixel is 1 * 29 + 0 * 53 + 0 = 29, which is not the key 0x5a and so must stay
    // opaque.
    EXPECT_EQ(std::vector<int>(p + 4, p + 8), (std::vector<int>{29, 29, 29, 255}));
}

TEST_F(ImageDecoderTest, EveryOtherFormatIsRefusedWhateverItsHeaderSays) {
    // The polyglot is a real picture to SDL_image, drawn at the SVG's size, not the header's; one
    // of the header's own size passed the old header check and was decoded.
    const Reference drawn = sdlImageDecode(webpOverSvg(40, 30));
    ASSERT_TRUE(drawn.ok);
    EXPECT_EQ(drawn.width, 40);
    // Here the SVG has the same size as the header claims, so comparing the two sizes would find
    // nothing wrong.
    const Bytes polyglot = webpOverSvg(258, 1029);

    Bytes bmp;
    {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 3, 3, 24, SDL_PIXELFORMAT_RGB24);
        std::string path = writableDir().file("a.bmp");
        SDL_SaveBMP(s, path.c_str());
        SDL_FreeSurface(s);
        std::vector<unsigned char> b = eng::FileUtils::getInstance()->getDataFromFile(path);
        bmp.assign(b.begin(), b.end());
    }
    // A 1 x 1 GIF.
    static const char kGif[] =
        "GIF89a\x01\x00\x01\x00\x00\x00\x00,\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02L\x01\x00;";
    struct Case {
        const char* name;
        Bytes data;
    } cases[] = {
        {"WebP header over an SVG body", polyglot},
        {"TIFF with its size tags twice", doubleTaggedTiff(30000)},
        {"TIFF with its size tags twice, small", doubleTaggedTiff(2)},
        {"SVG", text("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" height=\"8\"></svg>")},
        {"GIF", text(std::string(kGif, sizeof kGif - 1))},
        {"BMP", bmp},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.data.empty());
        // The refusal must add exactly one log line. This is checked before the second attempt
        // below, which may log lines of its own.
        const size_t before = logLines().size();
        EXPECT_FALSE(decodes(c.data));
        ASSERT_EQ(logLines().size(), before + 1);
        EXPECT_NE(logLines().back().find("neither PNG nor JPEG"), std::string::npos) << logLines().back();
        // Nor under a name that claims a decoded format.
        eng::RefPtr<eng::Image> image(eng::Image::create());
        EXPECT_FALSE(image->initWithImageData(c.data.data(), c.data.size(), eng::Image::Format::PNG));
    }

    // The same file kept in the save folder under a picture's name (the advert's cache) is refused
    // at every start, before anything is allocated for it.
    const std::string kept = writableDir().file("com_example_game.jpg");
    gftest::writeFile(kept, std::string(polyglot.begin(), polyglot.end()));
    eng::RefPtr<eng::Image> image(eng::Image::create());
    EXPECT_FALSE(image->initWithImageFile(kept));
    EXPECT_TRUE(logContains("com_example_game.jpg: neither PNG nor JPEG"));
}

TEST_F(ImageDecoderTest, TheLimitsAreTheDecodersOwn) {
    struct Case {
        const char* name;
        Bytes data;
        // Both limits are inclusive. A 300 x 20 picture has 6000 pixels and passes with 300 and
        // 6000, while 299 or 5999 refuses it; the other limit is left generous so that only one
        // can be the cause.
        long long side, pixels;
        eng::DecodeStatus want;
    } cases[] = {
        {"PNG within", writePng({"", PNG_COLOR_TYPE_RGB, 8}, 300, 20), 300, 6000, eng::DecodeStatus::OK},
        {"PNG a side too wide", writePng({"", PNG_COLOR_TYPE_RGB, 8}, 300, 20), 299, 1 << 20,
         eng::DecodeStatus::REFUSED},
        {"PNG too many pixels", writePng({"", PNG_COLOR_TYPE_RGB, 8}, 300, 20), 4096, 5999,
         eng::DecodeStatus::REFUSED},
        {"JPEG within", writeJpeg(300, 20, false), 300, 6000, eng::DecodeStatus::OK},
        {"JPEG a side too wide", writeJpeg(300, 20, false), 299, 1 << 20, eng::DecodeStatus::REFUSED},
        {"JPEG too many pixels", writeJpeg(300, 20, true), 4096, 5999, eng::DecodeStatus::REFUSED},
        {"PNG cut short",
         [] {
             Bytes b = writePng({"", PNG_COLOR_TYPE_RGB, 8}, 300, 20);
             // Half the file still has its header, so the size check passes and it is the decoding
             // that breaks: FAILED, not REFUSED.
             b.resize(b.size() / 2);
             return b;
         }(),
         4096, 1 << 20, eng::DecodeStatus::FAILED},
        {"nothing", Bytes(), 4096, 1 << 20, eng::DecodeStatus::REFUSED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::DecodedPicture out;
        std::string why;
        EXPECT_EQ(eng::decodePicture(c.data.data(), c.data.size(), c.side, c.pixels, out, why), c.want);
        if (c.want == eng::DecodeStatus::OK) {
            EXPECT_EQ(out.width, 300);
            EXPECT_EQ(out.pixels.size(), 300u * 20 * 3);
        } else {
            // A picture that is not OK leaves no partial pixels behind and gives a reason.
            EXPECT_TRUE(out.pixels.empty());
            EXPECT_FALSE(why.empty());
        }
    }
}
