// The readers of the login services' replies: what each takes, what it refuses and that a refusal
// changes nothing and says why without the secret.
#include <gtest/gtest.h>

#include <string>

#include "engine/base/Log.h"
#include "game/platform/JsonHelp.h"
#include "game/session/AccountService.h"

namespace {

Json::Value parse(const std::string& text) {
    return JsonHelp::instance()->DeserializeObject(text);
}

const char* const kLogin = R"({"AccountID": 8001, "SourceUserID": 8002, "AccountName": "张三", "Sign": "s+/=",
                               "LoginIP": "10.0.0.1"})";

TEST(AccountReplies, LoginAndRegistrationReplies) {
    const std::string longText(account::kMaxReplyText + 1, 'x');
    const struct {
        std::string data;
        bool login, registration;
        const char* logged;  // a part of the refusal's log line
    } cases[] = {
        {kLogin, true, false, "no \"Pwd\""},
        {R"({"AccountID": 1, "SourceUserID": "2", "AccountName": "a", "Sign": "s", "LoginIP": "", "Pwd": "k1q"})",
         true, true, nullptr},
        {R"({"AccountID": 1, "SourceUserID": 2, "AccountName": "a", "LoginIP": ""})", false, false,
         "no \"Sign\""},
        {R"({"AccountID": 1, "SourceUserID": 2, "AccountName": "a", "Sign": "", "LoginIP": ""})", false,
         false, "\"Sign\" is empty"},
        {R"({"AccountID": 1, "SourceUserID": 2, "AccountName": "a", "Sign": null, "LoginIP": ""})", false,
         false, "no \"Sign\""},
        {R"({"AccountID": 1, "SourceUserID": 2, "AccountName": 7, "Sign": "s", "LoginIP": ""})", false, false,
         "\"AccountName\" is not a text"},
        {R"({"AccountID": 1, "SourceUserID": 2, "AccountName": "", "Sign": "s", "LoginIP": ""})", false,
         false, "\"AccountName\" is empty"},
        {R"({"AccountID": 1e12, "SourceUserID": 2, "AccountName": "a", "Sign": "s", "LoginIP": ""})", false,
         false, "\"AccountID\" holds no number"},
        {R"({"SourceUserID": 2, "AccountName": "a", "Sign": "s", "LoginIP": ""})", false, false,
         "\"AccountID\" holds no number"},
        {R"({"AccountID": 1, "SourceUserID": 2, "AccountName": "a", "Sign": "s"})", false, false,
         "no \"LoginIP\""},
        {R"({"AccountID": 1, "SourceUserID": 2, "AccountName": "a", "Sign": "s", "LoginIP": "", "Pwd": ""})",
         true, false, "\"Pwd\" is empty"},
        {R"({"AccountID": 1, "SourceUserID": 2, "AccountName": "a", "Sign": ")" + longText +
             R"(", "LoginIP": ""})",
         false, false, "longer than 255 bytes"},
        {R"({"AccountID": 1, "SourceUserID": 2, "AccountName": "a\u0000b", "Sign": "s", "LoginIP": ""})",
         false, false, "not well-formed"},
        {R"([1, 2])", false, false, "not an object"},
        {"0", false, false, "not an object"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.data);
        const Json::Value data = parse(c.data);
        account::AccountReply login;
        login.AccountName = "before";
        eng::LogCapture log;
        EXPECT_EQ(account::readLoginReply(data, login), c.login);
        if (!c.login) {
            EXPECT_EQ(login.AccountName, "before");  // refused: the record is unchanged
        }
        account::AccountReply registration;
        registration.AccountName = "before";
        EXPECT_EQ(account::readRegistrationReply(data, registration), c.registration);
        if (!c.registration) {
            EXPECT_EQ(registration.AccountName, "before");
        }
        if (c.logged) {
            EXPECT_TRUE(log.contains(c.logged));
        }
        EXPECT_FALSE(log.contains("s+/="));  // a sign is never logged
    }
    account::AccountReply reply;
    ASSERT_TRUE(account::readLoginReply(parse(kLogin), reply));
    EXPECT_EQ(reply.AccountID, 8001);
    EXPECT_EQ(reply.SourceUserID, 8002);
    EXPECT_EQ(reply.AccountName, "张三");
    EXPECT_EQ(reply.Sign, "s+/=");
    EXPECT_EQ(reply.LoginIP, "10.0.0.1");
}

TEST(AccountReplies, UserRecordsNeedASignAndAUser) {
    const struct {
        const char* data;
        bool read;
        const char* logged;
    } cases[] = {
        {R"({"Sign": "tk", "UserID": 1001, "NickName": "n"})", true, nullptr},
        {R"({"Sign": "tk", "UserID": "1001"})", true, nullptr},
        {R"({"UserID": 1001})", false, "no \"Sign\""},
        {R"({"Sign": "", "UserID": 1001})", false, "\"Sign\" is empty"},
        {R"({"Sign": "tk"})", false, "\"UserID\" holds no number"},
        {R"({"Sign": "tk", "UserID": 0})", false, "\"UserID\" is 0"},
        {R"({"Sign": ["tk"], "UserID": 5})", false, "\"Sign\" is not a text"},
        {R"("text")", false, "not an object"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.data);
        account::UserRecord user;
        eng::LogCapture log;
        EXPECT_EQ(account::readUserRecord(parse(c.data), user), c.read);
        if (c.read) {
            EXPECT_EQ(user.Sign, "tk");
            EXPECT_NE(user.UserID, 0);
        } else {
            EXPECT_EQ(user.UserID, 0);
            EXPECT_TRUE(log.contains(c.logged));
        }
    }
}

TEST(AccountReplies, ResetRepliesNeedTheAccountName) {
    const struct {
        const char* data;
        const char* name;  // null: refused
    } cases[] = {
        {R"({"AccountName": "guest0001"})", "guest0001"},
        {R"({"AccountName": ""})", nullptr},
        {R"({"AccountName": 5})", nullptr},
        {R"({})", nullptr},
        {"0", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.data);
        std::string name = "before";
        EXPECT_EQ(account::readResetReply(parse(c.data), name), c.name != nullptr);
        EXPECT_EQ(name, c.name ? c.name : "before");
    }
}

}  // namespace
