// Fixture of the daily sign-in's tests: the hall fixture with a logged-in user whose day's pop-ups are
// behind, the panel replies it hands the fake transport, the award pop-up's payload caught, and helpers to
// open the dialog over the hall and read its cells.
#pragma once

#include <string>
#include <vector>

#include "engine/services/NotificationCenter.h"
#include "engine/text/LabelBMFont.h"
#include "game/lobby/signin/SigninLayer.h"
#include "game/session/Signin.h"
#include "game/ui/AwardReceiveActionInfo.h"
#include "game/ui/widgets/MyMenuItemSprite.h"
#include "tests/lobby/HallFixture.h"

namespace halltest {

// Counts the award pop-ups posted and keeps the last one's figures.
class AwardCatcher : public eng::Ref {
public:
    void onAward(eng::Ref* object) {
        auto* award = dynamic_cast<AwardReceiveActionInfo*>(object);
        if (!award) return;
        ++count;
        diamond = award->Diamond;
        medal = award->Medal;
        gold = award->Gold;
    }
    void clear() {
        count = 0;
        diamond = medal = gold = -1;
    }
    int count = 0, diamond = -1, medal = -1, gold = -1;
};

// One award of the streak's list: diamonds, worth, medals.
struct Award {
    int diamond, price, medal;
};

class SigninTest : public HallTest {
protected:
    void SetUp() override {
        HallTest::SetUp();
        eng::NotificationCenter::getInstance().addObserver(&catcher, &AwardCatcher::onAward,
                                                           "BaseScene::showAwardReceive");
    }
    void TearDown() override {
        eng::NotificationCenter::getInstance().removeAllObservers(&catcher);
        HallTest::TearDown();
    }

    // The panel reply's envelope.
    static std::string panelReply(int continueDay, int signedToday, int salary,
                                  const std::vector<Award>& awards) {
        std::string list;
        for (const Award& a : awards)
            list += std::string(list.empty() ? "" : ",") + "{\"AddDiamond\":" + std::to_string(a.diamond) +
                    ",\"AddPrice\":" + std::to_string(a.price) + ",\"AddMedal\":" + std::to_string(a.medal) +
                    "}";
        return "{\"Success\":1,\"Compress\":0,\"Data\":{\"LevelID\":3,\"ContinueDay\":" +
               std::to_string(continueDay) + ",\"IfSignToday\":" + std::to_string(signedToday) +
               ",\"Salary\":" + std::to_string(salary) + ",\"ContinueAwardList\":[" + list + "]}}";
    }
    // Seven days of awards: odd days give diamonds (the day's number), even days none; every day gives ten
    // medals a day.
    static std::vector<Award> week() {
        std::vector<Award> awards;
        for (int day = 1; day <= 7; ++day) awards.push_back({day % 2 ? day : 0, 0, 10 * day});
        return awards;
    }
    // The hall of a user who signed in today (no daily pop-up), settled.
    MainScene* quietHall() {
        eng::UserDefault& settings = eng::UserDefault::getInstance();
        settings.setBoolForKey("FirstStartGame_1001", true);
        settings.setIntegerForKey("TaskUserID", 1001);
        settings.setIntegerForKey("TaskDay", today);
        MainScene* hall = enter();
        hall->CloseAllLayer(true);
        advance(0.5f);
        return hall;
    }
    // The dialog stacked over the hall from the tool bar, its panel request answered with reply.
    SigninLayer* open(MainScene* hall, const std::string& reply) {
        http->queueAnswer(200, reply, "/Other/GetSigninPanel");
        hall->toolbar_menuSign(nullptr);
        SigninLayer* dialog = topLayer<SigninLayer>(hall);
        steps(3);
        return dialog;
    }
    static std::string frameOf(eng::Node* node) {
        if (!node) return "<none>";
        const std::string d = node->describe();
        const std::size_t start = d.find('"');
        return start == std::string::npos ? d : d.substr(start + 1, d.find('"', start + 1) - start - 1);
    }
    static std::string textOf(eng::LabelBMFont* label) { return label ? label->getString() : "<none>"; }

    AwardCatcher catcher;
};

}  // namespace halltest
