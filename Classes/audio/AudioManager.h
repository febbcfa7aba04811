#pragma once
// The game's front end to the engine's audio engine: the music and sound-effect switches (kept in
// the settings store under "Music" and "SoundEffectFX"), the remembered background music, and a
// queue of sound effects of which one is started per frame, the most recently queued first.
// Every name is relative to "sounds/". Game-loop thread only.

#include <string>
#include <vector>

#include "engine/base/base.h"

class AudioManager : public eng::Ref {
public:
    // Created on first use: reads the switches, sets the volumes and schedules the queue.
    static AudioManager* getInstance();
    // Drops the singleton and its frame update; the next getInstance() reads the settings again.
    // For tests and shutdown.
    static void reset();

    bool isAllowMusic() const { return allowMusic_; }
    bool isAllowSoundEffect() const { return allowSoundEffect_; }
    // Stores the switch and flushes the settings store. Off stops the music; on starts the
    // remembered music, looping, when none plays.
    void setAllowMusic(bool on);
    // Stores the switch and flushes; effects already playing go on.
    void setAllowSoundEffect(bool on);

    // Remembers `name` (even while music is off) and plays it when music is allowed.
    void playBackgroundMusic(const std::string& name) { playBackgroundMusic(name, 1); }
    void playBackgroundMusic(const std::string& name, int loop);
    const std::string& getCurrentMusic() const { return currentMusic_; }

    // Queues an effect; the frame update plays it. The way game code plays sounds.
    void addSoundToList(const std::string& name);
    // Plays an effect now; the engine's effect id, or 0 when effects are off.
    unsigned playSound(const std::string& name) { return playSound(name, false); }
    unsigned playSound(const std::string& name, bool loop);
    void stopAllEffect();

    void setBgMusicVolume(float volume);
    void setEffectsVolume(float volume);

    // Plays the last queued sound and drops it from the queue.
    void update(float dt);
    const std::vector<std::string>& getPendingSounds() const { return pendingSounds_; }

private:
    AudioManager();
    ~AudioManager() override;

    std::string currentMusic_;
    float musicVolume_ = 0.4f;
    float effectsVolume_ = 0.8f;
    bool allowMusic_ = true;
    bool allowSoundEffect_ = true;
    std::vector<std::string> pendingSounds_;
};
