// The wealth bar.
#include "game/lobby/shop/ShopBottomLayer.h"

#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/services/NotificationCenter.h"
#include "game/session/Global.h"
#include "game/session/SessionTypes.h"
#include "game/ui/widgets/NumberLabel.h"
#include "game/ui/widgets/VisibleRect.h"

// Draws three boxes, each with an icon and a counter, and keeps the counters equal to the wealth
// held by Global. The counters are filled once while the bar is built and again each time it
// enters the stage. While on stage it also listens for the wealth broadcast, and it stops
// listening on exit. The broadcast carries no figures that are read here: it only prompts a fresh
// look at Global.
ShopBottomLayer* ShopBottomLayer::create() {
    return eng::createAutoreleased<ShopBottomLayer>();
}

bool ShopBottomLayer::init() {
    if (!eng::Layer::init()) return false;
    setKeypadEnabled(false);
    eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("shop.plist");
    // The owner puts the bar at the visible area's lower-left corner.
    const float centre = VisibleRect::getVisibleRect().size.width / 2;
    eng::Sprite* bar = eng::Sprite::createWithSpriteFrameNameOrEmpty("shop_bottom.png");
    bar->setAnchorPoint(eng::Point(0.5f, 0));
    bar->setPosition(centre, 0);
    addChild(bar, 0, kTagBar);
    m_pDiamond = addBox(kTagDiamondBox, eng::Point(1, 0), eng::Point(centre - kSideBoxOffset, kBoxLift),
                        "all_diamond.png");
    m_pMedal = addBox(kTagMedalBox, eng::Point(0.5f, 0), eng::Point(centre, kBoxLift), "all_medal.png");
    m_pGold =
        addBox(kTagGoldBox, eng::Point(0, 0), eng::Point(centre + kSideBoxOffset, kBoxLift), "all_gold.png");
    OB_UpdateWealth(nullptr);
    return true;
}

// The anchor decides which way the box grows from its point, and edge.x is always its right side.
// With centre 640 the boxes span 240-440, 540-740 and 840-1040, so the icons sit at 440, 740 and
// 1040 and the counters end 30 to their left.
NumberLabel* ShopBottomLayer::addBox(int tag, eng::Point anchor, eng::Point at, const char* icon) {
    eng::Scale9Sprite* box = eng::Scale9Sprite::createWithSpriteFrameNameOrEmpty("all_scale_bg.png");
    box->setContentSize(eng::Size(kBoxWidth, kBoxHeight));
    box->setAnchorPoint(anchor);
    box->setPosition(at);
    addChild(box, 1, tag);
    const eng::Point edge(box->getPositionX() + (1 - anchor.x) * kBoxWidth, at.y + kBoxHeight / 2);
    eng::Sprite* coin = eng::Sprite::createWithSpriteFrameNameOrEmpty(icon);
    coin->setPosition(edge);
    addChild(coin, 3);
    NumberLabel* counter = NumberLabel::create("number.plist", "number.pvr.ccz", "n1_");
    // The box and icon stay without a counter, so the caller's pointer may be null.
    if (!counter) return nullptr;
    counter->setAnchorPoint(eng::Point(1, 0.5f));
    counter->setPosition(edge.x - kCounterGap, edge.y);
    addChild(counter, 2);
    return counter;
}

void ShopBottomLayer::onEnter() {
    eng::Layer::onEnter();
    eng::NotificationCenter::getInstance().addObserver(this, &ShopBottomLayer::OB_UpdateWealth,
                                                       "GLOBAL_OB_UpdateWealth");
    // Broadcasts sent while the bar was off stage were missed, so the figures are read again.
    OB_UpdateWealth(nullptr);
}

void ShopBottomLayer::onExit() {
    eng::NotificationCenter::getInstance().removeAllObservers(this);
    eng::Layer::onExit();
}

void ShopBottomLayer::OB_UpdateWealth(eng::Ref*) {
    const tagWEALTH wealth = Global::instance()->GetWealth();
    // A counter that could not be made is skipped and the others still update.
    if (m_pDiamond) m_pDiamond->setNumber(wealth.Diamond);
    if (m_pMedal) m_pMedal->setNumber(wealth.Medal);
    if (m_pGold) m_pGold->setNumber(wealth.Gold);
}
