// Tests of the identity facade: the hardware id and the rules for names and passwords typed in.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "engine/base/Ref.h"
#include "engine/services/FileUtils.h"
#include "game/platform/ICore.h"
#include "game/platform/ICoreDelegate.h"
#include "game/platform/StringUtils.h"

namespace {

// Checks the identity facade against a scripted delegate, so the ids and names come from strings
// that each test sets. The fixture loads the real text table once, then resets the kept hardware
// id and installs the fake before each test. That order matters because the core is a shared
// object: an id found by one test would still be kept in the next. The id tests change the fake's
// strings and count how often it is asked. The rule test runs a table of names and passwords and
// compares each verdict and message.
class FakeDelegate : public ICoreDelegate {
public:
    void getSystemIdQK(char*) override {}
    void getImeiQK(char* dst) override {
        ++calls;
        // Copies at most 31 characters and fills the rest of those 31 with zeros. A text of 31 or
        // more gets no terminator here, so byte 31 of the caller's buffer must already be zero.
        std::strncpy(dst, imeiQK.c_str(), 31);
    }
    void getSystemId(char*) override {}
    void getDeviceId(char*) override {}
    void getLine1Number(char*) override {}
    std::string getMacAddess() override {
        ++calls;
        return mac;
    }
    std::string getImei() override { return ""; }
    std::string getImsi() override { return imsi; }
    std::string getSystemId() override { return ""; }
    std::string getSimSerialNumber() override { return sim; }
    int getUserId() override { return 7; }
    const char* getUserName() override { return "tom"; }
    const char* getNickName() override { return "Tom"; }
    const char* getTicket() override { return "sign"; }
    std::string getCommonFilePath() override { return "/c/"; }
    std::string getCommonUslPath() override { return "/c/u"; }

    std::string mac, imeiQK, imsi, sim;
    // Counts the requests for imeiQK and mac only; the getters for imsi and sim leave it
    // unchanged.
    int calls = 0;
};

class Identity : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        eng::FileUtils::getInstance().setSearchPaths({std::string(DDZ_SOURCE_DIR_DEFAULT) + "/assets"});
        // More than 80 entries show that the real table was read. With an empty table the expected
        // messages would be empty as well, and comparing them would prove little.
        ASSERT_GT(StringUtils::sharedStringUtils()->size(), 80u);
    }
    void SetUp() override {
        ICore::resetHardId();
        ICore::sharedCore()->init(&fake_);
    }
    void TearDown() override {
        // The fake is a member of the fixture and dies with it, so the shared core has to let go
        // of its pointer first.
        ICore::sharedCore()->init(nullptr);
        eng::AutoreleasePool::current().drain();
    }
    std::string hardId() {
        // Room for the 31 characters of an id and a terminator. The zero fill keeps the text
        // terminated even when just the 31 characters are written.
        char id[32] = {};
        ICore::sharedCore()->getHardId(id);
        return id;
    }
    FakeDelegate fake_;
};

TEST_F(Identity, HardIdTakesTheFirstAvailableCandidateAndKeepsIt) {
    fake_.mac = "00:11:22:33:44:55";
    fake_.imsi = "460001234567890";
    // An id is 31 characters long: the 17 of the address are padded with 14 zeros.
    EXPECT_EQ(hardId(), "00:11:22:33:44:55" + std::string(14, '0'));
    fake_.mac = "changed";
    EXPECT_EQ(hardId(), "00:11:22:33:44:55" + std::string(14, '0'));
}

TEST_F(Identity, HardIdSkipsAllZeroCandidatesAndRetriesWhileNoneIsThere) {
    fake_.mac = "000000000000";
    fake_.imeiQK = "";
    // The mac is all zeros and the other candidates are empty, so the answer is 31 zeros. This
    // answer must not be kept, or the imsi set below would never be seen.
    EXPECT_EQ(hardId(), std::string(31, '0'));
    const int before = fake_.calls;
    // These 35 digits are longer than an id, so the expected text is their first 31.
    fake_.imsi = "46000123456789012345678901234567890";
    EXPECT_EQ(hardId(), "4600012345678901234567890123456");
    EXPECT_GT(fake_.calls, before);
    // Without the reset the imsi found above would stay. Now imsi and imeiQK are both set, and the
    // expected 13 digits plus 18 zeros show that imeiQK comes first.
    ICore::resetHardId();
    fake_.imeiQK = "8600000000000";
    EXPECT_EQ(hardId(), "8600000000000" + std::string(18, '0'));
}

TEST_F(Identity, ForwardersReachTheProviderAndAnswerEmptyWithoutOne) {
    ICore* core = ICore::sharedCore();
    EXPECT_EQ(core->getUserId(), 7);
    EXPECT_STREQ(core->getTicket(), "sign");
    EXPECT_EQ(core->getCommonUslPath(), "/c/u");
    core->init(nullptr);
    EXPECT_EQ(core->getUserId(), 0);
    EXPECT_STREQ(core->getUserName(), "");
    char id[32] = {};
    core->getImeiQK(id);
    // No id was asked for since the reset in SetUp, so none is kept and the answer falls to 31
    // zeros.
    core->getHardId(id);
    EXPECT_EQ(std::string(id), std::string(31, '0'));
}

