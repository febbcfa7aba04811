/*
 * Holds the process's Java VM pointer and lets native code on any thread reach Java through it.
 * setJavaVM has to run first; until then getEnv returns null, and the method lookup and the
 * one-argument jstring2string, which go through it, give false or empty text. Strings cross as
 * UTF-16 through the two free converters, which work without a VM and replace malformed input with
 * U+FFFD.
 */
#include "engine/platform/JniHelper.h"

#include <atomic>

#include "engine/base/Log.h"

namespace eng {

namespace {

// Atomic because getEnv may read it on one thread while setJavaVM stores it on another.
std::atomic<JavaVM*> javaVM{nullptr};

// Detaches a thread that getEnv attached, when that thread ends.
struct ThreadDetacher {
    JavaVM* vm = nullptr;
    ~ThreadDetacher() {
        if (vm) vm->DetachCurrentThread();
    }
};
// One per thread. Its vm stays null unless getEnv attached the thread, so a thread that Java
// itself created is not detached by it.
thread_local ThreadDetacher detacher;

}  // namespace

void JniHelper::setJavaVM(JavaVM* vm) {
    javaVM.store(vm);
}

JavaVM* JniHelper::getJavaVM() {
    return javaVM.load();
}

JNIEnv* JniHelper::getEnv() {
    JavaVM* vm = javaVM.load();
    if (!vm) return nullptr;
    JNIEnv* env = nullptr;
    jint status = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4);
    // A thread created by Java, or attached by an earlier call, is done here; only a detached one
    // goes on to attach.
    if (status == JNI_OK) return env;
    if (status != JNI_EDETACHED) {
        log("JNI: cannot get the environment (%d)", static_cast<int>(status));
        return nullptr;
    }
    if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) {
        log("JNI: cannot attach the thread");
        return nullptr;
    }
    detacher.vm = vm;
    return env;
}

bool JniHelper::clearException(JNIEnv* env) {
    if (!env || !env->ExceptionCheck()) return false;
    env->ExceptionDescribe();
    env->ExceptionClear();
    return true;
}

bool JniHelper::getStaticMethodInfo(JniMethodInfo& info, const char* classPath, const char* methodName,
                                    const char* signature) {
    // Reset first, so that a failed lookup leaves null fields and not those of an earlier one.
    info = JniMethodInfo{};
    if (!classPath || !methodName || !signature) return false;
    JNIEnv* env = getEnv();
    if (!env) {
        log("JNI: no Java VM for %s.%s", classPath, methodName);
        return false;
    }
    jclass cls = env->FindClass(classPath);
    if (!cls) {
        // FindClass leaves a Java exception pending when it fails, and most JNI calls are not
        // allowed until it is cleared.
        env->ExceptionClear();
        log("JNI: class %s not found", classPath);
        return false;
    }
    jmethodID method = env->GetStaticMethodID(cls, methodName, signature);
    if (!method) {
        env->ExceptionClear();
        env->DeleteLocalRef(cls);
        log("JNI: static method %s.%s%s not found", classPath, methodName, signature);
        return false;
    }
    // An environment belongs to one thread, so the filled info is for use on the thread that asked
    // for it.
    info.env = env;
    info.classID = cls;
    info.methodID = method;
    return true;
}

std::string JniHelper::jstring2string(jstring text) {
    return jstring2string(getEnv(), text);
}

// Reads UTF-16 and converts it here, because JNI's own UTF functions use modified UTF-8, which
// writes a supplementary character as two 3-byte surrogates. The length is passed along, as the
// characters need not end in a zero.
std::string JniHelper::jstring2string(JNIEnv* env, jstring text) {
    if (!env || !text) return {};
    jsize length = env->GetStringLength(text);
    const jchar* chars = env->GetStringChars(text, nullptr);
    if (!chars) return {};
    // Released whatever happens (a huge string can throw bad_alloc).
    struct Release {
        JNIEnv* env;
        jstring text;
        const jchar* chars;
        ~Release() { env->ReleaseStringChars(text, chars); }
    } release{env, text, chars};
    return utf16ToUtf8(reinterpret_cast<const char16_t*>(chars), static_cast<size_t>(length));
}

jstring JniHelper::newStringUTF(JNIEnv* env, const std::string& text) {
    if (!env) return nullptr;
    std::u16string wide = utf8ToUtf16(text);
    jstring s = env->NewString(reinterpret_cast<const jchar*>(wide.data()), static_cast<jsize>(wide.size()));
    if (!s) clearException(env);
    return s;
}

std::u16string utf8ToUtf16(const std::string& text) {
    std::u16string out;
    // Enough for any input: a 4-byte form yields two units, and everything else at most one unit
    // per byte.
    out.reserve(text.size());
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const unsigned char* end = p + text.size();
    while (p < end) {
        unsigned char c = *p;
        char32_t cp;
        int extra;
        if (c < 0x80) {
            cp = c, extra = 0;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1F, extra = 1;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F, extra = 2;
        } else if ((c & 0xF8) == 0xF0) {
            cp = c & 0x07, extra = 3;
        } else {
            out.push_back(u'\uFFFD');
            ++p;
            continue;
        }
        if (end - p < extra + 1) {  // cut short at the end
            out.push_back(u'\uFFFD');
            break;
        }
        bool ok = true;
        for (int i = 1; i <= extra; ++i) {
            if ((p[i] & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (p[i] & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not characters.
        static const char32_t minimum[] = {0, 0x80, 0x800, 0x10000};
        // Only the lead byte is skipped and decoding resumes at the next one: E2 41 42 gives
        // U+FFFD, A, B, and the overlong C0 80 gives U+FFFD twice.
        if (!ok || cp < minimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(u'\uFFFD');
            ++p;
            continue;
        }
        p += extra + 1;
        if (cp >= 0x10000) {
            // U+1F600 leaves 0xF600 here: its top bits 0x3D make D83D, and its low ten bits 0x200
            // make DE00.
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

std::string utf16ToUtf8(const char16_t* text, size_t length) {
    std::string out;
    out.reserve(length);
    for (size_t i = 0; i < length; ++i) {
        char32_t cp = text[i];
        // A high surrogate is joined only with a low one right after it: D83D DE00 gives 0x10000 +
        // 0xF400 + 0x200 = U+1F600.
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < length && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;  // a lone surrogate
        }
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

}  // namespace eng
