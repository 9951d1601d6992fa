// Tests of the Java bridge on a real Java VM: the test activity class answers, the natives call back.
#include <jni.h>

#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "engine/base/Ref.h"
#include "engine/director/Director.h"
#include "engine/services/MainThreadQueue.h"
#include "engine/services/NotificationCenter.h"
#include "game/platform/JniJavaCaller.h"
#include "game/platform/JniNatives.h"
#include "game/platform/JniUtils.h"
#include "game/platform/PatchResultInfo.h"
#include "game/platform/SessionRecord.h"
#include "sdk/analytics/MobClickCpp.h"

// The VM's own allocations live until the process ends.
extern "C" const char* __lsan_default_suppressions() {
    // Each leak: entry stands on its own line and is matched as a substring of the module,
    // function or file names in an allocation's stack.
    return "leak:libjvm.so\nleak:libjli.so\nleak:libjava.so\nleak:libzip.so\nleak:inflateInit2_\n";
}
// The VM uses SIGSEGV for its own checks and installs its handler after ours.
extern "C" const char* __asan_default_options() {
    // The first option keeps the sanitizer from installing a SIGSEGV handler of its own, and the
    // second lets the VM install one.
    return "handle_segv=0:allow_user_segv_handler=1";
}

// Announces the natives of this executable to System.loadLibrary("ddzplatformtest").
extern "C" JNIEXPORT jint JNICALL JNI_OnLoad_ddzplatformtest(JavaVM*, void*) {
    // The suffix after JNI_OnLoad_ marks a library linked into the executable, so the VM loads no
    // shared file for it. The VM accepts such a library only if it answers version 1.8 or later.
    return JNI_VERSION_1_8;
}

namespace {

// Creates the VM on the first call and returns the same pointer afterwards. A failed creation
// gives null and is not tried again. The VM is left running between tests because a process cannot
// create a second one after destroying the first.
JavaVM* vm() {
    static JavaVM* created = [] {
        JavaVM* jvm = nullptr;
        JNIEnv* env = nullptr;
        std::string classPath = std::string("-Djava.class.path=") + DDZ_TEST_JAR;
        JavaVMOption options[2];
        // The option points into classPath, so that string has to live until JNI_CreateJavaVM
        // returns.
        options[0].optionString = const_cast<char*>(classPath.c_str());
        // Makes the VM use fewer operating system signals, which leaves SIGINT and SIGTERM to the
        // test process.
        options[1].optionString = const_cast<char*>("-Xrs");
        JavaVMInitArgs args;
        args.version = JNI_VERSION_1_8;
        args.nOptions = 2;
        args.options = options;
        // An option the VM does not know makes the creation fail, which SetUp then reports, rather
        // than being passed over.
        args.ignoreUnrecognized = JNI_FALSE;
        return JNI_CreateJavaVM(&jvm, reinterpret_cast<void**>(&env), &args) == JNI_OK ? jvm : nullptr;
    }();
    return created;
}

// Gives each test its own caller around the one VM and points the JniUtils functions at it for the
// length of the test.
class JvmBridge : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(vm(), nullptr);
        caller_ = new JniJavaCaller(vm());
        JniUtils_setJavaCaller(caller_);
        // Throws away what the Java side logged before this test, so that the test compares its
        // own calls only.
        takeCalls();
    }
    void TearDown() override {
        // Comes before the delete, so that the JniUtils functions are not left with a pointer to a
        // deleted caller.
        JniUtils_setJavaCaller(nullptr);
        delete caller_;
        eng::AutoreleasePool::current().drain();
    }
    // Fetches the Java side's log of calls as text, one call with its arguments per line. It goes
    // through caller_ directly and expects the Java method to empty the log as it answers.
    std::string takeCalls() {
        jside::JavaResult r;
        EXPECT_TRUE(caller_->callStatic("com/tolvo/mobile/CommonActivity", "takeCalls",
                                        "()Ljava/lang/String;", {}, &r));
        return r.text;
    }
    JniJavaCaller* caller_ = nullptr;
};

