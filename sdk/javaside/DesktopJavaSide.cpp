// The desktop host's answers to the activity's static methods.
#include "sdk/javaside/DesktopJavaSide.h"

#include <sys/statvfs.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/base/TextLines.h"
#include "engine/services/FileUtils.h"
#include "engine/services/UserDefault.h"

namespace jside {

namespace {

// Answers the game's calls to static Java methods on a desktop. addMethods() fills a table keyed
// by method name plus JNI signature; callStatic() looks the key up and runs the entry, which
// writes its answer into a JavaResult. Some entries give fixed values or settings, some only
// record the request, and those for the updater act on files inside the writable folder. Device
// ids come from a small text file that is read when an id is first asked for, completed by
// completeIds() and written back if needed. mutex_ guards both the ids and the list of requests.
const char* const kIdFile = "device_ids.txt";

// Draws n characters from the alphabet, repeats allowed. The distribution includes both its ends,
// hence size() - 1.
std::string randomDigits(std::mt19937_64& rng, int n, const char* alphabet) {
    const std::string chars(alphabet);
    std::uniform_int_distribution<std::size_t> pick(0, chars.size() - 1);
    std::string out;
    for (int i = 0; i < n; ++i) out += chars[pick(rng)];
    return out;
}

// A missing argument or one of another kind reads as empty text, so entries need not check the
// list's length; intArg() does the same with 0.
std::string textArg(const std::vector<JavaArg>& args, std::size_t i) {
    return i < args.size() && args[i].kind == JavaArg::Kind::Text ? args[i].text : std::string();
}

int intArg(const std::vector<JavaArg>& args, std::size_t i) {
    return i < args.size() && args[i].kind == JavaArg::Kind::Int ? args[i].number : 0;
}

// The form each id is made in; a value of another form (a line cut short, a stray byte) or a name
// the desktop never writes is damage.
bool idLooksRight(const std::string& name, const std::string& value) {
    auto all = [&value](std::size_t size, const char* alphabet) {
        // The length must match exactly, and no character may lie outside the alphabet.
        return value.size() == size && value.find_first_not_of(alphabet) == std::string::npos;
    };
    const char* hex = "0123456789abcdefABCDEF";
    const char* digits = "0123456789";
    if (name == "deviceId" || name == "systemId" || name == "systemIdQK") return all(16, hex);
    if (name == "imei" || name == "imeiQK" || name == "imsi") return all(15, digits);
    if (name == "simSerial") return all(20, digits);
    if (name == "mac") {
        if (value.size() != 17) return false;
        for (std::size_t i = 0; i < value.size(); ++i) {
            // Six pairs of hex digits and five colons make 17 characters; the colons stand at 2,
            // 5, 8, 11 and 14, where i % 3 is 2.
            const bool colon = i % 3 == 2;
            if (colon ? value[i] != ':' : !std::isxdigit(static_cast<unsigned char>(value[i]))) return false;
        }
        return true;
    }
    // An empty value is valid here, as completeIds() makes this id empty. Only line breaks are
    // refused, since the file holds one id per line.
    if (name == "line1") return value.find_first_of("\r\n") == std::string::npos;
    return false;
}

// A path the desktop may touch for the updater: inside the writable folder, never climbing out.
bool insideFolder(const std::string& path, const std::string& dir) {
    // The prefix test relies on dir ending in a slash, which the constructor sees to:
    // "/data/game/" does not match "/data/game2/x". With an empty dir every path is refused, and
    // so is a name that merely contains two dots, such as "a..b".
    return !dir.empty() && path.compare(0, dir.size(), dir) == 0 && path.find("..") == std::string::npos;
}

// What a settings key asks the desktop to answer: anything but "failure" succeeds.
bool settingSucceeds(const char* key) {
    const std::string answer = eng::UserDefault::getInstance().getStringForKey(key, "success");
    if (answer != "success" && answer != "failure")
        eng::log("java side: %s = %s is neither success nor failure; success", key, answer.c_str());
    return answer != "failure";
}

bool copyFile(const std::string& from, const std::string& to) {
    std::ifstream in(from, std::ios::binary);
    if (!in) return false;
    std::ofstream out(to, std::ios::binary | std::ios::trunc);
    // An empty source inserts no characters, which sets the stream's fail bit, so copying an empty
    // file counts as a failure.
    out << in.rdbuf();
    // Flushed before the state is read, so that an error in writing the last bytes still shows in
    // the result.
    out.flush();
    return static_cast<bool>(out);
}

}  // namespace

DesktopJavaSide::DesktopJavaSide(DesktopSettings settings, std::string writableDir)
    : settings_(std::move(settings)), dir_(std::move(writableDir)) {
    // File names are appended straight to dir_, and insideFolder() compares against it, so a
    // folder that is given must end in a slash.
    if (!dir_.empty() && dir_.back() != '/') dir_ += '/';
    addMethods();
}

bool DesktopJavaSide::callStatic(const std::string& className, const std::string& method,
                                 const std::string& signature, const std::vector<JavaArg>& args,
                                 JavaResult* result) {
    if (className != kActivityClass) return false;
    // The signature is part of the key: "getBuildNo()I" is found, but the same name with another
    // return type is not, and the call answers false.
    const auto it = methods_.find(method + signature);
    if (it == methods_.end()) return false;
    // Entries write to the result without checking it, so a caller that passes null gets this
    // throwaway one. True means that the method exists, not that it succeeded.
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
    // Taken only for the list itself. The mutex is not recursive, so record() must not be called
    // by code that already holds it, such as deviceValue().
    std::lock_guard<std::mutex> lock(mutex_);
    requests_.push_back(line.str());
}

// The lock covers the loading too, so two threads asking at once cannot both read the file and
// make different ids. An unknown name gives empty text.
std::string DesktopJavaSide::deviceValue(const std::string& name) {
    std::lock_guard<std::mutex> lock(mutex_);
    loadDeviceIds();
    const auto it = ids_.find(name);
    return it == ids_.end() ? std::string() : it->second;
}

// Call with mutex_ held. Good lines are taken first, gaps are then filled, and the file is
// rewritten only if it was damaged or new ids were made.
void DesktopJavaSide::loadDeviceIds() {
    if (idsLoaded_) return;
    // Set before the work, so a file that cannot be read or written is not tried again in this run
    // and the ids stay the same.
    idsLoaded_ = true;
    eng::FileUtils& files = eng::FileUtils::getInstance();
    const std::string path = dir_ + kIdFile;
    std::string text;
    const eng::FileUtils::ReadResult read = files.readFileUpTo(path, kMaxIdFileBytes, text);
    // A missing file is the normal first run and not damage; one that is too large or unreadable
    // is.
    bool damaged = read == eng::FileUtils::ReadResult::TooLarge || read == eng::FileUtils::ReadResult::Failed;
    if (damaged) eng::log("java side: %s is larger than 1 MiB or cannot be read", path.c_str());
    int badLines = 0;
    eng::TextLines lines(text);
    std::string line;
    while (lines.next(line)) {
        if (line.empty() || line[0] == '#') continue;
        const auto eq = line.find('=');
        const std::string name = eq == std::string::npos ? std::string() : line.substr(0, eq);
        const std::string value = eq == std::string::npos ? std::string() : line.substr(eq + 1);
        // A line cut short or garbled is not an id: the id it held counts as missing.
        if (name.empty() || ids_.count(name) || !idLooksRight(name, value)) {
            // A name that appears twice lands here as well: the first value stays and the repeat
            // counts as damage.
            ++badLines;
            continue;
        }
        ids_[name] = value;
    }
    if (badLines) eng::log("java side: %d damaged line(s) in %s", badLines, path.c_str());
    damaged = damaged || badLines > 0;
    const std::vector<std::string> made = completeIds();
    if (!damaged && made.empty()) return;
    // On a first run there is no file and all ids are new, so only ids made for an existing file
    // are worth a message.
    if (read != eng::FileUtils::ReadResult::Missing && !made.empty()) {
        std::string names;
        for (const std::string& n : made) names += (names.empty() ? "" : ", ") + n;
        eng::log("java side: made new device ids: %s", names.c_str());
    }
    if (damaged) {
        // Has to come before writeFile(), which puts the new text at the same path.
        const std::string aside = files.keepDamaged(path);
        if (aside.empty()) {
            // The ids stay for this run; the file keeps what may be the only copy of them.
            eng::log("java side: %s is damaged and cannot be kept aside; it is not written over",
                     path.c_str());
            return;
        }
        eng::log("java side: kept the damaged %s as %s", path.c_str(), aside.c_str());
    }
    // The loader skips lines that start with #, so this heading does not count as a damaged line.
    std::string out = "# Identity of this desktop as the game sees a device.\n";
    for (const auto& kv : ids_) out += kv.first + "=" + kv.second + "\n";
    if (!files.writeFile(path, out)) eng::log("java side: cannot keep the device ids in %s", path.c_str());
}

std::vector<std::string> DesktopJavaSide::completeIds() {
    std::vector<std::string> made;
    std::random_device seed;
    // Two draws of the random device fill the upper and lower half of the 64-bit seed.
    std::mt19937_64 rng((static_cast<uint64_t>(seed()) << 32) ^ seed());
    // The shared-list twins were made as copies: one recovers the other before anything is made anew,
    // so that the system id the remembered accounts are enciphered with survives a damaged line.
    const char* twins[][2] = {{"systemId", "systemIdQK"}, {"imei", "imeiQK"}};
    for (const auto& t : twins) {
        // Both directions are tried: k = 0 restores the first of the pair from the second, k = 1
        // the second from the first. If both are present or both are missing, nothing is copied.
        for (int k = 0; k < 2; ++k) {
            const char* missing = t[k];
            const char* kept = t[1 - k];
            if (ids_.count(missing) || !ids_.count(kept)) continue;
            ids_[missing] = ids_[kept];
            eng::log("java side: the device id %s was missing or damaged; taken from %s", missing, kept);
        }
    }
    // Keeps an id that is already there and lists only those really made; the caller decides by
    // that list whether to write the file.
    auto make = [&](const char* name, std::string value) {
        if (ids_.count(name)) return;
        ids_[name] = std::move(value);
        made.push_back(name);
    };
    // The lengths and alphabets here must agree with idLooksRight(), or the next run would take
    // its own ids for damage: 2 + 13 gives the 15 digits of imei, 5 + 10 those of imsi, and 4 + 16
    // the 20 of simSerial.
    make("deviceId", randomDigits(rng, 16, "0123456789abcdef"));
    make("imei", "86" + randomDigits(rng, 13, "0123456789"));
    make("imsi", "46000" + randomDigits(rng, 10, "0123456789"));
    make("simSerial", "8986" + randomDigits(rng, 16, "0123456789"));
    make("systemId", randomDigits(rng, 16, "0123456789abcdef"));
    std::string mac = "02";
    // Five rounds of a colon and two digits added to the first pair give the 17 characters that
    // idLooksRight() expects.
    for (int i = 0; i < 5; ++i) mac += ":" + randomDigits(rng, 2, "0123456789ABCDEF");
    make("mac", mac);
    make("line1", "");
    // The twins come after systemId and imei, which exist by now, so the copies hold real values.
    make("systemIdQK", ids_["systemId"]);
    make("imeiQK", ids_["imei"]);
    return made;
}

void DesktopJavaSide::addMethods() {
    const std::string S = "()Ljava/lang/String;";
    // The entry keeps the pointer, not a copy of the name, so pass string literals. The id is
    // looked up at the call, so the file is not touched while the table is built.
    auto id = [this](const char* name) {
        return [this, name](const std::vector<JavaArg>&, JavaResult* r) { r->text = deviceValue(name); };
    };
    // The value is copied into the entry, so a later change to settings_ does not reach it.
    auto text = [](std::string value) {
        return [value](const std::vector<JavaArg>&, JavaResult* r) { r->text = value; };
    };
    auto number = [](int value) {
        return [value](const std::vector<JavaArg>&, JavaResult* r) { r->number = value; };
    };
    // For requests the desktop only notes: the arguments go to the list, and the flag is the fixed
    // answer for methods that return a boolean.
    auto recorded = [this](const char* method, bool answer) {
        return [this, method, answer](const std::vector<JavaArg>& args, JavaResult* r) {
            record(method, args);
            r->flag = answer;
        };
    };
    methods_["exitTip(I)V"] = [this](const std::vector<JavaArg>& args, JavaResult*) {
        // Recorded before the handler runs, so the request is in the list even if the handler ends
        // the program. A missing argument reaches the handler as 0.
        record("exitTip", args);
        if (exitHandler_) exitHandler_(intArg(args, 0));
    };
    methods_["getDeviceId" + S] = id("deviceId");
    methods_["getImei" + S] = id("imei");
    methods_["getImsi" + S] = id("imsi");
    methods_["getSimSerialNumber" + S] = id("simSerial");
    methods_["getSystemId" + S] = id("systemId");
    // The name's spelling is part of the key and must match the caller's letter for letter.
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
        // The folder is created before its path is given out, so that the caller can write there
        // straight away.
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
    methods_["onCopyOldPackage(Ljava/lang/String;)Z"] = [this](const std::vector<JavaArg>& args,
                                                               JavaResult* r) {
        record("onCopyOldPackage", args);
        const std::string to = textArg(args, 0);
        // The setting is tested first, so an answer of "failure" leaves the disk untouched; a path
        // outside the folder fails without writing either.
        r->flag = settingSucceeds(kCopyResult) && insideFolder(to, dir_) &&
                  eng::FileUtils::getInstance().writeFile(to, kStandInPackage);
    };
    methods_["patch(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"] =
        [this](const std::vector<JavaArg>& args, JavaResult*) {
            record("patch", args);
            const std::string oldApk = textArg(args, 0), newApk = textArg(args, 1), patch = textArg(args, 2);
            // No patch is applied: the patch file itself is copied to the new package's path. The
            // old package's path is only checked to lie in the folder, and its file is not opened.
            const bool done = settingSucceeds(kPatchResult) && insideFolder(oldApk, dir_) &&
                              insideFolder(newApk, dir_) && insideFolder(patch, dir_) &&
                              copyFile(patch, newApk);
            // Called for success and failure alike, with 0 or 1, and before callStatic() returns.
            if (patchHandler_) patchHandler_(done ? 0 : 1, newApk);
        };
    methods_["initallApk(Ljava/lang/String;)Z"] = [this](const std::vector<JavaArg>& args, JavaResult* r) {
        record("initallApk", args);
        // Nothing is installed; the setting alone decides the answer.
        r->flag = settingSucceeds(kInstallResult);
    };
    methods_["rename(Ljava/lang/String;Ljava/lang/String;)Z"] = [this](const std::vector<JavaArg>& args,
                                                                       JavaResult* r) {
        record("rename", args);
        const std::string from = textArg(args, 0);
        const std::string to = textArg(args, 1);
        // Both ends must lie in the folder, so a file can be moved neither out of it nor into it
        // from elsewhere.
        r->flag =
            insideFolder(from, dir_) && insideFolder(to, dir_) && std::rename(from.c_str(), to.c_str()) == 0;
    };
    methods_["getAvailableExternalMemorySize()F"] = [this](const std::vector<JavaArg>&, JavaResult* r) {
        struct statvfs fs;
        const std::string where = dir_.empty() ? "." : dir_;
        // Free space in MiB: 1,000,000 blocks of 4096 bytes give 3906.25. The product is taken in
        // double, so it cannot overflow an integer type. If the query fails the answer is 0.
        r->real = statvfs(where.c_str(), &fs) == 0
                      ? static_cast<float>(static_cast<double>(fs.f_bavail) * fs.f_frsize / (1024.0 * 1024.0))
                      : 0.0f;
    };
}

}  // namespace jside
