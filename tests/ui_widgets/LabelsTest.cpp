// Labels and numbers: glyph strips, comma numbers, the coloured text block against the real
// font, stars and the visible rectangle.
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "engine/text/LabelTTF.h"
#include "game/platform/Charset.h"
#include "game/ui/widgets/CRichColorLabel.h"
#include "game/ui/widgets/CSprNumber.h"
#include "game/ui/widgets/NumberAnimation.h"
#include "game/ui/widgets/NumberLabel.h"
#include "game/ui/widgets/RectLayer.h"
#include "game/ui/widgets/StarLabel.h"
#include "game/ui/widgets/VisibleRect.h"
#include "tests/ui_widgets/WidgetFixture.h"

namespace widgettest {
namespace {

// Checks number, text and shape widgets by reading the nodes they build: child counts, positions,
// texture rectangles and strings. Expected sizes are mostly taken from the same sprite frames and
// font the widgets use, so a change of art does not by itself break them. Plain layout is checked
// without a scene; the rectangle layer and the rolling numbers are put under a running root, and
// the rolling ones are stepped in frames of 0.02 s. VisibleRect and the sprite frame cache are
// shared state, which is why one is reset and the other is changed only after a widget has been
// created.
class Labels : public WidgetFixture {
protected:
    void TearDown() override {
        // VisibleRect is reached through static calls, so values worked out for one frame size
        // could carry over into the next test.
        VisibleRect::reset();
        WidgetFixture::TearDown();
    }
};

// Gives null for an index past the end and for a child that is not a sprite. Callers use the
// result at once, so they assert the child count first.
eng::Sprite* glyphAt(eng::Node* n, std::size_t i) {
    return i < n->getChildren().size() ? dynamic_cast<eng::Sprite*>(n->getChildren()[i]) : nullptr;
}

TEST_F(Labels, SprNumberLeavesSpacesAndUnknownCellsEmpty) {
    // "all_wealth_num.png" holds 0-9 + - in 12 cells of 22 points.
    CSprNumber* n = CSprNumber::createWithSpriteFrameName("all_wealth_num.png", 12);
    ASSERT_NE(n, nullptr);
    eng::Rect strip = eng::Sprite::createWithSpriteFrameName("all_wealth_num.png")->getTextureRect();
    float cell = strip.size.width / 12;
    // The space takes a cell but gets no sprite: the text is three cells wide with two children,
    // and "2" stands at 2 * 22 = 44.
    n->SetNumber("1 2");
    EXPECT_EQ(n->getContentSize(), eng::Size(3 * cell, strip.size.height));
    ASSERT_EQ(n->getChildrenCount(), 2u);
    EXPECT_EQ(glyphAt(n, 0)->getPosition(), eng::Point(0, 0));
    // A digit's picture starts at its own value times the cell width, counted from the strip's
    // place in the sheet and not from the sheet's edge.
    EXPECT_FLOAT_EQ(glyphAt(n, 0)->getTextureRect().origin.x, strip.origin.x + cell);
    EXPECT_FLOAT_EQ(glyphAt(n, 0)->getTextureRect().size.width, cell);
    EXPECT_EQ(glyphAt(n, 1)->getPosition(), eng::Point(2 * cell, 0));
    EXPECT_FLOAT_EQ(glyphAt(n, 1)->getTextureRect().origin.x, strip.origin.x + 2 * cell);

    // With only ten cells the signs have nowhere to come from.
    CSprNumber* digits = CSprNumber::createWithSpriteFrameName("all_wealth_num.png", 10);
    digits->SetNumber("+5-");
    EXPECT_EQ(digits->getChildrenCount(), 1u);
    // The two signs are not drawn but still take their width, so the text measures three cells
    // with a single child.
    EXPECT_FLOAT_EQ(digits->getContentSize().width, 3 * strip.size.width / 10);
}

TEST_F(Labels, SprNumberSignAndReadBack) {
    CSprNumber* n = CSprNumber::createWithSpriteFrameName("all_wealth_num.png", 12);
    // The flag asks for a plus sign on positive values. Zero gets no sign even with it, and a
    // negative value keeps its minus.
    n->SetNumber(25, true);
    // GetNumber writes the shown text into this buffer, hence the size taken from the class. Null
    // is accepted when only the value is wanted, as with -7 below.
    char text[CSprNumber::kTextLimit];
    EXPECT_EQ(n->GetNumber(text), 25);
    EXPECT_STREQ(text, "+25");
    n->SetNumber(0, true);
    EXPECT_EQ(n->GetText(), "0");
    n->SetNumber(-7, true);
    EXPECT_EQ(n->GetNumber(nullptr), -7);
    EXPECT_EQ(CSprNumber::createWithSpriteFrameName("no_such_strip.png", 12), nullptr);
}

// Anything below zero is shown as "0". The case 1005 guards the padding inside a group: the
// remainder 5 has to come out as "005", or the text would read "1,5".
TEST(NumberText, CommasGroupThreeDigitsFromTheRight) {
    struct {
        long long value;
        const char* shown;
    } cases[] = {{0, "0"},
                 {-5, "0"},
                 {999, "999"},
                 {1000, "1,000"},
                 {1005, "1,005"},
                 {1000000, "1,000,000"},
                 {2147483647, "2,147,483,647"}};
    // The value is streamed into the message because the line is the same for every case and would
    // not tell which one failed.
    for (const auto& c : cases) EXPECT_EQ(NumberLabel::withCommas(c.value), c.shown) << c.value;
}

TEST_F(Labels, NumberLabelLaysGlyphsEndToEnd) {
    NumberLabel* n = NumberLabel::create("number.plist", "number.pvr.ccz", "n1_");
    ASSERT_NE(n, nullptr);
    n->setNumber2(1005);
    EXPECT_EQ(n->getString(), "1,005");
    eng::Size digit = eng::Sprite::createWithSpriteFrameName("n1_0.png")->getContentSize();
    // A glyph's frame name is the prefix, the character itself and ".png", so even the comma has a
    // frame named after it.
    eng::Size comma = eng::Sprite::createWithSpriteFrameName("n1_,.png")->getContentSize();
    EXPECT_EQ(n->getContentSize(), eng::Size(4 * digit.width + comma.width, digit.height));
    ASSERT_EQ(n->getBatch()->getChildrenCount(), 5u);
    // Child 2 is the first zero of "1,005"; it begins where the "1" and the comma before it end.
    EXPECT_EQ(n->getBatch()->getChildren()[2]->getPosition(), eng::Point(digit.width + comma.width, 0));
}

TEST_F(Labels, ChatMarkupGivesWhiteRedWhiteOnOneLine) {
    CRichColorLabel* label = CRichColorLabel::create("Arial", 26);
    std::string markup = "ab<font color='#ff0000'>cd</font>ef";
    label->ConvertChatInfo(markup.c_str());
    ASSERT_EQ(label->getChildrenCount(), 3u);
    eng::Color3B want[] = {eng::Color3B(255, 255, 255), eng::Color3B(255, 0, 0), eng::Color3B(255, 255, 255)};
    float x = 0;
    // Each piece must start exactly where the previous one ended, so x adds up the unrounded
    // widths.
    for (int i = 0; i < 3; ++i) {
        eng::Node* piece = label->getChildren()[i];
        EXPECT_EQ(piece->getColor(), want[i]) << i;
        EXPECT_FLOAT_EQ(piece->getPositionY(), 0);
        EXPECT_FLOAT_EQ(piece->getPositionX(), x);
        x += piece->getContentSize().width;
    }
    EXPECT_FLOAT_EQ(label->getContentSize().width, static_cast<int>(x));
    // The widths are added first and cut to whole points once. Three pieces of 20.6 give 61.8 and
    // so 61, while cutting each one first would give 60.
    EXPECT_FLOAT_EQ(label->getContentSize().width, static_cast<int>(eng::LabelTTF::measureWidth("ab", 26) +
                                                                    eng::LabelTTF::measureWidth("cd", 26) +
                                                                    eng::LabelTTF::measureWidth("ef", 26)));
}

TEST_F(Labels, MalformedColourMakesTheWholeTextPlain) {
    CRichColorLabel* label = CRichColorLabel::create("Arial", 26);
    // Four hex digits are not a colour, so no tag is taken out: the label shows the markup itself,
    // tags included, as one white piece.
    std::string markup = "<font color='#ff00'>cd</font>";
    label->ConvertChatInfo(markup.c_str());
    ASSERT_EQ(label->getChildrenCount(), 1u);
    auto* text = dynamic_cast<eng::LabelTTF*>(label->getChildren()[0]);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), markup);
    EXPECT_EQ(text->getColor(), eng::Color3B(255, 255, 255));
}

