// The Versus rest board's shared pieces: the veil, the tip, the figure rows and the button row.
#include "game/modes/cb/table/RestBoard.h"

#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "engine/text/LabelTTF.h"
#include "game/table/effects/CGameTipAni.h"
#include "game/ui/CMenuLayer.h"
#include "game/ui/widgets/MyMenuItemSprite.h"
#include "game/ui/widgets/VisibleRect.h"

namespace GameCB {
namespace rest {

namespace {

// Builds the common parts of a rest board as children of the node the caller passes in. Nothing is
// remembered here: figures and buttons are reached later through the tags the caller chose.
// Positions are worked out from the caller's anchor point, so one board can be moved as a whole.
const eng::Color3B kWhite(255, 255, 255);
const eng::Color3B kYellow(244, 245, 5);

}  // namespace

void AddDimmer(eng::Node* parent, int alpha) {
    const eng::Size size = VisibleRect::getVisibleRect().size;
    eng::LayerColor* dim = eng::LayerColor::create(eng::Color4B(0, 0, 0, alpha), size.width, size.height);
    // The visible area need not start at the origin, so the veil is placed at its corner as well
    // as sized to it.
    dim->setPosition(VisibleRect::leftBottom());
    parent->addChild(dim, -1);
}

void AddRestingTip(eng::Node* parent, const eng::Point& at) {
    // Without an animation the board simply goes without its tip.
    if (CGameTipAni* tip =
            CGameTipAni::create("g_tipani_xiuxiz_0", "g_tipani_xiuxiz_dian", 1, 3, 0.15f, 20)) {
        tip->setAnchorPoint(eng::Point(0.5f, 0.5f));
        tip->setPosition(at);
        parent->addChild(tip, 2);
    }
}

eng::LabelTTF* AddFigureRow(eng::Node* parent, const char* caption, const eng::Point& at, float captionX,
                            float valueX, float dy, int font, int valueTag) {
    eng::LabelTTF* label = eng::LabelTTF::create(caption, "Arial", font);
    label->setColor(kWhite);
    // Anchored at its right edge, the caption grows leftwards, and the value below grows
    // rightwards. With at.x 640 and offsets 40 and 45, they meet around a gap from 680 to 685
    // whatever their lengths.
    label->setAnchorPoint(eng::Point(1, 0.5f));
    label->setPosition(at + eng::Point(captionX, dy));
    parent->addChild(label);
    eng::LabelTTF* value = eng::LabelTTF::create("", "Arial", font);
    value->setColor(kYellow);
    value->setAnchorPoint(eng::Point(0, 0.5f));
    value->setPosition(at + eng::Point(valueX, dy));
    parent->addChild(value, 0, valueTag);
    return value;
}

void AddLeaveHealContinue(CMenuLayer* layer, float centreX, float top, float gap, const ButtonRow& row) {
    const struct {
        const char* normal;
        const char* pressed;
        float dx;
        eng::SEL_MenuHandler selector;
        int tag;
    } buttons[] = {
        {"g_game_result_btn_leave0.png", "g_game_result_btn_leave1.png", -gap, row.leave, row.leaveTag},
        {"g_game_result_btn_heal0.png", "g_game_result_btn_heal1.png", 0, row.heal, row.healTag},
        {"g_game_result_btn_continue0.png", "g_game_result_btn_continue1.png", gap, row.next, row.nextTag}};
    for (const auto& b : buttons) {
        // The layer is passed as target with each selector, so the selectors in the row must be
        // methods of that layer's class.
        MyMenuItemSprite* item = MyMenuItemSprite::create(
            eng::Sprite::createWithSpriteFrameNameOrEmpty(b.normal),
            eng::Sprite::createWithSpriteFrameNameOrEmpty(b.pressed), nullptr, layer, b.selector);
        // The top-centre anchor makes top the buttons' upper edge; centreX 640 and gap 250 put
        // them at 390, 640 and 890.
        item->setAnchorPoint(eng::Point(0.5f, 1));
        item->setPosition(eng::Point(centreX + b.dx, top));
        layer->AddMenuItem(item, 0, b.tag);
    }
}

}  // namespace rest
}  // namespace GameCB
