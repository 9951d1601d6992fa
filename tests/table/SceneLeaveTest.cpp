// Leaving the table pushed over a room: the table pops and the room goes on to the hall in the same
// step, so the room never enters again; a lost player or busy room pops back into the room.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/director/Transition.h"
#include "engine/render/TextureCache.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/services/FileUtils.h"
#include "game/table/room/CRoomScene.h"
#include "game/ui/IGame.h"
#include "tests/support/FakeSceneFactory.h"
#include "tests/support/ScratchDir.h"
#include "tests/table/ProtocolKit.h"
#include "tests/table/SceneKit.h"

namespace {

class CountingRoom : public CRoomScene {
public:
    CountingRoom(enGAME_TYPE type, CGameNotify* notify) : CRoomScene(type), notify_(notify) {}
    CGameNotify* shareGameNotify() override { return notify_; }
    void OnBtnCoach(eng::Ref*) override {}
    void onEnter() override {
        ++entries;
        CRoomScene::onEnter();
    }
    int entries = 0;

private:
    CGameNotify* notify_;
};

class SceneLeave : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        static const ddztest::ScratchDir writable("ddz_table_leave");
        eng::FileUtils::getInstance().setWritablePath(writable.path());
        eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("g_card.plist");
        CGameRequest::instance()->SetOfflineMode(nullptr);
        CGameRequest::instance()->Init(&client);
        CGameRequest::instance()->Reset();
        CGameResponse::instance()->Reset();
        IGame::get()->m_pGameDelegate = &factory;
        Global::instance()->UserInfo->UserID = scenekit::kOwn;
        Global::instance()->UserInfo->GameStatus = 2;
        CountingRoom* r = new CountingRoom(GAME_TYPE_CB, &notify);
        ASSERT_TRUE(r->init());
        r->autorelease();
        room = runRoot(r);
        // Kept past its scene's end, to count its entries.
        room->retain();
        table = new scenekit::TestTable(GAME_TYPE_CB, &notify);
        char name[32] = "me";
        ASSERT_TRUE(table->init(room, scenekit::kOwn, 1, name, nullptr));
        table->autorelease();
        eng::Scene* scene = eng::Scene::create();
        scene->addChild(table);
        director->pushScene(scene);
        steps(2);
        ASSERT_EQ(director->getRunningScene(), scene);
        ASSERT_EQ(notify.GetGameScene(), table);
    }
    void TearDown() override {
        tabletest::resetRequestPath();
        IGame::get()->m_pGameDelegate = nullptr;
        UiFixture::TearDown();
        if (room) room->release();
    }

    tabletest::FakeClient client;
    CGameNotify notify{GAME_TYPE_CB};
    testkit::FakeSceneFactory factory;
    CountingRoom* room = nullptr;
    scenekit::TestTable* table = nullptr;

    void expectSheetsGoWhenLeaving(void (*leave)(scenekit::TestTable*)) {
        eng::SpriteFrameCache* frames = eng::SpriteFrameCache::getInstance();
        eng::TextureCache* pictures = director->getTextureCache();
        ASSERT_TRUE(frames->isSheetLoaded("g_play.plist"));
        ASSERT_TRUE(frames->isSheetLoaded("g_room.plist"));
        ASSERT_NE(pictures->textureForKey("card_type_ani.png"), nullptr);
        leave(table);
        advance(0.5f);
        ASSERT_EQ(director->getRunningScene(), factory.hall);
        EXPECT_FALSE(frames->isSheetLoaded("g_play.plist"));
        EXPECT_FALSE(frames->isSheetLoaded("g_room.plist"));
        // Nothing holds the play-type animations' sheet any more (the room is kept by this test, the hall
        // is an empty stand-in).
        for (unsigned long i = 0; i <= 2 * eng::Director::kSweepFrames; ++i) director->step(1.0f / 60);
        EXPECT_EQ(pictures->textureForKey("card_type_ani.png"), nullptr);
    }
};

TEST_F(SceneLeave, PopAndTheRoomsReplaceLandInOneStep) {
    table->BackToMainScene(true);
    EXPECT_EQ(notify.GetGameScene(), nullptr);
    steps(2);
    ASSERT_NE(factory.hall, nullptr);
    EXPECT_EQ(director->getRunningScene(), factory.hall);
    EXPECT_EQ(director->sceneStackSize(), 1u);
    EXPECT_EQ(room->entries, 1);
}

TEST_F(SceneLeave, LogoutReplySlidesToTheHallWithoutTheRoom) {
    table->RES_LogoutRoom();
    EXPECT_TRUE(table->IsLeaving());
    EXPECT_EQ(Global::instance()->UserInfo->GameStatus, 0);
    steps(1);
    EXPECT_NE(dynamic_cast<eng::TransitionScene*>(director->getRunningScene()), nullptr);
    advance(0.5f);
    EXPECT_EQ(director->getRunningScene(), factory.hall);
    EXPECT_EQ(room->entries, 1);
}

TEST_F(SceneLeave, LogoutRequestCarriesTheOwnUser) {
    // The room's login reply is not awaited any more.
    CGameResponse::instance()->Reset();
    table->GR_LogoutRoom();
    ASSERT_FALSE(client.sent.empty());
    EXPECT_EQ(client.sent.back().msgId, 500020);
    EXPECT_EQ(client.sent.back().bytes.size(), 20u);
}

// Whichever way the table goes to the hall (the reply to the player's leave, or by itself: a lost link, a
// time-out, the return from the background), the table's sheets and animations and the room's sheets go
// with them, and so do their pictures at the director's sweeps.
TEST_F(SceneLeave, TheLogoutReplyLetsGoOfTheTablesAndTheRoomsSheets) {
    expectSheetsGoWhenLeaving([](scenekit::TestTable* t) { t->RES_LogoutRoom(); });
}

TEST_F(SceneLeave, GoingToTheHallByItselfLetsGoOfTheTablesAndTheRoomsSheets) {
    expectSheetsGoWhenLeaving([](scenekit::TestTable* t) { t->BackToMainScene(true); });
}

TEST_F(SceneLeave, BusyRoomPopsBackIntoTheRoom) {
    EXPECT_EQ(table->NTF_ResponseFailed(4001, 500595, nullptr, 0), 1);
    steps(2);
    EXPECT_EQ(director->getRunningScene(), room->getParent());
    EXPECT_EQ(room->entries, 2);
}

}  // namespace
