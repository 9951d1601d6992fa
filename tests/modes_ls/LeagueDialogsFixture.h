// Fixture of the League dialog tests: a League table with nothing of its own on the headless director,
// hosting the dialogs and widgets and recording what they ask of it (as the room or as the table).
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include <json/value.h>

#include "engine/base/Clock.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/text/LabelTTF.h"
#include "game/modes/ls/dialogs/LeagueDialogHost.h"
#include "game/modes/ls/table/TableParts.h"
#include "game/rules/CGameData.h"
#include "game/session/Club.h"
#include "game/session/Global.h"
#include "game/session/Shop.h"
#include "game/table/CGameNotify.h"
#include "game/table/CGameRequest.h"
#include "game/table/CGameResponse.h"
#include "game/table/CGameScene.h"
#include "game/ui/IGame.h"
#include "game/ui/InfoDialog.h"
#include "game/ui/widgets/MyTableView.h"
#include "tests/support/FakeSceneFactory.h"
#include "tests/support/FixedWorld.h"
#include "tests/table_dialogs/DialogsFixture.h"

namespace lsdialogs {

// Lets the League dialogs run without a server or a real room. A dialog's request reaches
// HostTable, which appends a line of text to its asked list and sends nothing, so a test compares
// the list with what it expects and then feeds the reply to the dialog by hand. The fixture
// prepares the session singletons, sprite sheets and a fixed clock before it builds the table,
// because the table and its dialogs are created on top of them, and TearDown undoes that shared
// state. The static helpers turn node trees back into strings for comparison.
class HostTable : public CGameScene,
                  public GameLS::ILeagueRoomDialogHost,
                  public GameLS::ILeagueTableDialogHost {
public:
    // The handler is borrowed, not owned: the fixture keeps it as a member, so it is still there
    // while the table runs.
    explicit HostTable(CGameNotify* notify) : CGameScene(GAME_TYPE_LS), notify_(notify) {}
    CGameData* CreateData(int userId, int avatarId, char* name, tagCOACH_INFO* coach) override {
        return CGameData::create(userId, avatarId, name, coach);
    }
    CGameNotify* shareGameNotify() override { return notify_; }
    // The League's own bar, as the League table has it.
    CLayerPlayerInfo* CreateLayerPlayerInfo() override { return GameLS::parts::MakePlayerBar(this); }
    // Only recorded. The table stays open, so a test can go on looking at it after a leave was
    // asked for.
    void OnGameLeave() override { asked.push_back("leave"); }

    // The argument is part of the line, so one comparison checks both the request and its id:
    // coach 5 gives "coach 5".
    void GR_GetCoachInfo(int coachId) override { asked.push_back("coach " + std::to_string(coachId)); }
    void GR_GetMatchClubRank(int matchId) override {
        asked.push_back("match clubs " + std::to_string(matchId));
    }
    void GR_GetMatchUserRank(int matchId) override {
        asked.push_back("match users " + std::to_string(matchId));
    }
    void GR_GetLeagueClubRank() override { asked.push_back("season clubs"); }
    void GR_GetLeagueUserRank() override { asked.push_back("season users"); }
    void GR_GetLeagueReward() override { asked.push_back("season rewards"); }
    // The requests that return an int answer 1 whatever was asked, so a dialog that looks at the
    // result sees the same answer each time.
    int GR_GetGameUserRankList() override {
        asked.push_back("game users");
        return 1;
    }
    int GR_GetGameClubRankList() override {
        asked.push_back("game clubs");
        return 1;
    }
    // Records the shop item's ID, while GR_UseGoods below records a goods code. addShopItem sets
    // the two separately, so tests should give them different numbers to tell a mix-up.
    int GR_BuyGoods(int shopItemId) override {
        asked.push_back("buy " + std::to_string(shopItemId));
        return 1;
    }
    int GR_UseGoods(int goodsCode) override {
        asked.push_back("use " + std::to_string(goodsCode));
        return 1;
    }

    // Kept in call order and not cleared between steps of a test, so a test compares either the
    // whole list or just asked.back().
    std::vector<std::string> asked;

private:
    CGameNotify* notify_;
};

class LeagueDialogsFixture : public dialogstest::DialogsFixture {
protected:
    // SetUp gives both to the session, so ranking rows that carry them count as the player's own.
    static constexpr int kUser = 100, kClub = 3;

