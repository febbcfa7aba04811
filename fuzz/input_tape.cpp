// Fuzzes the recording reader: loading never crashes nor holds more than its limits, and a
// recording that loads writes back to one that loads the same. The first byte chooses whether the
// lines are sealed again first (so that the fields behind the seals are reached) or read as they are.
#include <unistd.h>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/InputTape.h"

namespace {

std::string folder() {
    static const std::string dir = [] {
        char pattern[] = "/tmp/fuzz_input_tape_XXXXXX";
        const char* made = mkdtemp(pattern);
        if (!made) std::abort();
        return std::string(made);
    }();
    return dir;
}

bool same(const eng::InputTape& a, const eng::InputTape& b) {
    if (a.frames() != b.frames() || a.frameHashes() != b.frameHashes() ||
        a.events().size() != b.events().size() || a.header().settings != b.header().settings ||
        a.header().hashKind != b.header().hashKind || a.header().hashEvery != b.header().hashEvery ||
        a.header().width != b.header().width || a.header().height != b.header().height)
        return false;
    for (size_t i = 0; i < a.events().size(); ++i) {
        const eng::TapeEvent &x = a.events()[i], &y = b.events()[i];
        if (x.frame != y.frame || x.kind != y.kind || x.id != y.id || !(x.x == y.x || x.x != x.x) ||
            !(x.y == y.y || x.y != x.y))
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0 || size > (1u << 16)) return 0;
    const bool reseal = data[0] & 1;
    std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (reseal) {
        std::vector<std::string> lines;
        std::istringstream in(text);
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        eng::InputTape::resealAll(lines);
        text.clear();
        for (const std::string& l : lines) text += l + "\n";
    }
    const std::string path = folder() + "/in.tape";
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << text;
    }
    eng::InputTape tape;
    std::string error;
    if (!tape.load(path, &error)) {
        if (error.find(path) == std::string::npos) std::abort();
        return 0;
    }
    if (tape.frames() > eng::InputTape::kMaxFrames) std::abort();

    // Written back, it reads the same.
    const std::string again = folder() + "/again.tape";
    eng::InputTape copy;
    if (!copy.create(again, tape.header(), &error)) std::abort();
    size_t next = 0;
    const auto& events = tape.events();
    for (const auto& [frame, hash] : tape.frameHashes()) {
        while (next < events.size() && events[next].frame <= frame) copy.add(events[next++]);
        copy.addFrameHash(frame, hash);
    }
    while (next < events.size()) copy.add(events[next++]);
    if (!copy.finish(tape.frames(), &error)) std::abort();
    eng::InputTape back;
    if (!back.load(again, &error) || !same(tape, back)) std::abort();
    return 0;
}
