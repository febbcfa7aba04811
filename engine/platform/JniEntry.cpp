// The library's load entry: Java's System.loadLibrary runs it once. And the entry of the
// launcher's start agent (java/start_agent.c), which loads the library while the JVM boots.
#include <jni.h>

#include "engine/platform/DesktopHost.h"
#include "engine/platform/JniHelper.h"

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
    eng::JniHelper::setJavaVM(vm);
    return JNI_VERSION_1_4;
}

// Any thread, before or beside JNI_OnLoad: DesktopHost::prepareHeadless.
extern "C" JNIEXPORT void glyphfall_prepare_headless() {
    eng::DesktopHost::prepareHeadless();
}
