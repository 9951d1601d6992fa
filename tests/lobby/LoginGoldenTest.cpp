// Photographs of the login screens as a player sees them: the login dialog with a name typed in,
// the password reset and the sign-up result. The goldens guard against change; they were looked at
// by eye, which is all that proves them right.
#include "game/lobby/LostPwdLayer.h"
#include "game/lobby/SignupFinishLayer.h"
#include "tests/lobby/LoginTestKit.h"
#include "tests/support/GoldenFrame.h"

namespace logintest {
namespace {

class LoginGolden : public LoginFixture {
protected:
    void expectGolden(const std::string& name) {
        advance(0.5f);
        ddztest::expectGoldenFrame("lobby", name);
    }
};

TEST_F(LoginGolden, TheDialogWithATypedName) {
    LoginLayer* dialog = openDialog();
    enter(dialog->getNameBox(), "玩家abc");
    ASSERT_EQ(dialog->getNameBox()->getText(), "玩家abc");
    expectGolden("login_dialog");
}

TEST_F(LoginGolden, ThePasswordReset) {
    root->AddTopLayer(LostPwdLayer::create(&listener, "guest0001"), CTopLayer::kEntrancePop, nullptr, true);
    expectGolden("password_reset");
}

TEST_F(LoginGolden, TheSignUpResult) {
    root->AddTopLayer(
        SignupFinishLayer::create(SignupFinishLayer::kTypeRegistered, &listener, "guest0001", "k07919q"),
        CTopLayer::kEntrancePop, nullptr, true);
    expectGolden("signup_result");
}

}  // namespace
}  // namespace logintest
