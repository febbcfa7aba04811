#pragma once
// The application base: the game derives from it and receives launch, background and foreground.
// Constructing an application makes it the shared one; it is meant to live for the whole process.
// Game-loop thread only.

namespace eng {

class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The shared application, or null before one is made.
    static Application* getInstance();

    // Calls applicationDidFinishLaunching; returns 0 when it returned true, 1 otherwise.
    int run();

    virtual bool applicationDidFinishLaunching() = 0;
    // The window was minimised (the phone's home button): stop the animation, pause music.
    virtual void applicationDidEnterBackground() = 0;
    // The window came back.
    virtual void applicationWillEnterForeground() = 0;

    // Forwarders for the platform side; nothing happens without an application.
    static void notifyEnterBackground();
    static void notifyEnterForeground();
};

}  // namespace eng
