// The legacy coach views and player bar on the headless director with the generated art: a shown coach kept
// by id, the talent row's places, the rare frame following the coach, and the bar's two counters.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/text/LabelTTF.h"
#include "game/legacy/widgets/CbCoachSprites.h"
#include "game/legacy/widgets/CbLayerPlayerInfo.h"
#include "game/ui/widgets/CSprNumber.h"
#include "tests/ui/UiFixture.h"

namespace {

// A coach with the given talents (ids, ended by the first 0 or the seventh slot).
tagCOACH_INFO Coach(int id, std::vector<int> talents, int quality = 3, int rare = 0) {
    // Zeroing the record matters: a talent id of 0 ends the list, so slots that were not given
    // need no further care and {} makes a coach without talents.
    tagCOACH_INFO c{};
    c.CoachID = id;
    // The record holds GBK bytes, while the name label is expected to return the same name in the
    // source file's encoding, so the figure has to convert it.
    std::strcpy(c.CoachName, "\xd5\xc5\xc8\xfd");  // "张三" in GBK
    c.AvatarID = 1101;
    c.Quality = quality;
    c.Rare = rare;
    c.RpRecover = 12;
    c.RpDouble = 30;
    for (std::size_t i = 0; i < talents.size() && i < 7; ++i) c.Talents[i].TalentID = talents[i];
    return c;
}

class LegacyWidgets : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // The sheets are loaded before any figure is made, since the sprites take their pictures
        // from this shared cache by frame name.
        for (const char* sheet :
             {"g_common.plist", "coach_talent.plist", "g_room.plist", "coachhead.plist", "g_game.plist"})
            eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
        root = runRoot(eng::Layer::create());
    }
    // The talent icons of a figure by slot (null where none).
    std::vector<eng::Node*> icons(CbCoachSprite* figure) {
        // The result has kTalentSlots entries, with the index equal to the slot. Comparing two
        // such lists compares node addresses, which shows whether the icons were kept or rebuilt.
        std::vector<eng::Node*> out;
        for (int i = 0; i < CbCoachSprite::kTalentSlots; ++i)
            out.push_back(figure->getChildByTag(CbCoachSprite::kTagTalent0 + i));
        return out;
    }

    eng::Layer* root = nullptr;
};

TEST_F(LegacyWidgets, ThreeTalentsStandInARowOfScaledIcons) {
    tagCOACH_INFO coach = Coach(7, {3, 14, 22, 0, 9});
    CbCoachSprite* figure = CbCoachSprite::create(&coach);
    ASSERT_NE(figure, nullptr);
    root->addChild(figure);
    const std::vector<eng::Node*> row = icons(figure);
    ASSERT_NE(row[0], nullptr);
    // The step from icon to icon is the scaled width plus a gap of 2. An icon 50 wide would be
    // drawn 35 wide, giving places 0, 37 and 74.
    const float w = row[0]->getContentSize().width * CbCoachSprite::kTalentScale;
    EXPECT_GT(w, 0);
    const float xs[] = {0, w + 2, 2 * (w + 2)};
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(row[i], nullptr) << i;
        EXPECT_FLOAT_EQ(row[i]->getPositionX(), xs[i]) << i;
        // The places above are computed from the constant; the literal here pins the scale itself.
        EXPECT_FLOAT_EQ(row[i]->getScale(), 0.7f);
    }
    // The list ends at the first empty slot, whatever follows it.
    for (int i = 3; i < 7; ++i) EXPECT_EQ(row[i], nullptr) << i;
    EXPECT_EQ(figure->getNameLabel()->getString(), "张三");
    EXPECT_EQ(figure->getRpRecoverLabel()->getString(), "每局运气恢复：12");
    EXPECT_EQ(figure->getRpDoubleLabel()->getString(), "运气翻倍几率：30%");
    EXPECT_EQ(figure->getContentSize().width, 480);
    EXPECT_EQ(figure->getContentSize().height, 220);
}

TEST_F(LegacyWidgets, TheSameCoachKeepsItsIconsAnotherOrNoneRefills) {
    // Shown from a coach list that the next list reply replaces while the coach is on screen.
    std::vector<tagCOACH_INFO> list{Coach(7, {3, 14})};
    CbCoachSprite* figure = CbCoachSprite::create(&list[0]);
    ASSERT_NE(figure, nullptr);
    root->addChild(figure);
    const std::vector<eng::Node*> before = icons(figure);
    // The record the figure was created from is gone after this: its memory is freed or holds
    // another coach. The figure must therefore live on its own copy and not on the pointer it was
    // given.
    list = {Coach(30, {}), Coach(31, {})};

    // The same id in another record, even with other talents: nothing changes.
    tagCOACH_INFO sameId = Coach(7, {5, 6, 8});
    figure->setCoachInfo(&sameId);
    // Equal addresses: the icons are the very same nodes, not new ones that look alike.
    EXPECT_EQ(icons(figure), before);
    ASSERT_NE(figure->getCoachInfo(), nullptr);
    // Slot 2 is 0 in the first record and 8 in the new one, so the figure has also kept its old
    // data. Only the id decides whether a record counts as a new coach.
    EXPECT_EQ(figure->getCoachInfo()->Talents[2].TalentID, 0);

    tagCOACH_INFO other = Coach(8, {5, 6, 8});
    other.RpRecover = 4;
    // A new id refills everything: three icons instead of two, and the recovery text goes from 12
    // to 4.
    figure->setCoachInfo(&other);
    const std::vector<eng::Node*> after = icons(figure);
    EXPECT_NE(after[0], nullptr);
    EXPECT_NE(after[2], nullptr);
    EXPECT_EQ(after[3], nullptr);
    EXPECT_EQ(figure->getRpRecoverLabel()->getString(), "每局运气恢复：4");

    // Null empties this figure, icons and texts alike. The button in the next test treats null
    // differently and keeps its coach.
    figure->setCoachInfo(nullptr);
    for (eng::Node* icon : icons(figure)) EXPECT_EQ(icon, nullptr);
    EXPECT_EQ(figure->getNameLabel()->getString(), "");
    EXPECT_EQ(figure->getRpRecoverLabel()->getString(), "");
    EXPECT_EQ(figure->getRpDoubleLabel()->getString(), "");
}

