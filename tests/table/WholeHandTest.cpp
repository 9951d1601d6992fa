// A whole hand at the table against a scripted in-process server: start, deal with a held push, bidding,
// plays and passes by touch and by buttons, a hint, auto-play when the own clock runs out, the end; the
// final screen is compared with a golden picture (it guards against change, it proves nothing).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/resources/SpriteFrameCache.h"
#include "game/rules/KorCards.h"
#include "game/session/Global.h"
#include "game/table/CCard.h"
#include "game/table/CCardManager.h"
#include "game/table/CCardsBatch.h"
#include "game/table/CClock.h"
#include "game/table/CDlgGameResult.h"
#include "game/table/CGameNotify.h"
#include "game/table/CGameRequest.h"
#include "game/table/CGameResponse.h"
#include "game/table/CGameScene.h"
#include "game/table/CGameServerBase.h"
#include "game/ui/widgets/MyMenuItemSprite.h"
#include "tests/support/GoldenFrame.h"
#include "tests/ui/UiFixture.h"

namespace {

constexpr int kOwn = 100, kLeft = 101, kRight = 102;  // chairs 0, 1, 2; the own seat is chair 0

// The table of a mode with nothing of its own: what the tests drive.
class ScriptedTable : public CGameScene {
public:
    explicit ScriptedTable(CGameNotify* notify) : CGameScene(GAME_TYPE_CB), notify_(notify) {}
    CGameData* CreateData(int userId, int avatarId, char* name, tagCOACH_INFO* coach) override {
        return CGameData::create(userId, avatarId, name, coach);
    }
    void OnGameLeave() override { ++leaves; }
    void NTF_GameWin(bool win, int a, int b, int hp, int rp, int rank, int combo, int (*cards)[20],
                     bool sound) override {
        won = win;
        CGameScene::NTF_GameWin(win, a, b, hp, rp, rank, combo, cards, sound);
    }
    CDlgGameResult* CreateGameWinDlg() override {
        CDlgGameResult* dlg = CDlgGameResult::create();
        if (dlg) dlg->SetGameResult(won);
        return dlg;
    }
    bool won = false;
    CGameNotify* shareGameNotify() override { return notify_; }
    void OnBtnComputer(eng::Ref* sender) override {
        CGameScene::OnBtnComputer(sender);
        if (!sender) ++autoPlays;
    }
    int leaves = 0;
    int autoPlays = 0;

private:
    CGameNotify* notify_;
};

// Answers each request at once with the pushes a game server sends, through the mode's dispatch.
class ScriptedServer : public CGameServerBase {
public:
    explicit ScriptedServer(CGameNotify* notify) : notify_(notify) {}
    void OnRequest(int msgId, void* body, int len) override {
        got.push_back(msgId);
        if (msgId == 221070) {
            tagC_AUCTION_BANKER req;
            std::memcpy(&req, body, sizeof req);
            tagS_AUCTION_BANKER bid{};
            bid.UserID = kOwn;
            bid.Points = req.Points;
            bid.NextChair = -1;
            push(221165, bid);
            tagS_AUCTION_FINISHED end{};
            end.Banker = 0;
            end.Score = req.Points;
            end.Status = 0x100;
            end.CurrentChair = 0;
            end.BottomCount = 3;
            end.BottomCards[0] = 50;
            end.BottomCards[1] = 51;
            end.BottomCards[2] = 49;
            push(221168, end);
        } else if (msgId == 221080) {
            tagTHROW_CARDS play{};
            std::memcpy(&play, body, static_cast<std::size_t>(len));
            play.NextChair = 1;
            notify_->OnNotifyReceived(221170, &play, len, true);
        }
    }
    template <typename T>
    void push(int id, const T& record) {
        notify_->OnNotifyReceived(id, const_cast<T*>(&record), sizeof record, true);
    }
    std::vector<int> got;

private:
    CGameNotify* notify_;
};

class WholeHand : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // The sheets the application loads at its start: cards, role heads, coach heads, worth titles.
        for (const char* sheet : {"g_card.plist", "role.plist", "coachhead.plist", "worthtitle.plist"})
            eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
        Global::instance()->NetworkState = 1;
        CGameRequest::instance()->Init(nullptr);
        CGameRequest::instance()->Reset();
        CGameResponse::instance()->Reset();
        server = new ScriptedServer(&notify);
        CGameRequest::instance()->SetOfflineMode(server);
        table = new ScriptedTable(&notify);
        char name[32] = "me";
        ASSERT_TRUE(table->init(nullptr, kOwn, 1, name, nullptr));
        table->autorelease();
        runRoot(table);
    }
    void TearDown() override {
        CGameRequest::instance()->SetOfflineMode(nullptr);
        CGameRequest::instance()->SetCurScene(nullptr);
        UiFixture::TearDown();
    }
    void start() {
        int ids[3] = {kOwn, kLeft, kRight}, avatars[3] = {1, 2, 3}, voices[3] = {0, 1, 0},
            titles[3] = {0, 0, 0};
        char names[3][32] = {"me", "left", "right"};
        int own[20];
        KorInitChairCards(own, 20);
        for (int i = 0; i < 17; ++i) own[i] = i;  // two to ace of the first suit, two to five of the second
        table->NTF_GameStart(ids, avatars, voices, names, titles, nullptr, 0, 100, 50, 0, 0, 15, 20, 15, 10,
                             1, -1, own);
    }
    bool visible(int tag) {
        eng::MenuItem* item = table->GetButton(tag);
        return item && item->isVisible();
    }
    void press(int tag) {
        eng::MenuItem* item = table->GetButton(tag);
        ASSERT_TRUE(item && item->isVisible() && item->isEnabled()) << tag;
        tap(item->convertToWorldSpace(
            eng::Point(item->getContentSize().width / 2, item->getContentSize().height / 2)));
    }
    CCardsBatch* own() { return table->GetCardManager()->GetHandRow(1); }
    int ownCount() { return own()->GetCardsCount(); }
    void pushPlay(int user, int next, std::vector<int> ids) {
        CSKTable rules;
        tagTHROW_CARDS p{};
        p.UserID = user;
        p.NextChair = next;
        rules.IsValidCards(ids.data(), static_cast<int>(ids.size()), &p.Unite);
        notify.OnNotifyReceived(221170, &p, table::ThrowWireLength(p.Unite.count), true);
    }
    void pushPass(int user, int next, bool newRound) {
        tagPASS_CARDS p{};
        p.UserID = user;
        p.NextChair = next;
        p.NewRound = newRound ? 1 : 0;
        notify.OnNotifyReceived(223100, &p, sizeof p, true);
    }

    CGameNotify notify{GAME_TYPE_CB};
    ScriptedServer* server = nullptr;
    ScriptedTable* table = nullptr;
};

