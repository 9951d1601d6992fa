// Remembered accounts: both copies, order and limit, damaged and foreign files, and files written
// by an independent writer.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/base/Log.h"
#include "engine/services/FileUtils.h"
#include "game/platform/ICore.h"
#include "game/platform/ICoreDelegate.h"
#include "game/session/UserData.h"
#include "tests/session/SessionTestKit.h"
#include "tests/support/ScratchDir.h"

namespace {

// Stands in for the platform side. The identity and path fields are public and read at each call,
// so a test that changes one in mid-run, such as systemId, makes the very next call see another
// device.
class TestDevice : public ICoreDelegate {
public:
    void getSystemIdQK(char* dst) override { put(dst, systemIdQK); }
    void getImeiQK(char* dst) override { put(dst, imeiQK); }
    void getSystemId(char* dst) override { put(dst, systemId); }
    void getDeviceId(char*) override {}
    void getLine1Number(char*) override {}
    std::string getMacAddess() override { return ""; }
    std::string getImei() override { return ""; }
    std::string getImsi() override { return ""; }
    std::string getSystemId() override { return systemId; }
    std::string getSimSerialNumber() override { return ""; }
    int getUserId() override { return 0; }
    const char* getUserName() override { return ""; }
    const char* getNickName() override { return ""; }
    const char* getTicket() override { return ""; }
    std::string getCommonFilePath() override { return commonDir; }
    std::string getCommonUslPath() override { return commonUsl; }

    std::string systemId = "sys-0001";
    std::string systemIdQK = "qk-sys-9";
    std::string imeiQK = "860000000000001";
    std::string commonDir, commonUsl;

private:
    // Copies at most 31 bytes and writes no terminator, so the text ends where the caller's buffer
    // already holds a zero. "sys-0001" copies 8 bytes; a 40-byte value would be cut to 31.
    static void put(char* dst, const std::string& v) {
        std::memcpy(dst, v.data(), v.size() < 31 ? v.size() : 31);
    }
};

// A file that can't be opened gives an empty vector, the same as a file of length zero, because
// the stream iterator is then at its end from the start.
std::vector<char> fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), {});
}

// Gives each test its own scratch folder and device, and points two process-wide objects at them:
// the FileUtils writable path and the ICore delegate. Tests that run in one process therefore
// start without the files of the one before.
class Accounts : public ::testing::Test {
protected:
    void SetUp() override {
        ::mkdir((root_ + "/writable").c_str(), 0700);
        ::mkdir((root_ + "/common").c_str(), 0700);
        // The writable path carries a trailing slash, while the common folder below is given
        // without one.
        eng::FileUtils::getInstance().setWritablePath(root_ + "/writable/");
        device_.commonDir = root_ + "/common";
        device_.commonUsl = root_ + "/common/shared.usl";
        // Only the address of device_ is handed over, so later changes to its fields take effect
        // without another init, and the fixture must outlive that use.
        ICore::sharedCore()->init(&device_);
    }
    // Runs while device_ still exists, and so detaches the delegate before the fixture's members
    // are destroyed.
    void TearDown() override { ICore::sharedCore()->init(nullptr); }
    // Goes through getUserList, which can answer from either copy; tests that must look at the
    // writable copy alone call getUserListCache instead. The count starts at -1, so if it is never
    // set the loop doesn't run and the list is empty.
    std::vector<std::string> names() {
        _tagUSERLIST_USER20 list[8];
        int count = -1;
        UserData::getUserList(count, list);
        std::vector<std::string> out;
        for (int i = 0; i < count; ++i) out.push_back(list[i].name);
        return out;
    }
    // Returns the status of std::system, which is 0 when the script succeeds. The arguments pass
    // through a shell unquoted, so spaces separate them and a name or path with a space in it
    // would be split. DDZ_PYTHON overrides the interpreter.
    int writer(const std::string& args) {
        std::string cmd =
            std::string(std::getenv("DDZ_PYTHON") ? std::getenv("DDZ_PYTHON") : "/usr/bin/python3") + " " +
            sessiontest::sourceDir() + "/tests/session/usl_writer.py " + args;
        return std::system(cmd.c_str());
    }

    // Must stay declared before root_: members are initialised in order of declaration, and root_
    // takes its value from this folder.
    ddztest::ScratchDir scratch_{"ddz_usl"};
    const std::string root_ = scratch_.path();
    TestDevice device_;
};

