#pragma once
// One embedded Java VM for the whole test process, started on first use with the Java side
// (build/<preset>/java/classes) and the recording test classes (java/test-classes) on its class
// path, and handed to the engine's JNI utility as JNI_OnLoad would. A process can start a JVM
// only once, so it is never destroyed.

#include <jni.h>

#include <string>
#include <vector>

namespace gftest {

// The VM, started if needed; the test fails (and null is returned) when it cannot start.
JavaVM* jvm();
// The calling thread's environment (the thread is attached when needed).
JNIEnv* jniEnv();
// Registers one native method of a test class; false (with the Java exception cleared) on failure.
bool registerNative(const char* classPath, const char* name, const char* signature, void* function);

// For its lifetime, the Java side's static methods (com/quorvane/QuorvaneJniHelper) are carried
// out by a recorder instead of the desktop platform:
//   gftest::RecordingJavaSide java;
//   java.setAnswer(118, "1");
//   ... native code calls vexa_thirdpartOpt(118, "a.b") ...
//   EXPECT_EQ(java.takeCalls(), std::vector<std::string>{"thirdpartOpt 118 \"a.b\""});
// Lines quote texts and show a null Java string as null (see RecordingPlatform.java).
class RecordingJavaSide {
public:
    RecordingJavaSide();
    ~RecordingJavaSide();
    RecordingJavaSide(const RecordingJavaSide&) = delete;
    RecordingJavaSide& operator=(const RecordingJavaSide&) = delete;

    // The calls since the last take, in order.
    std::vector<std::string> takeCalls();
    // The answer of the operation channel for `code` (default "").
    void setAnswer(int code, const std::string& answer);
    // What isWifi answers (default 1).
    void setWifi(int value);
};

}  // namespace gftest
