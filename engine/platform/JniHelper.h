#pragma once
// The JNI utility: the Java VM handed over by JNI_OnLoad, the JNI environment of the calling
// thread, static-method lookup, and text conversions between UTF-8 and Java strings.

#include <jni.h>

#include <string>

namespace eng {

// A static Java method found by JniHelper::getStaticMethodInfo. The class is a local reference that
// the caller deletes (env->DeleteLocalRef(info.classID)) when done.
struct JniMethodInfo {
    JNIEnv* env = nullptr;
    jclass classID = nullptr;
    jmethodID methodID = nullptr;
};

class JniHelper {
public:
    static void setJavaVM(JavaVM* vm);
    static JavaVM* getJavaVM();

    // The calling thread's environment, attaching the thread to the VM when it is not yet; a thread
    // attached here is detached when it exits. Null when there is no VM.
    static JNIEnv* getEnv();

    // Looks up a static method by class path ("com/quorvane/QuorvaneJniHelper"), name and
    // signature. Returns false, with one log line and any Java exception cleared, when the VM, the
    // class or the method is missing.
    static bool getStaticMethodInfo(JniMethodInfo& info, const char* classPath, const char* methodName,
                                    const char* signature);

    // A Java string as UTF-8 text; null gives "". Supplementary characters come out as 4-byte UTF-8.
    static std::string jstring2string(jstring text);
    static std::string jstring2string(JNIEnv* env, jstring text);
    // A new local reference to a Java string holding the UTF-8 text (invalid bytes become U+FFFD).
    // Null when there is no environment or the VM is out of memory.
    static jstring newStringUTF(JNIEnv* env, const std::string& text);

    // Clears a pending Java exception after logging it; true if there was one.
    static bool clearException(JNIEnv* env);
};

// UTF-8 <-> UTF-16, exposed for the JNI code and its tests.
std::u16string utf8ToUtf16(const std::string& text);
std::string utf16ToUtf8(const char16_t* text, size_t length);

}  // namespace eng
