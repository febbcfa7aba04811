#pragma once
// One embedded Java VM for the whole test process, started on first use with the Java side
// (build/<preset>/java/classes) and the recording test classes (java/test-classes) on its class
// path, and handed to the engine's JNI utility as JNI_OnLoad would. A process can start a JVM
// only once, so it is never destroyed.

#include <jni.h>

namespace gftest {

// The VM, started if needed; the test fails (and null is returned) when it cannot start.
JavaVM* jvm();
// The calling thread's environment (the thread is attached when needed).
JNIEnv* jniEnv();
// Registers one native method of a test class; false (with the Java exception cleared) on failure.
bool registerNative(const char* classPath, const char* name, const char* signature, void* function);

}  // namespace gftest
