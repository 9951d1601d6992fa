// The coach screen's lucky draw: the draw goods bought for medals while an avatar strip spins and
// stops on the drawn coach, and the other ways to coaches (the coach shop, the League, the Challenge).
#include <ctime>
#include <string>

#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "engine/text/LabelTTF.h"
#include "game/lobby/MainScene.h"
#include "game/lobby/coach/CoachALLAvatar.h"
#include "game/lobby/coach/CoachLayer.h"
#include "game/platform/StringUtils.h"
#include "game/session/CCoachInfo.h"
#include "game/session/Global.h"
#include "game/session/HttpCallBackInfo.h"
#include "game/session/Shop.h"
#include "game/ui/IGameDelegate.h"
#include "game/ui/UiAudio.h"
#include "game/ui/widgets/MyMenuItemSprite.h"
#include "game/ui/widgets/VisibleRect.h"

namespace {

const eng::Color3B kWhite(255, 255, 255);
const eng::Color3B kStress(244, 245, 5);
const char* const kShortOfMedals = "勋章不足，是否立即前往商城购买？";

eng::Sprite* frameSprite(const std::string& name) {
    return eng::Sprite::createWithSpriteFrameNameOrEmpty(name);
}

}  // namespace

// ---- The page ----

void CoachLayer::bindCoachInfo3() {
    // The page is built once, but the price label is refreshed on every call, because the shop
    // list may bring a new price after the first build. On the first call the label does not exist
    // yet and gets its text when it is created below.
    CMenuLayer* page = getPage(kTabDraw);
    if (!page) return;
    if (m_pTgPrice) m_pTgPrice->setString(std::to_string(Shop::instance()->CoachDrawPrice));
    if (m_bTgBuilt) return;
    m_bTgBuilt = true;
    // The list's selection frame comes from the shared sheet.
    eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("g_common.plist");
    const eng::Rect visible = VisibleRect::getVisibleRect();
    const float scale = Global::getScaleX();
    const float cx = visible.getMinX() + kListWidth + m_fDetailWidth / 2;

    m_pTgBg = frameSprite("coach_tg_bg.png");
    m_pTgBg->setAnchorPoint(eng::Point(0, 0));
    m_pTgBg->setScale(scale);
    m_pTgBg->setPosition(eng::Point(visible.getMinX() + 330, visible.getMaxY() - 385));
    // The depth order makes the window effect: the backdrop lies at -1, resetTest adds the strip
    // at 10 and the window frame goes on at 20, so the avatars run behind the frame.
    page->addChild(m_pTgBg, -1);
    eng::Sprite* window = frameSprite("coach_tg_bg2.png");
    window->setAnchorPoint(eng::Point(0, 0));
    window->setScale(scale);
    // The backdrop is scaled, so distances inside it must be scaled too. Without the factor the
    // window would slip off its place whenever the scale is not 1.
    window->setPosition(m_pTgBg->getPosition() + eng::Point(67.5f, 66) * scale);
    page->addChild(window, 20);

    eng::Sprite* medal = frameSprite("all_medal.png");
    medal->setAnchorPoint(eng::Point(1, 0.5f));
    medal->setPosition(eng::Point(visible.getMaxX() - 75, visible.getMaxY() - 190));
    page->addChild(medal, 1);
    eng::Sprite* board = frameSprite("all_wealth_bg2.png");
    board->setAnchorPoint(eng::Point(1, 0.5f));
    board->setPosition(medal->getPosition() + eng::Point(10, 0));
    page->addChild(board, -1);
    m_pTgPrice = eng::LabelTTF::create(std::to_string(Shop::instance()->CoachDrawPrice), "Arial", 32);
    if (m_pTgPrice) {
        m_pTgPrice->setColor(kStress);
        m_pTgPrice->setAnchorPoint(eng::Point(1, 0.5f));
        m_pTgPrice->setPosition(medal->getPosition() - eng::Point(medal->getContentSize().width + 10, 0));
        page->addChild(m_pTgPrice, 2);
    }
    m_pTgBtn = MyMenuItemSprite::create(frameSprite("coach_test.png"), nullptr, nullptr, this,
                                        menu_selector(CoachLayer::onTest));
    if (m_pTgBtn) {
        m_pTgBtn->setAnchorPoint(eng::Point(1, 0.5f));
        m_pTgBtn->setScale(scale);
        m_pTgBtn->setPosition(eng::Point(visible.getMaxX() - 75, visible.getMaxY() - 285));
        page->AddMenuItem(m_pTgBtn, 0, -1);
    }
    eng::Sprite* tip = frameSprite("coach_get_tip.png");
    tip->setAnchorPoint(eng::Point(0.5f, 1));
    tip->setPosition(eng::Point(cx, visible.getMinY() + 320));
    page->addChild(tip, 1);

    // Each entry gives the heights of its row and its button above the lower edge of the visible
    // area, then the caption and the handler of the button.
    const struct {
        float row, button;
        const char* text;
        eng::SEL_MenuHandler go;
    } ways[] = {{35, 36, "在商城购买心仪的指定教练", menu_selector(CoachLayer::onGoto1)},
                {115, 116, "全国联赛积分达到第一名获得教练", menu_selector(CoachLayer::onGoto2)},
                {195, 197, "开启超级挑战赛宝箱可以获得教练", menu_selector(CoachLayer::onGoto3)}};
    for (const auto& way : ways) {
        eng::Sprite* row = frameSprite("coach_base_bg.png");
        const eng::Size size = row->getContentSize();
        row->setAnchorPoint(eng::Point(0.5f, 0));
        // Only the width is stretched to the detail area, so the unscaled height still gives the
        // caption's middle line below. A picture without width keeps its scale, which avoids a
        // division by zero.
        if (size.width > 0) row->setScaleX(m_fDetailWidth / size.width);
        row->setPosition(eng::Point(cx, visible.getMinY() + way.row));
        page->addChild(row, 0);
        eng::LabelTTF* line = eng::LabelTTF::create(way.text, "Arial", 32);
        if (line) {
            line->setColor(kWhite);
            line->setAnchorPoint(eng::Point(0, 0.5f));
            line->setPosition(
                eng::Point(cx - m_fDetailWidth / 2 + 30, visible.getMinY() + way.row + size.height / 2));
            page->addChild(line, 1);
        }
        MyMenuItemSprite* go =
            MyMenuItemSprite::create(frameSprite("coach_goto.png"), nullptr, nullptr, this, way.go);
        if (go) {
            go->setAnchorPoint(eng::Point(1, 0));
            go->setPosition(eng::Point(visible.getMaxX() - 40, visible.getMinY() + way.button));
            page->AddMenuItem(go, 0, -1);
        }
    }
    // Must come after the backdrop is made: resetTest places the strip relative to m_pTgBg and
    // returns at once without it.
    resetTest();
}

