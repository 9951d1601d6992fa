// The rooms' top bar with the application's scene factory: its diamond button stacks the recharge screen,
// sliding in over the room's mask, and the screen's back button takes it off again.
#include <gtest/gtest.h>

#include "engine/services/FileUtils.h"
#include "game/app/GameDelegate.h"
#include "game/lobby/recharge/PayLayer.h"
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

// Runs a room on stepped frames, presses the diamond handler of its top bar and watches the room's
// stack of layers grow by one and empty again. The fixture gives the request singleton a fake
// client and clears what earlier tests left in it, then installs one mode row and the
// application's delegate. The room comes to the front, the handler stacks a layer, and stepped
// time lets the layer enter and later leave. The subclass hands the room the fixture's
// notification object.
class PayRoom : public CRoomScene {
public:
    PayRoom(enGAME_TYPE type, CGameNotify* notify) : CRoomScene(type), notify_(notify) {}
    CGameNotify* shareGameNotify() override { return notify_; }
    void OnBtnCoach(eng::Ref*) override {}

private:
    // Borrowed: the object is a member of the fixture, which outlives the test body.
    CGameNotify* notify_;
};

class RoomPay : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        installGameModes({{GAME_TYPE_CB, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                           "DefaultCoachID_CB"}});
        static const ddztest::ScratchDir writable("ddz_table_room_pay");
        eng::FileUtils::getInstance().setWritablePath(writable.path());
        CGameRequest::instance()->SetOfflineMode(nullptr);
        CGameRequest::instance()->Init(&client);
        CGameRequest::instance()->Reset();
        CGameResponse::instance()->Reset();
        // The real delegate has to be in place before the press, because the cast to PayLayer
        // below holds for the screen it makes.
        IGame::get()->m_pGameDelegate = GameDelegate::instance();
        Global::instance()->UserInfo->UserID = 7001;
        Global::instance()->Ticket = "sign-7001";
    }
    void TearDown() override {
        // The singletons live on after the test while client and notify are destroyed with the
        // fixture, so the request path is reset here.
        tabletest::resetRequestPath();
        installGameModes({});
        IGame::get()->m_pGameDelegate = nullptr;
        UiFixture::TearDown();
    }

    tabletest::FakeClient client;
    CGameNotify notify{GAME_TYPE_CB};
};

TEST_F(RoomPay, TheTopBarsDiamondStacksTheRecharge) {
    auto* room = new PayRoom(GAME_TYPE_CB, &notify);
    ASSERT_TRUE(room->init());
    room->autorelease();
    runRoot(room);
    room->MainTopLayerListener_onAddDiamond();
    ASSERT_EQ(room->getStack().size(), 1u);
    auto* screen = dynamic_cast<PayLayer*>(room->getStack().back());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->getEntranceKind(), CTopLayer::kEntranceSlide);
    EXPECT_TRUE(screen->wantsMask());
    advance(1);
    // The grid is filled once the screen has entered.
    EXPECT_GT(screen->getContainer()->getChildrenCount(), 9u);
    // The handler accepts a null sender. The stack is read after another second of frames, when
    // the slide out has ended.
    screen->onBack(nullptr);
    advance(1);
    EXPECT_TRUE(room->getStack().empty());
}

}  // namespace
