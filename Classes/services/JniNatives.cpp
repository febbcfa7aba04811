// The natives of com.quorvane.QuorvaneJniHelper: the Java side's reports to the game. Each one
// copies its strings and posts one notification: synchronously when called on the game-loop thread
// (the Java side queues its answers for it), else handed to that thread for its next frame. No
// C++ exception leaves a native: a failure is logged and the report dropped. The two event natives
// that post under the event's own name take only the events the Java side sends.
#include <jni.h>

#include <exception>
#include <string>
#include <utility>

#include "engine/base/base.h"
#include "engine/core/core.h"
#include "engine/director/director.h"
#include "engine/platform/JniHelper.h"
#include "services/JniNatives.h"
#include "services/VexaJni.h"

using eng::JniHelper;

namespace {

void post(const std::string& name, eng::Ref* object = nullptr) {
    eng::NotificationCenter::getInstance()->postNotification(name, object);
}

// The events the Java side sends through the event natives; any other name is logged, not posted
// (it could be one of the game's own notifications, a gold credit for one).
bool isJavaEvent(const std::string& name) {
    static const char* const kEvents[] = {
        "NOTIFIC_WAITING", "NOTIFIC_CANCEL_WAITING", "THIRD_PART_LOGIN_SUCC", "GOOGLE_PLAY_SERVER_LOGIN_SUCC",
        "QUIT_GAME",       "QUIT_GAME_CONFIRM",      "NAVITE_DIALOG_CALLBACK"};
    for (const char* event : kEvents)
        if (name == event) return true;
    return false;
}

// Runs `work` and swallows what it throws: no C++ exception may cross into the JVM.
template <class Work>
void guarded(const char* native, Work&& work) noexcept {
    try {
        work();
    } catch (const std::exception& e) {
        try {
            eng::log("ZEB: %s failed: %s; the report is dropped", native, e.what());
        } catch (...) {
        }
    } catch (...) {
        try {
            eng::log("ZEB: %s failed; the report is dropped", native);
        } catch (...) {
        }
    }
}

// The body of every native: `read` copies the Java arguments (on the calling thread, whose JNI
// environment they belong to) and returns the work that posts; the work runs on the game-loop
// thread, at once when called there, else during its next frame.
template <class Read>
void native(const char* name, Read&& read) noexcept {
    guarded(name, [&] {
        auto work = read();
        if (eng::isGameLoopThread()) {
            guarded(name, work);
            return;
        }
        eng::Director::getInstance()->getScheduler()->performFunctionInMainThread(
            [name, work = std::move(work)]() mutable { guarded(name, work); });
    });
}

}  // namespace

extern "C" {

JNIEXPORT void JNICALL Java_com_quorvane_QuorvaneJniHelper_nativeGetProductPriceSucc(JNIEnv* env, jclass,
                                                                                     jstring prices) {
    native("nativeGetProductPriceSucc", [&] {
        return [text = JniHelper::jstring2string(env, prices)] {
            post("nativeGetProductPriceSucc", eng::String::create(text));
        };
    });
}

JNIEXPORT void JNICALL Java_com_quorvane_QuorvaneJniHelper_nativeGetFreeGoldSucc(JNIEnv* env, jclass,
                                                                                 jint num, jstring info) {
    native("nativeGetFreeGoldSucc", [&] {
        return [num, text = JniHelper::jstring2string(env, info)] {
            eng::Dictionary* report = eng::Dictionary::create();
            report->setObject(eng::Integer::create(num), "num");
            report->setObject(eng::String::create(text), "info");
            post("nativeGetFreeGoldSucc", report);
        };
    });
}

JNIEXPORT void JNICALL Java_com_quorvane_QuorvaneJniHelper_nativeCallBuyGold(JNIEnv* env, jclass, jint type,
                                                                             jstring pId,
                                                                             jstring purchaseData,
                                                                             jstring dataSignature) {
    native("nativeCallBuyGold", [&] {
        return [type, id = JniHelper::jstring2string(env, pId),
                data = JniHelper::jstring2string(env, purchaseData),
                signature = JniHelper::jstring2string(env, dataSignature)] {
            eng::Dictionary* report = eng::Dictionary::create();
            report->setObject(eng::Integer::create(type), "type");
            report->setObject(eng::String::create(id), "pId");
            report->setObject(eng::String::create(data), "purchaseData");
            report->setObject(eng::String::create(signature), "dataSignature");
            post("nativeCallBuyGold", report);
        };
    });
}

JNIEXPORT void JNICALL Java_com_quorvane_QuorvaneJniHelper_naviteNotifyEvent(JNIEnv* env, jclass,
                                                                             jstring event) {
    native("naviteNotifyEvent", [&] {
        return [name = JniHelper::jstring2string(env, event)] {
            if (name.empty()) {
                eng::log("ZEB: naviteNotifyEvent without a name");
            } else if (!isJavaEvent(name)) {
                eng::log("ZEB: naviteNotifyEvent: \"%.64s\" is not an event of the Java side; not posted",
                         name.c_str());
            } else {
                post(name);
            }
        };
    });
}

JNIEXPORT void JNICALL Java_com_quorvane_QuorvaneJniHelper_naviteNotifyEventWithObject(JNIEnv* env, jclass,
                                                                                       jstring event,
                                                                                       jint value) {
    native("naviteNotifyEventWithObject", [&] {
        return [name = JniHelper::jstring2string(env, event), value] {
            if (name.empty()) {
                eng::log("ZEB: naviteNotifyEventWithObject without a name");
            } else if (!isJavaEvent(name)) {
                eng::log(
                    "ZEB: naviteNotifyEventWithObject: \"%.64s\" is not an event of the Java side; not "
                    "posted",
                    name.c_str());
            } else {
                post(name, eng::Integer::create(value));
            }
        };
    });
}

JNIEXPORT void JNICALL Java_com_quorvane_QuorvaneJniHelper_naviteNotifyEventWithString(JNIEnv* env, jclass,
                                                                                       jstring event,
                                                                                       jstring value) {
    // Always posted under its own fixed name, with the event as data.
    native("naviteNotifyEventWithString", [&] {
        return [name = JniHelper::jstring2string(env, event), text = JniHelper::jstring2string(env, value)] {
            eng::Dictionary* report = eng::Dictionary::create();
            report->setObject(eng::String::create(name), "event");
            report->setObject(eng::String::create(text), "value");
            post("thirdPartyNotifyEventStringValue", report);
        };
    });
}

JNIEXPORT void JNICALL Java_com_quorvane_QuorvaneJniHelper_nativeReEnterGame(JNIEnv*, jclass) {
    guarded("nativeReEnterGame",
            [] { eng::log("nativeReEnterGame------------------------------------------"); });
}

}  // extern "C"

