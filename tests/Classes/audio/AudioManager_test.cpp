/*
 * Tests the two sound switches, their storage, the remembered music track and the queue of
 * effects. A recording backend stands behind the engine and notes each command as text, which the
 * tests compare. The path resolver returns names unchanged, so the recorded paths are those the
 * manager built, with "sounds/" in front. The manager and the settings are singletons: a test that
 * wants to see stored values has to reset them, as restart() does, or it would read what is still
 * in memory.
 */
#include "audio/AudioManager.h"

#include <memory>

#include "engine/core/core.h"
#include "engine/media/audio.h"
#include "support/EngineTest.h"

namespace {

class AudioManagerTest : public gftest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto backend = std::make_unique<eng::RecordingAudioBackend>();
        // The engine owns the backend after the move; this plain pointer is for reading the record
        // and is valid until TearDown installs another backend.
        backend_ = backend.get();
        audio()->setBackend(std::move(backend));
        audio()->setPathResolver([](const std::string& f) { return f; });
    }
    void TearDown() override {
        AudioManager::reset();
        audio()->setBackend(std::make_unique<eng::RecordingAudioBackend>());
        EngineTest::TearDown();
    }

    static eng::AudioEngine* audio() { return eng::AudioEngine::getInstance(); }
    static eng::UserDefault* settings() { return eng::UserDefault::getInstance(); }

    // Forgets the manager and the settings held in memory, as a restart of the game would.
    static AudioManager* restart() {
        AudioManager::reset();
        // Without this the settings would answer from memory, and a switch that never reached the
        // file would go unnoticed.
        eng::UserDefault::reset();
        return AudioManager::getInstance();
    }

    std::vector<std::string> effectsPlayed() const {
        std::vector<std::string> played;
        for (const std::string& call : backend_->calls()) {
            // Keeps the commands that begin with "playEffect " and cuts off everything from " ->"
            // on. Without an arrow find returns npos, and substr keeps the whole text.
            if (call.rfind("playEffect ", 0) == 0) played.push_back(call.substr(0, call.find(" ->")));
        }
        return played;
    }

    eng::RecordingAudioBackend* backend_ = nullptr;
};

TEST_F(AudioManagerTest, FreshInstallStartsWithBothSwitchesOnAndWritesThem) {
    // The first call creates the manager, which sets the volumes and stores the default switches
    // without any setter being called.
    AudioManager* manager = AudioManager::getInstance();
    EXPECT_TRUE(manager->isAllowMusic());
    EXPECT_TRUE(manager->isAllowSoundEffect());
    EXPECT_FLOAT_EQ(backend_->musicVolume(), 0.4f);
    EXPECT_FLOAT_EQ(backend_->effectsVolume(), 0.8f);

    eng::UserDefault::reset();  // read back what reached the file
    EXPECT_EQ(settings()->getStringForKey("Music"), "1");
    EXPECT_EQ(settings()->getStringForKey("SoundEffectFX"), "1");
}

TEST_F(AudioManagerTest, SwitchesSurviveARestart) {
    AudioManager* manager = AudioManager::getInstance();
    manager->setAllowMusic(false);
    manager->setAllowSoundEffect(false);

    manager = restart();
    EXPECT_FALSE(manager->isAllowMusic());
    EXPECT_FALSE(manager->isAllowSoundEffect());

    // Only one switch is changed, to show that the two are stored independently: music stays off.
    manager->setAllowSoundEffect(true);
    manager = restart();
    EXPECT_FALSE(manager->isAllowMusic());
    EXPECT_TRUE(manager->isAllowSoundEffect());
}

TEST_F(AudioManagerTest, StoredValuesOtherThanOneReadAsOff) {
    struct Case {
        const char* stored;
        // The comparison is exact: " 1" with a leading blank is off, and so are "yes" and "true".
        bool on;
    } cases[] = {{"1", true}, {"", true}, {"0", false}, {"yes", false}, {"true", false}, {" 1", false}};
    for (const Case& c : cases) {
        // The manager has to go before the settings change, because it reads them when it is
        // created.
        AudioManager::reset();
        settings()->setStringForKey("Music", c.stored);
        settings()->setStringForKey("SoundEffectFX", c.stored);
        AudioManager* manager = AudioManager::getInstance();
        EXPECT_EQ(manager->isAllowMusic(), c.on) << '"' << c.stored << '"';
        EXPECT_EQ(manager->isAllowSoundEffect(), c.on) << '"' << c.stored << '"';
    }
}

