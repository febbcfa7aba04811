/*
 * Drives the Java-facing natives through the embedded JVM and checks which notifications reach the
 * native side. The fixture registers the natives, opens a JNI local frame and creates a
 * NotificationLog. Each test names the notifications to record, calls a native and compares the
 * recorded names and objects. Calls made on the game-loop thread post before they return, while a
 * call from another thread shows up only after the next frame. The remaining cases check that C++
 * exceptions end in the log and that one native does nothing visible but log.
 */
#include "services/JniNatives.h"

#include <gtest/gtest.h>

#include <new>
#include <thread>

#include "ServicesTest.h"
#include "engine/platform/JniHelper.h"
#include "services/VexaJni.h"

namespace {

using eng::JniHelper;

// Calls a static native of QuorvaneJniHelper through the JVM, as the Java side does.
template <class... Args>
void callJava(const char* name, const char* signature, Args... args) {
    // The assertions below return from this helper only, so the calling test runs on after a
    // failed lookup and then fails on its own checks.
    JNIEnv* env = gftest::jniEnv();
    ASSERT_NE(env, nullptr);
    jclass cls = env->FindClass(QUORVANE_JNI_CLASS);
    ASSERT_NE(cls, nullptr);
    jmethodID method = env->GetStaticMethodID(cls, name, signature);
    // The lookup needs the exact JNI signature, so "(I)V" would not find a method declared as
    // "(Ljava/lang/String;)V".
    ASSERT_NE(method, nullptr) << name;
    // The arguments travel as C varargs with no type checking, so callers must pass real JNI types
    // that match the signature, hence the jint(25) casts in the tests.
    env->CallStaticVoidMethod(cls, method, args...);
    // A pending Java exception would make most later JNI calls illegal, so it is cleared here as
    // well as reported.
    EXPECT_FALSE(JniHelper::clearException(env)) << name << " threw";
    env->DeleteLocalRef(cls);
}

// A Java string that lives until the end of the test's local frame.
jstring js(const char* text) {
    // A null text becomes a Java null, which is a different input from an empty Java string; the
    // tests use both.
    return text ? JniHelper::newStringUTF(gftest::jniEnv(), text) : nullptr;
}

class JniNativesTest : public gftest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_NE(gftest::jvm(), nullptr);
        // The Java class declares these methods as native, so they must be bound to the C++
        // functions before callJava can invoke them.
        ASSERT_TRUE(registerQuorvaneNatives(gftest::jniEnv()));
        JNIEnv* env = gftest::jniEnv();
        // The strings made by js() are never deleted one by one; they belong to this frame and go
        // when TearDown pops it.
        ASSERT_EQ(env->PushLocalFrame(32), 0);
        log_ = new gftest::NotificationLog();
        // The log's constructor autoreleases it, so this reference keeps it alive while a test
        // runs frames.
        log_->retain();
    }
    void TearDown() override {
        // Dropping the log runs its destructor, which removes its observers from the notification
        // center, so this comes before the engine is torn down.
        log_->release();
        gftest::jniEnv()->PopLocalFrame(nullptr);
        EngineTest::TearDown();
    }
    gftest::NotificationLog& log() { return *log_; }

    // Gives null both for a post without an object and for an object of another type. The post
    // keeps the reference, so the pointer is good only while that post stays in the log.
    static const eng::Dictionary* dictionary(const gftest::NotificationLog::Post& post) {
        return dynamic_cast<const eng::Dictionary*>(post.object.get());
    }

private:
    gftest::NotificationLog* log_ = nullptr;
};