// Throws the old strip away and builds a new one at offset 0 with a new m_tg. It runs when the
// page is built, before each draw and after a failed one.
void CoachLayer::resetTest() {
    CMenuLayer* page = getPage(kTabDraw);
    if (!page || !m_pTgBg) return;
    if (m_pTgView) m_pTgView->removeFromParentAndCleanup(true);
    // Both pointers are cleared before any of the returns below, so a failed build leaves null,
    // which the other methods check for, and not a pointer to a removed node.
    m_pTgView = nullptr;
    m_pTgAvatar = nullptr;
    const float a = drawCellWidth();
    // With m_bDrawSeeded set the strip gets the given seed and can be repeated. Otherwise the
    // clock in whole seconds is used, so two resets within one second pass the same seed.
    const long seed = m_bDrawSeeded ? m_lDrawSeed : static_cast<long>(std::time(nullptr));
    CoachALLAvatar* strip = CoachALLAvatar::create(a, seed);
    eng::Layer* content = eng::Layer::create();
    if (!strip || !content) return;
    // The strip's avatars stand at the left of their cells, 30 points narrower: half of that
    // margin on each side centres each in its cell and the drawn one in the window.
    const float margin = (a - strip->getAvatarSize()) / 2;
    strip->setAnchorPoint(eng::Point(0, 0));
    strip->setPosition(eng::Point(margin, margin));
    content->setContentSize(strip->getContentSize());
    content->addChild(strip);
    // The viewport is three cells wide and one cell high: with a cell of 100 points it shows 300
    // by 100 of the much longer strip.
    MyScrollView* view = MyScrollView::create(eng::Size(3 * a, a), content);
    if (!view) return;
    view->setAnchorPoint(eng::Point(0, 0));
    view->setDirection(MyScrollView::kDirectionHorizontal);
    // The player must not drag the strip. Its offset is set from m_tg alone while a draw runs, and
    // a touch would work against that.
    view->setTouchEnabled(false);
    view->setBounceable(false);
    view->setContentSize(strip->getContentSize());
    view->setContentOffset(eng::Point(0, 0), false);
    view->setTouchPriority(getTouchPriority());
    // The window stands at (67.5, 66) from the same corner, so the strip begins 7.5 points to the
    // right of and 5 points above the window's corner, times the scale.
    view->setPosition(m_pTgBg->getPosition() + eng::Point(75, 71) * Global::getScaleX());
    page->addChild(view, 10);
    m_pTgView = view;
    m_pTgAvatar = strip;
    // The motion is computed from the cell width and the number of avatars in this very strip, so
    // m_tg has to be replaced together with it.
    m_tg = coach::DrawStrip(a, strip->getAvatarCount());
}

