// The talent dialog and the coach widgets: each cell's right side, the gold check, an upgrade's reply and
// the guide's condition; the portraits' tint, the draw strip's cells, the talent icon's text and lock.
#include "engine/base/Array.h"
#include "engine/text/LabelTTF.h"
#include "game/lobby/coach/CoachALLAvatar.h"
#include "game/session/Coach.h"
#include "game/ui/widgets/GuideLayer.h"
#include "game/ui/widgets/MyMenuItemSprite.h"
#include "game/ui/widgets/StarLabel.h"
#include "tests/lobby/CoachFixture.h"

namespace halltest {
namespace {

// A listener that counts what the dialog tells it.
struct Listener : LearnListener {
    // A call without a talent is recorded as -1, which keeps it apart from the 0 that last holds
    // before any call.
    void LearnSuccess(CTalentInfo* talent) override {
        ++calls;
        last = talent ? talent->ID : -1;
    }
    int calls = 0;
    int last = 0;
};

// The fixture opens the dialog over the hall and keeps its own pointer to the coach, so a test can
// compare the coach's talents and star total before and after a reply. It holds one coach at a
// time.
class TalentLearn : public CoachTest {
protected:
    // The dialog over the hall for a coach of the given talents.
    LearnTalentLayer* openDialog(const std::vector<Json::Value>& talents) {
        Json::Value c = coachJson({1, 3});
        // The talents that coachJson supplies are replaced, so the table has just the rows the
        // test names, in that order.
        c["TalentList"] = Json::Value(Json::arrayValue);
        for (const Json::Value& t : talents) c["TalentList"].append(t);
        coach = ReadCoachInfo(c);
        // This reference belongs to the fixture and is given back in TearDown. A second openDialog
        // overwrites the pointer without releasing it, so a test that opens several dialogs must
        // release the coach between them.
        coach->retain();
        LearnTalentLayer* dialog = LearnTalentLayer::create(coach, &listener);
        hall->AddTopLayer(dialog, CTopLayer::kEntrancePop, nullptr, true);
        advance(0.5f);
        return dialog;
    }
    // The order matters: the dialog was created with the coach, so it is closed and given time to
    // leave before the coach is released. The null check covers a test that has already released
    // it.
    void TearDown() override {
        hall->CloseAllLayer(true);
        advance(0.5f);
        if (coach) coach->release();
        CoachTest::TearDown();
    }
    // A missing label, a child of another type and an invisible label all give the same mark, so a
    // test sees only that no text is on show.
    static std::string labelText(eng::Node* cell, int tag) {
        auto* label = dynamic_cast<eng::LabelTTF*>(cell->getChildByTag(tag));
        return label && label->isVisible() ? label->getString() : "<hidden>";
    }
    static bool shown(eng::Node* cell, int tag) {
        eng::Node* n = cell->getChildByTag(tag);
        return n && n->isVisible();
    }
    Listener listener;
    CCoachInfo* coach = nullptr;
};

// The last four numbers of talentJson are the stars, the most stars, the level needed and the
// price. At level 3 the first talent is full with 5 of 5, the second is locked because it needs
// level 12, and the third can be bought for 250 because level 3 is just enough.
TEST_F(TalentLearn, CellRightSideByStarsAndLevel) {
    // The user is at level 3.
    LearnTalentLayer* dialog = openDialog(
        {talentJson(11, 1, 5, 5, 0, 0), talentJson(12, 2, 1, 5, 12, 300), talentJson(13, 3, 2, 5, 3, 250)});
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->getTalentCount(), 3);
    struct Row {
        int index;
        bool board, gold, button, lock;
        std::string price, level;
    } const rows[] = {
        {0, false, false, false, false, "<hidden>", "<hidden>"},
        {1, true, false, false, true, "<hidden>", "lv12"},
        {2, true, true, true, false, "250", "<hidden>"},
    };
    for (const Row& r : rows) {
        eng::Node* cell = dialog->getTable()->cellAtIndex(static_cast<unsigned int>(r.index));
        ASSERT_NE(cell, nullptr) << r.index;
        EXPECT_EQ(shown(cell, LearnTalentLayer::kTagGoldBoard), r.board) << r.index;
        EXPECT_EQ(shown(cell, LearnTalentLayer::kTagGoldIcon), r.gold) << r.index;
        EXPECT_EQ(shown(cell, LearnTalentLayer::kTagUpgrade), r.button) << r.index;
        EXPECT_EQ(shown(cell, LearnTalentLayer::kTagLock), r.lock) << r.index;
        EXPECT_EQ(labelText(cell, LearnTalentLayer::kTagPrice), r.price) << r.index;
        EXPECT_EQ(labelText(cell, LearnTalentLayer::kTagLevel), r.level) << r.index;
        // The row background alternates: of the indices 0, 1 and 2 only 1 is odd and has it.
        EXPECT_EQ(shown(cell, LearnTalentLayer::kTagRowBack), r.index % 2 == 1) << r.index;
    }
    // No talent at all counts as full, the state in which the first row above shows no price,
    // button or lock.
    EXPECT_EQ(LearnTalentLayer::cellState(nullptr, 3), LearnTalentLayer::kCellFull);
}

TEST_F(TalentLearn, ShortOfGoldAsksForTheGoldShopAndSendsNothing) {
    // One coin short of the price of 100, the nearest amount that must still be refused.
    Global::instance()->UserInfo->Gold = 99;
    LearnTalentLayer* dialog = openDialog({talentJson(11, 1, 2, 5, 2, 100)});
    ASSERT_NE(dialog, nullptr);
    auto* button = dynamic_cast<eng::Node*>(
        dialog->getTable()->cellAtIndex(0)->getChildByTag(LearnTalentLayer::kTagUpgrade));
    ASSERT_NE(button, nullptr);
    // The handler is called directly with the cell's own button as sender, because it works out
    // the row from that button.
    dialog->onUpgradeTalent(button, 0);
    EXPECT_EQ(dialogText(dialog), "金币不足，是否立即前往商城购买？");
    EXPECT_EQ(requestsTo("/Coach/UpgradeTalent"), 0);
    // Stands for the player's yes to the question; the factory records that it was asked for the
    // shop.
    dialog->onOpenShop(nullptr, 0);
    EXPECT_EQ(factory.count("shop(1)"), 1);
    // The factory has no shop in this build: nothing opens and nothing else changes.
    EXPECT_EQ(dialog->getStack().size(), 1u) << "only the question";
    EXPECT_EQ(coach->GetTalentInfoByIndex(0)->Star, 2);
    EXPECT_EQ(listener.calls, 0);
}

TEST_F(TalentLearn, UpgradeAddressesTheTalentWhoseSortMatches) {
    // The service numbers its talents from 1: TalentSort 1 is the first and only row.
    Global::instance()->UserInfo->Gold = 5000;
    // Bit 8 marks the guide as already shown. With this much gold at level 3 the guide would
    // otherwise open over the dialog.
    Global::instance()->UserInfo->TriggerStatus = 8;
    LearnTalentLayer* dialog = openDialog({talentJson(11, 1, 2, 5, 2, 100)});
    ASSERT_NE(dialog, nullptr);
    auto* button = dynamic_cast<eng::Node*>(
        dialog->getTable()->cellAtIndex(0)->getChildByTag(LearnTalentLayer::kTagUpgrade));
    ASSERT_NE(button, nullptr);
    dialog->onUpgradeTalent(button, 0);
    // Sort 1 becomes row 0. Taking the sort itself as the row would point past the single talent.
    EXPECT_EQ(dialog->getUpgradeIndex(), 0);
    EXPECT_EQ(requestsTo("/Coach/UpgradeTalent?"), 1);
    // The request names the talent by its ID, 11, and not by its row or its sort.
    EXPECT_NE(http->requests().back().url.find("coachID=1&talentID=11"), std::string::npos)
        << http->requests().back().url;
}

TEST_F(TalentLearn, SuccessUpdatesTheTalentTheCellAndTheListener) {
    Global::instance()->UserInfo->TriggerStatus = 8;
    LearnTalentLayer* dialog = openDialog({talentJson(11, 1, 2, 5, 2, 100), talentJson(12, 2, 1, 5, 2, 100)});
    ASSERT_NE(dialog, nullptr);
    // Read before the upgrade, since the reply changes the total on this same coach object.
    const int stars = coach->TotalLearnStar;
    Global::instance()->UserInfo->Gold = 5000;
    // The button comes from the second cell, so a handler that took the first row regardless would
    // fail the next check.
    dialog->onUpgradeTalent(dialog->getTable()->cellAtIndex(1)->getChildByTag(LearnTalentLayer::kTagUpgrade),
                            0);
    ASSERT_EQ(dialog->getUpgradeIndex(), 1);
    // The reply jumps from 1 star to 5 and clears both needs. A talent that merely counted one
    // star up would end at 2 and be caught.
    CTalentInfo* reply = ReadTalentInfo(talentJson(12, 2, 5, 5, 0, 0));
    post("LearnTalentLayer::upgradeTalentCallback", true, reply);
    CTalentInfo* talent = coach->GetTalentInfoByID(12);
    EXPECT_EQ(talent->Star, 5);
    EXPECT_EQ(talent->NeedGold, 0);
    EXPECT_EQ(talent->NeedLevel, 0);
    // The total grows by one for each successful upgrade, not by the difference in stars: here the
    // talent gains four and the total one.
    EXPECT_EQ(coach->TotalLearnStar, stars + 1);
    EXPECT_EQ(listener.calls, 1);
    EXPECT_EQ(listener.last, 12);
    // The cell is fetched after the reply, so the checks below read it as bound to the new values.
    eng::Node* cell = dialog->getTable()->cellAtIndex(1);
    EXPECT_FALSE(shown(cell, LearnTalentLayer::kTagUpgrade)) << "the cell is bound again: full";
    auto* starLabel = dynamic_cast<StarLabel*>(cell->getChildByTag(LearnTalentLayer::kTagStars));
    ASSERT_NE(starLabel, nullptr);
    EXPECT_EQ(starLabel->getCount(), 5);
    EXPECT_EQ(toastOf(dialog), "升级成功！");
    // A failure shows the message and changes nothing.
    post("LearnTalentLayer::upgradeTalentCallback", false, nullptr, "天赋升级失败");
    EXPECT_EQ(dialogText(dialog), "天赋升级失败");
    // Still 1 from the success before: a failed upgrade does not reach the listener.
    EXPECT_EQ(listener.calls, 1);
}

TEST_F(TalentLearn, GuideByGoldLevelAndItsBit) {
    // The guide needs at least 400 gold, at least level 2 and bit 8 clear. The second row just
    // meets all three; each of the others misses one: 399 gold, level 1, or the bit already set.
    struct Row {
        int gold, level, trigger;
        bool guide;
    } const rows[] = {{399, 3, 0, false}, {400, 2, 0, true}, {400, 1, 0, false}, {5000, 3, 8, false}};
    for (const Row& r : rows) {
        UserInfo* user = Global::instance()->UserInfo.get();
        user->Gold = r.gold;
        user->LevelID = r.level;
        user->TriggerStatus = r.trigger;
        // The talent needs only level 1 and costs 100, so in the row that shows the guide its
        // upgrade can really be sent.
        LearnTalentLayer* dialog = openDialog({talentJson(11, 1, 2, 5, 1, 100)});
        ASSERT_NE(dialog, nullptr);
        auto* guide = dynamic_cast<GuideLayer*>(dialog->getChildByTag(LearnTalentLayer::kTagGuide));
        EXPECT_EQ(guide != nullptr, r.guide) << r.gold << " " << r.level << " " << r.trigger;
        if (guide) {
            // The guided upgrade is an ordinary one: sent with the waiting overlay.
            guide->getCircleButton()->activate();
            // The count is 1 because only one row of the table gets as far as sending.
            EXPECT_EQ(requestsTo("/Coach/UpgradeTalent?"), 1);
            EXPECT_NE(dialog->getWaitingLayer(), nullptr);
            post("LearnTalentLayer::upgradeTalentCallback", true,
                 ReadTalentInfo(talentJson(11, 1, 3, 5, 1, 200)));
            EXPECT_NE(user->TriggerStatus & 8, 0) << "the guide is not shown again";
        }
        // Each round ends as TearDown would: the layers leave first, then the coach is released.
        // Clearing the pointer keeps TearDown from releasing the last coach a second time.
        hall->CloseAllLayer(true);
        advance(0.5f);
        coach->release();
        coach = nullptr;
    }
}

TEST_F(TalentLearn, GuidedUpgradeShortOfGoldGoesToTheShop) {
    UserInfo* user = Global::instance()->UserInfo.get();
    // 400 is enough for the guide but not for the price of 500. The guide's condition does not
    // look at the price, so the gold check has to stop the guided upgrade as it does an ordinary
    // one.
    user->Gold = 400;
    LearnTalentLayer* dialog = openDialog({talentJson(11, 1, 2, 5, 1, 500)});
    auto* guide = dynamic_cast<GuideLayer*>(dialog->getChildByTag(LearnTalentLayer::kTagGuide));
    ASSERT_NE(guide, nullptr);
    guide->getCircleButton()->activate();
    EXPECT_EQ(requestsTo("/Coach/UpgradeTalent?"), 0);
    EXPECT_EQ(dialogText(dialog), "金币不足，是否立即前往商城购买？");
}

TEST_F(TalentLearn, TouchOutsideTheBoardCloses) {
    LearnTalentLayer* dialog = openDialog({talentJson(11, 1)});
    ASSERT_NE(dialog, nullptr);
    // A point close to the corner of the screen, well away from the board.
    tap(eng::Point(5, 5));
    advance(0.5f);
    EXPECT_EQ(topLayer<LearnTalentLayer>(hall), nullptr);
}

// ---- The widgets ----

using CoachWidgets = CoachTest;

TEST_F(CoachWidgets, PortraitFramesBadgeAndSelection) {
    CoachRow rare{1, 3, 2, 1};
    CCoachInfo* c = record(rare);
    MenuCoach* item = MenuCoach::createEx(c, nullptr, nullptr);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getContentSize(), eng::Size(150, 150));
    ASSERT_NE(item->getRareFrame(), nullptr);
    EXPECT_EQ(item->getQualityFrame()->getContentSize(), eng::Size(135, 135));
    EXPECT_EQ(item->getSelectFrame(), nullptr);
    // The frame exists only while the portrait is pressed or chosen. Releasing the press removes
    // it, unless setSelect(true) has made the choice last; then only setSelect(false) takes it
    // away.
    item->selected();
    EXPECT_NE(item->getSelectFrame(), nullptr);
    item->unselected();
    EXPECT_EQ(item->getSelectFrame(), nullptr);
    item->setSelect(true);
    item->unselected();
    EXPECT_NE(item->getSelectFrame(), nullptr) << "a selected portrait keeps its frame";
    item->setSelect(false);
    EXPECT_EQ(item->getSelectFrame(), nullptr);
    // A rare coach in use shows both the rarity frame and the coaching badge, inside the portrait.
    eng::Node* badge = nullptr;
    // The badge is recognised by the name of its picture in the node's description, searched among
    // the children of the normal image.
    for (eng::Node* child : item->getNormalImage()->getChildren())
        if (child->describe().find("coachquality_guide.png") != std::string::npos) badge = child;
    ASSERT_NE(badge, nullptr);
    const eng::Rect box = badge->boundingBox();
    EXPECT_GE(box.getMinX(), 0);
    EXPECT_LE(box.getMaxX(), 150);
    EXPECT_LE(box.getMaxY(), 150);
    // A Quality outside 1..5 draws quality 0's frame; an avatar the service does not carry, no picture.
    CoachRow odd{2, 9};
    Json::Value oddJson = coachJson(odd);
    // No picture is bound to this number, so the holder must stay without the child of tag 1 that
    // a known avatar puts there.
    oddJson["AvatarID"] = 999;
    // Created with true, the item has its selection frame from the start, with no press and no
    // setSelect.
    CoachItem* plain = CoachItem::create(ReadCoachInfo(oddJson), true);
    ASSERT_NE(plain, nullptr);
    EXPECT_NE(plain->getQualityFrame()->describe().find("coachquality_0.png"), std::string::npos)
        << plain->getQualityFrame()->describe();
    EXPECT_EQ(plain->getAvatarHolder()->getChildByTag(1), nullptr);
    EXPECT_EQ(plain->getRareFrame(), nullptr);
    ASSERT_NE(plain->getSelectFrame(), nullptr);
    EXPECT_EQ(plain->getSelectFrame()->getContentSize(), eng::Size(160, 160));
}

