// Animation files are outside input: read them, then play every clip for a while and copy its
// quads, as a stage would, without GL.
#include <cstddef>
#include <cstdint>

#include "engine/base/Clock.h"
#include "movieclip/MOXMovieClipStage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The clock is static, so time runs on from one input to the next instead of starting again at
    // 1000000.
    static eng::ManualClock clock(1000000);
    eng::Clock::set(&clock);
    MOXStreamData stream;
    stream.setDataCopy(data, static_cast<int>(size));
    auto* stage = new MOXMovieClipStage();
    MOXTextureRecord texture;
    if (stage->loadAnimation(&stream, "fuzz.ani", &texture)) {
        MOXDataBuffer buffer;
        for (const auto& [name, clip] : stage->getMovieClips()) {
            MOXMovieClipInstance* inst = stage->createMovieClipInstanceByName(name);
            inst->setRepeat(-1);
            inst->setPosition(eng::Vec2(3, 4));
            if (clip->getFrameCount() > 2) inst->setShowLayers(0, 2, -1);
            // Offers every clip of the file as the replacement, the instance's own included, so a
            // clip put in place of itself is tried too.
            for (const auto& [other, unused] : stage->getMovieClips())
                inst->replaceMovieByName(name.c_str(), other.c_str(), -1);
        }
        for (int step = 0; step < 40; ++step) {
            // A step lasts 0 to 6 times 41666 microseconds: step 0 passes no time, step 6 passes
            // 249996, so updates both stand still and skip ahead.
            clock.advanceMicros(1000000 / 24 * (step % 7));
            stage->update(0);
            buffer.clear(false);
            for (MOXMovieClipInstance* inst : stage->getMovieClipInstances()) inst->copyCurrentQuad(&buffer);
        }
    }
    stage->release();
    eng::Clock::set(nullptr);
    return 0;
}
