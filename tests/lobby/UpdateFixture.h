// Fixture of the updater's tests: the layer stacked on a small host over the test web service, with the
// desktop's Java side on a data folder of its own behind a caller that checks every call comes from the main
// thread, and helpers to step frames until the updater settles and to read what it showed.
#pragma once

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "engine/services/MainThreadQueue.h"
#include "engine/services/NotificationCenter.h"
#include "engine/services/UserDefault.h"
#include "engine/text/LabelTTF.h"
#include "game/lobby/update/CUpdateLayer.h"
#include "game/lobby/update/UpdateListener.h"
#include "game/platform/JniUtils.h"
#include "game/platform/PatchResultInfo.h"
#include "game/platform/StringUtils.h"
#include "game/ui/InfoDialog.h"
#include "game/ui/UiTags.h"
#include "game/ui/widgets/MyMenuItemSprite.h"
#include "sdk/javaside/DesktopJavaSide.h"
#include "tests/session/SessionTestKit.h"
#include "tests/support/ScratchDir.h"
#include "tests/ui/UiFixture.h"

namespace updatetest {

constexpr const char* kPackageName = "com.test.ddz";

// The bytes the test web service serves on its download paths.
inline std::string served(std::size_t n) {
    std::string s(n, '\0');
    for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>(i % 251);
    return s;
}

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The scene's root: it opens the updater and hears the player decline it; it counts the touches it gets.
class Host : public CTopLayer, public UpdateListener {
public:
    static Host* create() { return eng::createAutoreleased<Host>(); }
    bool init() override { return CTopLayer::init(true); }
    bool baseKeyBackClicked() override { return false; }
    bool onTouchBegan(eng::Touch*, eng::Event*) override {
        ++touches;
        return true;
    }
    void keyBackClicked() override {
        if (getStack().empty()) ++backKeys;
    }
    void onUpdate_Cancel() override { ++cancels; }
    using CTopLayer::init;

    int touches = 0;
    int backKeys = 0;
    int cancels = 0;
};

// The desktop's answers, with the free space settable, and every call checked to come from the main thread.
class TestJava : public jside::JavaCaller {
public:
    TestJava(const std::string& dataDir) : desktop(settings(), dataDir), main(std::this_thread::get_id()) {
        desktop.setPatchHandler([](int result, const std::string& path) {
            eng::MainThreadQueue::shared().post([result, path] {
                PatchResultInfo* info = PatchResultInfo::create();
                info->result = result;
                path.copy(info->path, sizeof(info->path) - 1);
                eng::NotificationCenter::getInstance().postNotification("NOTIFY_PATCH_RESULT", info);
            });
        });
    }
    bool callStatic(const std::string& className, const std::string& method, const std::string& signature,
                    const std::vector<jside::JavaArg>& args, jside::JavaResult* result) override {
        if (std::this_thread::get_id() != main) ++offMainThread;
        calls.push_back(method);
        if (method == "getAvailableExternalMemorySize" && freeMB >= 0) {
            if (result) result->real = freeMB;
            return true;
        }
        if (method == "exitTip" && !args.empty()) exits.push_back(args[0].number);
        return desktop.callStatic(className, method, signature, args, result);
    }
    int count(const std::string& method) const {
        int n = 0;
        for (const std::string& c : calls) n += c == method;
        return n;
    }
    static jside::DesktopSettings settings() {
        jside::DesktopSettings s;
        s.packageName = kPackageName;
        return s;
    }

    jside::DesktopJavaSide desktop;
    std::thread::id main;
    float freeMB = -1;  // below 0: the data folder's own
    int offMainThread = 0;
    std::vector<std::string> calls;
    std::vector<int> exits;
};

class UpdateFixture : public uitest::UiFixture {
protected:
    // One service for the whole program: starting the interpreter is the slow part.
    static void SetUpTestSuite() { peer_ = new sessiontest::WebPeer(); }
    static void TearDownTestSuite() {
        delete peer_;
        peer_ = nullptr;
    }
    void SetUp() override {
        UiFixture::SetUp();
        static const ddztest::ScratchDir writable("ddz_update_settings");
        eng::FileUtils::getInstance().setWritablePath(writable.path());
        ASSERT_GT(peer().port(), 0) << "the test web service did not start";
        peer().reset();
        java = std::make_unique<TestJava>(data.path());
        JniUtils_setJavaCaller(java.get());
        CUpdateLayer::setRetryPause(0);
        host = runRoot(Host::create());
    }
    void TearDown() override {
        steps(2);
        JniUtils_setJavaCaller(nullptr);
        for (const char* key : {jside::DesktopJavaSide::kCopyResult, jside::DesktopJavaSide::kPatchResult,
                                jside::DesktopJavaSide::kInstallResult})
            eng::UserDefault::getInstance().deleteValueForKey(key);
        UiFixture::TearDown();
        eng::MainThreadQueue::shared().runPending();
        CUpdateLayer::setRetryPause(0.5);
    }

