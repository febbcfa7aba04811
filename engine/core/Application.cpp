/*
 * Keeps one process-wide pointer to the application, set by its constructor, and passes the
 * platform's background and foreground events on to it.
 */
#include "engine/core/Application.h"

namespace eng {

namespace {
Application* sharedApplication = nullptr;
}

Application::Application() {
    sharedApplication = this;
}

Application::~Application() {
    // A newer application may have taken over; its registration must survive.
    if (sharedApplication == this) sharedApplication = nullptr;
}

Application* Application::getInstance() {
    return sharedApplication;
}

int Application::run() {
    return applicationDidFinishLaunching() ? 0 : 1;
}

void Application::notifyEnterBackground() {
    if (sharedApplication) sharedApplication->applicationDidEnterBackground();
}

void Application::notifyEnterForeground() {
    if (sharedApplication) sharedApplication->applicationWillEnterForeground();
}

}  // namespace eng
