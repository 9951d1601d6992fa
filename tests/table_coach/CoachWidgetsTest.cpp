// Tests of the coach widgets: the head button, the room's coach board, the talent button and the
// coach and talent tips.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/text/LabelBMFont.h"
#include "engine/text/LabelTTF.h"
#include "game/session/CCoachInfo.h"
#include "game/table/coach/CMenuCoach.h"
#include "game/table/coach/CMenuCoachBoard.h"
#include "game/table/coach/CMenuTalent.h"
#include "game/table/coach/CSprCoachTip.h"
#include "game/table/coach/CSprTalentTip.h"
#include "game/ui/widgets/StarLabel.h"
#include "tests/table_coach/CoachFixture.h"

namespace {

using coachtest::CoachFixture;

// Builds each coach widget from a coach record, a talent or null, then inspects its children by
// tag for text, colour, position and presence. The fixture's talent catalogue must be in place
// first, because talent names, details and the modes they count in come from it. Two helpers read
// label text and compare colours, and Listener notes the callbacks of the buttons. Several tests
// repeat a call or swap the record on a live widget, to show that nothing is doubled or left over.
std::string text(eng::Node* parent, int tag) {
    eng::Node* n = parent ? parent->getChildByTag(tag) : nullptr;
    if (auto* l = dynamic_cast<eng::LabelTTF*>(n)) return l->getString();
    if (auto* b = dynamic_cast<eng::LabelBMFont*>(n)) return b->getString();
    return "<none>";
}

bool sameColour(const eng::Color3B& a, const eng::Color3B& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

// Records which of its handlers a button called.
class Listener : public eng::Ref {
public:
    void onDown(eng::Ref*) { log.push_back("down"); }
    void onUp(eng::Ref*) { log.push_back("up"); }
    // Kept in call order, so one comparison checks both which handlers ran and their sequence.
    std::vector<std::string> log;
};

using CoachWidgets = CoachFixture;

TEST_F(CoachWidgets, CoachHeadPressAndReleaseAndSelectionFrame) {
    tagCOACH_INFO c = coach({});
    Listener l;
    CMenuCoach* item =
        CMenuCoach::create(&c, &l, menu_selector(Listener::onDown), menu_selector(Listener::onUp));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetCoachInfo().CoachID, 9);
    EXPECT_NE(item->getNormalImage(), nullptr);
    // Pressing calls the first handler and letting go the second, without a real touch.
    item->selected();
    item->unselected();
    EXPECT_EQ(l.log, (std::vector<std::string>{"down", "up"}));

    item->SetSelect(true);
    item->SetSelect(true);
    int frames = 0;
    // Children are counted by hand because getChildByTag returns a single match and would hide a
    // second frame.
    for (eng::Node* child : item->getChildren()) frames += child->getTag() == CMenuCoach::kTagSelect;
    EXPECT_EQ(frames, 1);
    item->SetSelect(false);
    EXPECT_EQ(item->getChildByTag(CMenuCoach::kTagSelect), nullptr);

    // A null record still makes a usable button, whose stored record has coach id 0. The release
    // handler may be left out.
    CMenuCoach* empty = CMenuCoach::create(nullptr, &l, menu_selector(Listener::onDown));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->GetCoachInfo().CoachID, 0);
}

TEST_F(CoachWidgets, CoachBoardGreysOnlyTheHeadAndKeepsTheStateForANewCoach) {
    Listener l;
    CMenuCoachBoard* board = CMenuCoachBoard::create(&l, menu_selector(Listener::onDown));
    ASSERT_NE(board, nullptr);
    eng::Node* picture = board->getNormalImage();
    EXPECT_EQ(text(picture, CMenuCoachBoard::kTagName), "");
    EXPECT_EQ(text(picture, CMenuCoachBoard::kTagHint), "点击更换教练");

    // Disabling comes before the coach is set, so the head made for the new coach has to pick up
    // the grey state by itself.
    board->setEnabled(false);
    tagCOACH_INFO c = coach({});
    board->SetCoachInfo(&c);
    // The record holds the name as GBK bytes, so a match here also proves the conversion.
    EXPECT_EQ(text(picture, CMenuCoachBoard::kTagName), "教练");
    // 3 is the quality the fixture gives its coaches; the name takes that quality's colour.
    EXPECT_TRUE(
        sameColour(picture->getChildByTag(CMenuCoachBoard::kTagName)->getColor(), Coach::getColor(3)));
    EXPECT_FALSE(picture->getChildByTag(CMenuCoachBoard::kTagHint)->isVisible());
    EXPECT_TRUE(sameColour(picture->getChildByTag(CMenuCoachBoard::kTagHead)->getColor(),
                           eng::Color3B(128, 128, 128)));
    // The board itself keeps its colour: only the head shows the state.
    EXPECT_TRUE(sameColour(board->getColor(), eng::Color3B(255, 255, 255)));

    board->setEnabled(true);
    EXPECT_TRUE(picture->getChildByTag(CMenuCoachBoard::kTagHint)->isVisible());
    EXPECT_TRUE(sameColour(picture->getChildByTag(CMenuCoachBoard::kTagHead)->getColor(),
                           eng::Color3B(255, 255, 255)));
}