TEST_F(Labels, ChatMarkupConvertsGbkPieces) {
    CRichColorLabel* label = CRichColorLabel::create("Arial", 26);
    // The label takes its chat text in GBK and its pieces hold converted text, so the piece below
    // equals the literal written here.
    std::string gbk = Charset::convertText(0, "<font color='#00ff00'>恭喜</font>", 1000);
    label->ConvertChatInfo(gbk.c_str());
    ASSERT_EQ(label->getChildrenCount(), 1u);
    EXPECT_EQ(dynamic_cast<eng::LabelTTF*>(label->getChildren()[0])->getString(), "恭喜");
    EXPECT_EQ(label->getChildren()[0]->getColor(), eng::Color3B(0, 255, 0));
}

TEST(ChatColor, SixHexDigitsOrWhite) {
    EXPECT_EQ(CRichColorLabel::ConvertChatColor("ff8000"), eng::Color3B(255, 128, 0));
    EXPECT_EQ(CRichColorLabel::ConvertChatColor("FF8000"), eng::Color3B(255, 128, 0));
    EXPECT_EQ(CRichColorLabel::ConvertChatColor("f80"), eng::Color3B(255, 255, 255));
    EXPECT_EQ(CRichColorLabel::ConvertChatColor(nullptr), eng::Color3B(255, 255, 255));
    // With the right length, a pair that is not hex counts as 0 for its own channel and the others
    // are kept. Only a wrong length or null falls back to white.
    EXPECT_EQ(CRichColorLabel::ConvertChatColor("zz8000"), eng::Color3B(0, 128, 0));
}

