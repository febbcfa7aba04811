/*
 * Records a run's input as sealed text lines and reads such a recording back. For writing,
 * create() starts the text with the header, add() and addFrameHash() append records, and finish()
 * adds the end line and writes the file; writeLine() seals each line with the seal before it.
 * load() walks the same chain from the top and fills the header, events, hashes and frame count.
 * Both directions share lineHash() and the same members, and each starts by resetting the object,
 * so one tape holds one recording at a time.
 */
#include "engine/platform/InputTape.h"

#include <unistd.h>

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <sstream>

#include "engine/base/AtomicFile.h"

namespace eng {

namespace {
constexpr const char* kMagic = "glyphfall-tape 2";

bool isEventKind(char k) {
    // strchr also matches the terminating zero of the list, so without the second test a '\0'
    // would pass as a kind.
    return std::strchr("BMECKUGFX", k) != nullptr && k != '\0';
}

std::string formatFloat(float v) {
    char buf[32];
    // Nine significant digits read back to the same float.
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
    return buf;
}
}  // namespace

// For the key "battles", the entry "battles=3" gives "3". The size test keeps s[key.size()] inside
// the string, and the '=' test stops a key from matching a longer one that begins with it. The
// first match wins; a missing key and an empty value look the same to the caller.
std::string TapeHeader::setting(const std::string& key) const {
    for (const std::string& s : settings)
        if (s.size() > key.size() && s.compare(0, key.size(), key) == 0 && s[key.size()] == '=')
            return s.substr(key.size() + 1);
    return "";
}

uint32_t InputTape::lineHash(uint32_t previousSeal, const std::string& payload) {
    uint32_t h = 2166136261u;
    // The previous seal goes in byte by byte, lowest first, whatever the machine's byte order, so
    // seals agree between platforms.
    for (int shift = 0; shift < 32; shift += 8) h = (h ^ ((previousSeal >> shift) & 0xffu)) * 16777619u;
    for (unsigned char c : payload) h = (h ^ c) * 16777619u;
    return h;
}

bool InputTape::splitSeal(const std::string& line, std::string& payload, uint32_t& seal) {
    size_t star = line.rfind(" *");
    // A seal takes exactly ten characters: space, star and eight digits. Searching from the end
    // lets the payload itself contain " *". A carriage return at the end makes it eleven, so a
    // file with converted line endings is refused.
    if (star == std::string::npos || line.size() - star != 10) return false;
    seal = 0;
    for (size_t i = star + 2; i < line.size(); ++i) {
        const char c = line[i];
        // Only lowercase digits count, as "%08x" writes them.
        const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (digit < 0) return false;
        seal = seal << 4 | static_cast<uint32_t>(digit);
    }
    payload = line.substr(0, star);
    return true;
}

void InputTape::resealAll(std::vector<std::string>& lines) {
    uint32_t previous = 0;
    for (std::string& line : lines) {
        std::string payload;
        uint32_t ignored = 0;
        // An unsealed line is taken whole as the payload; an old seal is thrown away, because any
        // change further up alters every seal that follows.
        if (!splitSeal(line, payload, ignored)) payload = line;
        previous = lineHash(previous, payload);
        char buf[16];
        std::snprintf(buf, sizeof buf, " *%08x", previous);
        line = payload + buf;
    }
}

// Passing an earlier result as `h` continues the hash, so data fed in pieces gives the same value
// as in one run. A size of 0 returns `h` unchanged.
uint64_t InputTape::fnv64(const void* data, size_t size, uint64_t h) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 0x100000001b3ULL;
    return h;
}

std::string InputTape::hex64(uint64_t value) {
    char buf[24];
    // Padded to 16 digits, the exact length load() demands of a frame hash.
    std::snprintf(buf, sizeof buf, "%016" PRIx64, value);
    return buf;
}

InputTape::~InputTape() = default;

// ---- Writing

void InputTape::writeLine(const std::string& payload) {
    // Outside create() and finish() this does nothing, so add() on a tape that is not recording
    // still collects the event but produces no text.
    if (!writing_) return;
    lastSeal_ = lineHash(lastSeal_, payload);
    char buf[16];
    std::snprintf(buf, sizeof buf, " *%08x\n", lastSeal_);
    text_ += payload;
    text_ += buf;
}

