// The recharge screen: its frame, the package grid, the way to the pay-method panel and back, and the
// payment's result.
#include "game/lobby/recharge/PayLayer.h"

#include <cstring>

#include "engine/base/Format.h"
#include "engine/director/Director.h"
#include "engine/render/TextureCache.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "engine/services/NotificationCenter.h"
#include "engine/widgets/MenuItem.h"
#include "game/lobby/pay/NotificationResult.h"
#include "game/lobby/shop/ShopBottomLayer.h"
#include "game/platform/JniUtils.h"
#include "game/platform/MobClickCppHelp.h"
#include "game/session/Global.h"
#include "game/session/Shop.h"
#include "game/session/TradeService.h"
#include "game/session/WebService.h"
#include "game/ui/CCMyMenu.h"
#include "game/ui/UiAudio.h"
#include "game/ui/widgets/MyMenuItemSprite.h"
#include "game/ui/widgets/RectLayer.h"
#include "game/ui/widgets/VisibleRect.h"

namespace {

const eng::Color4B kBackdropFill(0, 0, 0, 80);
constexpr float kBackdropLine = 2;

eng::Sprite* frameSprite(const char* name) {
    return eng::Sprite::createWithSpriteFrameNameOrEmpty(name);
}

}  // namespace

// The layer is deleted directly when init fails because it has not been autoreleased yet. After
// autorelease the caller holds no ownership and must add the layer to a parent to keep it.
PayLayer* PayLayer::create() {
    auto* layer = new PayLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

// A trade request still in flight keeps the panel alive after the screen is gone, so the panel's
// listener is cleared before anything else; otherwise the late reply would call into a destroyed
// screen. The pointer is null when init failed before the panel was made. Only the frames and
// texture of pay.plist are dropped here. The shop.plist frames, also loaded by init, stay in the
// cache.
PayLayer::~PayLayer() {
    if (m_pPayItem) m_pPayItem->setListener(nullptr);
    eng::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile("pay.plist");
    eng::TextureCache* textures = eng::Director::getInstance()->getTextureCache();
    if (eng::Texture2D* texture = textures ? textures->textureForKey("pay.pvr.ccz") : nullptr)
        textures->removeTexture(texture);
}

bool PayLayer::init() {
    if (!BaseLayer::init()) return false;
    eng::SpriteFrameCache* frames = eng::SpriteFrameCache::getInstance();
    frames->addSpriteFramesWithFile("shop.plist");
    frames->addSpriteFramesWithFile("pay.plist");
    const eng::Rect visible = VisibleRect::getVisibleRect();
    // The grid leaves 30 points of width free, and two rows share the height left between the top
    // and bottom bars. On a visible area of 960 x 640 this gives a grid 930 wide, cells 310 wide
    // and rows of (640 - 97.5 - 78) / 2 = 232.25.
    m_fGridWidth = visible.size.width - 30;
    m_fCellWidth = m_fGridWidth / kColumns;
    m_fRowHeight = (visible.size.height - kTopBar - kBottomBar) / 2;

    eng::LayerColor* back = eng::LayerColor::create(eng::Color4B(49, 105, 169, 255));
    if (!back) return false;
    back->setContentSize(visible.size);
    back->setPosition(visible.origin);
    addChild(back, -1);
    if (RectLayer* backdrop = RectLayer::create(visible.size.width - 20, visible.size.height - 60,
                                                kBackdropLine, kBackdropFill, kBackdropFill)) {
        // Half the rectangle's size is subtracted from the screen's centre to reach its lower left
        // corner, and a further 20 points move it down, clear of the title. At 960 x 640 it is 940
        // x 580 and starts at x 10, y 10.
        backdrop->setPosition(VisibleRect::center() + eng::Point(-(visible.size.width - 20) / 2,
                                                                 -20 - (visible.size.height - 60) / 2));
        addChild(backdrop);
    }
    eng::Sprite* bar = frameSprite("all_top.png");
    bar->setAnchorPoint(eng::Point(0.5f, 1));
    bar->setPosition(VisibleRect::top());
    addChild(bar);
    eng::Sprite* title = frameSprite("shop_tip_pay.png");
    title->setAnchorPoint(eng::Point(0.5f, 1));
    title->setPosition(VisibleRect::top() + eng::Point(0, -12));
    addChild(title);
    auto* close = MyMenuItemSprite::create(frameSprite("all_back_0.png"), nullptr, nullptr, this,
                                           menu_selector(PayLayer::onBack));
    if (!close) return false;
    close->setAnchorPoint(eng::Point(1, 1));
    close->setPosition(VisibleRect::rightTop() + eng::Point(-20, -15));
    AddMenuItem(close, 0, -1);
    m_pBack = close;

    m_pBottom = ShopBottomLayer::create();
    if (!m_pBottom) return false;
    m_pBottom->setPosition(VisibleRect::leftBottom());
    addChild(m_pBottom, kZBottomBar);

    // The container is a fully transparent layer that carries the shelves and cells. It is still
    // empty here: fillGrid adds its children and sets the final sizes once the screen has been
    // entered.
    m_pContainer = eng::LayerColor::create(eng::Color4B(0, 0, 0, 0));
    m_pScrollView = m_pContainer
                        ? MyScrollView::create(eng::Size(m_fGridWidth, 2 * m_fRowHeight), m_pContainer)
                        : nullptr;
    if (!m_pScrollView) return false;
    m_pScrollView->setDirection(MyScrollView::kDirectionVertical);
    m_pScrollView->setItemSize(m_fRowHeight);
    m_pScrollView->setDelegate(this);
    m_pScrollView->setPosition(VisibleRect::leftBottom() + eng::Point(0, kBottomBar + kGridLift));
    addChild(m_pScrollView);

    // The panel is built once and kept hidden, then reused for each chosen package. Its z order of
    // 1 puts it above the grid but below the bottom bar, which is why the bar is hidden while the
    // panel shows.
    m_pPayItem = PayItemLayer::create(this);
    if (!m_pPayItem) return false;
    m_pPayItem->setPosition(VisibleRect::center());
    m_pPayItem->setVisible(false);
    addChild(m_pPayItem, 1);
    return true;
}

// The observer lives from onEnter to onExit, so a result posted outside that span does not reach
// this screen. The grid is filled a moment later, from the package list as it stands then.
// Entering again is harmless to the grid because fillGrid clears it first.
void PayLayer::onEnter() {
    BaseLayer::onEnter();
    eng::NotificationCenter::getInstance().addObserver(this, &PayLayer::onPayResultCallback,
                                                       trade::kResultNotification);
    scheduleOnce(schedule_selector(PayLayer::fillGrid), kFillDelay);
}

void PayLayer::onExit() {
    eng::NotificationCenter::getInstance().removeAllObservers(this);
    BaseLayer::onExit();
}

// The scroll view and the menu take a priority one lower in number than the layer and the panel.
// The null checks allow a call before init has built these parts. The cells are not touched here:
// fillGrid gives them the layer's priority at the time it creates them.
void PayLayer::setTouchPriority(int priority) {
    BaseLayer::setTouchPriority(priority);
    if (m_pScrollView) m_pScrollView->setTouchPriority(priority - 1);
    if (CCMyMenu* menu = GetMenu()) menu->setTouchPriority(priority - 1);
    if (m_pPayItem) m_pPayItem->setTouchPriority(priority);
}

// Rebuilds the grid from the start, so it can run more than once without doubling cells. An empty
// package list leaves the container empty and its size and position as they were.
void PayLayer::fillGrid(float) {
    m_pContainer->removeAllChildren();
    const auto& packages = Shop::instance()->PayList;
    const int n = static_cast<int>(packages.size());
    if (n == 0) return;
    // Rounds up to whole rows: 9 packages give 8 / 3 + 1 = 3 rows and 10 give 4. With no packages
    // the formula would still yield 1, hence the return above.
    const int rows = (n - 1) / kColumns + 1;
    const eng::Rect visible = VisibleRect::getVisibleRect();
    // The margin on each side of the grid, 15 points for a grid 30 narrower than the screen. The
    // scroll view starts at the screen's left edge, so the margin is added to the content's width
    // and to every cell's x.
    const float m = (visible.size.width - m_fGridWidth) / 2;
    const eng::Size content(m_fGridWidth + m, rows * m_fRowHeight);
    m_pScrollView->setViewSize(eng::Size(m_fGridWidth + m, 2 * m_fRowHeight));
    m_pScrollView->setContentSize(content);
    m_pContainer->setContentSize(content);
    // Places the container so that the first row is at the top of the two-row view. Three rows
    // move it down by one row height; a single row moves it up by one, so that it does not sit at
    // the bottom.
    m_pContainer->setPosition(eng::Point(0, -m_fRowHeight * (rows - 2)));
    // The rows are counted down from the top in whole points.
    int rowBottom = static_cast<int>(rows * m_fRowHeight);
    const float centreX = VisibleRect::center().x - visible.getMinX();
    for (int i = 1; i <= n; ++i) {
        // The index counts from 1, so with three columns a new row and its shelf begin at 1, 4 and
        // 7.
        if (i % kColumns == 1) {
            // The cast cuts the fraction off at each row. With rows of 232.25 and three rows, the
            // start is 696 and the row bottoms are 463, 230 and -2.
            rowBottom = static_cast<int>(rowBottom - m_fRowHeight);
            eng::Sprite* shelf = frameSprite("shop_btm.png");
            shelf->setAnchorPoint(eng::Point(0.5f, 1));
            shelf->setPosition(eng::Point(centreX, rowBottom + 35));
            m_pContainer->addChild(shelf);
        }
        const int column = (i - 1) % kColumns;
        CShopItem* cell = CShopItem::create(packages[i - 1].get(), i, this);
        // A cell that cannot be made leaves its place empty. The others keep theirs, since
        // positions follow the index and not the number of cells added.
        if (!cell) continue;
        cell->setTouchPriority(getTouchPriority());
        // Cells are placed by their centre. With a grid of 930 and a margin of 15, the three
        // columns are centred at x 170, 480 and 790.
        cell->setPosition(
            eng::Point(column * m_fCellWidth + m + m_fCellWidth / 2, rowBottom + m_fRowHeight / 2));
        cell->setScale(Global::getScaleX());
        m_pContainer->addChild(cell, kZCell);
    }
}

bool PayLayer::isPanelShown() const {
    return m_pPayItem && m_pPayItem->isVisible();
}

// The package is owned by the shop's list and only pointed to here; it must stay alive until the
// payment's result, whose dialog reads its name. The panel gets its price and name before it is
// shown. The visibility of the panel is the one record of which view is open, so the three
// setVisible calls must stay in step with those in showGrid.
void PayLayer::ShopItemListener_OnBuy(CShopInfo* package) {
    if (!package) return;
    ui::audio().playPressEffect();
    m_pSelected = package;
    m_pPayItem->setPayIndex(package);
    m_pContainer->setVisible(false);
    m_pBottom->setVisible(false);
    m_pPayItem->setVisible(true);
}

// The selected package is kept on purpose: a successful payment first returns to the grid and then
// names the package in its dialog.
void PayLayer::showGrid() {
    m_pContainer->setVisible(true);
    m_pBottom->setVisible(true);
    m_pPayItem->setVisible(false);
}

void PayLayer::PayItemLayerOnReturn() {
    showGrid();
}

void PayLayer::onBack(eng::Ref*) {
    ui::audio().playPressEffect();
    if (isPanelShown())
        showGrid();
    else
        CloseLayer();
}

// True lets the caller go on and close the screen; false means the key was used up by leaving the
// panel. The payment callback also calls this to return to the grid and ignores the answer, so it
// has no effect there if the grid is already showing.
bool PayLayer::baseKeyBackClicked() {
    if (!isPanelShown()) return true;
    showGrid();
    return false;
}

// The panel calls this when its request goes out. The wait shown here is ended by
// createTradeComplete when the reply comes, or by its own timeout.
void PayLayer::createTrade() {
    showWaitingProcess(kWaitDelay, kWaitTimeout, nullptr);
}

void PayLayer::createTradeComplete() {
    hideWaitingProcess(false);
}

void PayLayer::onPayResultCallback(eng::Ref* object) {
    auto* result = dynamic_cast<NotificationResult*>(object);
    // Posted autoreleased: it lives through this call, and nothing here keeps it.
    if (!result) return;
    const std::string& mode = result->payMode;
    // Only these three modes get the success dialog and the return to the grid. Success in another
    // mode is still logged for analytics, but the screen stays as it is.
    const bool known = mode == "PAYMODE_ALIPAY" || mode == "PAYMODE_UPPAY" || mode == "PAYMODE_SILVER";
    std::string dialog;
    switch (result->code) {
        case 0:
            MobClickCppHelp::logEvent("event:Pay_Success");
            MobClickCppHelp::pay(result->money);
            if (known) {
                baseKeyBackClicked();
                dialog = eng::boundedFormat("%s 充值成功！预计将在1-3分钟内到账，请查证！",
                                            m_pSelected ? m_pSelected->Name.c_str() : "");
            }
            break;
        case 1:
            MobClickCppHelp::logEvent("event:Pay_Fail");
            dialog = "支付失败！";
            break;
        case 2:
            MobClickCppHelp::logEvent("event:Pay_Cancel");
            break;
        default:
            break;
    }
    // A cancelled payment and an unlisted code leave the text empty, so no dialog opens. The text
    // is kept in a member because the scheduled method receives nothing but the elapsed time; a
    // second result within the delay replaces it.
    if (!dialog.empty()) {
        m_sResultText = dialog;
        scheduleOnce(schedule_selector(PayLayer::showResultDialog), kDialogDelay);
    }
    // The gateway hears the SMS payment's end from the client alone: its status is the client's word.
    if (mode == "PAYMODE_SILVER")
        web::getAndForget(trade::reportUrl(web::smsReportAddress(),
                                           trade::clientId(JniUtils_getAppClientId()), result->orderNo,
                                           trade::reportStatus(result->code), result->msg));
}

void PayLayer::showResultDialog(float) {
    // The text is passed as an argument and not as the format, since it contains a package name
    // and a percent sign in it would otherwise be read as a format specifier.
    if (!m_sResultText.empty()) showInfoDialog("%s", m_sResultText.c_str());
}
