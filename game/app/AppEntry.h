// The library's entries from the Java side: the load hook and the renderer's start callback.
#pragma once

#include <jni.h>

extern "C" {
// Gives the VM to the game's Java bridge and to the plug-in framework; answers JNI 1.4.
JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* reserved);
// Every creation of the GL surface. The first creates the application object and launches it;
// a later one (the context was lost and made again) only restores graphics and posts
// "event_come_to_foreground".
JNIEXPORT void JNICALL Java_com_tolvo_mobile_CommonRenderer_nativeInit(JNIEnv* env, jobject self, jint width,
                                                                       jint height);
}

class AppDelegate;

// The application object once made (null before the first surface); tests read it.
AppDelegate* AppEntry_application();
// The activity class the analytics SDK's Java calls go to.
const char* AppEntry_activityClass();
