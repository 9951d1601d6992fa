// Tests of the League's result dialog with its reset cards and of the match-end reward dialog, on a
// recording table.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <utility>

#include "engine/scene/Sprite.h"
#include "engine/text/LabelBMFont.h"
#include "game/modes/ls/dialogs/CDlgClearReward.h"
#include "game/modes/ls/dialogs/CDlgGameResultEx.h"
#include "game/table/coach/CSprCoachTip.h"
#include "game/ui/CCMyMenu.h"
#include "game/ui/Toast.h"
#include "game/ui/UiTags.h"
#include "game/ui/widgets/CRichColorLabel.h"
#include "game/ui/widgets/MyMenuItemSprite.h"
#include "game/ui/widgets/VisibleRect.h"
#include "tests/modes_ls/LeagueDialogsFixture.h"
#include "tests/support/GoldenFrame.h"

namespace {

using namespace GameLS;

// Only the given chair gets figures and the others stay zero, so a dialog reading the wrong chair
// shows zeros. The rank change on show is the score plus the bonus of 5: a score of 20 gives +25.
tagGAME_WIN_RESULT result(int chair, int score, int matchRank) {
    tagGAME_WIN_RESULT r{};
    r.BankerChair = chair;
    r.Score[chair] = score;
    r.RankBonus[chair] = 5;
    r.HPChange[chair] = -3;
    r.MatchRank = matchRank;
    return r;
}

tagGOODS_PARAM card(int code, int reset, int limit) {
    tagGOODS_PARAM g{};
    g.GoodsCode = code;
    g.ResetScore = reset;
    g.LimitScore = limit;
    return g;
}

// The span along x that a node's pieces cover, in its parent's space (a reward label's own size counts its
// figures at their unscaled width).
std::pair<float, float> drawnSpan(eng::Node* node) {
    // Both ends start beyond any real coordinate, so the first piece sets them and later ones can
    // only widen the span.
    float left = 1e9f, right = -1e9f;
    for (eng::Node* piece : node->getChildren()) {
        left = std::min(left, piece->boundingBox().getMinX());
        right = std::max(right, piece->boundingBox().getMaxX());
    }
    // The pieces' boxes are in the node's own unscaled space. The origin is the node's left edge
    // in its parent, and the ends are scaled before they are added. With the node at 50, its
    // anchor at 20 and scale 0.5, the origin is 40 and a piece from 0 to 40 covers 40 to 60.
    const float origin = node->getPositionX() - node->getAnchorPointInPoints().x * node->getScaleX();
    return {origin + left * node->getScaleX(), origin + right * node->getScaleX()};
}

class LeagueResult : public lsdialogs::LeagueDialogsFixture {
protected:
    // Opens the dialog the way the table does: tagged as the result, put on the table's stack,
    // then filled. It returns a value, so it uses EXPECT with an early null, as gtest's ASSERT
    // works only in void functions.
    CDlgGameResultEx* open(const tagGAME_WIN_RESULT& r, int chair = 1) {
        const tagMATCH_INFO m{};
        CDlgGameResultEx* dlg = CDlgGameResultEx::create(&m);
        EXPECT_NE(dlg, nullptr);
        if (!dlg) return nullptr;
        dlg->setTag(CGameScene::kTagResult);
        stack(dlg);
        tagPLAYER_INFO p{};
        p.GameCount = 6;
        dlg->SetGameResult(chair, &p, &r);
        return dlg;
    }
    // Both cards in the session's hidden goods: the first paid in diamonds, the second in medals.
    CDlgGameResultEx* withCards(int rankScore, int ownedFirst, int ownedSecond, int firstPriceType = 1,
                                const char* firstName = "重置卡") {
        // The shop is one shared instance. A test that calls this in a loop has to empty
        // UnsellGoods after each round, or the same codes would be in it twice.
        addShopItem(1, 11, 50, firstPriceType, firstName);
        addShopItem(2, 12, 30, 3, "高级重置卡");
        CDlgGameResultEx* dlg = open(result(1, 20, 3));
        // Code 9 has no shop item and must be passed over, so that code 1 still lands in slot 0
        // and code 2 in slot 1. The other numbers are the score a card resets to and the limit it
        // works below.
        const tagGOODS_PARAM goods[] = {card(9, 0, 0), card(1, 400, 500), card(2, 300, 800)};
        dlg->SetGoodsParam(goods, 3);
        // The count comes first and the goods code second.
        const tagUSER_GOODS owned[] = {{ownedFirst, 1}, {ownedSecond, 2}};
        dlg->SetUserGoods(owned, 2, rankScore);
        return dlg;
    }
    // Confirms the must-answer dialog on top of the result dialog.
    void confirm(CDlgGameResultEx* dlg) {
        // These ASSERTs leave only this helper; the calling test goes on. The question is looked
        // for on the result dialog's own stack, not on the table's.
        ASSERT_FALSE(dlg->getStack().empty());
        auto* info = dynamic_cast<BaseLayer*>(dlg->getStack().back());
        ASSERT_NE(info, nullptr);
        tapNode(info->MenuItem(InfoDialog::kTagOk));
        // Lets the tap and the closing of the question run out before the caller looks at what
        // came of it.
        steps(30);
    }
    // Tolerates a null button, so a card that was not made reads as having no tag instead of
    // crashing the test.
    static bool priceTag(MyMenuItemSprite* cardButton) {
        return cardButton && cardButton->getChildByTag(CDlgGameResultEx::kTagPriceTag) != nullptr;
    }
};

TEST_F(LeagueResult, TheGamesFiguresAndTheMatchRank) {
    // The bonus of 5 is in each change: 20 gives +25, -10 gives -5, and -5 gives 0 without a sign.
    // The match rank counts from zero, so 3 shows as 4, and -1 means no place. In the last row
    // both sums would overflow an int and have to stop at 2147483647. The side is the banker's
    // when the banker's chair is 1, the player's own.
    struct Case {
        int score, matchRank, banker;
        const char *rankChange, *place, *side;
    } cases[] = {
        {20, 3, 1, "+25", "4", "g_game_banker_1.png"},
        {-10, -1, 0, "-5", "--", "g_game_farmer_1.png"},
        {-5, 0, 2, "0", "1", "g_game_farmer_1.png"},
        {INT_MAX, INT_MAX, 1, "+2147483647", "2147483647", "g_game_banker_1.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.place);
        tagGAME_WIN_RESULT r = result(1, c.score, c.matchRank);
        // Set after result() has filled chair 1, so that the figures stay with the player while
        // the banker moves.
        r.BankerChair = c.banker;
        CDlgGameResultEx* dlg = open(r);
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(text(dlg->getChildByTag(CDlgGameResultEx::kTagRankChange)), c.rankChange);
        EXPECT_EQ(text(dlg->getChildByTag(CDlgGameResultEx::kTagMatchRank)), c.place);
        EXPECT_EQ(text(dlg->getChildByTag(CDlgGameResultEx::kTagHPChange)), "-3");
        EXPECT_TRUE(shows(dlg->getChildByTag(CDlgGameResultEx::kTagSide), c.side));
        auto* games = dynamic_cast<eng::LabelBMFont*>(dlg->getChildByTag(CDlgGameResultEx::kTagGames));
        ASSERT_NE(games, nullptr);
        EXPECT_EQ(games->getString(), "6");
        for (MyMenuItemSprite* b : {dlg->GetContinueButton(), dlg->GetHealButton()})
            EXPECT_TRUE(b->isVisible() && b->isEnabled());
        EXPECT_TRUE(dlg->GetLeaveButton()->isVisible());
        // No cards without the goods list.
        EXPECT_EQ(dlg->GetCard(0), nullptr);
        closeAll();
    }
}

TEST_F(LeagueResult, NoCardsWithoutBothCodesInTheHiddenGoods) {
    // The second code is missing from the hidden goods. Even the first card, which is sold and
    // owned, then stays away: the two are shown together or not at all.
    addShopItem(1, 11, 50, 1, "重置卡");
    CDlgGameResultEx* dlg = open(result(1, 20, 3));
    const tagGOODS_PARAM goods[] = {card(1, 400, 500), card(2, 300, 800)};
    dlg->SetGoodsParam(goods, 2);
    const tagUSER_GOODS owned[] = {{1, 1}};
    dlg->SetUserGoods(owned, 1, 100);
    EXPECT_EQ(dlg->GetCard(0), nullptr);
    EXPECT_EQ(dlg->GetCard(1), nullptr);
}

// The limits are 500 and 800, and a score equal to the limit is already too high: 499 allows both
// cards, 500 only the second, 800 neither.
TEST_F(LeagueResult, ACardIsUsableOnlyBelowItsLimit) {
    struct Case {
        int score;
        bool firstUsable, secondUsable;
    } cases[] = {{499, true, true}, {500, false, true}, {800, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        // None of the first card and two of the second, so that both the lacking and the owning
        // look are covered in each round.
        CDlgGameResultEx* dlg = withCards(c.score, 0, 2);
        EXPECT_EQ(dlg->IsUsable(0), c.firstUsable);
        EXPECT_EQ(dlg->IsUsable(1), c.secondUsable);
        EXPECT_TRUE(shows(dlg->GetCard(0)->getNormalImage(),
                          c.firstUsable ? "g_ls_goods10.png" : "g_ls_goods11.png"));
        EXPECT_TRUE(shows(dlg->GetCard(1)->getNormalImage(),
                          c.secondUsable ? "g_ls_goods20.png" : "g_ls_goods21.png"));
        // The price tag on a usable card the player lacks; an owned one shows its count instead.
        EXPECT_EQ(priceTag(dlg->GetCard(0)), c.firstUsable);
        EXPECT_FALSE(priceTag(dlg->GetCard(1)));
        // An unusable card only explains itself while held.
        if (!c.firstUsable) {
            // The handlers are called directly because a tap would press and release at once, and
            // the tip lives only between the two.
            dlg->OnBtnCardDown(dlg->GetCard(0));
            EXPECT_EQ(text(dlg->getChildByTag(CDlgGameResultEx::kTagCardTip)->getChildren()[0]),
                      "重置本场全国联赛排位分为400分");
            dlg->OnBtnCardUp(dlg->GetCard(0));
            EXPECT_EQ(dlg->getChildByTag(CDlgGameResultEx::kTagCardTip), nullptr);
        }
        closeAll();
        // Taken out so that the next round's withCards adds its items to an empty list.
        Shop::instance()->UnsellGoods->removeAllObjects();
    }
}

TEST_F(LeagueResult, TooFewDiamondsOpenTheRechargeAndSendNothing) {
    // Ten diamonds against a price of 50. The question is still asked, and the shortage comes up
    // only after the player agrees.
    setWealth(10, 0, 0);
    CDlgGameResultEx* dlg = withCards(100, 0, 0);
    tapNode(dlg->GetCard(0));
    EXPECT_EQ(infoText(dlg), "花费50,购买一张重置卡(排位分回到400分)?");
    confirm(dlg);
    EXPECT_EQ(factory.asked, (std::vector<std::string>{"pay"}));
    // The recharge is asked of the factory. The table's list stays empty, which shows that no
    // purchase was sent.
    EXPECT_TRUE(table->asked.empty());
    ASSERT_FALSE(table->getStack().empty());
    // The recharge opens on the table's stack, over the result dialog, so the top layer has to be
    // another one.
    EXPECT_NE(dynamic_cast<BaseLayer*>(table->getStack().back()), dlg);

    // Enough diamonds: the card's shop item is bought.
    dynamic_cast<CTopLayer*>(table->getStack().back())->CloseLayer();
    steps(30);
    // Exactly the price, which has to be enough.
    setWealth(50, 0, 0);
    tapNode(dlg->GetCard(0));
    confirm(dlg);
    // The purchase names the shop item, 11, and not the goods code, 1.
    EXPECT_EQ(table->asked, (std::vector<std::string>{"buy 11"}));
    // Stands in for the server's answer, which no server gives here. The owned count goes from 0
    // to 1, and that takes the price tag away.
    dlg->RES_BuyGoods();
    EXPECT_EQ(dlg->GetSlot(0).owned, 1);
    EXPECT_FALSE(priceTag(dlg->GetCard(0)));
}

TEST_F(LeagueResult, TheBuyDialogShowsTheIconOfTheCurrencyItCharges) {
    EXPECT_STREQ(CDlgGameResultEx::PriceIcon(1), "all_diamond.png");
    EXPECT_STREQ(CDlgGameResultEx::PriceIcon(2), "all_gold.png");
    EXPECT_STREQ(CDlgGameResultEx::PriceIcon(3), "all_medal.png");
    struct Case {
        int priceType;
        const char* icon;
        const char* shop;
    } cases[] = {
        {1, "all_diamond.png", "pay"}, {2, "all_gold.png", "shop(1)"}, {3, "all_medal.png", "shop(2)"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.icon);
        // The factory gathers requests over the whole test, so the earlier round's entry has to go
        // before the exact comparison below.
        factory.asked.clear();
        CDlgGameResultEx* dlg = withCards(100, 0, 0, c.priceType);
        tapNode(dlg->GetCard(0));
        auto* info = dynamic_cast<InfoDialog*>(dlg->getStack().back());
        ASSERT_NE(info, nullptr);
        bool found = false;
        for (eng::Node* piece : info->getContent()->getChildren()) found = found || shows(piece, c.icon);
        EXPECT_TRUE(found);
        // The player can't pay in this test, so agreeing leads to where the charged currency is
        // got.
        confirm(dlg);
        EXPECT_EQ(factory.asked, (std::vector<std::string>{c.shop}));
        closeAll();
        Shop::instance()->UnsellGoods->removeAllObjects();
    }
}

TEST_F(LeagueResult, UsingTheLastCardShowsThePriceTagAgain) {
    CDlgGameResultEx* dlg = withCards(450, 1, 0);
    EXPECT_FALSE(priceTag(dlg->GetCard(0)));
    tapNode(dlg->GetCard(0));
    EXPECT_EQ(infoText(dlg), "当前排位分为450分, 使用后将回到400分, 确定使用?");
    confirm(dlg);
    // Using a card names the goods code, 1, where buying names the shop item.
    EXPECT_EQ(table->asked, (std::vector<std::string>{"use 1"}));
    int score = 0;
    // The answer hands the new score back through its argument. The zero put in before the call
    // shows that 400 comes from the card's reset score.
    dlg->RES_UseGoods(score);
    EXPECT_EQ(score, 400);
    EXPECT_EQ(dlg->GetRankScore(), 400);
    EXPECT_EQ(dlg->GetSlot(0).owned, 0);
    auto* toast = dynamic_cast<Toast*>(dlg->getChildByTag(ui::kTagToast));
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->getText(), "使用成功, 排位分回到400分");
    // The tag needs both conditions: the card is usable, as 400 is below the limit of 500, and
    // none is left.
    EXPECT_TRUE(dlg->IsUsable(0));
    EXPECT_TRUE(priceTag(dlg->GetCard(0)));
}

// Whatever the card is paid in, the price tag on it stays within the card, and the price within its plate.
TEST_F(LeagueResult, ThePriceTagKeepsWithinItsCard) {
    for (int priceType : {1, 2, 3}) {
        SCOPED_TRACE(priceType);
        CDlgGameResultEx* dlg = withCards(100, 0, 0, priceType);
        MyMenuItemSprite* cardButton = dlg->GetCard(0);
        ASSERT_TRUE(priceTag(cardButton));
        eng::Node* plate = cardButton->getChildByTag(CDlgGameResultEx::kTagPriceTag);
        const eng::Rect box = plate->boundingBox();
        // The plate is a child of the button, so its box is in the button's own space, where the
        // card runs from 0 to its width.
        EXPECT_GE(box.getMinX(), 0);
        EXPECT_LE(box.getMaxX(), cardButton->getContentSize().width);
        // The price has to be the only child, since the next line takes it by index.
        ASSERT_EQ(plate->getChildrenCount(), 1u);
        // Measured from the drawn figures, because the label's own size ignores their scale and
        // would give a wrong width.
        const std::pair<float, float> price = drawnSpan(plate->getChildren()[0]);
        EXPECT_GE(price.first, 4);
        EXPECT_LE(price.second, plate->getContentSize().width - 4);
        // Centred on the plate.
        EXPECT_NEAR(price.first + price.second, plate->getContentSize().width, 1);
        closeAll();
        Shop::instance()->UnsellGoods->removeAllObjects();
    }
}

// The purchase question, its longest line included, stands inside the question's board.
TEST_F(LeagueResult, TheBuyQuestionKeepsWithinItsBoard) {
    // A longer card name than in the other tests, to stretch the line that carries it.
    CDlgGameResultEx* dlg = withCards(100, 0, 0, 1, "排位分重置卡");
    tapNode(dlg->GetCard(0));
    auto* info = dynamic_cast<InfoDialog*>(dlg->getStack().back());
    ASSERT_NE(info, nullptr);
    const eng::Rect board = info->getChildByTag(InfoDialog::kTagBoard)->boundingBox();
    const eng::Rect question = info->getContent()->boundingBox();
    EXPECT_GE(question.getMinX(), board.getMinX() + 20);
    EXPECT_LE(question.getMaxX(), board.getMaxX() - 20);
    EXPECT_LE(question.getMaxY(), board.getMaxY());
    // Lets the opening movement end, so the picture does not depend on how far it had come.
    steps(30);
    ddztest::expectGoldenFrame("modes_ls", "result_card_question");
}

TEST_F(LeagueResult, GoldenResultWithResetCards) {
    // Two of the first card and none of the second, so one picture holds both the count and the
    // price tag.
    CDlgGameResultEx* dlg = withCards(450, 2, 0);
    steps(60);
    (void)dlg;
    ddztest::expectGoldenFrame("modes_ls", "result_cards");
}

// Each kind of prize is above zero, so each is on show; a test that wants fewer sets the rest to
// zero.
tagLS_RANK_REWARD reward() {
    tagLS_RANK_REWARD r{};
    r.Rank = 3;
    r.Gold = 5000;
    r.Medal = 20;
    r.Diamond = 30;
    r.TeleFee = 10;
    r.CoachID = 7;
    r.CoachAvatarID = 101;
    r.CoachQuality = 3;
    r.Count = 4;
    r.RankScore = 1260;
    r.GameCount = 12;
    r.WinCount = 7;
    return r;
}

class LeagueClearReward : public lsdialogs::LeagueDialogsFixture {
protected:
    CDlgClearReward* open(const tagLS_RANK_REWARD& r) {
        CDlgClearReward* dlg = CDlgClearReward::create();
        EXPECT_NE(dlg, nullptr);
        if (!dlg) return nullptr;
        stack(dlg);
        // The flag tells whether the reward was opened from the table, and IsFromTable gives it
        // back.
        dlg->SetClearReward(&r, true);
        return dlg;
    }
};

TEST_F(LeagueClearReward, TheFiguresOfTheMatch) {
    // The rate drops its fraction: 7 of 12 is 58.3 and shows as 58%. With no games, or a negative
    // count, it is a plain 0 and nothing is divided. Unlike the result dialog, the rank is shown
    // as it comes, without adding one; only -1 turns into dashes.
    struct Case {
        int played, won, rank;
        const char *rate, *place;
    } cases[] = {{12, 7, 3, "58%", "3"}, {0, 0, -1, "0", "--"}, {-2, 1, 0, "0", "0"}, {3, 3, 1, "100%", "1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        tagLS_RANK_REWARD r = reward();
        r.GameCount = c.played;
        r.WinCount = c.won;
        r.Rank = c.rank;
        CDlgClearReward* dlg = open(r);
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(text(dlg->getChildByTag(CDlgClearReward::kTagWinRate)), c.rate);
        EXPECT_EQ(text(dlg->getChildByTag(CDlgClearReward::kTagRank)), c.place);
        EXPECT_EQ(text(dlg->getChildByTag(CDlgClearReward::kTagCount)), "4");
        EXPECT_EQ(text(dlg->getChildByTag(CDlgClearReward::kTagRankScore)), "1260");
        closeAll();
    }
}

TEST_F(LeagueClearReward, AnEmptyRewardShowsOnlyTheLookButtonInTheMiddle) {
    // Without a prize there is nothing to get, so the get button hides and the look button takes
    // the middle place.
    tagLS_RANK_REWARD r{};
    r.GameCount = 3;
    CDlgClearReward* dlg = open(r);
    ASSERT_NE(dlg, nullptr);
    EXPECT_FALSE(dlg->MenuItem(CDlgClearReward::kTagGet)->isVisible());
    EXPECT_EQ(dlg->MenuItem(CDlgClearReward::kTagLook)->getPosition(),
              VisibleRect::center() + eng::Point(50, 40) + eng::Point(0, -200));
    EXPECT_EQ(dlg->MenuItem(CDlgClearReward::kTagCoach), nullptr);
    tapNode(dlg->MenuItem(CDlgClearReward::kTagLook));
    // Checked with no time passed after the tap: looking closes the dialog at once, while getting
    // the reward waits for its message.
    EXPECT_TRUE(table->getStack().empty());
}

TEST_F(LeagueClearReward, GettingTheRewardTellsOfTheMailboxAndCloses) {
    CDlgClearReward* dlg = open(reward());
    ASSERT_NE(dlg, nullptr);
    eng::MenuItem* get = dlg->MenuItem(CDlgClearReward::kTagGet);
    ASSERT_TRUE(get->isVisible() && get->isEnabled());
    // The coach of the prize: its tip while held, the whole record asked of the opener.
    dlg->OnBtnRewardTipDown(dlg->MenuItem(CDlgClearReward::kTagCoach));
    ASSERT_NE(dlg->GetCoachTip(), nullptr);
    // The reward carries only a few of the coach's figures, so holding the prize asks the opener
    // for the rest by the coach's number.
    EXPECT_EQ(table->asked, (std::vector<std::string>{"coach 7"}));
    dlg->OnBtnRewardTipUp(nullptr);
    // The tip is hidden and not removed, so GetCoachTip still gives it after the release.
    EXPECT_FALSE(dlg->GetCoachTip()->isVisible());

    tapNode(get);
    // Switched off by the first tap, so the reward can't be asked for again while the dialog waits
    // to close.
    EXPECT_FALSE(get->isEnabled());
    // The message belongs to the table and not to the dialog, so it can outlast the dialog's
    // closing.
    auto* toast = dynamic_cast<Toast*>(table->getChildByTag(ui::kTagToast));
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->getText(), "奖励已发送到邮箱，请及时领取！");
    advance(1.0f);
    // The dialog is still there after one second and gone after 1.6, so the delay lies between the
    // two.
    EXPECT_EQ(table->getStack().size(), 1u);
    advance(0.6f);
    EXPECT_TRUE(table->getStack().empty());
}

TEST_F(LeagueClearReward, ASecondRewardReplacesTheFirst) {
    CDlgClearReward* dlg = open(reward());
    ASSERT_NE(dlg, nullptr);
    tagLS_RANK_REWARD other = reward();
    other.CoachID = 8;
    // A second fill of the same dialog has to take away what the first one added; otherwise two
    // coach items would share one tag.
    dlg->SetClearReward(&other, false);
    // Counted over the whole menu because a search by tag would stop at the first match and miss a
    // leftover.
    int coaches = 0;
    for (eng::Node* item : dlg->GetMenu()->getChildren())
        coaches += item->getTag() == CDlgClearReward::kTagCoach;
    EXPECT_EQ(coaches, 1);
    EXPECT_FALSE(dlg->IsFromTable());
    dlg->OnBtnRewardTipDown(dlg->MenuItem(CDlgClearReward::kTagCoach));
    // Only coach 8 is asked for, so the item now in the menu carries the new record and not the
    // first one.
    EXPECT_EQ(table->asked, (std::vector<std::string>{"coach 8"}));
    EXPECT_EQ(dlg->GetCoachTip()->GetCoachInfo().CoachID, 8);
}

TEST_F(LeagueClearReward, GoldenMatchEndReward) {
    // A prize as a match pays it: gold, a phone credit and a coach.
    tagLS_RANK_REWARD r = reward();
    // The prizes set to zero drop out of the row, so the picture also shows how the remaining ones
    // are laid out.
    r.Diamond = 0;
    r.Medal = 0;
    open(r);
    steps(60);
    ddztest::expectGoldenFrame("modes_ls", "match_end_reward");
}

}  // namespace