// Each value selects one method of the core in the switch below. Failure texts show it as a
// number, from 0 for Nick to 4 for Password.
enum Check { Nick, Login, LoginPwd, SignUp, Password };

struct RuleCase {
    Check check;
    std::string first;   // GBK form (or the user name's GBK form for passwords)
    std::string second;  // as typed
    const char* key;     // null = valid; "len" = the formatted length text
};

TEST_F(Identity, NameAndPasswordRules) {
    // Both texts are written out, limits included, so they also check the formatting. Lengths
    // count GBK bytes: 中国 has 4 and passes as a nickname, while abc has 3 and gets this text.
    const std::string lenName = "长度应为4到16个字符（一个汉字算两个字符）";
    const std::string lenPwd = "密码长度应为6到16个字符";
    // The rows also fix the order of the checks. Password 12345 is part of the name tom12345, but
    // with 5 characters it gets the length text first, while m12345 has 6 and gets
    // Pwd_In_UserName. Login accepts the single letter a, where SignUp refuses abc as too short.
    const RuleCase cases[] = {
        {Nick, "", "", "NickName_Empty"},
        {Nick, "abc", "abc", "len"},
        {Nick, "\xD6\xD0\xB9\xFA", "中国", nullptr},
        {Nick, "\xD6\xD0\xB9\xFA ", "中国 ", "NickName_Check"},
        {Nick, "ab%cd", "ab%cd", "NickName_Check"},
        {Nick, std::string(17, 'a'), std::string(17, 'a'), "len"},
        {Login, "", "", "UserName_Empty"},
        {Login, "a'b", "a'b", "UserName_Check"},
        {Login, "a", "a", nullptr},
        {LoginPwd, "", "", "Login_Pwd_Enpty"},
        {LoginPwd, "x", "x", nullptr},
        {SignUp, "_abcd", "_abcd", "UserName_Underline_Limit"},
        {SignUp, "abcd_", "abcd_", "UserName_Underline_Limit"},
        {SignUp, "ab cd", "ab cd", "UserName_Check"},
        {SignUp, "abc", "abc", "len"},
        {SignUp, "ab\tcd", "ab\tcd", "UserName_Check"},
        {SignUp,
         "ab\xA3\xDF"
         "cd",
         "ab＿cd", "UserName_Check"},
        {SignUp,
         "ab\xA1\xA1"
         "cd",
         "ab　cd", "UserName_Check"},
        // The bytes A1 A1 across two characters (a trail byte, then a lead byte) are no space.
        {SignUp, "\xB0\xA1\xA1\xA2", "啊。", nullptr},
        // A two-byte character whose trail byte is 0x5F does not end with an underline.
        {SignUp, "ab\x81\x5F", "ab乥", nullptr},
        {SignUp, "ab_cd", "ab_cd", nullptr},
        {Password, "tom12345", "12345", "len"},
        {Password, "tom12345", "m12345", "Pwd_In_UserName"},
        {Password, "tom12345", "tom12345", "Pwd_Same_UserName"},
        {Password, "tom", "abcdef", "Pwd_Simple"},
        {Password, "tom", "aaaaaab", "Pwd_Simple"},
        {Password, "tom", "abcabc7", nullptr},
        {Password, "tom", std::string(17, 'x'), "len"},
        {Password,
         "\xD6\xD0\xB9\xFA"
         "abc",
         "中国abc", "Pwd_Same_UserName"},
    };
    ICore* core = ICore::sharedCore();
    for (const RuleCase& c : cases) {
        // A passed check must leave msg alone, so it starts with a marker that would reveal a
        // write.
        const char* msg = "untouched";
        int valid = 0;
        switch (c.check) {
            case Nick:
                valid = core->checkNickName(c.first.c_str(), c.second.c_str(), msg);
                break;
            case Login:
                valid = core->checkLoginName(c.first.c_str(), c.second.c_str(), msg);
                break;
            case LoginPwd:
                valid = core->checkLoginPwd(c.first.c_str(), c.second.c_str(), msg);
                break;
            case SignUp:
                valid = core->checkSignUpName(c.first.c_str(), c.second.c_str(), msg);
                break;
            case Password:
                valid = core->checkPassword(c.first.c_str(), c.second.c_str(), msg);
                break;
        }
        const std::string what = std::to_string(c.check) + " '" + c.second + "'";
        if (!c.key) {
            EXPECT_EQ(valid, 1) << what << " " << msg;
            EXPECT_STREQ(msg, "untouched") << what;
            // Valid rows stop here because the code below builds a std::string from key, which
            // must not be null.
            continue;
        }
        EXPECT_EQ(valid, 0) << what;
        const std::string expected = std::string(c.key) == "len" ? (c.check == Password ? lenPwd : lenName)
                                                                 : StringUtils::getStringByKey(c.key);
        EXPECT_EQ(std::string(msg), expected) << what;
    }
}

}  // namespace
