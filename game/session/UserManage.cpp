// The user data service.
#include "game/session/UserManage.h"

#include "engine/base/Array.h"
#include "engine/base/Log.h"
#include "engine/base/Value.h"
#include "engine/services/HttpClient.h"
#include "game/platform/MConfig.h"
#include "game/session/AccountService.h"
#include "game/session/Global.h"
#include "game/session/HttpCallBackInfo.h"
#include "game/session/JsonRead.h"
#include "game/session/WebService.h"

namespace {

// Splits at the first colon, so "game:9000" gives host "game" and port "9000". Empty text leaves
// both outputs untouched, which keeps the address set earlier.
void splitServer(const std::string& value, std::string& host, std::string& port) {
    if (value.empty()) return;
    std::size_t colon = value.find(':');
    if (colon == std::string::npos) {
        host = value;
        port = value;
    } else {
        host = value.substr(0, colon);
        port = value.substr(colon + 1);
    }
}

}  // namespace

bool UserManage::getAllInfoByValue(const Json::Value& reply) {
    // The reply is read into a local record first, so a refused one changes neither the
    // configuration nor the logged-in user.
    account::UserRecord checked;
    if (!account::readUserRecord(reply, checked)) return false;
    MConfig* config = MConfig::instance();
    // The addresses are stored before LogIn, so whatever the login sets off already finds the new
    // servers.
    splitServer(checked.CompeteServer, config->CompeteHost, config->CompetePort);
    splitServer(checked.ChallengeServer, config->ChallengeHost, config->ChallengePort);
    splitServer(checked.LeagueServer, config->LeagueHost, config->LeaguePort);
    splitServer(checked.ChatServer, config->ChatHost, config->ChatPort);
    Global::instance()->LogIn(checked, reply);
    // An empty ChatServer leaves the earlier ChatHost and ChatPort in place, so those two cannot
    // show whether this record named a server. This flag can.
    m_bLobbyServerNamed = !checked.ChatServer.empty();
    return true;
}

void UserManage::setPriceConfig(const Json::Value& list) {
    // A missing list keeps the table already held; otherwise the table is replaced as a whole
    // rather than merged.
    if (jsr::isZeroOrNull(list)) return;
    auto& table = Global::instance()->PriceConfigList;
    // Clearing first prevents a repeated call from doubling the rows. It also ends every reference
    // into the table, so none may be held across this call.
    table.clear();
    for (Json::ArrayIndex i = 0; i < jsr::arraySize(list); ++i) {
        const Json::Value& e = list[i];
        table.emplace_back(PriceConfigInfo::create(
            jsr::getInt(e, "ID"), jsr::getInt(e, "PriceMin"), jsr::getInt(e, "PriceMax"),
            jsr::getInt(e, "PriceRank"), jsr::getText(e, "PriceTitle"), jsr::getInt(e, "AwardCondition"),
            jsr::getInt(e, "AwardPrice"), jsr::getInt(e, "Type")));
    }
}

// Follows the same rule as setPriceConfig: nothing sent means nothing changed. Rows stay in the
// order received, and two rows with the same ID are both kept.
void UserManage::setLevelList(const Json::Value& list) {
    if (jsr::isZeroOrNull(list)) return;
    auto& table = Global::instance()->LevelList;
    table.clear();
    for (Json::ArrayIndex i = 0; i < jsr::arraySize(list); ++i) {
        const Json::Value& e = list[i];
        auto* info = new LevelInfo();
        info->ID = jsr::getInt(e, "ID");
        info->Exp = jsr::getInt(e, "Exp");
        info->Salary = jsr::getInt(e, "Salary");
        info->Medal = jsr::getInt(e, "Medal");
        table.emplace_back(info);
    }
}

// Rows are neither sorted nor checked for duplicates, so a lookup by SkillID or UnLockLevel must
// not assume an order.
void UserManage::setSkillLevelList(const Json::Value& list) {
    if (jsr::isZeroOrNull(list)) return;
    auto& table = Global::instance()->SkillLevelList;
    table.clear();
    for (Json::ArrayIndex i = 0; i < jsr::arraySize(list); ++i) {
        auto* info = new SkillLevelInfo();
        info->UnLockLevel = jsr::getInt(list[i], "UnLockLevel");
        info->SkillID = jsr::getInt(list[i], "SkillID");
        table.emplace_back(info);
    }
}

// Has no login check, unlike the edits below, because a name is also wanted while the role is
// still being created.
void UserManage::getRandomNickName(int roleID) {
    web::get(web::format("%s/User/RandomNickName?roleID=%d", web::address().c_str(), roleID), this,
             &UserManage::getRandomNickNameCompleted);
}

