// Fixture of the coach screen's tests: the hall fixture with the coach and talent replies queued on the
// fake transport (or posted as the coach service posts them), coach records built in one line, and helpers
// to open the screen from the hall and reach its parts.
#pragma once

#include <string>
#include <vector>

#include <json/value.h>
#include <json/writer.h>

#include "engine/base/Array.h"
#include "engine/services/NotificationCenter.h"
#include "game/lobby/coach/CoachLayer.h"
#include "game/lobby/coach/CoachWidgets.h"
#include "game/lobby/coach/LearnTalentLayer.h"
#include "game/session/CCoachInfo.h"
#include "game/session/Coach.h"
#include "game/session/HttpCallBackInfo.h"
#include "game/ui/CCMyMenu.h"
#include "tests/lobby/HallFixture.h"

namespace halltest {

// One coach of a reply, with the keys the session's reader takes.
struct CoachRow {
    int id = 1;
    int quality = 2;
    int rare = 1;
    int flag = 0;
    int qualityRpRecover = 2;
    int talents = 1;  // talents 11, 12, ... with TalentSort 1, 2, ...
    int sellMedal = 30;
};

inline Json::Value talentJson(int id, int sort, int star = 2, int maxStar = 5, int needLevel = 2,
                              int needGold = 100) {
    Json::Value t(Json::objectValue);
    t["TalentID"] = id;
    t["TalentSort"] = sort;
    t["Star"] = star;
    t["MaxStar"] = maxStar;
    t["NeedLevel"] = needLevel;
    t["NeedGold"] = needGold;
    t["Status"] = 0;
    return t;
}

inline Json::Value coachJson(const CoachRow& r) {
    Json::Value c(Json::objectValue);
    c["CoachID"] = r.id;
    c["GameFlag"] = r.flag;
    c["AvatarID"] = 101 + (r.id % 18);
    c["Quality"] = r.quality;
    c["Rare"] = r.rare;
    c["RpRecover"] = 10;
    c["RpDouble"] = 20;
    c["SellMedal"] = r.sellMedal;
    c["TotalLearnStar"] = 2;
    c["BaseRpRecover"] = 5;
    c["PowerRpRecover"] = 3;
    c["QualityRpRecover"] = r.qualityRpRecover;
    c["BaseRpDouble"] = 10;
    c["PowerRpDouble"] = 6;
    c["QualityRpDouble"] = 4;
    c["PowerCount"] = 1;
    c["PowerMedal"] = 40;
    c["JoinMedal"] = 50;
    c["CoachName"] = "教练" + std::to_string(r.id);
    Json::Value talents(Json::arrayValue);
    for (int i = 0; i < r.talents; ++i) talents.append(talentJson(11 + i, i + 1));
    c["TalentList"] = talents;
    return c;
}

inline std::string envelope(const Json::Value& data) {
    Json::Value reply(Json::objectValue);
    reply["Success"] = 1;
    reply["Data"] = data;
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "";
    return Json::writeString(writer, reply);
}

inline std::string listReply(const std::vector<CoachRow>& rows) {
    Json::Value list(Json::arrayValue);
    for (const CoachRow& r : rows) list.append(coachJson(r));
    return envelope(list);
}

inline std::string capacityReply(int capacity, int maxCapacity, int price = 50) {
    Json::Value c(Json::objectValue);
    c["IncreasePrice"] = price;
    c["Capacity"] = capacity;
    c["MaxCapacity"] = maxCapacity;
    return envelope(c);
}

class CoachTest : public HallTest {
protected:
    void SetUp() override {
        HallTest::SetUp();
        prepareModeEntry();
        hall = enter();
        ASSERT_NE(hall, nullptr);
        // The coach widgets' sheets, for the widgets made without the screen.
        for (const char* sheet : {"coach.plist", "g_common.plist"})
            eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
        // The talent catalogue of the global parameters: the talents' names and effects.
        Json::Value catalogue(Json::arrayValue);
        const char* names[] = {"连击", "稳健", "好运", "神算", "飞刀", "妙手", "铁壁", "先机", "翻盘"};
        for (int i = 0; i < 9; ++i) {
            Json::Value t(Json::objectValue);
            t["ID"] = 11 + i;
            t["TalentName"] = names[i];
            t["TalentType"] = 7;
            t["NeedGold"] = 100;
            t["NeedLevel"] = 2;
            t["DetailExp2"] = "每局运气值额外增加{X}点";
            t["StarValue"] = Json::Value(Json::arrayValue);
            for (int star = 1; star <= 5; ++star) t["StarValue"].append(star * 2);
            catalogue.append(t);
        }
        Coach::instance()->setAllTalentList(catalogue);
        // The talent guide needs gold the test user does not have unless a test gives it.
        Global::instance()->UserInfo->Gold = 0;
    }
    void TearDown() override {
        hall = nullptr;
        HallTest::TearDown();
        Coach::instance()->setAllTalentList(Json::Value(Json::arrayValue));
    }

    // The coach button pressed with the two replies queued; the screen after its first load.
    CoachLayer* open(const std::vector<CoachRow>& coaches, int capacity = 10, int maxCapacity = 30) {
        http->queueAnswer(200, capacityReply(capacity, maxCapacity), "/Coach/GetCapacityInfo");
        http->queueAnswer(200, listReply(coaches), "/Coach/GetCoachList");
        return openQueued();
    }
    // The coach button pressed with whatever replies the test queued.
    CoachLayer* openQueued() {
        hall->menuCoach(nullptr);
        CoachLayer* screen = topLayer<CoachLayer>(hall);
        advance(0.5f);
        steps(3);
        return screen;
    }
    static std::vector<CoachRow> fiveCoaches() { return {{1, 2}, {2, 2}, {3, 3}, {4, 3}, {5, 3}}; }

    // Posts a reply as the coach service does.
    static void post(const char* name, bool success, eng::Ref* data = nullptr, const char* message = "",
                     int extra = 0) {
        eng::NotificationCenter::getInstance().postNotification(
            name, HttpCallBackInfo::create(success, message, data, extra));
    }
    static CCoachInfo* record(const CoachRow& r) { return ReadCoachInfo(coachJson(r)); }

    static std::vector<MenuCoach*> items(CoachLayer* screen) {
        std::vector<MenuCoach*> out;
        for (eng::Node* child : screen->getListMenu()->getChildren())
            if (auto* item = dynamic_cast<MenuCoach*>(child)) out.push_back(item);
        return out;
    }
    static std::vector<int> listIds(CoachLayer* screen) {
        std::vector<int> ids;
        for (CCoachInfo* c : screen->getCoachList()) ids.push_back(c->CoachID);
        return ids;
    }
    int requestsTo(const std::string& path) const {
        int n = 0;
        for (const auto& r : http->requests()) n += r.url.find(path) != std::string::npos;
        return n;
    }

    MainScene* hall = nullptr;
};

}  // namespace halltest
