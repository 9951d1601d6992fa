// The session: the logged-in user and account, the game tables, the lobby queues and the flags.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <json/value.h>

#include "engine/base/Array.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/services/HttpRequest.h"
#include "game/platform/SessionRecord.h"
#include "game/platform/Singleton.h"
#include "game/session/SessionRecords.h"
#include "game/session/SessionTypes.h"

namespace eng {
class HttpClient;
class HttpResponse;
}  // namespace eng
namespace account {
struct UserRecord;
}

// Every change of wealth, experience, level and worth goes through here and is broadcast as a
// "GLOBAL_OB_" notification. Main thread only.
class Global : public eng::Ref, public Singleton<Global>, public ISessionRecord {
public:
    // Lets the platform services (Java bridge, identity provider) reach the session.
    static void installSessionRecord();

    // Types of Global's own requests.
    enum { kRequestGlobalParam = 1, kRequestUserAllInfo = 2 };
    // The highest level: the level-up notice carries old level × 10000 + new level.
    static constexpr int kMaxLevel = 9999;

    Global();
    ~Global() override;

    virtual void HTTP_Request(tagHTTP_REQUEST tag, const char* url);
    virtual void HTTP_Received(eng::HttpClient* client, eng::HttpResponse* response);
    virtual void HTTP_DataReceived(tagHTTP_REQUEST* tag, Json::Value* data);
    virtual void InsertCupInfo(CMfCupInfo* info);
    virtual void RemoveCupInfo(CMfCupInfo* info);
    virtual void ReadNextCupInfo();
    virtual void InsertChatInfo(CMfChatInfo* info);
    virtual void RemoveChatInfo(CMfChatInfo* info);
    virtual void ReadNextChatInfo();
    virtual int GetAcStatus(int unused);

    // Wealth and progress.
    void SetWealth(const tagWEALTH* wealth);
    tagWEALTH GetWealth() const;
    void UpdateWealth(int dDiamond, int dGold, int dMedal);
    void UpdateExp(int dExp);
    void UpdatePrice(int dPrice);
    void UpdateWealthLevel(const Json::Value& wealth);

    // Tables and lists.
    LevelInfo* getLevelInfoByLevelID(int id) const;
    PriceConfigInfo* getPriceConfigInfoByID(int id) const;
    SkillLevelInfo* getSkillLevelInfoByLevelID(int level) const;
    int getExpEnd() const;
    CActInfo* GetActInfo(int actTypeID) const;
    eng::Ref* getHelpTip();
    bool IsLogin() const { return Logined && UserInfo->UserID != 0; }

    // How much wider (taller) the screen is than the scaled design area. The view's metrics
    // come from the director when it starts (setViewMetrics); until then the ratio is 1.
    static float getScaleX();
    static float getScaleY();
    static void setViewMetrics(eng::Size frameSize, float scaleX, float scaleY);

    // Version check, global parameters, heartbeat, login and logout.
    void getVersion(int channelID, int versionID);
    void getVersionCompleted(eng::HttpClient* client, eng::HttpResponse* response);
    void HTTP_GetGlobalParam();
    void HTTP_GetUserAllInfo();
    void sendHeartBeat(int gameStatus);
    // Stores the user record of a login; a record without a "Sign" text or a non-zero "UserID" (or
    // with a field of the wrong type) is refused, logged, and changes nothing.
    bool LogIn(const Json::Value& user);
    // The same for a record account::readUserRecord has already taken (checked: what it read).
    void LogIn(const account::UserRecord& checked, const Json::Value& user);
    void LogOut();
    void SetActList(const Json::Value& list);

    eng::Size ResourceSize{854, 480};
    eng::Size DesignSize{1280, 720};
    std::vector<std::unique_ptr<LevelInfo>> LevelList;
    std::vector<std::unique_ptr<SkillLevelInfo>> SkillLevelList;
    std::vector<std::unique_ptr<PriceConfigInfo>> PriceConfigList;
    bool ParamLoaded = false;
    bool AutoEntered = false;
    std::string Ticket;
    std::unique_ptr<::UserInfo> UserInfo;
    std::unique_ptr<::AccountInfo> AccountInfo;
    int SigninPending = 0;
    int NoReadMailCount = 0;
    tagUSER_TASK TaskInfo;
    bool TaskGoPending = false;
    int NetworkState = 0;
    bool FirstEntry = true;
    bool ClubGuideToLeague = false;
    // A word the hall shows once when it next comes on screen (why a mode was left); empty for none.
    std::string HallNotice;
    eng::Array* ActList;
    eng::Array* CupList;
    eng::Array* ChatList;
    bool Logined = false;
    eng::Array* HelpTipList;
    int HelpTipIndex = 0;

    // What the platform services read and write of the session.
    int sessionUserId() override { return UserInfo->UserID; }
    const char* sessionUserName() override { return AccountInfo->AccountName.c_str(); }
    const char* sessionNickName() override { return UserInfo->NickName.c_str(); }
    const char* sessionTicket() override { return Ticket.c_str(); }
    void setNetworkState(int state) override { NetworkState = state; }

private:
    void storeLevel(int newLevel);
};
