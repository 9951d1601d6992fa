// Tests of the card manager's edges that the view tests leave open: a deal begun with more or fewer ids
// than a hand holds, the warning sound on every removal that leaves one or two cards, and the touch,
// hint and no-bigger paths through the manager's own row.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Touch.h"
#include "engine/resources/SpriteFrameCache.h"
#include "game/rules/CSKTable.h"
#include "game/table/CCard.h"
#include "game/table/CCardManager.h"
#include "game/table/CCardsBatch.h"
#include "game/table/CLayerGameInfo.h"
#include "game/table/ITableSound.h"
#include "game/ui/BaseScene.h"
#include "game/ui/widgets/CSprNumber.h"
#include "tests/table/CardViewKit.h"
#include "tests/table/ProtocolKit.h"
#include "tests/ui/UiFixture.h"

namespace {

// Card id of a face (1 = two, 2 = three ... 13 = ace) in a suit.
int card(int face, int suit) {
    return suit * 13 + face - 1;
}

class CardViews : public tabletest::CardManagerFixture {
protected:
    // Deals every card, as the table does, until the end is announced.
    void dealAll() {
        for (int guard = 0; guard < 400 && !over.count; ++guard) {
            manager->DE_DealCards();
            steps(3);
        }
        advance(0.4f);
    }
    std::vector<int> ownIds() {
        int ids[20];
        int n = manager->GetAllCards(ids, 20);
        return std::vector<int>(ids, ids + n);
    }
    eng::Touch* at(eng::Point p) {
        touch.setTouchInfo(0, p);
        return &touch;
    }
    // A tap on the own card with that id, near its left edge, which the next card does not cover.
    int tapOwn(int id, const tagUNITE_TYPE& current) {
        CCard* c = manager->GetHandRow(1)->GetCard(id);
        EXPECT_NE(c, nullptr);
        if (!c) return -1;
        const eng::Point p = c->getPosition() + eng::Point(-20, 0);
        EXPECT_TRUE(manager->TouchBegan(at(p)));
        return manager->TouchEnded(at(p), current);
    }
    std::vector<int> selected() {
        int ids[20];
        int n = manager->getSelectCards(ids, 20);
        return std::vector<int>(ids, ids + n);
    }
    static tagUNITE_TYPE playOf(std::vector<int> ids) {
        CSKTable rules;
        tagUNITE_TYPE play{};
        rules.IsValidCards(ids.data(), static_cast<int>(ids.size()), &play);
        return play;
    }

    eng::Touch touch;
};

TEST_F(CardViews, DealTakesAtMostAHandOfIdsFromAnyLongerList) {
    // A whole deck's worth of ids: only the first twenty are the hand; the deal itself still runs 54.
    std::vector<int> deck;
    for (int i = 0; i < 54; ++i) deck.push_back(53 - i);
    manager->DE_DealBegin(0, deck.data(), static_cast<int>(deck.size()));
    dealAll();
    EXPECT_EQ(over.count, 1);
    EXPECT_EQ(manager->GetDealt(), 54);
    std::vector<int> got = ownIds();
    ASSERT_EQ(got.size(), 17u);
    for (int i = 0; i < 17; ++i) EXPECT_EQ(got[static_cast<std::size_t>(i)], 53 - i) << i;
}

TEST_F(CardViews, DealReadsOnlyTheIdsItIsGiven) {
    // Five ids on the heap: reading a sixth would be caught; the slots after them deal face down.
    std::vector<int> five = {card(3, 0), card(4, 0), card(5, 0), card(6, 0), card(7, 0)};
    manager->DE_DealBegin(0, five.data(), 5);
    dealAll();
    std::vector<int> got = ownIds();
    ASSERT_EQ(got.size(), 17u);
    EXPECT_EQ(std::vector<int>(got.begin(), got.begin() + 5), five);
    for (std::size_t i = 5; i < got.size(); ++i) EXPECT_EQ(got[i], -1) << i;
    // No list at all: a deal of backs, no crash.
    manager->reset();
    over.count = 0;
    manager->DE_DealBegin(0, nullptr, 20);
    dealAll();
    EXPECT_EQ(over.count, 1);
    EXPECT_EQ(manager->GetHandRow(1)->GetCardsCount(), 17);
}

TEST_F(CardViews, EveryRemovalLeavingOneOrTwoCardsSoundsTheWarning) {
    for (int view : {0, 2}) {
        scene->sounds.clear();
        const int side = view == 0 ? 0 : 1;
        int three[3] = {card(9, 0), card(10, 0), card(11, 0)};
        manager->SetHandCards(view, three, 3);
        struct Step {
            int thrown;
            bool warning, number;
            std::size_t sounds;
            const char* count;
        } steps_[] = {
            {three[0], true, true, 1, "2"}, {three[1], true, true, 2, "1"}, {three[2], false, false, 2, "0"}};
        for (const Step& s : steps_) {
            int play = s.thrown;
            manager->ThrowCards(view, &play, 1);
            EXPECT_EQ(manager->GetWarning(side)->isVisible(), s.warning) << view << " " << s.count;
            EXPECT_EQ(manager->GetCountNumber(side)->isVisible(), s.number) << view << " " << s.count;
            EXPECT_EQ(manager->GetCountNumber(side)->GetText(), s.count);
            EXPECT_EQ(scene->sounds.size(), s.sounds) << view << " " << s.count;
        }
        EXPECT_EQ(manager->GetHandRow(view)->GetCardsCount(), 0);
        // Setting a short hand shows the warning without a sound.
        int two[2] = {card(2, 1), card(3, 1)};
        manager->SetHandCards(view, two, 2);
        EXPECT_TRUE(manager->GetWarning(side)->isVisible());
        EXPECT_EQ(scene->sounds.size(), 2u);
        EXPECT_EQ(manager->GetHandRow(view)->GetCardsCount(), 1);  // one back stands for the hand
    }
}

TEST_F(CardViews, FollowingATapCompletesAndHintsCycleThroughTheOwnRow) {
    std::vector<int> own = {card(9, 0), card(9, 1), card(11, 2), card(11, 3), card(5, 0)};
    manager->SetHandCards(1, own.data(), static_cast<int>(own.size()));
    const tagUNITE_TYPE pairOfFours = playOf({card(3, 0), card(3, 1)});
    ASSERT_EQ(pairOfFours.type, static_cast<int>(Couple));
    EXPECT_EQ(tapOwn(card(9, 1), pairOfFours), 1);
    std::vector<int> got = selected();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0] % 13, card(9, 0) % 13);
    EXPECT_EQ(got[1] % 13, card(9, 0) % 13);

    // Hints: two pairs beat the fours, proposed in turn and then again from the first.
    tagUNITE_TYPE current = pairOfFours;
    std::vector<int> faces;
    for (int i = 0; i < 4; ++i) {
        int out[20];
        ASSERT_EQ(manager->OnTipCards(&current, out, 20), 2) << i;
        faces.push_back(out[0] % 13);
    }
    EXPECT_NE(faces[0], faces[1]);
    EXPECT_EQ(faces[0], faces[2]);
    EXPECT_EQ(faces[1], faces[3]);
    EXPECT_GE(manager->GetHints()[0], 0);
    // A touch that begins off the cards unselects all and forgets the hints.
    EXPECT_FALSE(manager->TouchBegan(at(eng::Point(5, 700))));
    EXPECT_EQ(manager->TouchEnded(at(eng::Point(5, 700)), current), 0);
    EXPECT_TRUE(selected().empty());
    EXPECT_EQ(manager->GetHints()[0], -1);

    tagUNITE_TYPE leading{};
    EXPECT_FALSE(manager->HaveNoBigger(leading));
    tagUNITE_TYPE pairOfTwos = playOf({card(1, 0), card(1, 1)});
    EXPECT_TRUE(manager->HaveNoBigger(pairOfTwos));
    int out[20];
    EXPECT_EQ(manager->OnTipCards(&pairOfTwos, out, 20), 0);
}