// ---- Drawing ----

void CoachLayer::onTest(eng::Ref*) {
    ui::audio().playPressEffect();
    Shop* shop = Shop::instance();
    // The goods come with the shop list; until then there is nothing to buy.
    if (shop->CoachDrawID == 0 || m_tg.spinning()) return;
    // Medals equal to the price are enough: with a price of 100, a player with 100 goes on and one
    // with 99 is asked to visit the shop. No request is sent in that case.
    if (Global::instance()->UserInfo->Medal < shop->CoachDrawPrice) {
        showMustDialog(kShortOfMedals, callfuncOU_selector(CoachLayer::onOpenShop),
                       callfuncOU_selector(CTopLayer::onBaseCancel), true);
        return;
    }
    // The reset replaces m_tg, so it has to come before start(); the other way round the started
    // state would be lost.
    resetTest();
    m_tg.start();
    // Forgets the coach of the previous draw, so that finishDraw cannot name an old one.
    m_pTgCoach = nullptr;
    // Every frame: the strip runs the 0.01 s steps the frame's time holds.
    schedule(schedule_selector(CoachLayer::updateTg));
    // The button stays off until finishDraw or failDraw turns it on again, so every way out of a
    // draw has to pass through one of the two.
    if (m_pTgBtn) m_pTgBtn->setEnabled(false);
    showWaitingProcess(coach::DrawStrip::kOverlayDelay, coach::DrawStrip::kOverlayTimeout, "试试手气中...");
    // The request goes out last, when the draw is already running: bindDrawResult tells a draw
    // from an ordinary purchase by m_tg.spinning().
    shop->buyShop(shop->CoachDrawID);
}

// The frame's step of a running draw. It either fails an overdue draw, finishes one whose strip
// has come to rest, or moves the view to the new offset.
void CoachLayer::updateTg(float dt) {
    if (m_tg.overdue()) {
        // The answer never came, and the overlay that would have said so may be gone already.
        if (m_tg.timeOut()) failDraw(StringUtils::getStringByKey("Shop_Buy_Failure"));
        return;
    }
    if (m_tg.advance(dt))
        finishDraw();
    else if (m_pTgView)
        m_pTgView->setContentOffset(eng::Point(m_tg.contentOffset(), 0), false);
}

// Moves the draw by one single step with no frame time involved; the end is handled as in
// updateTg.
void CoachLayer::stepTg() {
    if (m_tg.step())
        finishDraw();
    else if (m_pTgView)
        m_pTgView->setContentOffset(eng::Point(m_tg.contentOffset(), 0), false);
}

