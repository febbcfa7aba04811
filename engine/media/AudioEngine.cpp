/*
 * Keeps the state of one background track and checks each request before passing it to the current
 * back end, which does the actual playing. File names go through resolve() on the way, so back
 * ends deal in paths, and volumes are clamped and remembered here so that they outlive a change of
 * back end. The shared engine is created on first use; after end() the next getInstance() builds a
 * fresh one.
 */
#include "engine/media/AudioEngine.h"

#include <algorithm>

#include "engine/core/FileUtils.h"
#include "engine/media/SdlMixerBackend.h"

namespace eng {

namespace {
AudioEngine* sharedEngine = nullptr;

// NaN counts as silence.
float clampVolume(float volume) {
    return volume >= 0.0f ? std::min(volume, 1.0f) : 0.0f;
}
}  // namespace

AudioEngine* AudioEngine::getInstance() {
    if (!sharedEngine) sharedEngine = new AudioEngine();
    return sharedEngine;
}

void AudioEngine::end() {
    if (!sharedEngine) return;
    sharedEngine->stopAllEffects();
    sharedEngine->stopBackgroundMusic(true);
    delete sharedEngine;
    sharedEngine = nullptr;
}

AudioEngine::AudioEngine() {
    // Null selects the SDL2_mixer back end, so backend_ is set from here on and the other methods
    // use it unchecked.
    setBackend(nullptr);
}

void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) {
    // Empty only during construction. Otherwise the old back end is silenced before the assignment
    // below destroys it.
    if (backend_) {
        backend_->stopAllEffects();
        backend_->stopMusic(true);
    }
    backend_ = backend ? std::move(backend) : std::make_unique<SdlMixerBackend>();
    musicState_ = MusicState::Stopped;
    musicFile_.clear();
    // A new back end starts without knowing the volumes. A recording back end therefore logs these
    // two calls first.
    backend_->setMusicVolume(musicVolume_);
    backend_->setEffectsVolume(effectsVolume_);
}

void AudioEngine::setPathResolver(std::function<std::string(const std::string&)> resolver) {
    resolver_ = std::move(resolver);
}

std::string AudioEngine::resolve(const std::string& file) const {
    if (resolver_) return resolver_(file);
    std::string path = FileUtils::getInstance()->fullPathForFilename(file);
    // When the lookup finds nothing, the name itself is tried as a path. A custom resolver's
    // result is used as it is, even when empty.
    return path.empty() ? file : path;
}

void AudioEngine::preloadBackgroundMusic(const std::string& file) {
    // SDL2_mixer streams music; decoding ahead of time buys nothing.
    (void)file;
}

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    if (file.empty()) return;
    // Keeps the decoded data, so a rewind can replay the same path without loading it again.
    if (musicState_ != MusicState::Stopped) backend_->stopMusic(false);
    musicFile_ = file;
    musicLoop_ = loop;
    musicState_ = backend_->playMusic(resolve(file), loop) ? MusicState::Playing : MusicState::Stopped;
}

void AudioEngine::stopBackgroundMusic(bool releaseData) {
    // A release request goes through even when stopped, because the back end may still hold the
    // file from an earlier stop.
    if (musicState_ == MusicState::Stopped && !releaseData) return;
    backend_->stopMusic(releaseData);
    musicState_ = MusicState::Stopped;
}

void AudioEngine::pauseBackgroundMusic() {
    if (musicState_ != MusicState::Playing) return;
    backend_->pauseMusic();
    musicState_ = MusicState::Paused;
}

void AudioEngine::resumeBackgroundMusic() {
    if (musicState_ != MusicState::Paused) return;
    backend_->resumeMusic();
    musicState_ = MusicState::Playing;
}

void AudioEngine::rewindBackgroundMusic() {
    // Does nothing once the track is stopped, although musicFile_ still holds its name. A paused
    // track starts playing again from the beginning.
    if (musicState_ == MusicState::Stopped || musicFile_.empty()) return;
    playBackgroundMusic(musicFile_, musicLoop_);
}

bool AudioEngine::isBackgroundMusicPlaying() {
    if (musicState_ != MusicState::Playing) return false;
    // The back end does not announce the end of a track; this poll is where musicState_ catches up
    // with it.
    if (backend_->isMusicPlaying()) return true;
    // A track without loop ran out by itself.
    musicState_ = MusicState::Stopped;
    return false;
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    musicVolume_ = clampVolume(volume);
    backend_->setMusicVolume(musicVolume_);
}

unsigned AudioEngine::playEffect(const std::string& file, bool loop) {
    if (file.empty()) return 0;
    return backend_->playEffect(resolve(file), loop);
}

void AudioEngine::stopEffect(unsigned id) {
    // 0 is what playEffect returns on failure, so callers can pass its result on unchecked.
    if (id != 0) backend_->stopEffect(id);
}

void AudioEngine::stopAllEffects() {
    backend_->stopAllEffects();
}

void AudioEngine::pauseAllEffects() {
    backend_->pauseAllEffects();
}

void AudioEngine::resumeAllEffects() {
    backend_->resumeAllEffects();
}

void AudioEngine::setEffectsVolume(float volume) {
    effectsVolume_ = clampVolume(volume);
    backend_->setEffectsVolume(effectsVolume_);
}

void AudioEngine::preloadEffect(const std::string& file) {
    if (!file.empty()) backend_->preloadEffect(resolve(file));
}

void AudioEngine::unloadEffect(const std::string& file) {
    // The back end is given the resolved path, so the name must resolve here as it did on load for
    // the cached effect to be found.
    if (!file.empty()) backend_->unloadEffect(resolve(file));
}

}  // namespace eng
