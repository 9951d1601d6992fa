// Small reward badges, their grid, and the plain titled button of the screens.
#include "game/platform/RewardInfo.h"

#include <string>

#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/text/LabelBMFont.h"
#include "engine/text/LabelTTF.h"

namespace {

// Builds ready-made nodes for the screens. CreateRewardInfos counts the kinds to show, sizes a
// grid for them and fills its cells with badges from CreateRewardInfo. The position in this array
// is the reward kind, so its order must match the order of the counts passed in.
const char* const kIcons[8] = {"all_diamond.png", "all_medal.png", "all_gold.png",  "all_exp.png",
                               "all_telefee.png", "all_coach.png", "all_worth.png", "all_point.png"};
// The index of "all_coach.png" in kIcons.
constexpr int kCoach = 5;

}  // namespace

eng::Node* CreateRewardInfo(int kind, int count) {
    eng::Node* node = eng::Node::create();
    node->setCascadeColorEnabled(true);
    node->setCascadeOpacityEnabled(true);
    // An unknown kind leaves before the size and anchor are set.
    if (kind < 0 || kind >= 8) return node;
    eng::Sprite* icon = eng::Sprite::createWithSpriteFrameNameOrEmpty(kIcons[kind]);
    icon->setAnchorPoint(eng::Point(0, 0.5f));
    icon->setPosition(0, 22);
    node->addChild(icon);
    const float iconWidth = icon->getContentSize().width;
    const std::string text = " X " + std::to_string(kind == kCoach ? 1 : count);
    float labelWidth = 0;
    // Without a label the badge is still returned, only as wide as its icon.
    if (eng::LabelBMFont* label = eng::LabelBMFont::create(text, "fonts/all_n1.fnt")) {
        label->setScale(0.65f);
        label->setAnchorPoint(eng::Point(0, 0.5f));
        label->setPosition(iconWidth, 22);
        node->addChild(label);
        // The width is cut to whole points, so 57.8 counts as 57.
        labelWidth = static_cast<float>(static_cast<int>(label->getContentSize().width));
    }
    node->setContentSize(eng::Size(iconWidth + labelWidth, 44));
    node->setAnchorPoint(eng::Point(0, 0.5f));
    return node;
}

eng::Node* CreateRewardInfos(const int counts[8], const eng::Point& cell, int columns, eng::Node* coachItem) {
    eng::Node* node = eng::Node::create();
    // Keeps the divisions by columns below from dividing by zero.
    if (columns < 1) columns = 1;
    int shown = 0;
    for (int k = 0; k < 8; ++k) shown += counts && counts[k] > 0 ? 1 : 0;
    // Rounds up: five badges in three columns need (5 + 2) / 3 = 2 rows.
    const int rows = (shown + columns - 1) / columns;
    const float height = rows * cell.y;
    int i = 0;
    int widest = 0;
    for (int k = 0; counts && k < 8; ++k) {
        if (counts[k] <= 0) continue;
        const int column = i % columns;
        const int row = i / columns;
        // Rows fill from the top down. With two rows of height 50 the centres lie at 75 and 25.
        const eng::Point at(column * cell.x, height - cell.y * 0.5f - cell.y * row);
        // The coach item uses up a cell like a badge does, and its position is in this grid's
        // coordinates.
        if (k == kCoach && coachItem) {
            coachItem->setScale(0.5f);
            coachItem->setAnchorPoint(eng::Point(0, 0.5f));
            coachItem->setPosition(at);
        } else {
            eng::Node* badge = CreateRewardInfo(k, counts[k]);
            badge->setPosition(at);
            node->addChild(badge);
        }
        // The right edge of the cell just filled. The widest one becomes the grid's width, so
        // unused columns add nothing.
        const int width = static_cast<int>((column + 1) * cell.x);
        if (width > widest) widest = width;
        ++i;
    }
    node->setContentSize(eng::Size(static_cast<float>(widest), height));
    node->setAnchorPoint(eng::Point(0, 0.5f));
    return node;
}

eng::ControlButton* standardButtonWithTitle(const char* normalFrame, const char* highlightedFrame,
                                            const char* title, eng::Ref* target,
                                            eng::SEL_CCControlHandler action, unsigned int events) {
    eng::Scale9Sprite* normal = eng::Scale9Sprite::createWithSpriteFrameName(normalFrame ? normalFrame : "");
    // There is no button without its normal background, so callers must be ready for null. A
    // missing highlighted frame, in contrast, is just left out.
    if (!normal) return nullptr;
    eng::ControlButton* button = eng::ControlButton::create(normal);
    if (!button) return nullptr;
    if (highlightedFrame) {
        if (eng::Scale9Sprite* lit = eng::Scale9Sprite::createWithSpriteFrameName(highlightedFrame)) {
            button->setBackgroundSpriteForState(lit, eng::kControlStateHighlighted);
        }
    }
    button->setAdjustBackgroundImage(false);
    if (target && action) button->addTargetWithActionForControlEvents(target, action, events);
    if (title && *title) {
        eng::LabelTTF* caption = eng::LabelTTF::create(title, "Arial", 32);
        caption->setColor(eng::Color3B(230, 255, 192));
        // The caption is placed from the size the button has at this moment.
        const eng::Size size = button->getContentSize();
        caption->setPosition(size.width / 2, size.height / 2 + 3);
        button->addChild(caption);
    }
    return button;
}