TEST_F(LegacyWidgets, ARareCoachReplacedByACommonOneHidesTheRareFrame) {
    tagCOACH_INFO rare = Coach(7, {}, 4, CbCoachBtnSprite::kRare);
    CbCoachBtnSprite* button = CbCoachBtnSprite::create(&rare);
    ASSERT_NE(button, nullptr);
    root->addChild(button);
    ASSERT_NE(button->getRareFrame(), nullptr);
    EXPECT_TRUE(button->getRareFrame()->isVisible());
    EXPECT_EQ(button->getRareFrame()->getContentSize().width, 185);

    tagCOACH_INFO common = Coach(8, {}, 2);
    button->setCoachInfo(&common);
    // The frame stays in place and is only hidden, so a caller has to ask for its visibility and
    // not just for its presence.
    ASSERT_NE(button->getRareFrame(), nullptr);
    EXPECT_FALSE(button->getRareFrame()->isVisible());
    EXPECT_EQ(button->getQualityFrame()->getContentSize().width, 190);
    EXPECT_EQ(button->getQualityFrame()->getContentSize().height, 235);

    // A common coach gets its rare frame when a rare one follows, at the set size.
    tagCOACH_INFO first = Coach(9, {}, 1);
    CbCoachBtnSprite* plain = CbCoachBtnSprite::create(&first);
    ASSERT_NE(plain, nullptr);
    root->addChild(plain);
    // The rare frame is made on first need: a button that has shown only common coaches has none,
    // and callers must expect null.
    EXPECT_EQ(plain->getRareFrame(), nullptr);
    plain->setCoachInfo(&rare);
    ASSERT_NE(plain->getRareFrame(), nullptr);
    EXPECT_TRUE(plain->getRareFrame()->isVisible());
    EXPECT_EQ(plain->getRareFrame()->getContentSize().height, 235);
    // Null changes nothing.
    plain->setCoachInfo(nullptr);
    // The button still holds coach 7, the last one that was set.
    ASSERT_NE(plain->getCoachInfo(), nullptr);
    EXPECT_EQ(plain->getCoachInfo()->CoachID, 7);
}

TEST_F(LegacyWidgets, NoCoachShowsTheEmptyHead) {
    // Creating a button without a coach is allowed. It has no rare frame, its head holder has one
    // child, and it keeps the usual width for layout.
    CbCoachBtnSprite* button = CbCoachBtnSprite::create(nullptr);
    ASSERT_NE(button, nullptr);
    root->addChild(button);
    EXPECT_EQ(button->getRareFrame(), nullptr);
    ASSERT_EQ(button->getHeadHolder()->getChildren().size(), 1u);
    EXPECT_EQ(button->getContentSize().width, 185);
}

TEST_F(LegacyWidgets, PlayerBarCountersReadReachedPlusNext) {
    CbLayerPlayerInfo* bar = CbLayerPlayerInfo::create(GAME_TYPE_CB, nullptr);
    ASSERT_NE(bar, nullptr);
    root->addChild(bar);
    // The counters exist only after CreatePlayerInfo; before that GetCounter returns null.
    EXPECT_EQ(bar->GetCounter(CbLayerPlayerInfo::kTagBout), nullptr);
    bar->CreatePlayerInfo(300, 500);
    CSprNumber* bout = bar->GetCounter(CbLayerPlayerInfo::kTagBout);
    CSprNumber* combo = bar->GetCounter(CbLayerPlayerInfo::kTagComboWin);
    ASSERT_NE(bout, nullptr);
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(bout->GetText(), "0+0");
    EXPECT_EQ(combo->GetText(), "0+0");
    EXPECT_FLOAT_EQ(bout->getPositionY(), 60);
    EXPECT_FLOAT_EQ(combo->getPositionY(), 27);
    struct Case {
        int reached, next;
        const char* bout;
    };
    // In this table -1 means calling UpdateBout with one argument, which shows the reached number
    // alone, without a plus. The case after it proves that the two-part form comes back: 0 and 10
    // read 0+10.
    for (const Case& c : {Case{3, 5, "3+5"}, Case{12, -1, "12"}, Case{0, 10, "0+10"}}) {
        if (c.next < 0)
            bar->UpdateBout(c.reached);
        else
            bar->UpdateBout(c.reached, c.next);
        EXPECT_EQ(bout->GetText(), c.bout);
    }
    bar->UpdateComBowin(2, 3);
    EXPECT_EQ(combo->GetText(), "2+3");
    // The last bout case left 0+10, and updating the other counter must not touch it.
    EXPECT_EQ(bout->GetText(), "0+10");
}

}  // namespace
