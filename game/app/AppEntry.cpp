// The load hook and the renderer's start callback.
#include "game/app/AppEntry.h"

#include "engine/director/Director.h"
#include "engine/services/NotificationCenter.h"
#include "game/app/AppDelegate.h"
#include "game/platform/JniJavaCaller.h"
#include "game/platform/JniUtils.h"
#include "sdk/plugins/PluginJniHelper.h"

namespace {
AppDelegate* g_app = nullptr;  // made once, never freed: the engine drives it to the end
const char* const kActivityClass = "com/tolvo/mobile/CommonActivity";
}  // namespace

AppDelegate* AppEntry_application() {
    return g_app;
}

const char* AppEntry_activityClass() {
    return kActivityClass;
}

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    static JniJavaCaller* caller = nullptr;
    if (vm && !caller) {
        caller = new JniJavaCaller(vm);
        JniUtils_setJavaCaller(caller);
    }
    plugins::PluginJniHelper::setJavaVM(static_cast<void*>(vm));
    return JNI_VERSION_1_4;
}

extern "C" JNIEXPORT void JNICALL Java_com_tolvo_mobile_CommonRenderer_nativeInit(JNIEnv*, jobject,
                                                                                  jint width, jint height) {
    eng::Director* director = eng::Director::getInstance();
    if (g_app) {
        // The surface was made again while the game ran: graphics state and textures come back,
        // the game hears about it once, and nothing else changes.
        director->restoreGraphics();
        eng::NotificationCenter::getInstance().postNotification("event_come_to_foreground");
        director->setGLDefaultValues();
        return;
    }
    director->setFrameSize(width, height);
    g_app = new AppDelegate();
    g_app->applicationDidFinishLaunching();
}
