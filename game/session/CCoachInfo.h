// Lobby records of coaches and talents, the talent mode rule, and conversion from the game protocol.
#pragma once

#include <string>

#include <json/value.h>

#include "engine/base/Array.h"
#include "engine/base/Ref.h"
#include "game/session/SessionTypes.h"

class CTalentInfo : public eng::Ref {
public:
    static CTalentInfo* create();
    // A copy of every field; a null source gives an empty talent.
    static CTalentInfo* create(const CTalentInfo* from);
    bool init() { return true; }

    // DetailExp2 with every "{X}" replaced by the value of the current star. A talent without
    // a learned star (catalogue entries, Star 0) and a star past 5 show the nearest star's value.
    std::string getDetail() const;

    int ID = 0;
    char TalentName[64] = {};
    int TalentSort = 0;
    int Star = 0;
    int MaxStar = 0;
    int Status = 0;
    int TalentType = 0;  // 1 Challenge, 2 Versus, 4 National League, 7 every mode
    int NeedLevel = 0;
    int NeedGold = 0;
    char Detail[128] = {};
    int StarValue[5] = {};
    char DetailExp[128] = {};
    char DetailExp2[128] = {};
};

class CCoachInfo : public eng::Ref {
public:
    static CCoachInfo* create();
    CCoachInfo();
    ~CCoachInfo() override;
    bool init() { return true; }

    int GetTalentCount(enGAME_TYPE mode) const;
    CTalentInfo* GetTalentInfoByIndex(int index) const;
    CTalentInfo* GetTalentInfoByID(int id) const;

    int CoachID = 0;
    char CoachName[64] = {};
    char CreateTime[32] = {};
    int GameFlag = 0;
    int AvatarID = 0;
    int Quality = 0;
    int Rare = 0;
    int RpRecover = 0;
    int RpDouble = 0;
    int SellMedal = 0;
    int TotalLearnStar = 0;
    int BaseRpRecover = 0, PowerRpRecover = 0, QualityRpRecover = 0;
    int BaseRpDouble = 0, PowerRpDouble = 0, QualityRpDouble = 0;
    int PowerCount = 0;
    int PowerMedal = 0;
    int JoinMedal = 0;
    eng::Array* TalentList;  // owned
};

class CapacityInfo : public eng::Ref {
public:
    static CapacityInfo* create() { return eng::createAutoreleased<CapacityInfo>(); }
    bool init() { return true; }

    int IncreasePrice = 0;
    int Capacity = 0;
    int MaxCapacity = 0;
};

bool IsTalentValid(int type, enGAME_TYPE mode);

// Talents of the game protocol, completed from the talent catalogue; null for an id below 1 or
// one the catalogue lacks.
CTalentInfo* ConvertTalentInfo(int talentId, int talentSort, int star);
CCoachInfo* ConvertCoachInfo(const tagCOACH_INFO* coach);

// Reading web-service objects. The full coach reads every coach key; the talent reading takes the
// talent keys of one object and completes the texts from the catalogue.
CCoachInfo* ReadCoachInfo(const Json::Value& object);
CTalentInfo* ReadTalentInfo(const Json::Value& object);
// Appends the "TalentList" of the object (when it is an array) to the coach.
void ReadTalentList(CCoachInfo* coach, const Json::Value& object);
// The game protocol's coach record from a web coach object (the same keys as ReadCoachInfo), on a
// cleared record: the name cut to 63 bytes at a character boundary and stored in GBK, talents in
// their slots as sent (past the seventh left out, with a log line). Anything but an object builds
// no record: false, and out is unchanged.
bool ReadCoachRecord(const Json::Value& object, tagCOACH_INFO& out);
