// The login dialog against the test web service: login then entering the game, the code demand and
// its picture, the failures, refused replies, one-key registration and the way to the reset.
#include <sys/stat.h>

#include "engine/base/Log.h"
#include "game/lobby/LostPwdLayer.h"
#include "game/lobby/SignupFinishLayer.h"
#include "game/ui/widgets/MyMenuItemSprite.h"
#include "tests/lobby/LoginTestKit.h"

namespace logintest {
namespace {

using LoginReplies = LoginFixture;
// Drives the login dialog by typing into its boxes and tapping its nodes, lets frames run until
// the requests are answered, then compares what the screen shows, what the listener heard and what
// the web service was asked. Replies are scripted by request path on the peer, and its request log
// is read back as text. The tests that walk a table keep one dialog open over all rows, so each
// row first has to clear the toast, message and flag the row before it left behind. Tests that
// need a fresh dialog in each pass close the old one and let its exit finish.
const std::string::size_type npos = std::string::npos;

// S_ISREG is looked at after stat has succeeded, so info is filled by then. A folder of that name
// does not count as the file.
bool fileExists(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Typed text goes into the query percent-encoded; the enter-the-game query carries the login
// reply's account sign (not the session ticket); the dialog has closed when the hall hears of it.
TEST_F(LoginReplies, ALoginEntersTheGameWithTheAccountSignAndClosesBeforeTheListener) {
    LoginLayer* dialog = openDialog();
    enter(dialog->getNameBox(), "张三&x");
    enter(dialog->getPasswordBox(), "p@ss w+rd");
    tapNode(dialog->getLoginButton());
    // Login takes two requests in a row, so the wait is for the listener, which hears at the end
    // of both. Comparing the whole list of calls next also shows that it heard exactly once.
    ASSERT_TRUE(waitFor([&] { return !listener.calls.empty(); }));
    EXPECT_EQ(listener.calls, std::vector<std::string>{"success"});
    EXPECT_TRUE(listener.dialogClosingAtSuccess);

    const std::string log = requests();
    // The ampersand of the name goes out as %26, so "x" stays part of username instead of starting
    // a new parameter. In the password @ becomes %40, the space %20 and the plus %2B, which keeps
    // space and plus apart.
    EXPECT_NE(log.find("/LogIn/LogInByMobileNew?username=%E5%BC%A0%E4%B8%89%26x&pwd=p%40ss%20w%2Brd&vcode=&"
                       "channelID="),
              npos)
        << log;
    EXPECT_NE(log.find("/User/EnterGameByMobile?accountSign=acct-sign-8001%2B%2F%3D"), npos) << log;
    // Compares the places of the first hits. The expectation above has to hold too: a missing
    // second request would give npos, the largest value, and pass here.
    EXPECT_LT(log.find("/LogIn/"), log.find("/User/EnterGameByMobile"));

    Global* g = Global::instance();
    EXPECT_TRUE(g->IsLogin());
    EXPECT_EQ(g->UserInfo->UserID, 1001);
    // Two different signs are kept: Ticket comes from the enter-the-game reply, AccountInfo->Sign
    // from the login reply. Both are stored as received, without the percent-encoding used in the
    // query.
    EXPECT_EQ(g->Ticket, "ticket-abc+/=");
    EXPECT_EQ(g->AccountInfo->AccountName, "张三&x");
    EXPECT_EQ(g->AccountInfo->Sign, "acct-sign-8001+/=");
    EXPECT_EQ(g->AccountInfo->AccountID, 8001);
    EXPECT_TRUE(eng::UserDefault::getInstance().getBoolForKey("ExistsReg"));

    _tagUSERLIST_USER20 list[UserData::kMaxUsers];
    int count = 0;
    UserData::getUserList(count, list);
    ASSERT_EQ(count, 1);
    EXPECT_STREQ(list[0].name, "张三&x");
    EXPECT_STREQ(list[0].password, "p@ss w+rd");
    // At the listener's call the dialog is closing but may still be on the stack; half a second
    // lets it leave.
    advance(0.5f);
    EXPECT_TRUE(root->getStack().empty());
}

// The name has 16 characters but takes 48 bytes in UTF-8, three for each. The login goes through
// with it, while the stored list keeps its one older entry: the long name is left out, not cut
// short.
TEST_F(LoginReplies, ANameTooLongForTheAccountsRecordLogsInButIsNotRemembered) {
    remember({{"older", "pw-older"}});
    LoginLayer* dialog = openDialog();
    // Empties the box so that the text read back below is the typed name alone.
    clear(dialog->getNameBox());
    const std::string wide16 = "一二三四五六七八九十甲乙丙丁戊己";
    // Capturing starts before the login, as the message looked for at the end is written during
    // it.
    eng::LogCapture log;
    enter(dialog->getNameBox(), wide16);
    EXPECT_EQ(dialog->getNameBox()->getText(), wide16);  // the box takes 16 characters
    enter(dialog->getPasswordBox(), "secret1");
    tapNode(dialog->getLoginButton());
    ASSERT_TRUE(waitFor([&] { return !listener.calls.empty(); }));
    EXPECT_EQ(listener.calls, std::vector<std::string>{"success"});
    EXPECT_EQ(rememberedNames(), std::vector<std::string>{"older"});
    EXPECT_TRUE(log.contains("the account is not remembered"));
}

TEST_F(LoginReplies, ACodeDemandSwitchesToVerifyModeAndTheCodeGoesWithTheNextLogin) {
    // With "times" at 1 the demand answers one login; the second login, at the end of the test,
    // gets the normal reply and succeeds.
    peer->script("/LogIn/LogInByMobileNew", "\"mode\": \"code\", \"times\": 1");
    LoginLayer* dialog = openDialog();
    const eng::Point b = dialog->getBoard()->getPosition();
    // Taken before the mode changes, because verify mode moves the button: from 100 below the
    // board's position to 140 below it.
    const eng::Point loginAt = dialog->getLoginButton()->getPosition();
    EXPECT_EQ(loginAt, b + eng::Point(0, -100));
    EXPECT_TRUE(dialog->getSplit()->isVisible());
    EXPECT_EQ(dialog->getVerifyBox(), nullptr);

    enter(dialog->getNameBox(), "bert");
    enter(dialog->getPasswordBox(), "pw-bert");
    tapNode(dialog->getLoginButton());
    // The picture does not exist before verify mode, so the pointer is tested first. Its one child
    // is the fetched image, and the waiting layer must be gone as well before the layout is looked
    // at and the dialog touched.
    ASSERT_TRUE(waitFor([&] {
        return dialog->getVerifyPicture() && dialog->getVerifyPicture()->getChildrenCount() == 1 &&
               !dialog->getWaitingLayer()->isVisible();
    }));
    EXPECT_TRUE(dialog->isVerifyMode());
    EXPECT_EQ(dialogTextOn(dialog), "登录失败verification code needed");
    EXPECT_TRUE(listener.calls.empty());

    // The layout of verify mode.
    eng::EditBox* code = dialog->getVerifyBox();
    ASSERT_NE(code, nullptr);
    EXPECT_EQ(code->getTag(), LoginLayer::kTagVerifyBox);
    EXPECT_EQ(code->getPosition(), b + eng::Point(-230, -100));
    EXPECT_EQ(code->getContentSize(), eng::Size(200, 80));
    EXPECT_EQ(code->displayedText(), "请输入验证码");
    EXPECT_EQ(dialog->getLoginButton()->getPosition(), loginAt + eng::Point(0, -40));
    EXPECT_FALSE(dialog->getSplit()->isVisible());
    eng::Sprite* picture = dialog->getVerifyPicture();
    // Measured from the board this is (20, -100), as the box stands at -230 and the picture 250 to
    // its right.
    EXPECT_EQ(picture->getPosition(), code->getPosition() + eng::Point(250, 0));
    EXPECT_EQ(picture->getContentSize(), eng::Size(160, 60));
    EXPECT_FLOAT_EQ(picture->getScale(), 1.55f);
    // Asked by the account name alone, and kept in the shared folder's temp folder.
    EXPECT_NE(requests().find("/Login/GetVeryfyImage?username=bert\""), npos);
    EXPECT_TRUE(fileExists(device.commonDir + "/temp/VeryfyImage.png"));

    // The dialog's OK closes the message; a touch on the picture fetches a new one.
    auto* message = dynamic_cast<InfoDialog*>(dialog->getChildByTag(ui::kTagMustDialog));
    // The cast gives null when no message is up or the child is of another type, so the test stops
    // here before using it.
    ASSERT_NE(message, nullptr);
    tapNode(message->MenuItem(InfoDialog::kTagOk));
    advance(0.5f);
    tapNode(picture);
    // The count runs on from the first fetch, so 2 means one by the code demand and one by the
    // touch. One child again means that the new image replaced the old one instead of being added
    // to it.
    ASSERT_TRUE(
        waitFor([&] { return hits("/Login/GetVeryfyImage") == 2 && picture->getChildrenCount() == 1; }));
    ASSERT_TRUE(waitFor([&] { return !dialog->getWaitingLayer()->isVisible(); }));

    // At most four characters are taken and sent with the login.
    enter(code, "12345");
    // The fifth digit is dropped, and the login below must send vcode=1234.
    EXPECT_EQ(code->getText(), "1234");
    tapNode(dialog->getLoginButton());
    ASSERT_TRUE(waitFor([&] { return !listener.calls.empty(); }));
    EXPECT_NE(requests().find("username=bert&pwd=pw-bert&vcode=1234&"), npos);
    EXPECT_EQ(listener.calls, std::vector<std::string>{"success"});
}

// ShowVerify may be called on a dialog that is not yet on the stack or on one that is. Both orders
// must end in the same state: verify mode, name and stored password filled in, picture fetched.
TEST_F(LoginReplies, TheHallsCodeDemandOpensVerifyModeWithTheName) {
    // Two accounts are stored, so filling in the password means finding the entry of the name
    // given to ShowVerify.
    remember({{"dora", "pw-dora"}, {"guest0001", "k07919q"}});
    for (bool beforeStacking : {true, false}) {
        SCOPED_TRACE(beforeStacking ? "before stacking" : "after stacking");
        // Forgets the requests of the pass before, so the picture request found below belongs to
        // this one.
        peer->reset();
        LoginLayer* dialog = LoginLayer::create(&listener);
        if (beforeStacking) dialog->ShowVerify("guest0001");
        root->AddTopLayer(dialog, CTopLayer::kEntrancePop, nullptr, true);
        if (!beforeStacking) dialog->ShowVerify("guest0001");
        ASSERT_TRUE(waitFor([&] { return dialog->getVerifyPicture()->getChildrenCount() == 1; }));
        EXPECT_TRUE(dialog->isVerifyMode());
        EXPECT_EQ(dialog->getNameBox()->getText(), "guest0001");
        EXPECT_EQ(dialog->getPasswordBox()->getText(), "k07919q");
        EXPECT_NE(requests().find("/Login/GetVeryfyImage?username=guest0001\""), npos);
        EXPECT_FALSE(dialog->getSplit()->isVisible());
        // No login failed in this dialog, so unlike a demand in reply to its own login no message
        // is shown.
        EXPECT_EQ(dialogTextOn(dialog), "");
        // The layer must be off the stack before the next pass adds its own.
        dialog->CloseLayer();
        advance(0.5f);
    }
}

TEST_F(LoginReplies, FailedLoginsShowTheirToastOrDialogAndTheDialogStays) {
    // In each row exactly one of toast and dialog is filled, as a failure shows itself in one
    // place. The rows that script a message expect it in the dialog straight after 登录失败; the
    // others expect the bare toast.
    const struct {
        const char* script;
        const char* toast;
        const char* dialog;
    } cases[] = {
        {"\"mode\": \"garbage\"", "登录失败", ""},
        {"\"mode\": \"empty\"", "登录失败", ""},
        {"\"mode\": \"fail\", \"msgno\": -1", "登录失败", ""},
        {"\"mode\": \"fail\", \"msgno\": 7, \"message\": \"服务器忙\"", "", "登录失败服务器忙"},
        {"\"mode\": \"ticket\", \"message\": \"x\"", "", "登录失败x"},
        // A reply without the account sign, or with a field of the wrong type, is a failed login.
        {"\"data\": {\"AccountID\": 9, \"SourceUserID\": 9, \"AccountName\": \"bert\", \"LoginIP\": \"\"}",
         "登录失败", ""},
        {"\"data\": {\"AccountID\": 9, \"SourceUserID\": 9, \"AccountName\": \"bert\", \"Sign\": \"\", "
         "\"LoginIP\": \"\"}",
         "登录失败", ""},
        {"\"data\": {\"AccountID\": \"x\", \"SourceUserID\": 9, \"AccountName\": \"bert\", \"Sign\": \"s\", "
         "\"LoginIP\": \"\"}",
         "登录失败", ""},
        {"\"data\": [1, 2]", "登录失败", ""},
    };
    LoginLayer* dialog = openDialog();
    enter(dialog->getNameBox(), "bert");
    enter(dialog->getPasswordBox(), "pw-bert");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        // Comes before the script is set, so that the new reply stays in force and the request log
        // covers this row alone.
        peer->reset();
        peer->script("/LogIn/LogInByMobileNew", c.script);
        // Put back in each row, so that finding it true below proves that this failed login set
        // it.
        eng::UserDefault::getInstance().setBoolForKey("ExistsReg", false);
        Toast::dismiss(dialog);
        tapNode(dialog->getLoginButton());
        ASSERT_TRUE(idle());
        steps(1);
        EXPECT_EQ(toastOn(dialog), c.toast);
        EXPECT_EQ(dialogTextOn(dialog), c.dialog);
        EXPECT_TRUE(eng::UserDefault::getInstance().getBoolForKey("ExistsReg"));
        EXPECT_EQ(requests().find("/User/EnterGameByMobile"), npos);
        EXPECT_TRUE(rememberedNames().empty());
        EXPECT_TRUE(listener.calls.empty());
        EXPECT_FALSE(dialog->isVerifyMode());
        EXPECT_FALSE(dialog->isClosing());
        // A refused reply leaves nothing behind. The row with AccountID "x" does carry the sign
        // "s", yet that must not be stored either.
        EXPECT_EQ(Global::instance()->AccountInfo->Sign, "");
        // Rows that end in a message leave it over the dialog; it is closed so that the next row's
        // tap reaches the login button.
        if (auto* message = dynamic_cast<InfoDialog*>(dialog->getChildByTag(ui::kTagMustDialog))) {
            tapNode(message->MenuItem(InfoDialog::kTagOk));
            advance(0.5f);
        }
    }
}

// The login itself succeeds here and the second request fails. Neither Logined nor Ticket may be
// set by then, and a UserID of 0 counts as missing just as an absent one does.
TEST_F(LoginReplies, AnEnterTheGameReplyWithoutSignOrUserIdIsAFailedLogin) {
    const struct {
        const char* script;
        const char* toast;
        const char* dialog;
    } cases[] = {
        {"\"data\": {\"UserID\": 1001, \"NickName\": \"n\"}", "登录失败", ""},
        {"\"data\": {\"Sign\": \"tk\", \"NickName\": \"n\"}", "登录失败", ""},
        {"\"data\": {\"Sign\": \"tk\", \"UserID\": 0}", "登录失败", ""},
        {"\"data\": {\"Sign\": 5, \"UserID\": 1001}", "登录失败", ""},
        {"\"mode\": \"garbage\"", "登录失败", ""},
        {"\"mode\": \"fail\", \"message\": \"维护中\"", "", "登录失败维护中"},
    };
    LoginLayer* dialog = openDialog();
    enter(dialog->getNameBox(), "bert");
    enter(dialog->getPasswordBox(), "pw-bert");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        peer->script("/User/EnterGameByMobile", c.script);
        Toast::dismiss(dialog);
        tapNode(dialog->getLoginButton());
        // Waiting for the second request first keeps a quiet moment between the two from ending
        // the row early.
        ASSERT_TRUE(waitFor([&] { return hits("/User/EnterGameByMobile") > 0; }));
        ASSERT_TRUE(idle());
        steps(1);
        EXPECT_EQ(toastOn(dialog), c.toast);
        EXPECT_EQ(dialogTextOn(dialog), c.dialog);
        EXPECT_FALSE(Global::instance()->Logined);
        EXPECT_EQ(Global::instance()->Ticket, "");
        EXPECT_TRUE(listener.calls.empty());
        EXPECT_FALSE(dialog->isClosing());
        // Sets the hit count back to zero, so the next row waits for its own request and not for
        // this one.
        peer->reset();
        if (auto* message = dynamic_cast<InfoDialog*>(dialog->getChildByTag(ui::kTagMustDialog))) {
            tapNode(message->MenuItem(InfoDialog::kTagOk));
            advance(0.5f);
        }
    }
}

// No response at all: the network notification and nothing more. A service that cannot be reached
// answers with a failed response: the notification, then its empty body reads as unreadable.
TEST_F(LoginReplies, WithoutAResponseOnlyTheNetworkFailureIsPosted) {
    for (bool nullResponse : {false, true}) {
        SCOPED_TRACE(nullResponse ? "null response" : "unreachable service");
        // Made in both passes but installed in the null-response pass alone; the other keeps the
        // real transport and points it at a loopback port where no service is expected.
        auto fake = std::make_shared<eng::FakeHttpTransport>();
        if (nullResponse) {
            fake->queueNullResponse("/LogIn/");
            eng::HttpClient::getInstance()->setTransport(fake);
        } else {
            cfg::GameConfig::shared().set("web.service", "http://127.0.0.1:1");
        }
        // Lives for one pass, so its count starts at zero each time and must be listening before
        // the login is sent.
        sessiontest::Recorder posted({"BaseScene::checkNetworkFailureCallback"});
        LoginLayer* dialog = openDialog();
        eng::UserDefault::getInstance().setBoolForKey("ExistsReg", false);
        dialog->getNameBox()->setText("bert");
        dialog->getPasswordBox()->setText("pw-bert");
        tapNode(dialog->getLoginButton());
        ASSERT_TRUE(waitFor([&] { return posted.count("BaseScene::checkNetworkFailureCallback") == 1; }));
        steps(1);
        EXPECT_EQ(toastOn(dialog), nullResponse ? "" : "登录失败");
        EXPECT_EQ(dialogTextOn(dialog), "");
        // The waiting layer has to come down on this path too, or the player could not try again.
        EXPECT_FALSE(dialog->getWaitingLayer()->isVisible());
        EXPECT_TRUE(eng::UserDefault::getInstance().getBoolForKey("ExistsReg"));
        EXPECT_TRUE(listener.calls.empty());
        // The client and the configuration are shared and outlast the pass, so both are put back
        // before the next dialog opens.
        eng::HttpClient::getInstance()->setTransport(nullptr);
        cfg::GameConfig::shared().set("web.service", peer->address());
        dialog->CloseLayer();
        advance(0.5f);
    }
}

TEST_F(LoginReplies, OneKeyRegistrationRemembersTheAccountAndShowsTheSignUpResult) {
    LoginLayer* dialog = openDialog();
    tapNode(dialog->getRegisterButton());
    ASSERT_TRUE(idle());
    auto* result = topLayer<SignupFinishLayer>();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->getType(), SignupFinishLayer::kTypeRegistered);
    EXPECT_EQ(result->getName(), "guest0001");
    EXPECT_EQ(result->getPassword(), "k07919q");
    EXPECT_EQ(root->getStack().size(), 1u);  // it took the dialog's place
    EXPECT_TRUE(eng::UserDefault::getInstance().getBoolForKey("ExistsReg"));
    EXPECT_EQ(Global::instance()->AccountInfo->AccountName, "guest0001");
    _tagUSERLIST_USER20 list[UserData::kMaxUsers];
    int count = 0;
    UserData::getUserList(count, list);
    ASSERT_EQ(count, 1);
    EXPECT_STREQ(list[0].password, "k07919q");
    const std::string log = requests();
    // The device values are encoded like typed text: each colon of wifiID becomes %3A and the
    // space in simSerialNo %20.
    EXPECT_NE(log.find("/Account/OneKeyRegisterNew?wifiID=02%3A00%3A00%3Aaa%3Abb%3Acc&imeiID=860000000000022&"
                       "imsiID=460001234567890&simSerialNo=89860%200001&systemID=sys-login-1&channelID="),
              npos)
        << log;
}

