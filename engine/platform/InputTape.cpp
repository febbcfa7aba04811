#include "engine/platform/InputTape.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

namespace eng {

namespace {
constexpr const char* kMagic = "glyphfall-tape 1";

bool isEventKind(char k) {
    return std::strchr("BMECKUGFX", k) != nullptr && k != '\0';
}

std::string formatFloat(float v) {
    char buf[32];
    // Nine significant digits read back to the same float.
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
    return buf;
}
}  // namespace

std::string TapeHeader::setting(const std::string& key) const {
    for (const std::string& s : settings)
        if (s.size() > key.size() && s.compare(0, key.size(), key) == 0 && s[key.size()] == '=')
            return s.substr(key.size() + 1);
    return "";
}

uint32_t InputTape::lineHash(const std::string& payload) {
    uint32_t h = 2166136261u;
    for (unsigned char c : payload) h = (h ^ c) * 16777619u;
    return h;
}

std::string InputTape::sealLine(const std::string& payload) {
    char buf[16];
    std::snprintf(buf, sizeof buf, " *%08x", lineHash(payload));
    return payload + buf;
}

uint64_t InputTape::fnv64(const void* data, size_t size, uint64_t h) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 0x100000001b3ULL;
    return h;
}

std::string InputTape::hex64(uint64_t value) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%016" PRIx64, value);
    return buf;
}

InputTape::~InputTape() {
    if (out_) {
        std::fclose(out_);
        std::remove(tempPath_.c_str());
    }
}

// ---- Writing

void InputTape::writeLine(const std::string& payload) {
    if (!out_) return;
    std::string line = sealLine(payload) + "\n";
    std::fwrite(line.data(), 1, line.size(), out_);
}

bool InputTape::create(const std::string& path, const TapeHeader& header, std::string* error) {
    path_ = path;
    tempPath_ = path + ".part";
    out_ = std::fopen(tempPath_.c_str(), "wb");
    if (!out_) {
        if (error) *error = "cannot write the recording " + path;
        return false;
    }
    header_ = header;
    writeLine(kMagic);
    writeLine("build " + header.build);
    writeLine("seed " + std::to_string(header.seed));
    writeLine("config " + header.config);
    writeLine("size " + std::to_string(header.width) + "x" + std::to_string(header.height));
    writeLine("clock " + std::to_string(header.clockStartMicros));
    writeLine("hash-every " + std::to_string(header.hashEvery));
    for (const std::string& s : header.settings) writeLine("set " + s);
    return true;
}

void InputTape::add(const TapeEvent& e) {
    events_.push_back(e);
    std::string line = std::to_string(e.frame) + " " + e.kind;
    if (e.kind == 'B' || e.kind == 'M' || e.kind == 'E' || e.kind == 'C')
        line += " " + std::to_string(static_cast<long long>(e.id)) + " " + formatFloat(e.x) + " " +
                formatFloat(e.y);
    writeLine(line);
}

void InputTape::addFrameHash(uint32_t frame, uint64_t hash) {
    hashes_[frame] = hash;
    writeLine(std::to_string(frame) + " H " + hex64(hash));
}

bool InputTape::finish(uint32_t frames, std::string* error) {
    if (!out_) return false;
    frames_ = frames;
    writeLine("end " + std::to_string(frames));
    bool ok = std::fflush(out_) == 0;
    ok = std::fclose(out_) == 0 && ok;
    out_ = nullptr;
    if (!ok || std::rename(tempPath_.c_str(), path_.c_str()) != 0) {
        std::remove(tempPath_.c_str());
        if (error) *error = "cannot write the recording " + path_;
        return false;
    }
    return true;
}

// ---- Reading

bool InputTape::load(const std::string& path, std::string* error) {
    auto fail = [&](int line, const std::string& why) {
        if (error)
            *error = "the recording " + path + (line > 0 ? " line " + std::to_string(line) : "") + ": " + why;
        return false;
    };
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail(0, "cannot be read");
    *this = InputTape();
    std::string raw;
    int number = 0;
    bool ended = false;
    uint32_t lastFrame = 0;
    while (std::getline(in, raw)) {
        ++number;
        if (ended) return fail(number, "is damaged (text after the end)");
        size_t star = raw.rfind(" *");
        if (star == std::string::npos || raw.size() - star != 10) return fail(number, "is damaged");
        std::string payload = raw.substr(0, star);
        char* endp = nullptr;
        unsigned long sealed = std::strtoul(raw.c_str() + star + 2, &endp, 16);
        if (*endp != '\0' || sealed != lineHash(payload)) return fail(number, "is damaged");

        if (number == 1) {
            if (payload != kMagic) return fail(number, "is not a Glyphfall recording");
            continue;
        }
        std::istringstream fields(payload);
        std::string word;
        fields >> word;
        auto rest = [&]() {
            std::string r;
            std::getline(fields >> std::ws, r);
            return r;
        };
        if (word == "build") {
            header_.build = rest();
        } else if (word == "seed") {
            if (!(fields >> header_.seed)) return fail(number, "is damaged");
        } else if (word == "config") {
            header_.config = rest();
        } else if (word == "size") {
            char x = 0;
            if (!(fields >> header_.width >> x >> header_.height) || x != 'x')
                return fail(number, "is damaged");
        } else if (word == "clock") {
            if (!(fields >> header_.clockStartMicros)) return fail(number, "is damaged");
        } else if (word == "hash-every") {
            if (!(fields >> header_.hashEvery)) return fail(number, "is damaged");
        } else if (word == "set") {
            header_.settings.push_back(rest());
        } else if (word == "end") {
            if (!(fields >> frames_)) return fail(number, "is damaged");
            ended = true;
        } else {
            TapeEvent e;
            std::string kind;
            char* numEnd = nullptr;
            unsigned long frame = std::strtoul(word.c_str(), &numEnd, 10);
            if (word.empty() || *numEnd != '\0' || !(fields >> kind) || kind.size() != 1)
                return fail(number, "is damaged");
            if (frame < lastFrame) return fail(number, "is damaged (frames out of order)");
            lastFrame = static_cast<uint32_t>(frame);
            e.frame = lastFrame;
            e.kind = kind[0];
            if (e.kind == 'H') {
                std::string hex;
                fields >> hex;
                if (hex.size() != 16) return fail(number, "is damaged");
                hashes_[e.frame] = std::strtoull(hex.c_str(), nullptr, 16);
                continue;
            }
            if (!isEventKind(e.kind)) return fail(number, "is damaged (unknown event)");
            if (e.kind == 'B' || e.kind == 'M' || e.kind == 'E' || e.kind == 'C') {
                long long id = 0;
                if (!(fields >> id >> e.x >> e.y)) return fail(number, "is damaged");
                e.id = static_cast<int64_t>(id);
            }
            events_.push_back(e);
        }
        if (!fields.eof() && !(fields >> std::ws).eof()) return fail(number, "is damaged");
    }
    if (number == 0) return fail(0, "is empty");
    if (!ended) return fail(number, "is cut short (no end line)");
    if (header_.build.empty() || header_.width <= 0 || header_.height <= 0)
        return fail(0, "has no complete header");
    return true;
}

}  // namespace eng
