/*
 * Takes the game from the Java renderer's surface callback to a running scene. nativeInit passes
 * the host's view to gameRendererInit, which stores it in s_launchView and runs the application;
 * applicationDidFinishLaunching then attaches it to the director. Whether the director already has
 * a view decides between a first start and a rebuilt GL context. Background and foreground changes
 * go on to the director, the audio engine, the service facade and the game data.
 */
#include "app/GameApplication.h"

#include <jni.h>

#include "app/HelloWorld.h"
#include "engine/core/core.h"
#include "engine/director/director.h"
#include "engine/media/AudioEngine.h"
#include "engine/platform/platform.h"
#include "engine/render/Renderer.h"
#include "game/GameData.h"
#include "i18n/I18nManager.h"
#include "services/ZEBManager.h"

namespace {
eng::GLView* s_launchView = nullptr;
}

void GameApplication::setLaunchView(eng::GLView* view) {
    s_launchView = view;
}

bool GameApplication::applicationDidFinishLaunching() {
    eng::Director* director = eng::Director::getInstance();
    if (s_launchView) director->setOpenGLView(s_launchView);
    eng::GLView* view = director->getOpenGLView();
    if (!view) {
        eng::log("GAME: no GL view to launch on");
        return false;
    }
    // SHOW_ALL keeps the 720 x 1280 shape and leaves bars. On a 1080 x 2400 surface the scale is
    // min(1080 / 720, 2400 / 1280) = 1.5, so the game fills 1080 x 1920.
    view->setDesignResolutionSize(kDesignWidth, kDesignHeight, eng::ResolutionPolicy::SHOW_ALL);
    director->setAnimationInterval(kFrameInterval);
    eng::Director::getInstance()->installRendererDrawHook();
    eng::Renderer::getInstance()->setDefaultGLValues();

    // Comes before the scene is made, because HelloWorld::init already asks this facade for the
    // ad, the install reward and the network state.
    ZEBManager::getInstance()->onGameStart();

    eng::Scene* scene = HelloWorld::scene();
    if (!scene) return false;
    director->runWithScene(scene);
    return true;
}

void GameApplication::applicationDidEnterBackground() {
    eng::Director::getInstance()->stopAnimation();
    eng::AudioEngine::getInstance()->pauseBackgroundMusic();
    ZEBManager::getInstance()->applicationDidEnterBackground();
    GameData::getInstance()->applicationDidEnterBackground();
}

void GameApplication::applicationWillEnterForeground() {
    eng::Director::getInstance()->startAnimation();
    eng::AudioEngine::getInstance()->resumeBackgroundMusic();
    ZEBManager::getInstance()->applicationWillEnterForeground();
    GameData::getInstance()->applicationWillEnterForeground();
}

void gameRendererInit(eng::GLView* view, int width, int height) {
    eng::Director* director = eng::Director::getInstance();
    if (!director->getOpenGLView()) {
        if (!view) {
            eng::log("GAME: the renderer started without a view");
            return;
        }
        // The frame size has to be known before run(), since the launch fits the design resolution
        // to it.
        view->setFrameSize(static_cast<float>(width), static_cast<float>(height));
        // Made once, on first start, and kept for the process.
        static GameApplication* application = new GameApplication();
        GameApplication::setLaunchView(view);
        application->run();
        return;
    }
    // The GL context was lost and made again: rebuild everything GL; the scene stays.
    eng::Renderer::getInstance()->onContextRecreated();
    // Posted after the renderer's rebuild, so observers don't run against the objects of the lost
    // context.
    eng::NotificationCenter::getInstance()->postNotification("event_come_to_foreground");
    eng::Renderer::getInstance()->setDefaultGLValues();
}

extern "C" JNIEXPORT void JNICALL Java_com_quorvane_QuorvaneRenderer_nativeInit(JNIEnv*, jclass, jint width,
                                                                                jint height) {
    gameRendererInit(eng::DesktopHost::getInstance()->getGLView(), width, height);
}

// The language of the texts, chosen by its code before the game starts: its index, or -1 (logged)
// when the code names no language or the strings are loaded already.
extern "C" JNIEXPORT jint JNICALL Java_com_quorvane_QuorvaneRenderer_nativeSetLanguage(JNIEnv* env, jclass,
                                                                                       jstring code) {
    const std::string text = eng::JniHelper::jstring2string(env, code);
    const int language = languageForCode(text);
    if (language < 0) {
        eng::log("I18N: no language '%s'", text.c_str());
        return -1;
    }
    return setDefaultLanguage(language) ? language : -1;
}
