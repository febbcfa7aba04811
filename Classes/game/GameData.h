#pragma once
// Small life-cycle state of the game: a save of the player's progress deferred to the next frame,
// the trail-canvas rebuild after a return from the background, and when the game last went to the
// background. Created on first use (which loads the player progress and the configuration) and
// kept for the process. Game-loop thread only.

class GameData {
public:
    static GameData* getInstance();
    // Tests: forgets the instance; the next getInstance() builds and loads again.
    static void reset();

    // Writes the player progress now.
    void saveCurPlayerInfo();
    void applicationDidEnterBackground();
    void applicationWillEnterForeground();
    // Called after a long stay in the background; does nothing.
    void restartGame() {}

    // Set by any screen that changed the progress; HelloWorld's next frame saves once.
    bool saveRequested = false;
    // Set on return to the foreground; HelloWorld's next frame rebuilds the trail canvas.
    bool redrawRequested = false;
    // secondNow() when the game last went to the background; 0 when it never did.
    double backgroundTime = 0.0;

    // Seconds in the background after which restartGame() is called.
    static constexpr long long kRestartAfterSeconds = 300;

private:
    GameData() = default;
};
