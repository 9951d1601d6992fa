// The Challenge's room and table widgets on the headless director: the level card's transitions, the
// player bar's stars, the ranking dialog and the payment notice.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/resources/SpriteFrameCache.h"
#include "engine/text/LabelTTF.h"
#include "game/modes/tz/room/CDlgGameRank.h"
#include "game/modes/tz/table/CLayerPlayerInfoEx.h"
#include "game/modes/tz/room/CLevelItem.h"
#include "game/modes/tz/room/CRankTip.h"
#include "game/modes/tz/dialogs/CSprStarTip.h"
#include "game/session/Global.h"
#include "game/ui/CCommonTip.h"
#include "game/ui/widgets/CSprNumber.h"
#include "tests/ui/UiFixture.h"
#include "tests/ui/UiTestLayers.h"

namespace {

using namespace GameTZ;

// Runs the widgets under a root on a director whose time moves only when a test calls advance, so
// animations can be checked at fixed moments.
class ChallengeWidgets : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // The sheets go into the cache before any widget is made, since the widgets take their
        // pictures from it by name.
        for (const char* sheet : {"g_common.plist", "g_game.plist", "g_tz_game.plist", "top.plist"})
            eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
        root = runRoot(uitest::Root::create());
    }
    // Only LevelID is filled in, and the pointer given to create is good just for the length of
    // this call. The y of 300 is the ground line the jump tests compare with.
    CLevelItem* item(int levelId) {
        tagLEVEL_INFO level{};
        level.LevelID = levelId;
        CLevelItem* i = CLevelItem::create(&level);
        i->setPosition(300, 300);
        root->addChild(i);
        return i;
    }
    uitest::Root* root = nullptr;
};

TEST_F(ChallengeWidgets, ALevelThatCanBeUnlockedJumpsThenFlipsToItsFaceAndLands) {
    CLevelItem* card = item(3);
    EXPECT_TRUE(card->IsBackShown());
    card->SetLevelLockStatus(LEVEL_UNLOCKABLE);
    EXPECT_TRUE(card->isEnabled());
    EXPECT_TRUE(card->IsJumping());
    advance(0.3f);
    EXPECT_GT(card->getPositionY(), 300);  // in the air

    // The card opens while it is still in the air, so flip and jump overlap. The flip takes two
    // steps of about 0.12 s: back to edge, then edge to face.
    card->SetLevelLockStatus(LEVEL_OPEN);
    EXPECT_TRUE(card->IsBackShown());  // the flip turns it first
    advance(0.12f);
    EXPECT_FALSE(card->IsBackShown());
    advance(0.12f);
    // A full width again means that the flip is complete.
    EXPECT_FLOAT_EQ(card->getScaleX(), 1);
    EXPECT_TRUE(card->IsJumping());  // the jump under way ends on the ground
    advance(0.5f);
    // The jump is not cut off when the level opens. It may run to its end, so the card rests at
    // exactly 300 and not at some height in between.
    EXPECT_FALSE(card->IsJumping());
    EXPECT_FLOAT_EQ(card->getPositionY(), 300);
    EXPECT_EQ(card->GetLevelLockStatus(), LEVEL_OPEN);
}

TEST_F(ChallengeWidgets, LockStatesFromTheStart) {
    // No time passes in these cases: lock state, shown side and jump must be right as soon as the
    // status is set.
    struct Case {
        enLEVEL_LOCK_STATUS lock;
        bool enabled, back, jumps;
    } const cases[] = {
        {LEVEL_LOCKED, false, true, false},
        {LEVEL_UNLOCKABLE, true, true, true},
        {LEVEL_OPEN, true, false, false},  // open at login: the face at once, no flip
    };
    for (const Case& c : cases) {
        // A new card for each case, because the result depends on the state before: going from
        // unlockable to open would flip, a fresh card does not.
        CLevelItem* card = item(2);
        card->SetLevelLockStatus(c.lock);
        EXPECT_EQ(card->isEnabled(), c.enabled) << c.lock;
        EXPECT_EQ(card->IsBackShown(), c.back) << c.lock;
        EXPECT_EQ(card->IsJumping(), c.jumps) << c.lock;
        EXPECT_FLOAT_EQ(card->getScaleX(), 1) << c.lock;
    }
}

