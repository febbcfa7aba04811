#include "support/JvmTest.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/platform/JniHelper.h"

namespace gftest {

namespace {
JavaVM* startVm() {
    std::string classPath = std::string("-Djava.class.path=") +
                            GLYPHFALL_BINARY_DIR "/java/classes:" + GLYPHFALL_BINARY_DIR "/java/test-classes";
    JavaVMOption options[] = {
        {const_cast<char*>(classPath.c_str()), nullptr},
        {const_cast<char*>("-Xmx64m"), nullptr},
        {const_cast<char*>("-XX:+UseSerialGC"), nullptr},
        {const_cast<char*>("-Xshare:auto"), nullptr},
    };
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = sizeof options / sizeof options[0];
    args.options = options;
    args.ignoreUnrecognized = JNI_FALSE;
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    if (JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args) != JNI_OK) return nullptr;
    eng::JniHelper::setJavaVM(vm);
    return vm;
}
}  // namespace

JavaVM* jvm() {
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
        env->ExceptionClear();
        return false;
    }
    JNINativeMethod method{const_cast<char*>(name), const_cast<char*>(signature), function};
    bool ok = env->RegisterNatives(cls, &method, 1) == JNI_OK;
    if (!ok) env->ExceptionClear();
    env->DeleteLocalRef(cls);
    return ok;
}

}  // namespace gftest