TEST_F(LoginReplies, AFailedRegistrationKeepsTheDialogAndStillMarksTheDevice) {
    // The last row is a complete login-style reply with a sign, and still a failure, since an
    // account without its password could not be remembered or shown to the player.
    const struct {
        const char* script;
        const char* toast;
        const char* dialog;
    } cases[] = {
        {"\"mode\": \"fail\", \"message\": \"太频繁\"", "", "注册失败太频繁"},
        {"\"mode\": \"garbage\"", "注册失败", ""},
        {"\"data\": {\"AccountID\": 1, \"SourceUserID\": 1, \"AccountName\": \"g\", \"Sign\": \"s\", "
         "\"LoginIP\": \"\"}",
         "注册失败", ""},  // no password handed out
    };
    LoginLayer* dialog = openDialog();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        // Nothing is reset between rows; the new script takes the place of the last one for this
        // path.
        peer->script("/Account/OneKeyRegisterNew", c.script);
        eng::UserDefault::getInstance().setBoolForKey("ExistsReg", false);
        Toast::dismiss(dialog);
        tapNode(dialog->getRegisterButton());
        ASSERT_TRUE(idle());
        steps(1);
        EXPECT_EQ(toastOn(dialog), c.toast);
        EXPECT_EQ(dialogTextOn(dialog), c.dialog);
        EXPECT_TRUE(eng::UserDefault::getInstance().getBoolForKey("ExistsReg"));
        // The same dialog is still on top, so no sign-up result has replaced it.
        EXPECT_EQ(root->GetCurTopLayer(), dialog);
        EXPECT_TRUE(rememberedNames().empty());
        if (auto* message = dynamic_cast<InfoDialog*>(dialog->getChildByTag(ui::kTagMustDialog))) {
            tapNode(message->MenuItem(InfoDialog::kTagOk));
            advance(0.5f);
        }
    }
}

