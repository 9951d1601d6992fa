// The legacy table's stacked layers on the headless director: the result layer (who won, the rows, the
// figures booked, the move on to the rest scene), the supply layer (potions, buying, the gold shop) and the
// award panel.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/text/LabelBMFont.h"
#include "engine/text/LabelTTF.h"
#include "engine/widgets/MenuItem.h"
#include "game/legacy/base/CbBaseScene.h"
#include "game/legacy/base/CbSceneMakers.h"
#include "game/legacy/core/CbGameManage.h"
#include "game/legacy/core/CbGameNotify.h"
#include "game/legacy/core/CbGameRequest.h"
#include "game/legacy/layers/CbGameAward.h"
#include "game/legacy/layers/CbResultLayer.h"
#include "game/legacy/layers/CbResultLayerListener.h"
#include "game/legacy/layers/CbRules.h"
#include "game/legacy/layers/CbSupplyLayer.h"
#include "game/table/effects/CSprWinLose.h"
#include "game/ui/IGame.h"
#include "game/ui/widgets/VisibleRect.h"
#include "tests/legacy/LegacySceneFixture.h"
#include "tests/support/GoldenFrame.h"

namespace {

// Checks the legacy table's result, supply and award widgets by driving them without a real
// server. Each test fills the shared session singleton and a zeroed hand, creates a layer from
// them, usually stacks it on a recording host scene and steps frames. It then reads back the
// selection, texts, session figures, sent messages and recorded calls. Order matters: the result
// layer books its figures into the session when it is created, so the hand must be filled before
// that and a stamina needed later must be set after it.
struct RecordingListener : CbResultLayerListener {
    std::vector<std::string> calls;
    void onResultBack() override { calls.push_back("back"); }
    void onResultAddHp() override { calls.push_back("addHp"); }
    void onResultNext() override { calls.push_back("next"); }
};

// The table under the layers: a legacy scene whose relief check is recorded and answers as told.
class Host : public CbBaseScene {
public:
    // Construction is in two phases: init can fail, and then the object is deleted here and null
    // returned. On success the autorelease pool holds the only reference, so the caller has to
    // attach the scene before the pool drains; newHost does so through runRoot.
    static Host* create() {
        Host* s = new Host();
        if (!s->init()) {
            delete s;
            return nullptr;
        }
        s->autorelease();
        return s;
    }
    // Stores the four inputs as one row, with -1 in place of the threshold when terms is null, and
    // returns the preset answer without applying any relief rule. The using declaration below is
    // needed because this override would otherwise hide the base's other overloads.
    int checkHelpInfo(int value, int limit, int used, ZP_HELP_INFO* terms) override {
        relief.push_back({value, limit, used, terms ? terms->Threshold : -1});
        return reliefAnswer;
    }
    using CbBaseScene::checkHelpInfo;