TEST_F(ChallengeWidgets, PlayingMarkPulsesWhileAHandRunsAndGoesWhenIdle) {
    CLevelItem* card = item(1);
    card->SetLevelGameStatus(LEVEL_GAME_HAND);
    eng::Node* mark = card->getChildByTag(CLevelItem::kTagPlaying);
    ASSERT_NE(mark, nullptr);
    advance(0.25f);
    EXPECT_GT(mark->getScale(), 1.0f);
    // The mark stays for this status but stops pulsing and goes back to its plain size.
    card->SetLevelGameStatus(LEVEL_GAME_PLAYING);
    EXPECT_EQ(card->getChildByTag(CLevelItem::kTagPlaying), mark);  // made once
    advance(0.25f);
    EXPECT_FLOAT_EQ(mark->getScale(), 1);
    card->SetLevelGameStatus(LEVEL_GAME_IDLE);
    // Idle removes the mark from the card, so the pointer held above must not be used after this.
    EXPECT_EQ(card->getChildByTag(CLevelItem::kTagPlaying), nullptr);
}

TEST_F(ChallengeWidgets, TheSelectionRingTurnsAndGoes) {
    CLevelItem* card = item(1);
    card->setSelected(true);
    // Selecting twice must not add a second ring. If it did, setSelected(false) would leave one
    // behind and the last check would find it.
    card->setSelected(true);
    eng::Node* ring = card->getChildByTag(CLevelItem::kTagSelect);
    ASSERT_NE(ring, nullptr);
    advance(0.5f);
    // Half a second gives -90 degrees, which is 180 a second. The tolerance of 2 allows for the
    // size of the frame steps.
    EXPECT_NEAR(ring->getRotation(), -90, 2);
    card->setSelected(false);
    EXPECT_EQ(card->getChildByTag(CLevelItem::kTagSelect), nullptr);
}

// A bar whose star tip is a plain node, as the mode's dialogs make one.
class BarWithTip : public CLayerPlayerInfoEx {
public:
    // Made with new in the test, since the inherited create would build a plain CLayerPlayerInfoEx
    // without these overrides.
    BarWithTip() : CLayerPlayerInfoEx(GAME_TYPE_TZ, nullptr) {}
    // Counts the calls of FillStarTip, to tell filling the tip from making it.
    int fills = 0;

protected:
    eng::Node* CreateStarTip(const tagLEVEL_INFO&) override { return eng::Node::create(); }
    void FillStarTip(eng::Node*, const tagPLAYER_INFO&) override { ++fills; }
};

TEST_F(ChallengeWidgets, StarsGrowInAndShrinkAway) {
    CLayerPlayerInfoEx* bar = CLayerPlayerInfoEx::create(GAME_TYPE_TZ, nullptr);
    ASSERT_NE(bar, nullptr);
    root->addChild(bar);
    tagLEVEL_INFO level{};
    // The player below beats all three marks: 120 against 100, 60 against 50 and 4 against 3.
    level.StarRankScore = 100;
    level.StarHP = 50;
    level.StarComboWins = 3;
    tagPLAYER_INFO player{};
    player.RankScore = 120;
    player.HP = 60;
    player.MaxComboWins = 4;
    bar->UpdateStar(&player, &level);
    EXPECT_EQ(bar->GetStarsShown(), 3);
    advance(0.6f);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(bar->GetStar(i)->isVisible()) << i;
        EXPECT_FLOAT_EQ(bar->GetStar(i)->getScale(), 1) << i;
    }
    // A record meeting one mark only: the second and third stars go, the first stays.
    player.HP = 10;
    player.MaxComboWins = 0;
    // With no level given the marks of the last call stay in force. Only 120 against 100 still
    // holds, so one star is left.
    bar->UpdateStar(&player, nullptr);
    // The count tells the goal at once; the stars themselves reach it only after the animation,
    // hence the advance before visibility is checked.
    EXPECT_EQ(bar->GetStarsShown(), 1);
    advance(0.4f);
    EXPECT_TRUE(bar->GetStar(0)->isVisible());
    EXPECT_FALSE(bar->GetStar(1)->isVisible());
    EXPECT_FALSE(bar->GetStar(2)->isVisible());
    // And back: only the missing ones grow.
    player.HP = 60;
    bar->UpdateStar(&player, nullptr);
    EXPECT_EQ(bar->GetStarsShown(), 2);
    EXPECT_FLOAT_EQ(bar->GetStar(0)->getScale(), 1);
    // The returning star starts from 0, and the one already there keeps its size of 1 and does not
    // grow again.
    EXPECT_FLOAT_EQ(bar->GetStar(1)->getScale(), 0);
    advance(0.6f);
    EXPECT_TRUE(bar->GetStar(1)->isVisible());
    EXPECT_FALSE(bar->GetStar(2)->isVisible());
}