TEST_F(CoachWidgets, DisabledTintAndBack) {
    MenuCoach* item = MenuCoach::createEx(record({1, 3}), nullptr, nullptr);
    ASSERT_NE(item, nullptr);
    eng::Node* picture = item->getAvatarHolder()->getChildByTag(1);
    ASSERT_NE(picture, nullptr) << "the coach service binds avatar 102";
    // Disabling darkens the picture itself with a grey tint; enabling sets white again, which
    // leaves the picture's own colours as they are.
    item->setEnabled(false);
    EXPECT_EQ(picture->getColor(), eng::Color3B(105, 105, 105));
    EXPECT_FALSE(item->isCoachEnabled());
    item->setEnabled(true);
    EXPECT_EQ(picture->getColor(), eng::Color3B(255, 255, 255));
}

TEST_F(CoachWidgets, TalentIconLevelTextAndLock) {
    // All 5 of 5 stars are reached, so the text says full instead of naming a level. The next icon
    // has 2 of 5 and names the level it needs, 12.
    TalentInfoSprite* full = TalentInfoSprite::create(ReadTalentInfo(talentJson(11, 1, 5, 5, 0)));
    ASSERT_NE(full, nullptr);
    ASSERT_NE(full->getLevelLabel(), nullptr);
    EXPECT_EQ(full->getLevelLabel()->getString(), "已升满");
    TalentInfoSprite* needs = TalentInfoSprite::create(ReadTalentInfo(talentJson(11, 1, 2, 5, 12)));
    EXPECT_EQ(needs->getLevelLabel()->getString(), "lv12");
    // Without a talent the sprite is still created, but as a bare lock with no level label, so
    // callers must expect null from getLevelLabel.
    TalentInfoSprite* lock = TalentInfoSprite::create(nullptr);
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(lock->getLevelLabel(), nullptr);
    // The lock (56 points) and not a talent's icon (96).
    EXPECT_EQ(lock->getIcon()->getContentSize(),
              eng::Sprite::createWithSpriteFrameName("coach_talent_lock.png")->getContentSize());
    EXPECT_NE(lock->getIcon()->getContentSize(), full->getIcon()->getContentSize());
}