TEST_F(WholeHand, PlaysFromTheDealToTheEnd) {
    start();
    ASSERT_TRUE(table->GetStatus() & CGameScene::kRunning);
    advance(0.3f);
    EXPECT_TRUE(table->DealCardIng());
    // The left seat's pass arrives during the deal: held, and shown once the deal is over.
    tagS_AUCTION_BANKER leftPass{};
    leftPass.UserID = kLeft;
    leftPass.Pass = 1;
    leftPass.NextChair = 0;
    server->push(221165, leftPass);
    EXPECT_EQ(notify.RequestCount(), 1);
    EXPECT_FALSE(visible(CGameScene::kTagBid0));
    advance(4);
    ASSERT_FALSE(table->DealCardIng());
    EXPECT_EQ(notify.RequestCount(), 0);
    EXPECT_EQ(ownCount(), 17);
    ASSERT_TRUE(visible(CGameScene::kTagBid0 + 3));

    // Bidding by button: three points make the own seat the landlord with the bottom cards.
    press(CGameScene::kTagBid0 + 3);
    EXPECT_EQ(server->got, std::vector<int>{221070});
    EXPECT_EQ(table->GetData()->m_Banker, 1);
    EXPECT_EQ(ownCount(), 20);
    advance(1.1f);
    ASSERT_TRUE(visible(CGameScene::kTagThrow));
    EXPECT_FALSE(visible(CGameScene::kTagPass));  // leading: the play button alone
    EXPECT_TRUE(table->GetClock()->isVisible());

    // A play by touch: the weakest card, tapped, then the play button.
    CCard* weakest = own()->GetCardByIndex(-1);
    const int weakestId = weakest->GetCardID();
    tap(weakest->getPosition() + eng::Point(30, 0));
    EXPECT_TRUE(weakest->IsSelect());
    press(CGameScene::kTagThrow);
    EXPECT_EQ(server->got.back(), 221080);
    EXPECT_EQ(ownCount(), 19);
    EXPECT_EQ(table->GetCardManager()->GetThrowRow(1)->GetCardByIndex(0)->GetCardID(), weakestId);
    EXPECT_EQ(table->GetData()->m_Turn, 0);  // the server's confirmation moved the turn to the left seat

    // The left seat beats it, the right seat passes: a hint finds the own answer.
    pushPlay(kLeft, 2, {38});  // an ace
    pushPass(kRight, 0, false);
    ASSERT_TRUE(visible(CGameScene::kTagTip));
    press(CGameScene::kTagTip);
    int selected[20];
    ASSERT_GT(table->GetCardManager()->getSelectCards(selected, 20), 0);
    press(CGameScene::kTagThrow);
    EXPECT_EQ(ownCount(), 18);

    // Both others pass: a new trick, and the own clock runs out into auto-play.
    pushPass(kLeft, 2, false);
    pushPass(kRight, 0, true);
    EXPECT_EQ(table->GetData()->m_LastPlayer, -1);
    ASSERT_TRUE(visible(CGameScene::kTagThrow));
    const std::size_t sent = server->got.size();
    advance(20.5f);
    EXPECT_EQ(table->autoPlays, 1);
    EXPECT_EQ(server->got.size(), sent + 1);
    EXPECT_EQ(ownCount(), 17);

    // The end: the other hands are shown and the hand is over.
    int cards[3][20];
    for (auto& row : cards) KorInitChairCards(row, 20);
    for (int i = 0; i < 5; ++i) cards[1][i] = 26 + i;
    for (int i = 0; i < 4; ++i) cards[2][i] = 39 + i;
    table->NTF_GameWin(true, 10, 3, 100, 50, 3, 1, cards, true);
    EXPECT_EQ(table->GetStatus(), CGameScene::kEnded);
    EXPECT_EQ(table->GetCardManager()->GetHandRow(0)->GetCardsCount(), 5);
    EXPECT_FALSE(table->GetClock()->isVisible());
    // The result dialog is stacked and locked; its banner drops in.
    CDlgGameResult* dlg = table->GetGameWinDlg();
    ASSERT_NE(dlg, nullptr);
    EXPECT_TRUE(dlg->GetContinueButton()->isEnabled());
    advance(1.5f);
    ddztest::expectGoldenFrame("table", "whole_hand_end");
    // The back key leaves like the leave button and the dialog stays; continue closes it.
    back();
    EXPECT_EQ(table->leaves, 1);
    EXPECT_EQ(table->GetGameWinDlg(), dlg);
    dlg->OnBtnContinue(nullptr);
    steps(30);
    EXPECT_EQ(table->GetGameWinDlg(), nullptr);
}

