// The coach data service: talent catalogue and coach parameters, qualities, and the coach requests.
#pragma once

#include <vector>

#include <json/value.h>

#include "engine/base/Array.h"
#include "engine/base/Color.h"
#include "engine/base/Ref.h"
#include "engine/base/Value.h"
#include "game/platform/Singleton.h"
#include "game/session/CCoachInfo.h"

namespace eng {
class HttpClient;
class HttpResponse;
class Node;
class Sprite;
}  // namespace eng

class Coach : public eng::Ref, public Singleton<Coach> {
public:
    Coach();
    ~Coach() override;

    // Fed by the global parameters; a null value changes nothing.
    void setGlobalParam(const Json::Value& config);
    void setAllTalentList(const Json::Value& list);
    CTalentInfo* getTalentInfoByTalentID(int id);
    // Counted from 1.
    CTalentInfo* getTalentInfoByCache(int n);
    void getAllTalentList() {}
    eng::Array* getTalentCatalogue() const { return talents_; }

    static eng::Color3B getColor(int quality);
    static eng::String* getQualityName(int quality);
    eng::String* getColorName(int quality);
    static eng::String* getTalentTypeName(int type);

    // Ids whose picture the application may carry; 1101..1204 is wider than the id list.
    static bool existsAvatar(int avatarId);
    const std::vector<int>& getAvatarIdList() const { return avatarIds_; }

    // Coach heads and quality frames. A picture the resources lack is never added as a child:
    // the holder stays as it was and the head helpers answer an empty sprite.
    void bindCoachAvatar(int avatarId, eng::Sprite* sprite);
    eng::Sprite* getAvaterSprite(int avatarId, bool grey);
    // Null for a negative quality.
    eng::Sprite* getQualitySprite(int quality, int rare);
    eng::Node* getQualitySprite9(int quality, int rare);
    eng::Node* getAvaterSpriteEx(int avatarId, int quality, int rare);

    void increaseCapacity();
    void getCapacityInfo();
    void upgradeTalent(int coachId, int talentId);
    void strengCoach(int mainCoachId, int subCoachId);
    void joinCoach(int mainCoachId, int subCoachId1, int subCoachId2);
    void fireCoach(int coachId);
    void getCoachInfo(int coachId);
    // Mode 1 is the hall's join check; any other mode answers the coach screen.
    void getCoachList(int mode);

    // The join check on a coach list: the lowest quality 1..4 with three free ordinary coaches
    // whose last JoinMedal the user can pay; 0 when none or when the join was already proposed.
    static int joinQuality(const eng::Array* coaches, int triggerStatus, int medal);

    void increaseCapacityCompleted(eng::HttpClient* client, eng::HttpResponse* response);
    void getCapacityInfoCompleted(eng::HttpClient* client, eng::HttpResponse* response);
    void upgradeTalentCompleted(eng::HttpClient* client, eng::HttpResponse* response);
    void strengCoachCompleted(eng::HttpClient* client, eng::HttpResponse* response);
    void joinCoachCompleted(eng::HttpClient* client, eng::HttpResponse* response);
    void fireCoachCompleted(eng::HttpClient* client, eng::HttpResponse* response);
    void getCoachInfoCompleted(eng::HttpClient* client, eng::HttpResponse* response);
    void getCoachListCompleted(eng::HttpClient* client, eng::HttpResponse* response);

    int PowerMaxCount = 0;
    int PowerRpDouble = 0;
    int PowerRpRecover = 0;

private:
    std::vector<int> avatarIds_;
    eng::Array* talents_;
};
