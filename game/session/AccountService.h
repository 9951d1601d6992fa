// The account requests of the login screens (one-key registration, login, entering the game, the
// password reset, the verification picture): their URLs, one reader per reply of the login and the hall,
// and the steps every login screen takes with an accepted reply.
#pragma once

#include <cstddef>
#include <string>

#include <json/value.h>

namespace account {

// Texts of a reply longer than this are refused: the session sign must fit the lobby link's
// 256-byte field, and nothing the login screens read is longer.
constexpr std::size_t kMaxReplyText = 255;

// A login or registration reply's account; Pwd only in a registration reply.
struct AccountReply {
    int AccountID = 0;
    int SourceUserID = 0;
    std::string AccountName;
    std::string Sign;  // the account sign, sent when entering the game (not the session ticket)
    std::string LoginIP;
    std::string Pwd;
};

// What must hold in a user record (entering the game, the ticket check) before it is stored.
struct UserRecord {
    int UserID = 0;
    std::string Sign;  // the session ticket
    // The game servers it names as "host:port" ("" when it names none).
    std::string ChatServer, ChallengeServer, CompeteServer, LeagueServer;
};

// Readers of a reply's data (what the envelope answered with result 100): true with the record
// filled; false with a log line and the record unchanged when the data is not an object or a field
// is missing, of the wrong type, empty where a text is needed, longer than kMaxReplyText or not
// well-formed UTF-8 (a NUL included). A number is a JSON integer within int: a boolean, a fraction
// or a number written as a text is refused. No secret (sign, password) is ever logged.
// Login: "AccountID", "SourceUserID" (numbers), "AccountName", "Sign", "LoginIP" (texts; the sign
// not empty). A reply without "Sign" is a failed login.
bool readLoginReply(const Json::Value& data, AccountReply& out);
// Registration: the login's fields and a non-empty "Pwd".
bool readRegistrationReply(const Json::Value& data, AccountReply& out);
// Entering the game or the ticket check: a non-empty "Sign" and a non-zero "UserID". The server
// fields ("ChatMobileServer", "ChallengeMobileServer", "CompeteMobileServer", "LeagueMobileServer"),
// "NickName" and "AccountName", when present, texts as above; the numbers the session keeps, when
// present, integers or texts of decimal digits.
bool readUserRecord(const Json::Value& data, UserRecord& out);
// The password reset: a non-empty "AccountName".
bool readResetReply(const Json::Value& data, std::string& accountName);
// "/League/GetStartMatchCount": the count of National League matches under way. A count that is
// missing, not an integer or negative reads 0 (logged).
int readStartMatchCount(const Json::Value& data);

// The session's account record takes a login or registration reply.
void storeAccount(const AccountReply& reply);

// What every login screen does with a reply of the login (password: the one typed, remembered with
// the account) or of the registration (remembered with the new password): read, store, remember.
// False, with nothing stored or remembered, for a refused reply.
bool acceptLogin(const Json::Value& data, const std::string& password, AccountReply& out);
bool acceptRegistration(const Json::Value& data, AccountReply& out);
// Every answer to a login or a registration, whatever it said, makes this a device that has been
// answered once ("ExistsReg"): the hall no longer registers a new account by itself.
void markAnswered();

// Every text from a player or a device goes in percent-encoded.
std::string registrationUrl();
std::string loginUrl(const std::string& name, const std::string& password, const std::string& code);
std::string enterGameUrl(const std::string& accountSign);
std::string resetPasswordUrl(const std::string& name, const std::string& newPassword);
std::string verifyPictureUrl(const std::string& name);

}  // namespace account