// A question asked during the bidding stands over it: the bid buttons are dimmed under it, and a tap on
// one of them reaches nothing below the question, so no bid goes out.
TEST_F(WholeHand, AQuestionOverTheBiddingTakesTheBidButtonsTouch) {
    start();
    advance(0.3f);
    tagS_AUCTION_BANKER leftPass{};
    leftPass.UserID = kLeft;
    leftPass.Pass = 1;
    leftPass.NextChair = 0;
    server->push(221165, leftPass);
    advance(4);
    ASSERT_FALSE(table->DealCardIng());
    ASSERT_TRUE(visible(CGameScene::kTagBid0 + 3));
    table->showMustDialog("离开后只保留历史最高排位分,确定离开?",
                          callfuncOU_selector(CTopLayer::onBaseCancel),
                          callfuncOU_selector(CTopLayer::onBaseCancel), false);
    advance(0.5f);
    ddztest::expectGoldenFrame("table", "question_over_bidding");
    const std::size_t sent = server->got.size();
    for (int points = 0; points <= 3; ++points) {
        eng::MenuItem* bid = table->GetButton(CGameScene::kTagBid0 + points);
        ASSERT_NE(bid, nullptr);
        tap(bid->convertToWorldSpace(
            eng::Point(bid->getContentSize().width / 2, bid->getContentSize().height / 2)));
    }
    EXPECT_EQ(server->got.size(), sent) << "a bid went out from under the question";
    EXPECT_TRUE(visible(CGameScene::kTagBid0 + 3));
}

