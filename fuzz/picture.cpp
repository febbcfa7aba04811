// Pictures come from the resources, the save folder and downloads: any bytes are decoded within the
// limits or refused, and a decoded picture is exactly as large as it says.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/base/base.h"
#include "engine/render/Image.h"
#include "engine/render/ImageDecoder.h"
#include "engine/render/ImageHeader.h"

namespace {

void check(const uint8_t* data, size_t size, long long side, long long pixels) {
    eng::DecodedPicture out;
    std::string why;
    const eng::DecodeStatus status = eng::decodePicture(data, size, side, pixels, out, why);
    if (status != eng::DecodeStatus::OK) {
        if (!out.pixels.empty() || why.empty()) std::abort();
        return;
    }
    if (out.width <= 0 || out.height <= 0 || out.width > side || out.height > side ||
        static_cast<long long>(out.width) * out.height > pixels)
        std::abort();
    if (out.pixels.size() != static_cast<size_t>(out.width) * out.height * (out.hasAlpha ? 4 : 3))
        std::abort();
    if (eng::pictureFormatOf(data, size) == eng::PictureFormat::NONE) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    eng::ImageHeader header;
    eng::readImageHeader(data, size, header);
    // The game's limits, and small ones that the fuzzer can reach with a few bytes of header.
    check(data, size, 8192, 8192LL * 4096);
    check(data, size, 64, 1024);

    eng::Image::setLimits({256, 256 * 256});
    eng::RefPtr<eng::Image> image(eng::Image::create());
    if (image->initWithImageData(data, size)) {
        if (image->getDataLen() !=
            static_cast<size_t>(image->getWidth()) * image->getHeight() * image->getBytesPerPixel())
            std::abort();
        image->premultiplyAlpha();
    }
    eng::AutoreleasePool::getInstance()->drain();
    return 0;
}