TEST_F(ChallengeWidgets, BoutAndTheStarTipWhileTheBarIsTouched) {
    CLayerPlayerInfoEx* plain = CLayerPlayerInfoEx::create(GAME_TYPE_TZ, nullptr);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->GetBoutNumber()->GetText(), "0+0");
    plain->UpdateBout(3, 20);
    EXPECT_EQ(plain->GetBoutNumber()->GetText(), "3+20");
    root->addChild(plain);
    plain->ShowTip();  // the mode's own tip: the level's three marks
    // The cast gives null both when there is no tip and when it is of another type, so one check
    // covers both.
    auto* stars = dynamic_cast<GameTZ::CSprStarTip*>(plain->getChildByTag(CLayerPlayerInfoEx::kTagStarTip));
    ASSERT_NE(stars, nullptr);
    EXPECT_TRUE(stars->isVisible());

    BarWithTip* bar = new BarWithTip();
    // These are the steps create would do: init first, then autorelease, so that root holds the
    // bar after addChild.
    ASSERT_TRUE(bar->init());
    bar->autorelease();
    root->addChild(bar);
    bar->ShowTip();
    bar->HideTip();
    bar->ShowTip();
    eng::Node* tip = bar->getChildByTag(CLayerPlayerInfoEx::kTagStarTip);
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(tip->isVisible());
    EXPECT_EQ(bar->fills, 2);  // made once, filled at every showing
    EXPECT_FLOAT_EQ(tip->getPositionX(), CLayerPlayerInfoEx::kTipX);
    EXPECT_FLOAT_EQ(tip->getPositionY(), bar->getContentSize().height);
    // Hiding keeps the node as a child, so the pointer stays good and the next ShowTip can use it
    // again.
    bar->HideTip();
    EXPECT_FALSE(tip->isVisible());
}

// The opener of the ranking: records which tabs it was asked for.
class RankHost : public uitest::Root {
public:
    static RankHost* create() { return eng::createAutoreleased<RankHost>(); }
    // The dialog calls back through scheduler selectors, whose one argument is a float. The tab
    // number travels in it and is turned back into an int here.
    void First(float tab) { asked.push_back("rows " + std::to_string(static_cast<int>(tab))); }
    void Last(float tab) { asked.push_back("new " + std::to_string(static_cast<int>(tab))); }
    std::vector<std::string> asked;
};

class ChallengeRank : public ChallengeWidgets {
protected:
    void SetUp() override {
        // The base set-up has to come first, as it loads the sheets and makes the root that the
        // host is added to.
        ChallengeWidgets::SetUp();
        host = RankHost::create();
        root->addChild(host);
        dialog =
            CDlgGameRank::create(host, schedule_selector(RankHost::First), schedule_selector(RankHost::Last));
        ASSERT_NE(dialog, nullptr);
        host->AddTopLayer(dialog, 0, nullptr, true);
        // One pass of the director with no time gone by, so the dialog is in place before a test
        // begins.
        director->step(0);
        // rows() gives ids from 100 up, at most 249 here, so no row is the own one unless a test
        // writes 7001 into it. The user info is global and outlives the test.
        Global::instance()->UserInfo->UserID = 7001;
    }
    // Rows in falling order: rank 1 with score 1000, rank 2 with 999 and so on. The nicknames stay
    // empty.
    static std::vector<tagRANK_INFO> rows(int n) {
        std::vector<tagRANK_INFO> out(n);
        for (int i = 0; i < n; ++i) {
            out[i].UserID = 100 + i;
            out[i].Rank = i + 1;
            out[i].Score = 1000 - i;
        }
        return out;
    }
    eng::LabelTTF* labelAt(int tag) { return dynamic_cast<eng::LabelTTF*>(dialog->getChildByTag(tag)); }
    RankHost* host = nullptr;
    CDlgGameRank* dialog = nullptr;
};

