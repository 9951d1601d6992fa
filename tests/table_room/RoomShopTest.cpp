// The room's top bar with the application's scene factory: its add-gold, add-medal and first-recharge buttons
// stack the real gold shop, medal shop and first-recharge offer over the room, and a shop closed leaves the
// room as it was; its diamond button stacks the recharge screen, sliding in over the room's mask, whose back
// button takes it off again.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/services/FakeHttpTransport.h"
#include "engine/services/FileUtils.h"
#include "engine/services/HttpClient.h"
#include "game/app/GameDelegate.h"
#include "game/config/GameConfig.h"
#include "game/lobby/recharge/PayLayer.h"
#include "game/lobby/shop/CFirstPayLayer.h"
#include "game/lobby/shop/ShopLayer.h"
#include "game/session/Global.h"
#include "game/table/CGameNotify.h"
#include "game/table/CGameRequest.h"
#include "game/table/CGameResponse.h"
#include "game/table/GameModes.h"
#include "game/table/room/CRoomScene.h"
#include "game/ui/IGame.h"
#include "tests/support/ScratchDir.h"
#include "tests/table/ProtocolKit.h"
#include "tests/ui/UiFixture.h"

namespace {

// Presses the top bar's handlers of a room on stepped frames and checks the type, entrance and
// mask of each layer that lands on the room's stack. The fixture joins the application's delegate
// to two fakes: a game client for the room's messages and an HTTP transport that records what the
// shops ask for. Both must be in place before a room enters or a shop opens. A layer is closed and
// given time to leave before the next press, since the tests expect exactly one on the stack.
class TestRoom : public CRoomScene {
public:
    TestRoom(enGAME_TYPE type, CGameNotify* notify) : CRoomScene(type), notify_(notify) {}
    CGameNotify* shareGameNotify() override { return notify_; }
    void OnBtnCoach(eng::Ref*) override {}

private:
    // Belongs to the fixture; the room merely uses it.
    CGameNotify* notify_;
};

class RoomShop : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        installGameModes({{GAME_TYPE_CB, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                           "DefaultCoachID_CB"}});
        // Made once on first use and shared by the tests of this fixture.
        static const ddztest::ScratchDir writable("ddz_table_room_shop");
        eng::FileUtils::getInstance().setWritablePath(writable.path());
        CGameRequest::instance()->SetOfflineMode(nullptr);
        CGameRequest::instance()->Init(&client);
        CGameRequest::instance()->Reset();
        CGameResponse::instance()->Reset();
        IGame::get()->m_pGameDelegate = GameDelegate::instance();
        http = std::make_shared<eng::FakeHttpTransport>();
        // The HTTP client is shared by the whole process, so the fake goes in before any shop is
        // opened. The fixture keeps its own shared pointer to read the recorded requests.
        eng::HttpClient::getInstance()->setTransport(http);
        // The base address for web requests. The tests compare only the path that follows it, so
        // the host is a mere placeholder for the fake transport.
        cfg::GameConfig::shared().set("web.service", "http://web.test");
        Global::instance()->UserInfo->UserID = 7001;
        Global::instance()->Ticket = "sign-7001";
    }
    void TearDown() override {
        // A few more frames run while the fakes are still installed, so work left over from the
        // test body does not meet a half-dismantled fixture.
        steps(5);
        tabletest::resetRequestPath();
        installGameModes({});
        IGame::get()->m_pGameDelegate = nullptr;
        // Takes the fake out of the shared HTTP client, so the next test does not record into this
        // one's transport.
        eng::HttpClient::getInstance()->setTransport(nullptr);
        UiFixture::TearDown();
    }

    tabletest::FakeClient client;
    CGameNotify notify{GAME_TYPE_CB};
    std::shared_ptr<eng::FakeHttpTransport> http;
};

TEST_F(RoomShop, TheTopBarStacksTheShopsAndTheOffer) {
    struct Case {
        void (CRoomScene::*press)();
        // Both the expected shop type and the switch between the two kinds of check: a nonzero
        // value expects a ShopLayer of that type, 0 a CFirstPayLayer.
        int shop;  // 0: the first-recharge offer
        int entrance;
    } const cases[] = {
        {&CRoomScene::MainTopLayerListener_onAddGold, SHOP_TYPE_GOLD, CTopLayer::kEntranceSlide},
        {&CRoomScene::MainTopLayerListener_onAddMedal, SHOP_TYPE_MEDAL, CTopLayer::kEntranceSlide},
        {&CRoomScene::MainTopLayerListener_onFirstPay, 0, CTopLayer::kEntrancePop},
    };
    auto* r = new TestRoom(GAME_TYPE_CB, &notify);
    ASSERT_TRUE(r->init());
    r->autorelease();
    TestRoom* room = runRoot(r);
    // Goods lists requested so far. The transport keeps its whole history across the loop, so the
    // total is compared: 1 after the gold shop, 2 after the medal shop.
    int asked = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shop);
        (room->*c.press)();
        ASSERT_EQ(room->getStack().size(), 1u);
        CTopLayer* top = room->getStack().back();
        if (c.shop) {
            auto* shop = dynamic_cast<ShopLayer*>(top);
            ASSERT_NE(shop, nullptr);
            EXPECT_EQ(shop->getShopType(), c.shop);
            // The shop asks for its goods once it has entered.
            advance(0.3f);
            // Counted afresh from the full history in each pass. Matching on the path leaves out
            // other requests that a shop or the room may have made.
            int lists = 0;
            for (const auto& request : http->requests())
                lists += request.url.find("/Prop/GetPropList") != std::string::npos;
            // Raised before the comparison, so each shop must add exactly one request: a shop that
            // asks twice fails here, as does one that does not ask.
            EXPECT_EQ(lists, ++asked);
        } else {
            EXPECT_NE(dynamic_cast<CFirstPayLayer*>(top), nullptr);
        }
        EXPECT_EQ(top->getEntranceKind(), c.entrance);
        EXPECT_TRUE(top->wantsMask());
        // Closing takes time too; the stack is read after 0.7 s, and it must be empty for the next
        // case to find a single layer.
        room->CloseAllLayer(true);
        advance(0.7f);
        EXPECT_TRUE(room->getStack().empty());
    }
}

TEST_F(RoomShop, TheTopBarsDiamondStacksTheRecharge) {
    auto* room = new TestRoom(GAME_TYPE_CB, &notify);
    ASSERT_TRUE(room->init());
    room->autorelease();
    runRoot(room);
    room->MainTopLayerListener_onAddDiamond();
    ASSERT_EQ(room->getStack().size(), 1u);
    auto* screen = dynamic_cast<PayLayer*>(room->getStack().back());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->getEntranceKind(), CTopLayer::kEntranceSlide);
    EXPECT_TRUE(screen->wantsMask());
    // One second covers the slide in and the filling of the grid that follows it, so the container
    // can be counted.
    advance(1);
    // The grid is filled once the screen has entered.
    EXPECT_GT(screen->getContainer()->getChildrenCount(), 9u);
    // Called directly with a null sender in place of a button press; the room takes the screen off
    // its stack during the frames that follow.
    screen->onBack(nullptr);
    advance(1);
    EXPECT_TRUE(room->getStack().empty());
}

}  // namespace
