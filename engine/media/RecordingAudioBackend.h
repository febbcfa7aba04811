#pragma once
// A silent audio back end that remembers what it was asked to do, for tests.
// Every call appends one line to calls() ("playMusic sounds/BGM01.mp3 loop", "playEffect
// sounds/TAP.wav once -> 3", "stopAllEffects"); the current state can be read back directly.

#include <set>
#include <string>
#include <vector>

#include "engine/media/AudioBackend.h"

namespace eng {

class RecordingAudioBackend final : public AudioBackend {
public:
    bool playMusic(const std::string& path, bool loop) override;
    void stopMusic(bool releaseData) override;
    void pauseMusic() override;
    void resumeMusic() override;
    bool isMusicPlaying() override;
    void setMusicVolume(float volume) override;

    unsigned playEffect(const std::string& path, bool loop) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void setEffectsVolume(float volume) override;
    void preloadEffect(const std::string& path) override;
    void unloadEffect(const std::string& path) override;

    // ---- For tests
    const std::vector<std::string>& calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }
    // The music path last played ("" when none was, or its data was released).
    const std::string& musicPath() const { return musicPath_; }
    bool musicLoops() const { return musicLoop_; }
    bool musicPaused() const { return musicPaused_; }
    float musicVolume() const { return musicVolume_; }
    float effectsVolume() const { return effectsVolume_; }
    // Ids of effects started and not stopped.
    const std::set<unsigned>& playingEffects() const { return playingEffects_; }
    // A track that does not loop comes to its end.
    void finishMusic() { musicPlaying_ = false; }
    // Makes later loads fail, as a missing or unreadable file would.
    void setFailLoads(bool fail) { failLoads_ = fail; }

private:
    std::vector<std::string> calls_;
    std::string musicPath_;
    bool musicLoop_ = false;
    bool musicPlaying_ = false;
    bool musicPaused_ = false;
    float musicVolume_ = 1;
    float effectsVolume_ = 1;
    std::set<unsigned> playingEffects_;
    unsigned nextId_ = 1;
    bool failLoads_ = false;
};

}  // namespace eng
