// The code dialog.
#include "game/lobby/help/CodeLayer.h"

// Shows two still pictures, the code left of the base dialog's frame position and its tip to the
// right, both added to the layer itself. A failed base init makes create return null; otherwise
// the layer comes back autoreleased.
CodeLayer* CodeLayer::create() {
    auto* layer = new CodeLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool CodeLayer::init() {
    if (!CDlgBaseDialog::init(2, false, nullptr)) return false;
    const eng::Point at = GetFrame()->getPosition();
    eng::Sprite* picture = eng::Sprite::createWithSpriteFrameNameOrEmpty("frame_code.png");
    picture->setPosition(at + eng::Point(-140, -5));
    addChild(picture, 0, kTagPicture);
    eng::Sprite* tip = eng::Sprite::createWithSpriteFrameNameOrEmpty("frame_codetip.png");
    tip->setPosition(at + eng::Point(220, 0));
    addChild(tip, 0, kTagTip);
    return true;
}