    // The base goes first, and the table comes last because its init already uses the session, the
    // sheets and the factory set up here.
    void SetUp() override {
        DialogsFixture::SetUp();
        testworld::FixEvening();
        // Loaded before the table is built, so that sprites made by frame name find their
        // pictures.
        for (const char* sheet : {"g_card.plist", "g_ls_game.plist", "g_ls_room.plist", "all.plist"})
            eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
        Global::instance()->UserInfo->UserID = kUser;
        Global::instance()->UserInfo->ClubID = kClub;
        // Ranking rows with this nickname are the player's own. The table itself gets another
        // name, "me", below.
        Global::instance()->UserInfo->NickName = "我";
        setWealth(0, 0, 0);
        testworld::ListClubs();
        // The shop is a singleton that outlives a test, so items of an earlier test would still be
        // listed.
        Shop::instance()->UnsellGoods->removeAllObjects();
        IGame::get()->m_pGameDelegate = &factory;
        CGameRequest::instance()->Init(nullptr);
        CGameRequest::instance()->Reset();
        CGameResponse::instance()->Reset();
        table = new HostTable(&notify);
        // A writable array, because the name travels as a plain char pointer, to which a string
        // literal does not convert.
        char name[32] = "me";
        ASSERT_TRUE(table->init(nullptr, kUser, 1, name, nullptr));
        // Passes the reference from new to the pool, so the table member is a borrowed pointer
        // from here on and must not be deleted.
        table->autorelease();
        runRoot(table);
    }
    // The delegate points at a member of this fixture and the request singleton at the table, so
    // both are cleared before those objects go. The fixed clock is lifted last, so whatever the
    // base's TearDown runs still reads the set time.
    void TearDown() override {
        IGame::get()->m_pGameDelegate = nullptr;
        Shop::instance()->UnsellGoods->removeAllObjects();
        testworld::ForgetClubs();
        CGameRequest::instance()->SetCurScene(nullptr);
        DialogsFixture::TearDown();
        eng::WallClock::clearFixedLocal();
    }
    static void setWealth(int diamonds, int gold, int medals) {
        // Zeroed first, so wealth fields without a parameter are 0 and not leftovers from an
        // earlier call.
        tagWEALTH w{};
        w.Diamond = diamonds;
        w.Gold = gold;
        w.Medal = medals;
        w.LevelID = 1;
        Global::instance()->SetWealth(&w);
    }
    // A hidden shop item of the session.
    static void addShopItem(int goodsCode, int id, int price, int priceType, const char* name) {
        CShopInfo* item = CShopInfo::create();
        item->GoodsCode = goodsCode;
        item->ID = id;
        item->Price = price;
        item->PriceType = priceType;
        item->Name = name;
        // SetUp and TearDown both empty this list, so an added item lasts for one test.
        Shop::instance()->UnsellGoods->addObject(item);
    }
    // Taps the middle of the node: with a size of 100 by 40 the point (50, 20) in the node's own
    // space is converted to world space. A null node fails the test but returns only from this
    // helper, so the caller runs on.
    void tapNode(eng::Node* node) {
        ASSERT_NE(node, nullptr);
        tap(node->convertToWorldSpace(
            eng::Point(node->getContentSize().width / 2, node->getContentSize().height / 2)));
    }
    // Opens a dialog without an entrance and runs two steps, so requests it makes on opening are
    // in asked when this returns.
    void stack(CTopLayer* dialog) {
        ASSERT_NE(dialog, nullptr);
        table->AddTopLayer(dialog, CTopLayer::kEntranceNone, nullptr, true);
        steps(2);
    }
    void closeAll() {
        table->CloseAllLayer(true);
        // Gives the closed layers thirty steps to go before the test looks again.
        steps(30);
    }
    // The text of a label, or of every label under a node in child order (a line of coloured pieces).
    static std::string text(eng::Node* node) {
        // Tells a missing node from a label that is there but empty.
        if (!node) return "<none>";
        if (auto* label = dynamic_cast<eng::LabelTTF*>(node)) return label->getString();
        std::string all;
        for (eng::Node* child : node->getChildren()) {
            if (auto* label = dynamic_cast<eng::LabelTTF*>(child))
                all += label->getString();
            else if (!dynamic_cast<eng::Sprite*>(child))
                all += text(child) == "<none>" ? "" : text(child);
        }
        return all;
    }
    // A row's pieces left to right: each label's text, "medal n" for a medal picture.
    static std::vector<std::string> row(MyTableViewCell* cell) {
        std::vector<std::string> pieces;
        // A missing cell gives an empty row, so a test that reads piece 0 relies on the cell being
        // there.
        if (!cell) return pieces;
        for (eng::Node* child : cell->getChildren()) {
            if (auto* label = dynamic_cast<eng::LabelTTF*>(child)) pieces.push_back(label->getString());
            for (int n = 1; n <= 3; ++n)
                if (shows(child, "rank_order_" + std::to_string(n) + ".png"))
                    pieces.push_back("medal " + std::to_string(n));
        }
        return pieces;
    }
    static bool yellow(eng::Node* cell) {
        // The first label among the direct children decides, whatever colour later ones have. A
        // cell without a label counts as not yellow, and the cell itself must not be null.
        for (eng::Node* child : cell->getChildren())
            if (auto* label = dynamic_cast<eng::LabelTTF*>(child))
                return label->getColor().r == 244 && label->getColor().g == 245 && label->getColor().b == 5;
        return false;
    }
    // The text of the information dialog on top of a layer's stack, or "" without one.
    static std::string infoText(CTopLayer* on) {
        if (on->getStack().empty()) return "";
        // Only the top of the stack is looked at: another kind of dialog above an information
        // dialog gives "".
        auto* info = dynamic_cast<InfoDialog*>(on->getStack().back());
        return info ? text(info->getContent()) : "";
    }

    CGameNotify notify{GAME_TYPE_LS};
    testkit::FakeSceneFactory factory;
    // Borrowed, and usable from SetUp until TearDown.
    HostTable* table = nullptr;
};

}  // namespace lsdialogs
