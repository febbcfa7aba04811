/*
 * Turns plain C++ calls into calls of static Java methods on one class. Each wrapper builds a
 * JavaCall from a method name and descriptor, tests it, makes its Java strings through it and
 * picks the call form that fits the return type. When the wrapper returns, the JavaCall's
 * destructor drops the local references, so they do not pile up during a long stay in native code.
 * JNI takes the arguments as varargs without checking them, so their number, order and types must
 * follow the descriptor.
 */
#include "services/VexaJni.h"

#include <vector>

#include "engine/platform/JniHelper.h"

using eng::JniHelper;
using eng::JniMethodInfo;

// Written with slashes, the form FindClass needs. registerQuorvaneNatives uses the same constant,
// so both directions meet in one class.
const char* const QUORVANE_JNI_CLASS = "com/quorvane/QuorvaneJniHelper";

namespace {

// One looked-up static method and the local references made for its call, deleted at the end.
class JavaCall {
public:
    JavaCall(const char* name, const char* signature) {
        // found_ guards everything else: env and the call methods may be used only after the bool
        // test succeeds.
        found_ = JniHelper::getStaticMethodInfo(info_, QUORVANE_JNI_CLASS, name, signature);
    }
    ~JavaCall() {
        // After a failed lookup info_ is left alone.
        if (!found_) return;
        for (jobject ref : refs_) info_.env->DeleteLocalRef(ref);
        info_.env->DeleteLocalRef(info_.classID);
    }
    JavaCall(const JavaCall&) = delete;
    JavaCall& operator=(const JavaCall&) = delete;

    explicit operator bool() const { return found_; }
    JNIEnv* env() const { return info_.env; }

    // A Java string for the text; null text gives "".
    jstring text(const char* value) {
        jstring s = JniHelper::newStringUTF(info_.env, value ? value : "");
        // A null string is not recorded for deletion, but it is still returned and reaches Java as
        // null.
        if (s) refs_.push_back(s);
        return s;
    }
    template <class... Args>
    void callVoid(Args... args) {
        info_.env->CallStaticVoidMethod(info_.classID, info_.methodID, args...);
        JniHelper::clearException(info_.env);
    }
    template <class... Args>
    jint callInt(Args... args) {
        jint result = info_.env->CallStaticIntMethod(info_.classID, info_.methodID, args...);
        // After an exception the returned value means nothing, so 0 replaces it.
        return JniHelper::clearException(info_.env) ? 0 : result;
    }
    template <class... Args>
    std::string callString(Args... args) {
        auto result =
            static_cast<jstring>(info_.env->CallStaticObjectMethod(info_.classID, info_.methodID, args...));
        // The exception is dealt with before the result is looked at or any other JNI call is
        // made.
        if (JniHelper::clearException(info_.env)) return {};
        if (!result) return {};
        // Recorded before the conversion; the destructor deletes it only after the C++ copy has
        // been made.
        refs_.push_back(result);
        return JniHelper::jstring2string(info_.env, result);
    }

private:
    JniMethodInfo info_;
    bool found_ = false;
    std::vector<jobject> refs_;
};

}  // namespace

std::string vexa_thirdpartOpt(int code, const char* argument) {
    JavaCall call("thirdpartOpt", "(ILjava/lang/String;)Ljava/lang/String;");
    if (!call) return {};
    return call.callString(static_cast<jint>(code), call.text(argument));
}

void vexa_quorvaneLogEvent(const char* name, const char* value) {
    JavaCall call("quorvaneLogEvent", "(Ljava/lang/String;Ljava/lang/String;)V");
    // The two texts may be converted in either order, since each call only adds its own reference.
    if (call) call.callVoid(call.text(name), call.text(value));
}

void vexa_onPlayerLoginSucc(const char* playerId) {
    JavaCall call("onPlayerLoginSucc", "(Ljava/lang/String;)V");
    if (call) call.callVoid(call.text(playerId));
}

void vexa_sendMessageToThirdPart(int kind, const char* a, const char* b, const char* c) {
    JavaCall call("sendMessageToThirdPart", "(ILjava/lang/String;Ljava/lang/String;Ljava/lang/String;)V");
    if (call) call.callVoid(static_cast<jint>(kind), call.text(a), call.text(b), call.text(c));
}

void vexa_pushLocalNotify(const char* text, int cancel, int id, int value) {
    if (!text) return;
    // Three ints follow the text: cancel, id, value. Swapping them would still fit the descriptor,
    // so neither the lookup nor the compiler would notice.
    JavaCall call("pushLocalNotify", "(Ljava/lang/String;III)V");
    if (call)
        call.callVoid(call.text(text), static_cast<jint>(cancel), static_cast<jint>(id),
                      static_cast<jint>(value));
}

void vexa_closeWebView(int tag) {
    // The Java name differs from the wrapper's; the lookup depends on this literal alone.
    JavaCall call("closeWeb", "(I)V");
    if (call) call.callVoid(static_cast<jint>(tag));
}

void vexa_updateWebUrl(const char* url, int tag) {
    if (!url) return;
    JavaCall call("updateWebUrl", "(Ljava/lang/String;I)V");
    if (call) call.callVoid(call.text(url), static_cast<jint>(tag));
}

int vexa_isWifi() {
    JavaCall call("isWifi", "()I");
    // A missing method, an exception and a Java answer of 0 all look the same to the caller.
    return call ? call.callInt() : 0;
}

void vexa_showWebUrl(const char* url, int x, int y, int width, int height, int tag) {
    if (!url) return;
    JavaCall call("showWebUrl", "(Ljava/lang/String;IIIII)V");
    if (call)
        call.callVoid(call.text(url), static_cast<jint>(x), static_cast<jint>(y), static_cast<jint>(width),
                      static_cast<jint>(height), static_cast<jint>(tag));
}

void vexa_openExtWebUrl(const char* url) {
    JavaCall call("openExtWebUrl", "(Ljava/lang/String;)V");
    // A null url is not refused here: text turns it into "" and the Java method is still called.
    if (call) call.callVoid(call.text(url));
}

void vexa_exitCurGame() {
    JavaCall call("exitCurGame", "()V");
    // The empty argument pack matches "()V".
    if (call) call.callVoid();
}

void vexa_restartCurGame() {
    JavaCall call("restartCurGame", "()V");
    if (call) call.callVoid();
}
