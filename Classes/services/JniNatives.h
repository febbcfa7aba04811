#pragma once
// The natives of com.quorvane.QuorvaneJniHelper (defined in JniNatives.cpp). The JVM finds them by
// their exported names when it loads libglyphfall; a host that links the game statically registers
// them with registerQuorvaneNatives.

#include <jni.h>

extern "C" {
JNIEXPORT void JNICALL Java_com_quorvane_QuorvaneJniHelper_nativeGetProductPriceSucc(JNIEnv*, jclass,
                                                                                     jstring);
JNIEXPORT void JNICALL Java_com_quorvane_QuorvaneJniHelper_nativeGetFreeGoldSucc(JNIEnv*, jclass, jint,
                                                                                 jstring);
JNIEXPORT void JNICALL Java_com_quorvane_QuorvaneJniHelper_nativeCallBuyGold(JNIEnv*, jclass, jint, jstring,
                                                                             jstring, jstring);
JNIEXPORT void JNICALL Java_com_quorvane_QuorvaneJniHelper_naviteNotifyEvent(JNIEnv*, jclass, jstring);
JNIEXPORT void JNICALL Java_com_quorvane_QuorvaneJniHelper_naviteNotifyEventWithObject(JNIEnv*, jclass,
                                                                                       jstring, jint);
JNIEXPORT void JNICALL Java_com_quorvane_QuorvaneJniHelper_naviteNotifyEventWithString(JNIEnv*, jclass,
                                                                                       jstring, jstring);
JNIEXPORT void JNICALL Java_com_quorvane_QuorvaneJniHelper_nativeReEnterGame(JNIEnv*, jclass);
}

// Binds the seven natives to the Java class; false (Java exception cleared) when the class is
// missing or the binding fails.
bool registerQuorvaneNatives(JNIEnv* env);
