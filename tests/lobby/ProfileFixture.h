// Fixture of the profile and carousel tests: the hall fixture with the application's scene factory, the
// role information, cups and nickname answers scripted on the fake transport, and helpers to open the
// profile over the hall, run the carousel, step frames and inject touches.
#pragma once

#include <string>

#include "engine/base/Array.h"
#include "game/app/GameDelegate.h"
#include "game/lobby/profile/RoleLayer.h"
#include "game/lobby/profile/RoleSelectScene.h"
#include "game/session/UserManage.h"
#include "tests/lobby/HallFixture.h"

namespace halltest {

class ProfileTest : public HallTest {
protected:
    void SetUp() override {
        HallTest::SetUp();
        IGame::get()->m_pGameDelegate = GameDelegate::instance();
        rolering::resetRing();
    }
    void TearDown() override {
        rolering::resetRing();
        HallTest::TearDown();
    }

    // A successful envelope with the data for the path, answered once.
    void ok(const std::string& path, const std::string& data) {
        http->queueAnswer(200, "{\"Success\":1,\"Data\":" + data + "}", path);
    }
    void fail(const std::string& path, const std::string& message) {
        http->queueAnswer(200, "{\"Success\":-1,\"MsgNo\":7,\"Message\":\"" + message + "\"}", path);
    }
    // The role information the profile asks for on entry.
    void roleInfo(int leftAvatars, int leftNames) {
        ok("/User/GetRoleInfo",
           "{\"ClubID\":3,\"ChallengeCount\":12,\"ClearCount\":5,\"TotalBout\":40,"
           "\"WinRate\":\"52%\",\"LgBout\":9,\"LgWinRate\":\"33%\",\"Price\":1234567,"
           "\"PriceID\":2,\"LeftAvatarCount\":" +
               std::to_string(leftAvatars) + ",\"LeftNameCount\":" + std::to_string(leftNames) + "}");
    }
    // n cups, every other one won.
    void cups(int n) {
        std::string list = "[";
        for (int i = 0; i < n; ++i)
            list += std::string(i ? "," : "") + "{\"CupID\":" + std::to_string(i + 1) + ",\"CupName\":\"杯" +
                    std::to_string(i + 1) +
                    "\",\"CupDetail\":\"联赛冠军奖杯\",\"Count\":" + std::to_string(i % 2) +
                    ",\"Price\":100}";
        ok("/User/GetUserCupList", list + "]");
    }
    // How many requests asked for the text.
    int asked(const std::string& text) const {
        int n = 0;
        for (const auto& r : http->requests()) n += r.url.find(text) != std::string::npos;
        return n;
    }
    // The user as the service has it after login, with the role, level and experience given.
    void user(int avatar, int level = 3, int exp = 50) {
        ::UserInfo* u = Global::instance()->UserInfo.get();
        u->AvatarID = avatar;
        u->NickName = "老玩家";
        u->LevelID = level;
        u->Exp = exp;
        u->Price = 1234567;
        u->PriceID = 2;
    }
    // The hall of a logged-in user with the given role, its day's pop-ups behind it.
    MainScene* hall(int avatar = 2) {
        MainScene* h = enter(0, 3);
        h->CloseAllLayer(true);
        advance(0.5f);
        user(avatar);
        return h;
    }
    // The profile opened by the hall's head picture, its answers arrived.
    RoleLayer* openProfile(MainScene* h) {
        h->MainTopLayerListener_onHead();
        advance(0.5f);
        return topLayer<RoleLayer>(h);
    }
    // The carousel through the application's factory, as the running scene.
    RoleSelectScene* runCarousel() {
        eng::Scene* scene = IGame::get()->m_pGameDelegate->getRoleSelectScene();
        if (!scene) return nullptr;
        director->runWithScene(scene);
        director->step(0);
        return rootOf<RoleSelectScene>(scene);
    }
    // Touches delivered at the next frame, without a frame of their own.
    void press(eng::Point p) { director->injectTouchBegan(0, p); }
    void lift(eng::Point p) { director->injectTouchEnded(0, p); }
    void frames(int n) { steps(n); }
    // Frames until the ring rests (at most the bound); answers how many ran.
    int turnToRest(int bound = 200) {
        int n = 0;
        while (rolering::ring().moveCount != 0 && n < bound) {
            steps(1);
            ++n;
        }
        return n;
    }
};

}  // namespace halltest
