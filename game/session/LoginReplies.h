// Readers of the login replies of the web service: each takes a reply's data to a record, or refuses it
// with a log line; a refused reply changes nothing.
#pragma once

#include <string>

#include <json/value.h>

namespace login {

// A login or one-key registration: the account record, and the new password of a registration.
struct AccountReply {
    int AccountID = 0;
    int SourceUserID = 0;
    std::string AccountName;
    std::string Sign;  // the account sign, sent when entering the game
    std::string LoginIP;
    std::string Pwd;  // registration only
};

// "AccountID" and "SourceUserID" integers, "AccountName" and "Sign" non-empty texts, "LoginIP" a text;
// with withPassword also a non-empty "Pwd". False (and out untouched) for anything else.
bool readAccountReply(const Json::Value& data, bool withPassword, AccountReply& out);

// The user record of the ticket check and of entering the game: what decides whether it logs in.
struct UserReply {
    int UserID = 0;
    std::string Sign;  // the session ticket
    // The game servers it names as "host:port" ("" when it names none).
    std::string ChatServer, ChallengeServer, CompeteServer, LeagueServer;
};

// A non-empty "Sign" text and a non-zero integer "UserID"; the server fields, when present, texts; the
// numbers the session keeps, when present, integers (or numeric texts). False (out untouched) otherwise.
bool readUserReply(const Json::Value& data, UserReply& out);

// "/League/GetStartMatchCount": the count of National League matches under way. A count that is
// missing, not an integer or negative reads 0 (logged).
int readStartMatchCount(const Json::Value& data);

}  // namespace login