TEST_F(JniNativesTest, PriceAnswerIsPostedAsText) {
    log().listen("nativeGetProductPriceSucc");
    callJava("nativeGetProductPriceSucc", "(Ljava/lang/String;)V", js("id0:0,99 €;id1:2,99 €"));
    // A Java null still produces a post, and its object is an empty String rather than a null
    // pointer.
    callJava("nativeGetProductPriceSucc", "(Ljava/lang/String;)V", js(nullptr));
    ASSERT_EQ(log().posts.size(), 2u);
    auto* text = dynamic_cast<eng::String*>(log().posts[0].object.get());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), "id0:0,99 €;id1:2,99 €");
    auto* empty = dynamic_cast<eng::String*>(log().posts[1].object.get());
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getString(), "");
}

TEST_F(JniNativesTest, FreeGoldAndPurchaseReportsArePostedAsDictionaries) {
    log().listen("nativeGetFreeGoldSucc");
    log().listen("nativeCallBuyGold");
    callJava("nativeGetFreeGoldSucc", "(ILjava/lang/String;)V", jint(25), js("offer"));
    callJava("nativeCallBuyGold", "(ILjava/lang/String;Ljava/lang/String;Ljava/lang/String;)V", jint(1),
             js("gold60"), js("{\"orderId\":\"o1\"}"), js(nullptr));
    ASSERT_EQ(log().posts.size(), 2u);

    EXPECT_EQ(log().posts[0].name, "nativeGetFreeGoldSucc");
    const eng::Dictionary* gold = dictionary(log().posts[0]);
    ASSERT_NE(gold, nullptr);
    // The cast pins the stored type to Integer, which the value comparison on its own would not
    // show.
    ASSERT_NE(dynamic_cast<eng::Integer*>(gold->objectForKey("num")), nullptr);
    EXPECT_EQ(gold->intForKey("num"), 25);
    EXPECT_EQ(gold->valueForKey("info"), "offer");

    EXPECT_EQ(log().posts[1].name, "nativeCallBuyGold");
    const eng::Dictionary* report = dictionary(log().posts[1]);
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->intForKey("type"), 1);
    EXPECT_EQ(report->valueForKey("pId"), "gold60");
    EXPECT_EQ(report->valueForKey("purchaseData"), "{\"orderId\":\"o1\"}");
    // The key must be present even though Java passed null; checking the object first keeps an
    // absent key from passing as empty text.
    ASSERT_NE(report->stringForKey("dataSignature"), nullptr);
    EXPECT_EQ(report->valueForKey("dataSignature"), "");
}

TEST_F(JniNativesTest, EventsArePostedUnderTheirOwnNames) {
    // SHARE_DONE is left out on purpose: the variant with a string posts under one fixed name and
    // carries the event's name inside the dictionary.
    for (const char* name :
         {"NOTIFIC_WAITING", "QUIT_GAME", "QUIT_GAME_CONFIRM", "thirdPartyNotifyEventStringValue"})
        log().listen(name);
    callJava("naviteNotifyEvent", "(Ljava/lang/String;)V", js("NOTIFIC_WAITING"));
    callJava("naviteNotifyEvent", "(Ljava/lang/String;)V", js("QUIT_GAME"));
    callJava("naviteNotifyEventWithObject", "(Ljava/lang/String;I)V", js("QUIT_GAME_CONFIRM"), jint(0));
    callJava("naviteNotifyEventWithObject", "(Ljava/lang/String;I)V", js("QUIT_GAME_CONFIRM"), jint(2));
    callJava("naviteNotifyEventWithString", "(Ljava/lang/String;Ljava/lang/String;)V", js("SHARE_DONE"),
             js("ok"));
    // No name: nothing to post.
    callJava("naviteNotifyEvent", "(Ljava/lang/String;)V", js(""));

    // Two plain events, two with an index and one with a string make five; the empty name adds
    // none.
    ASSERT_EQ(log().posts.size(), 5u);
    EXPECT_EQ(log().posts[0].name, "NOTIFIC_WAITING");
    EXPECT_EQ(log().posts[0].object.get(), nullptr);
    EXPECT_EQ(log().posts[1].name, "QUIT_GAME");
    // Posts 2 and 3 carry the indexes 0 and 2 in the order of the calls, so a zero index is still
    // sent as an Integer object and not as null.
    for (int i : {2, 3}) {
        EXPECT_EQ(log().posts[i].name, "QUIT_GAME_CONFIRM");
        auto* index = dynamic_cast<eng::Integer*>(log().posts[i].object.get());
        ASSERT_NE(index, nullptr);
        EXPECT_EQ(index->getValue(), i == 2 ? 0 : 2);
    }
    EXPECT_EQ(log().posts[4].name, "thirdPartyNotifyEventStringValue");
    const eng::Dictionary* value = dictionary(log().posts[4]);
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->valueForKey("event"), "SHARE_DONE");
    EXPECT_EQ(value->valueForKey("value"), "ok");
}

