// The account requests of the login screens, the readers of their replies and the steps taken with them.
#include "game/session/AccountService.h"

#include <cstring>

#include "engine/base/Log.h"
#include "engine/services/UserDefault.h"
#include "game/platform/ICore.h"
#include "game/platform/JniUtils.h"
#include "game/platform/Utf8Codec.h"
#include "game/session/Global.h"
#include "game/session/UserData.h"
#include "game/session/WebService.h"

namespace account {

namespace {

// Finds a member without copying it: the pointer leads into data and is good only while data lives
// unchanged. A missing member and an explicit null both give nullptr, so the readers below need
// not tell them apart. JsonCpp's find works on objects and nulls only, so callers make sure data
// is an object first.
const Json::Value* field(const Json::Value& data, const char* key) {
    const Json::Value* v = data.find(key, key + std::strlen(key));
    return v && !v->isNull() ? v : nullptr;
}

// Decodes one character at a time, moving on by the bytes it took; empty text passes without
// entering the loop.
bool wellFormedText(const std::string& text) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    long left = static_cast<long>(text.size());
    while (left > 0) {
        unsigned long cp = 0;
        long n = csc::decodeStrictUtf8(bytes, left, &cp);
        // A zero byte decodes to code point 0 and is refused although it is valid UTF-8: text
        // passed on through c_str() would end there, so "ab\0cd" would be taken as "ab".
        if (n <= 0 || cp == 0) return false;
        bytes += n;
        left -= n;
    }
    return true;
}

// The reply's name goes into the log to say what was refused; the field's value never does.
bool checkText(const char* reply, const char* key, const Json::Value& v, bool nonEmpty, std::string& out) {
    if (!v.isString()) {
        eng::log("%s reply refused: \"%s\" is not a text", reply, key);
        return false;
    }
    std::string text = v.asString();
    // The length is tested first, so overlong text is never decoded. Exactly kMaxReplyText bytes
    // still pass, and they are bytes, not characters.
    if (text.size() > kMaxReplyText || !wellFormedText(text)) {
        eng::log("%s reply refused: \"%s\" is longer than %zu bytes or not well-formed UTF-8", reply, key,
                 kMaxReplyText);
        return false;
    }
    if (nonEmpty && text.empty()) {
        eng::log("%s reply refused: \"%s\" is empty", reply, key);
        return false;
    }
    // Written only after every test has passed, so a refused text leaves the caller's value as it
    // was.
    out = text;
    return true;
}

bool readText(const char* reply, const Json::Value& data, const char* key, bool nonEmpty, std::string& out) {
    const Json::Value* v = field(data, key);
    if (!v) {
        eng::log("%s reply refused: no \"%s\"", reply, key);
        return false;
    }
    return checkText(reply, key, *v, nonEmpty, out);
}

// Absent (or null) reads "".
bool readOptionalText(const char* reply, const Json::Value& data, const char* key, std::string& out) {
    const Json::Value* v = field(data, key);
    if (!v) {
        // Cleared rather than left alone, so a string reused for several fields does not keep an
        // earlier value.
        out.clear();
        return true;
    }
    return checkText(reply, key, *v, false, out);
}

// The service writes its ids and counts as JSON integers: a boolean, a fraction or a text in their place
// is a damaged reply, not a number to round.
bool isInteger(const Json::Value& v) {
    return !v.isBool() && v.isInt();
}

// Missing, null and wrongly typed members are all refused with the same log line. Zero and
// negative numbers pass; a caller that cannot take them tests for that itself, as readUserRecord
// does for UserID.
bool readNumber(const char* reply, const Json::Value& data, const char* key, int& out) {
    const Json::Value* v = field(data, key);
    if (!v || !isInteger(*v)) {
        eng::log("%s reply refused: \"%s\" holds no integer within range", reply, key);
        return false;
    }
    out = v->asInt();
    return true;
}

// A number the session keeps from the user record, when present: an integer or a text of decimal digits
// (the session reads either).
bool optionalNumber(const Json::Value& data, const char* key) {
    // Writes no log of its own; readUserRecord names the refused key.
    const Json::Value* v = field(data, key);
    if (!v || isInteger(*v)) return true;
    if (!v->isString()) return false;
    const std::string text = v->asString();
    // A leading minus is skipped only when something follows it: "-5" is checked from the 5, while
    // a lone "-" starts at 0 and fails the digit test. Empty text has at equal to its size and is
    // refused on the next line.
    std::size_t at = text.size() > 1 && text[0] == '-' ? 1 : 0;
    if (at == text.size()) return false;
    for (; at < text.size(); ++at)
        if (text[at] < '0' || text[at] > '9') return false;
    return true;
}

bool isObject(const char* reply, const Json::Value& data) {
    if (data.isObject()) return true;
    eng::log("%s reply refused: its data is not an object", reply);
    return false;
}

// Shared by the login and registration readers, which differ in the name logged and in whether Pwd
// is required. The tests stop at the first refused field, so one bad reply gives one log line.
bool readAccount(const char* reply, const Json::Value& data, bool withPassword, AccountReply& out) {
    if (!isObject(reply, data)) return false;
    // Filled on the side and copied out at the end, so a reply refused halfway never leaves the
    // caller with a mix of old and new fields.
    AccountReply r;
    // The sign alone must not be empty: it is what enters the game. The name and the address are taken
    // as the service gives them.
    if (!readNumber(reply, data, "AccountID", r.AccountID) ||
        !readNumber(reply, data, "SourceUserID", r.SourceUserID) ||
        !readText(reply, data, "AccountName", false, r.AccountName) ||
        !readText(reply, data, "Sign", true, r.Sign) || !readText(reply, data, "LoginIP", false, r.LoginIP))
        return false;
    if (withPassword && !readText(reply, data, "Pwd", true, r.Pwd)) return false;
    out = r;
    return true;
}

}  // namespace