    // One row per call in the order value, limit, used, threshold. Nothing clears it within a
    // test.
    std::vector<std::vector<int>> relief;
    int reliefAnswer = 0;
};

// A per-chair figure of the result at its offset.
void setFigure(GameCB::tagGAME_WIN_RESULT& r, int offset, int chair, int value) {
    // Chairs are four bytes apart, so offset 192 with chair 1 writes bytes 196 to 199. There is no
    // range check: offset and chair must stay inside the struct. The copy goes through memcpy
    // because the place is known only as a byte offset.
    std::memcpy(reinterpret_cast<char*>(&r) + offset + 4 * chair, &value, sizeof value);
}

// The struct starts zeroed and the copy stops one byte short of the array, so the name stays
// terminated even when it has to be cut.
ZP_SOLOPLAYER seat(int uid, const char* name, int chair) {
    ZP_SOLOPLAYER p{};
    p.UserID = uid;
    std::strncpy(p.NickName, name, sizeof p.NickName - 1);
    p.Chair = chair;
    return p;
}

std::string text(eng::Node* node) {
    if (auto* l = dynamic_cast<eng::LabelTTF*>(node)) return l->getString();
    if (auto* l = dynamic_cast<eng::LabelBMFont*>(node)) return l->getString();
    return "<none>";
}

// The frame name is searched for with its quotes, so a longer name that merely ends the same way
// does not match. A null node or one that is not a sprite gives false.
bool shows(eng::Node* node, const std::string& frame) {
    auto* s = dynamic_cast<eng::Sprite*>(node);
    return s && s->describe().find("\"" + frame + "\"") != std::string::npos;
}

// Fixture for the three widgets. It owns the hand and the seats that the result layer is created
// from, and the records of where the layers tried to go.
class LegacyWidgets : public legacytest::LegacySceneFixture {
protected:
    // The base fixture is set up first, then the sprite sheets and the session, and the host last.
    // The session is a singleton, so the values the tests rely on are written again for each test:
    // stamina 50, one relief used, threshold 777, and 20 stamina a hand.
    void SetUp() override {
        LegacySceneFixture::SetUp();
        for (const char* sheet : {"g_game.plist", "g_game_result.plist", "number.plist", "frame.plist"})
            eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
        CbGameManage* session = CbGameManage::instance();
        session->m_MyPlayer.UserID = kUser;
        session->m_MyPlayer.HP = 50;
        session->m_MyPlayer.HelpCount = 1;
        session->m_HelpInfo.Threshold = 777;
        ZP_ROOM_INFO room{};
        room.RoomID = 7;
        room.Level = 1;
        room.Deposit = 1000;
        room.HPBonus = 200;
        room.RestSeconds = 100;
        room.HandHP = 20;
        room.MinPlayers = 30;
        // Room 7 is the only entry, which makes it the cheapest room until a test adds one with a
        // smaller deposit.
        session->m_RoomList = {room};
        session->setRoomID(7);
        // The rest scene and the room are only recorded: the table stays.
        legacy::SceneMakers().rest = [this](int seconds) {
            // The maker captures this fixture, so every SetUp installs it anew for its own record.
            rested.push_back(seconds);
            return nullptr;
        };
        legacy::SceneMakers().room = [this] {
            ++rooms;
            return nullptr;
        };
        newHost();
        // By view: the left seat at chair 2, the user at chair 0, the right seat at chair 1.
        seats[0] = seat(7, "left", 2);
        // The name goes in as GBK bytes, while the row test compares the label with the plain
        // character in this source, so the layer has to convert it.
        seats[1] = seat(kUser, "\xCE\xD2", 0);  // 我 in GBK
        seats[2] = seat(8, "right", 1);
    }
    void newHost() {
        host = Host::create();
        ASSERT_NE(host, nullptr);
        runRoot(host);
    }
    // ASSERT_NE returns from the function it stands in, which is why this helper returns void. The
    // two frames let the layer enter before a test touches it.
    void stack(CTopLayer* layer) {
        ASSERT_NE(layer, nullptr);
        host->AddTopLayer(layer, CTopLayer::kEntranceNone, nullptr, true);
        steps(2);
    }
    // Closing takes frames, so 30 are run before a loop stacks its next layer on the same host.
    void closeAll() {
        host->CloseAllLayer(true);
        steps(30);
    }
    // The banker's flag is an int at byte 52 of the result. Only the banker's chair and this flag
    // are changed, so figures written earlier with setFigure reach the layer. They must be written
    // before this call, since create already books them.
    CbResultLayer* result(int bankerChair, int bankerWon, CbResultLayerListener* listener = nullptr) {
        hand.result.BankerChair = bankerChair;
        int flag = bankerWon;
        std::memcpy(reinterpret_cast<char*>(&hand.result) + 52, &flag, sizeof flag);
        return CbResultLayer::create(seats, &hand, listener);
    }
    // Row i costs 100(i + 1) gold and gives 10(i + 1) stamina, so potion 1 is 20 stamina for 200
    // gold. The group replaces all the session's reward tables.
    void potions(int n) {
        legacy::MY_ReWardTable group;
        group.kind = legacy::kRewardPotion;
        for (int i = 0; i < n; ++i) {
            ZP_REWARD_ITEM row{};
            row.Kind = legacy::kRewardPotion;
            row.Param = 100 * (i + 1);   // price
            row.SubKind = 10 * (i + 1);  // stamina
            group.rows.push_back(row);
        }
        group.count = n;
        CbGameManage::instance()->m_RewardTables = {group};
    }
    // The centre of potion i as the layer lays it out (top-left at 227 i - 410, 88 from the centre).
    static eng::Point potionCentre(int i) {
        // From the top-left corner the centre is 75 to the right and 85 down, and y grows upwards.
        // Potion 1 gives 227 - 410 + 75 = -108 and 88 - 85 = 3 from the screen's centre.
        return VisibleRect::center() + eng::Point(227.0f * i - 410 + 75, 88 - 85);
    }

