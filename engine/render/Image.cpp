/*
 * Loads pictures from files, encoded bytes or raw pixels into one tightly packed buffer, converts
 * between straight and premultiplied alpha, and saves the result as PNG or JPEG. Both encoded
 * loaders end in decode(), which takes the decoder's pixels over only on success, so a failed load
 * leaves the earlier picture as it was. The premultiplied flag records which form the colours are
 * in and keeps either conversion from being applied twice. Saving runs the encoder into a byte
 * vector through a small SDL stream and writes the file only once encoding has succeeded.
 */
#include "engine/render/Image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdint>
#include <cstring>

#include "engine/base/AtomicFile.h"
#include "engine/base/Log.h"
#include "engine/core/core.h"
#include "engine/render/ImageDecoder.h"

namespace eng {

namespace {

// The cast to unsigned char matters for bytes above 127, such as those of UTF-8 names: where char
// is signed they would reach tolower as negative values, which is undefined.
std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// An SDL stream that collects what is written into a byte vector.
size_t appendToVector(SDL_RWops* rw, const void* data, size_t size, size_t count) {
    auto* out = static_cast<std::vector<unsigned char>*>(rw->hidden.unknown.data1);
    const auto* p = static_cast<const unsigned char*>(data);
    out->insert(out->end(), p, p + size * count);
    // SDL counts items here, not bytes, so 10 items of 4 bytes append 40 bytes and return 10.
    return count;
}
Sint64 vectorSize(SDL_RWops* rw) {
    return static_cast<Sint64>(static_cast<std::vector<unsigned char>*>(rw->hidden.unknown.data1)->size());
}
// The stream can only grow at its end, so the requested offset is ignored and the position
// reported is the number of bytes collected so far.
Sint64 vectorSeek(SDL_RWops* rw, Sint64, int) {
    return vectorSize(rw);
}
// Frees the stream alone; the vector behind it belongs to saveToFile, which still needs the bytes
// afterwards.
int closeVectorStream(SDL_RWops* rw) {
    SDL_FreeRW(rw);
    return 0;
}

// Shared by all images and read through getLimits when a decode starts, so a change affects later
// decodes only. By default an 8192 x 8192 picture passes the side limit but fails the pixel limit
// of 33554432.
std::atomic<long long> maxSide{Image::Limits().maxSide};
std::atomic<long long> maxPixels{Image::Limits().maxPixels};

// The size test comes first because s.size() - n would wrap around for a name shorter than the
// suffix.
bool endsWith(const std::string& s, const char* suffix) {
    size_t n = std::strlen(suffix);
    return s.size() >= n && s.compare(s.size() - n, n, suffix) == 0;
}

}  // namespace

// The image is autoreleased, so a caller that keeps it beyond the frame must retain it.
Image* Image::create() {
    auto* image = new Image();
    image->autorelease();
    return image;
}

void Image::setLimits(const Limits& limits) {
    maxSide = limits.maxSide;
    maxPixels = limits.maxPixels;
}

Image::Limits Image::getLimits() {
    Limits limits;
    limits.maxSide = maxSide;
    limits.maxPixels = maxPixels;
    return limits;
}

Image::Format Image::formatForName(const std::string& name) {
    std::string n = lower(name);
    if (endsWith(n, ".png")) return Format::PNG;
    if (endsWith(n, ".jpg") || endsWith(n, ".jpeg")) return Format::JPG;
    if (endsWith(n, ".tif") || endsWith(n, ".tiff")) return Format::TIFF;
    if (endsWith(n, ".webp")) return Format::WEBP;
    return Format::UNKNOWN;
}

bool Image::initWithImageFile(const std::string& path) {
    FileUtils* files = FileUtils::getInstance();
    std::string full = files->fullPathForFilename(path);
    if (full.empty()) {
        log("IMAGE: %s: no such file", path.c_str());
        return false;
    }
    std::vector<unsigned char> bytes = files->getDataFromFile(full);
    if (bytes.empty()) {
        log("IMAGE: %s: empty or unreadable", path.c_str());
        return false;
    }
    // Detection first: files are often named after a format they are not in.
    return decode(bytes.data(), bytes.size(), Format::UNKNOWN, path) == Decode::OK;
}

bool Image::initWithImageData(const unsigned char* data, size_t length, Format format) {
    return decode(data, length, format, "") == Decode::OK;
}

Image::Decode Image::decode(const unsigned char* data, size_t length, Format format,
                            const std::string& name) {
    if (!data || length == 0 || length > static_cast<size_t>(INT32_MAX)) return Decode::FAILED;
    const char* prefix = name.empty() ? "" : ": ";
    // A named format takes only data of that format; only PNG and JPEG are decoded at all.
    const PictureFormat found = pictureFormatOf(data, length);
    // UNKNOWN accepts any bytes here and leaves unrecognised ones for decodePicture to refuse.
    // TIFF, WEBP and RAW match nothing, so naming one of them fails without decoding.
    const bool matches = format == Format::UNKNOWN ||
                         (format == Format::PNG && found == PictureFormat::PNG) ||
                         (format == Format::JPG && found == PictureFormat::JPEG);
    if (!matches) return Decode::FAILED;
    const Limits limits = getLimits();
    DecodedPicture picture;
    std::string why;
    const DecodeStatus status = decodePicture(data, length, limits.maxSide, limits.maxPixels, picture, why);
    // Refusals are logged even for nameless data, whereas damaged data is logged only when there
    // is a file name to report.
    if (status == DecodeStatus::REFUSED) {
        log("IMAGE: %s%s%s", name.c_str(), prefix, why.c_str());
        return Decode::REFUSED;
    }
    if (status != DecodeStatus::OK) {
        if (!name.empty()) log("IMAGE: %s: cannot decode: %s", name.c_str(), why.c_str());
        return Decode::FAILED;
    }
    width_ = picture.width;
    height_ = picture.height;
    hasAlpha_ = picture.hasAlpha;
    premultiplied_ = false;
    data_ = std::move(picture.pixels);
    return Decode::OK;
}

bool Image::initWithRawData(const unsigned char* data, int width, int height, bool hasAlpha,
                            bool premultipliedAlpha) {
    if (!data || width <= 0 || height <= 0) return false;
    width_ = width;
    height_ = height;
    hasAlpha_ = hasAlpha;
    premultiplied_ = premultipliedAlpha && hasAlpha;
    // getBytesPerPixel() depends on hasAlpha_, which therefore has to be set first. The source
    // must hold the full size: 100 x 50 RGBA pixels take 20000 bytes.
    data_.assign(data, data + static_cast<size_t>(width) * height * getBytesPerPixel());
    return true;
}

bool Image::initWithRawData(std::vector<unsigned char>&& data, int width, int height, bool hasAlpha,
                            bool premultipliedAlpha) {
    // A size mismatch returns before the move, so the caller's vector keeps its pixels.
    if (width <= 0 || height <= 0 || data.size() != static_cast<size_t>(width) * height * (hasAlpha ? 4 : 3))
        return false;
    width_ = width;
    height_ = height;
    hasAlpha_ = hasAlpha;
    premultiplied_ = premultipliedAlpha && hasAlpha;
    data_ = std::move(data);
    return true;
}

void Image::unpremultiplyAlpha() {
    if (!premultiplied_) return;
    for (size_t i = 0; i + 3 < data_.size(); i += 4) {
        unsigned a = data_[i + 3];
        // Alpha 0 would divide by zero and alpha 255 changes nothing. Otherwise adding a / 2
        // rounds to nearest: a stored 64 with alpha 128 becomes (16320 + 64) / 128 = 128. The
        // clamp handles colours larger than their alpha.
        if (a == 0 || a == 255) continue;
        for (int k = 0; k < 3; ++k)
            data_[i + k] = static_cast<unsigned char>(std::min(255u, (data_[i + k] * 255u + a / 2) / a));
    }
    premultiplied_ = false;
}

void Image::premultiplyAlpha() {
    if (premultiplied_ || !hasAlpha_) return;
    premultiplyPixels(data_.data(), data_.size());
    premultiplied_ = true;
}

// Keeps no record of having run, so a second pass over the same pixels would darken them again.
// Adding 127 rounds the division: 200 at alpha 128 becomes (25600 + 127) / 255 = 100. An
// incomplete pixel at the end is left alone.
void Image::premultiplyPixels(unsigned char* rgba, size_t bytes) {
    for (size_t i = 0; i + 3 < bytes; i += 4) {
        unsigned a = rgba[i + 3];
        if (a == 255) continue;
        for (int k = 0; k < 3; ++k) rgba[i + k] = static_cast<unsigned char>((rgba[i + k] * a + 127) / 255);
    }
}

bool Image::saveToFile(const std::string& path) const {
    if (data_.empty()) return false;
    // Only premultiplied pixels are copied (to undo it); the others are encoded where they are.
    std::vector<unsigned char> unpremultiplied;
    if (premultiplied_) {
        Image copy;
        copy.data_ = data_;
        copy.width_ = width_;
        copy.height_ = height_;
        copy.hasAlpha_ = hasAlpha_;
        copy.premultiplied_ = true;
        copy.unpremultiplyAlpha();
        unpremultiplied = std::move(copy.data_);
    }
    // The encoder only reads the surface's pixels.
    void* pixels = premultiplied_ ? unpremultiplied.data() : const_cast<unsigned char*>(data_.data());
    // The surface borrows the pixels, so the vector behind them must outlive it. Rows have no
    // padding, hence a pitch of exactly width times bytes per pixel.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        pixels, width_, height_, hasAlpha_ ? 32 : 24, width_ * getBytesPerPixel(),
        hasAlpha_ ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB24);
    if (!surface) return false;
    // Encoded in memory, then written through the one atomic-write routine.
    std::vector<unsigned char> encoded;
    SDL_RWops* rw = SDL_AllocRW();
    int rc = -1;
    if (rw) {
        rw->type = SDL_RWOPS_UNKNOWN;
        rw->hidden.unknown.data1 = &encoded;
        rw->write = appendToVector;
        rw->size = vectorSize;
        rw->seek = vectorSeek;
        rw->close = closeVectorStream;
        // The argument 1 makes the encoder close the stream, which frees it through
        // closeVectorStream, so it is not freed again here. Any name without a JPEG extension is
        // written as PNG, even one ending in ".webp".
        rc = formatForName(path) == Format::JPG ? IMG_SaveJPG_RW(surface, rw, 1, 90)
                                                : IMG_SavePNG_RW(surface, rw, 1);
    }
    SDL_FreeSurface(surface);
    if (rc != 0) {
        log("IMAGE: %s: cannot encode: %s", path.c_str(), IMG_GetError());
        return false;
    }
    return writeFileAtomically(path, encoded.data(), encoded.size());
}

}  // namespace eng
