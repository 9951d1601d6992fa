// The shop chooser.
#include "game/lobby/shop/ShopSelectLayer.h"

#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"
#include "game/lobby/shop/ShopBottomLayer.h"
#include "game/ui/IGame.h"
#include "game/ui/IGameDelegate.h"
#include "game/ui/UiAudio.h"
#include "game/ui/widgets/MyMenuItemSprite.h"
#include "game/ui/widgets/VisibleRect.h"

namespace {

// Offers four ways into the shops and puts the chosen screen on top of the chooser. The screens
// are not made here: each button asks the game delegate, reached through IGame, for a layer and
// hands it to stack. The delegate may be null, and then a press does nothing.
IGameDelegate* factory() {
    IGame* game = IGame::get();
    return game ? game->m_pGameDelegate : nullptr;
}

}  // namespace

ShopSelectLayer* ShopSelectLayer::create() {
    return eng::createAutoreleased<ShopSelectLayer>();
}

bool ShopSelectLayer::init() {
    if (!BaseLayer::init()) return false;
    eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("shop.plist");
    shopframe::build(this, "shop_tip_shop.png", this, menu_selector(ShopSelectLayer::onClose));

    const eng::Rect visible = VisibleRect::getVisibleRect();
    const float s = buttonScale(visible.size.width);
    // Measured after shop.plist is loaded. The diamond picture's size stands for all four buttons.
    const eng::Size big =
        eng::Sprite::createWithSpriteFrameNameOrEmpty("shop_diamond_big.png")->getContentSize();
    // The width left by two padded buttons is split into three equal gaps, and each button stands
    // half a gap from the centre. At width 1280 and a picture 400 wide that is (1280 - 820) / 6,
    // about 77.
    const float dx = (visible.size.width - (s * big.width + 10) * 2) / 3 / 2;
    const float dy = (visible.size.height - 156 - (s * big.height + 20) * 2) / 3 / 2;
    const eng::Point centre = VisibleRect::center();
    const struct {
        const char* picture;
        eng::Point anchor;
        eng::Point offset;
        eng::SEL_MenuHandler handler;
        int tag;
    } buttons[] = {
        {"shop_gold_big.png", {1, 0}, {-dx, dy}, menu_selector(ShopSelectLayer::OnBtnBuyGold), kTagGold},
        {"shop_diamond_big.png",
         {0, 0},
         {dx, dy},
         menu_selector(ShopSelectLayer::OnBtnBuyDiamond),
         kTagDiamond},
        {"shop_medal_big.png", {1, 1}, {-dx, -dy}, menu_selector(ShopSelectLayer::OnBtnBuyMedal), kTagMedal},
        {"shop_coach_big.png", {0, 1}, {dx, -dy}, menu_selector(ShopSelectLayer::OnBtnBuyCoach), kTagCoach},
    };
    // Each anchor is the button's corner nearest the screen's centre, so scaling makes a button
    // grow outwards and the gaps in the middle stay as computed.
    for (const auto& b : buttons) {
        MyMenuItemSprite* item = MyMenuItemSprite::create(
            eng::Sprite::createWithSpriteFrameNameOrEmpty(b.picture), nullptr, nullptr, this, b.handler);
        if (!item) continue;
        item->setScale(s);
        item->setAnchorPoint(b.anchor);
        item->setPosition(centre + b.offset);
        AddMenuItem(item, 0, b.tag);
    }
    if (ShopBottomLayer* bottom = ShopBottomLayer::create()) {
        bottom->setPosition(visible.origin);
        addChild(bottom, 10, kTagBottom);
    }
    return true;
}

// Takes null from a delegate that made no layer, and then the chooser stays as it is.
void ShopSelectLayer::stack(BaseLayer* layer) {
    // The chooser stays underneath: closing a shop comes back here.
    if (layer) AddTopLayer(layer, kEntranceNone, nullptr, true);
}

void ShopSelectLayer::OnBtnBuyGold(eng::Ref*) {
    if (IGameDelegate* f = factory()) stack(f->getShopLayer(SHOP_TYPE_GOLD));
}

// Diamonds are sold on the recharge screen, so this asks for the pay layer and not for a shop
// type.
void ShopSelectLayer::OnBtnBuyDiamond(eng::Ref*) {
    if (IGameDelegate* f = factory()) stack(f->getPayLayer());
}

void ShopSelectLayer::OnBtnBuyMedal(eng::Ref*) {
    if (IGameDelegate* f = factory()) stack(f->getShopLayer(SHOP_TYPE_MEDAL));
}

void ShopSelectLayer::OnBtnBuyCoach(eng::Ref*) {
    if (IGameDelegate* f = factory()) stack(f->getShopLayer(SHOP_TYPE_COACH));
}

void ShopSelectLayer::onClose(eng::Ref*) {
    ui::audio().playPressEffect();
    CloseLayer();
}
