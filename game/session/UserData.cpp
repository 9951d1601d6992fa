// The remembered accounts files.
#include "game/session/UserData.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/base/Log.h"
#include "engine/services/FileUtils.h"
#include "game/network/CEncrypter.h"
#include "game/network/CFlate.h"
#include "game/network/ZubMD5.h"
#include "game/network/ZubUtil.h"
#include "game/platform/ICore.h"

namespace {

// Keeps the remembered accounts in a file of one header and fixed-size records, stored in the
// writable directory and in the common path, and reads a separate list of the QK kind. Names,
// unique ids and passwords are enciphered under keys derived from device identifiers, so a file
// whose header does not match the present identifiers yields no accounts. Reading deciphers the
// records and keeps a password only if its verify code agrees. Saving builds the whole file anew
// with the saved account in front, and deleting cuts one record out.
constexpr int kCipherForward = ZUB_ALG_AES | ZUB_DIR_FORWARD;
constexpr int kCipherBackward = ZUB_ALG_AES | ZUB_DIR_BACKWARD;

// The four built-in tables: fixed bytes of this game, made by one formula so that other tools
// of the team can write test files.
uint8_t tableByte(int table, int i) {
    // For table 0 and i = 8: 1336 + 0 + 45 = 1381, the low byte is 101, and 101 xor 1 gives 100.
    // The tables feed the keys, so a changed constant makes existing files unreadable.
    return static_cast<uint8_t>(((i * 167 + table * 59 + 0x2D) & 0xFF) ^ ((i >> 3) * (table + 1)));
}

// Integrity constants: the initial MD5 states of the two verify codes.
const uint32_t kVerifyState[4] = {0x6A09E667u, 0xBB67AE85u, 0x3C6EF372u, 0xA54FF53Au};
// Because this state differs from the other one, the same text gives a different code in each of
// the two lists.
const uint32_t kVerifyStateQK[4] = {0x510E527Fu, 0x9B05688Cu, 0x1F83D9ABu, 0x5BE0CD19u};

// Cuts at the first NUL, then at 31 bytes, which leaves one byte for the closing zero in a 32-byte
// field.
std::string cut31(const std::string& text) {
    return text.substr(0, text.find('\0')).substr(0, 31);
}

// A field filled to its last byte has no closing zero; strnlen keeps the read inside it.
std::string bounded(const char* text, std::size_t size) {
    return std::string(text, strnlen(text, size));
}

// Starts from the built-in table and xors in one byte of each input per position. Input number n
// is walked in steps of 2n + 1, so the inputs' order matters: for i = 3 the second input, if 4
// bytes long, gives its byte 9 % 4 = 1.
void deriveKey(uint8_t key[128], int table, std::initializer_list<std::string> inputs) {
    for (int i = 0; i < 128; ++i) {
        uint8_t b = tableByte(table, i);
        int which = 0;
        for (const std::string& in : inputs) {
            // An empty input would mean a division by zero in the remainder. It is skipped but
            // still counted, so the inputs after it keep their step.
            if (!in.empty())
                b ^= static_cast<uint8_t>(in[static_cast<std::size_t>(i * (2 * which + 1)) % in.size()]);
            ++which;
        }
        key[i] = b;
    }
}

// A text zero-padded to 32 bytes (cut to 31) as two AES-128 blocks under the key's first 16 bytes.
void cipher32(const uint8_t key[128], const std::string& text, char out[32]) {
    // The padding is fixed at zero, so one key and one text give the same 32 bytes each time;
    // headerMatches and deleteFromCopy depend on that when they compare ciphers directly.
    uint8_t plain[32] = {};
    std::string t = cut31(text);
    std::memcpy(plain, t.data(), t.size());
    uint8_t result[48] = {};
    uint32_t n = 0;
    CEncrypter().Encrypt(key, 128, plain, 32, result, n, kCipherForward);
    std::memcpy(out, result, 32);
}

// A wrong key shows no error here, just a meaningless text. That is why readers check the header
// first and a password's verify code afterwards.
std::string decipher32(const uint8_t key[128], const char in[32]) {
    uint8_t result[48] = {};
    uint32_t n = 0;
    CEncrypter().Encrypt(key, 128, reinterpret_cast<const uint8_t*>(in), 32, result, n, kCipherBackward);
    return bounded(reinterpret_cast<const char*>(result), 31);
}

// out has room for 32 hex digits and a closing zero. The encrypter may change len, which is why
// the readers test the code's size before comparing it.
std::string md5Hex(const uint32_t state[4], const std::string& text) {
    char out[33] = {};
    int len = 32;
    CEncrypter().EncodePassword(state, text.data(), static_cast<uint32_t>(text.size()), out, len);
    return std::string(out, static_cast<std::size_t>(len));
}

// The file holds at most a header and eight records; one past the limit is refused unread (and
// *refused set), so that it is neither taken in nor written into.
std::vector<uint8_t> readAll(const std::string& path, bool* refused = nullptr) {
    std::vector<uint8_t> bytes;
    if (refused) *refused = false;
    if (path.empty()) return bytes;
    std::string text;
    const eng::FileUtils::ReadResult read =
        eng::FileUtils::getInstance().readFileUpTo(path, UserData::kMaxFileBytes, text);
    // A failed read counts as refused as well: the contents are unknown, so saveCopy must move the
    // file aside and not write over it.
    if (read == eng::FileUtils::ReadResult::TooLarge || read == eng::FileUtils::ReadResult::Failed) {
        eng::log("accounts: %s is larger than 1 MiB or cannot be read; its accounts are not read",
                 path.c_str());
        if (refused) *refused = true;
        return bytes;
    }
    bytes.assign(text.begin(), text.end());
    return bytes;
}

std::string identifier(void (ICore::*get)(char*)) {
    char buffer[32] = {};
    (ICore::sharedCore()->*get)(buffer);
    return bounded(buffer, 31);
}

// An empty directory gives an empty path, not a name at the root. readAll and saveCopy both take
// an empty path as no file.
std::string joinPath(const std::string& dir, const char* name) {
    if (dir.empty()) return "";
    return dir.back() == '/' ? dir + name : dir + "/" + name;
}

}  // namespace