TEST_F(JvmBridge, PresentMethodsAnswer) {
    // The expected bytes are standard UTF-8: a hanzi in three bytes and U+1F600 in four. The VM's
    // modified UTF-8 would write the latter as two surrogates of three bytes each.
    EXPECT_EQ(JniUtils_getDeviceId(), "dev\xE4\xB8\xAD\xF0\x9F\x98\x80");
    EXPECT_EQ(JniUtils_getImei(), "860000000000001");
    EXPECT_EQ(JniUtils_getMacAddess(), "00:11:22:33:44:55");
    EXPECT_STREQ(JniUtils_getClientChannelId(), "200002");
    EXPECT_EQ(JniUtils_getIsSimCardSupported(), 1);
    EXPECT_EQ(JniUtils_getBuildNo(), 37);
    EXPECT_EQ(JniUtils_getUMENG_ID(), 1009);
    EXPECT_STREQ(JniUtils_getUMENG_APPKEY(), "test-key");
    EXPECT_TRUE(JniUtils_isNetworkConnected());
    EXPECT_EQ(JniUtils_getNetWorkSignal(), 3);
    EXPECT_EQ(JniUtils_getVersionName(), "1.2.3");
    EXPECT_STREQ(JniUtils_getPackageName(), "com.tolvo.mobile");
    EXPECT_TRUE(JniUtils_onCopyOldPackage("/sdcard/old.apk"));
    EXPECT_FALSE(JniUtils_initallApk("/sdcard/new.apk"));
    EXPECT_TRUE(JniUtils_rename("/sdcard/a", "/sdcard/b"));
    char id[32] = {};
    JniUtils_getSystemId(id);
    // The buffer form stops at 31 characters to leave the last byte for the terminator. The string
    // form below has no such limit and gives 40.
    EXPECT_EQ(std::strlen(id), 31u);
    EXPECT_EQ(std::string(id), std::string("0123456789abcdef0123456789abcde"));
    EXPECT_EQ(JniUtils_getSystemId2().size(), 40u);
    JniUtils_exitTip(1);
    JniUtils_patch("old", "new", "p");
    JniUtils_showWebView("http://x/", 1, 2, 3, 4, 5);
    // The getters leave no entry; the other calls appear in call order. initallApk is logged
    // although it returned false, so that false is the Java side's answer and not a failed lookup.
    EXPECT_EQ(takeCalls(),
              "onCopyOldPackage /sdcard/old.apk\ninitallApk /sdcard/new.apk\nrename /sdcard/a /sdcard/b\n"
              "exitTip 1\n"
              "patch old new p\nshowWebView http://x/ 1 2 3 4 5");
}

TEST_F(JvmBridge, MissingMethodsFallBack) {
    EXPECT_STREQ(JniUtils_getAppClientId(), "100001");
    EXPECT_EQ(JniUtils_getPowerPercent(), 0);
    EXPECT_FALSE(JniUtils_ifUpdate(1));
    EXPECT_EQ(JniUtils_getAvailableExternalMemorySize(), 0.0f);
    char id[32] = {};
    JniUtils_getImeiQK(id);
    // Holds whether the function writes an empty text or leaves the zeroed buffer alone.
    EXPECT_EQ(std::string(id), "");
    jside::JavaResult r;
    EXPECT_FALSE(caller_->callStatic("com/tolvo/mobile/NoSuchClass", "getBuildNo", "()I", {}, &r));
    // JNI looks a method up by name and signature together, so getBuildNo is not found when asked
    // for as returning a long.
    EXPECT_FALSE(caller_->callStatic("com/tolvo/mobile/CommonActivity", "getBuildNo", "()J", {}, &r));
    // The VM is left without a pending exception after each failed lookup.
    EXPECT_EQ(JniUtils_getBuildNo(), 37);
}

TEST_F(JvmBridge, TextsReachTheVmAsModifiedUtf8) {
    // A character beyond U+FFFF arrives as a surrogate pair; a GBK byte never reaches the VM raw.
    JniUtils_callHelp("1\xF0\x9F\x98\x80");
    // These two bytes are one GBK character but not valid UTF-8, so each byte turns into its own
    // U+FFFD.
    JniUtils_callHelp("\xD6\xD0");
    JniUtils_callHelp(nullptr);
    // An entry gives the length in UTF-16 units and then the code points in hex. The digit and the
    // surrogate pair make 3 units but two code points, 31 and 1f600. The null text is logged with
    // length 0 and no code points.
    EXPECT_EQ(takeCalls(), "callHelp 3 31 1f600\ncallHelp 2 fffd fffd\ncallHelp 0 ");
}

