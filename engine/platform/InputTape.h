#pragma once
// A recording of one run's input: a header (the build, the seed, the configuration document's
// hash, the surface size, the clock's start, free settings), then every input event the host fed
// with its frame number, the frame hashes taken along the way, and the frame count at the end.
//
// One line per record, each ending in " *" and a seal: the FNV-1a hash (32 bits, 8 hex digits) of
// the previous line's seal and what comes before it on this line, so that a damaged, removed or
// moved line is found and named:
//
//   glyphfall-tape 2 *5f2c7a10
//   build 9c0e...                   seed 42                  config 1f3a...
//   size 450x800                    clock 1766595000000000   hash-every 30
//   hashes state                    what the frame hashes hold: "pixels" or "state"
//   set battles=3                   (free settings, any number)
//   120 B 0 225 400                 frame, event kind (ViewInputEvent::Kind or X = context loss),
//                                   touch id, surface pixels
//   120 H 3e5f9a0c1d2b4e6f          frame hash after frame 120 (and one after the last frame)
//   end 900
//
// Loading checks every line and refuses the whole file on the first fault, with a message that
// names the file and the line. Lines are at most kMaxLineBytes long and a recording at most
// kMaxFrames frames, both checked before anything is kept.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/input/GLView.h"

namespace eng {

struct TapeHeader {
    std::string build;
    uint64_t seed = 0;
    std::string config;
    int width = 0, height = 0;
    int64_t clockStartMicros = 0;
    int hashEvery = 0;
    // What the frame hashes hold: the drawn pixels, or the game's state (the node tree) when
    // nothing is drawn.
    enum HashKind { PIXELS, STATE };
    HashKind hashKind = PIXELS;
    // "key=value" settings of the run (autoplay options and the like), in order.
    std::vector<std::string> settings;
    // The value of a setting, or "".
    std::string setting(const std::string& key) const;
};

struct TapeEvent {
    // A context loss before this frame: the host makes the GL context again.
    static constexpr char kContextLoss = 'X';
    uint32_t frame = 0;
    char kind = ViewInputEvent::TOUCH_BEGIN;
    int64_t id = 0;
    float x = 0, y = 0;
};

class InputTape {
public:
    static constexpr size_t kMaxLineBytes = 4096;
    // 24 hours at 60 frames a second.
    static constexpr uint32_t kMaxFrames = 60u * 60u * 60u * 24u;
    static constexpr int kMaxSide = 8192;

    // ---- Writing (record). The lines are kept and written whole by finish(), through
    // eng::writeFileAtomically: nothing is at the path until then.
    bool create(const std::string& path, const TapeHeader& header, std::string* error);
    void add(const TapeEvent& event);
    void addFrameHash(uint32_t frame, uint64_t hash);
    bool finish(uint32_t frames, std::string* error);
    bool isWriting() const { return writing_; }

    // ---- Reading (replay). False with *error naming the file and the line.
    bool load(const std::string& path, std::string* error);
    const TapeHeader& header() const { return header_; }
    const std::vector<TapeEvent>& events() const { return events_; }
    const std::map<uint32_t, uint64_t>& frameHashes() const { return hashes_; }
    uint32_t frames() const { return frames_; }

    ~InputTape();

    // ---- Helpers shared with the host and tests
    // The seal of a line: FNV-1a over the previous line's seal (0 for the first line), then the
    // payload.
    static uint32_t lineHash(uint32_t previousSeal, const std::string& payload);
    // Lines (sealed or not) sealed again in order, each to the one before.
    static void resealAll(std::vector<std::string>& lines);
    static uint64_t fnv64(const void* data, size_t size, uint64_t seed = 0xcbf29ce484222325ULL);
    static std::string hex64(uint64_t value);

private:
    void writeLine(const std::string& payload);
    // The payload of a sealed line and its seal; false when the line has none.
    static bool splitSeal(const std::string& line, std::string& payload, uint32_t& seal);

    TapeHeader header_;
    std::vector<TapeEvent> events_;
    std::map<uint32_t, uint64_t> hashes_;
    uint32_t frames_ = 0;
    bool writing_ = false;
    uint32_t lastSeal_ = 0;
    std::string text_;
    std::string path_;
};

}  // namespace eng
