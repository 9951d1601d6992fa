// The goods cell.
#include "game/lobby/shop/CShopItem.h"

#include "engine/base/Format.h"
#include "engine/scene/Sprite.h"
#include "engine/text/LabelTTF.h"
#include "game/lobby/shop/ShopTip.h"
#include "game/session/CCoachInfo.h"
#include "game/session/Coach.h"
#include "game/session/Shop.h"
#include "game/ui/widgets/MyMenuItemSprite.h"
#include "game/ui/widgets/VisibleRect.h"

namespace {

const eng::Color3B kBrown(85, 50, 35);
const eng::Color3B kRed(223, 7, 27);
const eng::Color3B kSoldOutBlue(0, 234, 255);
constexpr float kPriceX = 160;
constexpr float kFirstLineY = 130;
constexpr float kSecondLineY = 95;
constexpr float kIconScale = 0.7f;
constexpr float kStrikeHeight = 5;
constexpr float kStrikeOverhang = 8;
constexpr int kPropRecharge = 100;

// Any price type other than 2 and 3 falls back to the diamond and the result is never null, which
// addPrices relies on when it measures the coin.
const char* currencyIcon(int priceType) {
    switch (priceType) {
        case 2:
            return "all_gold.png";
        case 3:
            return "all_medal.png";
        default:
            return "all_diamond.png";
    }
}

// Type 3 is absent because addPicture draws that coach's own portrait. Null tells addPicture that
// there is no fixed picture for the type.
const char* goodsPicture(int propType) {
    switch (propType) {
        case 1:
            return "shop_gold.png";
        case 2:
            return "shop_coach_1.png";
        case 4:
            return "shop_medal.png";
        case 5:
            return "shop_coach_2.png";
        case kPropRecharge:
            return "shop_diamond.png";
        default:
            return nullptr;
    }
}

// The anchor is the middle of the left edge, so text of any length starts at the given point and
// lines up vertically with the icon beside it.
eng::LabelTTF* leftLabel(eng::Node* parent, const std::string& text, float size, const eng::Color3B& colour,
                         eng::Point at, int tag) {
    eng::LabelTTF* label = eng::LabelTTF::create(text, "Arial", size);
    if (!label) return nullptr;
    label->setColor(colour);
    label->setAnchorPoint(eng::Point(0, 0.5f));
    label->setPosition(at);
    parent->addChild(label, 2, tag);
    return label;
}

}  // namespace

