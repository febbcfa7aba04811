#include "engine/media/SdlMixerBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <algorithm>

#include "engine/base/Log.h"

namespace eng {

namespace {
// Sets both the mixer's channel count and the size of channelIds_; the two must agree because
// channel numbers index that vector.
constexpr int kChannels = 32;

int mixerVolume(float volume) {
    return static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f);
}

void ignoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

// ALSA prints its own lines ("ALSA lib confmisc.c:855:(parse_card) cannot find card '0'") on standard
// error while SDL looks for a device; the one line that counts is ours ("sound is off"). SDL loads
// libasound itself; the handler set on the same library here keeps those lines out.
void quietAlsa() {
    static bool done = false;
    if (done) return;
    done = true;
    void* alsa = ::dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (!alsa) return;  // no ALSA: nothing to quieten
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    auto setHandler = reinterpret_cast<int (*)(Handler)>(::dlsym(alsa, "snd_lib_error_set_handler"));
    if (setHandler) setHandler(&ignoreAlsaMessage);
    // Kept loaded: the handler must outlive every use of the library.
}
}  // namespace

SdlMixerBackend::SdlMixerBackend() {
    quietAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log("AUDIO: no audio device (%s); sound is off", SDL_GetError());
        return;
    }
    audioStarted_ = true;
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log("AUDIO: cannot open the mixer (%s); sound is off", Mix_GetError());
        Mix_Quit();
        // The subsystem stays up until the end: quitting it waits for SDL's device-watching
        // thread, which sleeps in steps of 100 ms, and this runs before the game's first frame.
        return;
    }
    open_ = true;
    Mix_AllocateChannels(kChannels);
    channelIds_.assign(kChannels, 0);
}

SdlMixerBackend::~SdlMixerBackend() {
    if (open_) {
        Mix_HaltChannel(-1);
        releaseMusic();
        for (auto& [path, chunk] : chunks_) Mix_FreeChunk(chunk);
        chunks_.clear();
        Mix_CloseAudio();
        Mix_Quit();
    }
    if (audioStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlMixerBackend::releaseMusic() {
    if (!music_) return;
    Mix_HaltMusic();
    Mix_FreeMusic(music_);
    music_ = nullptr;
    musicPath_.clear();
}

bool SdlMixerBackend::playMusic(const std::string& path, bool loop) {
    if (!open_) return false;
    // The same path reuses the loaded file. After a failed load music_ is null and musicPath_
    // empty, so the next call tries again.
    if (!music_ || musicPath_ != path) {
        releaseMusic();
        music_ = Mix_LoadMUS(path.c_str());
        if (!music_) {
            log("AUDIO: cannot load music %s (%s)", path.c_str(), Mix_GetError());
            return false;
        }
        musicPath_ = path;
    }
    // For music the count is the number of plays, so 1 means once and -1 means endless.
    if (Mix_PlayMusic(music_, loop ? -1 : 1) != 0) {
        log("AUDIO: cannot play music %s (%s)", path.c_str(), Mix_GetError());
        return false;
    }
    return true;
}

void SdlMixerBackend::stopMusic(bool releaseData) {
    if (!open_) return;
    Mix_HaltMusic();
    if (releaseData) releaseMusic();
}

void SdlMixerBackend::pauseMusic() {
    if (open_) Mix_PauseMusic();
}

void SdlMixerBackend::resumeMusic() {
    if (open_) Mix_ResumeMusic();
}

bool SdlMixerBackend::isMusicPlaying() {
    // The mixer reports paused music as playing, hence the second check.
    return open_ && Mix_PlayingMusic() && !Mix_PausedMusic();
}

void SdlMixerBackend::setMusicVolume(float volume) {
    if (open_) Mix_VolumeMusic(mixerVolume(volume));
}

Mix_Chunk* SdlMixerBackend::chunkFor(const std::string& path) {
    auto it = chunks_.find(path);
    if (it != chunks_.end()) return it->second;
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) {
        log("AUDIO: cannot load effect %s (%s)", path.c_str(), Mix_GetError());
        return nullptr;
    }
    // Only successful loads are cached, so a file that failed is tried again on the next request.
    chunks_.emplace(path, chunk);
    return chunk;
}

unsigned SdlMixerBackend::playEffect(const std::string& path, bool loop) {
    if (!open_) return 0;
    Mix_Chunk* chunk = chunkFor(path);
    if (!chunk) return 0;
    // The first -1 asks for any free channel. Here the count is extra repeats, so 0 plays once,
    // unlike the 1 used for music.
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0) {
        log("AUDIO: no free channel for %s", path.c_str());
        return 0;
    }
    // Volume belongs to the channel, so the current setting is applied to whichever one was
    // picked.
    Mix_Volume(channel, effectsVolume_);
    unsigned id = nextId_++;
    // 0 means failure or an empty slot, so the counter skips it when it wraps.
    if (nextId_ == 0) nextId_ = 1;
    // Overwrites the id of an effect that ended by itself; that older id then matches no channel
    // in stopEffect.
    channelIds_[static_cast<size_t>(channel)] = id;
    return id;
}

void SdlMixerBackend::stopEffect(unsigned id) {
    if (!open_ || id == 0) return;
    for (size_t c = 0; c < channelIds_.size(); ++c) {
        if (channelIds_[c] != id) continue;
        channelIds_[c] = 0;
        // The channel may have moved on to another effect since; only a playing id is halted.
        if (Mix_Playing(static_cast<int>(c))) Mix_HaltChannel(static_cast<int>(c));
    }
}

void SdlMixerBackend::stopAllEffects() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    std::fill(channelIds_.begin(), channelIds_.end(), 0u);
}

void SdlMixerBackend::pauseAllEffects() {
    if (open_) Mix_Pause(-1);
}

void SdlMixerBackend::resumeAllEffects() {
    if (open_) Mix_Resume(-1);
}

void SdlMixerBackend::setEffectsVolume(float volume) {
    // Stored as a mixer step for playEffect to apply to later effects; the call below covers the
    // existing channels.
    effectsVolume_ = mixerVolume(volume);
    if (open_) Mix_Volume(-1, effectsVolume_);
}

void SdlMixerBackend::preloadEffect(const std::string& path) {
    if (open_) chunkFor(path);
}

void SdlMixerBackend::unloadEffect(const std::string& path) {
    // Needs no open_ check: chunks are loaded only while open, so the map is otherwise empty.
    auto it = chunks_.find(path);
    if (it == chunks_.end()) return;
    // A chunk must not be freed while a channel still plays it.
    for (int c = 0; c < static_cast<int>(channelIds_.size()); ++c) {
        // Mix_GetChunk can still name the chunk of a finished sound, so the channel must also be
        // playing. Paused channels count as playing and are halted too.
        if (Mix_GetChunk(c) == it->second && Mix_Playing(c)) {
            Mix_HaltChannel(c);
            channelIds_[static_cast<size_t>(c)] = 0;
        }
    }
    Mix_FreeChunk(it->second);
    chunks_.erase(it);
}

}  // namespace eng
