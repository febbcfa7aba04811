/*
 * Drives AudioEngine against a recording backend and then runs the SDL_mixer backend on real
 * files. In the fixture tests a call passes through the engine's state checks and path resolver
 * before it reaches the backend, which logs it as text, so the log shows both what was forwarded
 * and what was held back. The fixture installs a new backend for each test and ends the engine
 * afterwards, because the engine is a shared instance. The SDL_mixer tests bypass the engine and
 * check return values and playing state instead of a log.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <memory>

#include "engine/media/audio.h"
#include "support/TempDir.h"

using eng::AudioEngine;
using eng::RecordingAudioBackend;

namespace {

class AudioEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto backend = std::make_unique<RecordingAudioBackend>();
        // The raw pointer must be taken before the move below, which leaves the unique_ptr empty.
        rec = backend.get();
        audio = AudioEngine::getInstance();
        audio->setBackend(std::move(backend));
        audio->setPathResolver([](const std::string& f) { return "res/" + f; });
        // Drops whatever the setup itself logged, so the expected lists and call indexes count
        // from the test's first call.
        rec->clearCalls();
    }
    void TearDown() override { AudioEngine::end(); }

    AudioEngine* audio = nullptr;
    // Borrowed: the engine owns the backend once SetUp has handed it over.
    RecordingAudioBackend* rec = nullptr;
};

TEST_F(AudioEngineTest, MusicWalkthroughPlayPauseResumeStop) {
    audio->playBackgroundMusic("sounds/BGM01.mp3", true);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    EXPECT_EQ(rec->musicPath(), "res/sounds/BGM01.mp3");
    EXPECT_TRUE(rec->musicLoops());

    audio->pauseBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->resumeBackgroundMusic();
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());

    audio->stopBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    // Stopping keeps the data unless asked to release it.
    EXPECT_EQ(rec->musicPath(), "res/sounds/BGM01.mp3");

    // The log carries the resolved path, not the one passed in. The plain stop is logged as
    // "keep", which matches the music path still being set above.
    std::vector<std::string> expected = {"playMusic res/sounds/BGM01.mp3 loop", "pauseMusic", "resumeMusic",
                                         "stopMusic keep"};
    EXPECT_EQ(rec->calls(), expected);
}

TEST_F(AudioEngineTest, PauseAndResumeOnlyActInTheMatchingState) {
    audio->pauseBackgroundMusic();   // nothing plays
    audio->resumeBackgroundMusic();  // nothing paused
    audio->playBackgroundMusic("a.mp3");
    audio->resumeBackgroundMusic();  // playing, not paused
    audio->pauseBackgroundMusic();
    audio->pauseBackgroundMusic();  // already paused
    audio->stopBackgroundMusic();
    audio->resumeBackgroundMusic();  // stopped music does not come back
    audio->stopBackgroundMusic();    // already stopped

    // Of the nine calls above only three reach the backend; the other six find the engine in the
    // wrong state and leave no trace in the log.
    std::vector<std::string> expected = {"playMusic res/a.mp3 once", "pauseMusic", "stopMusic keep"};
    EXPECT_EQ(rec->calls(), expected);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
}

TEST_F(AudioEngineTest, PlayingAgainReplacesTheTrackAndReleaseDropsTheData) {
    audio->playBackgroundMusic("a.mp3", true);
    audio->playBackgroundMusic("b.mp3", false);
    EXPECT_EQ(rec->musicPath(), "res/b.mp3");
    EXPECT_FALSE(rec->musicLoops());
    audio->stopBackgroundMusic(true);
    EXPECT_EQ(rec->musicPath(), "");
    // The second play stops the first track itself, and with "keep". Only the explicit stop with
    // true logs "release" and clears the path.
    std::vector<std::string> expected = {"playMusic res/a.mp3 loop", "stopMusic keep",
                                         "playMusic res/b.mp3 once", "stopMusic release"};
    EXPECT_EQ(rec->calls(), expected);
}

TEST_F(AudioEngineTest, TrackThatRunsOutIsNoLongerPlayingAndCannotBeResumed) {
    audio->playBackgroundMusic("a.mp3", false);
    // Ends the track from the backend's side, as when a file that does not loop reaches its end.
    // This adds no log entry, so the count of 1 below is the play call alone.
    rec->finishMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->pauseBackgroundMusic();
    audio->resumeBackgroundMusic();
    EXPECT_EQ(rec->calls().size(), 1u);
}

TEST_F(AudioEngineTest, MusicThatFailsToLoadLeavesTheEngineStopped) {
    rec->setFailLoads(true);
    audio->playBackgroundMusic("missing.mp3", true);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->pauseBackgroundMusic();
    // The one entry is the failed play attempt; the pause after it was not forwarded.
    EXPECT_EQ(rec->calls().size(), 1u);
}

TEST_F(AudioEngineTest, EffectsGetDistinctIdsAndStopAllStopsThem) {
    unsigned a = audio->playEffect("sounds/TAP.wav");
    unsigned b = audio->playEffect("sounds/SHOOT.wav", true);
    EXPECT_GT(a, 0u);
    EXPECT_GT(b, 0u);
    EXPECT_NE(a, b);
    EXPECT_EQ(rec->playingEffects().size(), 2u);
    audio->stopEffect(a);
    EXPECT_EQ(rec->playingEffects().count(a), 0u);
    audio->stopAllEffects();
    EXPECT_TRUE(rec->playingEffects().empty());
    // Index 1 is the second playEffect, since SetUp cleared the log. The entry ends with the id,
    // tying the backend's number to the one the engine returned.
    EXPECT_EQ(rec->calls()[1], "playEffect res/sounds/SHOOT.wav loop -> " + std::to_string(b));

    // 0 is the id for "not played", which is why the real ids above must be greater than 0. The
    // empty name is refused even while loads still succeed.
    EXPECT_EQ(audio->playEffect(""), 0u);
    rec->setFailLoads(true);
    EXPECT_EQ(audio->playEffect("missing.wav"), 0u);
}

TEST_F(AudioEngineTest, VolumesAreClampedAndSurviveABackendChange) {
    struct Case {
        // NaN compares false with every number, so a clamp made of plain comparisons could let it
        // through; here it must come out as 0.
        float in, out;
    } cases[] = {{0.4f, 0.4f}, {-1.0f, 0.0f}, {2.0f, 1.0f}, {NAN, 0.0f}};
    for (const Case& c : cases) {
        audio->setBackgroundMusicVolume(c.in);
        audio->setEffectsVolume(c.in);
        EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), c.out);
        EXPECT_FLOAT_EQ(rec->musicVolume(), c.out);
        EXPECT_FLOAT_EQ(rec->effectsVolume(), c.out);
    }
    // Two different values, so that mixing up the music and effects volumes during the backend
    // change would show.
    audio->setBackgroundMusicVolume(0.4f);
    audio->setEffectsVolume(0.8f);
    auto next = std::make_unique<RecordingAudioBackend>();
    RecordingAudioBackend* second = next.get();
    audio->setBackend(std::move(next));
    EXPECT_FLOAT_EQ(second->musicVolume(), 0.4f);
    EXPECT_FLOAT_EQ(second->effectsVolume(), 0.8f);
}

// One second of a 440 Hz tone as 16-bit mono PCM.
void writeWav(const std::string& path) {
    const uint32_t rate = 22050, samples = rate;
    std::ofstream f(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    f.write("RIFF", 4);
    // The RIFF size counts everything after this field: 36 header bytes plus the samples. With
    // 22050 samples of 2 bytes that is 36 + 44100 = 44136.
    u32(36 + samples * 2);
    f.write("WAVEfmt ", 8);
    // The format block is 16 bytes long: PCM (1), one channel, sample rate, bytes per second
    // (22050 * 2 = 44100), bytes per frame (2) and bits per sample (16). The order and widths are
    // fixed by the WAV format.
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    f.write("data", 4);
    u32(samples * 2);
    // A step of 0.125 radians gives about 50.3 samples per wave, or roughly 439 Hz at this rate.
    // The peak of 8000 stays well inside the 16-bit range.
    for (uint32_t i = 0; i < samples; ++i)
        u16(static_cast<uint16_t>(static_cast<int16_t>(8000 * std::sin(i * 0.125))));
}

// Runs on SDL's dummy audio driver (SDL_AUDIODRIVER=dummy in the test environment).
TEST(SdlMixerBackend, PlaysWavEffectsAndMusicOnTheDummyDevice) {
    gftest::TempDir dir;
    writeWav(dir.file("tone.wav"));
    // Declared after dir, so the mixer is destroyed before the directory that holds its files.
    eng::SdlMixerBackend mixer;
    ASSERT_TRUE(mixer.isOpen());

    unsigned id = mixer.playEffect(dir.file("tone.wav"), false);
    EXPECT_GT(id, 0u);
    EXPECT_NE(mixer.playEffect(dir.file("tone.wav"), true), id);
    EXPECT_EQ(mixer.playEffect(dir.file("missing.wav"), false), 0u);
    mixer.stopEffect(id);
    mixer.stopAllEffects();

    ASSERT_TRUE(mixer.playMusic(dir.file("tone.wav"), true));
    EXPECT_TRUE(mixer.isMusicPlaying());
    mixer.pauseMusic();
    EXPECT_FALSE(mixer.isMusicPlaying());
    mixer.resumeMusic();
    EXPECT_TRUE(mixer.isMusicPlaying());
    mixer.stopMusic(false);
    EXPECT_FALSE(mixer.isMusicPlaying());
    EXPECT_FALSE(mixer.playMusic(dir.file("missing.mp3"), true));
    mixer.unloadEffect(dir.file("tone.wav"));
}

}  // namespace

namespace {

// The game's own sounds are MP3 and WAV files generated by the build.
TEST(SdlMixerBackend, PlaysTheGamesMp3MusicAndEffects) {
    const std::string sounds = std::string(GLYPHFALL_RESOURCES_DIR) + "/sounds/";
    std::ifstream probe(sounds + "BGM01.mp3");
    // The sounds come from the build, so a tree without them skips the test instead of failing it.
    if (!probe) GTEST_SKIP() << "no generated sounds in " << sounds;
    eng::SdlMixerBackend mixer;
    ASSERT_TRUE(mixer.isOpen());
    EXPECT_TRUE(mixer.playMusic(sounds + "BGM01.mp3", true));
    EXPECT_TRUE(mixer.isMusicPlaying());
    EXPECT_GT(mixer.playEffect(sounds + "EXPLODE.mp3", false), 0u);
    EXPECT_GT(mixer.playEffect(sounds + "TAP.wav", false), 0u);
    mixer.stopMusic(true);
}

}  // namespace