std::string UserData::getPwdCode() {
    return cut31(ICore::sharedCore()->getSystemId());
}

void UserData::getNameKey(uint8_t key[128]) {
    deriveKey(key, 0, {getPwdCode()});
}

// The unique id makes one password encipher differently in each record. It is itself stored under
// the name key, so it must be deciphered before this key can be built.
void UserData::getPwdKey(uint8_t key[128], const char* uniqueId) {
    deriveKey(key, 1, {getPwdCode(), uniqueId ? bounded(uniqueId, 32) : std::string()});
}

void UserData::encryptName(const char* text, char out[32]) {
    uint8_t key[128];
    getNameKey(key);
    cipher32(key, text ? text : "", out);
}

std::string UserData::decryptName(const char in[32]) {
    uint8_t key[128];
    getNameKey(key);
    return decipher32(key, in);
}

void UserData::encryptPWD(const char* password, const char* uniqueId, char out[32]) {
    uint8_t key[128];
    getPwdKey(key, uniqueId);
    cipher32(key, password ? password : "", out);
}

std::string UserData::decryptPWD(const char* uniqueId, const char in[32]) {
    uint8_t key[128];
    getPwdKey(key, uniqueId);
    return decipher32(key, in);
}

// Joins the unique id, the device's code and the password, each cut to 31 bytes. Writer and reader
// must agree on this order, or saved passwords are dropped as mismatched.
std::string UserData::getMD5VerifyCode(const char* password, const char* uniqueId) {
    return md5Hex(kVerifyState, cut31(uniqueId ? bounded(uniqueId, 32) : "") + getPwdCode() +
                                    cut31(password ? password : ""));
}

std::string UserData::cachePath() {
    return joinPath(eng::FileUtils::getInstance().getWritablePath(), kFileName);
}

std::string UserData::sharedPath() {
    return joinPath(ICore::sharedCore()->getCommonFilePath(), kFileName);
}

// Bytes 64 to 95 of the header hold the device's own code under the name key, so enciphering it
// again and comparing is enough. Callers make sure that kHeaderSize bytes are there.
static bool headerMatches(const uint8_t* header) {
    char check[32];
    UserData::encryptName(UserData::getPwdCode().c_str(), check);
    return std::memcmp(header + 64, check, 32) == 0;
}

bool UserData::checkUSLHeader(const std::string& path) {
    std::vector<uint8_t> bytes = readAll(path);
    return bytes.size() >= kHeaderSize && headerMatches(bytes.data());
}