// Uses the account's sign instead of web::sign(), since the user is logged in only when the
// reply's record is accepted. AccountInfo must therefore be set first. Both texts are encoded so
// that characters such as & or + cannot break the query.
void UserManage::createRoleNickName(int avatarID, std::string nickName) {
    web::get(
        web::format("%s/User/CreateUserByMobile?accountSign=%s&avatarID=%d&nickName=%s",
                    web::address().c_str(), web::urlEncode(Global::instance()->AccountInfo->Sign).c_str(),
                    avatarID, web::urlEncode(nickName).c_str()),
        this, &UserManage::createRoleNickNameCompleted);
}

void UserManage::updateNickName(std::string nickName) {
    // Without a login the call ends silently: no request is sent and no callback comes, so a
    // caller must not wait for one.
    if (!Global::instance()->IsLogin()) return;
    web::get(web::format("%s/User/UpdateNickName?sign=%s&nickName=%s", web::address().c_str(),
                         web::sign().c_str(), web::urlEncode(nickName).c_str()),
             this, &UserManage::updateNickNameCompleted);
}

void UserManage::updateRoleID(int avatarID) {
    if (!Global::instance()->IsLogin()) return;
    // Has to be set before the request is made. The client is a shared instance and nothing here
    // puts the earlier value back, so later requests are affected too.
    eng::HttpClient::getInstance()->setTimeoutForConnect(15);
    web::get(web::format("%s/User/UpdateAvatarID?sign=%s&avatarID=%d", web::address().c_str(),
                         web::sign().c_str(), avatarID),
             this, &UserManage::updateRoleIDCompleted);
}

void UserManage::getRoleInfo() {
    if (!Global::instance()->IsLogin()) return;
    // Sends the plain UserID and no sign; UserInfo is read here, which is why the login check
    // comes first.
    web::get(web::format("%s/User/GetRoleInfo?userid=%d", web::address().c_str(),
                         Global::instance()->UserInfo->UserID),
             this, &UserManage::getRoleInfoCompleted);
}

void UserManage::getUserCup() {
    if (!Global::instance()->IsLogin()) return;
    web::get(web::format("%s/User/GetUserCupList?userid=%d", web::address().c_str(),
                         Global::instance()->UserInfo->UserID),
             this, &UserManage::getUserCupCompleted);
}

// Refreshes the wealth held in Global. No callback follows, so a screen cannot wait for this call
// to finish.
void UserManage::getUserWealth() {
    if (!Global::instance()->IsLogin()) return;
    web::get(web::format("%s/User/GetUserWealth?sign=%s", web::address().c_str(), web::sign().c_str()), this,
             &UserManage::getUserWealthCompleted);
}

// Bits can only be added here, never cleared. With a status of 5 and bits of 2, the local status
// becomes 7 while the request carries just the 2. With send false the change stays local. UserInfo
// must be set, as there is no login check.
void UserManage::updateTriggerStatus(int bits, bool send) {
    Global::instance()->UserInfo->TriggerStatus |= bits;
    if (!send) return;
    web::get(web::format("%s/User/UpdateTriggerStatus?sign=%s&triggerStatus=%d", web::address().c_str(),
                         web::sign().c_str(), bits),
             this, &UserManage::updateTriggerStatusCompleted);
}

// Steps shared by every completion here: the network failure, the envelope, the ticket failure.
static int readUserReply(eng::HttpResponse* response, Json::Value& data, std::string& message) {
    int result = web::readReply(response, data, message);
    // Announcing the bad ticket does not end the handling: the result still goes back, and the
    // completion treats it as a failure of its own request.
    if (result == web::kResultInvalidTicket) web::postTicketFailure();
    return result;
}

void UserManage::getRandomNickNameCompleted(eng::HttpClient*, eng::HttpResponse* response) {
    Json::Value data;
    std::string message;
    // The change button stays blocked until an answer comes, so every outcome answers; a failed one
    // (or one without a name) carries none.
    const bool read = readUserReply(response, data, message) == web::kResultSuccess;
    // The data is read only after a success, so a refused reply cannot supply a name.
    const std::string name = read ? jsr::getText(data, "NickName") : std::string();
    if (!read) eng::log("user: no random nickname (%s)", message.c_str());
    web::post("RoleSelectScene::getRandomNickNameCallback",
              name.empty() ? nullptr : eng::String::create(name));
}

void UserManage::createRoleNickNameCompleted(eng::HttpClient*, eng::HttpResponse* response) {
    Json::Value data;
    std::string message;
    int result = readUserReply(response, data, message);
    // A record that logs nobody in is a failed creation.
    web::answer({"RoleSelectScene::createRoleNickNameCallback"}, result, message, "Role_Create_Failure",
                [&]() -> HttpCallBackInfo* {
                    // Building the answer performs the login itself, so the servers and the user
                    // are already set when success is reported. The lambda works on data by
                    // reference and must run before this method returns.
                    return getAllInfoByValue(data) ? HttpCallBackInfo::create(true, "") : nullptr;
                });
}

