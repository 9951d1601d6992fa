// Tests of the desktop's answers to the activity's static methods.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/services/FileUtils.h"
#include "engine/services/UserDefault.h"
#include "sdk/javaside/DesktopJavaSide.h"
#include "tests/support/ScratchDir.h"

namespace {

// Calls the desktop's replacement for the Android activity as the game would: class name, method
// name, JNI signature and arguments go in, and a JavaResult comes out with its text, number, flag
// or real field filled. The device id tests open a second DesktopJavaSide on the same folder to
// prove what was stored. The others check fixed answers, recorded requests, the handlers for exit
// and patch, and that file operations keep to the writable folder.
const char* const kActivity = "com/tolvo/mobile/CommonActivity";
const char* const kText = "()Ljava/lang/String;";

class DesktopJava : public ::testing::Test {
protected:
    void SetUp() override {
        settings_.buildNo = 9;
        settings_.versionName = "2.0";
        settings_.umengAppKey = "key";
        settings_.umengChannel = "chan";
        settings_.clientChannelId = "100009";
    }
    // Without a found pointer the success of the lookup is dropped, so a test that cares whether
    // the method exists must pass one.
    jside::JavaResult call(jside::DesktopJavaSide& side, const std::string& method, const std::string& sig,
                           const std::vector<jside::JavaArg>& args = {}, bool* found = nullptr) {
        jside::JavaResult r;
        const bool ok = side.callStatic(kActivity, method, sig, args, &r);
        if (found) *found = ok;
        return r;
    }
    // Declared before dir_, which is initialised from it; members are built in declaration order.
    // The slash at the end of dir_ lets tests append file names directly.
    const ddztest::ScratchDir scratch_{"ddz_java"};
    const std::string dir_ = scratch_.path() + "/";
    jside::DesktopSettings settings_;
};

TEST_F(DesktopJava, DeviceIdsAreMadeOnceAndKept) {
    std::string imei, mac;
    {
        // The inner scope ends this object before the second one is made, so the second can know
        // the ids only from the file.
        jside::DesktopJavaSide side(settings_, dir_);
        imei = call(side, "getImei", kText).text;
        mac = call(side, "getMacAddess", kText).text;
        EXPECT_EQ(imei.size(), 15u);
        // Six pairs of characters and five separators: 12 + 5 = 17.
        EXPECT_EQ(mac.size(), 17u);
        EXPECT_EQ(call(side, "getImeiQK", kText).text, imei);
        EXPECT_EQ(call(side, "getSystemId", kText).text.size(), 16u);
    }
    EXPECT_TRUE(std::filesystem::exists(dir_ + "device_ids.txt"));
    jside::DesktopJavaSide again(settings_, dir_);
    EXPECT_EQ(call(again, "getImei", kText).text, imei);
    EXPECT_EQ(call(again, "getMacAddess", kText).text, mac);
}

TEST_F(DesktopJava, DamagedIdFileIsReplaced) {
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // object reads it. One line has no key and the other an empty value; neither may be taken as
    // an id.
    std::ofstream(dir_ + "device_ids.txt") << "garbage\nimei=\n";
    jside::DesktopJavaSide side(settings_, dir_);
    EXPECT_EQ(call(side, "getImei", kText).text.size(), 15u);
}

// A whole id file as the desktop writes it, with a line end of the caller's choice.
std::string idFile(const std::string& eol, const std::string& systemId = "0123456789abcdef",
                   const std::string& systemIdQK = "0123456789abcdef") {
    // line1 is empty on purpose: the undamaged cases must log nothing, so an empty value there
    // counts as sound.
    return "# ids" + eol + "deviceId=fedcba9876543210" + eol + "imei=861234567890123" + eol +
           "imeiQK=861234567890123" + eol + "imsi=460001234567890" + eol + "line1=" + eol +
           "mac=02:AB:CD:EF:01:23" + eol + "simSerial=89860000111122223333" + eol + "systemId=" + systemId +
           eol + "systemIdQK=" + systemIdQK + eol;
}

std::string readFile(const std::string& path) {
    // Binary mode keeps CR LF as it is, since the contents are compared byte for byte.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Each case writes one id file, lets the desktop load it, and checks which ids survive, whether
// the old file is kept aside, what is logged, and that a second run agrees with the first.
TEST_F(DesktopJava, DeviceIdFileDamage) {
    struct Case {
        const char* name;
        std::string file;
        std::string systemId;  // "" when a new one must be made
        bool deviceIdKept;
        // True when the original bytes must be found under the .damaged name.
        bool keptAside;
        // Text that the log must contain; null means the log must stay empty.
        const char* logged;
    };
    const std::string lf = idFile("\n");
    // A six-character system id is rejected and its 16-character twin used instead; with both cut
    // short, a new one is made. Of two systemId lines the first wins, so the f's are ignored. The
    // last file holds sound ids but exceeds the limit by the length of lf, and none of them is
    // used.
    const Case cases[] = {
        {"CR LF", idFile("\r\n"), "0123456789abcdef", true, false, nullptr},
        {"no line end at the end", lf.substr(0, lf.size() - 1), "0123456789abcdef", true, false, nullptr},
        {"system id cut short, its twin whole", idFile("\n", "aaaabb"), "0123456789abcdef", true, true,
         "systemId was missing or damaged; taken from systemIdQK"},
        {"both system ids cut short", idFile("\n", "aaaabb", "aaaa"), "", true, true,
         "made new device ids: systemId, systemIdQK"},
        {"system id twice", lf + "systemId=ffffffffffffffff\n", "0123456789abcdef", true, true,
         "1 damaged line(s)"},
        {"garbled around a sound system id", "\x01\x02garbage\nsystemId=0123456789abcdef\n\xff\xfe=",
         "0123456789abcdef", false, true, "made new device ids: deviceId, imei"},
        {"larger than the limit", lf + std::string(jside::DesktopJavaSide::kMaxIdFileBytes, '#'), "", false,
         true, "larger than 1 MiB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A .damaged file left by the previous case would upset the checks on kept files.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        const std::string path = dir_ + "device_ids.txt";
        std::ofstream(path, std::ios::binary) << c.file;
        // Capturing starts before the object exists, so messages from its loading are included.
        eng::LogCapture log;
        std::string systemId;
        {
            jside::DesktopJavaSide side(settings_, dir_);
            systemId = call(side, "getSystemId", kText).text;
            // The QK names must give the same answer as the plain ones, even when just one of the
            // pair was sound in the file.
            EXPECT_EQ(call(side, "getSystemIdQK", kText).text, systemId);
            EXPECT_EQ(call(side, "getImei", kText).text.size(), 15u);
            EXPECT_EQ(call(side, "getImeiQK", kText).text, call(side, "getImei", kText).text);
            EXPECT_EQ(call(side, "getMacAddess", kText).text.size(), 17u);
            EXPECT_EQ(call(side, "getDeviceId", kText).text == "fedcba9876543210", c.deviceIdKept);
        }
        // For a newly made id the value cannot be known beforehand, so only its length and its
        // survival into the next run are checked.
        EXPECT_EQ(systemId.size(), 16u);
        if (!c.systemId.empty()) {
            EXPECT_EQ(systemId, c.systemId);
        }
        EXPECT_EQ(std::filesystem::exists(path + ".damaged"), c.keptAside);
        // Kept aside as it was, or left as it was.
        EXPECT_EQ(readFile(c.keptAside ? path + ".damaged" : path), c.file);
        if (c.logged) {
            EXPECT_TRUE(log.contains(c.logged));
        } else {
            EXPECT_TRUE(log.lines().empty());
        }
        // What the next run reads is what this one answered.
        jside::DesktopJavaSide again(settings_, dir_);
        EXPECT_EQ(call(again, "getSystemId", kText).text, systemId);
        // The first run left a sound file behind, so the second finds no damage and sets nothing
        // aside.
        EXPECT_FALSE(std::filesystem::exists(path + ".damaged.2"));
    }
}

TEST_F(DesktopJava, AnswersOfTheDesktop) {
    jside::DesktopJavaSide side(settings_, dir_);
    EXPECT_TRUE(call(side, "isNetworkConnected", "()Z").flag);
    EXPECT_EQ(call(side, "getPowerPercent", "()I").number, 100);
    EXPECT_EQ(call(side, "getBuildNo", "()I").number, 9);
    EXPECT_EQ(call(side, "getVersionName", kText).text, "2.0");
    EXPECT_EQ(call(side, "getUMENG_APPKEY", kText).text, "key");
    EXPECT_EQ(call(side, "getUMENG_CHANNEL", kText).text, "chan");
    EXPECT_EQ(call(side, "getClientChannelId", kText).text, "100009");
    EXPECT_EQ(call(side, "getCommonFilePath", kText).text, dir_ + "common/");
    // Asking for the path also creates the folder.
    EXPECT_TRUE(std::filesystem::is_directory(dir_ + "common"));
    EXPECT_GT(call(side, "getAvailableExternalMemorySize", "()F").real, 0.0f);
    bool found = true;
    call(side, "getBuildNo", "()J", {}, &found);
    EXPECT_FALSE(found);
    jside::JavaResult r;
    EXPECT_FALSE(side.callStatic("com/tolvo/mobile/Other", "getBuildNo", "()I", {}, &r));
}

TEST_F(DesktopJava, RequestsAreRecordedAndExitEndsTheLoop) {
    jside::DesktopJavaSide side(settings_, dir_);
    int exitedWith = -1;
    // The handler receives the argument of exitTip, here 1; the -1 before it shows whether it ran
    // at all.
    side.setExitHandler([&exitedWith](int v) { exitedWith = v; });
    call(side, "openAppOrUrl", "(Ljava/lang/String;III)V",
         {jside::JavaArg::Text("https://example.com/"), jside::JavaArg::Int(1), jside::JavaArg::Int(0),
          jside::JavaArg::Int(0)});
    call(side, "showWebView", "(Ljava/lang/String;IIIII)V",
         {jside::JavaArg::Text("http://h/"), jside::JavaArg::Int(1), jside::JavaArg::Int(2),
          jside::JavaArg::Int(3), jside::JavaArg::Int(4), jside::JavaArg::Int(5)});
    call(side, "exitTip", "(I)V", {jside::JavaArg::Int(1)});
    EXPECT_EQ(exitedWith, 1);
    const auto requests = side.requests();
    // exitTip is recorded too. Each entry is the method name followed by its arguments, separated
    // by spaces.
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0], "openAppOrUrl https://example.com/ 1 0 0");
    EXPECT_EQ(requests[1], "showWebView http://h/ 1 2 3 4 5");
}

TEST_F(DesktopJava, RenameStaysInsideTheWritableFolder) {
    jside::DesktopJavaSide side(settings_, dir_);
    std::ofstream(dir_ + "a.tmp") << "x";
    const auto rename = [&](const std::string& from, const std::string& to) {
        return call(side, "rename", "(Ljava/lang/String;Ljava/lang/String;)Z",
                    {jside::JavaArg::Text(from.c_str()), jside::JavaArg::Text(to.c_str())})
            .flag;
    };
    const ddztest::ScratchDir elsewhere("ddz_java_elsewhere");
    EXPECT_FALSE(rename(dir_ + "a.tmp", elsewhere.file("a.tmp")));
    // This target begins with the folder's own path but climbs out of it, so comparing prefixes of
    // the raw text would not be enough to refuse it.
    EXPECT_FALSE(rename(dir_ + "a.tmp", dir_ + "../b"));
    // Succeeds only if both refused renames left a.tmp where it was.
    EXPECT_TRUE(rename(dir_ + "a.tmp", dir_ + "b.apk"));
    EXPECT_TRUE(std::filesystem::exists(dir_ + "b.apk"));
}

// The updater's copy, patch and install answer as their settings say, and touch nothing outside the
// writable folder whatever the setting.
TEST_F(DesktopJava, CopyPatchAndInstallAnswerFromTheirSettings) {
    // Static because the FileUtils singleton keeps this path after the test has ended.
    static const ddztest::ScratchDir settingsDir("ddz_java_settings");
    eng::FileUtils::getInstance().setWritablePath(settingsDir.path());
    eng::UserDefault& settings = eng::UserDefault::getInstance();
    const ddztest::ScratchDir elsewhere("ddz_java_elsewhere");
    const std::string outside = elsewhere.file("x.apk");
    const std::string oldApk = dir_ + "old.apk", newApk = dir_ + "new.apk", patchFile = dir_ + "p.patch";
    // Only "failure" makes a step fail by setting; unset and unknown values count as success.
    // Paths can still fail a step: an outside target refuses the copy, and an outside or missing
    // patch refuses the patch. The install follows its setting alone, so it succeeds in those
    // rows.
    const struct {
        const char* value;      // of all three settings; null: none set
        const char* copyTo;     // "in": inside the folder, "out": outside
        const char* patchFrom;  // "in" (an existing patch), "missing", "out"
        bool copied, patched, installed;
    } rows[] = {
        {nullptr, "in", "in", true, true, true},         {"success", "in", "in", true, true, true},
        {"failure", "in", "in", false, false, false},    {"success", "out", "out", false, false, true},
        {"success", "in", "missing", true, false, true}, {"garbled", "in", "in", true, true, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.value ? row.value : "unset") + " " + row.copyTo + " " + row.patchFrom);
        for (const char* key : {jside::DesktopJavaSide::kCopyResult, jside::DesktopJavaSide::kPatchResult,
                                jside::DesktopJavaSide::kInstallResult}) {
            // A null row must delete the keys, or the value of the row before would still apply.
            if (row.value)
                settings.setStringForKey(key, row.value);
            else
                settings.deleteValueForKey(key);
        }
        // Files from the row before would make a refused copy or patch look as if it had worked.
        std::filesystem::remove(oldApk);
        std::filesystem::remove(newApk);
        std::filesystem::remove(outside);
        std::ofstream(patchFile, std::ios::binary) << "the new package";
        jside::DesktopJavaSide side(settings_, dir_);
        std::vector<std::pair<int, std::string>> answers;
        // The patch method returns nothing; its outcome arrives here as 0 for success or 1 for
        // failure, with the path of the new package.
        side.setPatchHandler(
            [&answers](int result, const std::string& path) { answers.emplace_back(result, path); });

        const std::string copyTo = std::string(row.copyTo) == "in" ? oldApk : outside;
        EXPECT_EQ(
            call(side, "onCopyOldPackage", "(Ljava/lang/String;)Z", {jside::JavaArg::Text(copyTo.c_str())})
                .flag,
            row.copied);
        // The returned flag and the disk must agree: a refused copy leaves no file.
        EXPECT_EQ(std::filesystem::exists(copyTo), row.copied);
        EXPECT_FALSE(std::filesystem::exists(outside));

        const std::string from = std::string(row.patchFrom) == "in"        ? patchFile
                                 : std::string(row.patchFrom) == "missing" ? dir_ + "none.patch"
                                                                           : outside;
        call(side, "patch", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
             {jside::JavaArg::Text(oldApk.c_str()), jside::JavaArg::Text(newApk.c_str()),
              jside::JavaArg::Text(from.c_str())});
        // The answer must have arrived by the time the call returns, and exactly once, also when
        // the patch is refused.
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0], std::make_pair(row.patched ? 0 : 1, newApk));
        // After success the new package holds the bytes of the patch file. After a refusal the
        // file does not open, and reading it gives an empty string.
        std::ifstream built(newApk, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(built), {}),
                  row.patched ? "the new package" : "");

        EXPECT_EQ(
            call(side, "initallApk", "(Ljava/lang/String;)Z", {jside::JavaArg::Text(newApk.c_str())}).flag,
            row.installed);
        const auto requests = side.requests();
        // Refused steps are recorded as well, so the count is three in each row.
        ASSERT_EQ(requests.size(), 3u);
        EXPECT_EQ(requests[2], "initallApk " + newApk);
    }
    // The settings object is shared by the whole process, so the keys are removed for whatever
    // test runs next.
    for (const char* key : {jside::DesktopJavaSide::kCopyResult, jside::DesktopJavaSide::kPatchResult,
                            jside::DesktopJavaSide::kInstallResult})
        settings.deleteValueForKey(key);
}

}  // namespace
