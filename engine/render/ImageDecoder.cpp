/*
 * Recognises PNG and JPEG data by its first bytes and decodes it into tightly packed 8-bit RGB or
 * RGBA rows. decodePicture clears the results and passes the data to one of two decoders, which
 * follow the same steps: look at the raw header, let the library parse it, check the parsed size
 * again, choose the output layout, then allocate and read the rows. Library errors do not return;
 * they longjmp back into the decoder, which frees the library's state, empties the picture and
 * turns the saved message into the reason. All working state belongs to the single call.
 */
#include "engine/render/ImageDecoder.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>

// libjpeg's header wants FILE and size_t declared before it.
#include <jpeglib.h>

#include "engine/base/Format.h"
#include "engine/render/ImageHeader.h"

namespace eng {

namespace {

// Ancillary chunks (text, colour profiles) are never needed whole beyond this.
constexpr png_alloc_size_t kMaxPngChunk = 8u << 20;
// A progressive JPEG may hold a scan per coefficient band; past this many it is only a way to spend
// CPU time.
constexpr int kMaxJpegScans = 300;
// Warnings (damaged data that libjpeg goes on after) are kept as SDL_image kept them, up to here.
constexpr int kMaxJpegWarnings = 1000;

const unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// Widening before the shift keeps a first byte of 0x80 or more out of the sign bit of an int. The
// bytes 00 00 04 00 give 4 << 8 = 1024.
unsigned long be32(const unsigned char* p) {
    return static_cast<unsigned long>(p[0]) << 24 | static_cast<unsigned long>(p[1]) << 16 |
           static_cast<unsigned long>(p[2]) << 8 | p[3];
}

// The sides are tested before the product, so the multiplication is reached only with sides
// already within maxSide. Both limits are inclusive: with Image's defaults 8192 x 4096 passes and
// 8192 x 4097 does not.
bool withinLimits(long long width, long long height, long long maxSide, long long maxPixels) {
    return width > 0 && height > 0 && width <= maxSide && height <= maxSide && width * height <= maxPixels;
}

std::string beyondLimits(const char* kind, long long width, long long height, long long maxSide,
                         long long maxPixels) {
    return format(
        "%s picture of %lldx%lld pixels is beyond the limit (%lld a side, %lld in all); not decoded", kind,
        width, height, maxSide, maxPixels);
}

// ---- PNG

struct PngRead {
    // Borrowed from the caller, and needed until the read struct is destroyed.
    const unsigned char* data;
    size_t size;
    // Offset of the next unread byte; it never passes size.
    size_t at;
    char message[160];
    std::vector<png_bytep> rows;  // here, not on the stack a longjmp leaves
};

// Comparing with the bytes left, rather than adding count to at, cannot overflow. png_error does
// not return, so the copy runs only when all the bytes are there.
void readFromMemory(png_structp png, png_bytep to, size_t count) {
    auto* source = static_cast<PngRead*>(png_get_io_ptr(png));
    if (count > source->size - source->at) png_error(png, "cut short");
    std::memcpy(to, source->data + source->at, count);
    source->at += count;
}

// libpng requires that an error handler never returns. The text is copied into the caller's
// PngRead, cut to fit, so that it can still be read after the jump.
[[noreturn]] void pngFailed(png_structp png, png_const_charp message) {
    auto* source = static_cast<PngRead*>(png_get_error_ptr(png));
    std::snprintf(source->message, sizeof source->message, "%s", message ? message : "");
    png_longjmp(png, 1);
}
void pngWarning(png_structp, png_const_charp) {}

DecodeStatus decodePng(const unsigned char* data, size_t length, long long maxSide, long long maxPixels,
                       DecodedPicture& out, std::string& why) {
    // IHDR must come first, so these are the dimensions libpng reads too; checked here for the
    // message, and by libpng's own limits below.
    if (length >= 24 && std::memcmp(data + 12, "IHDR", 4) == 0) {
        // A PNG starts with 8 signature bytes, then a 4-byte chunk length and the 4-byte type at
        // offset 12, which puts the width at 16 and the height at 20. A zero size is left for
        // libpng to reject, so it counts as damage and not as a refusal.
        const long long w = static_cast<long long>(be32(data + 16)),
                        h = static_cast<long long>(be32(data + 20));
        if (w > 0 && h > 0 && !withinLimits(w, h, maxSide, maxPixels)) {
            why = beyondLimits("PNG", w, h, maxSide, maxPixels);
            return DecodeStatus::REFUSED;
        }
    }
    PngRead source{data, length, 0, {}, {}};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &source, pngFailed, pngWarning);
    if (!png) {
        why = "PNG: out of memory";
        return DecodeStatus::FAILED;
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        why = "PNG: out of memory";
        return DecodeStatus::FAILED;
    }
    // Everything a longjmp leaves behind lives outside this frame, in `out` and `source`.
    if (setjmp(png_jmpbuf(png))) {
        // Reached only through pngFailed, from any libpng call below that fails.
        png_destroy_read_struct(&png, &info, nullptr);
        out = DecodedPicture();
        why = format("PNG: %s", source.message);
        return DecodeStatus::FAILED;
    }
    // The clamp keeps a negative or very large maxSide from wrapping when it is cast to 32 bits.
    const long long side = std::min<long long>(maxSide, PNG_UINT_31_MAX);
    png_set_user_limits(png, static_cast<png_uint_32>(std::max(1LL, side)),
                        static_cast<png_uint_32>(std::max(1LL, side)));
    png_set_chunk_malloc_max(png, kMaxPngChunk);
    png_set_read_fn(png, &source, readFromMemory);
    png_read_info(png, info);