    Host* host = nullptr;
    // Indexed by view position, not by chair; the Chair field carries the chair.
    ZP_SOLOPLAYER seats[3];
    // Starts zeroed, so a figure that a test leaves out counts as 0 and is booked as 0.
    legacy::CbHandResult hand{};
    std::vector<int> rested;
    int rooms = 0;
};

// The user wins when being the banker and the flag being 1 are both true or both false. With
// banker chair 1 and flag 2 both are false, so the user wins.
TEST_F(LegacyWidgets, ResultWinOrLoseFollowsTheBankerAndItsFlag) {
    struct Case {
        int bankerChair, bankerWon;
        bool won;
    } const cases[] = {
        {0, 1, true},   // the user is the banker, the banker won
        {0, 0, false},  // the user is the banker, the banker lost
        {1, 1, false},  // the user farms, the banker won
        {2, 0, true},   // the user farms, the banker lost
        {1, 2, true},   // a flag other than 1 is a banker's loss
    };
    for (const Case& c : cases) {
        CbResultLayer* layer = result(c.bankerChair, c.bankerWon);
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->IsWon(), c.won) << c.bankerChair << "/" << c.bankerWon;
        EXPECT_NE(dynamic_cast<CSprWinLose*>(layer->getChildByTag(CbResultLayer::kTagWinLose)), nullptr);
        // The static check must agree with the layer's own answer for the same result; 0 is the
        // user's chair.
        EXPECT_EQ(CbResultLayer::UserWon(0, hand.result), c.won);
    }
}

