// The daily sign-in dialog.
#include "game/lobby/signin/SigninLayer.h"

#include <cstdio>
#include <string>

#include "engine/director/Director.h"
#include "engine/render/TextureCache.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "engine/services/NotificationCenter.h"
#include "engine/text/LabelBMFont.h"
#include "engine/text/LabelTTF.h"
#include "game/platform/MobClickCppHelp.h"
#include "game/platform/StringUtils.h"
#include "game/session/HttpCallBackInfo.h"
#include "game/session/Signin.h"
#include "game/ui/AwardReceiveActionInfo.h"
#include "game/ui/Toast.h"
#include "game/ui/UiAudio.h"
#include "game/ui/widgets/MyMenuItemSprite.h"
#include "game/ui/widgets/VisibleRect.h"

namespace {

// Shows the sign-in dialog from two server answers. init builds the fixed parts and a loading
// icon, and onEnter registers for both answers before it schedules the request for the panel. That
// answer is retained in m_pPanel and drawn as a row of day cells, and drawing also keeps today's
// award in m_nTodayDiamond and m_nTodayMedal. The button sends the sign-in, and its successful
// answer passes those kept amounts and the wage to the award pop-up, marks today's cell and closes
// the dialog.
const char* const kSheet = "signin.plist";
const char* const kTexture = "signin.pvr.ccz";
const char* const kDayFont = "fonts/sign_day.fnt";
const char* const kAmountFont = "fonts/all_n1.fnt";
const eng::Color3B kWageColour(255, 255, 217);
const eng::Color3B kRemarkColour(0, 255, 30);

// Today's cell stands out: full size, its label higher, its amount and marks further down.
struct CellOffsets {
    float labelRise, amountBelow;
    eng::Point stamp, tick;
};
// labelRise counts up from the top of the cell as scaled; the other offsets count from its middle.
// Today's amount therefore stands 131 below the middle, and another day's 121.
const CellOffsets kToday = {20, 131, eng::Point(0, -128), eng::Point(58, -165)};
const CellOffsets kOther = {0, 121, eng::Point(0, -118), eng::Point(50, -153)};

// Gives null for a notification that carries nothing or another type, and both callbacks then
// return without touching the dialog.
HttpCallBackInfo* infoOf(eng::Ref* object) {
    return dynamic_cast<HttpCallBackInfo*>(object);
}

eng::Sprite* frame(const char* name) {
    return eng::Sprite::createWithSpriteFrameNameOrEmpty(name);
}

}  // namespace

