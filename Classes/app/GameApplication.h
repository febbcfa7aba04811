#pragma once
// The application object and the renderer's native initialisation entry.
//
// The Java renderer calls Java_com_quorvane_QuorvaneRenderer_nativeInit(width, height) each time
// its GL surface is made. The first call of the process gives the host's view its size and runs
// the application (design size 720 x 1280, show-all, 60 frames a second, the service facade's game
// start, the one scene). Later calls come after the GL context was lost: everything GL is rebuilt
// and "event_come_to_foreground" is posted; the scene stays. Game-loop thread only.

#include "engine/core/Application.h"

namespace eng {
class GLView;
}

class GameApplication : public eng::Application {
public:
    static constexpr float kDesignWidth = 720;
    static constexpr float kDesignHeight = 1280;
    static constexpr double kFrameInterval = 1.0 / 60;

    GameApplication() = default;

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    // The shared view that the launch attaches to the director; null keeps the director's own.
    static void setLaunchView(eng::GLView* view);
};

// The renderer entry's work with the view it starts on: first start when the director has no view
// yet (the view gets the surface size and the one GameApplication of the process runs), else the
// lost-context path. A first start without a view logs and does nothing.
void gameRendererInit(eng::GLView* view, int width, int height);