    static sessiontest::WebPeer& peer() { return *peer_; }
    std::string address(const std::string& path) const { return peer_->address() + path; }
    int hits(const std::string& path) {
        const std::string reply = peer().command("{\"cmd\": \"hits\", \"path\": \"" + path + "\"}");
        const auto at = reply.find(':');
        return at == std::string::npos ? -1 : std::atoi(reply.c_str() + at + 1);
    }
    std::string directory() const { return data.path() + "/common/" + kPackageName + "/"; }

    CUpdateLayer* open(bool strong, bool canDiff, const std::string& self, const std::string& diff,
                       const std::string& md5) {
        CUpdateLayer* layer = CUpdateLayer::create(strong, canDiff, self, diff, "log", md5, host);
        if (!layer) return nullptr;
        host->AddTopLayer(layer, CTopLayer::kEntrancePop, nullptr, true);
        steps(30);  // past the entrance
        return layer;
    }

    // The must-answer dialog on the updater, or null.
    static InfoDialog* dialogOn(CTopLayer* layer) {
        for (CTopLayer* l : layer->getStack())
            if (auto* d = dynamic_cast<InfoDialog*>(l)) return d;
        return nullptr;
    }
    static std::string dialogText(CTopLayer* layer) {
        InfoDialog* d = dialogOn(layer);
        auto* label = d ? dynamic_cast<eng::LabelTTF*>(d->getContent()) : nullptr;
        return label ? label->getString() : std::string();
    }
    static const char* kindKey(int kind) {
        static const char* const keys[] = {"UPDATE_ERROR_INFO_FAILURE",
                                           "UPDATE_ERRORCONTENT_STORAGELIMITED",
                                           "UPDATE_ERRORCONTENT_DOWNLOADFILENOTFOUND",
                                           "UPDATE_ERRORCONTENT_OFFICIALAPKERROR",
                                           "UPDATE_ERRORCONTENT_PATCHRENAMEERROR",
                                           "UPDATE_ERRORCONTENT_PATCHFAILED",
                                           "UPDATE_ERRORCONTENT_RECOMMENDERAPKERROR"};
        return keys[kind];
    }
    static std::string kindText(int kind) { return StringUtils::getStringByKey(kindKey(kind)); }

    // Steps frames (a little real time apart, for the download thread) until the updater rests: no run,
    // no patch awaited, its download button back. Every notice shown on the way is kept. False on time-out.
    bool settle(CUpdateLayer* layer, int timeoutMs = 20000) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            steps(1);
            const std::string notice = layer->getNoticeText();
            if (!notice.empty() && (notices.empty() || notices.back() != notice)) notices.push_back(notice);
            if (!layer->isDownloading() && layer->downloadButton()->isVisible()) return true;
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    bool sawNotice(int kind) const {
        for (const std::string& n : notices)
            if (n == kindText(kind)) return true;
        return false;
    }
    // Steps frames until the condition holds; false on time-out.
    bool stepUntil(const std::function<bool()>& done, int timeoutMs = 10000) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            steps(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    void tapItem(eng::MenuItem* item) {
        tap(item->convertToWorldSpace(
            eng::Point(item->getContentSize().width / 2, item->getContentSize().height / 2)));
    }

    static sessiontest::WebPeer* peer_;
    ddztest::ScratchDir data{"ddz_update_data"};
    std::unique_ptr<TestJava> java;
    Host* host = nullptr;
    std::vector<std::string> notices;
};

inline sessiontest::WebPeer* UpdateFixture::peer_ = nullptr;

}  // namespace updatetest
