// Until the renderer is part of the engine: loading from streams and playback, no drawing.
#if !__has_include("engine/render/Renderer.h")
#include "movieclip/MOXMovieClipStage.h"

// Null is also what a failed load returns, so callers need no separate case for this build.
MOXMovieClipStage* MOXMovieClipStage::createWithZipFile(const std::string&) { return nullptr; }
MOXMovieClipStage* MOXMovieClipStage::createWithANIFile(const std::string&) { return nullptr; }
MOXMovieClipStage* MOXMovieClipStage::createWithANIFileAndTextureFile(const std::string&, const char*) {
    return nullptr;
}
MOXMovieClipStage* MOXMovieClipStage::createWithANIAndTexture(MOXStreamData* stream, eng::Texture2D*, bool,
                                                              const std::string& key) {
    auto* stage = new MOXMovieClipStage();
    // The texture and its shared flag are dropped here, so the stage holds no texture and has none
    // to release.
    if (!stage->initWithANIAndTexture(stream, nullptr, false, key)) {
        stage->release();
        return nullptr;
    }
    stage->autorelease();
    return stage;
}
bool MOXMovieClipStage::initWithANIFile(const std::string&) { return false; }
bool MOXMovieClipStage::initWithANIFileAndTextureFile(const std::string&, const char*) { return false; }
bool MOXMovieClipStage::initWithZipFile(const std::string&) { return false; }
// The stream is read only if there is one and nothing has been loaded before. The null record
// means that a texture inside the file is not reported.
bool MOXMovieClipStage::initWithANIAndTexture(MOXStreamData* stream, eng::Texture2D*, bool, const std::string& key) {
    return stream && version_ == -1 && loadAnimation(stream, key, nullptr);
}
void MOXMovieClipStage::releaseTexture() {}
void MOXMovieClipStage::releaseGL() {}
void MOXMovieClipStage::setGrey(float r, float g, float b) { grey_[0] = r, grey_[1] = g, grey_[2] = b; }
// Picks the same instances as the drawing build, so getQuadCount() gives real numbers, but the
// data stays in staging_. With no quads the flag stays set and the next draw tries again.
void MOXMovieClipStage::rebuildGeometry() {
    if (!geometryDirty_) return;
    staging_.clear(false);
    for (MOXMovieClipInstance* inst : instances_) {
        if (inst->isEnable() && !inst->isDead() && inst->getCurrentFrame() >= 0) inst->copyCurrentQuad(&staging_);
    }
    quadCount_ = staging_.getDataSize() / MOX_FULL_QUAD_BYTES;
    if (quadCount_ > 0) geometryDirty_ = false;
}
// Nothing is issued, so getLastDrawCalls() stays 0.
void MOXMovieClipStage::draw(eng::Renderer*, const eng::AffineTransform&) { rebuildGeometry(); }
#endif
