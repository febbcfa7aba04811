// Fuzzes the AngelCode bitmap-font reader with arbitrary ".fnt" text.
#include <cstdint>
#include <string>

#include "engine/base/Ref.h"
#include "engine/scene/BMFontConfiguration.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    std::string text(reinterpret_cast<const char*>(data), size);
    // The lookups run only when the text was accepted as a font. Glyphs 65 and 66 need not be in
    // it, so absent entries are asked for too.
    if (eng::BMFontConfiguration* font = eng::BMFontConfiguration::createWithText(text, "dir/", error)) {
        (void)font->glyph(65);
        (void)font->kerning(65, 66);
    }
    eng::AutoreleasePool::getInstance()->drain();
    return 0;
}
