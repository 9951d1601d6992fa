// Readers of the login replies.
#include "game/session/LoginReplies.h"

#include "engine/base/Log.h"
#include "game/session/JsonRead.h"

namespace login {

namespace {

// Checks the JSON of login replies field by field and copies it to plain records. Each record
// reader fills a local record, notes the first bad field in a name pointer, and assigns the
// caller's record only when that pointer is still null. The log line names the field but not its
// value, which keeps signs and passwords out of the log. The match count is the exception: it
// answers 0 instead of refusing.
bool isInteger(const Json::Value& v) {
    return !v.isBool() && v.isInt();
}

// Strict, unlike jsr::getInt: a numeric text such as "12" is refused, and out keeps its value.
bool readInteger(const Json::Value& data, const char* key, int& out) {
    const Json::Value& v = jsr::member(data, key);
    if (!isInteger(v)) return false;
    out = v.asInt();
    return true;
}

// An empty text refused through nonEmpty has already been written to out, so callers pass a field
// of a local record, not the final one.
bool readText(const Json::Value& data, const char* key, bool nonEmpty, std::string& out) {
    const Json::Value& v = jsr::member(data, key);
    if (!v.isString()) return false;
    out = v.asString();
    return !nonEmpty || !out.empty();
}

// An optional text field: absent (or null) reads "", a value of another type refuses.
bool readOptionalText(const Json::Value& data, const char* key, std::string& out) {
    // jsr::member answers null for a missing key too, so absence and an explicit null take the
    // same branch.
    const Json::Value& v = jsr::member(data, key);
    if (v.isNull()) {
        out.clear();
        return true;
    }
    return readText(data, key, false, out);
}

// An optional number the session keeps: absent, an integer or a numeric text.
bool optionalNumber(const Json::Value& data, const char* key) {
    const Json::Value& v = jsr::member(data, key);
    if (v.isNull() || isInteger(v)) return true;
    if (!v.isString()) return false;
    const std::string text = v.asString();
    // A minus is skipped only when something follows it: "-5" is checked from index 1 and passes,
    // while "-" is checked from 0 and fails as a non-digit. The next test catches the empty text.
    std::size_t at = text.size() > 1 && text[0] == '-' ? 1 : 0;
    if (at == text.size()) return false;
    for (; at < text.size(); ++at)
        if (text[at] < '0' || text[at] > '9') return false;
    return true;
}

}  // namespace

// The checks run in order and stop at the first failure, so the log names one field even if
// several are wrong. "Pwd" is looked at only when withPassword is set.
bool readAccountReply(const Json::Value& data, bool withPassword, AccountReply& out) {
    AccountReply r;
    const char* bad = nullptr;
    if (!data.isObject())
        bad = "not an object";
    else if (!readInteger(data, "AccountID", r.AccountID))
        bad = "AccountID";
    else if (!readInteger(data, "SourceUserID", r.SourceUserID))
        bad = "SourceUserID";
    else if (!readText(data, "AccountName", true, r.AccountName))
        bad = "AccountName";
    else if (!readText(data, "Sign", true, r.Sign))
        bad = "Sign";
    else if (!readText(data, "LoginIP", false, r.LoginIP))
        bad = "LoginIP";
    else if (withPassword && !readText(data, "Pwd", true, r.Pwd))
        bad = "Pwd";
    if (bad) {
        eng::log("login: account reply refused (%s missing or of the wrong type)", bad);
        return false;
    }
    out = r;
    return true;
}

bool readUserReply(const Json::Value& data, UserReply& out) {
    // These fields are checked here but not copied into UserReply. A wrong type in one of them
    // refuses the whole record; a missing one does not.
    static const char* const kIntegers[] = {"AvatarID", "GameStatus", "TriggerStatus", "LevelID",
                                            "Diamond",  "Gold",       "Medal",         "Exp",
                                            "ClubID",   "Price",      "PriceID",       "IfSigninToday"};
    UserReply r;
    const char* bad = nullptr;
    if (!data.isObject())
        bad = "not an object";
    else if (!readText(data, "Sign", true, r.Sign))
        bad = "Sign";
    else if (!readInteger(data, "UserID", r.UserID) || r.UserID == 0)
        bad = "UserID";
    else if (!readOptionalText(data, "ChatMobileServer", r.ChatServer))
        bad = "ChatMobileServer";
    else if (!readOptionalText(data, "ChallengeMobileServer", r.ChallengeServer))
        bad = "ChallengeMobileServer";
    else if (!readOptionalText(data, "CompeteMobileServer", r.CompeteServer))
        bad = "CompeteMobileServer";
    else if (!readOptionalText(data, "LeagueMobileServer", r.LeagueServer))
        bad = "LeagueMobileServer";
    // The test of bad keeps the first failure, so later keys cannot replace the name that is
    // logged.
    for (const char* key : kIntegers)
        if (!bad && !optionalNumber(data, key)) bad = key;
    // NickName and AccountName are checked for type only; their text is dropped.
    std::string scratch;
    if (!bad && !readOptionalText(data, "NickName", scratch)) bad = "NickName";
    if (!bad && !readOptionalText(data, "AccountName", scratch)) bad = "AccountName";
    if (bad) {
        eng::log("login: user record refused (%s missing or of the wrong type)", bad);
        return false;
    }
    out = r;
    return true;
}

int readStartMatchCount(const Json::Value& data) {
    const Json::Value& v = jsr::member(data, "Count");
    // The type test comes first because asInt throws on a value it cannot convert. A count of -3
    // reads 0, just as a missing one does.
    if (!isInteger(v) || v.asInt() < 0) {
        eng::log("hall: League match count missing or not a count; read as 0");
        return 0;
    }
    return v.asInt();
}

}  // namespace login
