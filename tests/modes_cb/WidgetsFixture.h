// Fixture of the Versus widget tests: a table with the Versus data and player bar and nothing else of its
// own on the headless director, hosting the dialogs and panels, with a club list and the session's user.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include <json/value.h>

#include "engine/base/Clock.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/text/LabelBMFont.h"
#include "engine/text/LabelTTF.h"
#include "game/modes/cb/core/CGameDataEx.h"
#include "game/modes/cb/dialogs/CDlgGameRank.h"
#include "game/modes/cb/dialogs/CDlgGameResultEx.h"
#include "game/modes/cb/dialogs/CLayerPlayerInfoEx.h"
#include "game/ui/widgets/MyTableView.h"
#include "game/session/Club.h"
#include "game/session/Global.h"
#include "game/table/CGameNotify.h"
#include "game/table/CGameRequest.h"
#include "game/table/CGameResponse.h"
#include "game/table/CGameScene.h"
#include "game/ui/IGame.h"
#include "tests/support/FakeSceneFactory.h"
#include "tests/support/FixedWorld.h"
#include "tests/table_dialogs/DialogsFixture.h"

namespace cbwidgets {

using Row = std::vector<std::string>;

class HostTable : public CGameScene {
public:
    explicit HostTable(CGameNotify* notify) : CGameScene(GAME_TYPE_CB), notify_(notify) {}
    CGameData* CreateData(int userId, int avatarId, char* name, tagCOACH_INFO* coach) override {
        return GameCB::CGameDataEx::create(userId, avatarId, name, coach);
    }
    CGameNotify* shareGameNotify() override { return notify_; }
    // The Versus bar, as the Versus table has it.
    CLayerPlayerInfo* CreateLayerPlayerInfo() override {
        return GameCB::CLayerPlayerInfoEx::create(GAME_TYPE_CB, this);
    }
    void OnGameLeave() override { asked.push_back("leave"); }

    std::vector<std::string> asked;

private:
    CGameNotify* notify_;
};

class VersusWidgets : public dialogstest::DialogsFixture {
protected:
    static constexpr int kUser = 100, kClub = 3;

    void SetUp() override {
        DialogsFixture::SetUp();
        // The table's clock shows the time of day: a fixed one keeps the pictures the same.
        testworld::FixEvening();
        for (const char* sheet : {"g_card.plist", "all.plist", "top.plist"})
            eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
        Global::instance()->UserInfo->UserID = kUser;
        Global::instance()->UserInfo->ClubID = kClub;
        Global::instance()->UserInfo->NickName = "我";
        testworld::ListClubs();
        IGame::get()->m_pGameDelegate = &factory;
        CGameRequest::instance()->Init(nullptr);
        CGameRequest::instance()->Reset();
        CGameResponse::instance()->Reset();
        table = new HostTable(&notify);
        char name[32] = "me";
        ASSERT_TRUE(table->init(nullptr, kUser, 1, name, nullptr));
        table->autorelease();
        runRoot(table);
        // Seats by view: the left one at chair 2, the own one at chair 0, the right one at chair 1.
        seats[0] = seat(7, "left", 2);
        seats[1] = seat(kUser, "me", 0);
        seats[1].GameCount = 12;
        seats[2] = seat(8, "right", 1);
    }
    void TearDown() override {
        IGame::get()->m_pGameDelegate = nullptr;
        testworld::ForgetClubs();
        CGameRequest::instance()->SetCurScene(nullptr);
        DialogsFixture::TearDown();
        eng::WallClock::clearFixedLocal();
    }
    void stack(CTopLayer* dialog) {
        ASSERT_NE(dialog, nullptr);
        table->AddTopLayer(dialog, CTopLayer::kEntranceNone, nullptr, true);
        steps(2);
    }
    void closeAll() {
        table->CloseAllLayer(true);
        steps(30);
    }

public:
    // The text of a label (a bitmap-font one too), or of every label under a node in child order.
    static std::string text(eng::Node* node) {
        if (!node) return "<none>";
        if (auto* label = dynamic_cast<eng::LabelTTF*>(node)) return label->getString();
        if (auto* label = dynamic_cast<eng::LabelBMFont*>(node)) return label->getString();
        std::string all;
        for (eng::Node* child : node->getChildren()) {
            const std::string piece = text(child);
            if (piece != "<none>") all += piece;
        }
        return all;
    }

protected:
    static bool yellow(eng::Node* node) {
        return node && node->getColor().r == 244 && node->getColor().g == 245 && node->getColor().b == 5;
    }
    // A player record of the Versus table: name in GBK as the server sends it (ASCII is the same).
    static GameCB::tagPLAYER_INFO seat(int userId, const char* name, int chair) {
        GameCB::tagPLAYER_INFO p{};
        p.UserID = userId;
        std::strncpy(p.NickName, name, sizeof p.NickName - 1);
        p.Chair = chair;
        return p;
    }

    GameCB::CDlgGameResultEx* open(const GameCB::tagGAME_WIN_RESULT& r) {
        GameCB::tagROOM_INFO room{};
        room.RoomID = 4;
        GameCB::CDlgGameResultEx* dlg = GameCB::CDlgGameResultEx::create(&room);
        EXPECT_NE(dlg, nullptr);
        if (!dlg) return nullptr;
        dlg->setTag(CGameScene::kTagResult);
        stack(dlg);
        dlg->SetGameResult(seats, &r);
        return dlg;
    }
    GameCB::CLayerPlayerInfoEx* bar() {
        return dynamic_cast<GameCB::CLayerPlayerInfoEx*>(table->GetPlayerInfo());
    }
    GameCB::CDlgGameRank* openRank() {
        GameCB::CDlgGameRank* dlg = GameCB::CDlgGameRank::create();
        stack(dlg);
        return dlg;
    }
    // A row's pieces left to right: each label's text, "medal n" for a medal picture.
    static Row row(MyTableViewCell* cell) {
        Row pieces;
        if (!cell) return pieces;
        for (eng::Node* child : cell->getChildren()) {
            if (auto* label = dynamic_cast<eng::LabelTTF*>(child)) pieces.push_back(label->getString());
            for (int n = 1; n <= 3; ++n)
                if (shows(child, "rank_order_" + std::to_string(n) + ".png"))
                    pieces.push_back("medal " + std::to_string(n));
        }
        return pieces;
    }

    CGameNotify notify{GAME_TYPE_CB};
    testkit::FakeSceneFactory factory;
    HostTable* table = nullptr;
    GameCB::tagPLAYER_INFO seats[3] = {};
};

}  // namespace cbwidgets
