/*
 * Exercises JniHelper against a Java VM running in the test process. The helper functions follow
 * one pattern: look up a static method, call it, copy the Java string into a std::string, then
 * delete the local references. The lookup fills a JniMethodInfo whose environment belongs to the
 * calling thread and whose class reference the caller must delete. The tests cover calls in both
 * directions, failed lookups, UTF-8 and UTF-16 conversion, threads the VM does not know yet, and a
 * Java work queue that runs only when drained. Java-side state outlives a single test, so some
 * tests empty a log first or restore the platform at the end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "engine/platform/JniHelper.h"
#include "support/JvmTest.h"

using eng::JniHelper;
using eng::JniMethodInfo;

namespace {

// JNI lookups take class names with slashes instead of dots.
constexpr const char* kProbe = "com/quorvane/test/JniProbe";

// Calls a static String method(int, String) of a Java class; "<none>" when it is not there.
std::string callIntStringMethod(const char* className, const char* method, int code, const char* argument) {
    JniMethodInfo info;
    if (!JniHelper::getStaticMethodInfo(info, className, method, "(ILjava/lang/String;)Ljava/lang/String;"))
        return "<none>";
    // A null argument is passed on as a Java null, which the Java side can tell apart from an
    // empty string.
    jstring arg = argument ? JniHelper::newStringUTF(info.env, argument) : nullptr;
    auto result =
        static_cast<jstring>(info.env->CallStaticObjectMethod(info.classID, info.methodID, code, arg));
    // The text must be copied out before the result's local reference is deleted below.
    std::string text = JniHelper::jstring2string(info.env, result);
    if (arg) info.env->DeleteLocalRef(arg);
    if (result) info.env->DeleteLocalRef(result);
    // A successful lookup hands the class over as a local reference. Native code that does not
    // return to Java soon has to delete such references itself, or they pile up.
    info.env->DeleteLocalRef(info.classID);
    return text;
}

std::string callAnswer(int code, const char* argument) {
    return callIntStringMethod(kProbe, "answer", code, argument);
}

std::string callThirdpartOpt(int code, const char* argument) {
    return callIntStringMethod("com/quorvane/QuorvaneJniHelper", "thirdpartOpt", code, argument);
}

std::string takeCalls() {
    JniMethodInfo info;
    if (!JniHelper::getStaticMethodInfo(info, kProbe, "takeCalls", "()Ljava/lang/String;")) return "<none>";
    auto result = static_cast<jstring>(info.env->CallStaticObjectMethod(info.classID, info.methodID));
    std::string text = JniHelper::jstring2string(info.env, result);
    info.env->DeleteLocalRef(result);
    info.env->DeleteLocalRef(info.classID);
    return text;
}

// A static Java native receives its class as the second argument. JNICALL and the parameter list
// must match the signature under which the function is registered, since the compiler cannot check
// the cast.
jstring JNICALL nativeReverse(JNIEnv* env, jclass, jstring text) {
    // Reversal works on UTF-16 units. "ab" plus the emoji is a, b, D83D, DE00 and becomes DE00,
    // D83D, b, a; each half is now unpaired and turns into U+FFFD, the bytes EF BF BD.
    std::u16string wide = eng::utf8ToUtf16(JniHelper::jstring2string(env, text));
    std::reverse(wide.begin(), wide.end());
    return JniHelper::newStringUTF(env, "native(" + eng::utf16ToUtf8(wide.data(), wide.size()) + ")");
}

class JniHelperTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so the tests can use the VM
    // without checking it again.
    void SetUp() override { ASSERT_NE(gftest::jvm(), nullptr); }
};

TEST_F(JniHelperTest, CallsAStaticMethodWithAnIntAndAStringAndReadsTheAnswer) {
    // Discards calls logged by earlier tests, so that the list at the end holds only the three
    // made here.
    takeCalls();
    EXPECT_EQ(callAnswer(119, "a.b;c"), "answer 119 a.b;c");
    EXPECT_EQ(callAnswer(2, ""), "answer 2 ");
    // A null Java string in either direction reads as empty text.
    EXPECT_EQ(callAnswer(7, nullptr), "");
    EXPECT_EQ(takeCalls(), "119:a.b;c,2:,7:null");
}

TEST_F(JniHelperTest, JavaCallsANativeRegisteredInThisProcess) {
    ASSERT_TRUE(gftest::registerNative(kProbe, "nativeReverse", "(Ljava/lang/String;)Ljava/lang/String;",
                                       reinterpret_cast<void*>(&nativeReverse)));
    JniMethodInfo info;
    ASSERT_TRUE(
        JniHelper::getStaticMethodInfo(info, kProbe, "callNative", "(Ljava/lang/String;)Ljava/lang/String;"));
    jstring arg = JniHelper::newStringUTF(info.env, "ab😀");
    auto result = static_cast<jstring>(info.env->CallStaticObjectMethod(info.classID, info.methodID, arg));
    // A pending Java exception has to be cleared before most other JNI calls may be made, so this
    // comes before the result is read.
    ASSERT_FALSE(JniHelper::clearException(info.env));
    // Reversed by UTF-16 units, the surrogate pair of the emoji swaps into an unpaired form.
    EXPECT_EQ(JniHelper::jstring2string(info.env, result),
              "java(native(\xEF\xBF\xBD\xEF\xBF\xBD"
              "ba))");
    info.env->DeleteLocalRef(arg);
    info.env->DeleteLocalRef(result);
    info.env->DeleteLocalRef(info.classID);
}

TEST_F(JniHelperTest, MissingClassOrMethodIsReportedAsNotFound) {
    JniMethodInfo info;
    EXPECT_FALSE(JniHelper::getStaticMethodInfo(info, "com/quorvane/NoSuchClass", "answer", "()V"));
    EXPECT_FALSE(JniHelper::getStaticMethodInfo(info, kProbe, "noSuchMethod", "()V"));
    // The method exists, but with an int and a String. A lookup matches the whole signature, so
    // the right name alone is not enough.
    EXPECT_FALSE(JniHelper::getStaticMethodInfo(info, kProbe, "answer", "(I)Ljava/lang/String;"));
    // After three failed lookups the structure holds no environment and no method, so there is no
    // class reference to delete.
    EXPECT_EQ(info.env, nullptr);
    EXPECT_EQ(info.methodID, nullptr);
    // No exception is left behind for the next call.
    EXPECT_FALSE(JniHelper::clearException(JniHelper::getEnv()));
    EXPECT_TRUE(JniHelper::getStaticMethodInfo(info, "com/quorvane/QuorvaneJniHelper", "thirdpartOpt",
                                               "(ILjava/lang/String;)Ljava/lang/String;"));
    info.env->DeleteLocalRef(info.classID);
}

TEST_F(JniHelperTest, TextsSurviveTheRoundTripThroughJava) {
    struct Case {
        const char* utf8;
        // Java counts UTF-16 units, not bytes or characters: the two Japanese characters take 6
        // UTF-8 bytes but 2 units, and the single emoji takes 4 bytes and also 2 units.
        int javaLength;
    } cases[] = {
        {"", 0}, {"plain", 5}, {"h\xC3\xA9llo", 5}, {"\xE6\x97\xA5\xE6\x9C\xAC", 2}, {"\xF0\x9F\x98\x80", 2}};
    JNIEnv* env = JniHelper::getEnv();
    JniMethodInfo info;
    ASSERT_TRUE(JniHelper::getStaticMethodInfo(info, kProbe, "length", "(Ljava/lang/String;)I"));
    for (const Case& c : cases) {
        jstring s = JniHelper::newStringUTF(env, c.utf8);
        EXPECT_EQ(env->CallStaticIntMethod(info.classID, info.methodID, s), c.javaLength) << c.utf8;
        EXPECT_EQ(JniHelper::jstring2string(env, s), c.utf8);
        env->DeleteLocalRef(s);
    }
    info.env->DeleteLocalRef(info.classID);
}

TEST(Utf8ToUtf16, InvalidBytesBecomeReplacementCharacters) {
    // Invalid bytes are replaced one by one, so the two-byte overlong form gives two marks and the
    // encoded surrogate three, while a sequence cut off at the end gives just one. The first
    // literal is split because the b would otherwise be read as part of the hex escape.
    struct Case {
        std::string in;
        std::u16string out;
    } cases[] = {
        {"a\xFF"
         "b",
         u"a\uFFFDb"},
        {"\xC0\xAF", u"\uFFFD\uFFFD"},            // overlong "/"
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},  // an encoded surrogate
        {"ok\xE6\x97", u"ok\uFFFD"},              // cut short
        {std::string("nul\0in", 6), std::u16string(u"nul\0in", 6)},
    };
    for (const Case& c : cases) EXPECT_EQ(eng::utf8ToUtf16(c.in), c.out);
}

TEST_F(JniHelperTest, OtherThreadsAreAttachedOnDemand) {
    std::string fromThread;
    // Starts as true, so the check for false passes only if the worker really asked the VM.
    bool attachedBefore = true;
    std::thread worker([&] {
        JNIEnv* probe = nullptr;
        // GetEnv only reports whether the thread is attached and does not attach it. It therefore
        // has to come before callAnswer, which does.
        attachedBefore = gftest::jvm()->GetEnv(reinterpret_cast<void**>(&probe), JNI_VERSION_1_4) == JNI_OK;
        fromThread = callAnswer(3, "sku");
    });
    // Both results are written by the worker, so they may be read only after the join.
    worker.join();
    EXPECT_FALSE(attachedBefore);
    EXPECT_EQ(fromThread, "answer 3 sku");
}

}  // namespace

namespace {

std::string drainQueue() {
    JniMethodInfo info;
    if (!JniHelper::getStaticMethodInfo(info, kProbe, "drain", "()Ljava/lang/String;")) return "<none>";
    auto result = static_cast<jstring>(info.env->CallStaticObjectMethod(info.classID, info.methodID));
    std::string text = JniHelper::jstring2string(info.env, result);
    info.env->DeleteLocalRef(result);
    info.env->DeleteLocalRef(info.classID);
    return text;
}

TEST_F(JniHelperTest, JavaWorkQueuedFromAnyThreadRunsInOrderWhereTheQueueIsDrained) {
    JniMethodInfo info;
    ASSERT_TRUE(JniHelper::getStaticMethodInfo(info, kProbe, "queueFromOtherThread", "(I)V"));
    // Queues three pieces of work numbered from 0. They run in the drain below, on this thread.
    info.env->CallStaticVoidMethod(info.classID, info.methodID, 3);
    ASSERT_FALSE(JniHelper::clearException(info.env));
    info.env->DeleteLocalRef(info.classID);

    EXPECT_EQ(drainQueue(), "0,1,2");
    // Work queued while draining waits for the next frame's drain.
    EXPECT_EQ(drainQueue(), "later");
    EXPECT_EQ(drainQueue(), "");
}

}  // namespace

// Declared by hand so that the test can call the entry point which the VM normally calls when it
// loads a library.
extern "C" jint JNI_OnLoad(JavaVM* vm, void* reserved);

namespace {

TEST_F(JniHelperTest, LoadEntryKeepsTheVmAndAsksForJni14) {
    JavaVM* vm = gftest::jvm();
    // The JNI version has the major number in the upper 16 bits and the minor number in the lower:
    // 0x10004 is 1.4.
    EXPECT_EQ(JNI_OnLoad(vm, nullptr), 0x10004);
    EXPECT_EQ(JniHelper::getJavaVM(), vm);
}

}  // namespace

namespace {

// The Java side's static methods, called the way the game's wrappers call them.

int callIsWifi() {
    JniMethodInfo info;
    // -1 stands for a failed lookup and cannot be confused with the answers 0 and 1 expected
    // below.
    if (!JniHelper::getStaticMethodInfo(info, "com/quorvane/QuorvaneJniHelper", "isWifi", "()I")) return -1;
    int value = info.env->CallStaticIntMethod(info.classID, info.methodID);
    info.env->DeleteLocalRef(info.classID);
    return value;
}

TEST_F(JniHelperTest, RecordingJavaSideSeesTheCallsAndGivesTheAnswers) {
    {
        // Replaces the Java answers for as long as it lives. The inner block ends it before the
        // last check, which needs the desktop platform back.
        gftest::RecordingJavaSide java;
        java.setAnswer(119, "a.b;100;http://127.0.0.1/a.jpg;http://127.0.0.1/");
        java.setWifi(0);
        EXPECT_EQ(callThirdpartOpt(119, ""), "a.b;100;http://127.0.0.1/a.jpg;http://127.0.0.1/");
        // No answer was set for 302, so the reply is empty, but the call is still recorded.
        EXPECT_EQ(callThirdpartOpt(302, "lb:1234"), "");
        EXPECT_EQ(callThirdpartOpt(1, nullptr), "");
        EXPECT_EQ(callIsWifi(), 0);
        // The record puts quotes around strings, which keeps an empty argument distinct from a
        // null one. Taking the calls also empties the record, as the next check shows.
        EXPECT_EQ(java.takeCalls(),
                  (std::vector<std::string>{"thirdpartOpt 119 \"\"", "thirdpartOpt 302 \"lb:1234\"",
                                            "thirdpartOpt 1 null", "isWifi"}));
        EXPECT_TRUE(java.takeCalls().empty());
    }
    // Afterwards the desktop platform answers again.
    EXPECT_EQ(callIsWifi(), 1);
}

}  // namespace
