// libFuzzer target: the remembered-accounts files; an account saved over a damaged file reads back, a deleted
// one is gone.
//
// Input: one byte of options (bit 0: the shared copy gets the same content), the file's content
// (two-byte length first), then a name, a password and a byte whose bit 0 keeps the password.
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/base/Log.h"
#include "engine/services/FileUtils.h"
#include "game/platform/ICore.h"
#include "game/platform/ICoreDelegate.h"
#include "game/session/UserData.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

class Device : public ICoreDelegate {
public:
    void getSystemIdQK(char* dst) override { put(dst, "qk-fuzz-1"); }
    void getImeiQK(char* dst) override { put(dst, "860000000000009"); }
    void getSystemId(char* dst) override { put(dst, kSystemId); }
    void getDeviceId(char*) override {}
    void getLine1Number(char*) override {}
    std::string getMacAddess() override { return ""; }
    std::string getImei() override { return ""; }
    std::string getImsi() override { return ""; }
    std::string getSystemId() override { return kSystemId; }
    std::string getSimSerialNumber() override { return ""; }
    int getUserId() override { return 0; }
    const char* getUserName() override { return ""; }
    const char* getNickName() override { return ""; }
    const char* getTicket() override { return ""; }
    std::string getCommonFilePath() override { return fuzz::scratchFile("common"); }
    std::string getCommonUslPath() override { return fuzz::scratchFile("common/shared.usl"); }

private:
    static constexpr const char* kSystemId = "sys-fuzz-0001";
    static void put(char* dst, const std::string& v) {
        std::memcpy(dst, v.data(), v.size() < 31 ? v.size() : 31);
    }
};

struct Listed {
    int count = 0;
    _tagUSERLIST_USER20 list[UserData::kMaxUsers];
};

Listed listed() {
    Listed l;
    UserData::getUserList(l.count, l.list);
    fuzz::check(l.count >= 0 && l.count <= UserData::kMaxUsers, "at most eight accounts");
    for (int i = 0; i < l.count; ++i) {
        fuzz::check(strnlen(l.list[i].name, 32) < 32 && strnlen(l.list[i].password, 32) < 32,
                    "names and passwords are terminated");
    }
    return l;
}

// A text as the game hands it in: up to its first NUL.
std::string asText(const std::string& text) {
    return std::string(text.c_str());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Device device;
    static bool started = false;
    if (!started) {
        started = true;
        if (!std::getenv("DDZ_FUZZ_LOG")) eng::setLogSink([](const std::string&) {});
        eng::FileUtils::getInstance().setWritablePath(fuzz::scratchDir() + "/");
        ICore::sharedCore()->init(&device);
    }
    // Each input from an empty folder: damaged files kept aside by earlier inputs would take every
    // name a damaged file is kept under.
    fuzz::emptyScratch();
    fuzz::check(mkdir(fuzz::scratchFile("common").c_str(), 0700) == 0, "the shared folder is made");
    fuzz::Reader in(data, size);
    const uint8_t options = in.byte();
    const std::string content = in.bigPiece(4096);
    const std::string name = in.piece(40), password = in.piece(40);
    const bool save = in.byte() & 1;
    fuzz::check(fuzz::writeFile(UserData::cachePath(), content), "the accounts file is written");
    if (options & 1)
        fuzz::check(fuzz::writeFile(UserData::sharedPath(), content), "the shared copy is written");

    const Listed before = listed();
    const std::string account = asText(name), secret = asText(password);
    UserData::saveUserList(name.c_str(), save, password.c_str());
    Listed after = listed();
    if (account.size() > UserData::kMaxTextBytes) {
        // A name the record cannot hold is not remembered: the list stays as it was.
        fuzz::check(after.count == before.count, "a name too long for the record is not remembered");
        for (int i = 0; i < after.count; ++i)
            fuzz::check(std::memcmp(&after.list[i], &before.list[i], sizeof after.list[i]) == 0,
                        "a name too long for the record changes no account");
    } else {
        const bool passwordKept = save && secret.size() <= UserData::kMaxTextBytes;
        fuzz::check(after.count >= 1 && account == after.list[0].name, "a saved account comes first");
        fuzz::check((after.list[0].savePassword != 0) == passwordKept, "a saved account keeps its choice");
        if (passwordKept)
            fuzz::check(secret == after.list[0].password, "a kept password reads back the same");
    }

    UserData::deleteUser(name.c_str());
    Listed gone = listed();
    if (account.size() <= UserData::kMaxTextBytes)
        for (int i = 0; i < gone.count; ++i)
            fuzz::check(account != gone.list[i].name, "a deleted account is gone");
    unlink(UserData::cachePath().c_str());
    return 0;
}
