// The facade for device identity, the logged-in user and the checks of names and passwords typed in.
#include "game/platform/ICore.h"

#include <cstring>
#include <set>
#include <string>

#include "engine/base/Value.h"
#include "game/platform/Charset.h"
#include "game/platform/ICoreDelegate.h"
#include "game/platform/StringUtils.h"

// Forwards identity and user queries to the installed provider, and judges typed names and
// passwords itself. getHardId builds on those forwarders and caches its result in a buffer shared
// by the whole process. The checks return at the first rule broken and point msg at a text from
// the string table, so their order decides which message the player sees. Lengths and two-byte
// characters are examined in GBK, single ASCII characters in UTF-8.
ICore* ICore::s_Instance = nullptr;

namespace {

constexpr int kIdLength = 31;
// One byte longer than the id, so the last byte stays zero. A zero first byte means no lookup has
// been made yet.
char s_hardId[32] = {};

// Compared with the whole password, case included; a longer password that merely contains an entry
// is not caught by this list.
const char* const kWeakPasswords[] = {
    "123456",    "1234567",    "12345678",  "123456789", "1234567890", "654321",   "7654321", "87654321",
    "987654321", "0123456789", "121212",    "112233",    "123123",     "332211",   "abcdef",  "abcdefg",
    "aabbcc",    "aaabbbccc",  "111222333", "123321",    "12341234",   "abcdabcd",
};

bool hasAnyOf(const char* text, const char* set) {
    for (const char* p = text; *p; ++p) {
        if (std::strchr(set, *p)) return true;
    }
    return false;
}

// Fills the two integers into a text-table format. Only %d and %% are taken as conversions, so a
// text that holds another directive cannot read arguments that were never passed.
const char* formatTwo(const char* key, int a, int b) {
    const char* format = StringUtils::getStringByKey(key);
    std::string out;
    const int values[2] = {a, b};
    // With 4 and 16, "%d-%d" becomes "4-16"; a third %d would be copied out as it stands.
    int used = 0;
    for (const char* p = format; *p; ++p) {
        if (p[0] == '%' && p[1] == '%') {
            out += '%';
            ++p;
        } else if (p[0] == '%' && p[1] == 'd' && used < 2) {
            out += std::to_string(values[used++]);
            ++p;
        } else {
            out += *p;
        }
    }
    // The pointer belongs to an autoreleased string, so the message must be shown or copied before
    // the frame ends.
    return eng::String::create(out)->getCString();
}

// An id counts as missing when it is empty or when its first 31 characters are all "0", the same
// filler getHardId uses for padding.
bool idMissing(const std::string& id) {
    if (id.empty()) return true;
    const std::size_t n = id.size() < kIdLength ? id.size() : kIdLength;
    for (std::size_t i = 0; i < n; ++i) {
        if (id[i] != '0') return false;
    }
    return true;
}

// Walks GBK characters (a byte from 0x81 on leads a two-byte code), so a pair of bytes is only
// matched where it really is one character: visit(code, wide) for each until it answers true.
template <typename Visit>
bool anyGbkCharacter(const char* gbk, Visit visit) {
    const auto* s = reinterpret_cast<const unsigned char*>(gbk);
    for (std::size_t i = 0; s[i];) {
        // A lead byte right before the terminator is taken as a single byte, so the walk never
        // steps past the end.
        const bool wide = s[i] >= 0x81 && s[i + 1];
        const unsigned int code = wide ? static_cast<unsigned int>(s[i]) << 8 | s[i + 1] : s[i];
        if (visit(code, wide)) return true;
        i += wide ? 2 : 1;
    }
    return false;
}

// In the bytes B0 A3 DF B0 the characters are B0A3 and DFB0, so A3DF is not found although its two
// bytes are adjacent.
bool gbkHasCharacter(const char* gbk, unsigned int code) {
    return anyGbkCharacter(gbk, [code](unsigned int c, bool wide) { return wide && c == code; });
}

// The last byte alone is not enough: 0x5F can also be the second half of a two-byte character. The
// visitor returns false throughout so that the walk reaches the end.
bool gbkEndsWithUnderline(const char* gbk) {
    bool lastIsUnderline = false;
    anyGbkCharacter(gbk, [&lastIsUnderline](unsigned int c, bool wide) {
        lastIsUnderline = !wide && c == '_';
        return false;
    });
    return lastIsUnderline;
}

}  // namespace

ICore* ICore::sharedCore() {
    if (!s_Instance) s_Instance = new ICore();
    return s_Instance;
}

void ICore::resetHardId() {
    std::memset(s_hardId, 0, sizeof(s_hardId));
}

// Without a provider dst is left untouched, so callers should clear their buffer first.
void ICore::getSystemIdQK(char* dst) {
    if (provider_) provider_->getSystemIdQK(dst);
}
void ICore::getImeiQK(char* dst) {
    if (provider_) provider_->getImeiQK(dst);
}
void ICore::getSystemId(char* dst) {
    if (provider_) provider_->getSystemId(dst);
}
void ICore::getDeviceId(char* dst) {
    if (provider_) provider_->getDeviceId(dst);
}
void ICore::getLine1Number(char* dst) {
    if (provider_) provider_->getLine1Number(dst);
}
std::string ICore::getMacAddess() {
    return provider_ ? provider_->getMacAddess() : std::string();
}
std::string ICore::getImei() {
    return provider_ ? provider_->getImei() : std::string();
}
std::string ICore::getImsi() {
    return provider_ ? provider_->getImsi() : std::string();
}
std::string ICore::getSystemId() {
    return provider_ ? provider_->getSystemId() : std::string();
}
std::string ICore::getSimSerialNumber() {
    return provider_ ? provider_->getSimSerialNumber() : std::string();
}
int ICore::getUserId() {
    return provider_ ? provider_->getUserId() : 0;
}
const char* ICore::getUserName() {
    return provider_ ? provider_->getUserName() : "";
}
const char* ICore::getTicket() {
    return provider_ ? provider_->getTicket() : "";
}
std::string ICore::getCommonFilePath() {
    return provider_ ? provider_->getCommonFilePath() : std::string();
}
std::string ICore::getCommonUslPath() {
    return provider_ ? provider_->getCommonUslPath() : std::string();
}

