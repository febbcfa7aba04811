// The launcher's start agent, named with -agentpath:libglyphfall-start.so=LIBRARY by a headless
// launch. The JVM loads it at the very start of its boot; it loads LIBRARY (libglyphfall) on a
// thread of its own and calls its glyphfall_prepare_headless (the offscreen GL display's start),
// while the JVM boots beside it. The launcher's System.loadLibrary later finds the library loaded
// and its view's open the display started or under way. Nothing here fails the JVM's start:
// whatever is missing, the launcher loads and starts everything itself as without the agent.
#include <dlfcn.h>
#include <jni.h>
#include <jvmti.h>
#include <pthread.h>
#include <stdlib.h>
#include <string.h>

static pthread_t g_thread;
static int g_started;

static void* start(void* library) {
    // A library that cannot be loaded is reported by the launcher's own load.
    void* lib = dlopen((const char*)library, RTLD_LAZY);
    void (*prepare)(void) = NULL;
    if (lib) *(void**)&prepare = dlsym(lib, "glyphfall_prepare_headless");
    if (prepare) prepare();
    free(library);
    return NULL;
}

// The JVM ends (System.exit included) only once the thread is done: the exit's clean-up must not
// run beside a library's load or Mesa's start.
static void JNICALL onVmDeath(jvmtiEnv* jvmti, JNIEnv* env) {
    (void)jvmti;
    (void)env;
    if (g_started) pthread_join(g_thread, NULL);
    g_started = 0;
}

JNIEXPORT jint JNICALL Agent_OnLoad(JavaVM* vm, char* options, void* reserved) {
    (void)reserved;
    if (!options || options[0] != '/') return JNI_OK;
    jvmtiEnv* jvmti = NULL;
    if ((*vm)->GetEnv(vm, (void**)&jvmti, JVMTI_VERSION_1_2) != JNI_OK || !jvmti) return JNI_OK;
    jvmtiEventCallbacks callbacks;
    memset(&callbacks, 0, sizeof callbacks);
    callbacks.VMDeath = onVmDeath;
    if ((*jvmti)->SetEventCallbacks(jvmti, &callbacks, (jint)sizeof callbacks) != JVMTI_ERROR_NONE ||
        (*jvmti)->SetEventNotificationMode(jvmti, JVMTI_ENABLE, JVMTI_EVENT_VM_DEATH, NULL) !=
            JVMTI_ERROR_NONE)
        return JNI_OK;
    char* library = strdup(options);
    if (!library) return JNI_OK;
    g_started = pthread_create(&g_thread, NULL, start, library) == 0;
    if (!g_started) free(library);
    return JNI_OK;
}