TEST_F(CoachWidgets, DrawStripWidthsAndTheSelectedCell) {
    const float a = 166.5f;
    CoachALLAvatar* strip = CoachALLAvatar::create(a, 7);
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(Coach::instance()->getAvatarIdList().size(), 48u);
    EXPECT_EQ(strip->getAvatarCount(), 20);
    // The strip is 23 cells wide, 23 * 166.5 = 3829.5 points: 20 cells with the tags 1 to 20 and
    // three more children whose tags lie outside that range.
    EXPECT_FLOAT_EQ(strip->getContentSize().width, 23 * a);
    EXPECT_FLOAT_EQ(strip->getContentSize().height, a);
    int tagged = 0;
    for (eng::Node* child : strip->getChildren()) tagged += child->getTag() >= 1 && child->getTag() <= 20;
    EXPECT_EQ(tagged, 20);
    EXPECT_EQ(strip->getChildren().size(), 23u);
    // The call returns a distance along the strip, 10 * 166.5 = 1665. The cell with tag 10 stands
    // at 9 * 166.5 = 1498.5, one cell width before it, because the tags count from 1 and the
    // positions from 0.
    EXPECT_FLOAT_EQ(strip->setSelectAvatar(205, 4, 2), 10 * a);
    ASSERT_NE(strip->getChildByTag(10), nullptr);
    EXPECT_FLOAT_EQ(strip->getChildByTag(10)->getPositionX(), 9 * a);
}

}  // namespace
}  // namespace halltest
