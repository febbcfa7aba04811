#pragma once
// What the audio engine asks of a sound system. The engine keeps the state machine and checks
// every call first; a back end only carries out what it is told. Game-loop thread only.

#include <string>

namespace eng {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // Background music: one stream at a time. `path` is a resolved file path.
    virtual bool playMusic(const std::string& path, bool loop) = 0;
    // Stops the stream; keeps the decoded file for a later play of the same path unless told not to.
    virtual void stopMusic(bool releaseData) = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    // True while the stream is audible (started, not paused, not run out).
    virtual bool isMusicPlaying() = 0;
    // 0 .. 1.
    virtual void setMusicVolume(float volume) = 0;

    // Effects: any number at once. Returns an id > 0, or 0 when the effect could not start.
    virtual unsigned playEffect(const std::string& path, bool loop) = 0;
    virtual void stopEffect(unsigned id) = 0;
    virtual void stopAllEffects() = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    // 0 .. 1, applied to playing and later effects.
    virtual void setEffectsVolume(float volume) = 0;
    virtual void preloadEffect(const std::string& path) = 0;
    virtual void unloadEffect(const std::string& path) = 0;
};

}  // namespace eng