// Only the events the Java side sends are posted under their own names: not the game's own
// notifications (a gold credit, a purchase) nor anything else.
TEST_F(JniNativesTest, AnEventTheJavaSideDoesNotSendIsLoggedAndNotPosted) {
    // The log also listens to the names that must be refused, otherwise a wrongly posted one would
    // go unseen.
    for (const char* name : {"THIRD_PART_LOGIN_SUCC", "GOOGLE_PLAY_SERVER_LOGIN_SUCC",
                             "NOTIFIC_CANCEL_WAITING", "NAVITE_DIALOG_CALLBACK", "ZEB_GET_FREE_GOLD_SUCC",
                             "ZEB_BUY_GOLD_SUCC", "PLAYER_INFO_CHANGE", "quit_game"})
        log().listen(name);
    callJava("naviteNotifyEvent", "(Ljava/lang/String;)V", js("THIRD_PART_LOGIN_SUCC"));
    callJava("naviteNotifyEvent", "(Ljava/lang/String;)V", js("GOOGLE_PLAY_SERVER_LOGIN_SUCC"));
    callJava("naviteNotifyEvent", "(Ljava/lang/String;)V", js("NOTIFIC_CANCEL_WAITING"));
    callJava("naviteNotifyEventWithObject", "(Ljava/lang/String;I)V", js("NAVITE_DIALOG_CALLBACK"), jint(1));
    callJava("naviteNotifyEventWithObject", "(Ljava/lang/String;I)V", js("ZEB_GET_FREE_GOLD_SUCC"),
             jint(1000000));
    callJava("naviteNotifyEvent", "(Ljava/lang/String;)V", js("ZEB_BUY_GOLD_SUCC"));
    callJava("naviteNotifyEvent", "(Ljava/lang/String;)V", js("PLAYER_INFO_CHANGE"));
    callJava("naviteNotifyEvent", "(Ljava/lang/String;)V", js("quit_game"));
    // Of the eight calls, the two logins, the cancelled wait and the dialog callback are posted.
    // The two gold names, PLAYER_INFO_CHANGE and the lower-case quit_game are refused, so matching
    // is case-sensitive.
    ASSERT_EQ(log().posts.size(), 4u);
    EXPECT_EQ(log().posts[3].name, "NAVITE_DIALOG_CALLBACK");
    EXPECT_TRUE(logContains("naviteNotifyEventWithObject: \"ZEB_GET_FREE_GOLD_SUCC\" is not an event"));
    EXPECT_TRUE(logContains("naviteNotifyEvent: \"ZEB_BUY_GOLD_SUCC\" is not an event"));
    EXPECT_TRUE(logContains("naviteNotifyEvent: \"quit_game\" is not an event"));
}