// Gives plain text entries; list must have room for kMaxUsers of them. On a missing, short or
// foreign file count stays 0 and list is untouched.
void UserData::readCopy(const std::string& path, int& count, _tagUSERLIST_USER20* list) {
    count = 0;
    if (!list) return;
    std::vector<uint8_t> bytes = readAll(path);
    if (bytes.size() < kHeaderSize || !headerMatches(bytes.data())) return;
    // An incomplete record at the end of the file is ignored.
    for (std::size_t at = kHeaderSize; at + sizeof(_tagUSERLIST_USER20) <= bytes.size() && count < kMaxUsers;
         at += sizeof(_tagUSERLIST_USER20)) {
        _tagUSERLIST_USER20 record;
        std::memcpy(&record, bytes.data() + at, sizeof record);
        std::string name = decryptName(record.name);
        bool seen = false;
        // The first record of a name wins. saveCopy puts the newest in front, so an older
        // duplicate is the one left out.
        for (int i = 0; i < count; ++i) seen = seen || name == bounded(list[i].name, 32);
        if (seen) continue;
        _tagUSERLIST_USER20& entry = list[count++];
        std::memset(&entry, 0, sizeof entry);
        entry.savePassword = record.savePassword;
        // The name has at most 31 bytes and the entry was zeroed, so the field keeps its closing
        // zero.
        std::memcpy(entry.name, name.data(), name.size());
        if (record.savePassword == 0) continue;
        std::string uid = decryptName(record.uniqueId);
        std::string password = decryptPWD(uid.c_str(), record.password);
        std::string code = getMD5VerifyCode(password.c_str(), uid.c_str());
        // On a mismatch the account stays in the list, but with an empty password and savePassword
        // 0, so the user has to type it again.
        if (code.size() == 32 && std::memcmp(code.data(), record.verifyCode, 32) == 0) {
            std::memcpy(entry.password, password.data(), password.size());
        } else {
            entry.savePassword = 0;
        }
    }
}

void UserData::getUserListCache(int& count, _tagUSERLIST_USER20* list) {
    readCopy(cachePath(), count, list);
}

void UserData::getUserList(int& count, _tagUSERLIST_USER20* list) {
    getUserListCache(count, list);
    // The shared copy is a fallback and is not merged: a single account in the cache is enough to
    // leave it unread.
    if (count == 0) readCopy(sharedPath(), count, list);
}

// A remembered password gets a fresh unique id, its cipher and its verify code.
static void encipherPassword(_tagUSERLIST_USER20& record, const std::string& password) {
    char uid[32] = {};
    ZubCreateUniqueID(uid);
    UserData::encryptName(uid, record.uniqueId);
    UserData::encryptPWD(password.c_str(), uid, record.password);
    std::string code = UserData::getMD5VerifyCode(password.c_str(), uid);
    std::memcpy(record.verifyCode, code.data(), code.size() < 32 ? code.size() : 32);
}

void UserData::saveCopy(const std::string& path, const _tagUSERLIST_USER20& record) {
    if (path.empty()) return;
    _tagUSERLIST_USER20 current[kMaxUsers];
    int count = 0;
    // The present accounts must be read before the file is opened for writing below. They come
    // from the cache if it has accounts, whichever copy is being written.
    getUserList(count, current);
    bool refused = false;
    std::vector<uint8_t> old = readAll(path, &refused);
    if (refused) {
        // Moved aside whole, so that a new file takes its place and nothing in it is lost.
        const std::string aside = eng::FileUtils::getInstance().keepDamaged(path);
        if (aside.empty()) {
            eng::log("accounts: %s cannot be kept aside; it is not written over", path.c_str());
            return;
        }
        eng::log("accounts: kept %s as %s", path.c_str(), aside.c_str());
    }
    // r+b opens an existing file without emptying it; w+b is for the case that there is none yet.
    FILE* f = std::fopen(path.c_str(), "r+b");
    if (!f) f = std::fopen(path.c_str(), "w+b");
    if (!f) return;
    uint8_t header[kHeaderSize] = {};
    // A foreign or damaged header would make every record written behind it unreadable.
    if (old.size() >= kHeaderSize && headerMatches(old.data())) {
        // The old header is taken over whole, which preserves the bytes outside the part checked
        // by headerMatches. A new header has zeros there.
        std::memcpy(header, old.data(), kHeaderSize);
    } else {
        encryptName(getPwdCode().c_str(), reinterpret_cast<char*>(header + 64));
    }
    std::vector<uint8_t> out(header, header + kHeaderSize);
    auto append = [&](const _tagUSERLIST_USER20& r) {
        const uint8_t* p = reinterpret_cast<const uint8_t*>(&r);
        out.insert(out.end(), p, p + sizeof r);
    };
    // The saved account goes in front, which makes the file newest first. getUserList_QK relies on
    // that when it takes the first entry as the last one used.
    append(record);
    std::string newName = decryptName(record.name);
    // The account saved again is skipped before the others are counted: saving one of the newest
    // must not push the oldest out.
    int others = 0;
    // With eight places taken by A to H, saving C writes C, A, B, D, E, F, G, H and loses nobody;
    // saving a new account writes it before A to G, and H drops out.
    for (int i = 0; i < count && others < kMaxUsers - 1; ++i) {
        std::string name = bounded(current[i].name, 32);
        if (name == newName) continue;
        ++others;
        _tagUSERLIST_USER20 again;
        std::memset(&again, 0, sizeof again);
        again.savePassword = current[i].savePassword;
        encryptName(name.c_str(), again.name);
        // The list holds plain text, so the kept passwords are enciphered afresh, with a new
        // unique id and a new verify code at each save.
        if (again.savePassword != 0) encipherPassword(again, bounded(current[i].password, 32));
        append(again);
    }
    std::fseek(f, 0, SEEK_SET);
    std::fwrite(out.data(), 1, out.size(), f);
    // Records of a longer old file must not outlive the rewrite: a deleted or replaced account
    // would come back from behind the new list.
    std::fflush(f);
    // ftruncate works on the descriptor, beneath the stream's buffer, so the flush above has to
    // come first.
    if (ftruncate(fileno(f), static_cast<off_t>(out.size())) != 0)
        eng::log("accounts: cannot cut %s", path.c_str());
    std::fclose(f);
}

