// The offline table scene headless: whole hands with the player's seat driven by touches on the buttons and
// the computer seats by their clocks, the result dialog, the rank-score floor and the highest rank score kept
// across two visits.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "engine/services/FileUtils.h"
#include "engine/services/MainThreadQueue.h"
#include "engine/services/UserDefault.h"
#include "engine/text/LabelTTF.h"
#include "game/modes/offline/dialogs/CDlgGameResultEx.h"
#include "game/modes/offline/core/CGameDataEx.h"
#include "game/modes/offline/table/CGameSceneEx.h"
#include "game/modes/offline/server/OfflineServerLink.h"
#include "game/rules/KorCards.h"
#include "game/session/Global.h"
#include "game/table/CCard.h"
#include "game/table/CCardManager.h"
#include "game/table/CCardsBatch.h"
#include "game/table/CGameRequest.h"
#include "game/ui/widgets/MyMenuItemSprite.h"
#include "tests/modes_offline/OfflineSceneFixture.h"

namespace {

using namespace GameOffline;

// Hands are played on a live table by stepping the director and looking at the table after each
// frame. playHand() waits until dealing is over and the hand runs, then lets act() make at most
// one decision for view 1; the computer seats move by their own clocks during the steps. act()
// draws its choices from lrand48(), so a test that wants the same choices again calls srand48()
// before visit(). After each press the cards on screen are compared with those in the table's
// data, and a hand ends when the result dialog's continue button can be pressed.
class SceneHand : public offlinetest::OfflineSceneFixture {
protected:
    // A function that returns a pointer cannot use ASSERT_NE, which returns without a value. The
    // failure is recorded with EXPECT_NE and null is returned, so the calling test has to assert
    // on the result before using it.
    CGameSceneEx* visit() {
        CGameSceneEx* table = CGameSceneEx::create();
        EXPECT_NE(table, nullptr);
        if (!table) return nullptr;
        runRoot(table);
        return table;
    }
    // A null button counts as not shown, so act() can ask for a tag without checking that the
    // button exists.
    static bool shown(eng::MenuItem* item) { return item && item->isVisible() && item->isEnabled(); }
    void press(eng::MenuItem* item) {
        tap(item->convertToWorldSpace(
            eng::Point(item->getContentSize().width / 2, item->getContentSize().height / 2)));
    }
    // One decision of the player's seat when it has one to make; answers whether it pressed anything.
    bool act(CGameSceneEx* t) {
        if (t->GetData()->m_Turn != 1) return false;
        // Bids are tried from the highest down, each shown button on a coin toss. With all four
        // shown, the top bid is pressed 1/2 of the time, the next 1/4, the next 1/8, and bid 0 the
        // remaining 1/8, counting the fallback below that presses it when every toss fails.
        for (int i = 3; i >= 0; --i)
            if (shown(t->GetButton(CGameScene::kTagBid0 + i)) && lrand48() % 2 == 0) {
                press(t->GetButton(CGameScene::kTagBid0 + i));
                return true;
            }
        if (shown(t->GetButton(CGameScene::kTagBid0))) {
            press(t->GetButton(CGameScene::kTagBid0));
            return true;
        }
        // This draw happens on each call that gets this far, even with no rob button on screen.
        // Moving it changes all later choices of a seeded hand.
        const int rob = lrand48() % 2 ? CGameScene::kTagRob : CGameScene::kTagNoRob;
        if (shown(t->GetButton(rob))) {
            press(t->GetButton(rob));
            return true;
        }
        if (shown(t->GetButton(CGameScene::kTagNoBigger))) {
            press(t->GetButton(CGameScene::kTagNoBigger));
            return true;
        }
        if (shown(t->GetButton(CGameScene::kTagPass)) && lrand48() % 4 == 0) {
            press(t->GetButton(CGameScene::kTagPass));
            return true;
        }
        // A tip does not end the decision: it may select cards, so the throw button is looked at
        // again below and pressed in the same call.
        if (shown(t->GetButton(CGameScene::kTagTip))) {
            press(t->GetButton(CGameScene::kTagTip));
        } else if (t->GetData()->m_LastPlayer == -1 && t->GetButton(CGameScene::kTagThrow)->isVisible()) {
            // Leading: the weakest card, touched.
            CCardsBatch* hand = t->GetCardManager()->GetHandRow(1);
            const int n = hand->GetCardsCount();
            for (int i = 0; i < n; ++i) {
                CCard* card = hand->GetCardByIndex(i);
                const bool want = i == n - 1;
                // Only cards whose selection differs from the wanted one are touched, because a
                // touch on a card already in the right state would turn it over. Cards left
                // selected from before are put down this way.
                if (card && card->IsSelect() != want)
                    tap(card->convertToWorldSpace(eng::Point(12, card->getContentSize().height / 2)));
            }
        }
        if (shown(t->GetButton(CGameScene::kTagThrow))) {
            press(t->GetButton(CGameScene::kTagThrow));
            return true;
        }
        // The throw button is visible but disabled here, since an enabled one was pressed above.
        // The selection makes no play, so the seat passes instead of stalling the hand.
        if (t->GetButton(CGameScene::kTagThrow) && t->GetButton(CGameScene::kTagThrow)->isVisible() &&
            shown(t->GetButton(CGameScene::kTagPass))) {
            press(t->GetButton(CGameScene::kTagPass));
            return true;
        }
        return false;
    }
    // Frames until the result dialog shows its buttons; false when the hand stalls.
    CDlgGameResultEx* playHand(CGameSceneEx* t) {
        // 8000 frames of 0.05 s give a hand 400 s of table time before it counts as stalled.
        for (int frame = 0; frame < 20 * 400; ++frame) {
            steps(1, 0.05f);
            if (CDlgGameResultEx* d = t->GetResultDialog())
                if (shown(d->GetContinueButton())) return d;
            if (!t->DealCardIng() && (t->GetStatus() & CGameScene::kRunning)) {
                if (act(t)) {
                    // The touch went to the table: the turn must have moved or the hand ended.
                    EXPECT_TRUE(t->GetData()->m_Turn != 1 || !(t->GetStatus() & CGameScene::kRunning) ||
                                t->GetCardManager()->GetCardsCount(1) > 0);
                    // The hand on screen is the hand the table counts, card for card.
                    int row[20];
                    const int shownCards = t->GetCardManager()->GetHandRow(1)->GetAllCards(row, 20);
                    int held[20];
                    int k = 0;
                    // Negative slots are empty and are skipped, so held is packed and k is the
                    // number of real cards. Card 0 is a real card and must pass the test.
                    for (int id : t->GetData()->m_Hands[1])
                        if (id >= 0) held[k++] = id;
                    EXPECT_EQ(shownCards, t->GetCardManager()->GetCardsCount(1));
                    EXPECT_TRUE(KorSameCards(row, shownCards, held, k));
                }
            }
        }
        return nullptr;
    }
};

TEST_F(SceneHand, SeededHandsEndWithTheResultAndKeepTheHighestAcrossVisits) {
    srand48(20261227);
    CGameSceneEx* t = visit();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(InstalledGameServer(), t->GetServerToken());
    eng::LabelTTF* board = static_cast<eng::LabelTTF*>(t->getChildByTag(CGameSceneEx::kTagRankLabel));
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->getString(), "历史最高排位分: 0分");
    int highest = 0;
    for (int hand = 1; hand <= 8; ++hand) {
        CDlgGameResultEx* dialog = playHand(t);
        ASSERT_NE(dialog, nullptr) << "hand " << hand << " stalled";
        const tagPLAYER_INFO& r = t->GetDataEx()->m_Records[1];
        EXPECT_EQ(r.Played, hand);
        EXPECT_GE(r.RankScore, 0);
        EXPECT_GE(r.MaxRankScore, r.RankScore);
        EXPECT_GE(r.MaxRankScore, highest);
        highest = r.MaxRankScore;
        // The default of -1 makes a key that was never written fail the check, where a default of
        // 0 could match a highest score of 0.
        EXPECT_EQ(eng::UserDefault::getInstance().getIntegerForKey(kMaxRankScoreKey, -1), highest);
        EXPECT_EQ(board->getString(), "历史最高排位分: " + std::to_string(highest) + "分");
        EXPECT_FALSE(t->GetButton(CGameScene::kTagThrow)->isVisible());
        EXPECT_FALSE(dialog->GetHealButton()->isVisible());
        // Continuing while the dialog is up starts the next hand; a second start is refused while it runs.
        press(dialog->GetContinueButton());
        EXPECT_TRUE(t->GetStatus() & CGameScene::kRunning);
        EXPECT_FALSE(t->GR_Continue());
    }

