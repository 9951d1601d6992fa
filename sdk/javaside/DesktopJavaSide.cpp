// The desktop host's answers to the activity's static methods.
#include "sdk/javaside/DesktopJavaSide.h"

#include <sys/statvfs.h>

#include <cstdio>
#include <random>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/services/FileUtils.h"

namespace jside {

namespace {

const char* const kIdFile = "device_ids.txt";

std::string randomDigits(std::mt19937_64& rng, int n, const char* alphabet) {
    const std::string chars(alphabet);
    std::uniform_int_distribution<std::size_t> pick(0, chars.size() - 1);
    std::string out;
    for (int i = 0; i < n; ++i) out += chars[pick(rng)];
    return out;
}

std::string textArg(const std::vector<JavaArg>& args, std::size_t i) {
    return i < args.size() && args[i].kind == JavaArg::Kind::Text ? args[i].text : std::string();
}

int intArg(const std::vector<JavaArg>& args, std::size_t i) {
    return i < args.size() && args[i].kind == JavaArg::Kind::Int ? args[i].number : 0;
}

// A path the desktop may touch for the updater: inside the writable folder, never climbing out.
bool insideFolder(const std::string& path, const std::string& dir) {
    return !dir.empty() && path.compare(0, dir.size(), dir) == 0 && path.find("..") == std::string::npos;
}

}  // namespace

DesktopJavaSide::DesktopJavaSide(DesktopSettings settings, std::string writableDir)
    : settings_(std::move(settings)), dir_(std::move(writableDir)) {
    if (!dir_.empty() && dir_.back() != '/') dir_ += '/';
    addMethods();
}

bool DesktopJavaSide::callStatic(const std::string& className, const std::string& method,
                                 const std::string& signature, const std::vector<JavaArg>& args,
                                 JavaResult* result) {
    if (className != kActivityClass) return false;
    const auto it = methods_.find(method + signature);
    if (it == methods_.end()) return false;
    JavaResult scratch;
    it->second(args, result ? result : &scratch);
    return true;
}

std::vector<std::string> DesktopJavaSide::requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

void DesktopJavaSide::record(const std::string& method, const std::vector<JavaArg>& args) {
    std::ostringstream line;
    line << method;
    for (const JavaArg& a : args) {
        line << ' ';
        if (a.kind == JavaArg::Kind::Int) {
            line << a.number;
        } else {
            line << a.text;
        }
    }
    eng::log("java side: %s", line.str().c_str());
    std::lock_guard<std::mutex> lock(mutex_);
    requests_.push_back(line.str());
}

std::string DesktopJavaSide::deviceValue(const std::string& name) {
    std::lock_guard<std::mutex> lock(mutex_);
    loadDeviceIds();
    const auto it = ids_.find(name);
    return it == ids_.end() ? std::string() : it->second;
}

void DesktopJavaSide::loadDeviceIds() {
    if (idsLoaded_) return;
    idsLoaded_ = true;
    eng::FileUtils& files = eng::FileUtils::getInstance();
    const std::string path = dir_ + kIdFile;
    std::istringstream in(files.getStringFromFile(path));
    std::string line;
    while (std::getline(in, line)) {
        const auto eq = line.find('=');
        if (eq != std::string::npos && eq > 0) ids_[line.substr(0, eq)] = line.substr(eq + 1);
    }
    const char* names[] = {"deviceId", "imei", "imsi", "simSerial", "systemId", "mac"};
    bool complete = true;
    for (const char* n : names) complete = complete && !ids_[n].empty();
    if (complete) return;
    // First run (or a damaged file): make a new device and keep it.
    std::random_device seed;
    std::mt19937_64 rng((static_cast<uint64_t>(seed()) << 32) ^ seed());
    ids_["deviceId"] = randomDigits(rng, 16, "0123456789abcdef");
    ids_["imei"] = "86" + randomDigits(rng, 13, "0123456789");
    ids_["imsi"] = "46000" + randomDigits(rng, 10, "0123456789");
    ids_["simSerial"] = "8986" + randomDigits(rng, 16, "0123456789");
    ids_["systemId"] = randomDigits(rng, 16, "0123456789abcdef");
    std::string mac = "02";
    for (int i = 0; i < 5; ++i) mac += ":" + randomDigits(rng, 2, "0123456789ABCDEF");
    ids_["mac"] = mac;
    ids_["line1"] = "";
    ids_["systemIdQK"] = ids_["systemId"];
    ids_["imeiQK"] = ids_["imei"];
    std::string text = "# Identity of this desktop as the game sees a device.\n";
    for (const auto& kv : ids_) text += kv.first + "=" + kv.second + "\n";
    if (!files.writeFile(path, text)) eng::log("java side: cannot keep the device ids in %s", path.c_str());
}

void DesktopJavaSide::addMethods() {
    const std::string S = "()Ljava/lang/String;";
    auto id = [this](const char* name) {
        return [this, name](const std::vector<JavaArg>&, JavaResult* r) { r->text = deviceValue(name); };
    };
    auto text = [](std::string value) {
        return [value](const std::vector<JavaArg>&, JavaResult* r) { r->text = value; };
    };
    auto number = [](int value) {
        return [value](const std::vector<JavaArg>&, JavaResult* r) { r->number = value; };
    };
    auto recorded = [this](const char* method, bool answer) {
        return [this, method, answer](const std::vector<JavaArg>& args, JavaResult* r) {
            record(method, args);
            r->flag = answer;
        };
    };
    methods_["exitTip(I)V"] = [this](const std::vector<JavaArg>& args, JavaResult*) {
        record("exitTip", args);
        if (exitHandler_) exitHandler_(intArg(args, 0));
    };
    methods_["getDeviceId" + S] = id("deviceId");
    methods_["getImei" + S] = id("imei");
    methods_["getImsi" + S] = id("imsi");
    methods_["getSimSerialNumber" + S] = id("simSerial");
    methods_["getSystemId" + S] = id("systemId");
    methods_["getMacAddess" + S] = id("mac");
    methods_["getLine1Number" + S] = id("line1");
    methods_["getSystemIdQK" + S] = id("systemIdQK");
    methods_["getImeiQK" + S] = id("imeiQK");
    methods_["getClientChannelId" + S] = text(settings_.clientChannelId);
    methods_["getAppClientId" + S] = text(settings_.appClientId);
    methods_["getIsSimCardSupported()I"] = number(0);
    methods_["getBuildNo()I"] = number(settings_.buildNo);
    methods_["getUMENG_ID()I"] = number(settings_.umengId);
    methods_["getUMENG_CHANNEL" + S] = text(settings_.umengChannel);
    methods_["getUMENG_APPKEY" + S] = text(settings_.umengAppKey);
    methods_["getVersionName" + S] = text(settings_.versionName);
    methods_["getCurrentPackageName" + S] = text(settings_.packageName);
    methods_["getCommonFilePath" + S] = [this](const std::vector<JavaArg>&, JavaResult* r) {
        eng::FileUtils::getInstance().createDirectory(dir_ + "common");
        r->text = dir_ + "common/";
    };
    methods_["getCommonUslPath" + S] = [this](const std::vector<JavaArg>&, JavaResult* r) {
        r->text = dir_ + "common/ddz_qk.usl";
    };
    // The desktop's network is "wifi": connected, full signal.
    methods_["isNetworkConnected()Z"] = [](const std::vector<JavaArg>&, JavaResult* r) { r->flag = true; };
    methods_["getNetWorkSignal()I"] = number(4);
    methods_["getPowerPercent()I"] = number(100);
    methods_["showWebView(Ljava/lang/String;IIIII)V"] = recorded("showWebView", false);
    methods_["hideWebView()V"] = recorded("hideWebView", false);
    methods_["openAppOrUrl(Ljava/lang/String;III)V"] = recorded("openAppOrUrl", false);
    methods_["updateApk(Ljava/lang/String;I)V"] = recorded("updateApk", false);
    methods_["ifUpdate(I)Z"] = recorded("ifUpdate", false);
    methods_["callHelp(Ljava/lang/String;)V"] = recorded("callHelp", false);
    methods_["onCopyOldPackage(Ljava/lang/String;)Z"] = recorded("onCopyOldPackage", false);
    methods_["patch(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"] = recorded("patch", false);
    methods_["initallApk(Ljava/lang/String;)Z"] = recorded("initallApk", false);
    methods_["rename(Ljava/lang/String;Ljava/lang/String;)Z"] = [this](const std::vector<JavaArg>& args,
                                                                       JavaResult* r) {
        record("rename", args);
        const std::string from = textArg(args, 0);
        const std::string to = textArg(args, 1);
        r->flag =
            insideFolder(from, dir_) && insideFolder(to, dir_) && std::rename(from.c_str(), to.c_str()) == 0;
    };
    methods_["getAvailableExternalMemorySize()F"] = [this](const std::vector<JavaArg>&, JavaResult* r) {
        struct statvfs fs;
        const std::string where = dir_.empty() ? "." : dir_;
        r->real = statvfs(where.c_str(), &fs) == 0
                      ? static_cast<float>(static_cast<double>(fs.f_bavail) * fs.f_frsize / (1024.0 * 1024.0))
                      : 0.0f;
    };
}

}  // namespace jside