TEST_F(LegacyWidgets, ResultRowsShowEachChairAndBookTheUsersFigures) {
    // The user (chair 0) won 30 and 5 extra, took 2 stamina for the hand; chair 1 lost 15; chair 2 drew.
    setFigure(hand.result, 192, 0, 30);
    setFigure(hand.result, 448, 0, 5);
    setFigure(hand.result, 192, 1, -15);
    setFigure(hand.result, 448, 1, 9);  // extra score counts only for a positive score
    setFigure(hand.result, 224, 0, 12);
    setFigure(hand.result, 224, 1, -8);
    setFigure(hand.result, 128, 0, 40);
    setFigure(hand.result, 288, 0, 2);
    setFigure(hand.result, 160, 0, 60);
    setFigure(hand.result, 256, 0, 5);
    setFigure(hand.result, 320, 0, 3);
    setFigure(hand.result, 384, 0, 1);
    // The layer counts the hand just played on top of this, so both the label and the session read
    // 5 below.
    CbGameManage::instance()->setUserReachBout(4);
    CbResultLayer* layer = result(1, 0);
    ASSERT_NE(layer, nullptr);
    stack(layer);

    // The tags run by chair, not by the order of the seats array: tag 1 is "right", which sits in
    // seats[2].
    EXPECT_EQ(text(layer->getChildByTag(CbResultLayer::kTagName0 + 0)), "我");
    EXPECT_EQ(text(layer->getChildByTag(CbResultLayer::kTagName0 + 1)), "right");
    EXPECT_EQ(text(layer->getChildByTag(CbResultLayer::kTagName0 + 2)), "left");
    // 30 plus the extra 5. Chair 1 stays at 15 lost because its extra 9 is ignored, and a zero
    // carries no sign.
    EXPECT_EQ(text(layer->getChildByTag(CbResultLayer::kTagScore0 + 0)), "+ 35");
    EXPECT_EQ(text(layer->getChildByTag(CbResultLayer::kTagScore0 + 1)), "- 15");
    EXPECT_EQ(text(layer->getChildByTag(CbResultLayer::kTagScore0 + 2)), "0");
    EXPECT_EQ(text(layer->getChildByTag(CbResultLayer::kTagHp0 + 0)), "+ 12");
    EXPECT_EQ(text(layer->getChildByTag(CbResultLayer::kTagHp0 + 1)), "- 8");
    // The user's row is yellow and farms (chair 1 is the banker); the others are white.
    EXPECT_EQ(layer->getChildByTag(CbResultLayer::kTagName0 + 0)->getColor(), eng::Color3B(244, 245, 5));
    EXPECT_EQ(layer->getChildByTag(CbResultLayer::kTagName0 + 1)->getColor(), eng::Color3B(255, 255, 255));
    EXPECT_TRUE(shows(layer->getChildByTag(CbResultLayer::kTagBadge), "g_game_farmer_1.png"));
    EXPECT_EQ(text(layer->getChildByTag(CbResultLayer::kTagBouts)), "5");

    CbGameManage* session = CbGameManage::instance();
    EXPECT_EQ(session->getUserReachBout(), 5);
    // The booked stamina replaces the session's old value and is not added to it: 12 from offset
    // 224 plus 40 from offset 128, less 2 from offset 288. The next two sums work likewise, from
    // offsets 256 and 160 and from 384 and 320.
    EXPECT_EQ(session->m_MyPlayer.HP, 12 + 40 - 2);
    EXPECT_EQ(session->m_MyPlayer.RP, 5 + 60);
    EXPECT_EQ(session->getUserComboWin(), 1 + 3);
}

// The two stamina figures add up to 4294966000 and the two RP figures to -4294966000, both outside
// an int. The booked values have to stop at the nearest limit and not wrap round.
TEST_F(LegacyWidgets, ResultFiguresStayWithinIntsRange) {
    setFigure(hand.result, 224, 0, 2147483000);
    setFigure(hand.result, 128, 0, 2147483000);
    setFigure(hand.result, 256, 0, -2147483000);
    setFigure(hand.result, 160, 0, -2147483000);
    // The smallest int is written as a difference because 2147483648 on its own does not fit an
    // int.
    setFigure(hand.result, 192, 0, -2147483647 - 1);
    CbResultLayer* layer = result(0, 1);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(CbGameManage::instance()->m_MyPlayer.HP, 2147483647);
    EXPECT_EQ(CbGameManage::instance()->m_MyPlayer.RP, -2147483647 - 1);
    // The size of this score is one more than the largest int, so it cannot be had by negating the
    // score as an int.
    EXPECT_EQ(text(layer->getChildByTag(CbResultLayer::kTagScore0)), "- 2147483648");
}

// The seconds handed on are the room's rest less 60, never below 0: 100 gives 40, while 60, 30 and
// -5 all give 0.
TEST_F(LegacyWidgets, ResultMovesToTheRestSceneAfter32SecondsWithTheRestLess60) {
    struct Case {
        int roomRest, handed;
    } const cases[] = {{100, 40}, {60, 0}, {30, 0}, {-5, 0}};
    for (const Case& c : cases) {
        CbGameManage::instance()->m_RoomList[0].RestSeconds = c.roomRest;
        // The record outlives a round of the loop, so it is emptied for the count of 1 below to
        // hold.
        rested.clear();
        CbResultLayer* layer = result(0, 1);
        stack(layer);
        // Thirty-one one-second frames after the two from stack still fall short of the move; the
        // next one reaches it.
        for (int s = 0; s < 31; ++s) director->step(1.0f);
        EXPECT_TRUE(rested.empty()) << c.roomRest;
        director->step(1.0f);
        ASSERT_EQ(rested.size(), 1u) << c.roomRest;
        EXPECT_EQ(rested[0], c.handed);
        for (int s = 0; s < 40; ++s) director->step(1.0f);
        EXPECT_EQ(rested.size(), 1u) << "it moves on once";
        closeAll();
    }
}

