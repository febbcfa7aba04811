// Back on the home screen reaches the quit confirmation, which the desktop Java side answers:
// headless (or without a display) with its configured button.
#include <gtest/gtest.h>

#include <cstdlib>

#include "ScreensTest.h"
#include "engine/platform/JniHelper.h"
#include "services/JniNatives.h"
#include "services/VexaJni.h"

namespace {

using eng::JniHelper;

class QuitDialogTest : public screenstest::ScreensTest {
protected:
    void TearDown() override {
        setQuitRequested(false);
        if (platform_) gftest::jniEnv()->DeleteGlobalRef(platform_);
        ScreensTest::TearDown();
    }
    // The real desktop platform, keeping its files in memory, answering dialogs with `button`.
    void installDesktop(int button, bool window) {
        JNIEnv* env = gftest::jniEnv();
        ASSERT_TRUE(registerQuorvaneNatives(env));
        jclass cls = env->FindClass("com/quorvane/desktop/DesktopPlatform");
        ASSERT_NE(cls, nullptr);
        jobject p = env->NewObject(cls, env->GetMethodID(cls, "<init>", "(Ljava/lang/String;)V"), nullptr);
        ASSERT_FALSE(JniHelper::clearException(env));
        env->CallVoidMethod(p, env->GetMethodID(cls, "setDialogButton", "(I)V"), button);
        env->CallVoidMethod(p, env->GetMethodID(cls, "setDialogWindow", "(Z)V"), window);
        jclass helper = env->FindClass(QUORVANE_JNI_CLASS);
        env->CallStaticVoidMethod(
            helper, env->GetStaticMethodID(helper, "setPlatform", "(Lcom/quorvane/QuorvanePlatform;)V"), p);
        ASSERT_FALSE(JniHelper::clearException(env));
        platform_ = env->NewGlobalRef(p);
        env->DeleteLocalRef(p);
        env->DeleteLocalRef(cls);
        env->DeleteLocalRef(helper);
    }
    // Runs the Java side's queued answers, as the host does once a frame.
    static void drain() {
        JNIEnv* env = gftest::jniEnv();
        jclass cls = env->FindClass(QUORVANE_JNI_CLASS);
        env->CallStaticVoidMethod(cls, env->GetStaticMethodID(cls, "drainGameThreadQueue", "()V"));
        EXPECT_FALSE(JniHelper::clearException(env));
        env->DeleteLocalRef(cls);
    }
    static jclass host(JNIEnv* env) { return env->FindClass("com/quorvane/desktop/DesktopHost"); }
    static bool quitRequested() {
        JNIEnv* env = gftest::jniEnv();
        jclass cls = host(env);
        bool quit = env->CallStaticBooleanMethod(cls, env->GetStaticMethodID(cls, "isQuitRequested", "()Z"));
        env->DeleteLocalRef(cls);
        return quit;
    }
    static void setQuitRequested(bool on) {
        JNIEnv* env = gftest::jniEnv();
        jclass cls = host(env);
        env->SetStaticBooleanField(cls, env->GetStaticFieldID(cls, "quitRequested", "Z"), on);
        JniHelper::clearException(env);
        env->DeleteLocalRef(cls);
    }

    jobject platform_ = nullptr;
};

}  // namespace

TEST_F(QuitDialogTest, TheConfiguredAnswerQuitsOrGoesBackToTheHomeScreen) {
    struct Case {
        int button;
        bool window;  // asked for a window, but there is no display here
        bool quits;
    };
    HomeView* home = startAtHome();
    ASSERT_NE(home, nullptr);
    const char* display = std::getenv("DISPLAY");
    for (const Case& c : {Case{0, false, true}, Case{1, false, false}, Case{1, true, false}}) {
        SCOPED_TRACE(c.button * 10 + c.window);
        // With a display the window would wait for a person.
        if (c.window && display && *display) continue;
        installDesktop(c.button, c.window);
        setQuitRequested(false);

        pressBack();
        EXPECT_TRUE(director()->isPaused()) << "the game waits for the answer";
        drain();
        advanceFrames(1);
        EXPECT_EQ(quitRequested(), c.quits);
        if (!c.quits) {
            EXPECT_FALSE(director()->isPaused());
        }
        EXPECT_EQ(top<HomeView>(), home);
        director()->resume();
    }
}
