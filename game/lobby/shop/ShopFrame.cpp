// The shop screens' frame.
#include "game/lobby/shop/ShopFrame.h"

#include "engine/scene/Sprite.h"
#include "game/ui/CMenuLayer.h"
#include "game/ui/widgets/MyMenuItemSprite.h"
#include "game/ui/widgets/RectLayer.h"
#include "game/ui/widgets/VisibleRect.h"

namespace shopframe {

namespace {
// The backdrop leaves a margin of the blue ground on the sides and spans the height between the bars.
constexpr float kBackdropSideMargin = 20;
// Taken off the height as a whole, not at each end.
constexpr float kBackdropHeightMargin = 80;
// Shifts the backdrop below the screen's centre. With a visible height of 720 it is 640 high and
// centred at 340, so it leaves 20 below and 60 above for the top band.
constexpr float kBackdropDrop = 20;
}  // namespace

// Layers are ordered by z: ground -2, backdrop -1, band and heading 0, back button 1. A ground,
// backdrop or button that cannot be made is left out and the rest is still built.
void build(CMenuLayer* layer, const char* title, eng::Ref* target, eng::SEL_MenuHandler onClose) {
    const eng::Rect visible = VisibleRect::getVisibleRect();
    if (eng::LayerColor* ground = eng::LayerColor::create(eng::Color4B(49, 105, 169, 255))) {
        ground->setContentSize(visible.size);
        ground->setPosition(visible.origin);
        layer->addChild(ground, -2, kTagBackground);
    }
    const eng::Size box(visible.size.width - kBackdropSideMargin,
                        visible.size.height - kBackdropHeightMargin);
    if (RectLayer* backdrop = RectLayer::create(box.width, box.height, 2, eng::Color4B(0, 0, 0, 80),
                                                eng::Color4B(0, 0, 0, 0))) {
        const eng::Point centre = VisibleRect::center();
        // The position given is the backdrop's lower-left corner, hence half its size is taken
        // from the centre.
        backdrop->setPosition(centre.x - box.width / 2, centre.y - kBackdropDrop - box.height / 2);
        layer->addChild(backdrop, -1, kTagBackdrop);
    }
    eng::Sprite* top = eng::Sprite::createWithSpriteFrameNameOrEmpty("all_top.png");
    top->setAnchorPoint(eng::Point(0.5f, 1));
    top->setPosition(VisibleRect::top());
    layer->addChild(top, 0, kTagTop);
    eng::Sprite* heading = eng::Sprite::createWithSpriteFrameNameOrEmpty(title);
    // The heading hangs from its top edge, like the band, and shares the band's z, so it has to be
    // added after it to be drawn over it.
    heading->setAnchorPoint(eng::Point(0.5f, 1));
    heading->setPosition(VisibleRect::top() + eng::Point(0, -12));
    layer->addChild(heading, 0, kTagTitle);
    if (MyMenuItemSprite* back =
            MyMenuItemSprite::create(eng::Sprite::createWithSpriteFrameNameOrEmpty("all_back_0.png"), nullptr,
                                     nullptr, target, onClose)) {
        back->setAnchorPoint(eng::Point(1, 1));
        back->setPosition(VisibleRect::rightTop() + eng::Point(-20, -15));
        layer->AddMenuItem(back, 1, kTagClose);
    }
}

}  // namespace shopframe