SigninLayer* SigninLayer::create() {
    auto* layer = new SigninLayer();
    // A failed init is deleted directly, so the destructor must cope with a half-built dialog that
    // has no panel yet.
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

SigninLayer::~SigninLayer() {
    eng::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(kSheet);
    eng::TextureCache* textures = eng::Director::getInstance()->getTextureCache();
    if (eng::Texture2D* texture = textures ? textures->textureForKey(kTexture) : nullptr)
        textures->removeTexture(texture);
    // Balances the retain in getSigninPanelCallback; null when no panel ever arrived.
    if (m_pPanel) m_pPanel->release();
}

bool SigninLayer::init() {
    // The sheet must be loaded before any frame below is asked for by name. The destructor unloads
    // it even when init fails further down.
    eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kSheet);
    // The base's centre panel is the dialog's well, moved and sized below: its title stays over it.
    if (!CDlgBaseDialog::init(0, true, "signin_title.png")) return false;
    const eng::Point centre = VisibleRect::center();

    // Cell backgrounds, icons and marks go into this batch, so their frames must all come from
    // kTexture. The text labels are added to the dialog itself at 4, above the batch at 3.
    m_pBatch = eng::SpriteBatchNode::create(kTexture, 29);
    if (!m_pBatch) return false;
    addChild(m_pBatch, 3);

    const eng::Size frameSize = m_pFrame->getContentSize();
    // The frame's position is taken as its centre, so half its size leads to the bottom left
    // corner. A frame 1000 wide gives a well 940 wide, 30 in from either side.
    const float left = m_pFrame->getPositionX() - frameSize.width / 2;
    const float bottom = m_pFrame->getPositionY() - frameSize.height / 2;
    const eng::Point well(left + 30, bottom + 120);
    SetViewPosition(well);
    SetViewSize(eng::Size(frameSize.width - 60, 370));

    // The wage line above the well: caption, plate, coin at the plate's far end, the wage on the plate.
    eng::LabelTTF* caption = eng::LabelTTF::create("今日工资:", "Arial", 24);
    caption->setColor(kWageColour);
    caption->setAnchorPoint(eng::Point(0, 0.5f));
    caption->setPosition(well + eng::Point(0, GetViewSize().height + 24));
    addChild(caption, 1);
    const eng::Size plateSize(210, 50);
    // Half the plate's width past the caption's right edge, so the plate begins where the caption
    // ends. This relies on the caption's left-hand anchor set above.
    const eng::Point plateCentre =
        caption->getPosition() + eng::Point(caption->getContentSize().width + plateSize.width / 2, 0);
    eng::Scale9Sprite* plate = eng::Scale9Sprite::createWithSpriteFrameNameOrEmpty("frame_wealth_bg.png");
    plate->setPreferredSize(plateSize);
    plate->setScaleX(-1);
    plate->setPosition(plateCentre);
    addChild(plate, 1);
    eng::Sprite* coin = frame("all_gold.png");
    coin->setPosition(plateCentre + eng::Point(plateSize.width / 2, 0));
    addChild(coin, 1);
    // The font may fail to load, in which case the dialog goes on without the wage; showPanel
    // checks the pointer again for that reason.
    m_pSalary = eng::LabelBMFont::create("", kDayFont);
    if (m_pSalary) {
        m_pSalary->setPosition(plateCentre);
        addChild(m_pSalary, 2, kTagSalary);
    }

    eng::LabelTTF* remark = eng::LabelTTF::create(StringUtils::getStringByKey("Signin_Remark"), "Arial", 30);
    remark->setColor(kRemarkColour);
    remark->setPosition(centre + eng::Point(0, -195));
    addChild(remark, 2, kTagRemark);

    m_pSigninButton = MyMenuItemSprite::create(frame("signin_btn_0.png"), nullptr, frame("signin_btn_2.png"),
                                               this, menu_selector(SigninLayer::onSignin));
    // Without a button init fails, which is why the later methods use m_pSigninButton unchecked.
    if (!m_pSigninButton) return false;
    m_pSigninButton->setAnchorPoint(eng::Point(0.5f, 1));
    m_pSigninButton->setPosition(centre + eng::Point(0, -235));
    AddMenuItem(m_pSigninButton, 1, -1);

    showLoadingIcon(centre);
    return true;
}

void SigninLayer::onEnter() {
    CDlgBaseDialog::onEnter();
    eng::NotificationCenter& nc = eng::NotificationCenter::getInstance();
    // Both observers are in place before the request is even scheduled, so an answer cannot come
    // too early to be heard.
    nc.addObserver(this, &SigninLayer::getSigninPanelCallback, "SigninLayer::getSigninPanelCallback");
    nc.addObserver(this, &SigninLayer::signinCallback, "SigninLayer::signinCallback");
    scheduleOnce(schedule_selector(SigninLayer::myInitLoad), kLoadDelay);
}

void SigninLayer::onExit() {
    // From here on a late answer no longer reaches this dialog.
    eng::NotificationCenter::getInstance().removeAllObservers(this);
    CDlgBaseDialog::onExit();
}

void SigninLayer::myInitLoad(float) {
    Signin::instance()->getSigninPanel(0);
}

void SigninLayer::getSigninPanelCallback(eng::Ref* object) {
    HttpCallBackInfo* info = infoOf(object);
    if (!info) return;
    hideLoadingIcon();
    auto* panel = dynamic_cast<SigninInfo*>(info->getData());
    // Data of another type counts as a failure even when success is set. A panel and row from an
    // earlier answer stay as they are.
    if (!info->success || !panel) {
        // Stays until the dialog goes or another toast takes its place; the button can still be tried.
        Toast::show(info->message, 0, this);
        return;
    }
    // The new panel is retained before the old one is released: if both are the same object, the
    // other order could destroy it in between.
    panel->retain();
    if (m_pPanel) m_pPanel->release();
    m_pPanel = panel;
    showPanel();
}

