// Fixture of the login screens' tests: a headless director with the generated sheets, the test web
// service as a peer, the accounts files and the shared folder in a scratch folder, a device, a
// recording listener, and helpers that drive the dialogs by touches and SDL events on stepped frames.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/services/FileUtils.h"
#include "engine/services/HttpClient.h"
#include "engine/services/UserDefault.h"
#include "engine/text/LabelTTF.h"
#include "engine/widgets/EditBox.h"
#include "game/config/GameConfig.h"
#include "game/lobby/LoginLayer.h"
#include "game/lobby/LoginListener.h"
#include "game/platform/ICore.h"
#include "game/platform/ICoreDelegate.h"
#include "game/session/Global.h"
#include "game/session/UserData.h"
#include "game/ui/InfoDialog.h"
#include "game/ui/Toast.h"
#include "game/ui/UiTags.h"
#include "game/ui/widgets/MyMenuItemSprite.h"
#include "game/ui/widgets/VisibleRect.h"
#include "tests/support/ScratchDir.h"
#include "tests/session/SessionTestKit.h"
#include "tests/ui/UiFixture.h"
#include "tests/ui/UiTestLayers.h"

namespace logintest {

// The device ids the registration and the reset send, and the shared folder of the accounts copy
// and the code picture.
class Device : public ICoreDelegate {
public:
    void getSystemIdQK(char* dst) override { put(dst, "qk-sys-1"); }
    void getImeiQK(char* dst) override { put(dst, "860000000000011"); }
    void getSystemId(char* dst) override { put(dst, systemId); }
    void getDeviceId(char*) override {}
    void getLine1Number(char*) override {}
    std::string getMacAddess() override { return "02:00:00:aa:bb:cc"; }
    std::string getImei() override { return "860000000000022"; }
    std::string getImsi() override { return "460001234567890"; }
    std::string getSystemId() override { return systemId; }
    std::string getSimSerialNumber() override { return "89860 0001"; }
    int getUserId() override { return 0; }
    const char* getUserName() override { return ""; }
    const char* getNickName() override { return ""; }
    const char* getTicket() override { return ""; }
    std::string getCommonFilePath() override { return commonDir; }
    std::string getCommonUslPath() override { return ""; }

    std::string systemId = "sys-login-1";
    std::string commonDir;

private:
    static void put(char* dst, const std::string& v) {
        std::memcpy(dst, v.data(), v.size() < 31 ? v.size() : 31);
    }
};

// The hall's side of the dialogs: every call in order, and whether the dialog had closed when the
// success came.
class Listener : public LoginListener {
public:
    void onLogin_Success() override {
        calls.push_back("success");
        dialogClosingAtSuccess = dialog && dialog->isClosing();
    }
    void onLogin_UserPwd(const char* user, const char* password) override {
        calls.push_back(std::string("userpwd:") + user + ":" + password);
    }
    void onLogin_Error() override { calls.push_back("error"); }