    png_uint_32 w = 0, h = 0;
    int depth = 0, colour = 0, interlace = 0;
    png_get_IHDR(png, info, &w, &h, &depth, &colour, &interlace, nullptr, nullptr);
    // libpng's own limits cover only the sides, so the total pixel count is checked here, before
    // the pixel buffer is allocated.
    if (!withinLimits(w, h, maxSide, maxPixels)) {
        png_destroy_read_struct(&png, &info, nullptr);
        why = beyondLimits("PNG", w, h, maxSide, maxPixels);
        return DecodeStatus::REFUSED;
    }
    // A palette's tRNS that leaves every entry opaque made no alpha in SDL_image's decode.
    bool dropAlpha = false;
    // Must look at the palette's tRNS before the expansion, which produces an alpha channel
    // whenever the chunk exists. Entries of 255, 255 drop the alpha again at the end; 255, 0 keep
    // it.
    if (colour == PNG_COLOR_TYPE_PALETTE && png_get_valid(png, info, PNG_INFO_tRNS)) {
        png_bytep trans = nullptr;
        int count = 0;
        png_get_tRNS(png, info, &trans, &count, nullptr);
        dropAlpha = std::all_of(trans, trans + std::max(0, count), [](png_byte a) { return a == 255; });
    }
    // These calls only register conversions, so they have to come before png_read_update_info.
    // Together they turn each PNG colour type into 8-bit RGB or RGBA; a 16-bit component keeps its
    // high byte, so 0x12ff becomes 0x12.
    png_set_strip_16(png);
    png_set_packing(png);
    png_set_expand(png);
    if (colour == PNG_COLOR_TYPE_GRAY || colour == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    png_set_interlace_handling(png);
    // From here on the channel count, bit depth and row size describe the converted output, not
    // the file.
    png_read_update_info(png, info);
    const int channels = png_get_channels(png, info);
    // libpng will write a full row through each row pointer, so its row size must equal the stride
    // used below: 400 bytes for 100 RGBA pixels.
    if ((channels != 3 && channels != 4) || png_get_bit_depth(png, info) != 8 ||
        png_get_rowbytes(png, info) != static_cast<size_t>(w) * channels) {
        png_destroy_read_struct(&png, &info, nullptr);
        why = "PNG: unexpected pixel layout";
        return DecodeStatus::FAILED;
    }
    const size_t stride = static_cast<size_t>(w) * channels;
    out.pixels.resize(stride * h);
    source.rows.resize(h);
    // The row pointers point into out.pixels, which must not be resized until reading is finished.
    for (png_uint_32 y = 0; y < h; ++y) source.rows[y] = out.pixels.data() + stride * y;
    png_read_image(png, source.rows.data());
    // Reads on to the end chunk, so a file cut off after its last row still fails.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);

    out.width = static_cast<int>(w);
    out.height = static_cast<int>(h);
    out.hasAlpha = channels == 4 && !dropAlpha;
    // Closes the gaps in place, turning 400 bytes of RGBA into 300 of RGB. The second pixel moves
    // from bytes 4-6 to 3-5, an overlap that needs memmove; the write position never overtakes the
    // read position.
    if (channels == 4 && dropAlpha) {
        size_t to = 0;
        for (size_t from = 0; from < out.pixels.size(); from += 4, to += 3)
            std::memmove(&out.pixels[to], &out.pixels[from], 3);
        out.pixels.resize(to);
    }
    return DecodeStatus::OK;
}

// ---- JPEG

struct JpegRead {
    jpeg_error_mgr errors;  // first, so that info->err leads here
    jpeg_progress_mgr progress;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    int warnings;
    // The progress callback gets only the common part of the struct, which has no scan number, so
    // it reaches the decompressor through this pointer.
    j_decompress_ptr info;
};

// info->err points at the first member of JpegRead, which makes the cast valid. libjpeg expects
// this handler not to return.
[[noreturn]] void jpegFailed(j_common_ptr info) {
    auto* read = reinterpret_cast<JpegRead*>(info->err);
    info->err->format_message(info, read->message);
    std::longjmp(read->jump, 1);
}
// Negative levels are warnings; trace messages are ignored. The 1000th warning is still tolerated
// and the 1001st ends the decode.
void jpegMessage(j_common_ptr info, int level) {
    auto* read = reinterpret_cast<JpegRead*>(info->err);
    if (level < 0 && ++read->warnings > kMaxJpegWarnings) {
        std::snprintf(read->message, sizeof read->message, "more than %d warnings", kMaxJpegWarnings);
        std::longjmp(read->jump, 1);
    }
}
// libjpeg calls this while it works, including while jpeg_start_decompress takes in the scans of a
// progressive file, so the limit acts before any row is delivered.
void jpegProgress(j_common_ptr info) {
    auto* read = reinterpret_cast<JpegRead*>(info->err);
    if (read->info->input_scan_number > kMaxJpegScans) {
        std::snprintf(read->message, sizeof read->message, "more than %d scans", kMaxJpegScans);
        std::longjmp(read->jump, 1);
    }
}

DecodeStatus decodeJpeg(const unsigned char* data, size_t length, long long maxSide, long long maxPixels,
                        DecodedPicture& out, std::string& why) {
    // A quick look at the first frame header, for the message; libjpeg's own reading is checked below.
    ImageHeader header;
    // When the quick look finds no frame header, the data still goes on to libjpeg, which then
    // decides.
    if (readImageHeader(data, length, header) &&
        !withinLimits(header.width, header.height, maxSide, maxPixels)) {
        why = beyondLimits("JPEG", header.width, header.height, maxSide, maxPixels);
        return DecodeStatus::REFUSED;
    }
    jpeg_decompress_struct info;
    JpegRead read{};
    read.info = &info;
    info.err = jpeg_std_error(&read.errors);
    read.errors.error_exit = jpegFailed;
    read.errors.emit_message = jpegMessage;
    jpeg_create_decompress(&info);
    read.progress.progress_monitor = jpegProgress;
    // Has to follow jpeg_create_decompress, which clears the struct apart from a few fields such
    // as err.
    info.progress = &read.progress;
    // Only `out`, `why` and `read` are touched after a longjmp; all live outside this frame or
    // are not changed after the setjmp.
    if (setjmp(read.jump)) {
        jpeg_destroy_decompress(&info);
        out = DecodedPicture();
        why = format("JPEG: %s", read.message);
        return DecodeStatus::FAILED;
    }
    jpeg_mem_src(&info, data, static_cast<unsigned long>(length));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) {
        jpeg_destroy_decompress(&info);
        why = "JPEG: no picture";
        return DecodeStatus::FAILED;
    }
    // The frame header libjpeg will decode, before it allocates anything for it.
    if (!withinLimits(info.image_width, info.image_height, maxSide, maxPixels)) {
        jpeg_destroy_decompress(&info);
        why = beyondLimits("JPEG", info.image_width, info.image_height, maxSide, maxPixels);
        return DecodeStatus::REFUSED;
    }
    // Pictures with four components, such as CMYK, fit neither case and are refused rather than
    // reported as damaged.
    const bool grey = info.num_components == 1 && info.jpeg_color_space == JCS_GRAYSCALE;
    const bool colour =
        info.num_components == 3 && (info.jpeg_color_space == JCS_YCbCr || info.jpeg_color_space == JCS_RGB);
    if (!grey && !colour) {
        jpeg_destroy_decompress(&info);
        why = format("JPEG: %d components (colour space %d) are not decoded", info.num_components,
                     static_cast<int>(info.jpeg_color_space));
        return DecodeStatus::REFUSED;
    }
    // jpeg_read_header sets a default output colour space, so this must come after it and before
    // decompression starts. Grey pictures are thereby expanded to three equal components.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    if (info.output_width != info.image_width || info.output_height != info.image_height ||
        info.output_components != 3) {
        jpeg_destroy_decompress(&info);
        why = "JPEG: unexpected output";
        return DecodeStatus::FAILED;
    }
    const size_t stride = static_cast<size_t>(info.output_width) * 3;
    out.pixels.resize(stride * info.output_height);
    // jpeg_read_scanlines advances output_scanline, which both picks the next row and ends the
    // loop. If the loop stops early, jpeg_finish_decompress raises an error for the missing rows
    // and the decode ends as FAILED.
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = out.pixels.data() + stride * info.output_scanline;
        if (jpeg_read_scanlines(&info, &row, 1) != 1) break;
    }
    jpeg_finish_decompress(&info);
    out.width = static_cast<int>(info.output_width);
    out.height = static_cast<int>(info.output_height);
    out.hasAlpha = false;
    jpeg_destroy_decompress(&info);
    return DecodeStatus::OK;
}

}  // namespace

