/*
 * Keeps the player's music and effect switches and applies them to each sound the game asks for.
 * Music starts at once and its name is remembered, so switching music back on can resume it;
 * queued effects wait in a list that the scheduler's frame update empties one by one. The
 * constructor needs the director's scheduler and the settings store to be usable.
 */
#include "audio/AudioManager.h"

#include "engine/core/core.h"
#include "engine/director/director.h"
#include "engine/media/audio.h"

namespace {

constexpr const char* kMusicKey = "Music";
constexpr const char* kSoundEffectKey = "SoundEffectFX";
constexpr const char* kSoundFolder = "sounds/";

AudioManager* s_instance = nullptr;

// Missing or empty means on; anything but "1" means off.
bool readSwitch(const char* key) {
    std::string value = eng::UserDefault::getInstance()->getStringForKey(key, "");
    return value.empty() || value == "1";
}

void writeSwitch(const char* key, bool on) {
    eng::UserDefault* settings = eng::UserDefault::getInstance();
    settings->setStringForKey(key, on ? "1" : "0");
    settings->flush();
}

}  // namespace

AudioManager* AudioManager::getInstance() {
    if (!s_instance) s_instance = new AudioManager();
    return s_instance;
}

void AudioManager::reset() {
    if (!s_instance) return;
    AudioManager* old = s_instance;
    // Cleared before the release, so a getInstance() call during destruction can't return the
    // dying object.
    s_instance = nullptr;
    old->release();
}

AudioManager::AudioManager() {
    bool music = readSwitch(kMusicKey);
    // No music is remembered yet, so nothing starts here. The switch is written back in normal
    // form: a missing key is stored as "1", a value such as "yes" as "0".
    setAllowMusic(music);
    bool effects = readSwitch(kSoundEffectKey);
    setBgMusicVolume(musicVolume_);
    setEffectsVolume(effectsVolume_);
    setAllowMusic(music);
    setAllowSoundEffect(effects);
    eng::Director::getInstance()->getScheduler()->scheduleUpdate(this, 0, [this](float dt) { update(dt); });
}

AudioManager::~AudioManager() {
    // The scheduled lambda captures this and would otherwise run on a destroyed object.
    eng::Director::getInstance()->getScheduler()->unscheduleAllForTarget(this);
}

void AudioManager::setAllowMusic(bool on) {
    allowMusic_ = on;
    writeSwitch(kMusicKey, on);
    eng::AudioEngine* audio = eng::AudioEngine::getInstance();
    if (audio->isBackgroundMusicPlaying()) {
        // Music that is already playing when the switch is turned on again simply goes on, without
        // a restart.
        if (!on) audio->stopBackgroundMusic(false);
    } else if (on && !currentMusic_.empty()) {
        audio->playBackgroundMusic(kSoundFolder + currentMusic_, true);
    }
}

void AudioManager::setAllowSoundEffect(bool on) {
    allowSoundEffect_ = on;
    writeSwitch(kSoundEffectKey, on);
}

void AudioManager::playBackgroundMusic(const std::string& name, int loop) {
    if (name != currentMusic_) currentMusic_ = name;
    if (allowMusic_) eng::AudioEngine::getInstance()->playBackgroundMusic(kSoundFolder + name, loop != 0);
}

void AudioManager::addSoundToList(const std::string& name) {
    pendingSounds_.push_back(name);
}

unsigned AudioManager::playSound(const std::string& name, bool loop) {
    if (!allowSoundEffect_) return 0;
    return eng::AudioEngine::getInstance()->playEffect(kSoundFolder + name, loop);
}

void AudioManager::stopAllEffect() {
    eng::AudioEngine::getInstance()->stopAllEffects();
}

void AudioManager::setBgMusicVolume(float volume) {
    musicVolume_ = volume;
    eng::AudioEngine::getInstance()->setBackgroundMusicVolume(volume);
}

void AudioManager::setEffectsVolume(float volume) {
    effectsVolume_ = volume;
    eng::AudioEngine::getInstance()->setEffectsVolume(volume);
}

void AudioManager::update(float) {
    if (pendingSounds_.empty()) return;
    // Takes the newest: A, B and C queued in one frame play as C, B, A over three frames. The name
    // is moved out first because pop_back destroys the element. With effects off, the sound still
    // leaves the queue and is dropped.
    std::string name = std::move(pendingSounds_.back());
    pendingSounds_.pop_back();
    playSound(name);
}
