// The goods screen.
#include "game/lobby/shop/ShopLayer.h"

#include "engine/base/Array.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"
#include "engine/services/NotificationCenter.h"
#include "game/lobby/shop/ShopBottomLayer.h"
#include "game/lobby/shop/ShopFrame.h"
#include "game/lobby/shop/ShopRules.h"
#include "game/platform/MobClickCppHelp.h"
#include "game/platform/StringUtils.h"
#include "game/session/CCoachInfo.h"
#include "game/session/Global.h"
#include "game/session/HttpCallBackInfo.h"
#include "game/session/Shop.h"
#include "game/ui/AwardReceiveActionInfo.h"
#include "game/ui/CCMyMenu.h"
#include "game/ui/Toast.h"
#include "game/ui/UiAudio.h"
#include "game/ui/widgets/VisibleRect.h"

// Shows one shop's goods and carries a purchase through from the press to the award. Entering the
// stage registers for the service's replies and then, after a short delay, asks for the list; the
// reply arrives as a notification, is retained and laid out as cells. A pressed cell reports its
// goods, which are remembered while the question is open and the request is under way. The
// purchase reply then shows the result, and a bought coach is announced through a notification of
// its own. The remembered goods are borrowed from the retained list, so the two must change
// together.
ShopLayer* ShopLayer::create(enSHOP_TYPE kind) {
    auto* layer = new ShopLayer(kind);
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

ShopLayer::ShopLayer(enSHOP_TYPE kind) : m_nShopType(kind) {}

ShopLayer::~ShopLayer() {
    if (m_pShopList) m_pShopList->release();
}

bool ShopLayer::init() {
    if (!BaseLayer::init()) return false;
    const eng::Rect visible = VisibleRect::getVisibleRect();
    // No goods are known yet, but the cell size, row height and view size depend on the visible
    // area alone, so zero is enough here.
    const shoprules::Grid grid = shoprules::grid(visible.size, 0);
    m_fGridWidth = grid.gridWidth;
    m_fCellWidth = grid.cellWidth;
    m_fRowHeight = grid.rowHeight;
    buildFrame();
    showLoadingIcon(eng::Point(0, 0));
    if (ShopBottomLayer* bottom = ShopBottomLayer::create()) {
        bottom->setPosition(visible.origin);
        addChild(bottom, 10, kTagBottom);
    }
    m_pContainer = eng::LayerColor::create(eng::Color4B(0, 0, 0, 0));
    m_pScrollView = MyScrollView::create(grid.viewSize, m_pContainer);
    // A failure here makes create delete the layer and return null.
    if (!m_pContainer || !m_pScrollView) return false;
    m_pScrollView->setDirection(MyScrollView::kDirectionVertical);
    m_pScrollView->setItemSize(m_fRowHeight);
    m_pScrollView->setPosition(visible.origin + eng::Point(0, 86));
    m_pScrollView->setDelegate(this);
    // One below the layer's own priority, the same distance setTouchPriority keeps later.
    m_pScrollView->setTouchPriority(getTouchPriority() - 1);
    addChild(m_pScrollView, 1, kTagScroll);
    return true;
}

void ShopLayer::buildFrame() {
    eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("shop.plist");
    shopframe::build(this, "shop_tip_shop.png", this, menu_selector(ShopLayer::onClose));
}

void ShopLayer::onEnter() {
    BaseLayer::onEnter();
    eng::NotificationCenter& nc = eng::NotificationCenter::getInstance();
    nc.addObserver(this, &ShopLayer::getShopListCallback, "ShopLayer::getShopListCallback");
    nc.addObserver(this, &ShopLayer::buyShopCallback, "ShopLayer::buyShopCallback");
    nc.addObserver(this, &ShopLayer::buyCoachSuccessCallback, "ShopLayer::buyCoachSuccessCallback");
    // The observers are in place before the request goes out, so its reply finds a listener.
    scheduleOnce(schedule_selector(ShopLayer::MyInitLoad), kListDelay);
}

void ShopLayer::onExit() {
    eng::NotificationCenter::getInstance().removeAllObservers(this);
    BaseLayer::onExit();
}

void ShopLayer::setTouchPriority(int priority) {
    BaseLayer::setTouchPriority(priority);
    // The scroll view is null until init has made it, and the priority may be set before that.
    if (m_pScrollView) m_pScrollView->setTouchPriority(priority - 1);
    GetMenu()->setTouchPriority(priority - 1);
}

void ShopLayer::MyInitLoad(float) {
    Shop::instance()->getShopList(m_nShopType);
}

void ShopLayer::getShopListCallback(eng::Ref* object) {
    // Done before the checks, so the icon goes away on failed and unreadable replies too.
    hideLoadingIcon();
    auto* info = dynamic_cast<HttpCallBackInfo*>(object);
    if (!info) return;
    if (!info->success) {
        Toast::show(info->message, 0, this);
        return;
    }
    auto* goods = dynamic_cast<eng::Array*>(info->getData());
    if (!goods) return;
    // The service made this array for the screen's request; the screen holds it from here on.
    goods->retain();
    // The new array is retained before the old one is released, so getting the same array twice
    // does not free it.
    if (m_pShopList) m_pShopList->release();
    m_pShopList = goods;
    // The remembered goods belonged to the old list and may be gone with it. A question still open
    // then buys nothing, because buySure stops at null.
    m_pBuyInfo = nullptr;
    bindShopList();
}

// Also used to redraw after a purchase. It drops every cell and puts the scroll position back at
// the top.
void ShopLayer::bindShopList() {
    m_pContainer->removeAllChildrenWithCleanup(true);
    const int n = m_pShopList ? static_cast<int>(m_pShopList->count()) : 0;
    const eng::Rect visible = VisibleRect::getVisibleRect();
    const shoprules::Grid grid = shoprules::grid(visible.size, n);
    m_pScrollView->setViewSize(grid.viewSize);
    m_pScrollView->setContentSize(grid.contentSize);
    m_pContainer->setContentSize(grid.contentSize);
    // The content's origin is its bottom, so the offset moves the top rows into view: three rows
    // give minus one row height, while a single row gives plus one and is lifted to the top of the
    // view.
    m_pScrollView->setContentOffset(eng::Point(0, grid.startY), false);
    for (int i = 1; i <= n; ++i) {
        float rowBottom = 0;
        const eng::Point centre = shoprules::cellCentre(grid, i, &rowBottom);
        // True for places 1, 4, 7 and so on, the first cell of a row, so each row gets one shelf.
        // It lies at z 1, beneath the cells at z 2.
        if (i % shoprules::kColumns == 1) {
            eng::Sprite* shelf = eng::Sprite::createWithSpriteFrameNameOrEmpty("shop_btm.png");
            shelf->setAnchorPoint(eng::Point(0.5f, 1));
            shelf->setPosition(visible.size.width / 2, rowBottom + 35);
            m_pContainer->addChild(shelf, 1);
        }
        auto* goods = m_pShopList->at<CShopInfo>(static_cast<std::size_t>(i - 1));
        CShopItem* item = goods ? CShopItem::create(goods, i, this) : nullptr;
        // A skipped entry leaves its place empty, since positions follow i and not the number of
        // cells made.
        if (!item) continue;
        item->setTouchPriority(getTouchPriority());
        item->setPosition(centre);
        item->setScale(Global::getScaleX());
        m_pContainer->addChild(item, 2);
    }
}

void ShopLayer::ShopItemListener_OnBuy(CShopInfo* goods) {
    if (!goods) return;
    ui::audio().playPressEffect();
    // The dialog's handlers are not given the goods, so they are kept here for buySure.
    m_pBuyInfo = goods;
    // Only exactly zero means the day's purchases are used up; a negative count goes on to the
    // question as well.
    if (goods->CountPerDay != 0) {
        const std::string text =
            shoprules::withName(StringUtils::getStringByKey("Shop_Buy_Tip"), goods->Name);
        showMustDialog(text.c_str(), static_cast<SEL_DialogHandler>(&ShopLayer::buySure),
                       static_cast<SEL_DialogHandler>(&ShopLayer::buyCancel), true);
        return;
    }
    showInfoDialog("%s", "今日购买次数已用完，请明天再来！");
}

void ShopLayer::buySure(eng::Ref*, unsigned int) {
    if (!m_pBuyInfo) return;
    Shop::instance()->buyShop(m_pBuyInfo->ID);
    showWaitingProcess(kWaitDelay, kWaitTimeout, nullptr);
    // Recorded when the request is sent, before the reply is known. Goods without an event of
    // their own give null and record nothing.
    if (const char* event = shoprules::buyEvent(m_pBuyInfo->PropType, m_pBuyInfo->Value))
        MobClickCppHelp::logEvent(event);
}

// Nothing was sent, and the next press replaces the remembered goods, so there is nothing to undo.
void ShopLayer::buyCancel(eng::Ref*, unsigned int) {}

void ShopLayer::buyShopCallback(eng::Ref* object) {
    // Comes first so that the waiting sign is taken down whatever the reply holds.
    hideWaitingProcess(false);
    auto* info = dynamic_cast<HttpCallBackInfo*>(object);
    if (!info) return;
    if (!info->success) {
        Toast::show(info->message, kToastSeconds, this);
        return;
    }
    // In the coach shop the success text comes from buyCoachSuccessCallback, which names the
    // coach.
    if (m_nShopType != SHOP_TYPE_COACH) Toast::show(info->message, kToastSeconds, this);
    CShopInfo* goods = m_pBuyInfo;
    // Null when a new list came in while the purchase was under way; the message has been shown by
    // then, but no award follows.
    if (!goods) return;
    if (goods->PropType == kPropGold || goods->PropType == kPropMedal) {
        AwardReceiveActionInfo* award = AwardReceiveActionInfo::create();
        (goods->PropType == kPropGold ? award->Gold : award->Medal) = goods->Value;
        eng::NotificationCenter::getInstance().postNotification("BaseScene::showAwardReceive", award);
    }
    // The first-purchase offer is used up. The flag is cleared in the held goods and the grid is
    // rebuilt from them, without asking the service for the list again.
    if (goods->IfHasFirstRate) {
        goods->IfHasFirstRate = false;
        bindShopList();
    }
}

void ShopLayer::buyCoachSuccessCallback(eng::Ref* object) {
    auto* info = dynamic_cast<HttpCallBackInfo*>(object);
    // A failed reply or one without a coach ends silently here.
    auto* coach = info && info->success ? dynamic_cast<CCoachInfo*>(info->getData()) : nullptr;
    if (!coach) return;
    showInfoDialog("购买成功，获得教练【%s】", coach->CoachName);
    // The new coach also flies up as an award, as wealth does.
    AwardReceiveActionInfo* award = AwardReceiveActionInfo::create();
    award->Coach.CoachID = coach->CoachID;
    award->Coach.AvatarID = coach->AvatarID;
    award->Coach.Quality = coach->Quality;
    award->Coach.Rare = coach->Rare;
    eng::NotificationCenter::getInstance().postNotification("BaseScene::showAwardReceive", award);
}

void ShopLayer::onClose(eng::Ref*) {
    ui::audio().playPressEffect();
    CloseLayer();
}