TEST_F(CoachWidgets, TalentButtonIconOnlyForARealTalentAndFlashOnce) {
    Listener l;
    CMenuTalent* empty = CMenuTalent::create(nullptr, &l, menu_selector(Listener::onDown));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getNormalImage()->getChildByTag(CMenuTalent::kTagIcon), nullptr);
    EXPECT_EQ(empty->GetTalentInfo()->ID, 0);

    // The last argument is the star count, read back below.
    CTalentInfo* info = ConvertTalentInfo(coachtest::kEveryMode, 1, 3);
    CMenuTalent* item = CMenuTalent::create(info, &l, menu_selector(Listener::onDown));
    ASSERT_NE(item, nullptr);
    EXPECT_NE(item->getNormalImage()->getChildByTag(CMenuTalent::kTagIcon), nullptr);
    EXPECT_NE(item->GetTalentInfo(), info);  // its own copy
    EXPECT_EQ(item->GetTalentInfo()->Star, 3);

    item->SetTalentFlash(true);
    item->SetTalentFlash(true);
    ASSERT_TRUE(item->IsTalentFlash());
    // One running action after two calls shows that the second did not stack another flash on the
    // first.
    EXPECT_EQ(item->getChildByTag(CMenuTalent::kTagFlash)->numberOfRunningActions(), 1u);
    item->SetTalentFlash(false);
    EXPECT_FALSE(item->IsTalentFlash());

    // Null clears a button already in use: the talent id returns to 0 and the old icon has to go.
    item->SetTalentInfo(nullptr);
    EXPECT_EQ(item->GetTalentInfo()->ID, 0);
    EXPECT_EQ(item->getNormalImage()->getChildByTag(CMenuTalent::kTagIcon), nullptr);
}

TEST_F(CoachWidgets, CoachTipOfAnEmptyRecordShowsDashesAndNoTalents) {
    CSprCoachTip* tip = CSprCoachTip::create(nullptr, GAME_TYPE_CB, true);
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->getContentSize().width, 464);
    EXPECT_EQ(tip->getContentSize().height, 180);
    EXPECT_EQ(text(tip, CSprCoachTip::kTagName), "--");
    EXPECT_EQ(text(tip, CSprCoachTip::kTagRecover), "运气回复 --");
    EXPECT_EQ(text(tip, CSprCoachTip::kTagDouble), "运气翻倍 --");
    EXPECT_EQ(text(tip, CSprCoachTip::kTagRecoverBonus), "");
    // With no record, a slot gets neither frame nor icon, not even an empty one.
    for (int slot = 0; slot < CSprCoachTip::kSlots; ++slot) {
        EXPECT_EQ(tip->getChildByTag(CSprCoachTip::kTagTalentFrame0 + slot), nullptr);
        EXPECT_EQ(tip->getChildByTag(CSprCoachTip::kTagTalentIcon0 + slot), nullptr);
    }
    // The last argument decides the height: 180 with true, as above, and 170 with false.
    EXPECT_EQ(CSprCoachTip::create(nullptr, GAME_TYPE_CB, false)->getContentSize().height, 170);
}