// The room closes after 10 seconds, and the 40 that follow run well past the 32-second mark, so an
// empty record means the move was called off.
TEST_F(LegacyWidgets, ResultStaysWhenTheRoomCloses) {
    CbResultLayer* layer = result(0, 1);
    stack(layer);
    for (int s = 0; s < 10; ++s) director->step(1.0f);
    layer->NTF_OnRoomClose();
    for (int s = 0; s < 40; ++s) director->step(1.0f);
    EXPECT_TRUE(rested.empty());
}

// The handlers are called directly with a null sender, so this covers what they decide and not the
// touch itself.
TEST_F(LegacyWidgets, ResultButtonsReportToTheListener) {
    RecordingListener listener;
    CbResultLayer* layer = result(0, 1, &listener);
    stack(layer);
    layer->onAddHp(nullptr);
    // Enough stamina (50 against 20 a hand) plays on. The layer booked the result's stamina (none).
    EXPECT_EQ(CbGameManage::instance()->m_MyPlayer.HP, 0);
    // Set by hand because creating the layer replaced the 50 from SetUp with the empty hand's 0.
    CbGameManage::instance()->m_MyPlayer.HP = 50;
    layer->onNext(nullptr);
    // No stamina leaves at once; with stamina it asks first.
    CbGameManage::instance()->m_MyPlayer.HP = 0;
    layer->onBack(nullptr);
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"addHp", "next", "back"}));
    CbGameManage::instance()->m_MyPlayer.HP = 5;
    // With 5 stamina left the listener hears nothing yet, so the count stays at 3.
    layer->onBack(nullptr);
    EXPECT_EQ(listener.calls.size(), 3u);
    // Too little stamina outside the cheapest room asks to buy some, without trying relief.
    ZP_ROOM_INFO cheaper = CbGameManage::instance()->m_RoomList[0];
    // A deposit of 500 against 1000 means that room 7 is no longer the cheapest, which is the
    // condition for skipping relief.
    cheaper.RoomID = 8;
    cheaper.Deposit = 500;
    CbGameManage::instance()->m_RoomList.push_back(cheaper);
    // Clears the question raised by onBack, so that the text read below belongs to the dialog from
    // onNext.
    layer->CloseAllLayer(true);
    steps(30);
    layer->onNext(nullptr);
    steps(2);
    EXPECT_TRUE(host->relief.empty());
    EXPECT_EQ(mustText(layer), "您的体力只剩5，每局需要20体力，是否补充体力？");
    EXPECT_EQ(listener.calls.size(), 3u);
}

TEST_F(LegacyWidgets, ResultInTheCheapestRoomTriesReliefFirst) {
    RecordingListener listener;
    CbResultLayer* layer = result(0, 1, &listener);
    stack(layer);
    // One short of the 20 a hand needs, and set after creation so that the booking does not
    // overwrite it.
    CbGameManage::instance()->m_MyPlayer.HP = 19;
    // Relief asked for: nothing more.
    host->reliefAnswer = 1;
    layer->onNext(nullptr);
    steps(2);
    // The row holds the stamina left, the room's stamina per hand, the reliefs already used and
    // the session's threshold. Stamina is the value and its cost the limit, so the host is asked
    // only about a shortage.
    EXPECT_EQ(host->relief, (std::vector<std::vector<int>>{{19, 20, 1, 777}}));
    EXPECT_EQ(mustDialog(layer), nullptr);
    // No relief due: the low-stamina dialog, whose OK asks for stamina.
    host->reliefAnswer = 0;
    layer->onNext(nullptr);
    steps(2);
    EXPECT_EQ(mustText(layer), "您的体力只剩19，每局需要20体力，是否补充体力？");
    layer->onAddHpOk(nullptr, 0);
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"addHp"}));
}