TEST_F(Labels, SecondLineGoesBelowTheFirst) {
    CRichColorLabel* label = CRichColorLabel::create("Arial", 30);
    // The newline at the end opens no third line, neither as a child nor in the height.
    label->AddString("first line\nsecond\n", eng::Color3B(255, 255, 255), 0);
    ASSERT_EQ(label->getChildrenCount(), 2u);
    eng::Node* first = label->getChildren()[0];
    eng::Node* second = label->getChildren()[1];
    EXPECT_FLOAT_EQ(second->getPositionY(), 0);
    // Positions count up from the last line, which stays at 0, so adding lines raises the earlier
    // ones: one line of size 30 is 30 * 1.3 = 39 points.
    EXPECT_FLOAT_EQ(first->getPositionY(), 30 * 1.3f);
    EXPECT_FLOAT_EQ(label->getContentSize().height, first->getContentSize().height + 30 * 1.3f);
    // The width is that of the widest line, cut to whole points.
    EXPECT_FLOAT_EQ(label->getContentSize().width,
                    static_cast<int>(eng::LabelTTF::measureWidth("first line", 30)));
    // An empty middle line still takes a line.
    CRichColorLabel* gap = CRichColorLabel::create("Arial", 20);
    gap->AddString("a\n\nb", eng::Color3B(1, 2, 3), 0);
    ASSERT_EQ(gap->getChildrenCount(), 2u);
    // "a" is two lines above "b", 2 * 20 * 1.3 = 52 points, though the line between them has no
    // child.
    EXPECT_FLOAT_EQ(gap->getChildren()[0]->getPositionY(), 2 * 20 * 1.3f);
}

TEST_F(Labels, EmbeddedNodeCountsItsScale) {
    CRichColorLabel* label = CRichColorLabel::create("Arial", 24);
    eng::Sprite* icon = eng::Sprite::createWithSpriteFrameName("all_gold.png");
    icon->setScale(0.5f);
    label->AddString(icon, -14);
    eng::Size half(icon->getContentSize().width / 2, icon->getContentSize().height / 2);
    // The second argument shifts only the node. The cursor stays on the line at y 0 and moves
    // right by the scaled width.
    EXPECT_EQ(icon->getPosition(), eng::Point(0, -14));
    EXPECT_EQ(label->getCursor(), eng::Point(half.width, 0));
    // The width is kept in whole points, the height as the node gives it.
    EXPECT_EQ(label->getContentSize(), eng::Size(static_cast<int>(half.width), half.height));
    label->Reset();
    EXPECT_EQ(label->getChildrenCount(), 0u);
    EXPECT_EQ(label->getCursor(), eng::Point(0, 0));
}

TEST_F(Labels, StarsCutToTheirCount) {
    StarLabel* stars =
        StarLabel::createWithSpriteFrameName("all_talent_star_1.png", "all_talent_star_0.png", 1);
    ASSERT_NE(stars, nullptr);
    // No stars cuts the star picture to zero width, and the label's width with it, but the
    // background stays in view.
    stars->setCount(0);
    EXPECT_FLOAT_EQ(stars->getContentSize().width, 0);
    EXPECT_FLOAT_EQ(stars->getStars()->getTextureRect().size.width, 0);
    EXPECT_TRUE(stars->getBackground()->isVisible());
    stars->setCount(1);
    float star = eng::Sprite::createWithSpriteFrameName("all_talent_star_1.png")->getContentSize().width;
    EXPECT_FLOAT_EQ(stars->getContentSize().width, star);

    // In number mode the count is written as text after a single star, so seven stars take one
    // star's width plus that of "x7", and the background is hidden.
    stars->SetNumberMode(true, eng::Color3B(255, 255, 0));
    stars->setCount(7);
    ASSERT_NE(stars->getNumberLabel(), nullptr);
    EXPECT_EQ(stars->getNumberLabel()->getString(), "x7");
    EXPECT_FALSE(stars->getBackground()->isVisible());
    EXPECT_FLOAT_EQ(stars->getContentSize().width, star + stars->getNumberLabel()->getContentSize().width);
    // Leaving the mode removes the number label altogether, so a pointer to it must not be kept
    // across this call.
    stars->SetNumberMode(false, eng::Color3B());
    EXPECT_EQ(stars->getNumberLabel(), nullptr);
    EXPECT_TRUE(stars->getBackground()->isVisible());
}

