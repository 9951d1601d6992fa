// The table's auto-play button: a picture button whose disabled picture greys the caption.
#pragma once

#include "engine/scene/Sprite.h"
#include "game/ui/widgets/MyMenuItemSprite.h"

// Kept inline: the button is nothing but its two pictures.
class CMenuComputer : public MyMenuItemSprite {
public:
    static CMenuComputer* create(eng::Ref* target, eng::SEL_MenuHandler selector) {
        CMenuComputer* item = new CMenuComputer();
        if (!item->init(target, selector)) {
            delete item;
            return nullptr;
        }
        item->autorelease();
        return item;
    }

    // No pressed picture: the button darkens itself while held.
    virtual bool init(eng::Ref* target, eng::SEL_MenuHandler selector) {
        return MyMenuItemSprite::init(
            eng::Sprite::createWithSpriteFrameNameOrEmpty("g_game_btn_tg0.png"), nullptr,
            eng::Sprite::createWithSpriteFrameNameOrEmpty("g_game_btn_tg1.png"), target, selector, nullptr);
    }

    using MyMenuItemSprite::init;

protected:
    CMenuComputer() = default;
};