CShopItem* CShopItem::create(CShopInfo* goods, int index, CShopItemListener* listener) {
    auto* item = new CShopItem();
    if (!item->init(goods, index, listener)) {
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

// Takes the first-purchase discount as a percentage off and drops the fraction: a price of 99 with
// a rate of 15 gives 99 * 85 / 100 = 84. The product is computed in 64 bits because a price above
// about 21 million times 100 would not fit in an int.
int CShopItem::currentPrice(const CShopInfo& goods) {
    if (!goods.IfHasFirstRate) return goods.Price;
    return static_cast<int>(static_cast<long long>(goods.Price) * (100 - goods.FirstBuyRate) / 100);
}

// Fails on null goods, so create returns null and the caller can skip the cell. The goods and the
// listener are kept as plain pointers and must outlive the cell. The content size is set before
// the parts are added, since addBadge measures from it.
bool CShopItem::init(CShopInfo* goods, int index, CShopItemListener* listener) {
    if (!goods || !CMenuLayer::init()) return false;
    m_pShopInfo = goods;
    m_nIndex = index;
    m_pListener = listener;
    setOpacity(0);

    eng::Sprite* back = eng::Sprite::createWithSpriteFrameNameOrEmpty("shop_item_bg.png");
    const eng::Size size = back->getContentSize();
    setContentSize(size);
    // The screen places cells by their centre.
    ignoreAnchorPointForPosition(false);
    setAnchorPoint(eng::Point(0.5f, 0.5f));
    // The whole background acts as a button: one callback shows the tip and the other takes it
    // away. The buy button is added to the same menu with a higher order, so it lies above the
    // background.
    MyMenuItemSprite* press =
        MyMenuItemSprite::create(back, nullptr, nullptr, this, menu_selector(CShopItem::onShowTip),
                                 menu_selector(CShopItem::onHideTip));
    if (!press) return false;
    press->setAnchorPoint(eng::Point(0, 0));
    press->setPosition(0, 0);
    AddMenuItem(press, 0, kTagBackground);

    addBadge(*goods);
    eng::Sprite* split = eng::Sprite::createWithSpriteFrameNameOrEmpty("shop_split.png");
    split->setAnchorPoint(eng::Point(0.5f, 0));
    split->setPosition(size.width / 2, size.height - 70);
    addChild(split, 2, kTagSplit);
    if (eng::LabelTTF* name = eng::LabelTTF::create(goods->Name, "Arial", 30)) {
        name->setColor(kBrown);
        name->setPosition(size.width / 2, size.height - 40);
        addChild(name, 2, kTagName);
    }
    addPicture(*goods);
    addPrices(*goods);

    // Only a count of exactly 0 replaces the button with the sold-out text; any other value, a
    // negative one included, leaves the goods on sale.
    if (goods->CountPerDay != 0) {
        MyMenuItemSprite* buy =
            MyMenuItemSprite::create(eng::Sprite::createWithSpriteFrameNameOrEmpty("shop_buy.png"), nullptr,
                                     nullptr, this, menu_selector(CShopItem::onBuy));
        if (buy) {
            buy->setAnchorPoint(eng::Point(0, 0.5f));
            buy->setPosition(230, 50);
            AddMenuItem(buy, 1, kTagBuy);
        }
    } else {
        leftLabel(this, "今日购买次数已满", 26, kSoldOutBlue, eng::Point(kPriceX, 50), kTagSoldOut);
    }
    return true;
}

// A cell carries at most one badge. The first-purchase discount comes before the label, so
// discounted goods marked as new show only the discount badge.
void CShopItem::addBadge(const CShopInfo& goods) {
    const char* badge = nullptr;
    if (goods.IfHasFirstRate)
        badge = "shop_first_buy.png";
    else if (goods.PropLabel == 1)
        badge = "shop_new.png";
    else if (goods.PropLabel == 2)
        badge = "shop_hot.png";
    else if (goods.PropLabel == 3)
        badge = "shop_sale.png";
    if (!badge) return;
    eng::Sprite* sprite = eng::Sprite::createWithSpriteFrameNameOrEmpty(badge);
    sprite->setAnchorPoint(eng::Point(0, 1));
    // The badge is anchored at its top left and pushed 2 points past the cell's corner on both
    // sides.
    sprite->setPosition(-2, getContentSize().height + 2);
    addChild(sprite, 2, kTagBadge);
}

void CShopItem::addPicture(const CShopInfo& goods) {
    eng::Sprite* board = eng::Sprite::createWithSpriteFrameNameOrEmpty("shop_pic_bg.png");
    board->setAnchorPoint(eng::Point(0, 0));
    board->setPosition(25, 20);
    addChild(board, 1, kTagPictureBoard);
    // The board is anchored at its lower left, so half its size is added to find its centre: a
    // board of 120 x 120 at (25, 20) is centred at (85, 80).
    const eng::Point centre(25 + board->getContentSize().width / 2, 20 + board->getContentSize().height / 2);

    eng::Node* picture = nullptr;
    if (goods.PropType == 3) {
        CCoachInfo* coach = goods.getCoach();
        picture = coach ? Coach::instance()->getAvaterSpriteEx(coach->AvatarID, coach->Quality, coach->Rare)
                        : nullptr;
    } else if (const char* name = goodsPicture(goods.PropType)) {
        picture = eng::Sprite::createWithSpriteFrameNameOrEmpty(name);
    }
    // A missing coach or portrait, or an unlisted type, ends up here with an empty sprite, so the
    // child with the picture's tag exists in every case.
    if (!picture) picture = eng::Sprite::create();
    picture->setPosition(centre);
    addChild(picture, 2, kTagPicture);
}

// Lays out title, icon and figure from left to right, moving x past each part. The icon's width is
// scaled by hand because its content size does not include the scale. With a title 84 wide, an
// icon 40 wide and a gap of 13, the icon starts at 160 + 84 = 244 and the figure at 244 + 28 + 13
// = 285. Returns the icon, or null if none was asked for; the gap is then not applied either.
eng::Node* CShopItem::addPriceLine(float y, const char* title, const eng::Color3B& colour, const char* icon,
                                   const std::string& figure, float gap, int titleTag, int iconTag,
                                   int figureTag) {
    eng::LabelTTF* head = leftLabel(this, title, 28, colour, eng::Point(kPriceX, y), titleTag);
    float x = kPriceX + (head ? head->getContentSize().width : 0);
    eng::Sprite* coin = nullptr;
    if (icon) {
        coin = eng::Sprite::createWithSpriteFrameNameOrEmpty(icon);
        coin->setScale(kIconScale);
        coin->setAnchorPoint(eng::Point(0, 0.5f));
        coin->setPosition(x, y);
        addChild(coin, 2, iconTag);
        x += coin->getContentSize().width * kIconScale + gap;
    }
    leftLabel(this, figure, 28, colour, eng::Point(x, y), figureTag);
    return coin;
}

void CShopItem::addPrices(const CShopInfo& goods) {
    const char* icon = currencyIcon(goods.PriceType);
    // Recharge packages are paid in yuan, so the unit is written after the figure and no coin is
    // drawn. Returning here also keeps them from showing an old price or a discount.
    if (goods.PropType == kPropRecharge) {
        addPriceLine(kFirstLineY, "售价：", kBrown, nullptr, eng::boundedFormat("%d %s", goods.Price, "元"),
                     0, kTagPriceTitle, kTagPriceIcon, kTagPrice);
        return;
    }
    // Two lines appear when the price differs from the original or a first-purchase discount
    // applies. With an original price of 200, a price of 150 and a discount of 10, the first line
    // shows 200 struck through and the second 135; without the discount the second shows 150.
    if (goods.Price != goods.OriginPrice || goods.IfHasFirstRate) {
        eng::Node* coin = addPriceLine(kFirstLineY, "原价：", kRed, icon, std::to_string(goods.OriginPrice),
                                       13, kTagPriceTitle, kTagPriceIcon, kTagPrice);
        eng::Node* figure = getChildByTag(kTagPrice);
        eng::Sprite* strike = eng::Sprite::createWithSpriteFrameNameOrEmpty("shop_line.png");
        const eng::Size line = strike->getContentSize();
        // The figure is found by the tag that addPriceLine has just given it. The stroke's length
        // comes from the scaled coin, the figure and a small overhang, so it grows with the number
        // of digits.
        const float width = coin->getContentSize().width * kIconScale +
                            (figure ? figure->getContentSize().width : 0) + kStrikeOverhang;
        // An empty sprite has no size, and the check avoids dividing by zero. The picture is
        // stretched to the wanted length and to a fixed thickness: 96 points from a picture 48
        // wide is a scale of 2.
        if (line.width > 0 && line.height > 0) {
            strike->setScaleX(width / line.width);
            strike->setScaleY(kStrikeHeight / line.height);
        }
        strike->setAnchorPoint(eng::Point(0, 0.5f));
        strike->setPosition(coin->getPositionX(), kFirstLineY);
        addChild(strike, 3, kTagStrike);
        addPriceLine(kSecondLineY, "现价：", kBrown, icon, std::to_string(currentPrice(goods)), 8,
                     kTagNowTitle, kTagNowIcon, kTagNowPrice);
        return;
    }
    addPriceLine(kFirstLineY, "售价：", kBrown, icon, std::to_string(goods.Price), 8, kTagPriceTitle,
                 kTagPriceIcon, kTagPrice);
}

void CShopItem::onBuy(eng::Ref*) {
    if (m_pListener) m_pListener->ShopItemListener_OnBuy(m_pShopInfo);
}

// The tip is added to the cell's parent and not to the cell, so it can lie above the neighbouring
// cells and does not take on the cell's scale. The parent's old tip is removed first, so cells
// that share a parent show one at a time. If no tip can be made, for example from a missing coach,
// the old one is still gone.
void CShopItem::onShowTip(eng::Ref*) {
    eng::Node* parent = getParent();
    if (!parent || !m_pShopInfo) return;
    parent->removeChildByTag(kTagTip);
    eng::Node* tip = m_pShopInfo->PropType == 3
                         ? static_cast<eng::Node*>(CoachTip::create(m_pShopInfo->getCoach()))
                         : ShopTip::create(m_pShopInfo->Name.c_str(), m_pShopInfo->Detail.c_str());
    if (!tip) return;
    float dx = 0;
    // The index counts from 1 in rows of three: 1, 4 and 7 are in the left column and shift right,
    // 3, 6 and 9 are in the right column and shift left, and the middle column stays.
    if (m_nIndex % 3 == 1) dx = kTipSideShift;
    if (m_nIndex % 3 == 0) dx = -kTipSideShift;
    // The parent's own y is added so that the scrolled position counts: the same cell can have its
    // tip below it when high on the screen and above it when low.
    const float dy = getPositionY() + parent->getPositionY() > kTipFlipHeight ? kTipBelow : kTipAbove;
    eng::Point at = getPosition() + eng::Point(dx, dy);
    // The third column's tip would run past the screen's right edge: it moves left until it fits.
    const float right = parent->convertToWorldSpace(at).x + tip->getContentSize().width;
    const float visibleRight = VisibleRect::right().x;
    // The overrun is measured in world space and taken off in the parent's space, which matches as
    // long as the parent is not scaled. A tip ending at 1000 on a screen ending at 960 moves left
    // by 40.
    if (right > visibleRight) at.x -= right - visibleRight;
    tip->setAnchorPoint(eng::Point(0, 0));
    tip->setPosition(at);
    parent->addChild(tip, kTipZ, kTagTip);
}

void CShopItem::onHideTip(eng::Ref*) {
    // The cell may already have left its parent when the press ends, hence the check.
    if (eng::Node* parent = getParent()) parent->removeChildByTag(kTagTip);
}
