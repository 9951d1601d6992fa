// The offline table with damaged files, entered the way the start screen enters it. Sheets that do not
// load bring the damaged-files message and then the start screen; a clock sheet or animation files that
// do not load leave a table whose hand is dealt and played to its end, with placeholders for what is
// missing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/text/LabelTTF.h"
#include "game/modes/offline/dialogs/CDlgGameResultEx.h"
#include "game/modes/offline/table/CGameSceneEx.h"
#include "game/modes/offline/server/OfflineServerLink.h"
#include "game/rules/CSKTable.h"
#include "game/table/CClock.h"
#include "game/ui/DamagedFilesScene.h"
#include "game/ui/IGame.h"
#include "game/ui/InfoDialog.h"
#include "game/ui/ResourceCheck.h"
#include "tests/modes_offline/OfflineSceneFixture.h"
#include "game/ui/widgets/MyMenuItemSprite.h"
#include "tests/support/FakeSceneFactory.h"
#include "tests/ui/DamagedResources.h"

namespace {

using GameOffline::CDlgGameResultEx;
using GameOffline::CGameSceneEx;

template <typename T>
T* findIn(eng::Node* node) {
    if (!node) return nullptr;
    if (T* hit = dynamic_cast<T*>(node)) return hit;
    for (eng::Node* child : node->getChildren())
        if (T* hit = findIn<T>(child)) return hit;
    return nullptr;
}

class DamagedFiles : public offlinetest::OfflineSceneFixture {
protected:
    void SetUp() override {
        OfflineSceneFixture::SetUp();
        saved = IGame::get()->m_pGameDelegate;
        IGame::get()->m_pGameDelegate = &factory;
    }
    void TearDown() override {
        OfflineSceneFixture::TearDown();
        IGame::get()->m_pGameDelegate = saved;
    }
    // The damaged files searched first, and the shared sheets loaded again as the launch loads them.
    void damage(const uitest::DamagedResources& files) {
        files.install();
        eng::SpriteFrameCache* cache = eng::SpriteFrameCache::getInstance();
        cache->removeSpriteFrames();
        cache->addSpriteFramesWithFile("all.plist");
        cache->addSpriteFramesWithFile("g_card.plist");
    }
    // The factory's offline scene, run as the start screen's offline button runs it.
    eng::Scene* enter() {
        eng::Scene* s = CGameSceneEx::scene();
        if (s) {
            director->runWithScene(s);
            director->step(0);
        }
        return s;
    }
    static bool onScreen(const eng::Node* node) {
        for (; node; node = node->getParent())
            if (!node->isVisible()) return false;
        return true;
    }
    // The own seat plays automatically; frames until the result dialog shows, or -1.
    int playToResult(CGameSceneEx* t, int maxFrames) {
        for (int frame = 0; frame < maxFrames; ++frame) {
            steps(1, 0.05f);
            if (CDlgGameResultEx* d = t->GetResultDialog())
                if (onScreen(d->GetContinueButton())) return frame;
            if (t->DealCardIng() || !(t->GetStatus() & CGameScene::kRunning) || t->GetData()->m_Turn != 1)
                continue;
            for (int tag : {CGameScene::kTagBid0, CGameScene::kTagNoRob, CGameScene::kTagNoBigger,
                            CGameScene::kTagThrow})
                if (onScreen(t->GetButton(tag))) {
                    t->OnAutoPlay();
                    break;
                }
        }
        return -1;
    }