TEST_F(JvmBridge, OnlyWebAddressesAreOpened) {
    JniUtils_openAppOrUrl("https://example.com/update", 1, 2, 3);
    JniUtils_openAppOrUrl("market://details?id=x", 1, 0, 0);
    JniUtils_openAppOrUrl("javascript:alert(1)", 0, 0, 0);
    JniUtils_openAppOrUrl(nullptr, 0, 0, 0);
    // Of the four calls only the https one is logged; the other two schemes and the null address
    // never show up on the Java side.
    EXPECT_EQ(takeCalls(), "openAppOrUrl https://example.com/update 1 2 3");
}

class Observer : public eng::Ref {
public:
    void onBack(eng::Ref*) { names += "back;"; }
    void onPatch(eng::Ref* payload) {
        // The payload arrives as a plain Ref, so its type is checked before the fields are read. A
        // failed ASSERT returns from this handler only, and result then stays at -1.
        auto* info = dynamic_cast<PatchResultInfo*>(payload);
        ASSERT_NE(info, nullptr);
        result = info->result;
        path = info->path;
    }
    std::string names;
    int result = -1;
    std::string path;
};

TEST_F(JvmBridge, NativesCalledFromAJavaThreadRunOnTheMainThread) {
    // Work or records left by an earlier test would spoil the counts of seven tasks and two lines
    // below.
    eng::MainThreadQueue::shared().clear();
    umeng::MobClickCpp::setLogFile("");
    umeng::MobClickCpp::clearRecorded();
    eng::Director* director = eng::Director::getInstance();
    // Using the natives' file here also links them into this executable, where the VM looks them up.
    ASSERT_STREQ(JniNatives_webViewBackName(1), "HelpScene::myWebViewGoBack");
    Observer* observer = new Observer();
    auto& centre = eng::NotificationCenter::getInstance();
    for (const char* name : {"HelpScene::myWebViewGoBack", "RegisterLayer::myWebViewGoBack",
                             "TopLayer::myWebViewGoBack", "ClubScene::myWebViewGoBack"}) {
        centre.addObserver(observer, &Observer::onBack, name);
    }
    centre.addObserver(observer, &Observer::onPatch, "NOTIFY_PATCH_RESULT");

    JNIEnv* env = caller_->env();
    jclass common = env->FindClass("com/tolvo/mobile/Common");
    ASSERT_NE(common, nullptr);
    jmethodID fire = env->GetStaticMethodID(common, "fireFromThread", "(Ljava/lang/String;)V");
    ASSERT_NE(fire, nullptr);
    const std::string longPath(300, 'p');
    jstring path = env->NewStringUTF(longPath.c_str());
    // The checks below count the queued work right after this call, so the Java thread must be
    // through with the natives when it returns.
    env->CallStaticVoidMethod(common, fire, path);
    ASSERT_FALSE(env->ExceptionCheck());
    env->DeleteLocalRef(path);
    env->DeleteLocalRef(common);

    // Nothing has happened yet: the work waits for the main thread's next frame.
    EXPECT_EQ(observer->names, "");
    EXPECT_EQ(SessionRecord_networkState(), 0);
    // Seven tasks agree with the effects checked below: four go-back notifications, the network
    // state, the patch result and the exit.
    EXPECT_EQ(eng::MainThreadQueue::shared().pendingCount(), 7u);
    eng::MainThreadQueue::shared().runPending();

    EXPECT_EQ(observer->names, "back;back;back;back;");
    EXPECT_EQ(SessionRecord_networkState(), 2);
    EXPECT_EQ(observer->result, 7);
    // The 300 characters sent from Java arrive cut to 259.
    EXPECT_EQ(observer->path, std::string(259, 'p'));
    EXPECT_FALSE(director->isEnded());
    // The queued exit only asks the director to end. The director acts on it in its next step, so
    // isEnded() is still false before this line.
    director->step(1.0f / 60);
    EXPECT_TRUE(director->isEnded());
    const auto lines = umeng::MobClickCpp::recorded();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("\"call\":\"event\",\"id\":\"event:ExitApp\""), std::string::npos);
    EXPECT_NE(lines[1].find("\"call\":\"end\""), std::string::npos);

    // Comes before the release, because the centre outlives this test and must not notify a
    // deleted observer.
    centre.removeAllObservers(observer);
    observer->release();
    eng::Director::destroyInstance();
}

}  // namespace