bool readLoginReply(const Json::Value& data, AccountReply& out) {
    return readAccount("login", data, false, out);
}

bool readRegistrationReply(const Json::Value& data, AccountReply& out) {
    return readAccount("registration", data, true, out);
}

bool readUserRecord(const Json::Value& data, UserRecord& out) {
    // These members are checked but not copied into UserRecord; one malformed value refuses the
    // whole record.
    static const char* const kNumbers[] = {"AvatarID", "GameStatus", "TriggerStatus", "LevelID",
                                           "Diamond",  "Gold",       "Medal",         "Exp",
                                           "ClubID",   "Price",      "PriceID",       "IfSigninToday"};
    const char* const reply = "user record";
    if (!isObject(reply, data)) return false;
    UserRecord r;
    // NickName and AccountName are read only to check them; their text is dropped here.
    std::string scratch;
    if (!readText(reply, data, "Sign", true, r.Sign) || !readNumber(reply, data, "UserID", r.UserID))
        return false;
    if (r.UserID == 0) {
        eng::log("user record reply refused: \"UserID\" is 0");
        return false;
    }
    if (!readOptionalText(reply, data, "ChatMobileServer", r.ChatServer) ||
        !readOptionalText(reply, data, "ChallengeMobileServer", r.ChallengeServer) ||
        !readOptionalText(reply, data, "CompeteMobileServer", r.CompeteServer) ||
        !readOptionalText(reply, data, "LeagueMobileServer", r.LeagueServer) ||
        !readOptionalText(reply, data, "NickName", scratch) ||
        !readOptionalText(reply, data, "AccountName", scratch))
        return false;
    for (const char* key : kNumbers)
        if (!optionalNumber(data, key)) {
            eng::log("user record reply refused: \"%s\" is neither an integer nor a text of digits", key);
            return false;
        }
    out = r;
    return true;
}

bool readResetReply(const Json::Value& data, std::string& accountName) {
    if (!isObject("password reset", data)) return false;
    return readText("password reset", data, "AccountName", true, accountName);
}

// Unlike the other readers this one cannot fail: a missing, negative or non-integer count gives 0.
// The isObject test comes first because field must not be asked about an array or a text.
int readStartMatchCount(const Json::Value& data) {
    const Json::Value* v = data.isObject() ? field(data, "Count") : nullptr;
    if (!v || !isInteger(*v) || v->asInt() < 0) {
        eng::log("hall: League match count missing or not a count; read as 0");
        return 0;
    }
    return v->asInt();
}

// Copies everything but Pwd, which reaches only the saved user list. Without an AccountInfo it
// does nothing and the caller is not told.
void storeAccount(const AccountReply& reply) {
    ::AccountInfo* info = Global::instance()->AccountInfo.get();
    if (!info) return;
    info->AccountID = reply.AccountID;
    info->SourceUserID = reply.SourceUserID;
    info->AccountName = reply.AccountName;
    info->Sign = reply.Sign;
    info->LoginIP = reply.LoginIP;
}