TEST_F(ChallengeRank, TabsAskTheirOpenerAndKeepOnlyTheChosenTabsRows) {
    // Opening the dialog already asks for the first tab, without a touch.
    ASSERT_EQ(host->asked, std::vector<std::string>{"rows 0"});
    const std::vector<tagRANK_INFO> many = rows(150);
    dialog->SetGameRank(0, many.data(), 150);
    // 150 rows are given and 101 are kept.
    EXPECT_EQ(dialog->GetRowCount(0), 101);
    EXPECT_EQ(dialog->numberOfCellsInTableView(dialog->GetTableView()), 101u);
    // An answer that comes after the player has moved to another tab is dropped, so it cannot fill
    // the wrong list.
    dialog->SetGameRank(1, many.data(), 10);  // not the chosen tab
    EXPECT_EQ(dialog->GetRowCount(1), 0);

    // Tabs 0 and 1 go through the first selector, tabs 2 and 3 through the second.
    const char* const expected[] = {"rows 1", "new 2", "new 3"};
    for (int tab = 1; tab < 4; ++tab) {
        dialog->SetSelectTab(tab);
        EXPECT_EQ(host->asked.back(), expected[tab - 1]);
        EXPECT_EQ(dialog->GetRowCount(0), 0);  // a tab change clears every tab
    }
}

TEST_F(ChallengeRank, BandsAndTheirLabels) {
    tagRANK_REWARD bands[5] = {};
    // Each band names only its last rank and begins one after the band before: 3 then 10 reads
    // 4-10, 10 then 50 reads 11-50. A band of a single rank shows just that rank.
    const int last[] = {1, 2, 3, 10, 50};
    for (int i = 0; i < 5; ++i) {
        bands[i].LastRank = last[i];
        bands[i].Diamond = 10 * (5 - i);
        bands[i].Medal = 3;
    }
    dialog->SetRankReward(1, bands, 5);  // another tab's bands are dropped
    EXPECT_EQ(dialog->getChildByTag(CDlgGameRank::kTagBandLabel0), nullptr);
    dialog->SetRankReward(0, bands, 5);
    const char* const texts[] = {"第1名", "第2名", "第3名", "第4-10名", "第11-50名"};
    for (int i = 0; i < 5; ++i) {
        ASSERT_NE(labelAt(CDlgGameRank::kTagBandLabel0 + i), nullptr) << i;
        EXPECT_EQ(labelAt(CDlgGameRank::kTagBandLabel0 + i)->getString(), texts[i]);
        EXPECT_NE(dialog->getChildByTag(CDlgGameRank::kTagBandGrid0 + i), nullptr) << i;
    }
    // Each band lies 50 below the one before it.
    EXPECT_FLOAT_EQ(labelAt(CDlgGameRank::kTagBandLabel0 + 1)->getPositionY() -
                        labelAt(CDlgGameRank::kTagBandLabel0)->getPositionY(),
                    -50);
    // Going from five bands to two must remove the labels and grids of the others, not only
    // rewrite the first two.
    dialog->SetRankReward(0, bands, 2);  // the earlier bands go
    EXPECT_EQ(dialog->getChildByTag(CDlgGameRank::kTagBandLabel0 + 2), nullptr);
    EXPECT_EQ(dialog->getChildByTag(CDlgGameRank::kTagBandGrid0 + 4), nullptr);
}

TEST_F(ChallengeRank, CountdownOfTheChosenTab) {
    // One entry per tab. 25 hours is 90000 s, more than a day, and reads as 1 whole day; exactly
    // 86400 s still reads as 24 hours. Tab 1 shows nothing although its 5000 s are not over.
    int seconds[4] = {25 * 3600, 5000, 0, 86400};
    dialog->SetRewardSec(seconds);
    eng::LabelTTF* countdown = labelAt(CDlgGameRank::kTagCountdown);
    ASSERT_NE(countdown, nullptr);
    EXPECT_TRUE(countdown->isVisible());
    EXPECT_EQ(countdown->getString(), "派奖时间:1天后");
    dialog->SetSelectTab(1);
    // The seconds are given again after each tab change, because the label is set for the tab
    // chosen at that moment.
    dialog->SetRewardSec(seconds);
    EXPECT_FALSE(countdown->isVisible());
    dialog->SetSelectTab(2);
    dialog->SetRewardSec(seconds);
    EXPECT_FALSE(countdown->isVisible());
    dialog->SetSelectTab(3);
    dialog->SetRewardSec(seconds);
    EXPECT_EQ(countdown->getString(), "派奖时间:24 : 00 : 00");
}

