// Tests of the Java bridge over fake Java sides: fallbacks, partial sides, the natives' hand-over.
#include <cstring>
#include <map>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "engine/base/Ref.h"
#include "engine/services/MainThreadQueue.h"
#include "engine/services/NotificationCenter.h"
#include "game/platform/CoreDelegate.h"
#include "game/platform/JniNatives.h"
#include "game/platform/JniUtils.h"
#include "game/platform/ModifiedUtf8.h"
#include "game/platform/SessionRecord.h"
#include "sdk/javaside/JavaCaller.h"

namespace {

// Answers the methods it was given (by name + signature) and records every call it answered.
class FakeJava : public jside::JavaCaller {
public:
    // Returning false tells the bridge that the method does not exist, which is what triggers its
    // fallback. Such a call leaves result untouched and adds nothing to calls.
    bool callStatic(const std::string& cls, const std::string& method, const std::string& sig,
                    const std::vector<jside::JavaArg>& args, jside::JavaResult* result) override {
        if (cls != "com/tolvo/mobile/CommonActivity") return false;
        // The key is the name directly followed by the JNI signature, as in "getBuildNo()I", so a
        // method asked for with another signature counts as missing.
        const auto it = answers.find(method + sig);
        if (it == answers.end()) return false;
        *result = it->second;
        std::string line = method;
        for (const auto& a : args)
            line += " " + (a.kind == jside::JavaArg::Kind::Int ? std::to_string(a.number) : a.text);
        calls += line + ";";
        return true;
    }
    std::map<std::string, jside::JavaResult> answers;
    std::string calls;
};

jside::JavaResult text(const std::string& t) {
    jside::JavaResult r;
    r.text = t;
    return r;
}

class Bridge : public ::testing::Test {
protected:
    void TearDown() override {
        // The fake Java side is a local of the test body, so the bridge must forget its address
        // before another test calls in.
        JniUtils_setJavaCaller(nullptr);
        eng::AutoreleasePool::current().drain();
        // Work still queued would otherwise run in a later test and upset its counts.
        eng::MainThreadQueue::shared().clear();
    }
};

// Both ways of having no answer must look the same to the game: no Java side at all, and one that
// refuses each method. Strings come back empty, numbers 0 and questions false, except for the two
// channel ids, which have a default of their own.
void expectAllFallbacks() {
    EXPECT_EQ(JniUtils_getDeviceId(), "");
    EXPECT_EQ(JniUtils_getImei(), "");
    EXPECT_EQ(JniUtils_getImsi(), "");
    EXPECT_EQ(JniUtils_getSimSerialNumber(), "");
    EXPECT_EQ(JniUtils_getSystemId2(), "");
    EXPECT_EQ(JniUtils_getMacAddess(), "");
    EXPECT_EQ(JniUtils_getLine1Number(), "");
    EXPECT_STREQ(JniUtils_getClientChannelId(), "100001");
    EXPECT_STREQ(JniUtils_getAppClientId(), "100001");
    EXPECT_EQ(JniUtils_getIsSimCardSupported(), 0);
    EXPECT_EQ(JniUtils_getBuildNo(), 0);
    EXPECT_EQ(JniUtils_getUMENG_ID(), 0);
    EXPECT_STREQ(JniUtils_getUMENG_CHANNEL(), "");
    EXPECT_STREQ(JniUtils_getUMENG_APPKEY(), "");
    EXPECT_EQ(JniUtils_getCommonFilePath(), "");
    EXPECT_EQ(JniUtils_getCommonUslPath(), "");
    // The three buffer functions must leave all 32 bytes zero, so a caller that cleared its buffer
    // reads an empty string.
    char zero[32] = {};
    char buffer[32] = {};
    JniUtils_getSystemId(buffer);
    JniUtils_getSystemIdQK(buffer);
    JniUtils_getImeiQK(buffer);
    EXPECT_EQ(std::memcmp(buffer, zero, sizeof(buffer)), 0);
    EXPECT_FALSE(JniUtils_isNetworkConnected());
    EXPECT_EQ(JniUtils_getNetWorkSignal(), 0);
    EXPECT_EQ(JniUtils_getPowerPercent(), 0);
    EXPECT_FALSE(JniUtils_ifUpdate(1));
    EXPECT_EQ(JniUtils_getVersionName(), "");
    EXPECT_STREQ(JniUtils_getPackageName(), "");
    EXPECT_FALSE(JniUtils_onCopyOldPackage("a"));
    EXPECT_FALSE(JniUtils_initallApk("a"));
    EXPECT_FALSE(JniUtils_rename("a", "b"));
    EXPECT_EQ(JniUtils_getAvailableExternalMemorySize(), 0.0f);
    // These return nothing, so the test only shows that they come back without a Java side to
    // answer.
    JniUtils_exitTip(0);
    JniUtils_showWebView("http://a/", 0, 0, 0, 0, 0);
    JniUtils_hideWebView();
    JniUtils_openAppOrUrl("http://a/", 0, 0, 0);
    JniUtils_updateApk("a", 0);
    JniUtils_callHelp("1");
    JniUtils_patch("a", "b", "c");
}

TEST_F(Bridge, WithoutAJavaSideEveryFunctionFallsBack) {
    expectAllFallbacks();
}

TEST_F(Bridge, WithAJavaSideThatHasNoMethodEveryFunctionFallsBack) {
    FakeJava java;
    JniUtils_setJavaCaller(&java);
    expectAllFallbacks();
    // An empty record shows that the fallbacks came from refused calls and not from empty answers.
    EXPECT_EQ(java.calls, "");
}

TEST_F(Bridge, PartialJavaSide) {
    FakeJava java;
    // Forty characters are more than the 32-byte buffers hold, so this one answer tests both the
    // cut and the uncut getter.
    java.answers["getSystemId()Ljava/lang/String;"] = text(std::string(40, 's'));
    java.answers["getAppClientId()Ljava/lang/String;"] = text("300003");
    jside::JavaResult build;
    build.number = 12;
    java.answers["getBuildNo()I"] = build;
    // A void method still needs an entry, or the fake would report it as missing; the empty result
    // only marks it as present.
    java.answers["openAppOrUrl(Ljava/lang/String;III)V"] = jside::JavaResult();
    JniUtils_setJavaCaller(&java);

    char id[32] = {};
    JniUtils_getSystemId(id);
    // 31 characters and the terminating NUL fill the buffer.
    EXPECT_EQ(std::string(id), std::string(31, 's'));
    EXPECT_EQ(JniUtils_getSystemId2(), std::string(40, 's'));
    EXPECT_STREQ(JniUtils_getAppClientId(), "300003");
    // The fallback works per method: the client id is answered while the channel id beside it
    // still gets its default.
    EXPECT_STREQ(JniUtils_getClientChannelId(), "100001");
    EXPECT_EQ(JniUtils_getBuildNo(), 12);
    EXPECT_EQ(JniUtils_getUMENG_ID(), 0);
    // The getters above were recorded too; only the URL calls below are to be compared.
    java.calls.clear();
    // Three of these never reach Java: a scheme other than http, an address with no host, and one
    // with a space in it. The last passes because the scheme is matched without regard to case,
    // and its text arrives unchanged.
    JniUtils_openAppOrUrl("ftp://host/file", 1, 0, 0);
    JniUtils_openAppOrUrl("http://", 1, 0, 0);
    JniUtils_openAppOrUrl("http://host/a b", 1, 0, 0);
    JniUtils_openAppOrUrl("HTTP://host/x", 2, 0, 0);
    EXPECT_EQ(java.calls, "openAppOrUrl HTTP://host/x 2 0 0;");
}

TEST_F(Bridge, CoreDelegateCopiesIdsIntoBuffers) {
    FakeJava java;
    java.answers["getDeviceId()Ljava/lang/String;"] = text(std::string(40, 'd'));
    java.answers["getMacAddess()Ljava/lang/String;"] = text("00:11");
    JniUtils_setJavaCaller(&java);
    CoreDelegate* core = CoreDelegate::instance();
    char id[32] = {};
    core->getDeviceId(id);
    EXPECT_EQ(std::string(id), std::string(31, 'd'));
    char line[32] = {};
    core->getLine1Number(line);
    // The fake has no entry for this method, so the buffer holds an empty string.
    EXPECT_EQ(line[0], 0);
    EXPECT_EQ(core->getMacAddess(), "00:11");
    // No session record installed yet.
    EXPECT_EQ(core->getUserId(), 0);
    EXPECT_STREQ(core->getTicket(), "");
}

class FakeSession : public ISessionRecord {
public:
    int sessionUserId() override { return 42; }
    const char* sessionUserName() override { return "acct"; }
    const char* sessionNickName() override { return "nick"; }
    const char* sessionTicket() override { return "ticket"; }
    void setNetworkState(int state) override { networkState = state; }
    // Starting at -1 makes a delivered state of 1 or 3 distinguishable from no delivery.
    int networkState = -1;
};

// The bridge is given a function that returns this object, not the object itself, so it has to
// live as long as that function may be called.
FakeSession s_session;
ISessionRecord* sessionAccessor() {
    return &s_session;
}

// It counts the posts it receives. It is made with new and given up with release(), as a counted
// object must be.
class Observer : public eng::Ref {
public:
    void on(eng::Ref*) { ++posts; }
    int posts = 0;
};

TEST_F(Bridge, NativesHandTheirWorkToTheMainThread) {
    Observer* observer = new Observer();
    auto& centre = eng::NotificationCenter::getInstance();
    centre.addObserver(observer, &Observer::on, "HelpScene::myWebViewGoBack");
    centre.addObserver(observer, &Observer::on, "ClubScene::myWebViewGoBack");

    // The natives are called from a real second thread, as Java would do. The join comes before
    // any check, so all that they queue is in place by then.
    std::thread javaThread([] {
        Java_com_tolvo_mobile_Common_nativeMyWebViewGoBack(nullptr, nullptr, 0);
        Java_com_tolvo_mobile_Common_nativeMyWebViewGoBack(nullptr, nullptr, 5);
        Java_com_tolvo_mobile_Common_nativeMyWebViewGoBack(nullptr, nullptr, 1);
        Java_com_tolvo_mobile_Common_nativeMyWebViewGoBack(nullptr, nullptr, 4);
        Java_com_tolvo_mobile_Common_nativeNetworkUpdate(nullptr, nullptr, 1);
    });
    javaThread.join();
    // Nothing has been posted yet: the natives only queue, and the observers run when the main
    // thread empties the queue.
    EXPECT_EQ(observer->posts, 0);
    // Two of the four web view codes queue a post and the other two are dropped; with the network
    // update that makes three.
    EXPECT_EQ(eng::MainThreadQueue::shared().pendingCount(), 3u);
    eng::MainThreadQueue::shared().runPending();
    EXPECT_EQ(observer->posts, 2);
    // No session record is installed here, so the state is kept on the bridge's side.
    EXPECT_EQ(SessionRecord_networkState(), 1);

    // Installing the session record hands it the state reported before it existed.
    SessionRecord_install(sessionAccessor);
    EXPECT_EQ(s_session.networkState, 1);
    EXPECT_EQ(CoreDelegate::instance()->getUserId(), 42);
    EXPECT_STREQ(CoreDelegate::instance()->getUserName(), "acct");
    EXPECT_STREQ(CoreDelegate::instance()->getNickName(), "nick");
    // With a record installed the new state still goes through the queue and reaches the session
    // only in runPending().
    Java_com_tolvo_mobile_Common_nativeNetworkUpdate(nullptr, nullptr, 3);
    eng::MainThreadQueue::shared().runPending();
    EXPECT_EQ(s_session.networkState, 3);
    // The installed accessor is global, so it is taken out again; other tests expect a user id of
    // 0 without a session.
    SessionRecord_install(nullptr);

    EXPECT_EQ(JniNatives_webViewBackName(2), std::string("RegisterLayer::myWebViewGoBack"));
    EXPECT_EQ(JniNatives_webViewBackName(3), std::string("TopLayer::myWebViewGoBack"));
    EXPECT_EQ(JniNatives_webViewBackName(-1), nullptr);
    // The observer is taken off the centre before its last reference goes, so no later post can
    // reach a freed object.
    centre.removeAllObservers(observer);
    observer->release();
}

TEST(JavaText, ModifiedUtf8AndBack) {
    struct Row {
        std::string in;
        std::string out;
    };
    // Java's form writes NUL as C0 80, and a character above U+FFFF as two surrogates of three
    // bytes each: U+1F600 is D83D DE00, hence ED A0 BD ED B8 80. Each byte that is not valid UTF-8
    // becomes its own EF BF BD, so the cut "\xE4\xB8" gives two. The NUL row needs an explicit
    // length, and its expected text is split because "\x80b" would be read as one escape.
    const Row rows[] = {
        {"abc", "abc"},
        {std::string("a\0b", 3),
         "a\xC0\x80"
         "b"},
        {"\xE4\xB8\xAD", "\xE4\xB8\xAD"},
        {"\xF0\x9F\x98\x80", "\xED\xA0\xBD\xED\xB8\x80"},
        {"\xD6\xD0", "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"x\xE4\xB8", "x\xEF\xBF\xBD\xEF\xBF\xBD"},
    };
    for (const Row& r : rows) EXPECT_EQ(jtext::toModifiedUtf8(r.in), r.out) << r.in;
    // D83D and DE00 join into one character, while the DC00 after them has no partner and becomes
    // U+FFFD.
    const char16_t pair[] = {u'a', 0xD83D, 0xDE00, 0xDC00, u'z'};
    EXPECT_EQ(jtext::utf16ToUtf8(pair, 5), "a\xF0\x9F\x98\x80\xEF\xBF\xBDz");
    // A high surrogate in the last place must be replaced without looking at a unit beyond the
    // given count.
    const char16_t lone[] = {0xD83D};
    EXPECT_EQ(jtext::utf16ToUtf8(lone, 1), "\xEF\xBF\xBD");
}

}  // namespace