// Nothing is stored before the whole reply has been read, so a refused login leaves the session
// and the saved users alone. A login reply carries no password, so the one passed in is saved,
// under the account name the service returned.
bool acceptLogin(const Json::Value& data, const std::string& password, AccountReply& out) {
    AccountReply reply;
    if (!readLoginReply(data, reply)) return false;
    storeAccount(reply);
    UserData::saveUserList(reply.AccountName.c_str(), true, password.c_str());
    out = reply;
    return true;
}

// Same order as acceptLogin, but the password saved comes from the reply, which is why
// readRegistrationReply insists on a non-empty Pwd.
bool acceptRegistration(const Json::Value& data, AccountReply& out) {
    AccountReply reply;
    if (!readRegistrationReply(data, reply)) return false;
    storeAccount(reply);
    UserData::saveUserList(reply.AccountName.c_str(), true, reply.Pwd.c_str());
    out = reply;
    return true;
}

// Neither accept function calls this, so whoever handles the reply has to. Repeating it changes
// nothing.
void markAnswered() {
    eng::UserDefault::getInstance().setBoolForKey("ExistsReg", true);
}

std::string registrationUrl() {
    ICore* core = ICore::sharedCore();
    // The arguments must follow the order of the placeholders, since swapped texts would still
    // format. The c_str() pointers stay good because temporary strings live until the end of the
    // full statement; keeping such a pointer in a variable first would leave it dangling.
    return web::format(
        "%s/Account/OneKeyRegisterNew?wifiID=%s&imeiID=%s&imsiID=%s&simSerialNo=%s&systemID=%s&channelID=%d",
        web::address().c_str(), web::urlEncode(core->getMacAddess()).c_str(),
        web::urlEncode(core->getImei()).c_str(), web::urlEncode(core->getImsi()).c_str(),
        web::urlEncode(core->getSimSerialNumber()).c_str(), web::urlEncode(core->getSystemId()).c_str(),
        JniUtils_getUMENG_ID());
}

// Each text is encoded on its own: a password such as "a&b=c" would otherwise end at the "&" and
// add a parameter b. The channel is printed with %d and needs no encoding.
std::string loginUrl(const std::string& name, const std::string& password, const std::string& code) {
    return web::format("%s/LogIn/LogInByMobileNew?username=%s&pwd=%s&vcode=%s&channelID=%d",
                       web::address().c_str(), web::urlEncode(name).c_str(), web::urlEncode(password).c_str(),
                       web::urlEncode(code).c_str(), JniUtils_getUMENG_ID());
}

// Encoding matters for the sign too, since a plain "+" in a query is commonly read as a space.
std::string enterGameUrl(const std::string& accountSign) {
    return web::format("%s/User/EnterGameByMobile?accountSign=%s", web::address().c_str(),
                       web::urlEncode(accountSign).c_str());
}

std::string resetPasswordUrl(const std::string& name, const std::string& newPassword) {
    ICore* core = ICore::sharedCore();
    // The adjacent literals join into one format with nothing between them, so the path reads
    // /Account/UpdatePasswordByOneKeyUser. The device values are the same five that
    // registrationUrl sends, in the same order, but no channel follows.
    return web::format(
        "%s/Account/"
        "UpdatePasswordByOneKeyUser?accountName=%s&newPwd=%s&wifiID=%s&imeiID=%s&imsiID=%s&simSerialNo=%s&"
        "systemID=%s",
        web::address().c_str(), web::urlEncode(name).c_str(), web::urlEncode(newPassword).c_str(),
        web::urlEncode(core->getMacAddess()).c_str(), web::urlEncode(core->getImei()).c_str(),
        web::urlEncode(core->getImsi()).c_str(), web::urlEncode(core->getSimSerialNumber()).c_str(),
        web::urlEncode(core->getSystemId()).c_str());
}

std::string verifyPictureUrl(const std::string& name) {
    // The path is sent exactly as spelled, and its "Login" differs in case from the "LogIn" of
    // loginUrl; tidying either spelling would request a different path.
    return web::format("%s/Login/GetVeryfyImage?username=%s", web::address().c_str(),
                       web::urlEncode(name).c_str());
}

}  // namespace account
