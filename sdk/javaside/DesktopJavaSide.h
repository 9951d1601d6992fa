// The desktop host's answers to the activity's static methods: device ids, network, battery, version, exit.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "sdk/javaside/JavaCaller.h"

namespace jside {

// What the desktop cannot know by itself; the host fills it from its configuration.
struct DesktopSettings {
    int buildNo = 0;
    std::string versionName;
    int umengId = 0;
    std::string umengChannel;
    std::string umengAppKey;
    std::string clientChannelId;
    std::string appClientId;
    std::string packageName;
};

// Answers for the class "com/tolvo/mobile/CommonActivity" only. Device identifiers are made once
// and kept in "device_ids.txt" in the writable folder, so they stay the same between runs. Lines
// may end with CR LF. A line that is not an id of the form it is made in (one cut short, say), a
// repeated name, or a file larger than kMaxIdFileBytes is damage: the file is moved aside under a
// ".damaged" name and written again with the ids that were read, and only the missing ones made
// anew (a missing system id or IMEI is first taken from its shared-list twin); each is logged. The
// network is "wifi" (connected, full signal) and the battery full. Web view, market, help and update
// requests are only recorded (and logged): a desktop has no such screens.
//
// The updater's three calls are recorded too and answer as settings-store keys say ("success", the
// default, or "failure"), touching only paths inside the writable folder: "onCopyOldPackage" writes a
// stand-in of the installed package at the path (kCopyResult); "patch" cannot apply a binary patch, so it
// copies the patch file to the new package's path and answers through the patch handler (kPatchResult:
// 0 done, 1 failed); "initallApk" installs nothing and only answers (kInstallResult).
class DesktopJavaSide : public JavaCaller {
public:
    static constexpr const char* kActivityClass = "com/tolvo/mobile/CommonActivity";
    static constexpr std::size_t kMaxIdFileBytes = 1 << 20;
    static constexpr const char* kCopyResult = "java_copy_result";
    static constexpr const char* kPatchResult = "java_patch_result";
    static constexpr const char* kInstallResult = "java_install_result";
    static constexpr const char* kStandInPackage = "stand-in of the installed package\n";

    DesktopJavaSide(DesktopSettings settings, std::string writableDir);

    // Called by "exitTip": the host ends its loop there.
    void setExitHandler(std::function<void(int)> handler) { exitHandler_ = std::move(handler); }
    // Called by "patch" with its result (0 done) and the new package's path, on the caller's thread;
    // the host hands it on to the game as the phone's Java side would, on the next frame.
    void setPatchHandler(std::function<void(int, const std::string&)> handler) {
        patchHandler_ = std::move(handler);
    }

    bool callStatic(const std::string& className, const std::string& method, const std::string& signature,
                    const std::vector<JavaArg>& args, JavaResult* result) override;

    // Every request that only gets recorded, as "method arg1 arg2 ...".
    std::vector<std::string> requests() const;
    // The identifier kept under a name ("deviceId", "imei", "imsi", "simSerial", "systemId",
    // "mac", "line1", "systemIdQK", "imeiQK").
    std::string deviceValue(const std::string& name);

private:
    using Handler = std::function<void(const std::vector<JavaArg>&, JavaResult*)>;
    void loadDeviceIds();
    // Makes every id the file did not hold; answers their names.
    std::vector<std::string> completeIds();
    void record(const std::string& method, const std::vector<JavaArg>& args);
    void addMethods();

    DesktopSettings settings_;
    std::string dir_;
    std::function<void(int)> exitHandler_;
    std::function<void(int, const std::string&)> patchHandler_;
    std::map<std::string, Handler> methods_;  // by name + signature
    std::map<std::string, std::string> ids_;
    bool idsLoaded_ = false;
    mutable std::mutex mutex_;
    std::vector<std::string> requests_;
};

}  // namespace jside
