// The natives that the Java class com.tolvo.mobile.Common calls.
#include "game/platform/JniNatives.h"

#include <cstring>
#include <string>

#include "engine/director/Director.h"
#include "engine/services/MainThreadQueue.h"
#include "engine/services/NotificationCenter.h"
#include "game/platform/JniJavaCaller.h"
#include "game/platform/PatchResultInfo.h"
#include "game/platform/SessionRecord.h"
#include "sdk/analytics/MobClickCpp.h"

// Carries calls from Java threads into the game by posting tasks to the main-thread queue.
// Web-view back and patch results go on as notifications, the network state goes to the session
// record, and exit ends analytics and the director.
const char* JniNatives_webViewBackName(int which) {
    switch (which) {
        case 1:
            return "HelpScene::myWebViewGoBack";
        case 2:
            return "RegisterLayer::myWebViewGoBack";
        case 3:
            return "TopLayer::myWebViewGoBack";
        case 4:
            return "ClubScene::myWebViewGoBack";
        default:
            return nullptr;
    }
}

extern "C" {

JNIEXPORT void JNICALL Java_com_tolvo_mobile_Common_nativeExitApp(JNIEnv*, jobject) {
    eng::MainThreadQueue::shared().post([] {
        // The exit event is reported before analytics ends, and the director is ended last.
        umeng::MobClickCpp::event("event:ExitApp");
        umeng::MobClickCpp::end();
        eng::Director::getInstance()->end();
    });
}

JNIEXPORT void JNICALL Java_com_tolvo_mobile_Common_nativeMyWebViewGoBack(JNIEnv*, jobject, jint which) {
    const char* name = JniNatives_webViewBackName(which);
    if (!name) return;
    // Capturing the bare pointer is sound because the names are string literals, which outlive the
    // queued task.
    eng::MainThreadQueue::shared().post(
        [name] { eng::NotificationCenter::getInstance().postNotification(name); });
}

JNIEXPORT void JNICALL Java_com_tolvo_mobile_Common_nativeNetworkUpdate(JNIEnv*, jobject, jint state) {
    const int value = state;
    eng::MainThreadQueue::shared().post([value] { SessionRecord_setNetworkState(value); });
}

JNIEXPORT void JNICALL Java_com_tolvo_mobile_Common_onPatchFinishedNotify(JNIEnv* env, jobject, jint result,
                                                                          jstring path) {
    // The Java string is only valid on this thread and in this call: copy it now.
    const std::string text = JniStringToUtf8(env, path);
    const int code = result;
    // Captured by value: the task may run after this native has returned and its locals are gone.
    eng::MainThreadQueue::shared().post([code, text] {
        PatchResultInfo* info = PatchResultInfo::create();
        info->result = code;
        // A longer path is cut to one byte less than the array, so its last byte is never written
        // here, and the copy adds no terminator itself.
        const std::size_t n = text.size() < sizeof(info->path) - 1 ? text.size() : sizeof(info->path) - 1;
        std::memcpy(info->path, text.data(), n);
        eng::NotificationCenter::getInstance().postNotification("NOTIFY_PATCH_RESULT", info);
    });
}

}  // extern "C"
