// The shared pieces of the login screens.
#include "game/lobby/LoginWidgets.h"

#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/widgets/EditBox.h"
#include "game/ui/CMenuLayer.h"
#include "game/ui/widgets/MyMenuItemSprite.h"
#include "game/ui/widgets/VisibleRect.h"

namespace loginui {

// The 15 point lift is applied once here. addBoard centres the board on this point and
// LostPwdLayer measures its title, boxes and split from it, so they stay lined up whatever the
// visible area is.
eng::Point boardCentre() {
    return VisibleRect::center() + eng::Point(0, 15);
}

eng::Scale9Sprite* addBoard(eng::Node* layer, int tag) {
    eng::Scale9Sprite* board = eng::Scale9Sprite::createWithSpriteFrameNameOrEmpty("layer_3.png");
    // Only the height is stretched; the width stays the picture's own.
    board->setContentSize(eng::Size(board->getOriginalSize().width, kBoardHeight));
    board->setPosition(boardCentre());
    layer->addChild(board, 0, tag);
    return board;
}

eng::Sprite* addTopCentred(eng::Node* layer, const char* frame, eng::Point at, int z) {
    eng::Sprite* sprite = eng::Sprite::createWithSpriteFrameNameOrEmpty(frame);
    sprite->setAnchorPoint(eng::Point(0.5f, 1));
    sprite->setPosition(at);
    layer->addChild(sprite, z);
    return sprite;
}

MyMenuItemSprite* addButton(CMenuLayer* layer, const char* frame, eng::SEL_MenuHandler handler, eng::Point at,
                            bool secondMenu) {
    MyMenuItemSprite* item = MyMenuItemSprite::create(eng::Sprite::createWithSpriteFrameNameOrEmpty(frame),
                                                      nullptr, nullptr, layer, handler);
    // Nothing has been added to the layer yet when this returns null, so a caller only has to test
    // the result.
    if (!item) return nullptr;
    item->setAnchorPoint(eng::Point(0.5f, 1));
    item->setPosition(at);
    if (secondMenu)
        layer->AddMenuItem2(item, 0, -1);
    else
        layer->AddMenuItem(item, 0, -1);
    return item;
}

MyMenuItemSprite* addCloseButton(CMenuLayer* layer, eng::SEL_MenuHandler handler, eng::Point b) {
    MyMenuItemSprite* close = addButton(layer, "all_close_0.png", handler, b + eng::Point(290, 234));
    if (!close) return nullptr;
    // Replaces the top centre anchor set by addButton, so b + (290, 234) becomes the button's top
    // left corner.
    close->setAnchorPoint(eng::Point(0, 1));
    close->setScale(1.1f);
    return close;
}

eng::EditBox* makeBox(eng::Size size, float fontSize, int maxChars, eng::EditBoxDelegate* delegate) {
    eng::EditBox* box = eng::EditBox::create(
        size, eng::Scale9Sprite::createWithSpriteFrameNameOrEmpty("login_texteditor_bg.png"));
    if (!box) return nullptr;
    box->setFont("Arial", fontSize);
    box->setMaxLength(maxChars);
    box->setReturnType(eng::KeyboardReturnType::Done);
    box->setInputMode(eng::EditBoxInputMode::SingleLine);
    box->setDelegate(delegate);
    return box;
}

eng::EditBox* addField(eng::Node* layer, const char* pictureFrame, eng::Point at, int tag, bool password,
                       eng::EditBoxDelegate* delegate, eng::Sprite** picture) {
    eng::Sprite* sprite = addTopCentred(layer, pictureFrame, at);
    if (picture) *picture = sprite;
    eng::EditBox* box = makeBox(eng::Size(380, 82), 28, kMaxBoxChars, delegate);
    // The picture is already on the layer and in *picture at this point; only the box is missing.
    // LostPwdLayer answers a null box by failing its init.
    if (!box) return nullptr;
    if (password) box->setInputFlag(eng::EditBoxInputFlag::Password);
    box->setAnchorPoint(eng::Point(0, 1));
    // The picture hangs by its top centre and the box by its top left, so their tops are level.
    // The box, 380 wide, runs from at.x - 100 to at.x + 280.
    box->setPosition(at + eng::Point(-100, 0));
    layer->addChild(box, kZBox, tag);
    return box;
}

void removeLater(eng::Node* node) {
    // A node already taken off is left alone, so a second call does nothing.
    if (!node || !node->getParent()) return;
    // The extra reference must be taken before the removal: dropping the parent's reference could
    // otherwise free the node while its own handler is still running. The autorelease gives that
    // reference back later.
    node->retain();
    node->autorelease();
    node->removeFromParentAndCleanup(true);
}

}  // namespace loginui