TEST_F(CardViews, WarningBlinksOnlyWhileShown) {
    CCardWarning* warning = manager->GetWarning(0);
    eng::Node* fade = warning->getChildByTag(CCardWarning::kTagFade);
    ASSERT_NE(fade, nullptr);
    ASSERT_FALSE(warning->isVisible());
    const int still = fade->getOpacity();
    advance(0.5f);
    EXPECT_EQ(fade->getOpacity(), still);  // hidden: paused
    int two[2] = {card(2, 1), card(3, 1)};
    manager->SetHandCards(0, two, 2);
    ASSERT_TRUE(warning->isVisible());
    advance(0.35f);
    EXPECT_LT(fade->getOpacity(), still);  // fading out
}

TEST_F(CardViews, ViewsOutsideTheTableChangeNothing) {
    int own[3] = {card(9, 0), card(10, 0), card(11, 0)};
    manager->SetHandCards(1, own, 3);
    manager->SetThrowCards(0, own, 1);
    for (int view : {-2, -1, 3, 100}) {
        manager->SetHandCards(view, own, 3);
        manager->RemoveHandCards(view, own, 1);
        manager->InsertHandCards(view, own, 1);
        manager->InsertBottomCards(view, own);
        manager->ThrowCards(view, own, 1);
        manager->SetThrowCards(view, own, 1);
        manager->UpdateHandSize(view, 5);
        manager->UpdateThrowSize(view, 5);
        EXPECT_EQ(manager->GetCardsCount(view), 0) << view;
        EXPECT_EQ(manager->GetThrowCardsCenter(view), eng::Point()) << view;
        EXPECT_EQ(manager->GetHandRow(view), nullptr) << view;
    }
    manager->clearThrowCards(3);
    EXPECT_EQ(manager->GetCardsCount(1), 3);
    EXPECT_EQ(manager->GetHandRow(1)->GetCardsCount(), 3);
    EXPECT_EQ(manager->GetThrowRow(0)->GetCardsCount(), 1);
    for (int v = 0; v < 3; ++v) EXPECT_EQ(manager->GetThrowRow(v)->GetCardsCount(), v == 0 ? 1 : 0) << v;
    EXPECT_TRUE(scene->sounds.empty());
}

TEST_F(CardViews, ThrowCountsOnlyTheCardsItCanShow) {
    // A play whose list holds an id no card has: the seat loses the cards shown, not one more.
    for (int view : {0, 1, 2}) {
        int five[5] = {card(3, 0), card(4, 0), card(5, 0), card(6, 0), card(7, 0)};
        manager->SetHandCards(view, five, 5);
        int play[3] = {card(3, 0), 99, card(4, 0)};
        manager->ThrowCards(view, play, 3);
        EXPECT_EQ(manager->GetCardsCount(view), 3) << view;
        EXPECT_EQ(manager->GetThrowRow(view)->GetCardsCount(), 2) << view;
        if (view == 1) {
            EXPECT_EQ(manager->GetHandRow(1)->GetCardsCount(), 3);
        }
    }
}

}  // namespace