    testkit::FakeSceneFactory factory;
    IGameDelegate* saved = nullptr;
};

struct SheetCase {
    const char* what;
    std::vector<std::string> files;  // empty: every property list
    const char* named;               // a file the log must name
};

// Bounded: the screen is up at once, and the start screen follows the button within a few frames.
TEST_F(DamagedFiles, SheetsThatDoNotLoadShowTheMessageThenTheStartScreen) {
    const SheetCase cases[] = {
        {"every property list cut short", {}, "g_play.plist"},
        {"one table sheet", {"g_game_result.plist"}, "g_game_result.plist"},
        {"the offline mode's own sheet", {"g_common.plist"}, "g_common.plist"},
    };
    for (const SheetCase& c : cases) {
        SCOPED_TRACE(c.what);
        factory.asked.clear();
        uitest::DamagedResources files(c.files);
        ASSERT_FALSE(files.files().empty());
        damage(files);
        eng::LogCapture log;
        eng::Scene* s = enter();
        ASSERT_NE(s, nullptr);
        eng::RefPtr<eng::Scene> kept;  // asked after its replacement
        kept.reset(s);
        EXPECT_EQ(findIn<CGameSceneEx>(s), nullptr);
        DamagedFilesScene* screen = findIn<DamagedFilesScene>(s);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(GameOffline::InstalledGameServer(), 0);  // no table was left behind to deal
        EXPECT_TRUE(log.contains("table scene: sheet " + std::string(c.named) + " did not load"));
        ASSERT_EQ(log.count("the game's files are damaged"), 1);
        for (const std::string& line : log.lines())
            if (line.find("the game's files are damaged") != std::string::npos) {
                EXPECT_NE(line.find(c.named), std::string::npos) << line;
            }

        // The message stays until the player answers it; its button leads to the start screen.
        steps(5, 0.05f);
        ASSERT_EQ(director->getRunningScene(), s);
        ASSERT_EQ(screen->getStack().size(), 1u);
        auto* dialog = dynamic_cast<InfoDialog*>(screen->getStack().front());
        ASSERT_NE(dialog, nullptr);
        auto* text = dynamic_cast<eng::LabelTTF*>(dialog->getContent());
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->getString(), ResourceCheck::message());
        eng::MenuItem* ok = dialog->MenuItem(InfoDialog::kTagOk);
        ASSERT_NE(ok, nullptr);
        tap(ok->convertToWorldSpace(
            eng::Point(ok->getContentSize().width / 2, ok->getContentSize().height / 2)));
        int frames = 0;
        for (; frames < 120 && director->getRunningScene() == s; ++frames) steps(1, 0.05f);
        EXPECT_LT(frames, 3);
        EXPECT_EQ(factory.count("start"), 1);
        EXPECT_NE(director->getRunningScene(), s);
        steps(5);
        EXPECT_EQ(factory.asked.size(), 1u);
        // The next case's damage starts from the whole files.
        eng::FileUtils::getInstance().setSearchPaths(
            {"plist", "game", "image", uitest::envOr("DDZ_SOURCE_DIR", DDZ_SOURCE_DIR_DEFAULT) + "/assets"});
    }
}

// The clock times the turns and the computer seats move at its time-up: without its sheet it still runs,
// showing the placeholder, and the hand is bid, played and ended.
TEST_F(DamagedFiles, WithoutTheClockSheetTheHandIsPlayedToItsEnd) {
    srand48(20261227);
    uitest::DamagedResources files({"g_game_clock.plist"});
    damage(files);
    eng::Scene* s = enter();
    ASSERT_NE(s, nullptr);
    CGameSceneEx* t = findIn<CGameSceneEx>(s);
    ASSERT_NE(t, nullptr);
    ASSERT_NE(t->GetClock(), nullptr);
    EXPECT_TRUE(t->GetClock()->isPlaceholder());
    EXPECT_EQ(t->GetClock()->GetNumber(), nullptr);
    EXPECT_GE(playToResult(t, 20 * 600), 0) << "the hand stalled at turn " << t->GetData()->m_Turn;
    EXPECT_EQ(t->GetDataEx()->m_Records[1].Played, 1);
    EXPECT_EQ(factory.asked.size(), 0u);
}

// Animation files are effects: cut short, the table opens all the same, the effects run their course with
// the pictures they have (the rocket still flies after an ignition it cannot show), and the hand ends.
TEST_F(DamagedFiles, WithoutItsAnimationFilesTheTableDealsAndPlays) {
    srand48(7);
    uitest::DamagedResources files({"card_type_feiji.plist", "card_type_bomb.plist",
                                    "card_type_huojian.plist", "card_type_yun.plist",
                                    "g_game_clock_ani.plist"});
    ASSERT_EQ(files.files().size(), 5u);
    damage(files);
    eng::LogCapture log;
    eng::Scene* s = enter();
    ASSERT_NE(s, nullptr);
    CGameSceneEx* t = findIn<CGameSceneEx>(s);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(findIn<DamagedFilesScene>(s), nullptr);
    EXPECT_TRUE(log.contains("animations card_type_bomb.plist did not load whole"));
    EXPECT_FALSE(log.contains("the game's files are damaged"));

    t->PlayThrowAni(0, Bomb);
    t->PlayThrowAni(1, ABT_Three);
    t->PlayThrowAni(2, BOMB_2King);
    t->GetClock()->WarningAction();
    steps(60, 0.05f);
    for (int v = 0; v < 3; ++v) {
        eng::Node* left = t->getChildByTag(CGameScene::kTagTypeAni0 + v);
        EXPECT_TRUE(!left || !left->isVisible()) << "view " << v;
    }
    EXPECT_GE(playToResult(t, 20 * 600), 0) << "the hand stalled at turn " << t->GetData()->m_Turn;
}

}  // namespace