// Each length test comes before the bytes are read, so short data gives NONE. Only the signature
// counts: a damaged PNG is still PNG here and fails later in decoding.
PictureFormat pictureFormatOf(const unsigned char* data, size_t length) {
    if (!data) return PictureFormat::NONE;
    if (length >= 8 && std::memcmp(data, kPngSignature, 8) == 0) return PictureFormat::PNG;
    if (length >= 3 && data[0] == 0xff && data[1] == 0xd8 && data[2] == 0xff) return PictureFormat::JPEG;
    return PictureFormat::NONE;
}

DecodeStatus decodePicture(const unsigned char* data, size_t length, long long maxSide, long long maxPixels,
                           DecodedPicture& out, std::string& why) {
    // Clearing first keeps an earlier picture or reason from surviving a refusal when the caller
    // reuses the objects.
    out = DecodedPicture();
    why.clear();
    switch (pictureFormatOf(data, length)) {
        case PictureFormat::PNG:
            return decodePng(data, length, maxSide, maxPixels, out, why);
        case PictureFormat::JPEG:
            return decodeJpeg(data, length, maxSide, maxPixels, out, why);
        case PictureFormat::NONE:
            break;
    }
    why = "neither PNG nor JPEG; not decoded";
    return DecodeStatus::REFUSED;
}

}  // namespace eng
