// The natives of com.quorvane.desktop.SaveFolder: the launcher locks the save folder before anything
// in it is read or written, and asks at the end whether the player's progress was kept.
#include <jni.h>

#include "engine/platform/JniHelper.h"
#include "services/ZEBManager.h"
#include "services/ZEBPlayerInfo.h"
#include "storage/SaveFolder.h"

extern "C" {

// An oak::SaveFolderLock::Result.
JNIEXPORT jint JNICALL Java_com_quorvane_desktop_SaveFolder_nativeLock(JNIEnv* env, jclass, jstring folder) {
    return oak::gameSaveFolderLock().lock(eng::JniHelper::jstring2string(env, folder));
}

JNIEXPORT jstring JNICALL Java_com_quorvane_desktop_SaveFolder_nativeProblem(JNIEnv* env, jclass) {
    return env->NewStringUTF(oak::gameSaveFolderLock().problem().c_str());
}

// False when the save folder could not be written at start or the last save of the account failed.
JNIEXPORT jboolean JNICALL Java_com_quorvane_desktop_SaveFolder_nativeProgressKept(JNIEnv*, jclass) {
    if (oak::gameSaveFolderLock().result() == oak::SaveFolderLock::kNotWritable) return JNI_FALSE;
    const ZEBPlayerInfo* record = ZEBManager::getInstance()->getPlayerInfo();
    return record && record->isSaveFailing() ? JNI_FALSE : JNI_TRUE;
}

}  // extern "C"
