#pragma once
// What the battle and the screens need from the application shell (app/), which installs itself
// when the main layer is built: the home screen and the scene's touch manager. Saving goes through
// GameData; the running battle through Battle. Tests install a stand-in. Game-loop thread only.

class CTouchManager;

class GameShell {
public:
    // The installed shell, or null before the main layer exists.
    static GameShell* get();
    // Installs a shell; null uninstalls. The shell must outlive its installation.
    static void install(GameShell* shell);

    // Opens the home screen and, once it is open, removes the running battle, if any. False when
    // the home screen does not open: the battle (and every screen) stays where it was.
    virtual bool showHomeView() = 0;
    // The scene's touch manager (records the finger, draws the trail, runs the recogniser), or null.
    virtual CTouchManager* getTouchManager() = 0;

protected:
    GameShell() = default;
    ~GameShell() = default;
};
