// Tests of the settings store: typed round trips, persistence and damaged files.
#include "engine/services/UserDefault.h"

#include <string>

#include <gtest/gtest.h>

#include "engine/services/FileUtils.h"
#include "tests/support/ScratchDir.h"

namespace {

class UserDefaultTest : public ::testing::Test {
protected:
    std::string path() const { return dir.file("settings.txt"); }
    void writeRaw(const std::string& text) {
        ASSERT_TRUE(eng::FileUtils::getInstance().writeFile(path(), text));
    }
    ddztest::ScratchDir dir;
};

TEST_F(UserDefaultTest, TypedValuesSurviveANewStoreOnTheSameFile) {
    std::string anyBytes("a=b\n%\0\xff\xe7\x89\x8c \t", 12);
    {
        eng::UserDefault store(path());
        store.setStringForKey("Ticket", "sign-123");
        store.setStringForKey(anyBytes, anyBytes);
        store.setIntegerForKey("DefaultCoachID_TZ", -42);
        store.setFloatForKey("background_vol", 0.2f);
        store.setDoubleForKey("d", 1.0 / 3.0);
        store.setBoolForKey("ExistsReg", true);
        // no flush: each set is on disk already
    }
    eng::UserDefault store(path());
    EXPECT_EQ(store.getStringForKey("Ticket"), "sign-123");
    EXPECT_EQ(store.getStringForKey(anyBytes), anyBytes);
    EXPECT_EQ(store.getIntegerForKey("DefaultCoachID_TZ"), -42);
    EXPECT_EQ(store.getFloatForKey("background_vol"), 0.2f);
    EXPECT_EQ(store.getDoubleForKey("d"), 1.0 / 3.0);
    EXPECT_TRUE(store.getBoolForKey("ExistsReg"));
    EXPECT_TRUE(store.flush());
}

TEST_F(UserDefaultTest, MissingOrMistypedValuesAnswerTheDefault) {
    eng::UserDefault store(path());
    store.setStringForKey("text", "abc");
    store.setStringForKey("huge", "99999999999999999999");
    EXPECT_EQ(store.getStringForKey("none", "dflt"), "dflt");
    EXPECT_EQ(store.getIntegerForKey("none", 7), 7);
    EXPECT_EQ(store.getIntegerForKey("text", 7), 7);
    EXPECT_EQ(store.getIntegerForKey("huge", 7), 7);
    EXPECT_EQ(store.getFloatForKey("text", 0.5f), 0.5f);
    EXPECT_TRUE(store.getBoolForKey("text", true));
    store.deleteValueForKey("text");
    EXPECT_FALSE(store.hasKey("text"));
    EXPECT_FALSE(eng::UserDefault(path()).hasKey("text"));
}

TEST_F(UserDefaultTest, DamagedFilesAreReadAsFarAsTheyAreSound) {
    struct Case {
        const char* name;
        std::string text;
        bool keepsGood;
    };
    const Case cases[] = {
        {"not ours", std::string("<?xml version=\"1.0\"?>\ngood=1\n"), false},
        {"binary", std::string("\x00\x01\x02\xff", 4), false},
        {"empty", std::string(), false},
        {"bad lines", std::string("# ddz settings 1\nnoequals\nbad=%G1\nbad2=%4\nsp ace=1\ngood=1\n"), true},
        {"truncated", std::string("# ddz settings 1\ngood=1\nhalf=%4"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeRaw(c.text);
        eng::UserDefault store(path());
        EXPECT_EQ(store.getIntegerForKey("good", 0), c.keepsGood ? 1 : 0);
        EXPECT_FALSE(store.hasKey("half"));
        store.setIntegerForKey("after", 5);  // the damaged file is replaced by a sound one
        EXPECT_EQ(eng::UserDefault(path()).getIntegerForKey("after"), 5);
    }
}

TEST_F(UserDefaultTest, UnwritableFileKeepsValuesInMemoryAndFlushReportsIt) {
    eng::UserDefault store(dir.file("missing-folder-is-a-file/settings.txt"));
    ASSERT_TRUE(
        eng::FileUtils::getInstance().writeFile(dir.file("missing-folder-is-a-file"), std::string("f")));
    store.setIntegerForKey("k", 3);
    EXPECT_EQ(store.getIntegerForKey("k"), 3);
    EXPECT_FALSE(store.flush());
}

}  // namespace