    std::vector<std::string> calls;
    LoginLayer* dialog = nullptr;
    bool dialogClosingAtSuccess = false;
};

struct Account {
    const char* name;
    const char* password;  // null: remembered without its password
};

// The settings store keeps the file it first read, so the folder of the whole run outlives every
// test (it goes when the run ends); each test works in a fresh folder inside it.
inline ddztest::ScratchDir& runFolder() {
    static ddztest::ScratchDir folder("ddz_login");
    return folder;
}

class LoginFixture : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        static int cases = 0;
        ASSERT_FALSE(runFolder().path().empty());
        folder = runFolder().file("case" + std::to_string(++cases));
        ::mkdir(folder.c_str(), 0700);
        ::mkdir((folder + "/writable").c_str(), 0700);
        ::mkdir((folder + "/common").c_str(), 0700);
        eng::FileUtils::getInstance().setWritablePath(folder + "/writable");
        device.commonDir = folder + "/common";
        ICore::sharedCore()->init(&device);
        ICore::resetHardId();
        peer = std::make_unique<sessiontest::WebPeer>();
        ASSERT_GT(peer->port(), 0);
        cfg::GameConfig::shared().set("web.service", peer->address());
        eng::UserDefault::getInstance().setBoolForKey("ExistsReg", false);
        Global::instance()->LogOut();
        *Global::instance()->AccountInfo = ::AccountInfo();
        root = runRoot(uitest::Root::create());
        eng::Sprite* bg = eng::Sprite::create("bg.jpg");
        if (bg) {
            bg->setPosition(640, 360);
            root->addChild(bg, -1);
        }
    }
    void TearDown() override {
        // Replies still on their way are delivered (and ignored) before the peer goes.
        waitFor([] { return eng::HttpClient::getInstance()->pendingCount() == 0; });
        steps(2);
        Global::instance()->LogOut();
        ICore::sharedCore()->init(nullptr);
        peer.reset();
        UiFixture::TearDown();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    // Remembered accounts, the first one newest.
    void remember(const std::vector<Account>& accounts) {
        for (auto it = accounts.rbegin(); it != accounts.rend(); ++it)
            UserData::saveUserList(it->name, it->password != nullptr, it->password ? it->password : "");
    }
    std::vector<std::string> rememberedNames() {
        _tagUSERLIST_USER20 list[UserData::kMaxUsers];
        int count = 0;
        UserData::getUserList(count, list);
        std::vector<std::string> names;
        for (int i = 0; i < count; ++i) names.push_back(list[i].name);
        return names;
    }

    // The dialog stacked on the root as the hall stacks it, its entrance run.
    LoginLayer* openDialog() {
        LoginLayer* layer = LoginLayer::create(&listener);
        listener.dialog = layer;
        root->AddTopLayer(layer, CTopLayer::kEntrancePop, nullptr, true);
        advance(0.5f);
        return layer;
    }
    // A stacked layer of the root, opened by replacing another, once its entrance has run.
    template <typename T>
    T* topLayer() {
        advance(1.0f);
        return dynamic_cast<T*>(root->GetCurTopLayer());
    }

    // Steps frames without moving game time until the condition holds (real I/O only, bounded).
    bool waitFor(const std::function<bool()>& done, int timeoutMs = 5000) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            director->step(0);
            struct timespec pause = {0, 2 * 1000 * 1000};
            nanosleep(&pause, nullptr);
        }
        return true;
    }
    bool idle() {
        return waitFor([] { return eng::HttpClient::getInstance()->pendingCount() == 0; });
    }

    static eng::Point centreOf(eng::Node* node) {
        eng::Size s = node->getContentSize();
        return node->convertToWorldSpace(eng::Point(s.width / 2, s.height / 2));
    }
    void tapNode(eng::Node* node) {
        ASSERT_NE(node, nullptr);
        tap(centreOf(node));
    }
    void drag(eng::Point from, eng::Point to) {
        director->injectTouchBegan(0, from);
        director->step(0);
        const int parts = 10;
        for (int i = 1; i <= parts; ++i) {
            director->injectTouchMoved(0, from + (to - from) * (static_cast<float>(i) / parts));
            director->step(1.0f / 60);
        }
        director->injectTouchEnded(0, to);
        director->step(0);
    }
    // Typed as SDL text events, one character each (as an input method commits them).
    void type(const std::string& text) {
        for (std::size_t i = 0; i < text.size();) {
            std::size_t n = 1;
            while (i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80) ++n;
            SDL_Event ev;
            std::memset(&ev, 0, sizeof ev);
            ev.type = SDL_TEXTINPUT;
            std::memcpy(ev.text.text, text.data() + i, n);
            director->handleEvent(ev);
            i += n;
        }
        director->step(0);
    }
    void key(SDL_Keycode code) {
        SDL_Event ev;
        std::memset(&ev, 0, sizeof ev);
        ev.type = SDL_KEYDOWN;
        ev.key.keysym.sym = code;
        director->handleEvent(ev);
        director->step(0);
    }
    // Focuses the box by a touch, types the text and ends with the return key.
    void enter(eng::EditBox* box, const std::string& text) {
        tapNode(box);
        type(text);
        key(SDLK_RETURN);
    }
    // The box cleared by Backspace, as a player would.
    void clear(eng::EditBox* box) {
        tapNode(box);
        while (!box->getText().empty()) key(SDLK_BACKSPACE);
        key(SDLK_RETURN);
    }

    std::string toastOn(eng::Node* parent) {
        auto* toast = dynamic_cast<Toast*>(parent->getChildByTag(ui::kTagToast));
        return toast ? toast->getText() : "";
    }
    std::string dialogTextOn(CTopLayer* layer) {
        auto* dialog = dynamic_cast<InfoDialog*>(layer->getChildByTag(ui::kTagMustDialog));
        auto* label = dialog ? dynamic_cast<eng::LabelTTF*>(dialog->getContent()) : nullptr;
        return label ? label->getString() : "";
    }
    // The request log of the service, as one text.
    std::string requests() { return peer->requests(); }
    int hits(const std::string& path) {
        std::string reply = peer->command("{\"cmd\": \"hits\", \"path\": \"" + path + "\"}");
        std::size_t at = reply.find(':');
        return at == std::string::npos ? -1 : std::atoi(reply.c_str() + at + 1);
    }

    std::string folder;
    Device device;
    std::unique_ptr<sessiontest::WebPeer> peer;
    Listener listener;
    uitest::Root* root = nullptr;
};

}  // namespace logintest