// The frame is taken 60 frames after stacking, long before the move to the rest scene could
// disturb it.
TEST_F(LegacyWidgets, GoldenResultLayer) {
    setFigure(hand.result, 192, 0, 30);
    setFigure(hand.result, 192, 1, -15);
    setFigure(hand.result, 192, 2, -15);
    setFigure(hand.result, 224, 0, 12);
    setFigure(hand.result, 224, 1, -6);
    setFigure(hand.result, 224, 2, -6);
    CbGameManage::instance()->setUserReachBout(6);
    stack(result(0, 1));
    steps(60);
    ddztest::expectGoldenFrame("legacy", "legacy_result_layer");
}

// Layout stops at six potions and selection at four, so 8 rows give 6 laid out and 4 selectable.
TEST_F(LegacyWidgets, SupplyLaysOutEveryPotionAndSelectsOnlyTheFirstFour) {
    struct Case {
        int rows, laidOut, selectable;
    } const cases[] = {{2, 2, 2}, {6, 6, 4}, {8, 6, 4}};
    for (const Case& c : cases) {
        potions(c.rows);
        CbSupplyLayer* layer = CbSupplyLayer::create(nullptr, true);
        stack(layer);
        EXPECT_FALSE(layer->GetBuyButton()->isEnabled());
        // The potions come half a second after entry; a touch before then selects nothing.
        tap(potionCentre(0));
        EXPECT_EQ(layer->GetSelected(), -1);
        // Together with the two frames from stack this passes the half second after which the
        // potions appear.
        steps(31);
        ASSERT_TRUE(layer->IsLoaded());
        EXPECT_EQ(layer->GetPotionCount(), c.laidOut) << c.rows;
        for (int i = 0; i < c.laidOut; ++i) {
            tap(potionCentre(i));
            const bool selectable = i < c.selectable;
            // A touch on potion 4 or 5 leaves the earlier choice, potion 3, in place, so the
            // comparison is false there. The buy button therefore stays enabled after the loop.
            EXPECT_EQ(layer->GetSelected() == i, selectable) << c.rows << "/" << i;
        }
        EXPECT_TRUE(layer->GetBuyButton()->isEnabled());
        closeAll();
    }
}

TEST_F(LegacyWidgets, SupplyBuyStaysDisabledUntilAPotionIsTouched) {
    potions(2);
    CbSupplyLayer* layer = CbSupplyLayer::create(nullptr, true);
    stack(layer);
    steps(31);
    // Beside the potions: nothing selected.
    tap(VisibleRect::center() + eng::Point(0, 200));
    EXPECT_FALSE(layer->GetBuyButton()->isEnabled());
    // The direct call goes past the disabled button, so the handler itself must refuse when
    // nothing is selected.
    layer->onBuy(nullptr);
    EXPECT_TRUE(client.sent.empty());
    tap(potionCentre(1));
    EXPECT_EQ(layer->GetSelected(), 1);
    EXPECT_TRUE(layer->GetBuyButton()->isEnabled());
}

TEST_F(LegacyWidgets, SupplyBuysTheSelectedPotionWithEnoughGold) {
    potions(2);
    // Exactly the price of potion 1, so gold equal to the price is enough.
    CbGameManage::instance()->m_Wealth.Gold = 200;
    CbSupplyLayer* layer = CbSupplyLayer::create(nullptr, true);
    stack(layer);
    steps(31);
    tap(potionCentre(1));
    layer->onBuy(nullptr);
    ASSERT_EQ(client.sent.size(), 1u);
    EXPECT_EQ(client.sent[0].msgId, 600100);
    // The size is asserted before the copy because memcpy reads 28 bytes, seven ints, whatever the
    // message holds.
    ASSERT_EQ(client.sent[0].bytes.size(), 28u);
    int words[7];
    std::memcpy(words, client.sent[0].bytes.data(), sizeof words);
    EXPECT_EQ(words[0], kUser);
    EXPECT_EQ(words[1], 200);
    for (int i = 2; i < 7; ++i) EXPECT_EQ(words[i], 0);
    EXPECT_EQ(factory.count("shop"), 0);
}