// Unscheduling comes first so that no later frame can finish the same draw again. The final offset
// is set here because the callers move the view only while the strip still runs.
void CoachLayer::finishDraw() {
    unschedule(schedule_selector(CoachLayer::updateTg));
    if (m_pTgView) m_pTgView->setContentOffset(eng::Point(m_tg.contentOffset(), 0), false);
    showInfoDialog("恭喜您，获得教练【%s】", m_pTgCoach ? m_pTgCoach->CoachName : "");
    // The list is rebuilt only now. bindDrawResult leaves it alone during a draw, as a new entry
    // in the list would give the coach away before the strip stops.
    bindCoachList();
    // Only the detail tab shows the add-coach cell, however often the list is rebuilt.
    if (m_pExtraCell) m_pExtraCell->setVisible(false);
    bindSelected();
    scrollListToTop();
    hideWaitingProcess(false);
    if (m_pTgBtn) m_pTgBtn->setEnabled(true);
}

void CoachLayer::failDraw(const char* message) {
    resetTest();
    unschedule(schedule_selector(CoachLayer::updateTg));
    // The message may be text from the server, so it is passed as an argument; used as the format
    // itself, a percent sign in it would be read as a placeholder.
    showInfoDialog("%s", message);
    hideWaitingProcess(false);
    if (m_pTgBtn) m_pTgBtn->setEnabled(true);
}

void CoachLayer::bindDrawResult(HttpCallBackInfo* info) {
    if (!info) return;
    auto* drawn = dynamic_cast<CCoachInfo*>(info->getData());
    // A success flag alone is not enough: the data must be a coach with a positive ID. Missing
    // data or data of another type makes the cast give null and counts as not bought.
    const bool bought = info->success && drawn && drawn->CoachID > 0;
    if (!m_tg.spinning()) {
        // A coach bought in the shop over this tab: the list shows it, the strip stays.
        if (bought) {
            bindCoachList();
            if (m_pExtraCell) m_pExtraCell->setVisible(false);
            bindSelected();
            scrollListToTop();
        }
        return;
    }
    if (!bought) {
        // The server's own text is shown only for a reported failure that carries one. A success
        // without a coach or an empty message gets the general text.
        failDraw(info->success || !*info->message ? StringUtils::getStringByKey("Shop_Buy_Failure")
                                                  : info->message);
        return;
    }
    m_pTgCoach = drawn;
    // The strip puts the drawn coach's avatar into a cell and returns that cell's edge, where m_tg
    // has to stop. Without a strip the edge comes from m_tg itself, so the draw can still end.
    const float edge = m_pTgAvatar
                           ? m_pTgAvatar->setSelectAvatar(drawn->AvatarID, drawn->Quality, drawn->Rare)
                           : m_tg.drawnCellEdge();
    // This only sets the target. The strip runs on, and finishDraw shows the coach once advance()
    // or step() reports the end.
    m_tg.setResult(edge);
}

void CoachLayer::waitingTimeout() {
    // updateTg asks the same timeOut() when the draw is overdue, so the overlay and the frame step
    // share one way to fail.
    BaseLayer::waitingTimeout();
    // The answer never came (lost, unreadable, or a success without a coach): the draw failed.
    if (m_tg.timeOut()) failDraw(StringUtils::getStringByKey("Shop_Buy_Failure"));
}

// ---- Other ways to coaches ----

void CoachLayer::onGoto1(eng::Ref*) {
    ui::audio().playPressEffect();
    // Unlike the two ways below, this one leaves the coach screen open. A coach bought there
    // reaches the branch of bindDrawResult for a strip at rest.
    stackShop(SHOP_TYPE_COACH);
}

void CoachLayer::onGoto2(eng::Ref*) {
    ui::audio().playPressEffect();
    // The hall has to know the next action before this layer closes. Under any other parent the
    // layer just closes.
    if (auto* hall = dynamic_cast<MainScene*>(getParent()))
        hall->setAfterCloseAction(MainScene::kAfterCloseLeague);
    CloseLayer();
}

void CoachLayer::onGoto3(eng::Ref*) {
    ui::audio().playPressEffect();
    if (auto* hall = dynamic_cast<MainScene*>(getParent()))
        hall->setAfterCloseAction(MainScene::kAfterCloseChallenge);
    CloseLayer();
}
