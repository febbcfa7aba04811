/*
 * Stands in for a sound system by writing commands down as text and tracking a small model of what
 * would be playing. Commands are logged before their outcome is known, except playEffect, whose
 * line includes the id it returns. isMusicPlaying() is a query and leaves no line.
 */
#include "engine/media/RecordingAudioBackend.h"

#include <cstdio>

namespace eng {

namespace {
std::string withVolume(const char* what, float volume) {
    char text[64];
    // Two decimals keep the text stable for comparison: 0.5 gives "setMusicVolume 0.50".
    std::snprintf(text, sizeof text, "%s %.2f", what, volume);
    return text;
}
}  // namespace

bool RecordingAudioBackend::playMusic(const std::string& path, bool loop) {
    calls_.push_back("playMusic " + path + (loop ? " loop" : " once"));
    // The attempt is already logged, but a failed load leaves the path, loop flag and playing
    // state as they were.
    if (failLoads_) return false;
    musicPath_ = path;
    musicLoop_ = loop;
    musicPlaying_ = true;
    musicPaused_ = false;
    return true;
}

void RecordingAudioBackend::stopMusic(bool releaseData) {
    calls_.push_back(releaseData ? "stopMusic release" : "stopMusic keep");
    musicPlaying_ = false;
    musicPaused_ = false;
    // With "keep" the path stays readable after the stop, mirroring a back end that holds on to
    // the decoded file.
    if (releaseData) musicPath_.clear();
}

void RecordingAudioBackend::pauseMusic() {
    calls_.push_back("pauseMusic");
    musicPaused_ = true;
}

void RecordingAudioBackend::resumeMusic() {
    calls_.push_back("resumeMusic");
    musicPaused_ = false;
}

bool RecordingAudioBackend::isMusicPlaying() {
    return musicPlaying_ && !musicPaused_;
}

void RecordingAudioBackend::setMusicVolume(float volume) {
    calls_.push_back(withVolume("setMusicVolume", volume));
    musicVolume_ = volume;
}

unsigned RecordingAudioBackend::playEffect(const std::string& path, bool loop) {
    // A failure yields 0 without using up an id: after ids 1 and 2, a failed call logs "-> 0" and
    // the next success gets 3.
    unsigned id = failLoads_ ? 0 : nextId_++;
    calls_.push_back("playEffect " + path + (loop ? " loop" : " once") + " -> " + std::to_string(id));
    if (id) playingEffects_.insert(id);
    return id;
}

void RecordingAudioBackend::stopEffect(unsigned id) {
    calls_.push_back("stopEffect " + std::to_string(id));
    // Erasing an unknown id changes nothing, but the call is logged all the same.
    playingEffects_.erase(id);
}

void RecordingAudioBackend::stopAllEffects() {
    calls_.push_back("stopAllEffects");
    playingEffects_.clear();
}

void RecordingAudioBackend::pauseAllEffects() {
    // playingEffects_ is left alone: paused effects still count as started and not stopped.
    calls_.push_back("pauseAllEffects");
}

void RecordingAudioBackend::resumeAllEffects() {
    calls_.push_back("resumeAllEffects");
}

void RecordingAudioBackend::setEffectsVolume(float volume) {
    calls_.push_back(withVolume("setEffectsVolume", volume));
    effectsVolume_ = volume;
}

void RecordingAudioBackend::preloadEffect(const std::string& path) {
    // Only logged; setFailLoads has no influence on preloading.
    calls_.push_back("preloadEffect " + path);
}

void RecordingAudioBackend::unloadEffect(const std::string& path) {
    calls_.push_back("unloadEffect " + path);
}

}  // namespace eng
