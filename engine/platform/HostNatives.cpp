// The natives of com.quorvane.desktop.DesktopHost (see java/com/quorvane/desktop).
#include <jni.h>

#include "engine/core/UserDefault.h"
#include "engine/platform/DesktopHost.h"
#include "engine/platform/JniHelper.h"

using eng::DesktopHost;
using eng::JniHelper;

extern "C" {

// The JVM finds these functions by their exported names, so renaming the Java package, class or
// method means renaming the function here as well.
JNIEXPORT jboolean JNICALL Java_com_quorvane_desktop_DesktopHost_nativeOpen(JNIEnv* env, jclass,
                                                                            jboolean headless, jint width,
                                                                            jint height, jstring saveDir,
                                                                            jstring resourceDir) {
    eng::HostOptions options;
    options.headless = headless;
    // Each side falls back to the HostOptions default separately: 900 by 0 keeps the width of 900
    // and takes the default height.
    options.width = width > 0 ? width : options.width;
    options.height = height > 0 ? height : options.height;
    options.saveDir = JniHelper::jstring2string(env, saveDir);
    options.resourceDir = JniHelper::jstring2string(env, resourceDir);
    return DesktopHost::getInstance()->open(options) ? JNI_TRUE : JNI_FALSE;
}

// Any thread: opens the offscreen view's EGL display ahead of a headless nativeOpen.
JNIEXPORT void JNICALL Java_com_quorvane_desktop_DesktopHost_nativePrepareOffscreen(JNIEnv*, jclass) {
    DesktopHost::prepareHeadless();
}

JNIEXPORT jint JNICALL Java_com_quorvane_desktop_DesktopHost_nativeSurfaceWidth(JNIEnv*, jclass) {
    eng::GLView* view = DesktopHost::getInstance()->getGLView();
    // The size is kept as a float and the cast drops the fraction, so 450.9 is reported as 450.
    // Without a view the answer is 0, which callers must not take for a real surface size.
    return view ? static_cast<jint>(view->getFrameSize().width) : 0;
}

JNIEXPORT jint JNICALL Java_com_quorvane_desktop_DesktopHost_nativeSurfaceHeight(JNIEnv*, jclass) {
    eng::GLView* view = DesktopHost::getInstance()->getGLView();
    return view ? static_cast<jint>(view->getFrameSize().height) : 0;
}

JNIEXPORT jint JNICALL Java_com_quorvane_desktop_DesktopHost_nativeFrame(JNIEnv*, jclass) {
    // The int from frame() reaches Java unchanged, so a change to its values must be matched on
    // the Java side.
    return DesktopHost::getInstance()->frame();
}

JNIEXPORT void JNICALL Java_com_quorvane_desktop_DesktopHost_nativeRequestScreenshot(JNIEnv* env, jclass,
                                                                                     jstring path) {
    // Nothing comes back to Java from this call, neither an image nor a result.
    DesktopHost::getInstance()->requestScreenshot(JniHelper::jstring2string(env, path));
}

JNIEXPORT void JNICALL Java_com_quorvane_desktop_DesktopHost_nativeRecreateContext(JNIEnv*, jclass) {
    DesktopHost::getInstance()->recreateContext();
}

JNIEXPORT void JNICALL Java_com_quorvane_desktop_DesktopHost_nativeClose(JNIEnv*, jclass) {
    DesktopHost::getInstance()->close();
}

JNIEXPORT void JNICALL Java_com_quorvane_desktop_DesktopHost_nativeInitDemo(JNIEnv*, jclass, jint width,
                                                                            jint height) {
    // Calls a free function with the given size as it is; unlike nativeOpen, it puts no defaults
    // in place of zero or negative sides.
    eng::runDemoRendererEntry(width, height);
}

// A text setting written to the settings store (after nativeOpen, which sets the writable folder).
JNIEXPORT void JNICALL Java_com_quorvane_desktop_DesktopHost_nativeSetSetting(JNIEnv* env, jclass,
                                                                              jstring key, jstring value) {
    const std::string name = JniHelper::jstring2string(env, key);
    // A setting without a name is dropped before the store is even fetched. An empty value is
    // still passed on.
    if (name.empty()) return;
    eng::UserDefault* settings = eng::UserDefault::getInstance();
    settings->setStringForKey(name, JniHelper::jstring2string(env, value));
    // Flushed on each call, so a batch of settings costs one flush per setting.
    settings->flush();
}

}  // extern "C"
