// Every sound decodes with the mixer the game plays it through; the tune's length suits a loop.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <string>

#include "AssetNames.h"

namespace {

class Sounds : public testing::Test {
protected:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
        Mix_Init(MIX_INIT_MP3);
        ASSERT_EQ(Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024), 0) << Mix_GetError();
    }
    void TearDown() override {
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
};

TEST_F(Sounds, EveryEffectDecodesAndTheTuneLoopsForHalfAMinuteToAMinute) {
    for (const std::string& name : gfassets::kSounds) {
        std::string path = std::string(GLYPHFALL_RESOURCES_DIR) + "/" + name;
        Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
        ASSERT_NE(chunk, nullptr) << name << ": " << Mix_GetError();
        // 44.1 kHz, 16-bit stereo after conversion: at least 50 ms of sound
        EXPECT_GT(chunk->alen, 44100u * 4 / 20) << name;
        Mix_FreeChunk(chunk);
    }
    std::string tune = std::string(GLYPHFALL_RESOURCES_DIR) + "/sounds/BGM01.mp3";
    Mix_Music* music = Mix_LoadMUS(tune.c_str());
    ASSERT_NE(music, nullptr) << Mix_GetError();
    double seconds = Mix_MusicDuration(music);
    EXPECT_GE(seconds, 30.0);
    EXPECT_LE(seconds, 60.0);
    Mix_FreeMusic(music);
}

}  // namespace