void ICore::getHardId(char* dst) {
    const std::string cached(s_hardId, kIdLength);
    // An all-"0" result means that nothing was found last time, so the lookup is repeated instead
    // of being served from the cache.
    if (s_hardId[0] && cached != std::string(kIdLength, '0')) {
        if (dst) std::memcpy(dst, s_hardId, kIdLength);
        return;
    }
    // Filling first gives shorter ids their padding: a 12-character id is followed by 19 zeros.
    std::memset(s_hardId, '0', kIdLength);
    char imeiQK[32] = {};
    getImeiQK(imeiQK);
    // All four sources are queried up front; the order of the array sets which one wins.
    const std::string candidates[] = {getMacAddess(), std::string(imeiQK), getImsi(), getSimSerialNumber()};
    for (const std::string& id : candidates) {
        if (idMissing(id)) continue;
        std::memcpy(s_hardId, id.data(), id.size() < kIdLength ? id.size() : kIdLength);
        break;
    }
    if (dst) std::memcpy(dst, s_hardId, kIdLength);
}

int ICore::checkNickName(const char* gbk, const char* utf8, const char*& msg) {
    const std::size_t n = gbk ? std::strlen(gbk) : 0;
    if (n == 0) {
        msg = StringUtils::getStringByKey("NickName_Empty");
        return 0;
    }
    // The limits count GBK bytes, so 4 to 16 means two to eight two-byte characters.
    if (n < 4 || n > 16) {
        msg = formatTwo("UserName_Len_Limit", 4, 16);
        return 0;
    }
    // The UTF-8 form is searched because the second byte of a GBK character can equal an ASCII
    // sign, while UTF-8 multi-byte sequences contain no ASCII bytes.
    if (hasAnyOf(utf8 ? utf8 : "", " %*`'\"")) {
        msg = StringUtils::getStringByKey("NickName_Check");
        return 0;
    }
    return 1;
}

int ICore::checkLoginName(const char* gbk, const char* utf8, const char*& msg) {
    if (!gbk || !*gbk) {
        msg = StringUtils::getStringByKey("UserName_Empty");
        return 0;
    }
    if (hasAnyOf(utf8 ? utf8 : "", " %*`'\"")) {
        msg = StringUtils::getStringByKey("UserName_Check");
        return 0;
    }
    return 1;
}

int ICore::checkLoginPwd(const char* gbk, const char*, const char*& msg) {
    if (!gbk || !*gbk) {
        msg = StringUtils::getStringByKey("Login_Pwd_Enpty");
        return 0;
    }
    return 1;
}

int ICore::checkSignUpName(const char* gbk, const char* utf8, const char*& msg) {
    const char* name = gbk ? gbk : "";
    const std::size_t n = std::strlen(name);
    if (n < 4 || n > 16) {
        msg = formatTwo("UserName_Len_Limit", 4, 16);
        return 0;
    }
    bool control = false;
    // Bytes of multi-byte characters are negative or above 127, depending on whether char is
    // signed, so neither case counts as a control character.
    for (const char* p = utf8 ? utf8 : ""; *p; ++p) control = control || (*p >= 1 && *p <= 31);
    if (control || hasAnyOf(utf8 ? utf8 : "", " !@#$%^&*`'.,:;\"/\\|?<>()[]{}+-=") ||
        gbkHasCharacter(name, 0xA3DF) || gbkHasCharacter(name, 0xA1A1)) {
        msg = StringUtils::getStringByKey("UserName_Check");
        return 0;
    }
    // The first byte can be tested directly, since "_" is below the lead-byte range; the end needs
    // the character walk.
    if (name[0] == '_' || gbkEndsWithUnderline(name)) {
        msg = StringUtils::getStringByKey("UserName_Underline_Limit");
        return 0;
    }
    return 1;
}

int ICore::checkPassword(const char* userName, const char* password, const char*& msg) {
    const std::string pwd = password ? password : "";
    if (pwd.size() < 6 || pwd.size() > 16) {
        msg = formatTwo("Pwd_Len_Limit", 6, 16);
        return 0;
    }
    // The user name arrives in GBK and the password as typed: compare both as UTF-8.
    const std::string name = Charset::convertText(1, userName ? userName : "", 1000);
    // Tested before the substring search, which would also match an equal name and show the less
    // exact message.
    if (pwd == name) {
        msg = StringUtils::getStringByKey("Pwd_Same_UserName");
        return 0;
    }
    // An empty name, also the result of a failed conversion, cannot contain a password of six or
    // more bytes, so this rule then passes.
    if (name.find(pwd) != std::string::npos) {
        msg = StringUtils::getStringByKey("Pwd_In_UserName");
        return 0;
    }
    for (const char* weak : kWeakPasswords) {
        if (pwd == weak) {
            msg = StringUtils::getStringByKey("Pwd_Simple");
            return 0;
        }
    }
    // Counts distinct bytes: "aaabbb" has two and is refused, while "112233" has three and is
    // caught only by the list above.
    if (std::set<char>(pwd.begin(), pwd.end()).size() < 3) {
        msg = StringUtils::getStringByKey("Pwd_Simple");
        return 0;
    }
    return 1;
}