bool InputTape::create(const std::string& path, const TapeHeader& header, std::string* error) {
    // Checked now so that a run is not played for a recording that cannot be kept; finish() writes.
    std::error_code ec;
    const std::filesystem::path target(path);
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    // These failures return before the reset below, so the tape keeps what it held.
    if (path.empty() || std::filesystem::is_directory(target, ec) ||
        !std::filesystem::is_directory(folder, ec) || ::access(folder.c_str(), W_OK) != 0) {
        if (error) *error = "cannot write the recording " + path;
        return false;
    }
    *this = InputTape();
    path_ = path;
    writing_ = true;
    header_ = header;
    writeLine(kMagic);
    writeLine("build " + header.build);
    writeLine("seed " + std::to_string(header.seed));
    writeLine("config " + header.config);
    writeLine("size " + std::to_string(header.width) + "x" + std::to_string(header.height));
    writeLine("clock " + std::to_string(header.clockStartMicros));
    writeLine("hash-every " + std::to_string(header.hashEvery));
    writeLine(std::string("hashes ") + (header.hashKind == TapeHeader::STATE ? "state" : "pixels"));
    for (const std::string& s : header.settings) writeLine("set " + s);
    return true;
}

void InputTape::add(const TapeEvent& e) {
    events_.push_back(e);
    std::string line = std::to_string(e.frame) + " " + e.kind;
    // Only the four touch kinds carry an id and a position; the others are just frame and kind,
    // such as "120 K". load() makes the same distinction, so the two conditions must change
    // together.
    if (e.kind == 'B' || e.kind == 'M' || e.kind == 'E' || e.kind == 'C')
        line += " " + std::to_string(static_cast<long long>(e.id)) + " " + formatFloat(e.x) + " " +
                formatFloat(e.y);
    writeLine(line);
}

void InputTape::addFrameHash(uint32_t frame, uint64_t hash) {
    // The first hash for a frame stays; a second one changes neither the map nor the text.
    if (!hashes_.emplace(frame, hash).second) return;
    writeLine(std::to_string(frame) + " H " + hex64(hash));
}

bool InputTape::finish(uint32_t frames, std::string* error) {
    if (!writing_) return false;
    frames_ = frames;
    writeLine("end " + std::to_string(frames));
    // Cleared only after the end line, which writeLine() would otherwise skip. From here on a
    // second finish() returns false and leaves *error alone.
    writing_ = false;
    std::string why;
    const bool ok = writeFileAtomically(path_, text_, &why);
    // The text goes even when the write failed, so finish() cannot be tried again; the run has to
    // be recorded anew.
    text_.clear();
    if (!ok && error) *error = "cannot write the recording " + path_ + ": " + why;
    return ok;
}

// ---- Reading