TEST_F(Accounts, OneAccountWithPasswordInBothCopies) {
    UserData::saveUserList("alice", true, "s3cret");
    // The file is a 96-byte header followed by 180 bytes for each account, so one account makes
    // 276 bytes.
    EXPECT_EQ(fileBytes(UserData::cachePath()).size(), 96u + 180u);
    EXPECT_EQ(fileBytes(UserData::sharedPath()).size(), 96u + 180u);
    _tagUSERLIST_USER20 list[8];
    int count = 0;
    UserData::getUserListCache(count, list);
    ASSERT_EQ(count, 1);
    EXPECT_STREQ(list[0].name, "alice");
    EXPECT_EQ(list[0].savePassword, 1);
    EXPECT_STREQ(list[0].password, "s3cret");
    // The password is not stored in the clear.
    std::vector<char> bytes = fileBytes(UserData::cachePath());
    // Searches for the six letters without their terminator; std::search returns the end of the
    // range when they occur nowhere.
    EXPECT_EQ(std::search(bytes.begin(), bytes.end(), "s3cret", "s3cret" + 6), bytes.end());
}

// Saving A a second time moves it in front of C and B instead of adding a second entry. The nine
// saves that follow, user0 to user8, push out A, B, C and also user0, which leaves user8 down to
// user1.
TEST_F(Accounts, NewestFirstEachOnceAndAtMostEight) {
    UserData::saveUserList("A", true, "pa");
    UserData::saveUserList("B", false, "");
    UserData::saveUserList("C", true, "pc");
    UserData::saveUserList("A", true, "pa2");
    EXPECT_EQ(names(), (std::vector<std::string>{"A", "C", "B"}));
    for (int i = 0; i < 9; ++i) UserData::saveUserList(("user" + std::to_string(i)).c_str(), true, "p");
    std::vector<std::string> kept = names();
    ASSERT_EQ(kept.size(), 8u);
    EXPECT_EQ(kept.front(), "user8");
    EXPECT_EQ(kept.back(), "user1");
}

// Up to seven others of a different name stay behind the account saved: saving one of the eight
// again moves it first and loses nobody; only a new name drops the oldest.
TEST_F(Accounts, SavingARememberedAccountAgainKeepsAllEight) {
    // Counts down so that user1 is saved last and is the newest, which makes the expected list
    // read in rising order.
    for (int i = 8; i >= 1; --i) UserData::saveUserList(("user" + std::to_string(i)).c_str(), true, "p");
    const std::vector<std::string> eight = {"user1", "user2", "user3", "user4",
                                            "user5", "user6", "user7", "user8"};
    ASSERT_EQ(names(), eight);
    // The rows depend on each other: each save starts from the list the previous row left. The
    // first takes user3 from third place to the front, the third saves the account that is already
    // first and changes no order, and the last drops user7, the oldest by then.
    const struct {
        const char* saved;
        std::vector<std::string> after;
    } rows[] = {
        {"user3", {"user3", "user1", "user2", "user4", "user5", "user6", "user7", "user8"}},
        {"user8", {"user8", "user3", "user1", "user2", "user4", "user5", "user6", "user7"}},
        {"user8", {"user8", "user3", "user1", "user2", "user4", "user5", "user6", "user7"}},
        {"newcomer", {"newcomer", "user8", "user3", "user1", "user2", "user4", "user5", "user6"}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.saved);
        UserData::saveUserList(r.saved, true, "p2");
        EXPECT_EQ(names(), r.after);
        // Eight records give 96 + 8 * 180 = 1536 bytes, and the size must hold in both copies
        // after each save, including the one that brings a new name.
        EXPECT_EQ(fileBytes(UserData::cachePath()).size(), 96u + 8u * 180u);
        EXPECT_EQ(fileBytes(UserData::sharedPath()).size(), 96u + 8u * 180u);
    }
    // The passwords travel with their accounts.
    _tagUSERLIST_USER20 list[8];
    // By now newcomer is first, saved with "p2". The last is user6, which no row saved again, so
    // it must still have the "p" from the first loop although its place in the file changed.
    int count = 0;
    UserData::getUserList(count, list);
    ASSERT_EQ(count, 8);
    EXPECT_STREQ(list[0].password, "p2");
    EXPECT_STREQ(list[7].password, "p");
}

