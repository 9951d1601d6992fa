// The natives that the Java class com.tolvo.mobile.Common calls, and what they need of the host.
#pragma once

#include <jni.h>

// The Java side may call these from any of its threads: each one copies its arguments and hands
// its work to the main thread (run in the next frame step), so nothing of the engine or the
// session is touched off it.
extern "C" {
JNIEXPORT void JNICALL Java_com_tolvo_mobile_Common_nativeExitApp(JNIEnv* env, jobject self);
JNIEXPORT void JNICALL Java_com_tolvo_mobile_Common_nativeMyWebViewGoBack(JNIEnv* env, jobject self,
                                                                          jint which);
JNIEXPORT void JNICALL Java_com_tolvo_mobile_Common_nativeNetworkUpdate(JNIEnv* env, jobject self,
                                                                        jint state);
JNIEXPORT void JNICALL Java_com_tolvo_mobile_Common_onPatchFinishedNotify(JNIEnv* env, jobject self,
                                                                          jint result, jstring path);
}

// The notification names the web-view back key posts, by the Java side's number (1..4); null otherwise.
const char* JniNatives_webViewBackName(int which);
