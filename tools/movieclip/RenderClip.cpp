/*
 * Draws one named clip offscreen and saves its frames as numbered PNG files. It sets up a fixed
 * clock and a GL view, loads the stage from a zip or an animation file, centres the clip, and then
 * draws frame after frame through one canvas. The clock, director and caches are shared by the
 * whole process, so a local guard resets the director and clock on every return after set-up. The
 * GL view has to be current before textures, stage and canvas are made.
 */
#include "RenderClip.h"

#include <cfloat>
#include <cstdio>
#include <filesystem>

#include "engine/base/base.h"
#include "engine/core/core.h"
#include "engine/director/director.h"
#include "engine/platform/OffscreenGLView.h"
#include "engine/render/render.h"
#include "engine/scene/RenderTexture.h"
#include "movieclip/MOXMovieClipStage.h"

namespace moxtool {

namespace {

bool endsWith(const std::string& s, const char* tail) {
    const std::string t(tail);
    // The size test comes first because the unsigned subtraction would wrap for a string shorter
    // than the tail.
    return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}

}  // namespace

bool renderClip(const RenderOptions& opt, std::string* error) {
    // Refused before any engine state is changed, so there is nothing to undo. The error pointer
    // is written without a test and must not be null.
    if (opt.width <= 0 || opt.height <= 0 || opt.width > 8192 || opt.height > 8192) {
        *error = "the size must be between 1x1 and 8192x8192";
        return false;
    }
    std::error_code ec;
    std::filesystem::create_directories(opt.outDir, ec);
    eng::ManualClock clock(1'000'000'000);
    eng::Clock::set(&clock);
    // Declared after the clock and before the view, stage and canvas. Locals go in reverse order,
    // so those three are released first, and the clock still exists while this destructor runs and
    // unhooks it.
    struct Restore {
        ~Restore() {
            eng::Director::reset();
            eng::AutoreleasePool::getInstance()->drain();
            eng::Clock::set(nullptr);
        }
    } restore;

    eng::RefPtr<eng::OffscreenGLView> view(eng::OffscreenGLView::create(opt.width, opt.height));
    if (!view) {
        *error = "no offscreen GL surface";
        return false;
    }
    view->makeCurrent();
    eng::Director::getInstance()->setOpenGLView(view.get());
    eng::Renderer::getInstance()->setDefaultGLValues();

    const std::string dir = std::filesystem::path(opt.file).parent_path().string();
    if (!dir.empty()) eng::FileUtils::getInstance()->addSearchPath(dir, true);
    // A texture asked for must be usable: drawing without it would give empty frames and a success.
    if (!opt.texture.empty()) {
        // The name's ending picks the loader here and again below, so a zip has to be named .zip.
        if (endsWith(opt.file, ".zip")) {
            *error = "--texture is for an animation file; a zip container carries its own texture.png";
            return false;
        }
        if (!eng::TextureCache::getInstance()->addImage(opt.texture)) {
            *error = "the texture " + opt.texture + " cannot be loaded";
            return false;
        }
    }
    eng::RefPtr<MOXMovieClipStage> stage(
        endsWith(opt.file, ".zip") ? MOXMovieClipStage::createWithZipFile(opt.file)
                                   : MOXMovieClipStage::createWithANIFileAndTextureFile(
                                         opt.file, opt.texture.empty() ? nullptr : opt.texture.c_str()));
    if (!stage) {
        *error = opt.file + " cannot be loaded";
        return false;
    }
    MOXMovieClip* clip = stage->getMovieClipByName(opt.clip);
    // The clip supplies geometry and frame count; the instance is what gets placed and drawn.
    MOXMovieClipInstance* inst = clip ? stage->createMovieClipInstanceByName(opt.clip) : nullptr;
    if (!inst) {
        *error = "no clip named " + opt.clip + " (clips:";
        for (const auto& [name, c] : stage->getMovieClips()) *error += " " + name;
        *error += ")";
        return false;
    }
    // Centre the clip's bounds over all its frames in the picture.
    float x0 = FLT_MAX, y0 = FLT_MAX, x1 = -FLT_MAX, y1 = -FLT_MAX;
    for (int i = 0; i < clip->getTotalQuad(); ++i) {
        for (const auto& v : clip->getQuad(i)->v) {
            x0 = std::min(x0, v.x), x1 = std::max(x1, v.x), y0 = std::min(y0, v.y), y1 = std::max(y1, v.y);
        }
    }
    // With no quads the bounds keep their starting values, x0 above x1, and the position is left
    // alone. Otherwise the middle of the bounds goes to the middle of the picture: x from -10 to
    // 30 in a width of 256 gives 128 - 10 = 118.
    if (x0 <= x1)
        inst->setPosition(eng::Vec2(opt.width / 2.f - (x0 + x1) / 2, opt.height / 2.f - (y0 + y1) / 2));

    eng::RefPtr<eng::RenderTexture> canvas(eng::RenderTexture::create(opt.width, opt.height));
    if (!canvas) {
        *error = "no canvas of that size";
        return false;
    }
    const int frames = opt.frames < 0 ? clip->getFrameCount() : opt.frames;
    for (int k = 0; k < frames; ++k) {
        // Asking for more frames than the clip has starts it over: 5 frames of a 3-frame clip draw
        // 0, 1, 2, 0, 1.
        inst->gotoAndStop(k % clip->getFrameCount());
        // A step of zero, since gotoAndStop has already chosen the frame.
        stage->update(0);
        // Cleared to transparent each time, because the canvas is reused and would keep the
        // previous frame.
        canvas->beginWithClear(0, 0, 0, 0);
        canvas->drawNode(stage.get());
        canvas->end();
        char name[32];
        // Four digits are a minimum: frame 10000 becomes frame_10000.png, which still fits the
        // buffer.
        std::snprintf(name, sizeof name, "/frame_%04d.png", k);
        if (!canvas->saveToFile(opt.outDir + name)) {
            *error = "cannot write " + opt.outDir + name;
            return false;
        }
    }
    return true;
}

}  // namespace moxtool