// Passes a password together with the flag that says not to keep it. The flag decides: neither the
// bytes of the record nor the list read back may show the password.
TEST_F(Accounts, WithoutPasswordTheRecordHoldsOnlyTheName) {
    UserData::saveUserList("bob", false, "ignored");
    std::vector<char> bytes = fileBytes(UserData::cachePath());
    ASSERT_EQ(bytes.size(), 276u);
    const char* record = bytes.data() + 96;
    // Together the two loops demand zero everywhere except in bytes 0 to 3 and in the 32 bytes
    // from 52 to 83. A password, or anything derived from it, left in the other parts would fail
    // here with its offset.
    for (int i = 4; i < 52; ++i) EXPECT_EQ(record[i], 0) << i;
    for (int i = 84; i < 180; ++i) EXPECT_EQ(record[i], 0) << i;
    _tagUSERLIST_USER20 list[8];
    int count = 0;
    UserData::getUserList(count, list);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(list[0].savePassword, 0);
    EXPECT_STREQ(list[0].password, "");
}

// Each record is checked by itself: damage to the password part of B costs B its password but
// neither its name nor its place, and A behind it still reads in full.
TEST_F(Accounts, ABrokenVerifyCodeLosesOnlyThatPassword) {
    UserData::saveUserList("A", true, "pa");
    UserData::saveUserList("B", true, "pb");
    std::vector<char> bytes = fileBytes(UserData::cachePath());
    // B was saved last and so is the first record; the byte is number 212 of the file, 116 into
    // that record. Flipping one bit with XOR is certain to change it, whatever value it had.
    bytes[96 + 116] ^= 1;  // first record (B)
    // The stream is a temporary that is destroyed at the end of this statement, so the bytes are
    // flushed and the file closed before the read below.
    std::ofstream(UserData::cachePath(), std::ios::binary)
        .write(bytes.data(), static_cast<long>(bytes.size()));
    _tagUSERLIST_USER20 list[8];
    int count = 0;
    UserData::getUserListCache(count, list);
    ASSERT_EQ(count, 2);
    EXPECT_STREQ(list[0].name, "B");
    EXPECT_EQ(list[0].savePassword, 0);
    EXPECT_STREQ(list[0].password, "");
    EXPECT_STREQ(list[1].password, "pa");
}