// An exception thrown while a native runs (an observer's, a huge string's bad_alloc) ends in the
// log, never in the JVM.
TEST_F(JniNativesTest, NoExceptionLeavesANative) {
    // The log serves here only as an observer target; its destructor unregisters both throwing
    // callbacks when the test ends.
    eng::RefPtr<gftest::NotificationLog> thrower(new gftest::NotificationLog());
    eng::NotificationCenter::getInstance()->addObserver(
        thrower.get(), [](eng::Ref*) { throw std::bad_alloc(); }, "nativeGetProductPriceSucc");
    // An int is not a std::exception and has no what(), so this reaches the handler that logs
    // without a reason.
    eng::NotificationCenter::getInstance()->addObserver(
        thrower.get(), [](eng::Ref*) { throw 42; }, "QUIT_GAME");
    callJava("nativeGetProductPriceSucc", "(Ljava/lang/String;)V", js("id0:1"));
    callJava("naviteNotifyEvent", "(Ljava/lang/String;)V", js("QUIT_GAME"));
    EXPECT_TRUE(logContains("ZEB: nativeGetProductPriceSucc failed: std::bad_alloc; the report is dropped"));
    EXPECT_TRUE(logContains("ZEB: naviteNotifyEvent failed; the report is dropped"));
}

// A native called on another thread posts nothing there: the game-loop thread posts it during its
// next frame.
TEST_F(JniNativesTest, ANativeCalledOffTheGameLoopThreadIsHandedToIt) {
    log().listen("nativeGetFreeGoldSucc");
    log().listen("QUIT_GAME_CONFIRM");
    // A default-constructed id equals no running thread, so the comparison at the end also fails
    // if the observer never ran.
    std::thread::id postedOn;
    eng::RefPtr<gftest::NotificationLog> where(new gftest::NotificationLog());
    eng::NotificationCenter::getInstance()->addObserver(
        where.get(), [&postedOn](eng::Ref*) { postedOn = std::this_thread::get_id(); },
        "nativeGetFreeGoldSucc");
    advanceFrames(1);  // this thread runs the frames

    // A JNIEnv is valid only on its own thread, so this one attaches itself and looks up the class
    // and methods with its own environment.
    std::thread other([] {
        JNIEnv* env = nullptr;
        ASSERT_EQ(gftest::jvm()->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr), JNI_OK);
        jclass cls = env->FindClass(QUORVANE_JNI_CLASS);
        jstring info = JniHelper::newStringUTF(env, "offer");
        jstring event = JniHelper::newStringUTF(env, "QUIT_GAME_CONFIRM");
        env->CallStaticVoidMethod(
            cls, env->GetStaticMethodID(cls, "nativeGetFreeGoldSucc", "(ILjava/lang/String;)V"), jint(25),
            info);
        env->CallStaticVoidMethod(
            cls, env->GetStaticMethodID(cls, "naviteNotifyEventWithObject", "(Ljava/lang/String;I)V"), event,
            jint(1));
        EXPECT_FALSE(JniHelper::clearException(env));
        // Local references belong to the thread that made them, so the fixture's frame does not
        // cover these.
        env->DeleteLocalRef(event);
        env->DeleteLocalRef(info);
        env->DeleteLocalRef(cls);
        // JNI requires an attached thread to detach before it exits.
        gftest::jvm()->DetachCurrentThread();
    });
    // After the join both natives have returned, so an empty log proves that they queued their
    // work, and reading it here cannot race with the other thread.
    other.join();
    EXPECT_TRUE(log().posts.empty());

    // One frame is enough to deliver both queued calls, and they arrive in the order in which they
    // were made.
    advanceFrames(1);
    ASSERT_EQ(log().posts.size(), 2u);
    EXPECT_EQ(postedOn, std::this_thread::get_id());
    const eng::Dictionary* report = dictionary(log().posts[0]);
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->intForKey("num"), 25);
    EXPECT_EQ(report->valueForKey("info"), "offer");
    EXPECT_EQ(log().posts[1].name, "QUIT_GAME_CONFIRM");
}

TEST_F(JniNativesTest, ReEnterGameOnlyLogs) {
    callJava("nativeReEnterGame", "()V");
    EXPECT_TRUE(logContains("nativeReEnterGame------------------------------------------"));
}

}  // namespace
