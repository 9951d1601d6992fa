// The reward pop-up.
#include "game/ui/AwardReceiveSprite.h"

#include <string>

#include "engine/text/LabelTTF.h"
#include "game/ui/SceneExtras.h"

// Lays out a reward as a row that starts at the sprite's origin: an optional "+amount" label, then
// an icon where the label ends. create passes kind and value to init, which treats a coach apart,
// since its value is three packed numbers and not an amount.
AwardReceiveSprite* AwardReceiveSprite::create(int kind, int value) {
    AwardReceiveSprite* s = new AwardReceiveSprite();
    if (!s->init(kind, value)) {
        delete s;
        return nullptr;
    }
    s->autorelease();
    return s;
}

bool AwardReceiveSprite::init(int kind, int value) {
    if (!eng::Sprite::init()) return false;
    static const char* const kIcons[] = {"all_diamond.png", "all_medal.png", "all_gold.png", "all_worth.png",
                                         "all_exp.png"};
    eng::Node* icon = nullptr;
    float x = 0;
    if (kind == 6) {
        // The value 1234 gives avatar 12, quality 3 and rarity 4, so quality and rarity must each
        // stay within 0 to 9.
        icon = ui::sceneExtras().coachAvatar(value / 100, value / 10 % 10, value % 10);
        if (icon) icon->setScale(0.5f);
    } else if (kind >= 1 && kind <= 5) {
        icon = eng::Sprite::createWithSpriteFrameNameOrEmpty(kIcons[kind - 1]);
        if (eng::LabelTTF* label = eng::LabelTTF::create("+" + std::to_string(value), "Arial", 30)) {
            label->setColor(eng::Color3B(244, 245, 5));
            label->setAnchorPoint(eng::Point(0, 0.5f));
            label->setPosition(0, 0);
            addChild(label, 1);
            x = label->getContentSize().width;
        }
    }
    // An unknown kind or a missing avatar gets an empty node, so the layout below has an icon to
    // work with and the sprite is still made.
    if (!icon) icon = eng::Node::create();
    icon->setAnchorPoint(eng::Point(0, 0.5f));
    icon->setPosition(x, 0);
    addChild(icon, 1);
    setContentSize(eng::Size(x + icon->getContentSize().width + 30, 50));
    return true;
}