// Works from a good file of 456 bytes, a header and two records, and derives each damaged form
// from it. Only the writable copy is overwritten, and it is read through getUserListCache so that
// the intact shared copy can't supply the answer.
TEST_F(Accounts, ShortDamagedAndForeignFilesReadSafely) {
    UserData::saveUserList("A", true, "pa");
    UserData::saveUserList("B", true, "pb");
    std::vector<char> good = fileBytes(UserData::cachePath());
    struct Case {
        const char* what;
        std::vector<char> bytes;
        // Sets the lower bound of the count, as most sets the upper one. Between the two a record
        // may or may not be accepted, as with the garbage one, where 1 and 2 are both right.
        std::vector<std::string> first;  // the readable accounts that must come back, in order
        int most;                        // garbage records may decipher to anything, but no more than this
    };
    // Keeps 376 bytes: the header, the whole record of B and 100 of the 180 bytes of A. A partial
    // record must be dropped, not filled up from elsewhere.
    std::vector<char> cut(good.begin(), good.begin() + 96 + 180 + 100);
    // One byte less than the header, so not even an empty list can be recognised and the count
    // must be 0.
    std::vector<char> header(good.begin(), good.begin() + 95);
    std::vector<char> garbage = good;
    // Overwrites bytes 276 to 455, the second record, with a fixed pattern cut to its low byte, so
    // that each run reads the same garbage.
    for (std::size_t i = 96 + 180; i < garbage.size(); ++i) garbage[i] = static_cast<char>(i * 31);
    std::vector<char> huge = good;
    // Adds 20 more records' worth of bytes, 22 in all, while the caller's array has room for 8.
    // The read must stop at 8 and still give B and A first.
    huge.resize(good.size() + 180 * 20, 'x');
    const Case cases[] = {
        {"a cut second record", cut, {"B"}, 1},
        {"a header one byte short", header, {}, 0},
        {"garbage after the first record", garbage, {"B"}, 2},
        {"more records than fit", huge, {"B", "A"}, 8},
        {"empty", {}, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(UserData::cachePath(), std::ios::binary)
            .write(c.bytes.data(), static_cast<long>(c.bytes.size()));
        _tagUSERLIST_USER20 list[8];
        // Starts below zero, so a read that returns without setting the count fails the lower
        // bound even where no account is expected.
        int count = -1;
        UserData::getUserListCache(count, list);
        ASSERT_GE(count, static_cast<int>(c.first.size()));
        ASSERT_LE(count, c.most);
        for (std::size_t i = 0; i < c.first.size(); ++i) EXPECT_STREQ(list[i].name, c.first[i].c_str());
        // A garbage record can fill the name with anything, but its byte 31 has to be zero, or
        // callers that treat the name as a C string would read past the field.
        for (int i = 0; i < count; ++i) EXPECT_EQ(list[i].name[31], 0);
    }
}

// A copy past the size limit is not read; the next save moves it aside whole and starts a new one.
TEST_F(Accounts, AFileLargerThanTheLimitIsRefusedAndKeptAside) {
    UserData::saveUserList("A", true, "pa");
    std::vector<char> big = fileBytes(UserData::cachePath());
    // The start is still a valid file with A in it and only the size is wrong, one byte above the
    // limit, so an empty list can come from nothing but the size check.
    big.resize(UserData::kMaxFileBytes + 1, 'x');
    // Both copies are enlarged, since a good shared copy would otherwise answer for the refused
    // one.
    for (const std::string& path : {UserData::cachePath(), UserData::sharedPath()})
        std::ofstream(path, std::ios::binary).write(big.data(), static_cast<long>(big.size()));
    eng::LogCapture log;
    EXPECT_TRUE(names().empty());
    EXPECT_TRUE(log.contains("larger than 1 MiB"));
    EXPECT_FALSE(UserData::checkUSLHeader(UserData::cachePath()));
    UserData::saveUserList("B", true, "pb");
    EXPECT_EQ(names(), std::vector<std::string>{"B"});
    for (const std::string& path : {UserData::cachePath(), UserData::sharedPath()}) {
        // The new file holds B alone: A is not carried over from the refused copy and survives
        // only in the file set aside, which must equal the large one byte for byte.
        EXPECT_EQ(fileBytes(path).size(), 96u + 180u) << path;
        EXPECT_EQ(fileBytes(path + ".damaged"), big) << path;
    }
    EXPECT_TRUE(log.contains("kept " + UserData::cachePath() + " as " + UserData::cachePath() + ".damaged"));
}

TEST_F(Accounts, AFileOfAnotherDeviceReadsEmpty) {
    UserData::saveUserList("A", true, "pa");
    // The files stay as they were and only the device's answer changes. Both copies were written
    // under the old id, so the shared one can't step in either.
    device_.systemId = "another-device";
    _tagUSERLIST_USER20 list[8];
    int count = -1;
    UserData::getUserList(count, list);
    // Checks for 0, not the initial -1: a foreign file is reported as an empty list.
    EXPECT_EQ(count, 0);
    EXPECT_FALSE(UserData::checkUSLHeader(UserData::cachePath()));
}

TEST_F(Accounts, DeletingRemovesFromBothCopiesAndAnUnknownNameChangesNothing) {
    UserData::saveUserList("A", true, "pa");
    UserData::saveUserList("B", false, "");
    std::vector<char> before = fileBytes(UserData::cachePath());
    UserData::deleteUser("nobody");
    // Compares contents and not just size, so a delete that finds nobody must leave the writable
    // copy exactly as it was.
    EXPECT_EQ(fileBytes(UserData::cachePath()), before);
    UserData::deleteUser("B");
    EXPECT_EQ(names(), std::vector<std::string>{"A"});
    EXPECT_EQ(fileBytes(UserData::sharedPath()).size(), 96u + 180u);
}

// The record holds 31 bytes of a name and of a password. The boxes take 16 characters, so a name of
// wide characters can be longer: it is not remembered (a cut one would be another account, cut inside
// a character), and a password that does not fit is not saved.
TEST_F(Accounts, ANameOrPasswordLongerThanTheRecordIsNotKept) {
    const std::string wide16 = "一二三四五六七八九十甲乙丙丁戊己";  // 16 characters, 48 bytes
    const std::string wide10 = "一二三四五六七八九十";              // 30 bytes: fits
    // The limit counts bytes, not characters: 31 fits and 32 doesn't, whatever the script. The ten
    // wide characters take 30 bytes, so one more letter still fits and two do not.
    const std::string bytes31(31, 'n'), bytes32(32, 'n');
    const struct {
        std::string name, password;
        bool remembered, passwordKept;
        const char* logged;
    } cases[] = {
        {wide16, "secret", false, false, "the account is not remembered"},
        {wide10 + "x", "secret", true, true, nullptr},
        {wide10 + "xy", "secret", false, false, "the account is not remembered"},
        {bytes31, "secret", true, true, nullptr},
        {bytes32, "secret", false, false, "the account is not remembered"},
        {"alice", std::string(31, 'p'), true, true, nullptr},
        {"alice", std::string(32, 'p'), true, false, "the account is remembered without it"},
        {"alice", "密码密码密码密码密码密码", true, false, "the account is remembered without it"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name + " / " + c.password);
        // "alice" occurs in three rows, so the entry from an earlier row has to go first. Saving
        // "older" next puts a known account in front, and a refused save must leave it there.
        UserData::deleteUser(c.name.c_str());
        UserData::saveUserList("older", true, "pw-older");
        // Opened after the preparing calls, so the lines it holds come from this row's save and
        // the read that follows.
        eng::LogCapture log;
        UserData::saveUserList(c.name.c_str(), true, c.password.c_str());
        _tagUSERLIST_USER20 list[8];
        int count = 0;
        UserData::getUserList(count, list);
        ASSERT_GE(count, 1);
        if (!c.remembered) {
            EXPECT_STREQ(list[0].name, "older");  // nothing changed
            // Looks for the name cut to 31 bytes, the form a truncating save would have left
            // behind. For the 48-byte name that is ten characters and one stray byte of the
            // eleventh.
            for (int i = 0; i < count; ++i) EXPECT_STRNE(list[i].name, c.name.substr(0, 31).c_str());
        } else {
            EXPECT_EQ(list[0].name, c.name);
            EXPECT_EQ(list[0].savePassword != 0, c.passwordKept);
            // A password that is too long is dropped whole, never cut: the account stays, with an
            // empty password and its flag off.
            EXPECT_EQ(list[0].password, c.passwordKept ? c.password : "");
        }
        if (c.logged) {
            EXPECT_TRUE(log.contains(c.logged));
            EXPECT_FALSE(log.contains(c.password));  // the password itself is never logged
        } else {
            EXPECT_TRUE(log.lines().empty());
        }
    }
}

TEST_F(Accounts, TheSharedCopyServesWhenTheCacheIsEmpty) {
    UserData::saveUserList("A", true, "pa");
    // With the writable copy gone, the name can only come from the shared one.
    std::remove(UserData::cachePath().c_str());
    EXPECT_EQ(names(), std::vector<std::string>{"A"});
    device_.commonDir.clear();  // no shared folder: only the writable copy, nothing written elsewhere
    UserData::saveUserList("B", true, "pb");
    // A is absent because it exists only in the shared copy, which is out of reach without a
    // common folder. It also shows that the read above did not write A back to the writable copy.
    EXPECT_EQ(names(), (std::vector<std::string>{"B"}));
}

TEST_F(Accounts, FilesOfAnIndependentWriterAreRead) {
    // Each account is given as name, password and saved flag with colons between, so dave has an
    // empty password and the flag 0. The script is told the same system id as the device, which
    // the reader needs in order to accept the file.
    ASSERT_EQ(writer("usl " + UserData::cachePath() + " " + device_.systemId + " carol:pw1:1 dave::0"), 0);
    _tagUSERLIST_USER20 list[8];
    int count = 0;
    UserData::getUserList(count, list);
    ASSERT_EQ(count, 2);
    EXPECT_STREQ(list[0].name, "carol");
    EXPECT_STREQ(list[0].password, "pw1");
    EXPECT_STREQ(list[1].name, "dave");
    EXPECT_EQ(list[1].savePassword, 0);

    // Writes the other format, tied to two ids of the device instead of one. Each account also has
    // a number in front, and 42, the number of erin, is what comes back as the latest.
    ASSERT_EQ(writer("qk " + device_.commonUsl + " " + device_.systemIdQK + " " + device_.imeiQK +
                     " erin 41:frank:pf:1 42:erin:pe:1"),
              0);
    _tagUSERLIST_USER20_QK shared[8];
    int latest = 0;
    ASSERT_EQ(UserDataQK::getUserListByQK(count, latest, shared), 1);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(latest, 42);
    EXPECT_STREQ(shared[1].password, "pe");
    // Returns a single account that the caller owns and must delete. It picks erin from the shared
    // list although carol heads the remembered accounts.
    _tagUSERLIST_USER20* last = UserData::getUserList_QK();
    ASSERT_NE(last, nullptr);
    EXPECT_STREQ(last->name, "erin");
    EXPECT_STREQ(last->password, "pe");
    delete last;
    // A shared list of another device falls back to the remembered accounts.
    device_.systemIdQK = "elsewhere";
    // Only the second id has changed, so the remembered accounts, which depend on systemId, can
    // still be read and their first entry, carol, is returned.
    last = UserData::getUserList_QK();
    ASSERT_NE(last, nullptr);
    EXPECT_STREQ(last->name, "carol");
    delete last;
}

}  // namespace
