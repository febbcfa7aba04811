#pragma once
// The static Java methods of "com/quorvane/QuorvaneJniHelper" that native code calls, one wrapper
// each. A wrapper looks its method up through the engine's JNI utility on the calling thread (the
// game-loop thread); when the VM or the method is missing it does nothing and returns its empty
// result ("" or 0). A Java exception thrown by the method is logged and cleared.
//
// Null texts: vexa_thirdpartOpt, vexa_quorvaneLogEvent, vexa_onPlayerLoginSucc and
// vexa_sendMessageToThirdPart pass them as empty strings; vexa_pushLocalNotify, vexa_updateWebUrl
// and vexa_showWebUrl make no call at all.

#include <string>

// The class that declares the natives and the static methods.
extern const char* const QUORVANE_JNI_CLASS;

// "thirdpartOpt" (ILjava/lang/String;)Ljava/lang/String; — the operation channel. A null answer
// gives "".
std::string vexa_thirdpartOpt(int code, const char* argument);
// "quorvaneLogEvent" (Ljava/lang/String;Ljava/lang/String;)V
void vexa_quorvaneLogEvent(const char* name, const char* value);
// "onPlayerLoginSucc" (Ljava/lang/String;)V
void vexa_onPlayerLoginSucc(const char* playerId);
// "sendMessageToThirdPart" (ILjava/lang/String;Ljava/lang/String;Ljava/lang/String;)V
void vexa_sendMessageToThirdPart(int kind, const char* a, const char* b, const char* c);
// "pushLocalNotify" (Ljava/lang/String;III)V
void vexa_pushLocalNotify(const char* text, int cancel, int id, int value);
// "closeWeb" (I)V
void vexa_closeWebView(int tag);
// "updateWebUrl" (Ljava/lang/String;I)V
void vexa_updateWebUrl(const char* url, int tag);
// "isWifi" ()I
int vexa_isWifi();
// "showWebUrl" (Ljava/lang/String;IIIII)V
void vexa_showWebUrl(const char* url, int x, int y, int width, int height, int tag);
// "openExtWebUrl" (Ljava/lang/String;)V
void vexa_openExtWebUrl(const char* url);
// "exitCurGame" ()V
void vexa_exitCurGame();
// "restartCurGame" ()V
void vexa_restartCurGame();
