// Tests of the desktop's answers to the activity's static methods.
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "sdk/javaside/DesktopJavaSide.h"
#include "tests/support/ScratchDir.h"

namespace {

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
    jside::JavaResult call(jside::DesktopJavaSide& side, const std::string& method, const std::string& sig,
                           const std::vector<jside::JavaArg>& args = {}, bool* found = nullptr) {
        jside::JavaResult r;
        const bool ok = side.callStatic(kActivity, method, sig, args, &r);
        if (found) *found = ok;
        return r;
    }
    const ddztest::ScratchDir scratch_{"ddz_java"};
    const std::string dir_ = scratch_.path() + "/";
    jside::DesktopSettings settings_;
};

TEST_F(DesktopJava, DeviceIdsAreMadeOnceAndKept) {
    std::string imei, mac;
    {
        jside::DesktopJavaSide side(settings_, dir_);
        imei = call(side, "getImei", kText).text;
        mac = call(side, "getMacAddess", kText).text;
        EXPECT_EQ(imei.size(), 15u);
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
    std::ofstream(dir_ + "device_ids.txt") << "garbage\nimei=\n";
    jside::DesktopJavaSide side(settings_, dir_);
    EXPECT_EQ(call(side, "getImei", kText).text.size(), 15u);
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
    EXPECT_FALSE(rename(dir_ + "a.tmp", dir_ + "../b"));
    EXPECT_TRUE(rename(dir_ + "a.tmp", dir_ + "b.apk"));
    EXPECT_TRUE(std::filesystem::exists(dir_ + "b.apk"));
}

}  // namespace
