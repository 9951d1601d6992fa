// Tests of the text table and the configuration file, over fixture files and the shipped assets.
#include <cstdlib>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/services/FileUtils.h"
#include "game/platform/MConfig.h"
#include "game/platform/StringUtils.h"
#include "tests/support/ScratchDir.h"

namespace {

// Checks the text table and the configuration reader on small files written by the tests, then on
// the shipped assets. The fixture makes a scratch directory the search path, so names such as
// t.xml and mconfig.json resolve there, and clears the path afterwards because FileUtils is
// shared. A test has to write its file before it builds an MConfig, which reads the file while it
// is constructed. The last test does without the fixture and holds the real strings.xml against a
// fixed list of keys and formats.
class Files : public ::testing::Test {
protected:
    void SetUp() override {
        // With an empty path, write() would aim at the root directory, since it joins dir_, a
        // slash and the name.
        ASSERT_FALSE(scratch_.path().empty());
        dir_ = scratch_.path();
        eng::FileUtils::getInstance().setSearchPaths({dir_});
    }
    void TearDown() override { eng::FileUtils::getInstance().setSearchPaths({}); }
    void write(const std::string& name, const std::string& text) {
        // Binary mode keeps the bytes as given. The temporary stream closes at the end of the
        // statement, so the file is complete before a reader opens it.
        std::ofstream(dir_ + "/" + name, std::ios::binary) << text;
    }
    ddztest::ScratchDir scratch_;
    std::string dir_;
};

TEST_F(Files, TextTableRules) {
    write("t.xml",
          "<?xml version=\"1.0\"?>\n<anything>\n"
          "  <string name=\"A\">first</string>\n"
          "  <string name=\"A\">second</string>\n"
          "  <string name=\"Empty\"></string>\n"
          "  <other name=\"B\">not a string</other>\n"
          "  <string>no name</string>\n"
          "  <string name=\"Ent\">a &amp; b &lt;c&gt;</string>\n"
          "  <string name=\"Space\">  two  spaces  </string>\n"
          "  <string name=\"Fmt\">%d到%d</string>\n"
          "</anything>\n");
    StringUtils table;
    table.loadString("t.xml");
    // A is defined twice, and the first text wins over the later one.
    EXPECT_STREQ(table.valueForKey("A", "-"), "first");
    // An entry with no text cannot be told from a missing key: both give the fallback.
    EXPECT_STREQ(table.valueForKey("Empty", "-"), "-");
    EXPECT_STREQ(table.valueForKey("B", "-"), "-");
    EXPECT_STREQ(table.valueForKey("Ent", "-"), "a & b <c>");
    EXPECT_STREQ(table.valueForKey("Space", "-"), "  two  spaces  ");
    EXPECT_STREQ(table.valueForKey("Fmt", "-"), "%d到%d");
    // Keys are case-sensitive, so a does not find A.
    EXPECT_STREQ(table.valueForKey("a", "-"), "-");
    // A, Ent, Space and Fmt are counted. The second A, the empty text, the element with another
    // tag and the string without a name add nothing.
    EXPECT_EQ(table.size(), 4u);
}

TEST_F(Files, MissingOrBrokenTextFileGivesAnEmptyTable) {
    // The closing resources tag is left out. The entry A is complete, but a document that is not
    // well formed must contribute nothing, not even the part before the break.
    write("broken.xml", "<resources><string name=\"A\">x</string>");
    StringUtils table;
    table.loadString("missing.xml");
    table.loadString("broken.xml");
    table.loadString(nullptr);
    // One table took all three loads, so none of them may have added an entry.
    EXPECT_EQ(table.size(), 0u);
    EXPECT_STREQ(table.valueForKey("A", ""), "");
}

TEST_F(Files, SharedTableAnswersEmptyForUnknownKeys) {
    // No strings.xml on the search path: every key answers "" and never null.
    EXPECT_STREQ(StringUtils::getStringByKey("Login_Failure"), "");
    EXPECT_STREQ(StringUtils::getStringByKey(nullptr), "");
}

// One text for mconfig.json and the values expected after reading it; what names the row in
// failure messages.
struct ConfigCase {
    const char* what;
    const char* json;
    const char* version;
    int checkTicket;
    int checkMail;
};

TEST_F(Files, ConfigurationCases) {
    // CheckTicket falls back to 120 in each row that does not set it. CheckNoReadMailCount has two
    // fallbacks: 60 when MainScenePoll is missing or 0 or the file cannot be used, and 300 when
    // MainScenePoll is there without the entry, as with {} or "x".
    const ConfigCase cases[] = {
        {"full", R"({"Version":"2.1","MainScenePoll":{"CheckTicket":30,"CheckNoReadMailCount":90}})", "2.1",
         30, 90},
        {"empty poll", R"({"Version":"2","MainScenePoll":{}})", "2", 120, 300},
        {"no poll", R"({"Version":"3"})", "3", 120, 60},
        {"poll zero", R"({"MainScenePoll":0})", "", 120, 60},
        {"poll not an object", R"({"MainScenePoll":"x"})", "", 120, 300},
        {"not an object", "[1,2]", "", 120, 60},
        {"comments refused", "// c\n{\"Version\":\"4\"}", "", 120, 60},
        {"malformed", "{\"Version\":", "", 120, 60},
    };
    for (const ConfigCase& c : cases) {
        // Each row overwrites the same file, so a new MConfig has to be built after it to see the
        // new text.
        write("mconfig.json", c.json);
        MConfig* config = new MConfig();
        EXPECT_EQ(config->Version, c.version) << c.what;
        EXPECT_EQ(config->CheckTicket, c.checkTicket) << c.what;
        EXPECT_EQ(config->CheckNoReadMailCount, c.checkMail) << c.what;
        EXPECT_EQ(config->ChatHost, "") << c.what;
        // The object was made with new and not handed to the autorelease pool, so this one release
        // balances it.
        config->release();
    }
    // The last row's file is still there and has to go, so that the next MConfig finds none. It
    // must then fall back to 120 and 60, like a file without a poll.
    std::remove((dir_ + "/mconfig.json").c_str());
    MConfig* missing = new MConfig();
    EXPECT_EQ(missing->CheckTicket, 120);
    EXPECT_EQ(missing->CheckNoReadMailCount, 60);
    missing->release();
}

TEST(ShippedAssets, EveryKeyTheGameLooksUpHasAText) {
    const char* keys[] = {
        "Check_Ticket_Failure",
        "Club_Add_Failure",
        "Club_Add_Success",
        "Club_Change_Tip",
        "Club_GetList_Failure",
        "Coach_AddCapacity_Failure",
        "Coach_AddCapacity_Success",
        "Coach_AddCapacity_Tip",
        "Coach_Fire_Confirm",
        "Coach_Fire_Failure",
        "Coach_Fire_Success",
        "Coach_GetCapacity_Failure",
        "Coach_Join_Failure",
        "Coach_Power_Failure",
        "Coach_RpDouble",
        "Coach_RpRecover",
        "Coach_UpgradeTalent_Failure",
        "Coach_UpgradeTalent_Success",
        "EnterGameFailure",
        "Enter_CbGame_Failure",
        "Enter_LSGame_Failure",
        "Enter_TZGame_Failure",
        "Game_AddHp_Error",
        "Game_AddHp_Success",
        "Game_CB_Award_ComBowin",
        "Game_CB_Award_RankTip",
        "Game_CB_Award_ReachBout",
        "Game_CB_Award_Tip",
        "Game_CB_Close_Tip",
        "Game_Next_Hp_Low",
        "LoadingIcon_Tip",
        "Login_Failure",
        "Login_Pwd_Enpty",
        "Mail_GetAward_Failure",
        "Mail_GetAward_Success",
        "Mail_GetInfo_Failure",
        "Mail_TeleFee_Error",
        "Mail_TeleFee_Input_Tip",
        "Mail_TeleFee_Input_TipSure",
        "Mail_TeleFee_NoSame",
        "Mail_TeleFee_Tip",
        "Network_NotConnect",
        "NickName_Check",
        "NickName_Edit_Failure",
        "NickName_Edit_Success",
        "NickName_Empty",
        "NickName_Input_Tip",
        "Pwd_In_UserName",
        "Pwd_Len_Limit",
        "Pwd_Same_UserName",
        "Pwd_Simple",
        "Register_Failure",
        "Reset_Pwd_Failure",
        "Reset_Pwd_Tip",
        "Resource_Damaged",
        "Role_Create_Failure",
        "Role_Edit_Failure",
        "Role_Edit_Success",
        "Shop_Buy_Failure",
        "Shop_Buy_Success",
        "Shop_Buy_Tip",
        "Shop_GetList_Failure",
        "Signin_Failure",
        "Signin_GetPlane_Failure",
        "Signin_Remark",
        "Signin_Success",
        "SocketFailure",
        "UPDATE_ERRORCONTENT_DOWNLOADFILENOTFOUND",
        "UPDATE_ERRORCONTENT_OFFICIALAPKERROR",
        "UPDATE_ERRORCONTENT_PATCHFAILED",
        "UPDATE_ERRORCONTENT_PATCHRENAMEERROR",
        "UPDATE_ERRORCONTENT_RECOMMENDERAPKERROR",
        "UPDATE_ERRORCONTENT_STORAGELIMITED",
        "UPDATE_ERRORCONTENT_UNKNOWN",
        "UPDATE_ERROR_INFO_FAILURE",
        "UPDATE_READY_DOWNLOAD",
        "UPDATE_START_DOWNLOAD",
        "UPDATE_START_PATCH",
        "UnExpection_Tip",
        "Update_Strong",
        "Update_Weak",
        "UserName_Check",
        "UserName_Empty",
        "UserName_Len_Limit",
        "UserName_Underline_Limit",
        "Username_Pwd_Tip",
        "Veryfy_Input_Tip",
    };
    // Ties the list to a fixed count, so adding or dropping a key also means changing this number
    // and the table size checked below.
    ASSERT_EQ(sizeof(keys) / sizeof(keys[0]), 87u);
    const char* root = std::getenv("DDZ_SOURCE_DIR");
    // The environment variable takes precedence over the directory compiled in, so the same
    // executable can check another source tree.
    if (!root) root = DDZ_SOURCE_DIR_DEFAULT;
    StringUtils table;
    table.loadString((std::string(root) + "/assets/strings.xml").c_str());
    // The fallback is itself empty, so a missing key and an entry without text both fail here.
    for (const char* key : keys) EXPECT_STRNE(table.valueForKey(key, ""), "") << key;
    // All 87 keys were found and the table holds 87 entries, so it has no text beyond this list.
    EXPECT_EQ(table.size(), 87u);
    // The two length messages are formatted with a minimum and a maximum.
    EXPECT_NE(std::string(table.valueForKey("UserName_Len_Limit", "")).find("%d"), std::string::npos);
    EXPECT_NE(std::string(table.valueForKey("Pwd_Len_Limit", "")).find("%d"), std::string::npos);

    // Texts used as formats carry exactly the conversions their screens pass, in order.
    const std::pair<const char*, const char*> formats[] = {
        {"UserName_Len_Limit", "dd"},
        {"Pwd_Len_Limit", "dd"},
        {"Club_Add_Success", "s"},
        {"Coach_AddCapacity_Tip", "d"},
        {"Coach_Fire_Confirm", "d"},
        {"Coach_RpDouble", "ds"},
        {"Coach_RpRecover", "d"},
        {"Game_AddHp_Success", "d"},
        {"Game_CB_Award_ComBowin", "ds"},
        {"Game_CB_Award_RankTip", "ds"},
        {"Game_CB_Award_ReachBout", "ds"},
        {"Game_CB_Award_Tip", "d"},
        {"Game_CB_Close_Tip", "d"},
        {"Game_Next_Hp_Low", "dd"},
        {"Shop_Buy_Tip", "s"},
        {"Login_Failure", ""},
        {"Signin_Failure", ""},
        {"Network_NotConnect", ""},
    };
    for (const auto& f : formats) {
        std::string conversions;
        for (const char* p = table.valueForKey(f.first, ""); *p; ++p) {
            // Collects the character after each percent sign and steps over it, so "%d x %s" gives
            // "ds". The test of p[1] keeps a percent sign at the very end from moving p past the
            // terminator. Only bare conversions fit the rows: "%5d" would give "5" and "%%" would
            // give "%", and either would fail.
            if (*p == '%' && p[1]) conversions += *++p;
        }
        EXPECT_EQ(conversions, f.second) << f.first;
    }

    // MConfig takes no path and finds its file through the search path, while the table above was
    // loaded by its full name.
    eng::FileUtils::getInstance().setSearchPaths({std::string(root) + "/assets"});
    MConfig* config = new MConfig();
    // A malformed file leaves Version empty, as the configuration rows show, so a value here means
    // that the shipped file was parsed.
    EXPECT_FALSE(config->Version.empty());
    config->release();
    // This test has no fixture to restore the shared search path, so it does so itself.
    eng::FileUtils::getInstance().setSearchPaths({});
}

}  // namespace
