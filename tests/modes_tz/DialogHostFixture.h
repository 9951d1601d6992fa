// Fixture of the Challenge dialog tests: a Challenge table with nothing of its own on the headless
// director, hosting the dialogs and recording what they ask of it.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Node.h"
#include "engine/text/LabelTTF.h"
#include "game/modes/tz/dialogs/ChallengeDialogHost.h"
#include "game/rules/CGameData.h"
#include "game/session/Global.h"
#include "game/table/CGameNotify.h"
#include "game/table/CGameRequest.h"
#include "game/table/CGameResponse.h"
#include "game/table/CGameScene.h"
#include "game/ui/CTab.h"
#include "game/ui/InfoDialog.h"
#include "tests/table_dialogs/DialogsFixture.h"
#include "tests/support/FixedWorld.h"

namespace tzdialogs {

// A table that records the requests made through it. Most overrides count the call or copy its
// argument and return a fixed answer, so a test decides the outcome and then reads the counters
// and lists. GR_Continue is the exception, since it also runs the base.
class HostTable : public CGameScene, public GameTZ::IChallengeDialogHost {
public:
    explicit HostTable(CGameNotify* notify) : CGameScene(GAME_TYPE_TZ), notify_(notify) {}
    CGameData* CreateData(int userId, int avatarId, char* name, tagCOACH_INFO* coach) override {
        return CGameData::create(userId, avatarId, name, coach);
    }
    CGameNotify* shareGameNotify() override { return notify_; }
    void OnGameLeave() override { ++leaves; }
    bool GR_GetDrug() override {
        ++drugLists;
        return drugAnswer;
    }
    // The record is copied by value, so the list stays valid after the caller's record is gone.
    // The pointer is dereferenced and must not be null.
    int GR_BuyDrug(tagDRUG_INFO* drug) override {
        bought.push_back(*drug);
        return 1;
    }
    // Counts first and then forwards, so the count grows whatever the base answers.
    bool GR_Continue() override {
        ++continues;
        return CGameScene::GR_Continue();
    }
    int GR_GetBoxReward(int boxId) override {
        boxes.push_back(boxId);
        return 1;
    }
    int GR_GetClearReward(GameTZ::tagCLEAR_REWARD* reward) override {
        claims.push_back(*reward);
        return 1;
    }
    void OnLookReward(GameTZ::tagCLEAR_REWARD* reward) override { looks.push_back(*reward); }

    // The answer GR_GetDrug gives. Setting it to false plays a request that could not be made, and
    // drugLists still counts the attempt.
    bool drugAnswer = true;
    int leaves = 0, drugLists = 0, continues = 0;
    std::vector<tagDRUG_INFO> bought;
    std::vector<int> boxes;
    std::vector<GameTZ::tagCLEAR_REWARD> claims, looks;

private:
    // Borrowed from the fixture, whose notify member it points to; the table never deletes it.
    CGameNotify* notify_;
};

class DialogHostFixture : public dialogstest::DialogsFixture {
protected:
    void SetUp() override {
        DialogsFixture::SetUp();
        // The table's top bar shows the hour: the same one on every run.
        testworld::FixEvening();
        for (const char* sheet : {"g_card.plist", "g_tz_game.plist"})
            eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
        // Each test starts without money and experience, at level 1.
        Global::instance()->UserInfo->Exp = 0;
        // Must follow the reset of Exp, because setWealth copies the current experience into the
        // record it applies.
        setWealth(0, 0);
        CGameRequest::instance()->Init(nullptr);
        CGameRequest::instance()->Reset();
        CGameResponse::instance()->Reset();
        table = new HostTable(&notify);
        char name[32] = "me";
        ASSERT_TRUE(table->init(nullptr, 100, 1, name, nullptr));
        table->autorelease();
        runRoot(table);
    }
    // The request singleton outlives the test, so it is detached from the scene before the base
    // tears down. The fixed clock is released last.
    void TearDown() override {
        CGameRequest::instance()->SetCurScene(nullptr);
        DialogsFixture::TearDown();
        eng::WallClock::clearFixedLocal();
    }
    // Experience is carried over from the user, so a test can change the money without losing it.
    // The level is 1 on every call.
    static void setWealth(int diamonds, int gold) {
        tagWEALTH w{};
        w.Diamond = diamonds;
        w.Gold = gold;
        w.Exp = Global::instance()->UserInfo->Exp;
        w.LevelID = 1;
        Global::instance()->SetWealth(&w);
    }
    // Taps the centre of the node: a node of 80 by 40 is tapped at its own (40, 20), converted to
    // world space. The assertion leaves this helper but not the calling test.
    void tapNode(eng::Node* node) {
        ASSERT_NE(node, nullptr);
        tap(node->convertToWorldSpace(
            eng::Point(node->getContentSize().width / 2, node->getContentSize().height / 2)));
    }
    // The text of a label, or of every label under a node in child order (a line of coloured pieces).
    static std::string text(eng::Node* node) {
        // Keeps a missing node distinct from a label with empty text.
        if (!node) return "<none>";
        if (auto* label = dynamic_cast<eng::LabelTTF*>(node)) return label->getString();
        std::string all;
        // Looks at direct children alone; labels nested deeper add nothing.
        for (eng::Node* child : node->getChildren())
            if (auto* label = dynamic_cast<eng::LabelTTF*>(child)) all += label->getString();
        return all;
    }
    // The text of the information dialog on top of a layer's stack, or "" without one.
    static std::string infoText(CTopLayer* on) {
        if (on->getStack().empty()) return "";
        // Another kind of dialog on top fails the cast and gives "", even if an information dialog
        // lies beneath it.
        auto* info = dynamic_cast<InfoDialog*>(on->getStack().back());
        return info ? text(info->getContent()) : "";
    }

    // Fields not set here are zero. The thresholds are meant to be read against player().
    static GameTZ::tagLEVEL_INFO level() {
        GameTZ::tagLEVEL_INFO l;
        std::memset(&l, 0, sizeof l);
        l.LevelID = 2;
        l.BoutCount = 20;
        l.StartHP = 30;
        l.MaxHP = 40;
        l.HandHP = 5;
        l.DrugHP = 50;
        l.StarHP = 20;
        l.StarComboWins = 3;
        l.StarRankScore = 100;
        l.BoxWins = 5;
        return l;
    }
    // Against level(), the 7 wins pass the 5 of the box, while a streak of 1 and a score of 60
    // fall short of the 3 and 100 for the stars. UserID 100 is the user SetUp gives the table.
    static GameTZ::tagPLAYER_INFO player() {
        GameTZ::tagPLAYER_INFO p;
        std::memset(&p, 0, sizeof p);
        p.UserID = 100;
        p.HP = 12;
        p.RankScore = 60;
        p.MaxComboWins = 1;
        p.TotalWins = 7;
        p.DrugCount = 2;
        return p;
    }

    CGameNotify notify{GAME_TYPE_TZ};
    HostTable* table = nullptr;
};

}  // namespace tzdialogs