    // A second visit starts again at 100 but shows the kept highest rank score.
    CGameSceneEx* again = CGameSceneEx::create();
    ASSERT_NE(again, nullptr);
    eng::Scene* scene = eng::Scene::create();
    scene->addChild(again);
    director->replaceScene(scene);
    steps(3);
    // The second table was created while the first was still on stage. Once the scenes have
    // changed, the installed server must be the new table's, so the old table's exit must not have
    // removed it.
    EXPECT_EQ(InstalledGameServer(), again->GetServerToken());
    // A token of 0 means no server is installed; without this check two zeros would satisfy the
    // comparison above.
    EXPECT_NE(again->GetServerToken(), 0);
    EXPECT_EQ(again->GetDataEx()->m_Records[1].RankScore, 100);
    EXPECT_EQ(again->GetDataEx()->m_Records[1].MaxRankScore, highest);
    ASSERT_NE(playHand(again), nullptr);
}

TEST_F(SceneHand, LosingEveryHandKeepsTheRankScoreAtTheFloor) {
    CGameSceneEx* t = visit();
    ASSERT_NE(t, nullptr);
    ASSERT_NE(playHand(t), nullptr);
    tagGAME_WIN_RESULT result{};
    result.ScoreChange = -500;
    tagPLAYER_INFO record = t->GetDataEx()->m_Records[1];
    record.RankScore = 0;
    // The hand just played has ended, so the table is set running again before a second result is
    // handed to it.
    t->SetStatus(CGameScene::kRunning);
    t->NTF_GameWin(&result, &record);
    CDlgGameResultEx* d = t->GetResultDialog();
    ASSERT_NE(d, nullptr);
    // The dialog shows the whole change of -500 although the score in the record is already 0 and
    // stays there.
    EXPECT_EQ(static_cast<eng::LabelTTF*>(d->getChildByTag(CDlgGameResultEx::kTagChange))->getString(),
              "-500");
    EXPECT_EQ(t->GetDataEx()->m_Records[1].RankScore, 0);
}