void UserData::saveUserList(const char* name, bool savePassword, const char* password) {
    const std::string account = name ? name : "";
    const std::string secret = password ? password : "";
    // A cut name would be another account (and may end inside a character), so the remembered
    // account could never log in; a cut password would be a wrong one.
    if (account.size() > kMaxTextBytes) {
        eng::log("accounts: a name of %zu bytes does not fit the record's %zu; the account is not remembered",
                 account.size(), kMaxTextBytes);
        return;
    }
    // Too long a password costs only the password: the account is still saved, as if the user had
    // not asked to keep it.
    if (savePassword && secret.size() > kMaxTextBytes) {
        eng::log("accounts: a password over %zu bytes is not saved; the account is remembered without it",
                 kMaxTextBytes);
        savePassword = false;
    }
    _tagUSERLIST_USER20 record;
    // Zeroes the fields left unset when no password is kept, as the record is written to the file
    // byte for byte.
    std::memset(&record, 0, sizeof record);
    record.savePassword = savePassword ? 1 : 0;
    encryptName(account.c_str(), record.name);
    if (savePassword) encipherPassword(record, secret);
    // The shared copy is written while the cache still holds the old list. If the cache is empty,
    // the second call reads the shared copy with the new record already in it, and the comparison
    // of names in saveCopy prevents a double entry.
    saveCopy(sharedPath(), record);
    saveCopy(cachePath(), record);
}

// Enciphers the wanted name and compares it with the stored ciphers, so no record has to be
// deciphered. The file is opened for writing only after a match; an unknown name leaves it as it
// was.
void UserData::deleteFromCopy(const std::string& path, const char* name) {
    std::vector<uint8_t> bytes = readAll(path);
    if (bytes.size() <= kHeaderSize) return;
    char target[32];
    encryptName(name ? name : "", target);
    for (std::size_t at = kHeaderSize; at + sizeof(_tagUSERLIST_USER20) <= bytes.size();
         at += sizeof(_tagUSERLIST_USER20)) {
        if (std::memcmp(bytes.data() + at + offsetof(_tagUSERLIST_USER20, name), target, 32) != 0) continue;
        bytes.erase(bytes.begin() + static_cast<long>(at), bytes.begin() + static_cast<long>(at + 180));
        FILE* f = std::fopen(path.c_str(), "wb");
        if (!f) return;
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        return;
    }
}

// Both copies have to lose the account: once the cache is empty, getUserList falls back to the
// shared one and would bring it back.
void UserData::deleteUser(const char* name) {
    deleteFromCopy(cachePath(), name);
    deleteFromCopy(sharedPath(), name);
}

// Prefers the QK list's latest user and otherwise takes the first account of the own list. The
// caller owns the returned entry and must delete it; null means that no account is remembered.
_tagUSERLIST_USER20* UserData::getUserList_QK() {
    _tagUSERLIST_USER20_QK shared[kMaxUsers];
    int count = 0, latest = 0;
    // The list can be read and still name no latest user; latest is 0 then, and the own list is
    // used.
    if (UserDataQK::getUserListByQK(count, latest, shared) && latest != 0) {
        for (int i = 0; i < count; ++i) {
            if (shared[i].userId != latest) continue;
            auto* entry = new _tagUSERLIST_USER20();
            std::memset(entry, 0, sizeof *entry);
            entry->savePassword = shared[i].savePassword;
            std::memcpy(entry->name, shared[i].name, 32);
            std::memcpy(entry->password, shared[i].password, 32);
            return entry;
        }
    }
    _tagUSERLIST_USER20 list[kMaxUsers];
    getUserList(count, list);
    if (count == 0) return nullptr;
    return new _tagUSERLIST_USER20(list[0]);
}

