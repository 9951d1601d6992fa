// Fixture of the table dialog tests: a table of a mode with nothing of its own, running on the
// headless director, that records what its dialogs ask of it.
#pragma once

#include <vector>

#include "game/rules/CGameData.h"
#include "game/session/Global.h"
#include "game/table/CGameNotify.h"
#include "game/table/CGameRequest.h"
#include "game/table/CGameResponse.h"
#include "game/table/CGameScene.h"
#include "game/ui/CTab.h"
#include "tests/table_dialogs/DialogsFixture.h"

namespace dialogstest {

// A table that stands in for the server and the scene flow: its overrides note what a dialog asked
// for, and tests read the counters and the list afterwards. TableFixture builds one per test,
// initialises it and runs it as the root scene. The notifier is borrowed from the fixture and must
// outlive the table.
class RecordingTable : public CGameScene {
public:
    explicit RecordingTable(CGameNotify* notify) : CGameScene(GAME_TYPE_CB), notify_(notify) {}
    CGameData* CreateData(int userId, int avatarId, char* name, tagCOACH_INFO* coach) override {
        return CGameData::create(userId, avatarId, name, coach);
    }
    CGameNotify* shareGameNotify() override { return notify_; }
    // The base is not called, so the table and its dialogs survive a request to leave.
    void OnGameLeave() override { ++leaves; }
    int GR_BuyDrug(tagDRUG_INFO* drug) override {
        // Stored by value, so the record does not depend on how long the dialog keeps the offer.
        bought.push_back(*drug);
        return 1;
    }
    bool GR_Continue() override {
        ++continues;
        // Unlike the leave and buy requests, this one is counted and then still carried out by the
        // base.
        return CGameScene::GR_Continue();
    }
    int leaves = 0;
    int continues = 0;
    std::vector<tagDRUG_INFO> bought;

private:
    CGameNotify* notify_;
};

class TableFixture : public DialogsFixture {
protected:
    void SetUp() override {
        DialogsFixture::SetUp();
        eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("g_card.plist");
        // The request and response objects are shared by the whole process, so whatever an earlier
        // test left in them is reset before the table is built.
        CGameRequest::instance()->Init(nullptr);
        CGameRequest::instance()->Reset();
        CGameResponse::instance()->Reset();
        table = new RecordingTable(&notify);
        // A writable array, because the name is handed on as a plain char pointer.
        char name[32] = "me";
        ASSERT_TRUE(table->init(nullptr, 100, 1, name, nullptr));
        table->autorelease();
        runRoot(table);
    }
    void TearDown() override {
        // The shared request object must let go of the scene before the base fixture tears it
        // down, or it would keep a dangling pointer into the next test.
        CGameRequest::instance()->SetCurScene(nullptr);
        DialogsFixture::TearDown();
    }
    static void setWealth(int diamonds, int gold) {
        // Value-initialised, so fields other than the two amounts are zero.
        tagWEALTH w{};
        w.Diamond = diamonds;
        w.Gold = gold;
        Global::instance()->SetWealth(&w);
    }
    // Taps the middle of a node on the screen.
    void tapNode(eng::Node* node) {
        ASSERT_NE(node, nullptr);
        // The middle is given in the node's own space, (50, 30) for a node of 100 x 60, and then
        // converted, so moved or nested nodes are hit as well.
        tap(node->convertToWorldSpace(
            eng::Point(node->getContentSize().width / 2, node->getContentSize().height / 2)));
    }

    CGameNotify notify{GAME_TYPE_CB};
    RecordingTable* table = nullptr;
};

}  // namespace dialogstest