// The texts and pictures of one built row.
struct Row {
    // In the order the cell holds its children, so the first entry is the rank, or the nickname
    // where a medal stands in its place. The colours run parallel to the texts.
    std::vector<std::string> texts;
    std::vector<eng::Color3B> colours;
    int pictures = 0;
};

Row buildRow(CDlgGameRank* dialog, unsigned int index) {
    // Builds the cell directly from the dialog, so a row can be looked at without scrolling the
    // table to it.
    MyTableViewCell* cell =
        static_cast<CDlgBaseRank*>(dialog)->tableCellAtIndex(dialog->GetTableView(), index);
    Row row;
    for (eng::Node* child : cell->getChildren()) {
        if (auto* label = dynamic_cast<eng::LabelTTF*>(child)) {
            row.texts.push_back(label->getString());
            row.colours.push_back(label->getColor());
        } else {
            ++row.pictures;  // the stripe of even rows, and medals
        }
    }
    return row;
}

TEST_F(ChallengeRank, TheOwnFirstRowShowsItsRankAsYellowText) {
    std::vector<tagRANK_INFO> list = rows(3);
    list[0].UserID = 7001;
    // The ranks 2, 1 and 4 differ from the row positions, so the texts show that the rank comes
    // from the record and not from the index.
    list[0].Rank = 2;
    list[1].Rank = 1;
    list[2].Rank = 4;
    dialog->SetGameRank(0, list.data(), 3);
    const Row own = buildRow(dialog, 0);
    ASSERT_FALSE(own.texts.empty());
    EXPECT_EQ(own.texts[0], "2");
    // Rank 2 on the own first row is written as text, so the one picture on this even row is its
    // stripe.
    EXPECT_EQ(own.pictures, 1);  // the stripe only
    for (const eng::Color3B& c : own.colours) EXPECT_TRUE(c.r == 244 && c.g == 245 && c.b == 5);
    const Row medal = buildRow(dialog, 1);
    EXPECT_EQ(medal.pictures, 1);   // the medal; odd rows have no stripe
    EXPECT_EQ(medal.texts[0], "");  // the nickname comes first: no rank text
    // Other players' rows are white, in contrast to the yellow of the own row.
    EXPECT_TRUE(medal.colours[0].r == 255 && medal.colours[0].b == 255);
    const Row plain = buildRow(dialog, 2);
    EXPECT_EQ(plain.texts[0], "4");
}

TEST_F(ChallengeWidgets, PaymentNoticeCountsTenSecondsDown) {
    CRankTip* tip = CRankTip::create();
    ASSERT_NE(tip, nullptr);
    root->addChild(tip);
    director->step(0);
    // Looks the label up anew at each call and gives an empty string when the board or label is
    // gone, so a missing notice fails the comparison instead of crashing.
    auto text = [&] {
        eng::Node* board = tip->getChildByTag(CCommonTip::kTagBoard);
        auto* label =
            board ? dynamic_cast<eng::LabelTTF*>(board->getChildByTag(CCommonTip::kTagContent)) : nullptr;
        return label ? label->getString() : std::string();
    };
    EXPECT_EQ(text(), "挑战赛正在派奖中, 请稍后(10)...");
    // A little over one second, so the first tick has surely fired despite rounding. With the 9
    // seconds below that makes 10.02 s, ten ticks in all.
    advance(1.02f);
    EXPECT_EQ(tip->GetLeftSec(), 9);
    EXPECT_EQ(text(), "挑战赛正在派奖中, 请稍后(9)...");
    advance(9.0f);
    EXPECT_EQ(tip->GetLeftSec(), 0);
    // The notice stays up at 0 and shows it.
    EXPECT_EQ(text(), "挑战赛正在派奖中, 请稍后(0)...");
}

}  // namespace