std::string UserDataQK::getPwdCode() {
    return identifier(&ICore::getImeiQK);
}

void UserDataQK::getNameKey(uint8_t key[128]) {
    deriveKey(key, 2, {getPwdCode()});
}

// Three inputs take part, walked in steps of 1, 3 and 5: system id, IMEI and unique id. The own
// list's password key has no IMEI in it.
void UserDataQK::getCommonPwdKeyQK(uint8_t key[128], const char* uniqueId) {
    deriveKey(key, 3,
              {identifier(&ICore::getSystemIdQK), getPwdCode(), uniqueId ? bounded(uniqueId, 32) : ""});
}

void UserDataQK::encryptName(const char* text, char out[32]) {
    uint8_t key[128];
    getNameKey(key);
    cipher32(key, text ? text : "", out);
}

std::string UserDataQK::decryptName(const char in[32]) {
    uint8_t key[128];
    getNameKey(key);
    return decipher32(key, in);
}

std::string UserDataQK::decryptCommonPWDQK(const char* uniqueId, const char in[32]) {
    uint8_t key[128];
    getCommonPwdKeyQK(key, uniqueId);
    return decipher32(key, in);
}

std::string UserDataQK::getMD5VerifyCode(const char* password, const char* uniqueId) {
    return md5Hex(kVerifyStateQK, cut31(uniqueId ? bounded(uniqueId, 32) : "") + getPwdCode() +
                                      cut31(password ? password : ""));
}

// The system id is compared under a name key made from the IMEI, so both identifiers must agree
// with those the file was written with.
static bool headerMatchesQK(const uint8_t* header) {
    char check[32];
    UserDataQK::encryptName(identifier(&ICore::getSystemIdQK).c_str(), check);
    return std::memcmp(header + 64, check, 32) == 0;
}

bool UserDataQK::checkUSLHeaderQK(const std::string& path) {
    std::vector<uint8_t> bytes = readAll(path);
    return bytes.size() >= kHeaderSize && headerMatchesQK(bytes.data());
}

// Returns 1 once the header is accepted, even if no record follows, and 0 otherwise. list needs
// room for UserData::kMaxUsers entries.
int UserDataQK::getUserListByQK(int& count, int& latestUserId, _tagUSERLIST_USER20_QK* list) {
    count = 0;
    latestUserId = 0;
    std::string path = ICore::sharedCore()->getCommonUslPath();
    if (path.empty() || !list) return 0;
    std::vector<uint8_t> bytes = readAll(path);
    if (bytes.size() < kHeaderSize || !headerMatchesQK(bytes.data())) return 0;
    // The header names the latest user from byte 96 on, behind the part that headerMatchesQK
    // compares.
    std::string latest = decryptLatestName(reinterpret_cast<const char*>(bytes.data() + 96));
    for (std::size_t at = kHeaderSize;
         at + sizeof(_tagUSERLIST_USER20_QK) <= bytes.size() && count < UserData::kMaxUsers;
         at += sizeof(_tagUSERLIST_USER20_QK)) {
        _tagUSERLIST_USER20_QK record;
        std::memcpy(&record, bytes.data() + at, sizeof record);
        std::string name = decryptName(record.name);
        // The name is turned into the record's userId here. If no record read bears it,
        // latestUserId stays 0.
        if (name == latest) latestUserId = record.userId;
        _tagUSERLIST_USER20_QK& entry = list[count++];
        std::memset(&entry, 0, sizeof entry);
        entry.userId = record.userId;
        entry.savePassword = record.savePassword;
        std::string uid = decryptName(record.uniqueId);
        std::memcpy(entry.name, name.data(), name.size());
        if (record.savePassword == 0) continue;
        std::string password = decryptCommonPWDQK(uid.c_str(), record.password);
        std::string code = getMD5VerifyCode(password.c_str(), uid.c_str());
        // As in the own list, a password whose code disagrees is left out and its flag cleared,
        // while the account itself stays.
        if (code.size() == 32 && std::memcmp(code.data(), record.verifyCode, 32) == 0) {
            std::memcpy(entry.password, password.data(), password.size());
        } else {
            entry.savePassword = 0;
        }
    }
    return 1;
}