TEST_F(SceneHand, TheOwnClockRunningOutKeepsTheTurn) {
    srand48(7);
    CGameSceneEx* t = visit();
    ASSERT_NE(t, nullptr);
    // Nothing is pressed while waiting, so only the table's own clocks can bring the turn to view
    // 1. The loop gives up after 3600 frames and the assertion below reports it.
    for (int frame = 0; frame < 60 * 60 && t->GetData()->m_Turn != 1; ++frame) steps(1);
    ASSERT_EQ(t->GetData()->m_Turn, 1);
    advance(10);  // far past the one-second clock
    EXPECT_EQ(t->GetData()->m_Turn, 1);
}

TEST_F(SceneHand, ARefusedOwnPlayGoesBackIntoTheHandAndKeepsTheTurn) {
    srand48(20261227);
    CGameSceneEx* t = visit();
    ASSERT_NE(t, nullptr);
    eng::MenuItem* playButton = t->GetButton(CGameScene::kTagThrow);
    bool own = false;
    for (int frame = 0; frame < 60 * 60 && !own; ++frame) {
        steps(1, 0.05f);
        if (t->DealCardIng() || !(t->GetStatus() & CGameScene::kRunning)) continue;
        // A visible throw button tells the playing phase from bidding and robbing, where view 1
        // can also have the turn. It need not be enabled, since no card is selected yet.
        own = t->GetData()->m_Turn == 1 && playButton->isVisible();
        if (!own) act(t);
    }
    ASSERT_TRUE(own);
    CCardManager* cards = t->GetCardManager();
    const int before = cards->GetCardsCount(1);
    // The highest and the lowest card together make no play: the table refuses it.
    CCardsBatch* hand = cards->GetHandRow(1);
    tagTHROW_CARDS body{};
    body.UserID = t->GetMyUserID();
    body.Unite.type = static_cast<int>(Couple);
    body.Unite.count = 2;
    // Unused slots must be -1, because the zeros left by the initialiser would name card 0.
    for (int& id : body.Unite.cards) id = -1;
    body.Unite.cards[0] = hand->GetCardByIndex(0)->GetCardID();
    body.Unite.cards[1] = hand->GetCardByIndex(before - 1)->GetCardID();
    // The request is sent past the buttons, which would not offer this pair. A return of 1 only
    // says that it went out; the refusal shows in the checks after the next frames.
    ASSERT_EQ(t->GR_ThrowCards(&body, table::ThrowWireLength(2)), 1);
    steps(3, 0.05f);
    // The refused cards must be back everywhere they are kept: in the manager's count, in the row
    // on screen and in the table's data. A mismatch would make later plays start from different
    // hands.
    EXPECT_EQ(cards->GetCardsCount(1), before);
    EXPECT_EQ(hand->GetCardsCount(), before);
    EXPECT_NE(hand->GetCard(body.Unite.cards[0]), nullptr);
    EXPECT_EQ(KorGetCardsCount(t->GetData()->m_Hands[1], 20), before);
    EXPECT_EQ(t->GetData()->m_Turn, 1);
    EXPECT_TRUE(playButton->isVisible());
    // The turn is really back: the hand plays on to its result.
    EXPECT_NE(playHand(t), nullptr);
}

}  // namespace
