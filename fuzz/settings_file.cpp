// The settings file lies in the writable folder, where anything can replace it: any bytes read as
// settings or as a damaged file, and what is set afterwards is saved and reads back.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/base/base.h"
#include "engine/core/core.h"

namespace {

std::string setUpFolder() {
    char pattern[] = "/tmp/fuzz_settings_XXXXXX";
    const char* dir = mkdtemp(pattern);
    if (!dir) std::abort();
    return std::string(dir) + "/";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string folder = setUpFolder();
    const std::string file = folder + eng::UserDefault::kFileName;
    std::error_code ignored;
    std::filesystem::remove(file + ".damaged", ignored);
    if (!eng::FileUtils::getInstance()->writeDataToFile(data, size, file)) std::abort();

    eng::FileUtils::getInstance()->setWritablePath(folder);
    eng::UserDefault::reset();
    eng::UserDefault* settings = eng::UserDefault::getInstance();
    const std::string key(reinterpret_cast<const char*>(data), size < 16 ? size : 16);
    // Every getter on every kind of value the file may hold.
    settings->getStringForKey(key);
    settings->getIntegerForKey(key, 7);
    settings->getBoolForKey(key, true);
    settings->getFloatForKey(key, 1.5f);
    settings->getDoubleForKey(key, 2.5);
    settings->hasKey(key);
    for (const char* name : {"Kestrova_Language", "Glyphfall_ConfigServer", "music", "sound"}) {
        settings->getIntegerForKey(name);
        settings->getStringForKey(name);
    }

    // Keys the game would write: plain ASCII.
    std::string written = "k";
    for (size_t i = 0; i < size && i < 8; ++i) written += eng::format("%02x", data[i]);
    settings->setIntegerForKey("fuzz_int", static_cast<int>(size));
    settings->setStringForKey(written, "value");
    if (!settings->flush()) std::abort();
    eng::UserDefault::reset();
    settings = eng::UserDefault::getInstance();
    if (settings->getIntegerForKey("fuzz_int", -1) != static_cast<int>(size)) std::abort();
    if (settings->getStringForKey(written) != "value") std::abort();
    eng::UserDefault::reset();
    return 0;
}
