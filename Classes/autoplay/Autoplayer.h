#pragma once
// The autoplayer: plays the game as a finger would. After every frame it looks at what the game
// shows (Sight) and acts only through the desktop host's input (touches and keys, fed as the
// window would feed them): it taps buttons, draws each icon's shape as a hand-like stroke, drags
// items onto crowds, buys items and gold packs, takes the offer wall, pauses and resumes,
// continues after a game over when it has the gold, goes home, opens the tutorial, switches music
// and sound, presses Back, and at the end leaves through the quit confirmation.
//
// Everything it decides comes from its seed and what it sees, so a replayed run (where the host
// feeds the recording and drops the player's input) sees and decides the same and ends with the
// same summary. Game-loop thread only.

#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "autoplay/HandStroke.h"
#include "autoplay/Progress.h"
#include "autoplay/RunSummary.h"
#include "autoplay/Sight.h"
#include "autoplay/Skill.h"
#include "engine/base/Ref.h"
#include "engine/input/GLView.h"

namespace autoplay {

class Gallery;

class Autoplayer {
public:
    struct Options {
        uint64_t seed = 1;
        // Battles per skill.
        int battles = 3;
        std::vector<Skill> skills;
        // The balance report's run: battles straight after each other, no extras, no continues.
        bool balance = false;
        std::string galleryDir;
        // Battles done of all, on standard error (Progress).
        bool progress = true;
    };
    // The most battles (of all skills) a run plays: the frame budget of a stuck run, 25 minutes a
    // battle, fits the 32-bit frame count.
    static constexpr int kMaxBattles = 47720;

    explicit Autoplayer(const Options& options);
    ~Autoplayer();

    // The host's frame observer: looks, decides, feeds the next frame's input.
    void afterFrame(uint32_t frames);
    // Where the finger's input goes: by default the desktop host (delivered at the start of the
    // next frame); tests hand it to the GL view directly.
    using Finger = std::function<void(const eng::ViewInputEvent&)>;
    void setFinger(Finger finger) { finger_ = std::move(finger); }
    // Every battle is played and the run has asked to end.
    bool isDone() const { return done_; }
    const RunSummary& summary() const { return summary_; }
    // Takes the end-of-run measurements (peak memory) into the summary.
    void finish();
    Gallery* gallery() const { return gallery_.get(); }

private:
    struct Planned {
        uint32_t frame;
        eng::ViewInputEvent event;
    };
    // Nodes the player compares by address are held while it does, so that a new node never takes
    // a freed one's address (which depends on the allocator, not on the game) under its eyes.
    struct Tracked {
        eng::Vec2 at;
        uint32_t seen;
        eng::RefPtr<eng::Node> keep;
    };
    struct PendingStroke {
        int kind;
        std::string skill;
        uint32_t releaseFrame;
        // The missiles in flight just before the finger lifts.
        std::vector<eng::RefPtr<eng::Node>> missilesBefore;
    };

    // ---- Fingers
    eng::Vec2 toFrame(eng::Vec2 gl) const;
    void queue(uint32_t frame, eng::ViewInputEvent::Kind kind, eng::Vec2 gl = {});
    void tap(eng::Vec2 gl);
    void pressBack();
    void drawShape(int kind);
    // Frames until the drop.
    int drag(eng::Vec2 from, eng::Vec2 to);
    void wait(int frames) { waitUntil_ = frame_ + static_cast<uint32_t>(frames); }

    // ---- Seeing
    void observe(const Sight& sight);
    void observeBattle(const Sight& sight);
    void endBattle();
    // The missiles in flight (nodes of the battle's missile batch).
    std::vector<eng::Node*> missilesInFlight() const;

    // ---- Deciding
    void decide(const Sight& sight);
    void onScreen(const Screen& screen, const Sight& sight);
    void inBattle(const Sight& sight);
    bool once(const std::string& what);
    const Skill& skill() const;
    int targetBattles() const;

    Options options_;
    Finger finger_;
    HandStroke hand_;
    RunSummary summary_;
    std::unique_ptr<Gallery> gallery_;
    std::unique_ptr<Progress> progress_;
    uint32_t frame_ = 0;
    uint32_t waitUntil_ = 0;
    std::deque<Planned> plan_;
    std::map<std::string, int> done_once_;
    bool done_ = false;
    bool quitAsked_ = false;
    uint32_t quitAskedAt_ = 0;
    uint32_t idleFrames_ = 0;

    // The screen on top and since when, so that it acts only on a screen that has settled.
    eng::Node* topNode_ = nullptr;
    uint32_t topSince_ = 0;
    int actionsOnTop_ = 0;
    // Whether it bought an item on the purchase screen on top (its first Back comes before).
    bool boughtOnTop_ = false;

    // The battle being played.
    eng::Layer* battle_ = nullptr;
    bool battleOver_ = false;
    BattleRecord current_;
    std::map<eng::Node*, Tracked> monsters_;
    uint32_t lastNewMonster_ = 0;
    uint32_t battleStart_ = 0;
    int lastScore_ = 0;
    int level_ = 0;
    uint32_t pauseAt_ = 0;
    eng::RefPtr<eng::Node> lastTarget_;
    int lastLives_ = 3;
    std::vector<PendingStroke> strokes_;
    int continuesThisBattle_ = 0;
    int gold_ = 0;
    int items_ = 0;
    std::chrono::steady_clock::time_point lastFrameTime_{};
};

}  // namespace autoplay
