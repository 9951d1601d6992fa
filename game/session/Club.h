// The club data service: club name cache, logos, and the four club requests.
#pragma once

#include <string>

#include <json/value.h>

#include "engine/base/Array.h"
#include "engine/base/Ref.h"
#include "game/platform/Singleton.h"

namespace eng {
class HttpClient;
class HttpResponse;
class Sprite;
}  // namespace eng

class ClubInfo : public eng::Ref {
public:
    static ClubInfo* create() { return eng::createAutoreleased<ClubInfo>(); }
    bool init() { return true; }

    int ClubID = 0;
    std::string Name;
    std::string ProvinceID;
    std::string Logo;
    int MemberCount = 0;
    int IfAdd = 0;
    int Sort = 0;
    int LeaguePoint = 0;
    int LeagueRank = 0;
    int ClubLevel = 0;
    std::string QQ;
    std::string Detail;
};

class ClubMemberInfo : public eng::Ref {
public:
    static ClubMemberInfo* create() { return eng::createAutoreleased<ClubMemberInfo>(); }
    bool init() { return true; }

    int Index = 0;
    int UserID = 0;
    std::string NickName;
    int LevelID = 0;
    int LeaguePoint = 0;
    int Price = 0;
    int IsOnline = 0;
    int SelfSort = 0;
};

class Club : public eng::Ref, public Singleton<Club> {
public:
    Club();
    ~Club() override;

    void setClubNameList(const Json::Value& list);
    // The cached name without the word for "club"; "--" when unknown.
    std::string getClubName(int clubId) const;
    // A club name (UTF-8) with every word for "club" taken out, as the club screens show names.
    static std::string withoutClubWord(const std::string& name);
    static bool existsClubLog(int clubId) { return clubId >= 1 && clubId <= 35; }
    // The logo of ids 1..35 ("image/club/%d.jpg"); an empty sprite otherwise or when it is missing.
    eng::Sprite* getClubLogoSprite(int clubId);
    void bindClubLogoSprite(int clubId, eng::Sprite* sprite);

    void getClubList();
    void getClubInfo(int clubId);
    void getClubMemberList(int tag, int clubId, int sortType);
    void addClub(int clubId);

    void getClubListCompleted(eng::HttpClient* client, eng::HttpResponse* response);
    void getClubInfoCompleted(eng::HttpClient* client, eng::HttpResponse* response);
    void getClubMemberListCompleted(eng::HttpClient* client, eng::HttpResponse* response);
    void addClubCompleted(eng::HttpClient* client, eng::HttpResponse* response);

    // The club screen takes this as its own tag and increments it.
    int TagCounter = 1;

private:
    eng::Array* names_;
};
