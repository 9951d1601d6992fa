// Fixture of the coach widget and player bar tests: the headless director with the coach sheets, a
// small talent catalogue and coach records made from it.
#pragma once

#include <cstring>

#include <json/value.h>

#include "engine/resources/SpriteFrameCache.h"
#include "game/rules/CoachInfo.h"
#include "game/session/Coach.h"
#include "tests/ui/UiFixture.h"

namespace coachtest {

// Talent ids of the catalogue and the modes they count in.
enum { kVersusOnly = 3, kChallengeOnly = 5, kEveryMode = 7, kLargeTalent = 20, kLargeTalent2 = 31 };

class CoachFixture : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        eng::SpriteFrameCache* frames = eng::SpriteFrameCache::getInstance();
        for (const char* sheet : {"g_common.plist", "coach_talent.plist", "g_game.plist", "coachhead.plist",
                                  "talent_flash.plist"})
            frames->addSpriteFramesWithFile(sheet);
        Json::Value catalogue(Json::arrayValue);
        auto add = [&](int id, int type, const char* name) {
            Json::Value t;
            t["ID"] = id;
            t["TalentType"] = type;
            t["TalentName"] = name;
            t["DetailExp2"] = "出牌后运气+{X}";
            Json::Value stars(Json::arrayValue);
            for (int v : {1, 2, 3, 4, 5}) stars.append(v * 10);
            t["StarValue"] = stars;
            catalogue.append(t);
        };
        add(kVersusOnly, 2, "对抗");
        add(kChallengeOnly, 1, "挑战");
        add(kEveryMode, 7, "全能");
        add(kLargeTalent, 7, "大招");
        add(kLargeTalent2, 7, "大招二");
        Coach::instance()->setAllTalentList(catalogue);
    }

    // A coach whose talent slots hold the ids given, in order.
    static tagCOACH_INFO coach(std::initializer_list<int> talents, int coachId = 9) {
        tagCOACH_INFO c;
        std::memset(&c, 0, sizeof c);
        c.CoachID = coachId;
        c.AvatarID = 101;
        c.Quality = 3;
        c.Rare = 2;
        std::memcpy(c.CoachName, "\xBD\xCC\xC1\xB7", 4);  // 教练 in GBK
        c.BaseRpRecover = 5;
        c.QualityRpRecover = 2;
        c.PowerRpRecover = 3;
        c.BaseRpDouble = 10;
        c.QualityRpDouble = 5;
        int slot = 0;
        for (int id : talents) c.Talents[slot++] = {id, 1, 2};
        return c;
    }
};

}  // namespace coachtest
