// Menu items.
#include "engine/widgets/MenuItem.h"

#include "engine/scene/Sprite.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/services/FileUtils.h"

namespace eng {

namespace {
// Provides the pressable entries of a menu: a plain one that calls its handlers, and picture
// versions that show a different child for the normal, selected and disabled states. A state
// change sets the flag in the base class first, and then the picture version works out again which
// child is visible. Replacing a picture goes through the same step, so pictures and flags agree
// after either. The item takes its size from the normal picture, and that size is what a touch is
// tested against.
const int kNormalTag = 0x7ff00001, kSelectedTag = 0x7ff00002, kDisabledTag = 0x7ff00003;
}

MenuItem* MenuItem::create(Ref* target, SEL_MenuHandler selector) {
    MenuItem* item = new MenuItem();
    item->initWithTarget(target, selector);
    item->autorelease();
    return item;
}

MenuItem::MenuItem() {
    anchor_ = Point(0.5f, 0.5f);
}

bool MenuItem::initWithTarget(Ref* target, SEL_MenuHandler selector) {
    target_ = target;
    selector_ = selector;
    return true;
}

void MenuItem::setTarget(Ref* target, SEL_MenuHandler selector) {
    target_ = target;
    selector_ = selector;
}

void MenuItem::activate() {
    if (!enabled_) return;
    // Target and callback both run if both are set, target first. The item must outlive the first
    // handler, because callback_ is read after it; nothing is touched after the release.
    retain();  // the handler may remove this item
    if (target_ && selector_) (target_->*selector_)(this);
    if (callback_) callback_(this);
    release();
}

void MenuItem::selected() {
    selected_ = true;
}
void MenuItem::unselected() {
    selected_ = false;
}
void MenuItem::setEnabled(bool enabled) {
    enabled_ = enabled;
}

Rect MenuItem::rect() const {
    // In the parent's space, from position, size and anchor alone; scale and rotation are left
    // out. At (100, 50) with size 40 by 20 and a centred anchor, the corner is (80, 40).
    return Rect(position_.x - contentSize_.width * anchor_.x, position_.y - contentSize_.height * anchor_.y,
                contentSize_.width, contentSize_.height);
}

std::string MenuItem::describe() const {
    return std::string("MenuItem") + (enabled_ ? "" : " disabled") + (selected_ ? " selected" : "") + " " +
           Node::describe().substr(5);
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Ref* target, SEL_MenuHandler selector) {
    return create(normal, selected, nullptr, target, selector);
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled, Ref* target,
                                       SEL_MenuHandler selector) {
    MenuItemSprite* item = new MenuItemSprite();
    if (!item->initWithNormalSprite(normal, selected, disabled, target, selector)) {
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

bool MenuItemSprite::initWithNormalSprite(Node* normal, Node* selected, Node* disabled, Ref* target,
                                          SEL_MenuHandler selector) {
    // The normal picture is the only required one, since it gives the size and stands in for the
    // other two.
    if (!normal) return false;
    initWithTarget(target, selector);
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    cascadeColor_ = cascadeOpacity_ = true;
    return true;
}

void MenuItemSprite::replaceImage(Node*& slot, Node* image, int tag) {
    if (image == slot) return;
    // The slot is a reference to the member itself. The old child leaves before the new one is
    // stored, and the early return above keeps a picture set twice from being removed.
    if (slot) removeChild(slot, true);
    slot = image;
    if (image) {
        addChild(image, 0, tag);
        // Puts the picture's lower left corner on the item's origin, so it covers the rectangle
        // from (0, 0) that touches are tested against.
        image->setAnchorPoint(Point(0, 0));
        image->setPosition(Point(0, 0));
    }
    updateImagesVisibility();
}

void MenuItemSprite::setNormalImage(Node* image) {
    replaceImage(normal_, image, kNormalTag);
    // Clearing the picture keeps the last size.
    if (normal_) setContentSize(normal_->getContentSize());
}
void MenuItemSprite::setSelectedImage(Node* image) {
    replaceImage(selectedImage_, image, kSelectedTag);
}
void MenuItemSprite::setDisabledImage(Node* image) {
    replaceImage(disabled_, image, kDisabledTag);
}

void MenuItemSprite::updateImagesVisibility() {
    // The normal picture is the fallback: a disabled item without a disabled picture shows it even
    // while still marked selected.
    Node* shown = normal_;
    if (!enabled_ && disabled_)
        shown = disabled_;
    else if (enabled_ && selected_ && selectedImage_)
        shown = selectedImage_;
    if (normal_) normal_->setVisible(shown == normal_);
    if (selectedImage_) selectedImage_->setVisible(shown == selectedImage_);
    if (disabled_) disabled_->setVisible(shown == disabled_);
}

void MenuItemSprite::selected() {
    MenuItem::selected();
    updateImagesVisibility();
}
void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImagesVisibility();
}
void MenuItemSprite::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    updateImagesVisibility();
}

namespace {
// A file of that name wins over a sprite frame. An empty name gives null, which for the selected
// picture means the normal one stays on show while pressed.
Node* pictureFor(const std::string& name) {
    if (name.empty()) return nullptr;
    if (FileUtils::getInstance().isFileExist(name)) return Sprite::create(name);
    return Sprite::createWithSpriteFrameNameOrEmpty(name);
}
}  // namespace

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected, Ref* target,
                                     SEL_MenuHandler selector) {
    Node* n = pictureFor(normal);
    if (!n) return nullptr;
    MenuItemImage* item = new MenuItemImage();
    // The result needs no check: this init fails only without a normal picture, and that was ruled
    // out above.
    item->initWithNormalSprite(n, pictureFor(selected), nullptr, target, selector);
    item->autorelease();
    return item;
}

}  // namespace eng
