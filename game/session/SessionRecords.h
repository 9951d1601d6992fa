// Records of the session: the user, the account, the game tables, activities and lobby messages.
#pragma once

#include <cstring>
#include <string>

#include "engine/base/Ref.h"
#include "game/session/SessionTypes.h"

struct UserInfo {
    int UserID = 0;
    std::string NickName;
    int LeftAvatarCount = 0;
    int LeftNameCount = 0;
    int AvatarID = 0;
    int GameStatus = 0;
    int TriggerStatus = 0;
    int LevelID = 0;
    std::string LevelName;
    int Diamond = 0;
    int Gold = 0;
    int Medal = 0;
    int Exp = 0;
    int Price = 0;
    int ClubID = 0;
    int ChallengeCount = 0;
    int ClearCount = 0;
    int TotalBout = 0;
    std::string WinRate;
    int LgBout = 0;
    std::string LgWinRate;
    int PriceID = 1;
    std::string PriceTitle;
    int IfSigninToday = 0;
    int FirstRechargeStatus = -2;  // negative: not known yet or not done
};

struct AccountInfo {
    int AccountID = 0;
    int SourceUserID = 0;
    std::string AccountName;
    std::string LoginIP;
    std::string Sign;
};

struct LevelInfo {
    int ID = 0;
    int Exp = 0;  // experience needed to leave the level
    int Salary = 0;
    int Medal = 0;
};

struct SkillLevelInfo {
    int UnLockLevel = 0;
    int SkillID = 0;
};

struct PriceConfigInfo {
    static PriceConfigInfo* create(int id, int priceMin, int priceMax, int priceRank,
                                   const std::string& title, int awardCondition, int awardPrice, int type);
    int ID = 0;
    int PriceMin = 0;
    int PriceMax = 0;
    int PriceRank = 0;
    std::string PriceTitle;
    int AwardCondition = 0;
    int AwardPrice = 0;
    int Type = 0;
};

class CActInfo : public eng::Ref {
public:
    static CActInfo* create();
    bool init();

    int ActTypeID = 0;
    std::string Title, Content, BeginTime, EndTime;
    bool IsStart = false;
    int Award[REWARD_COUNT] = {};
    tagCOACH_INFO Coach;
};

// One chat line of the lobby push (308 bytes kept as they came).
class CMfChatInfo : public eng::Ref {
public:
    static constexpr int kSize = 308;
    static CMfChatInfo* create();
    bool init() { return true; }
    // The shown-if-8 kind at byte 36 and the text at byte 52.
    int kind() const;
    // Bounded by the 256 bytes of the field: a peer may leave out the NUL.
    std::string text() const {
        return std::string(reinterpret_cast<const char*>(Data + 52),
                           strnlen(reinterpret_cast<const char*>(Data + 52), 256));
    }

    unsigned char Data[kSize] = {};
    float RightEdgeX = 0;  // right edge of the visible area when the line arrived
};

// One cup award of the lobby push (108 bytes kept as they came).
class CMfCupInfo : public eng::Ref {
public:
    static constexpr int kSize = 108;
    static CMfCupInfo* create();
    bool init() { return true; }
    int cupId() const;
    int price() const;
    std::string gbkName() const {
        return std::string(reinterpret_cast<const char*>(Data + 44),
                           strnlen(reinterpret_cast<const char*>(Data + 44), 64));
    }

    unsigned char Data[kSize] = {};
};

// The answer of the channel version check.
class VersionInfo : public eng::Ref {
public:
    static VersionInfo* create();
    bool init() { return true; }

    int Unused = 0;
    int UpdateStatus = 0;  // 1 up to date, 2 update offered, 3 update required
    bool IfCanSelfUpdate = false;
    std::string SelfUpdateUrl;
    int IfCanAlert = 0;
    int IfCanOpenApp = 0;
    int IfCanOpenPage = 0;
    int IfAuditing = 0;
    std::string ChannelMainPage;
    int IfCanDiffUpdate = 0;
    std::string DiffUpdateUrl;
    std::string UpdateLog;
    std::string ApkMd5;
};
