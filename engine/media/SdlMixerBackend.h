#pragma once
// The audio back end over SDL2_mixer (WAV, MP3, OGG). When the audio device cannot be opened it
// logs one line and stays silent: every call then does nothing and effects return 0.

#include <map>
#include <string>
#include <vector>

#include "engine/media/AudioBackend.h"

struct _Mix_Music;
struct Mix_Chunk;

namespace eng {

class SdlMixerBackend final : public AudioBackend {
public:
    SdlMixerBackend();
    ~SdlMixerBackend() override;
    SdlMixerBackend(const SdlMixerBackend&) = delete;
    SdlMixerBackend& operator=(const SdlMixerBackend&) = delete;

    bool isOpen() const { return open_; }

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

private:
    Mix_Chunk* chunkFor(const std::string& path);
    void releaseMusic();

    bool open_ = false;
    bool audioStarted_ = false;  // SDL's audio subsystem, kept until the destructor
    _Mix_Music* music_ = nullptr;
    std::string musicPath_;
    std::map<std::string, Mix_Chunk*> chunks_;
    // Effect id playing on each mixer channel (0: none).
    std::vector<unsigned> channelIds_;
    unsigned nextId_ = 1;
    int effectsVolume_ = 128;
};

}  // namespace eng