TEST_F(Labels, VisibleRectOfTheFullDesignArea) {
    director->setFrameSize(1280, 720);
    // Reset after the frame size is set, so that the rectangle is worked out from the new size and
    // not from an earlier one.
    VisibleRect::reset();
    EXPECT_EQ(VisibleRect::center(), eng::Point(640, 360));
    EXPECT_EQ(VisibleRect::rightTop(), eng::Point(1280, 720));
    EXPECT_EQ(VisibleRect::left(), eng::Point(0, 360));
    EXPECT_FLOAT_EQ(VisibleRect::getScaleY(), 1);
}

TEST_F(Labels, RectLayerKeepsItsOwnSize) {
    eng::Layer* holder = runRoot(eng::Layer::create());
    RectLayer* r =
        RectLayer::create(746, 250, 1, eng::Color4B(192, 182, 167, 255), eng::Color4B(192, 182, 167, 255));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->GetSize(), eng::Size(746, 250));
    r->set(3, eng::Color4B(1, 2, 3, 4), eng::Color4B(5, 6, 7, 8));
    EXPECT_FLOAT_EQ(r->GetLineWidth(), 3);
    // The second colour given to set is the outline's; its blue part is 7, while the first colour
    // has 3.
    EXPECT_EQ(r->GetOutlineColor().b, 7);
    holder->addChild(r);
    // Nothing is compared here: the test only requires that a frame with the layer in it can be
    // drawn.
    director->drawScene();
}

TEST_F(Labels, RollingNumberRollsRightToLeftAndEndsOnItsDigits) {
    eng::Layer* holder = runRoot(eng::Layer::create());
    NumberAnimation* n = NumberAnimation::create(7, "number.plist", "number.pvr.ccz", "n1_");
    ASSERT_NE(n, nullptr);
    holder->addChild(n);
    // Taken before any number is set, when the widget is one digit wide.
    float w = n->getContentSize().width;
    n->setNumber(-302);
    // The minus sign is dropped: -302 is shown as the three digits of 302.
    EXPECT_FLOAT_EQ(n->getContentSize().width, 3 * w);
    // The last digit rolls first: three frames of 0.02 s for "2"; the "0" passes at once.
    EXPECT_EQ(n->getRollingIndex(), 2);
    steps(4, 0.02f);
    EXPECT_EQ(n->getRollingIndex(), 0);
    // The "3" at index 0 has more frames to pass than the "2" had, and six steps cover them. An
    // index of -1 means that nothing rolls any more.
    steps(6, 0.02f);
    EXPECT_EQ(n->getRollingIndex(), -1);
    eng::SpriteFrameCache* cache = eng::SpriteFrameCache::getInstance();
    const char* want[] = {"n1_3.png", "n1_0.png", "n1_2.png"};
    for (int i = 0; i < 3; ++i) {
        // Digits are tagged by place from the left, so tag 0 is the "3", although it is the last
        // to stop.
        auto* digit = dynamic_cast<eng::Sprite*>(n->getBatch()->getChildByTag(i));
        ASSERT_NE(digit, nullptr);
        EXPECT_TRUE(digit->isFrameDisplayed(cache->spriteFrameByName(want[i]))) << i;
    }
    // A prefix that matches no frames gives null instead of a widget with nothing to show.
    EXPECT_EQ(NumberAnimation::create(1, "number.plist", "number.pvr.ccz", "nothing_"), nullptr);
}

// Digits whose frames have gone (the sheet removed meanwhile) have nothing to show, and the roll still
// passes on to the next digit and ends.
TEST_F(Labels, RollingNumberWithoutItsFramesStillEnds) {
    eng::Layer* holder = runRoot(eng::Layer::create());
    NumberAnimation* n = NumberAnimation::create(7, "number.plist", "number.pvr.ccz", "n1_");
    ASSERT_NE(n, nullptr);
    holder->addChild(n);
    // The sheet has to go after create, which gives null when it finds no frames for its prefix.
    eng::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile("number.plist");
    n->setNumber(68);
    EXPECT_EQ(n->getRollingIndex(), 1);
    // Three frames are enough for both digits, as neither has pictures to roll through.
    steps(3, 0.02f);
    EXPECT_EQ(n->getRollingIndex(), -1);
}

}  // namespace
}  // namespace widgettest