bool InputTape::load(const std::string& path, std::string* error) {
    auto fail = [&](int line, const std::string& why) {
        if (error)
            *error = "the recording " + path + (line > 0 ? " line " + std::to_string(line) : "") + ": " + why;
        return false;
    };
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(path.c_str(), "rb"), &std::fclose);
    // An unreadable path leaves the tape as it was. Any later failure leaves it partly filled, so
    // its contents count only when load() returns true.
    if (!in) return fail(0, "cannot be read");
    *this = InputTape();
    // One line at a time, never more than the limit held.
    std::string raw;
    auto nextLine = [&](bool& tooLong) {
        raw.clear();
        tooLong = false;
        // An int, so that EOF stays distinct from a 0xFF byte.
        int c = 0;
        while ((c = std::getc(in.get())) != EOF && c != '\n') {
            if (raw.size() >= kMaxLineBytes) {
                tooLong = true;
                return true;
            }
            raw.push_back(static_cast<char>(c));
        }
        // A last line without a newline still counts. A blank line counts too and then fails for
        // want of a seal.
        return c != EOF || !raw.empty();
    };
    int number = 0;
    bool ended = false, sawHashKind = false, tooLong = false;
    uint32_t lastFrame = 0, previousSeal = 0;
    while (nextLine(tooLong)) {
        ++number;
        if (tooLong)
            return fail(number,
                        "is damaged (a line longer than " + std::to_string(kMaxLineBytes) + " bytes)");
        if (ended) return fail(number, "is damaged (text after the end)");
        // Tested before the seal, so that an older recording gets its own message instead of being
        // called damaged.
        if (number == 1 && raw.rfind("glyphfall-tape 1 *", 0) == 0)
            return fail(number, "is in an older format that this build does not replay; record it again");
        std::string payload;
        uint32_t sealed = 0;
        // Each seal depends on the one before, so a removed or moved line shows up at the first
        // line whose predecessor is no longer the one it was sealed after.
        if (!splitSeal(raw, payload, sealed) || sealed != lineHash(previousSeal, payload))
            return fail(number, "is damaged");
        previousSeal = sealed;

        if (number == 1) {
            if (payload != kMagic) return fail(number, "is not a Glyphfall recording");
            continue;
        }
        std::istringstream fields(payload);
        std::string word;
        fields >> word;
        auto rest = [&]() {
            std::string r;
            // Skips the space after the keyword but keeps later ones, so values may contain
            // spaces. It reads to the end of the line, which also satisfies the leftover check at
            // the bottom of the loop.
            std::getline(fields >> std::ws, r);
            return r;
        };
        // A whole number from 0 to `limit`, digits only (no sign).
        auto whole = [&](uint64_t limit, uint64_t& out) {
            std::string digits;
            // Nineteen digits always fit in 64 bits, so the sum below cannot wrap round and slip
            // under the limit.
            if (!(fields >> digits) || digits.empty() || digits.size() > 19) return false;
            out = 0;
            for (char c : digits) {
                if (c < '0' || c > '9') return false;
                out = out * 10 + static_cast<uint64_t>(c - '0');
            }
            return out <= limit;
        };
        uint64_t value = 0;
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
            if (header_.width <= 0 || header_.height <= 0 || header_.width > kMaxSide ||
                header_.height > kMaxSide)
                return fail(number,
                            "is damaged (a size beyond " + std::to_string(kMaxSide) + " pixels a side)");
        } else if (word == "clock") {
            if (!(fields >> header_.clockStartMicros)) return fail(number, "is damaged");
        } else if (word == "hash-every") {
            if (!whole(kMaxFrames, value)) return fail(number, "is damaged");
            header_.hashEvery = static_cast<int>(value);
        } else if (word == "hashes") {
            const std::string kind = rest();
            if (kind != "pixels" && kind != "state") return fail(number, "is damaged (unknown frame hashes)");
            header_.hashKind = kind == "state" ? TapeHeader::STATE : TapeHeader::PIXELS;
            sawHashKind = true;
        } else if (word == "set") {
            header_.settings.push_back(rest());
        } else if (word == "end") {
            if (!whole(kMaxFrames, value))
                return fail(number, "is damaged (the end is not a frame from 0 to " +
                                        std::to_string(kMaxFrames) + ")");
            frames_ = static_cast<uint32_t>(value);
            // The end may equal the last record's frame, since a hash can follow the final frame:
            // with a last record at 900, "end 900" passes and "end 899" does not.
            if (frames_ < lastFrame) return fail(number, "is damaged (the end comes before the last event)");
            ended = true;
        } else {
            TapeEvent e;
            std::string kind;
            char* numEnd = nullptr;
            unsigned long frame = std::strtoul(word.c_str(), &numEnd, 10);
            // strtoul would accept a sign and stop quietly at a stray letter; the first-digit test
            // refuses "-1" and the *numEnd test refuses "12a". An empty payload also ends up here.
            if (word.empty() || word[0] < '0' || word[0] > '9' || *numEnd != '\0' || !(fields >> kind) ||
                kind.size() != 1)
                return fail(number, "is damaged");
            // Compared before narrowing to 32 bits. A number too large for strtoul comes back as
            // the largest unsigned long, so it fails here too.
            if (frame > kMaxFrames) return fail(number, "is damaged (a frame beyond the limit)");
            // Equal frames are allowed, as one frame can have several events; they keep their
            // order in the file.
            if (frame < lastFrame) return fail(number, "is damaged (frames out of order)");
            lastFrame = static_cast<uint32_t>(frame);
            e.frame = lastFrame;
            e.kind = kind[0];
            if (e.kind == 'H') {
                std::string hex;
                fields >> hex;
                // Checked by hand because strtoull would also take a sign, a "0x" prefix or a
                // shorter number.
                if (hex.size() != 16 || hex.find_first_not_of("0123456789abcdef") != std::string::npos)
                    return fail(number, "is damaged");
                hashes_[e.frame] = std::strtoull(hex.c_str(), nullptr, 16);
                continue;
            }
            if (!isEventKind(e.kind)) return fail(number, "is damaged (unknown event)");
            // Other kinds keep the zero id and position from TapeEvent's defaults.
            if (e.kind == 'B' || e.kind == 'M' || e.kind == 'E' || e.kind == 'C') {
                long long id = 0;
                if (!(fields >> id >> e.x >> e.y)) return fail(number, "is damaged");
                e.id = static_cast<int64_t>(id);
            }
            events_.push_back(e);
        }
        // Refuses leftovers after the expected fields, such as "120 K 5".
        if (!fields.eof() && !(fields >> std::ws).eof()) return fail(number, "is damaged");
    }
    // getc returns EOF for a read error as well as for the end, so this is asked first; otherwise
    // a failing disk would be reported as a recording cut short.
    if (std::ferror(in.get())) return fail(0, "cannot be read");
    if (number == 0) return fail(0, "is empty");
    if (!ended) return fail(number, "is cut short (no end line)");
    // Build, size and hash kind are required. The hash kind needs its own flag because its
    // default, PIXELS, is also a valid value. The other header fields may be absent and then keep
    // their defaults.
    if (header_.build.empty() || header_.width <= 0 || header_.height <= 0 || !sawHashKind)
        return fail(0, "has no complete header");
    return true;
}

}  // namespace eng