TEST_F(AudioManagerTest, MusicTurnedOffAndOnRestartsTheRememberedTrackLooping) {
    AudioManager* manager = AudioManager::getInstance();
    manager->playBackgroundMusic("BGM01.mp3");
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
    EXPECT_EQ(backend_->musicPath(), "sounds/BGM01.mp3");
    EXPECT_TRUE(backend_->musicLoops());

    // Empties the record so that the full comparison below sees only what switching off sends: one
    // stop command and nothing else.
    backend_->clearCalls();
    manager->setAllowMusic(false);
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    EXPECT_EQ(backend_->calls(), std::vector<std::string>{"stopMusic keep"});

    manager->setAllowMusic(true);
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
    EXPECT_EQ(backend_->calls().back(), "playMusic sounds/BGM01.mp3 loop");
}

TEST_F(AudioManagerTest, MusicAskedForWhileOffIsRememberedAndPlaysWhenSwitchedOn) {
    AudioManager* manager = AudioManager::getInstance();
    manager->setAllowMusic(false);
    manager->playBackgroundMusic("BGM01.mp3", 0);
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    // The name is remembered as it was given; the folder is added only when the track is played.
    EXPECT_EQ(manager->getCurrentMusic(), "BGM01.mp3");

    manager->setAllowMusic(true);
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
    // The 0 passed above leaves no trace: the track loops just as in the test before, where no
    // second argument was given.
    EXPECT_EQ(backend_->calls().back(), "playMusic sounds/BGM01.mp3 loop");

    // Switching on again while it plays does not restart it.
    backend_->clearCalls();
    manager->setAllowMusic(true);
    // Other commands are allowed; only one that begins with "playMusic" would mean a restart.
    for (const std::string& call : backend_->calls()) EXPECT_NE(call.rfind("playMusic", 0), 0u) << call;
}

TEST_F(AudioManagerTest, QueuedSoundsPlayOnePerFrameLastQueuedFirst) {
    AudioManager* manager = AudioManager::getInstance();
    manager->addSoundToList("HURT.wav");
    manager->addSoundToList("SHOOT.wav");
    manager->addSoundToList("TAP.wav");
    EXPECT_TRUE(effectsPlayed().empty());

    // Queuing plays nothing by itself. Each frame takes the newest entry: TAP in the first, SHOOT
    // in the second, HURT in the third.
    advanceFrames(1);
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"playEffect sounds/TAP.wav once"});
    advanceFrames(1);
    advanceFrames(1);
    EXPECT_EQ(effectsPlayed(),
              (std::vector<std::string>{"playEffect sounds/TAP.wav once", "playEffect sounds/SHOOT.wav once",
                                        "playEffect sounds/HURT.wav once"}));
    EXPECT_TRUE(manager->getPendingSounds().empty());
}

TEST_F(AudioManagerTest, QueuedSoundsAreDroppedWhileEffectsAreOff) {
    AudioManager* manager = AudioManager::getInstance();
    manager->setAllowSoundEffect(false);
    manager->addSoundToList("TAP.wav");
    // A result of 0 means that no sound was started; a sound that plays gives a number above 0, as
    // further down.
    EXPECT_EQ(manager->playSound("TAP.wav"), 0u);
    advanceFrames(1);
    // The queue is emptied even with effects off, so old sounds do not burst out when the switch
    // comes back on.
    EXPECT_TRUE(manager->getPendingSounds().empty());

    manager->setAllowSoundEffect(true);
    advanceFrames(1);
    EXPECT_TRUE(effectsPlayed().empty());
    EXPECT_GT(manager->playSound("TAP.wav", true), 0u);
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"playEffect sounds/TAP.wav loop"});

    manager->stopAllEffect();
    // A looping effect does not end by itself, so the empty list is the work of stopAllEffect().
    EXPECT_TRUE(backend_->playingEffects().empty());
}

}  // namespace
