// The library's load entry: Java's System.loadLibrary runs it once.
#include <jni.h>

#include "engine/platform/JniHelper.h"

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
    eng::JniHelper::setJavaVM(vm);
    return JNI_VERSION_1_4;
}
