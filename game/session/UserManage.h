// The user's own record on the web service: login reply, role and nickname, statistics, cups, wealth.
#pragma once

#include <string>

#include <json/value.h>

#include "engine/base/Ref.h"
#include "game/platform/Singleton.h"

namespace eng {
class HttpClient;
class HttpResponse;
}  // namespace eng

class CPlayerCupInfo : public eng::Ref {
public:
    static CPlayerCupInfo* create() { return eng::createAutoreleased<CPlayerCupInfo>(); }
    bool init() { return true; }

    int CupID = 0;
    std::string CupName;
    std::string CupDetail;
    int Count = 0;
    int Price = 0;
};

class UserManage : public eng::Ref, public Singleton<UserManage> {
public:
    void getRandomNickName(int roleID);
    void createRoleNickName(int avatarID, std::string nickName);
    void updateNickName(std::string nickName);
    void updateRoleID(int avatarID);
    void getRoleInfo();
    void getUserCup();
    void getUserWealth();
    // ORs the bits into the session's trigger status; tells the server only when asked.
    void updateTriggerStatus(int bits, bool send);

    // Stores a login reply, read once (account::readUserRecord): the four server addresses into MConfig,
    // then the session (Global::LogIn). A reply the reader refuses changes neither (false).
    bool getAllInfoByValue(const Json::Value& reply);
    // Whether the last record getAllInfoByValue stored named the lobby server ("ChatMobileServer"):
    // without it the address in MConfig is another login's or the default, and no lobby link is made.
    bool lobbyServerNamed() const { return m_bLobbyServerNamed; }

    // Replace the session's tables; a value of the number 0 changes nothing.
    void setPriceConfig(const Json::Value& list);
    void setLevelList(const Json::Value& list);
    void setSkillLevelList(const Json::Value& list);

    void getRandomNickNameCompleted(eng::HttpClient* client, eng::HttpResponse* response);
    void createRoleNickNameCompleted(eng::HttpClient* client, eng::HttpResponse* response);
    void updateNickNameCompleted(eng::HttpClient* client, eng::HttpResponse* response);
    void updateRoleIDCompleted(eng::HttpClient* client, eng::HttpResponse* response);
    void getRoleInfoCompleted(eng::HttpClient* client, eng::HttpResponse* response);
    void getUserCupCompleted(eng::HttpClient* client, eng::HttpResponse* response);
    void getUserWealthCompleted(eng::HttpClient* client, eng::HttpResponse* response);
    void updateTriggerStatusCompleted(eng::HttpClient* client, eng::HttpResponse* response);

private:
    bool m_bLobbyServerNamed = false;
};
