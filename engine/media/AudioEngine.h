#pragma once
// The audio engine: one background music stream and any number of sound effects.
// Game-loop thread only. File names are resolved through the path resolver (the engine's file
// utilities by default) before they reach the back end.

#include <functional>
#include <memory>
#include <string>

#include "engine/media/AudioBackend.h"

namespace eng {

class AudioEngine {
public:
    // The shared engine; its back end is SDL2_mixer until setBackend replaces it.
    static AudioEngine* getInstance();
    // Stops everything and drops the shared engine and its back end.
    static void end();

    // Replaces the back end (tests install a RecordingAudioBackend). The music state is reset; the
    // volumes are handed to the new back end. Passing null installs the SDL2_mixer back end.
    void setBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend* getBackend() const { return backend_.get(); }
    // Maps a file name to a path; by default the engine's file utilities' full path.
    void setPathResolver(std::function<std::string(const std::string&)> resolver);

    // ---- Background music
    void preloadBackgroundMusic(const std::string& file);
    // Starts `file` from the beginning, replacing what played before.
    void playBackgroundMusic(const std::string& file, bool loop = false);
    // Stops the music; the decoded data is kept for a later play unless releaseData.
    void stopBackgroundMusic(bool releaseData = false);
    // Pause and resume act only on playing and paused music respectively.
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void rewindBackgroundMusic();
    // True while music plays (not paused, not stopped, not run out).
    bool isBackgroundMusicPlaying();
    float getBackgroundMusicVolume() const { return musicVolume_; }
    // Clamped to 0 .. 1.
    void setBackgroundMusicVolume(float volume);

    // ---- Sound effects
    // Returns the effect's id (> 0), or 0 when it could not start.
    unsigned playEffect(const std::string& file, bool loop = false);
    void stopEffect(unsigned id);
    void stopAllEffects();
    void pauseAllEffects();
    void resumeAllEffects();
    float getEffectsVolume() const { return effectsVolume_; }
    // Clamped to 0 .. 1.
    void setEffectsVolume(float volume);
    void preloadEffect(const std::string& file);
    void unloadEffect(const std::string& file);

private:
    enum class MusicState { Stopped, Playing, Paused };

    AudioEngine();
    std::string resolve(const std::string& file) const;

    std::unique_ptr<AudioBackend> backend_;
    std::function<std::string(const std::string&)> resolver_;
    MusicState musicState_ = MusicState::Stopped;
    std::string musicFile_;
    bool musicLoop_ = false;
    float musicVolume_ = 1;
    float effectsVolume_ = 1;
};

}  // namespace eng