TEST_F(LegacyWidgets, SupplyWithTooLittleGoldOffersTheGoldShopAndSendsNothing) {
    potions(2);
    // One gold short of potion 1's price of 200.
    CbGameManage::instance()->m_Wealth.Gold = 199;
    CbSupplyLayer* layer = CbSupplyLayer::create(nullptr, true);
    stack(layer);
    steps(31);
    tap(potionCentre(1));
    layer->onBuy(nullptr);
    steps(2);
    EXPECT_TRUE(client.sent.empty());
    EXPECT_EQ(mustText(layer), "金币不足，无法购买体力！");
    // The must-answer dialog's OK opens the gold shop from the scene factory.
    layer->onShowGoldLayer(nullptr, 0);
    EXPECT_EQ(factory.asked.back(), "shop(1)");
    EXPECT_TRUE(client.sent.empty());
    // A build without the shop shows nothing.
    factory.refused.insert("shop");
    // The stack has to be empty first, or the last check could not tell whether onShop added a
    // layer.
    layer->CloseAllLayer(true);
    steps(30);
    layer->onShop(nullptr);
    steps(2);
    EXPECT_TRUE(layer->getStack().empty());
}

TEST_F(LegacyWidgets, SupplyShowsTheBoughtStaminaAndTheGold) {
    potions(1);
    CbGameManage::instance()->m_Wealth.Gold = 345;
    CbSupplyLayer* layer = CbSupplyLayer::create(nullptr, true);
    stack(layer);
    EXPECT_EQ(layer->StaminaText(), "50 / 1200");
    EXPECT_EQ(layer->GoldText(), "345");
    CbGameManage::instance()->m_MyPlayer.HP = 70;
    // The layer rereads the session when notified, so the session is changed first and the notice
    // given after. The gold further down goes the same way through NTF_UpdateWealth.
    layer->NTF_UpdateHp();
    EXPECT_EQ(layer->StaminaText(), "70 / 1200");
    EXPECT_EQ(legacy::AddHpSuccessText(70), "体力补充成功，当前体力70");
    CbGameManage::instance()->m_Wealth.Gold = 12;
    layer->NTF_UpdateWealth();
    EXPECT_EQ(layer->GoldText(), "12");
}

// The second argument of create decides what closing means: true closes the layer and makes no
// room, false asks for the room scene and refuses the back key.
TEST_F(LegacyWidgets, SupplyClosesOrLeavesForTheRoomAsItWasMade) {
    RecordingListener listener;
    CbSupplyLayer* closable = CbSupplyLayer::create(&listener, true);
    stack(closable);
    closable->onClose(nullptr);
    EXPECT_EQ(rooms, 0);
    EXPECT_TRUE(closable->isClosing());
    steps(30);
    CbSupplyLayer* fixed = CbSupplyLayer::create(&listener, false);
    stack(fixed);
    EXPECT_FALSE(fixed->baseKeyBackClicked());
    fixed->onClose(nullptr);
    EXPECT_EQ(rooms, 1);
    // Playing on needs the stamina of a hand.
    CbGameManage::instance()->m_MyPlayer.HP = 19;
    // 19 is one short of a hand and the listener hears nothing; 20 is just enough.
    fixed->onNext(nullptr);
    EXPECT_TRUE(listener.calls.empty());
    CbGameManage::instance()->m_MyPlayer.HP = 20;
    fixed->onNext(nullptr);
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"next"}));
}

