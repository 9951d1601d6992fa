// Tests of the settings store: typed round trips, persistence and damaged files.
#include "engine/services/UserDefault.h"

#include <string>

#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/services/FileUtils.h"
#include "tests/support/ScratchDir.h"

namespace {

// Works on UserDefault through its file: a test writes with one store, or puts raw text in place,
// and then opens another store on the same path to see what really reached the disk. The file is a
// "# ddz settings 1" header followed by key=value lines with % escapes. The tests cover exact
// round trips, defaults for unusable values, files moved aside as ".damaged", and files that
// cannot be written. Each test has its own scratch folder, so no settings carry over.
class UserDefaultTest : public ::testing::Test {
protected:
    std::string path() const { return dir.file("settings.txt"); }
    void writeRaw(const std::string& text) {
        ASSERT_TRUE(eng::FileUtils::getInstance().writeFile(path(), text));
    }
    ddztest::ScratchDir dir;
};

TEST_F(UserDefaultTest, TypedValuesSurviveANewStoreOnTheSameFile) {
    // Mixes the format's own characters (=, newline, %) with a zero byte, bytes above 0x7f and
    // trailing blanks. The length of 12 is needed because the zero byte would otherwise end the
    // string after five.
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
    // Compared exactly, so the text in the file has to carry enough digits to give back the very
    // same double.
    EXPECT_EQ(store.getDoubleForKey("d"), 1.0 / 3.0);
    EXPECT_TRUE(store.getBoolForKey("ExistsReg"));
    EXPECT_TRUE(store.flush());
}

TEST_F(UserDefaultTest, MissingOrMistypedValuesAnswerTheDefault) {
    eng::UserDefault store(path());
    store.setStringForKey("text", "abc");
    // Twenty nines exceed even an unsigned 64-bit integer, so the read below has to answer the
    // default and not a clamped or wrapped number.
    store.setStringForKey("huge", "99999999999999999999");
    EXPECT_EQ(store.getStringForKey("none", "dflt"), "dflt");
    EXPECT_EQ(store.getIntegerForKey("none", 7), 7);
    EXPECT_EQ(store.getIntegerForKey("text", 7), 7);
    EXPECT_EQ(store.getIntegerForKey("huge", 7), 7);
    EXPECT_EQ(store.getFloatForKey("text", 0.5f), 0.5f);
    // "abc" is no boolean, so the default of true comes back; a plain false would hide the
    // mistyped value.
    EXPECT_TRUE(store.getBoolForKey("text", true));
    store.deleteValueForKey("text");
    EXPECT_FALSE(store.hasKey("text"));
    // A new store reads the file again, which shows that the deletion was saved without a flush.
    EXPECT_FALSE(eng::UserDefault(path()).hasKey("text"));
}

TEST_F(UserDefaultTest, DamagedFilesAreReadAsFarAsTheyAreSound) {
    struct Case {
        const char* name;
        std::string text;
        bool keepsGood;
    };
    // The first text has a good=1 line that must be ignored because the header is absent. In "bad
    // lines" the faults are a line without =, the non-hex escape %G1, the cut escape %4 and a
    // blank in a key; good=1 comes last, so reading has to go on past them.
    const Case cases[] = {
        {"not ours", std::string("<?xml version=\"1.0\"?>\ngood=1\n"), false},
        {"binary", std::string("\x00\x01\x02\xff", 4), false},
        {"empty", std::string(), false},
        {"bad lines", std::string("# ddz settings 1\nnoequals\nbad=%G1\nbad2=%4\nsp ace=1\ngood=1\n"), true},
        {"truncated", std::string("# ddz settings 1\ngood=1\nhalf=%4"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one path, so this replaces the file that the previous case left.
        writeRaw(c.text);
        eng::UserDefault store(path());
        EXPECT_EQ(store.getIntegerForKey("good", 0), c.keepsGood ? 1 : 0);
        EXPECT_FALSE(store.hasKey("half"));
        store.setIntegerForKey("after", 5);  // the damaged file is replaced by a sound one
        EXPECT_EQ(eng::UserDefault(path()).getIntegerForKey("after"), 5);
    }
}

// A file edited on another system: CR LF line ends and a last line without any.
TEST_F(UserDefaultTest, CrLfFileIsReadAndRewrittenWithItsValues) {
    // Also holds a blank line and the escape %20, which has to be read as a space.
    writeRaw("# ddz settings 1\r\nHighestScore=500\r\nname=a%20b\r\n\r\nlast=7");
    {
        eng::UserDefault store(path());
        EXPECT_EQ(store.getIntegerForKey("HighestScore"), 500);
        EXPECT_EQ(store.getStringForKey("name"), "a b");
        EXPECT_EQ(store.getIntegerForKey("last"), 7);
        store.setIntegerForKey("HighestScore", 520);
    }
    eng::UserDefault again(path());
    EXPECT_EQ(again.getIntegerForKey("HighestScore"), 520);
    EXPECT_EQ(again.getStringForKey("name"), "a b");
    EXPECT_EQ(again.getIntegerForKey("last"), 7);
    // The rewrite uses LF ends, drops the blank line, escapes the space again and sorts the keys
    // by byte value, which puts last ahead of name.
    EXPECT_EQ(eng::FileUtils::getInstance().getStringFromFile(path()),
              "# ddz settings 1\nHighestScore=520\nlast=7\nname=a%20b\n");
    // CR LF ends do not count as damage, so no copy is set aside.
    EXPECT_FALSE(eng::FileUtils::getInstance().isFileExist(path() + ".damaged"));
}

// A file that cannot be read whole is moved aside before the first write; the log names both files.
TEST_F(UserDefaultTest, DamagedFileIsKeptAsideBeforeAnythingIsWritten) {
    struct Case {
        const char* name;
        std::string text;
        const char* logged;
        std::string rewritten;  // the file right after loading, before any set ("" when none)
    };
    // A bad header or too large a file gives up the whole content, even a readable good=1. The
    // large text is kMaxFileBytes newlines on top of two real lines, so it is over the limit by
    // the length of those lines. Damaged lines under a good header cost only themselves.
    const Case cases[] = {
        {"not ours", "<?xml version=\"1.0\"?>\ngood=1\n", "is not a settings file", ""},
        {"header cut", "# ddz sett", "is not a settings file", ""},
        {"too large", "# ddz settings 1\ngood=1\n" + std::string(eng::UserDefault::kMaxFileBytes, '\n'),
         "is larger than 1 MiB", ""},
        {"damaged lines", "# ddz settings 1\r\nnoequals\r\ngood=1\r\nbad=%G1\r\n", "has damaged lines",
         "# ddz settings 1\ngood=1\n"},
    };
    eng::FileUtils& files = eng::FileUtils::getInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A folder for each case keeps the name ".damaged" free; in a shared one the later cases
        // would get numbered names.
        ddztest::ScratchDir scratch;
        const std::string file = scratch.file("settings.txt");
        ASSERT_TRUE(files.writeFile(file, c.text));
        eng::LogCapture log;
        {
            eng::UserDefault store(file);
            // No value has been set yet, so the checks that follow see what loading alone did to
            // the files.
            EXPECT_FALSE(store.hasKey("x"));
            EXPECT_EQ(files.getStringFromFile(file + ".damaged"), c.text);
            EXPECT_EQ(files.getStringFromFile(file), c.rewritten);
            EXPECT_EQ(log.count(c.logged), 1);
            EXPECT_TRUE(log.contains("kept as " + file + ".damaged"));
            store.setIntegerForKey("after", 5);
        }
        eng::UserDefault again(file);
        EXPECT_EQ(again.getIntegerForKey("after"), 5);
        // good survives only where loading wrote a cleaned file; in the other cases the new store
        // starts empty and answers 0.
        EXPECT_EQ(again.getIntegerForKey("good"), c.rewritten.empty() ? 0 : 1);
        EXPECT_EQ(files.getStringFromFile(file + ".damaged"), c.text);
    }
}

TEST_F(UserDefaultTest, AnEarlierDamagedFileIsNotOverwritten) {
    eng::FileUtils& files = eng::FileUtils::getInstance();
    ASSERT_TRUE(files.writeFile(path() + ".damaged", std::string("first")));
    // Without the header this text is not a settings file, so it has to be moved; ".damaged" is
    // taken and the next name is ".damaged.2".
    writeRaw("second");
    eng::UserDefault store(path());
    store.setIntegerForKey("k", 1);
    EXPECT_EQ(files.getStringFromFile(path() + ".damaged"), "first");
    EXPECT_EQ(files.getStringFromFile(path() + ".damaged.2"), "second");
}

// Nowhere to move the damaged file: it stays as it is and nothing is written over it.
TEST_F(UserDefaultTest, DamagedFileThatCannotBeMovedIsNeverWrittenOver) {
    eng::FileUtils& files = eng::FileUtils::getInstance();
    writeRaw("not ours");
    // Occupies ".damaged" and ".damaged.2" to ".damaged.1000", which leaves the store no free
    // name. The files are empty, so it is their existence that counts.
    for (int n = 1; n <= 1000; ++n)
        ASSERT_TRUE(
            files.writeFile(path() + ".damaged" + (n == 1 ? "" : "." + std::to_string(n)), std::string()));
    eng::LogCapture log;
    eng::UserDefault store(path());
    store.setIntegerForKey("k", 3);
    // The value is still served from memory, while flush() tells that it did not reach the disk.
    EXPECT_EQ(store.getIntegerForKey("k"), 3);
    EXPECT_FALSE(store.flush());
    EXPECT_EQ(files.getStringFromFile(path()), "not ours");
    EXPECT_TRUE(log.contains("it is not written over"));
}

TEST_F(UserDefaultTest, UnwritableFileKeepsValuesInMemoryAndFlushReportsIt) {
    eng::UserDefault store(dir.file("missing-folder-is-a-file/settings.txt"));
    // A plain file takes the name that the settings file's folder would need, so the folder cannot
    // be created and every save fails.
    ASSERT_TRUE(
        eng::FileUtils::getInstance().writeFile(dir.file("missing-folder-is-a-file"), std::string("f")));
    store.setIntegerForKey("k", 3);
    EXPECT_EQ(store.getIntegerForKey("k"), 3);
    EXPECT_FALSE(store.flush());
}

}  // namespace
