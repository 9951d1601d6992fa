// The password reset against the test web service and the sign-up result it leads to: the local
// check that sends nothing, the query with the device's ids, the result and its confirmation.
#include "game/lobby/LoginWidgets.h"
#include "game/lobby/LostPwdLayer.h"
#include "game/lobby/SignupFinishLayer.h"
#include "tests/lobby/LoginTestKit.h"

namespace logintest {
namespace {

// The tests open a layer on root, drive it with taps, typed text and the back key, and then
// compare what reached the listener, the sound counter and the request text of the test web
// service.
class SignupReset : public LoginFixture {
protected:
    LostPwdLayer* openReset(const char* name) {
        LostPwdLayer* layer = LostPwdLayer::create(&listener, name);
        root->AddTopLayer(layer, CTopLayer::kEntrancePop, nullptr, true);
        // Half a second covers the pop entrance, so the tests tap and type on a layer that has
        // come to rest.
        advance(0.5f);
        return layer;
    }
    // The tap goes to a position, not to a node: 110 points below the centre. Moving the button in
    // the layout makes these taps miss.
    eng::Point resetButton() { return VisibleRect::center() + eng::Point(0, -70 - 40); }
};

TEST_F(SignupReset, APasswordEqualToTheNameIsRefusedAndNothingIsSent) {
    LostPwdLayer* reset = openReset("guest0001");
    EXPECT_EQ(reset->getAccountBox()->getText(), "guest0001");
    enter(reset->getPasswordBox(), "guest0001");
    EXPECT_EQ(toastOn(reset), "密码不能与用户名相同");  // the return key checks already
    // The first toast has to go, or the check after the tap would pass on the old text even if the
    // button had refused nothing.
    Toast::dismiss(reset);
    tap(resetButton());
    EXPECT_EQ(toastOn(reset), "密码不能与用户名相同");
    EXPECT_EQ(eng::HttpClient::getInstance()->pendingCount(), 0u);
    EXPECT_FALSE(reset->getWaitingLayer()->isVisible());
    EXPECT_EQ(requests().find("/Account/"), std::string::npos);
    EXPECT_EQ(root->GetCurTopLayer(), reset);
}

TEST_F(SignupReset, ASuccessfulResetShowsTheResultAndConfirmingLogsInWithTheNewPassword) {
    LostPwdLayer* reset = openReset("guest0001");
    // The ampersand in this password matters: it must be escaped in the query, or it would end the
    // newPwd value early.
    enter(reset->getPasswordBox(), "Fresh&77");
    EXPECT_EQ(toastOn(reset), "");
    tap(resetButton());
    ASSERT_TRUE(idle());
    auto* result = topLayer<SignupFinishLayer>();
    ASSERT_NE(result, nullptr);
    // One layer on the stack means the result has taken the place of the reset layer and does not
    // lie above it.
    EXPECT_EQ(root->getStack().size(), 1u);
    EXPECT_EQ(result->getType(), SignupFinishLayer::kTypeReset);
    EXPECT_EQ(result->getName(), "guest0001");
    EXPECT_EQ(result->getNameLabel()->getString(), "guest0001");
    EXPECT_EQ(result->getPasswordLabel()->getString(), "Fresh&77");
    // The query is matched as one piece, which fixes the order of the parameters and their
    // escaping: a colon as %3A, a space as %20, the ampersand as %26. The quote after systemID
    // shows that no parameter follows it.
    EXPECT_NE(
        requests().find("/Account/UpdatePasswordByOneKeyUser?accountName=guest0001&newPwd=Fresh%2677&"
                        "wifiID=02%3A00%3A00%3Aaa%3Abb%3Acc&imeiID=860000000000022&imsiID=460001234567890&"
                        "simSerialNo=89860%200001&systemID=sys-login-1\""),
        std::string::npos)
        << requests();

    // The result stays until confirmed.
    back();
    // The wait is as long as an exit takes, so a result that had begun to close would be gone by
    // now.
    advance(0.5f);
    EXPECT_EQ(root->GetCurTopLayer(), result);
    EXPECT_FALSE(result->isClosing());
    EXPECT_TRUE(listener.calls.empty());

    // Earlier presses are dropped, so the count of 1 belongs to the confirming tap alone.
    sound.presses = 0;
    tap(VisibleRect::center() + eng::Point(0, -165 - 40));
    EXPECT_EQ(sound.presses, 1);
    EXPECT_TRUE(result->isClosing());
    EXPECT_EQ(listener.calls, std::vector<std::string>{"userpwd:guest0001:Fresh&77"});
    tap(VisibleRect::center() + eng::Point(0, -165 - 40));  // during its exit: no second login
    EXPECT_EQ(listener.calls.size(), 1u);
    advance(0.5f);
    EXPECT_TRUE(root->getStack().empty());
}

TEST_F(SignupReset, AFailedOrRefusedResetShowsTheFailureAndStays) {
    // A failure with its own message, an unreadable body, and two replies that carry data but must
    // still count as failures, the last because it has no AccountName.
    const char* scripts[] = {
        "\"mode\": \"fail\", \"message\": \"no such account\"",
        "\"mode\": \"garbage\"",
        "\"data\": {\"AccountName\": \"\"}",
        "\"data\": {\"Other\": 1}",
    };
    LostPwdLayer* reset = openReset("");
    EXPECT_EQ(reset->getAccountBox()->getText(), "");
    enter(reset->getPasswordBox(), "Fresh&77");
    for (const char* script : scripts) {
        SCOPED_TRACE(script);
        peer->script("/Account/UpdatePasswordByOneKeyUser", script);
        tap(resetButton());
        ASSERT_TRUE(idle());
        steps(1);
        // The text is the same for all four scripts: the service's own message from the first one
        // is not what the player sees.
        EXPECT_EQ(dialogTextOn(reset), "重置密码失败");
        EXPECT_EQ(root->GetCurTopLayer(), reset);
        // The dialog is a child of the reset layer and not a layer on root, which is why the reset
        // is still the top layer.
        auto* message = dynamic_cast<InfoDialog*>(reset->getChildByTag(ui::kTagMustDialog));
        ASSERT_NE(message, nullptr);
        // Each round closes its dialog, so the next one cannot read the text left by the round
        // before.
        tapNode(message->MenuItem(InfoDialog::kTagOk));
        advance(0.5f);
    }
    EXPECT_TRUE(listener.calls.empty());
}

TEST_F(SignupReset, ATouchOutsideTheBoardClosesTheReset) {
    LostPwdLayer* reset = openReset("guest0001");
    // A point 200 below the board's position is still on the board, so this tap must not close
    // anything. It is the counterpart of the tap near the left edge that follows.
    tap(reset->getBoard()->getPosition() + eng::Point(0, -200));
    EXPECT_FALSE(reset->isClosing());
    sound.presses = 0;
    tap(eng::Point(30, 360));
    EXPECT_TRUE(reset->isClosing());
    EXPECT_EQ(sound.presses, 0);
    advance(0.5f);
    EXPECT_TRUE(root->getStack().empty());
}

TEST_F(SignupReset, TheSignUpResultOfARegistrationShowsTheNewAccount) {
    // Built directly, with no reset before it, so the confirmation can only pass on the name and
    // password given here.
    auto* result =
        SignupFinishLayer::create(SignupFinishLayer::kTypeRegistered, &listener, "guest0007", "k55433q");
    root->AddTopLayer(result, CTopLayer::kEntrancePop, nullptr, true);
    advance(0.5f);
    EXPECT_EQ(result->getNameLabel()->getString(), "guest0007");
    EXPECT_EQ(result->getPasswordLabel()->getString(), "k55433q");
    // The name follows its title 88 points to the right.
    EXPECT_EQ(result->getNameLabel()->getPosition(), loginui::boardCentre() + eng::Point(-200 + 88, 40));
    back();
    EXPECT_FALSE(result->isClosing());
    tap(VisibleRect::center() + eng::Point(0, -165 - 40));
    EXPECT_EQ(listener.calls, std::vector<std::string>{"userpwd:guest0007:k55433q"});
}

}  // namespace
}  // namespace logintest