void SigninLayer::showPanel() {
    // A second answer draws the row afresh.
    for (Cell& cell : m_vCells)
        for (eng::Node* node :
             {static_cast<eng::Node*>(cell.background), static_cast<eng::Node*>(cell.dayLabel),
              static_cast<eng::Node*>(cell.icon), static_cast<eng::Node*>(cell.amount),
              static_cast<eng::Node*>(cell.stamp), static_cast<eng::Node*>(cell.tick)})
            if (node) node->removeFromParentAndCleanup(true);
    // The cells only point at nodes that have just been removed, as do m_pTodayIcon and
    // m_pTodayAmount, so all of them are dropped together.
    m_vCells.clear();
    m_pTodayIcon = nullptr;
    m_pTodayAmount = nullptr;
    // addCell sets these only for today's cell, and there may be none: a streak of 0 marked as
    // signed gives day 0, while the cells show 1 to 5.
    m_nTodayDiamond = m_nTodayMedal = 0;

    const bool signedToday = m_pPanel->IfSignToday == 1;
    if (signedToday) m_pSigninButton->setEnabled(false);
    if (m_pSalary) m_pSalary->setString(std::to_string(m_pPanel->Salary));
    // A streak of 4 gives day 4 if today is already counted in it, and day 5 if today is still to
    // be signed.
    m_nToday = signin::today(*m_pPanel);
    float x = VisibleRect::center().x - kCellsLeft;
    for (int i = 1; i <= signin::kCells; ++i) addCell(i, x);
}

void SigninLayer::addCell(int i, float& x) {
    const bool signedToday = m_pPanel->IfSignToday == 1;
    Cell cell;
    // With today 5 the cells show days 3 to 7; with today 2 they show 1 to 5 and the second is
    // today.
    cell.day = signin::dayOfCell(i, m_nToday);
    cell.today = cell.day == m_nToday;
    cell.received = signin::received(cell.day, m_nToday, signedToday);
    const CellOffsets& at = cell.today ? kToday : kOther;

    // The row's cursor starts left of the centre; each cell stands one step (its width and the gap) on.
    cell.background = frame("signin_item_bg.png");
    const eng::Size size = cell.background->getContentSize();
    // The step uses the unscaled width, so smaller cells stay evenly spaced with today's. Cells
    // 140 wide step by 155, putting the first 320 left of the centre.
    x += size.width + kCellGap;
    // Anchored at the bottom, the cells share one base line and today's larger one rises above the
    // others.
    cell.background->setAnchorPoint(eng::Point(0.5f, 0));
    cell.background->setPosition(x, VisibleRect::center().y - kCellsBelow);
    cell.background->setScale(cell.today ? 1 : kOtherCellScale);
    m_pBatch->addChild(cell.background, 0);
    // The content size ignores the scale, so the height is scaled by hand. A background 200 high
    // shows as 180 at 0.9, with its middle 90 above the base.
    const float shown = size.height * cell.background->getScale();
    const eng::Point top = cell.background->getPosition() + eng::Point(0, shown);
    const eng::Point middle = cell.background->getPosition() + eng::Point(0, shown / 2);

    char text[48];
    if (cell.day == 1)
        std::snprintf(text, sizeof text, "第1天");
    else
        std::snprintf(text, sizeof text, "连续%d天", cell.day);
    cell.dayLabel = eng::LabelBMFont::create(text, kDayFont);
    if (cell.dayLabel) {
        cell.dayLabel->setAnchorPoint(eng::Point(0.5f, 0));
        cell.dayLabel->setPosition(top + eng::Point(0, at.labelRise));
        addChild(cell.dayLabel, 4);
    }

    // A day the reply carries no award for shows its cell and label only, and gives nothing.
    const SigninAwardInfo* award = signin::awardOf(*m_pPanel, cell.day);
    if (award) {
        // Diamonds take precedence in the picture and the amount. An award of 10 diamonds and 5
        // medals shows "X 10", yet both numbers are kept below for the pop-up.
        cell.icon = frame(award->AddDiamond >= 1 ? "signin_diamond.png" : "signin_medal.png");
        cell.icon->setPosition(middle);
        m_pBatch->addChild(cell.icon, 1);
    }
    if (cell.today) {
        m_pTodayIcon = cell.icon;
        m_nTodayDiamond = award ? award->AddDiamond : 0;
        m_nTodayMedal = award ? award->AddMedal : 0;
    }
    // The vector holds a copy, so the marks and amount must be written through the stored cell;
    // later changes to the local one would be lost.
    m_vCells.push_back(cell);
    Cell& placed = m_vCells.back();
    if (placed.received) {
        // A received day gets marks in place of an amount, so m_pTodayAmount stays null when today
        // is already signed.
        stamp(placed);
    } else if (award) {
        std::snprintf(text, sizeof text, "X %d",
                      award->AddDiamond >= 1 ? award->AddDiamond : award->AddMedal);
        placed.amount = eng::LabelBMFont::create(text, kAmountFont);
        if (placed.amount) {
            placed.amount->setScale(0.7f);
            placed.amount->setPosition(middle - eng::Point(0, at.amountBelow));
            addChild(placed.amount, 4);
        }
        if (placed.today) m_pTodayAmount = placed.amount;
    }
}

