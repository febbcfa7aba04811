// The natives of com.quorvane.QuorvaneJniHelper: the Java side's reports to the game. Each one
// copies its strings and posts one notification synchronously, on the calling thread, which must
// be the game-loop thread (the Java side queues its answers for it).
#include <jni.h>

#include "engine/base/base.h"
#include "engine/core/core.h"
#include "engine/platform/JniHelper.h"
#include "services/JniNatives.h"
#include "services/VexaJni.h"

using eng::JniHelper;

namespace {
// The six reporting natives below all post through here; nativeReEnterGame does not. An omitted
// object is passed on as null, so an observer of such a name must not expect a payload.
void post(const std::string& name, eng::Ref* object = nullptr) {
    eng::NotificationCenter::getInstance()->postNotification(name, object);
}
}  // namespace

extern "C" {

// The price text goes on unparsed. ZEBGoldManager::getProductPriceSucc observes this name and
// splits the text into "identifier:price" pieces separated by ";".
JNIEXPORT void JNICALL Java_com_quorvane_QuorvaneJniHelper_nativeGetProductPriceSucc(JNIEnv* env, jclass,
                                                                                     jstring prices) {
    post("nativeGetProductPriceSucc", eng::String::create(JniHelper::jstring2string(env, prices)));
}

// The keys are an agreement with ZEBGoldManager::getFreeGoldSucc, which refuses the report unless
// "num" holds an eng::Integer. That handler does not read "info".
JNIEXPORT void JNICALL Java_com_quorvane_QuorvaneJniHelper_nativeGetFreeGoldSucc(JNIEnv* env, jclass,
                                                                                 jint num, jstring info) {
    eng::Dictionary* report = eng::Dictionary::create();
    report->setObject(eng::Integer::create(num), "num");
    report->setObject(eng::String::create(JniHelper::jstring2string(env, info)), "info");
    post("nativeGetFreeGoldSucc", report);
}

// Forwards the report without judging it, whatever the type; ZEBGoldManager::buyGoldSucc decides
// whether it counts as a purchase. purchaseData must stay exactly as received, because it is
// verified there against dataSignature before it is parsed.
JNIEXPORT void JNICALL Java_com_quorvane_QuorvaneJniHelper_nativeCallBuyGold(JNIEnv* env, jclass, jint type,
                                                                             jstring pId,
                                                                             jstring purchaseData,
                                                                             jstring dataSignature) {
    // buyGoldSucc looks these four keys up by the same spelling, so a key changed on one side only
    // would read as missing on the other.
    eng::Dictionary* report = eng::Dictionary::create();
    report->setObject(eng::Integer::create(type), "type");
    report->setObject(eng::String::create(JniHelper::jstring2string(env, pId)), "pId");
    report->setObject(eng::String::create(JniHelper::jstring2string(env, purchaseData)), "purchaseData");
    report->setObject(eng::String::create(JniHelper::jstring2string(env, dataSignature)), "dataSignature");
    post("nativeCallBuyGold", report);
}

// The event text itself becomes the notification name, and no object goes with it. The spelling
// "navite" is part of the exported symbol and of the table in registerQuorvaneNatives, so it has
// to match the Java declaration.
JNIEXPORT void JNICALL Java_com_quorvane_QuorvaneJniHelper_naviteNotifyEvent(JNIEnv* env, jclass,
                                                                             jstring event) {
    std::string name = JniHelper::jstring2string(env, event);
    // An empty text is logged and dropped, so no notification with an empty name leaves from here.
    if (name.empty()) {
        eng::log("ZEB: naviteNotifyEvent without a name");
        return;
    }
    post(name);
}

JNIEXPORT void JNICALL Java_com_quorvane_QuorvaneJniHelper_naviteNotifyEventWithObject(JNIEnv* env, jclass,
                                                                                       jstring event,
                                                                                       jint value) {
    std::string name = JniHelper::jstring2string(env, event);
    if (name.empty()) {
        eng::log("ZEB: naviteNotifyEventWithObject without a name");
        return;
    }
    // The number is boxed because a notification carries an eng::Ref pointer; observers have to
    // cast it back to eng::Integer.
    post(name, eng::Integer::create(value));
}

// Here the event is data and not the notification name: one fixed name serves all events, and a
// listener tells them apart by the "event" key. An empty event is therefore posted too.
JNIEXPORT void JNICALL Java_com_quorvane_QuorvaneJniHelper_naviteNotifyEventWithString(JNIEnv* env, jclass,
                                                                                       jstring event,
                                                                                       jstring value) {
    eng::Dictionary* report = eng::Dictionary::create();
    report->setObject(eng::String::create(JniHelper::jstring2string(env, event)), "event");
    report->setObject(eng::String::create(JniHelper::jstring2string(env, value)), "value");
    post("thirdPartyNotifyEventStringValue", report);
}

// Leaves a log line and posts nothing, so observers do not hear of the call.
JNIEXPORT void JNICALL Java_com_quorvane_QuorvaneJniHelper_nativeReEnterGame(JNIEnv*, jclass) {
    eng::log("nativeReEnterGame------------------------------------------");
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