TEST_F(CoachWidgets, CoachTipFiguresAndTalentsJudgedForTheMode) {
    // The order matters: slot 0 holds the one talent that does not count in GAME_TYPE_CB, so it
    // alone is expected grey.
    tagCOACH_INFO c = coach({coachtest::kChallengeOnly, coachtest::kVersusOnly, coachtest::kEveryMode});
    CSprCoachTip* tip = CSprCoachTip::create(&c, GAME_TYPE_CB, true);
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(text(tip, CSprCoachTip::kTagName), "教练");
    EXPECT_EQ(text(tip, CSprCoachTip::kTagQuality), Coach::getQualityName(3)->getString() + "·稀有");
    // Base and quality are added up, 5 + 2 = 7, while the power part stands apart as (+3). The
    // doubling figure is 10 + 5 = 15%, and its bonus stays empty because the fixture leaves
    // PowerRpDouble at 0.
    EXPECT_EQ(text(tip, CSprCoachTip::kTagRecover), "运气回复 7");
    EXPECT_EQ(text(tip, CSprCoachTip::kTagRecoverBonus), "(+3)");
    EXPECT_EQ(text(tip, CSprCoachTip::kTagDouble), "运气翻倍 15%");
    EXPECT_EQ(text(tip, CSprCoachTip::kTagDoubleBonus), "");
    eng::Node* recover = tip->getChildByTag(CSprCoachTip::kTagRecover);
    // The bonus is placed from the measured width of the text before it, 5 points on, so it
    // follows when the figure gets longer.
    EXPECT_FLOAT_EQ(tip->getChildByTag(CSprCoachTip::kTagRecoverBonus)->getPositionX(),
                    recover->getPositionX() + recover->getContentSize().width + 5);

    const eng::Color3B grey(100, 100, 100), white(255, 255, 255);
    struct Slot {
        int slot;
        float x;
        bool dim;
    } slots[] = {{0, 42, true}, {1, 105, false}, {2, 168, false}};
    for (const Slot& s : slots) {
        SCOPED_TRACE(s.slot);
        eng::Node* icon = tip->getChildByTag(CSprCoachTip::kTagTalentIcon0 + s.slot);
        ASSERT_NE(icon, nullptr);
        EXPECT_FLOAT_EQ(icon->getPositionX(), s.x);
        // Measured down from the top edge of the 180 high tip.
        EXPECT_FLOAT_EQ(icon->getPositionY(), 180 - 132);
        EXPECT_FLOAT_EQ(icon->getScale(), 0.55f);
        EXPECT_TRUE(sameColour(icon->getColor(), s.dim ? grey : white));
    }

    // The league's ranking reuses the tip: talents are judged for the league, lower down.
    tagCOACH_INFO other = coach({coachtest::kVersusOnly}, 12);
    // A power part for doubling was missing before, so the bonus label has to go from empty to
    // (+4%).
    other.PowerRpDouble = 4;
    tip->UpdateCoachInfo(&other);
    EXPECT_EQ(text(tip, CSprCoachTip::kTagDoubleBonus), "(+4%)");
    // This coach has one talent, so the icons of the previous coach's other slots must be gone.
    EXPECT_EQ(tip->getChildByTag(CSprCoachTip::kTagTalentIcon0 + 1), nullptr);
    eng::Node* icon = tip->getChildByTag(CSprCoachTip::kTagTalentIcon0);
    ASSERT_NE(icon, nullptr);
    EXPECT_FLOAT_EQ(icon->getPositionY(), 180 - 142);
    // The versus talent was lit in GAME_TYPE_CB above and is grey here, which shows that the
    // update changed the mode it is judged by.
    EXPECT_TRUE(sameColour(icon->getColor(), grey));
}

TEST_F(CoachWidgets, TalentTipGreysATalentThatDoesNotCountInTheMode) {
    CTalentInfo* info = ConvertTalentInfo(coachtest::kChallengeOnly, 1, 2);
    // The name goes from blue to grey and the detail from white to dim when the talent does not
    // count.
    const eng::Color3B blue(0, 222, 255), grey(100, 100, 100), white(255, 255, 255), dim(12, 100, 0);
    struct Case {
        // GAME_TYPE_NONE names no mode to judge by, so nothing is greyed there.
        enGAME_TYPE type;
        bool greyed;
    } cases[] = {{GAME_TYPE_CB, true}, {GAME_TYPE_NONE, false}, {GAME_TYPE_TZ, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        CSprTalentTip* tip = CSprTalentTip::create(info, c.type, true);
        ASSERT_NE(tip, nullptr);
        EXPECT_EQ(text(tip, CSprTalentTip::kTagName), "挑战");
        EXPECT_TRUE(
            sameColour(tip->getChildByTag(CSprTalentTip::kTagName)->getColor(), c.greyed ? grey : blue));
        // Two stars pick the second entry of the catalogue's 10 to 50, and 20 replaces {X} in the
        // detail text.
        EXPECT_EQ(text(tip, CSprTalentTip::kTagDetail), "出牌后运气+20");
        EXPECT_TRUE(
            sameColour(tip->getChildByTag(CSprTalentTip::kTagDetail)->getColor(), c.greyed ? dim : white));
        eng::Node* mark = tip->getChildByTag(CSprTalentTip::kTagInvalid);
        // The mark is checked both ways: it must be there for a greyed talent and must not exist
        // otherwise.
        if (c.greyed) {
            ASSERT_NE(mark, nullptr);
            EXPECT_EQ(text(tip, CSprTalentTip::kTagInvalid), "无效");
            EXPECT_TRUE(sameColour(mark->getColor(), eng::Color3B(255, 0, 0)));
            EXPECT_FLOAT_EQ(mark->getRotation(), 45);
        } else {
            EXPECT_EQ(mark, nullptr);
        }
        auto* stars = dynamic_cast<StarLabel*>(tip->getChildByTag(CSprTalentTip::kTagStars));
        ASSERT_NE(stars, nullptr);
        EXPECT_EQ(stars->getCount(), 2);
    }
    // Without a talent the tip is still made, and its back stays a child that is merely hidden.
    CSprTalentTip* bare = CSprTalentTip::create(nullptr, GAME_TYPE_CB, false);
    ASSERT_NE(bare, nullptr);
    EXPECT_FALSE(bare->getChildByTag(CSprTalentTip::kTagBack)->isVisible());
}

}  // namespace