TEST_F(WholeHand, RequestsOutsideTheOwnTurnSendNothing) {
    start();
    advance(5);
    ASSERT_EQ(table->GetData()->m_Turn, 0);  // the left seat bids first
    tagC_AUCTION_BANKER bid{};
    EXPECT_EQ(table->GR_Auction(&bid), 0);
    tagPASS_CARDS pass{};
    EXPECT_EQ(table->GR_PassCards(&pass), 0);
    EXPECT_TRUE(server->got.empty());
    EXPECT_EQ(table->Index(0), 1);
    EXPECT_EQ(table->Index(1), 0);
    EXPECT_EQ(table->Index(2), 2);
    EXPECT_EQ(table->Index(9), -1);
    EXPECT_EQ(table->Index(-1), -1);
}

TEST_F(WholeHand, BidButtonsNothingBiggerAndANewHandDropsHeldPushes) {
    start();
    advance(0.3f);
    // A push held for this deal must not reach the next hand.
    tagS_AUCTION_BANKER leftBid{};
    leftBid.UserID = kLeft;
    leftBid.Points = 2;
    leftBid.NextChair = 0;
    server->push(221165, leftBid);
    ASSERT_EQ(notify.RequestCount(), 1);
    start();
    EXPECT_EQ(notify.RequestCount(), 0);
    server->push(221165, leftBid);
    advance(4);
    // The highest bid is 2: only "no bid" and 3 points may be pressed.
    ASSERT_TRUE(visible(CGameScene::kTagBid0));
    EXPECT_TRUE(table->GetButton(CGameScene::kTagBid0)->isEnabled());
    EXPECT_FALSE(table->GetButton(CGameScene::kTagBid0 + 1)->isEnabled());
    EXPECT_FALSE(table->GetButton(CGameScene::kTagBid0 + 2)->isEnabled());
    EXPECT_TRUE(table->GetButton(CGameScene::kTagBid0 + 3)->isEnabled());
    press(CGameScene::kTagBid0 + 3);
    advance(1.1f);
    // The left seat answers the own lead with the rocket's match: nothing in the hand beats a rocket.
    CCard* weakest = own()->GetCardByIndex(-1);
    tap(weakest->getPosition() + eng::Point(30, 0));
    press(CGameScene::kTagThrow);
    pushPlay(kLeft, 2, {52, 53});
    pushPass(kRight, 0, false);
    EXPECT_TRUE(visible(CGameScene::kTagNoBigger));
    EXPECT_FALSE(visible(CGameScene::kTagPass));
    EXPECT_FALSE(visible(CGameScene::kTagTip));
    EXPECT_FALSE(table->GetCardManager()->IsEnable());
    EXPECT_EQ(table->GetData()->m_DoublingExp, 1);  // the rocket counts once
    const std::size_t sent = server->got.size();
    press(CGameScene::kTagNoBigger);
    EXPECT_EQ(server->got.size(), sent + 1);
    EXPECT_EQ(server->got.back(), 223000);
}

}  // namespace
