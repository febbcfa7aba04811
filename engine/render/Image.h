#pragma once
// A decoded picture in memory: 8 bits per component, rows from the top, RGBA (4 bytes a pixel)
// when the source had alpha, else RGB (3 bytes). Only PNG and JPEG are decoded, told apart by their
// signature (ImageDecoder.h); every other format is refused, whatever the name says. The limits are
// the decoders' own, set before they allocate: a picture beyond them is refused with one log line,
// whether it comes from the packaged resources, the save folder or a download.

#include <cstddef>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace eng {

class Image : public Ref {
public:
    enum class Format { UNKNOWN, PNG, JPG, TIFF, WEBP, RAW };

    static Image* create();

    // The largest picture any decode accepts. The game's own largest sheet is 1024 x 2048.
    struct Limits {
        long long maxSide = 8192;
        long long maxPixels = 8192LL * 4096;
    };
    static void setLimits(const Limits& limits);
    static Limits getLimits();

    // Through the file utilities' search paths. False (logged) when missing or undecodable.
    bool initWithImageFile(const std::string& path);
    // Format UNKNOWN detects it from the data; a named format refuses data of another. TIFF and
    // WEBP name formats that are never decoded.
    bool initWithImageData(const unsigned char* data, size_t length, Format format = Format::UNKNOWN);
    // Copies width x height pixels of RGBA (hasAlpha) or RGB data.
    bool initWithRawData(const unsigned char* data, int width, int height, bool hasAlpha = true,
                         bool premultipliedAlpha = false);
    // The same, taking the pixels over (exactly width x height of them) instead of copying.
    bool initWithRawData(std::vector<unsigned char>&& data, int width, int height, bool hasAlpha,
                         bool premultipliedAlpha);

    // The format a file name names by its extension (case-insensitive), else UNKNOWN.
    static Format formatForName(const std::string& name);

    const unsigned char* getData() const { return data_.data(); }
    unsigned char* getData() { return data_.data(); }
    size_t getDataLen() const { return data_.size(); }
    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    bool hasAlpha() const { return hasAlpha_; }
    int getBitsPerComponent() const { return 8; }
    int getBytesPerPixel() const { return hasAlpha_ ? 4 : 3; }
    // True for read-backs of the frame buffer: colours already multiplied by alpha.
    bool isPremultipliedAlpha() const { return premultiplied_; }
    // Undoes premultiplied alpha in place (before saving a read-back, for example).
    void unpremultiplyAlpha();
    // Multiplies the colours by alpha in place: the form of the engine's textures, for pixels
    // written into one with Texture2D::updateWithData.
    void premultiplyAlpha();
    // premultiplyAlpha's arithmetic on `bytes` bytes of RGBA pixels; callable from any thread.
    static void premultiplyPixels(unsigned char* rgba, size_t bytes);
    // Frees the pixels at once (the image is then empty), for an image whose pixels are no
    // longer needed but which autorelease keeps until the end of the frame.
    void releaseData() { std::vector<unsigned char>().swap(data_); }

    // PNG, or JPEG for a name ending in ".jpg"/".jpeg". False (logged) on failure.
    bool saveToFile(const std::string& path) const;

private:
    Image() = default;
    enum class Decode { OK, REFUSED, FAILED };
    Decode decode(const unsigned char* data, size_t length, Format format, const std::string& name);

    std::vector<unsigned char> data_;
    int width_ = 0;
    int height_ = 0;
    bool hasAlpha_ = false;
    bool premultiplied_ = false;
};

}  // namespace eng