// The frame shows the second potion selected, so the touch has to come after the potions have
// appeared.
TEST_F(LegacyWidgets, GoldenSupplyLayer) {
    potions(4);
    CbGameManage::instance()->m_Wealth.Gold = 12345;
    CbSupplyLayer* layer = CbSupplyLayer::create(nullptr, true);
    stack(layer);
    steps(31);
    tap(potionCentre(1));
    steps(10);
    ddztest::expectGoldenFrame("legacy", "legacy_supply_layer");
}

// The second argument of create marks too few players. It overrides a reward that would otherwise
// be shown, as the last case proves with the same reward as the first.
TEST_F(LegacyWidgets, AwardPanelsOfTheThreeCases) {
    ZP_CALC_REWARD reward{};
    reward.Param = 3;
    reward.Gold = 100;
    reward.Exp = 20;
    CbGameAward* won = CbGameAward::create(reward, false);
    ASSERT_NE(won, nullptr);
    // One line each for the experience and the gold. They are placed upwards from the bottom,
    // experience at 40 and gold at 80, with the rank above them at 140.
    EXPECT_EQ(won->GetLineCount(), 2);
    EXPECT_FLOAT_EQ(won->getContentSize().height, 210);
    eng::Node* exp = won->getChildByTag(CbGameAward::kTagItem0);
    eng::Node* gold = won->getChildByTag(CbGameAward::kTagItem0 + 1);
    ASSERT_NE(exp, nullptr);
    ASSERT_NE(gold, nullptr);
    EXPECT_FLOAT_EQ(exp->getPositionY(), 40);
    EXPECT_FLOAT_EQ(gold->getPositionY(), 80);
    EXPECT_NE(dynamic_cast<GameCB::CGameRewardItem*>(exp), nullptr);
    eng::Node* rank = won->getChildByTag(CbGameAward::kTagRank);
    ASSERT_NE(rank, nullptr);
    EXPECT_EQ(text(rank), "第3名");
    EXPECT_FLOAT_EQ(rank->getPositionY(), 140);

    // A rank without a reward, and rewards without a rank: the regret.
    ZP_CALC_REWARD nothing{};
    // A rank of 3 with no gold and no experience. The other case keeps the reward but has rank 0,
    // and both must end in the same panel without lines or rank.
    nothing.Param = 3;
    ZP_CALC_REWARD unranked = reward;
    unranked.Param = 0;
    for (const ZP_CALC_REWARD& r : {nothing, unranked}) {
        CbGameAward* sorry = CbGameAward::create(r, false);
        ASSERT_NE(sorry, nullptr);
        EXPECT_EQ(sorry->GetLineCount(), 0);
        EXPECT_FLOAT_EQ(sorry->getContentSize().height, 150);
        EXPECT_EQ(text(sorry->getChildByTag(CbGameAward::kTagText0)), "很遗憾！您在本时段比赛中没");
        EXPECT_EQ(sorry->getChildByTag(CbGameAward::kTagRank), nullptr);
    }

    // Too few players: the current room's least number.
    CbGameAward* few = CbGameAward::create(reward, true);
    ASSERT_NE(few, nullptr);
    // The 30 is MinPlayers of room 7 from SetUp, so the text follows the current room and not the
    // reward.
    EXPECT_EQ(text(few->getChildByTag(CbGameAward::kTagText0 + 1)), "不足30人，不进行派奖！");
}

// The first argument picks the icon, gold for 2 and diamond for 9, and the second becomes the
// count with an X before it.
TEST_F(LegacyWidgets, AwardLineIsItsIconAndCount) {
    CbGameAwardItem* item = CbGameAwardItem::create(2, 100);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(shows(item->getChildByTag(CbGameAwardItem::kTagIcon), "all_gold.png"));
    EXPECT_EQ(text(item->getChildByTag(CbGameAwardItem::kTagAmount)), "X100");
    CbGameAwardItem* other = CbGameAwardItem::create(9, 1);
    ASSERT_NE(other, nullptr);
    EXPECT_TRUE(shows(other->getChildByTag(CbGameAwardItem::kTagIcon), "all_diamond.png"));
}

}  // namespace