TEST_F(LoginReplies, LostPasswordReplacesTheDialogWithTheResetOfTheTypedName) {
    LoginLayer* dialog = openDialog();
    enter(dialog->getNameBox(), "guest0042");
    // Zeroed after the typing, so the count below is that of the one tap.
    sound.presses = 0;
    tapNode(dialog->getLostPwdButton());
    EXPECT_EQ(sound.presses, 1);
    auto* reset = topLayer<LostPwdLayer>();
    ASSERT_NE(reset, nullptr);
    // The typed name is carried over to the reset, while its password box starts empty for the new
    // one.
    EXPECT_EQ(reset->getAccountBox()->getText(), "guest0042");
    EXPECT_EQ(reset->getPasswordBox()->getText(), "");
    EXPECT_EQ(root->getStack().size(), 1u);
    EXPECT_TRUE(root->IsColorLayerVisible());
}

TEST_F(LoginReplies, TheCloseButtonClosesTheDialog) {
    LoginLayer* dialog = openDialog();
    sound.presses = 0;
    // The button is hit by its place, (325, 199) from the board's position, so moving it on the
    // board means changing these numbers.
    tap(dialog->getBoard()->getPosition() + eng::Point(290 + 35, 234 - 35));
    EXPECT_EQ(sound.presses, 1);
    EXPECT_TRUE(dialog->isClosing());
    advance(0.5f);
    EXPECT_TRUE(root->getStack().empty());
}

}  // namespace
}  // namespace logintest