// Serves both addCell, for days already received, and signinCallback, for today just signed. The
// cell's background must be set, since the marks are placed from its position and scale.
void SigninLayer::stamp(Cell& cell) {
    const CellOffsets& at = cell.today ? kToday : kOther;
    const eng::Size size = cell.background->getContentSize();
    // The marks stand where the icon is, or would be in a cell without one.
    const eng::Point middle =
        cell.background->getPosition() + eng::Point(0, size.height * cell.background->getScale() / 2);
    cell.stamp = frame("signin_receive.png");
    cell.tick = frame("signin_g.png");
    cell.stamp->setAnchorPoint(eng::Point(0.5f, 0));
    cell.tick->setAnchorPoint(eng::Point(0.5f, 0));
    cell.stamp->setPosition(middle + at.stamp);
    cell.tick->setPosition(middle + at.tick);
    m_pBatch->addChild(cell.stamp, 5);
    m_pBatch->addChild(cell.tick, 5);
    cell.received = true;
}

void SigninLayer::onSignin(eng::Ref* sender) {
    if (sender) ui::audio().playPressEffect();
    Signin::instance()->signin();
    // The button stays enabled while waiting; only a successful answer disables it, so a failed
    // try can be repeated.
    showWaitingProcess(kWaitDelay, kWaitTimeout, nullptr);
}

void SigninLayer::signinCallback(eng::Ref* object) {
    HttpCallBackInfo* info = infoOf(object);
    if (!info) return;
    MobClickCppHelp::logEvent("event:SignInTimes");
    hideWaitingProcess(false);
    Toast::show(info->message, kToastSeconds, this);
    if (!info->success) return;

    AwardReceiveActionInfo* award = AwardReceiveActionInfo::create();
    // The amounts come from the panel drawn earlier, not from this answer. If no panel arrived,
    // the pop-up is handed zeros.
    award->Diamond = m_nTodayDiamond;
    award->Medal = m_nTodayMedal;
    award->Gold = m_pPanel ? m_pPanel->Salary : 0;
    eng::NotificationCenter::getInstance().postNotification("BaseScene::showAwardReceive", award);
    m_pSigninButton->setEnabled(false);
    if (m_pTodayAmount) {
        m_pTodayAmount->removeFromParentAndCleanup(true);
        m_pTodayAmount = nullptr;
    }
    // The amount's node was removed just above, so the cell's own pointer to it is cleared too. A
    // cell already stamped is skipped, so a second success adds no second pair of marks.
    for (Cell& cell : m_vCells)
        if (cell.today && !cell.stamp) {
            cell.amount = nullptr;
            stamp(cell);
        }
    CloseLayer();
}
