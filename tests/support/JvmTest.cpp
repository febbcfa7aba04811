/*
 * Starts a Java virtual machine inside the test program and lets tests talk to Java code through
 * it. jvm() creates it on the first call and the other functions go through jvm() themselves, so
 * no test has to start it. A RecordingJavaSide installs a recorder class on the Java side for its
 * lifetime; the test reads the recorded calls and sets answers through static methods looked up by
 * name and signature.
 */
#include "support/JvmTest.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/platform/JniHelper.h"

namespace gftest {

namespace {
JavaVM* startVm() {
    std::string classPath = std::string("-Djava.class.path=") +
                            GLYPHFALL_BINARY_DIR "/java/classes:" + GLYPHFALL_BINARY_DIR "/java/test-classes";
    // The desktop store signs with the key the build made.
    std::string storeKey =
        std::string("-Dglyphfall.storeKey=") + GLYPHFALL_BINARY_DIR "/storekey/store_private_key.der";
    // The options only point into classPath and storeKey, so both strings must live until
    // JNI_CreateJavaVM has returned.
    JavaVMOption options[] = {
        {const_cast<char*>(classPath.c_str()), nullptr}, {const_cast<char*>(storeKey.c_str()), nullptr},
        {const_cast<char*>("-Xmx64m"), nullptr},         {const_cast<char*>("-XX:+UseSerialGC"), nullptr},
        {const_cast<char*>("-Xshare:auto"), nullptr},
    };
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = sizeof options / sizeof options[0];
    args.options = options;
    // An option that this VM does not know makes the creation fail instead of being passed over,
    // and startVm() then returns null.
    args.ignoreUnrecognized = JNI_FALSE;
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    if (JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args) != JNI_OK) return nullptr;
    eng::JniHelper::setJavaVM(vm);
    return vm;
}
}  // namespace

JavaVM* jvm() {
    // A process can hold only one VM, hence the static. A failed start is not tried again, but
    // each call reports it.
    static JavaVM* vm = startVm();
    EXPECT_NE(vm, nullptr) << "the embedded JVM did not start";
    return vm;
}

JNIEnv* jniEnv() {
    if (!jvm()) return nullptr;
    return eng::JniHelper::getEnv();
}

bool registerNative(const char* classPath, const char* name, const char* signature, void* function) {
    JNIEnv* env = jniEnv();
    if (!env) return false;
    jclass cls = env->FindClass(classPath);
    if (!cls) {
        // A failed FindClass leaves an exception pending, which must be cleared before the thread
        // goes on with ordinary JNI calls.
        env->ExceptionClear();
        return false;
    }
    JNINativeMethod method{const_cast<char*>(name), const_cast<char*>(signature), function};
    bool ok = env->RegisterNatives(cls, &method, 1) == JNI_OK;
    if (!ok) env->ExceptionClear();
    env->DeleteLocalRef(cls);
    return ok;
}

namespace {
constexpr const char* kRecorder = "com/quorvane/test/RecordingPlatform";

// Calls a static method of the recorder; false (test failure) when it is missing or throws.
template <class... Args>
bool callRecorder(const char* name, const char* signature, Args... args) {
    eng::JniMethodInfo info;
    if (!jvm() || !eng::JniHelper::getStaticMethodInfo(info, kRecorder, name, signature)) {
        ADD_FAILURE() << "no " << kRecorder << "." << name;
        return false;
    }
    // The arguments go through C varargs, unchecked against the signature, so callers must pass
    // the exact JNI types; hence the jint casts below.
    info.env->CallStaticVoidMethod(info.classID, info.methodID, args...);
    bool ok = !eng::JniHelper::clearException(info.env);
    info.env->DeleteLocalRef(info.classID);
    EXPECT_TRUE(ok) << kRecorder << "." << name << " threw";
    return ok;
}
}  // namespace

RecordingJavaSide::RecordingJavaSide() {
    callRecorder("install", "()V");
}

RecordingJavaSide::~RecordingJavaSide() {
    callRecorder("uninstall", "()V");
}

std::vector<std::string> RecordingJavaSide::takeCalls() {
    std::vector<std::string> calls;
    eng::JniMethodInfo info;
    if (!jvm() ||
        !eng::JniHelper::getStaticMethodInfo(info, kRecorder, "takeCalls", "()Ljava/lang/String;")) {
        ADD_FAILURE() << "no " << kRecorder << ".takeCalls";
        return calls;
    }
    auto text = static_cast<jstring>(info.env->CallStaticObjectMethod(info.classID, info.methodID));
    std::string all = eng::JniHelper::jstring2string(info.env, text);
    // Local references are freed by themselves only when native code returns to Java, which a test
    // does not do, so they are deleted by hand.
    if (text) info.env->DeleteLocalRef(text);
    info.env->DeleteLocalRef(info.classID);
    size_t start = 0;
    while (!all.empty() && start <= all.size()) {
        size_t end = all.find('\n', start);
        // The last entry has no newline after it. "a\nb" gives two entries; "a\n" gives "a" and an
        // empty one, because start = 2 still equals the size. An empty text gives none.
        if (end == std::string::npos) end = all.size();
        calls.push_back(all.substr(start, end - start));
        start = end + 1;
    }
    return calls;
}

void RecordingJavaSide::setAnswer(int code, const std::string& answer) {
    JNIEnv* env = jniEnv();
    if (!env) return;
    jstring text = eng::JniHelper::newStringUTF(env, answer);
    callRecorder("setAnswer", "(ILjava/lang/String;)V", static_cast<jint>(code), text);
    env->DeleteLocalRef(text);
}

void RecordingJavaSide::setWifi(int value) {
    callRecorder("setWifi", "(I)V", static_cast<jint>(value));
}

}  // namespace gftest