bool registerQuorvaneNatives(JNIEnv* env) {
    if (!env) return false;
    jclass cls = env->FindClass(QUORVANE_JNI_CLASS);
    if (!cls) {
        // A failed FindClass leaves a Java exception pending, and few JNI functions may be called
        // until it is cleared.
        env->ExceptionClear();
        return false;
    }
    // Each row ties a Java method name and descriptor to a function. "(ILjava/lang/String;)V"
    // reads as an int and a String returning void; env and jclass are not part of it. The cast to
    // void* hides the C++ signature from the compiler, so a changed parameter must be changed in
    // the function, the row and the Java declaration together. The const_casts serve jni.h headers
    // that declare the text fields as plain char*.
    const JNINativeMethod methods[] = {
        {const_cast<char*>("nativeGetProductPriceSucc"), const_cast<char*>("(Ljava/lang/String;)V"),
         reinterpret_cast<void*>(&Java_com_quorvane_QuorvaneJniHelper_nativeGetProductPriceSucc)},
        {const_cast<char*>("nativeGetFreeGoldSucc"), const_cast<char*>("(ILjava/lang/String;)V"),
         reinterpret_cast<void*>(&Java_com_quorvane_QuorvaneJniHelper_nativeGetFreeGoldSucc)},
        {const_cast<char*>("nativeCallBuyGold"),
         const_cast<char*>("(ILjava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"),
         reinterpret_cast<void*>(&Java_com_quorvane_QuorvaneJniHelper_nativeCallBuyGold)},
        {const_cast<char*>("naviteNotifyEvent"), const_cast<char*>("(Ljava/lang/String;)V"),
         reinterpret_cast<void*>(&Java_com_quorvane_QuorvaneJniHelper_naviteNotifyEvent)},
        {const_cast<char*>("naviteNotifyEventWithObject"), const_cast<char*>("(Ljava/lang/String;I)V"),
         reinterpret_cast<void*>(&Java_com_quorvane_QuorvaneJniHelper_naviteNotifyEventWithObject)},
        {const_cast<char*>("naviteNotifyEventWithString"),
         const_cast<char*>("(Ljava/lang/String;Ljava/lang/String;)V"),
         reinterpret_cast<void*>(&Java_com_quorvane_QuorvaneJniHelper_naviteNotifyEventWithString)},
        {const_cast<char*>("nativeReEnterGame"), const_cast<char*>("()V"),
         reinterpret_cast<void*>(&Java_com_quorvane_QuorvaneJniHelper_nativeReEnterGame)},
    };
    // The count follows the array, so a new row needs no other change. A row without a matching
    // native Java method makes the call fail with a pending exception.
    bool ok = env->RegisterNatives(cls, methods, sizeof methods / sizeof methods[0]) == JNI_OK;
    if (!ok) env->ExceptionClear();
    // The class itself holds the bindings, so this local reference is no longer needed.
    env->DeleteLocalRef(cls);
    return ok;
}
