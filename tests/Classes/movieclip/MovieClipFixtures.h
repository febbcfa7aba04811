#pragma once
// Small animation files made with the animation-file tool's library, and a stage read from them
// without GL.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AnimationDesc.h"
#include "engine/base/Clock.h"
#include "engine/base/Ref.h"
#include "movieclip/MOXMovieClipStage.h"

namespace mcfix {

// A clip of `frames` frames, each holding `quadsPerFrame` 10 x 10 quads side by side.
inline moxtool::Clip clip(const std::string& name, int frames, int quadsPerFrame = 1) {
    moxtool::Clip c;
    c.name = name;
    for (int k = 0; k < frames; ++k) {
        std::vector<moxtool::Quad> quads;
        for (int i = 0; i < quadsPerFrame; ++i) {
            quads.push_back(moxtool::makeQuad(10.f * i, 0, 10, 10, 0, 0, 1, 1));
        }
        c.frames.push_back(quads);
    }
    return c;
}

inline int addEvent(moxtool::Animation& a, const std::string& name, const std::string& data = "", int w = -1,
                    int h = -1) {
    a.events.push_back({name, data, w, h});
    return static_cast<int>(a.events.size()) - 1;
}

inline void place(moxtool::Clip& c, int frame, int event) {
    c.entries.push_back({frame, event, {}});
}

inline std::vector<uint8_t> bytes(const moxtool::Animation& a) {
    std::vector<uint8_t> out;
    std::string error;
    EXPECT_TRUE(moxtool::writeAnimation(a, &out, &error)) << error;
    return out;
}

// A stage read from the bytes, or null when the reader rejects them. Released by RefPtr.
inline eng::RefPtr<MOXMovieClipStage> load(const std::vector<uint8_t>& b,
                                           const std::string& key = "test.ani") {
    MOXStreamData stream;
    stream.setDataCopy(b.data(), static_cast<int>(b.size()));
    auto* stage = new MOXMovieClipStage();
    eng::RefPtr<MOXMovieClipStage> holder(stage);
    stage->release();
    if (!stage->loadAnimation(&stream, key, nullptr)) return nullptr;
    return holder;
}

// Installs a manual clock for the test's lifetime.
class ClockScope {
public:
    ClockScope() { eng::Clock::set(&clock); }
    ~ClockScope() { eng::Clock::set(nullptr); }
    // Moves the clock just past the time at which `frames` frames have passed since the start.
    void at(double frames, int rate = 24) { clock.setMicros(kStart + int64_t(frames * 1e6 / rate) + 100); }
    // Back to the start, where new instances begin.
    void reset() { clock.setMicros(kStart); }
    double seconds() const { return clock.nowSeconds(); }
    static constexpr int64_t kStart = 1000000000;
    eng::ManualClock clock{kStart};
};

}  // namespace mcfix