void UserManage::updateNickNameCompleted(eng::HttpClient*, eng::HttpResponse* response) {
    Json::Value data;
    std::string message;
    int result = readUserReply(response, data, message);
    // Reports the outcome only. The name held in UserInfo is not changed here, so it still has the
    // old value when the callback arrives.
    web::answer({"RoleLayer::updateNickNameCallback"}, result, message, "NickName_Edit_Failure",
                [] { return HttpCallBackInfo::create(true, web::text("NickName_Edit_Success")); });
}

void UserManage::updateRoleIDCompleted(eng::HttpClient*, eng::HttpResponse* response) {
    Json::Value data;
    std::string message;
    int result = readUserReply(response, data, message);
    // Without a response nothing is posted; only an actual answer from the server, good or bad,
    // reaches the screen.
    if (result == web::kNoResponse) return;
    const char* name = "RoleSelectScene::updateRoleCallback";
    if (result == web::kResultSuccess) {
        web::post(name, HttpCallBackInfo::create(true, web::text("Role_Edit_Success")));
    } else {
        // The server's message is worked into the failure text, so the player can see the reason
        // for the refusal.
        web::post(name, HttpCallBackInfo::create(false, web::textWith("Role_Edit_Failure", message)));
    }
}

void UserManage::getRoleInfoCompleted(eng::HttpClient*, eng::HttpResponse* response) {
    Json::Value data;
    std::string message;
    int result = readUserReply(response, data, message);
    // No response and a refusal differ here: the first posts nothing, while the second skips the
    // update but still posts, leaving the screen with the values held before.
    if (result == web::kNoResponse) return;
    if (result == web::kResultSuccess) {
        ::UserInfo* user = Global::instance()->UserInfo.get();
        // The shared user record is changed in place, and fields not listed here keep the values
        // from the login.
        user->ClubID = jsr::getInt(data, "ClubID");
        user->ChallengeCount = jsr::getInt(data, "ChallengeCount");
        user->ClearCount = jsr::getInt(data, "ClearCount");
        user->TotalBout = jsr::getInt(data, "TotalBout");
        user->WinRate = jsr::getText(data, "WinRate");
        user->LgBout = jsr::getInt(data, "LgBout");
        user->LgWinRate = jsr::getText(data, "LgWinRate");
        user->Price = jsr::getInt(data, "Price");
        user->PriceID = jsr::getInt(data, "PriceID");
        user->PriceTitle = jsr::getText(data, "PriceTitle");
        user->LeftAvatarCount = jsr::getInt(data, "LeftAvatarCount");
        user->LeftNameCount = jsr::getInt(data, "LeftNameCount");
    }
    // Carries no payload; the new values are in Global's UserInfo, which is why it is posted after
    // they are written.
    web::post("RoleLayer::getRoleInfoCallback");
}

void UserManage::getUserCupCompleted(eng::HttpClient*, eng::HttpResponse* response) {
    Json::Value data;
    std::string message;
    // Any failure ends here without a callback, so the cup screen hears only of successes.
    if (readUserReply(response, data, message) != web::kResultSuccess) return;
    // The cups are not stored in the session; they travel with the callback alone. A list without
    // entries still posts a success with an empty array.
    eng::Array* cups = eng::Array::create();
    for (Json::ArrayIndex i = 0; i < jsr::arraySize(data); ++i) {
        CPlayerCupInfo* cup = CPlayerCupInfo::create();
        cup->CupID = jsr::getInt(data[i], "CupID");
        cup->CupName = jsr::getText(data[i], "CupName");
        cup->CupDetail = jsr::getText(data[i], "CupDetail");
        cup->Count = jsr::getInt(data[i], "Count");
        cup->Price = jsr::getInt(data[i], "Price");
        cups->addObject(cup);
    }
    web::post("RoleLayer::getCupListCallback", HttpCallBackInfo::create(true, "", cups));
}

void UserManage::getUserWealthCompleted(eng::HttpClient*, eng::HttpResponse* response) {
    Json::Value data;
    std::string message;
    // On failure the amounts already held stay as they are.
    if (readUserReply(response, data, message) == web::kResultSuccess)
        Global::instance()->UpdateWealthLevel(data);
}

void UserManage::updateTriggerStatusCompleted(eng::HttpClient*, eng::HttpResponse* response) {
    Json::Value data;
    std::string message;
    // The result is ignored, but the call is still needed because it announces an invalid ticket.
    // The bits set locally by updateTriggerStatus remain even when the server refuses them.
    readUserReply(response, data, message);
}
