// The legacy table's control bar and score bar.
#include "game/legacy/table/CbGameToolbar.h"

#include <cmath>
#include <cstdio>

#include "engine/base/Clock.h"
#include "engine/text/LabelBMFont.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/MenuItem.h"
#include "game/rules/IntRange.h"
#include "game/table/CCardsBatch.h"
#include "game/table/CLayerGameInfo.h"
#include "game/ui/UiAudio.h"
#include "game/ui/UiButton.h"
#include "game/ui/widgets/CSprNumber.h"

namespace {

// The bar's background, anchored at its bottom-left corner, and the bar's size from it.
eng::Sprite* addBackground(eng::Sprite* bar) {
    eng::Sprite* back = eng::Sprite::createWithSpriteFrameNameOrEmpty("g_game_layer_top_bg.png");
    back->setAnchorPoint(eng::Point(0, 0));
    back->setPosition(0, 0);
    bar->addChild(back);
    // The bar has no size of its own until this runs, so layout that reads getContentSize must
    // come after addBackground.
    bar->setContentSize(back->getContentSize());
    return back;
}

void addSeparator(eng::Sprite* bar, float x, float y) {
    eng::Sprite* line = eng::Sprite::createWithSpriteFrameNameOrEmpty("g_game_layer_top_line.png");
    // Anchored at its left middle, so x is the line's left edge and y its centre.
    line->setAnchorPoint(eng::Point(0, 0.5f));
    line->setPosition(x, y);
    bar->addChild(line);
}

eng::Menu* addMenu(eng::Sprite* bar, int tag) {
    eng::Menu* menu = eng::Menu::create(nullptr);
    // With the menu at the bar's origin, item positions are plain bar coordinates.
    menu->setPosition(0, 0);
    // The order of 1 keeps the items above the background even when the menu is added first, as
    // the score bar does.
    bar->addChild(menu, 1, tag);
    return menu;
}

}  // namespace

// ---- the control bar --------------------------------------------------------------------------------

CbGameToolbar* CbGameToolbar::create(CbGameToolbarListener* listener) {
    auto* bar = new CbGameToolbar();
    if (!bar->init(listener)) {
        // A bar that fails to set up is not yet autoreleased, so it is deleted by hand. A good one
        // is handed out autoreleased: the caller adds it to a parent or retains it.
        delete bar;
        return nullptr;
    }
    bar->autorelease();
    return bar;
}

bool CbGameToolbar::init(CbGameToolbarListener* listener) {
    if (!eng::Sprite::init()) return false;
    m_pListener = listener;
    // Comes before the measurements below, which need the size the background gives the bar.
    addBackground(this);
    const float cx = std::floor(getContentSize().width / 2), midY = getContentSize().height / 2;
    m_pMenu = addMenu(this, kTagMenu);
    // Separators stand 65 from the centre and the outer buttons 130, so each line falls midway
    // between two button positions. On a bar 640 wide the lines are at 255 and 385, the buttons at
    // 190, 320 and 450.
    addSeparator(this, cx - 65, midY + 10);
    addSeparator(this, cx + 65, midY + 10);

    eng::MenuItemSprite* leave =
        ui::makeButton("g_game_btn_leave.png", this, menu_selector(CbGameToolbar::onBack));
    leave->setPosition(cx - 130, midY + 8);
    m_pMenu->addChild(leave, 0, kTagLeave);
    // The pressed picture also shows while auto-play runs and the button waits disabled.
    eng::Sprite* tgUp = eng::Sprite::createWithSpriteFrameNameOrEmpty("g_game_btn_tg0.png");
    eng::Sprite* tgDown = eng::Sprite::createWithSpriteFrameNameOrEmpty("g_game_btn_tg1.png");
    // The disabled state needs a sprite of its own, although the picture is the same, because a
    // node can have only one parent.
    eng::Sprite* tgOff = eng::Sprite::createWithSpriteFrameNameOrEmpty("g_game_btn_tg1.png");
    eng::MenuItemSprite* tg =
        eng::MenuItemSprite::create(tgUp, tgDown, tgOff, this, menu_selector(CbGameToolbar::onTg));
    tg->setPosition(cx, midY + 8);
    m_pMenu->addChild(tg, 0, kTagTg);
    eng::MenuItemSprite* setting =
        ui::makeButton("g_game_btn_set.png", this, menu_selector(CbGameToolbar::onSetting));
    setting->setPosition(cx + 130, midY + 8);
    m_pMenu->addChild(setting, 0, kTagSetting);
    return true;
}

// Gives null before the menu exists, for an unknown tag and for a child that is no menu item, so
// callers test the result.
eng::MenuItem* CbGameToolbar::GetButton(int tag) const {
    return m_pMenu ? dynamic_cast<eng::MenuItem*>(m_pMenu->getChildByTag(tag)) : nullptr;
}

void CbGameToolbar::onBack(eng::Ref*) {
    ui::audio().playPressEffect();
    if (m_pListener) m_pListener->onToolbarBack();
}

void CbGameToolbar::onSetting(eng::Ref*) {
    ui::audio().playPressEffect();
    if (m_pListener) m_pListener->onToolbarSetting();
}

void CbGameToolbar::onTg(eng::Ref*) {
    ui::audio().playPressEffect();
    if (m_pListener) m_pListener->onToolbarTg();
}

void CbGameToolbar::setEnableBack(bool enable) {
    eng::MenuItem* item = GetButton(kTagLeave);
    // The state is written only when it differs, so the call can be repeated freely.
    if (item && item->isEnabled() != enable) item->setEnabled(enable);
}

void CbGameToolbar::setEnableTg(bool enable) {
    eng::MenuItem* item = GetButton(kTagTg);
    if (item && item->isEnabled() != enable) item->setEnabled(enable);
}

std::string CbGameToolbar::getTimeString() {
    const eng::LocalTime t = eng::WallClock::local();
    char text[16];
    // The remainders hold each figure to two digits and at most a sign, so the text fits the
    // buffer. Nine hours and five minutes give "09:05".
    std::snprintf(text, sizeof text, "%02d:%02d", t.hour % 100, t.minute % 100);
    return text;
}

// ---- the score bar ----------------------------------------------------------------------------------

CbGameToolbar2* CbGameToolbar2::create(int baseScore) {
    auto* bar = new CbGameToolbar2();
    if (!bar->init(baseScore)) {
        // Same ownership as the control bar: deleted by hand on failure, autoreleased on success.
        delete bar;
        return nullptr;
    }
    bar->autorelease();
    return bar;
}

bool CbGameToolbar2::init(int baseScore) {
    if (!eng::Sprite::init()) return false;
    // Only stored here. No stake or multiplier is shown until setAuction and setDouble first run.
    m_nBaseScore = baseScore;
    m_pMenu = addMenu(this, kTagMenu);
    addBackground(this);
    const float W = std::floor(getContentSize().width), H = std::floor(getContentSize().height);
    const float cx = std::floor(W / 2), midY = getContentSize().height / 2;
    addSeparator(this, cx - 110, midY + 10);
    addSeparator(this, cx + 110, midY + 10);

    // Each item's callback names the side it flips to: pressing the cards brings the time, and
    // pressing the time brings the cards.
    eng::MenuItem* cards = eng::MenuItem::create(this, menu_selector(CbGameToolbar2::SwitchToTime));
    cards->setContentSize(eng::Size(W - 220, H));
    cards->setPosition(cx, std::floor(H / 2));
    // Folded away: an item of no area is never asked for touches.
    cards->setScaleX(0);
    // The bar therefore starts on its time side; the cards item waits folded and disabled until
    // SwitchToCards.
    cards->setEnabled(false);
    m_pMenu->addChild(cards, 10, kTagCards);
    // The time item takes the size and position of the cards item, so both sides of the flip cover
    // the same place. If it cannot be made, the bar still comes up and GetTimeItem returns null.
    if (CMenuItemTime* time = CMenuItemTime::create(cards->getContentSize(), this,
                                                    menu_selector(CbGameToolbar2::SwitchToCards))) {
        time->setPosition(cards->getPosition());
        m_pMenu->addChild(time, 0, kTagTime);
    }

    // Both captions are kept as members because setAuction and setDouble place their figures
    // relative to them.
    m_pStakeCaption = eng::Sprite::createWithSpriteFrameNameOrEmpty("g_game_layer_top_auction.png");
    m_pStakeCaption->setAnchorPoint(eng::Point(0.5f, 0));
    m_pStakeCaption->setPosition(cx - 150, 58);
    addChild(m_pStakeCaption);
    m_pDoubleCaption = eng::Sprite::createWithSpriteFrameNameOrEmpty("g_game_layer_top_double.png");
    m_pDoubleCaption->setAnchorPoint(eng::Point(0.5f, 0));
    m_pDoubleCaption->setPosition(cx + 150, 58);
    addChild(m_pDoubleCaption);
    return true;
}

// Returns the cards item whichever side is showing, even while it is folded away.
eng::MenuItem* CbGameToolbar2::GetCenter() {
    return m_pMenu ? dynamic_cast<eng::MenuItem*>(m_pMenu->getChildByTag(kTagCards)) : nullptr;
}

eng::MenuItem* CbGameToolbar2::GetTimeItem() const {
    return m_pMenu ? dynamic_cast<eng::MenuItem*>(m_pMenu->getChildByTag(kTagTime)) : nullptr;
}

// Finds the bar's bottom-left corner in its parent's coordinates by taking the scaled anchor
// offset from the position. A 640 by 100 bar at (320, 960), anchored at its top centre and scaled
// by 0.5, gives (320 - 160, 960 - 50) = (160, 910).
eng::Point CbGameToolbar2::GetBarOrigin() const {
    const eng::Point a = getAnchorPointInPoints();
    return getPosition() - eng::Point(a.x * getScaleX(), a.y * getScaleY());
}

void CbGameToolbar2::SwitchToCards(eng::Ref*) {
    CLayerGameInfo::Switch(GetTimeItem(), GetCenter());
}

void CbGameToolbar2::SwitchToTime(eng::Ref*) {
    CLayerGameInfo::Switch(GetCenter(), GetTimeItem());
}

void CbGameToolbar2::setAuction(int bid) {
    auto* number = dynamic_cast<CSprNumber*>(getChildByTag(kTagStake));
    // The number is made on the first call and found by its tag afterwards, so later calls change
    // only its value.
    if (!number) {
        number = CSprNumber::createWithSpriteFrameName("g_game_num_rank_score.png", 11);
        if (!number) return;
        number->setScale(0.9f);
        number->setAnchorPoint(eng::Point(0.5f, 0));
        // The caption's bottom is at 58, so the figure's bottom comes to 23.
        number->setPosition(m_pStakeCaption->getPosition() - eng::Point(0, 35));
        addChild(number, 0, kTagStake);
    }
    // The server's figures may lie anywhere in int: the product is held within it.
    number->SetNumber(ClampToInt(static_cast<long long>(m_nBaseScore) * (bid <= 0 ? 1 : bid)), false);
}

void CbGameToolbar2::setDouble(int multiple) {
    // Stored before the label is sought, so getDouble and setDoubleTwo work from the new value
    // even if the label cannot be made.
    m_nDouble = multiple;
    auto* label = dynamic_cast<eng::LabelBMFont*>(getChildByTag(kTagMultiple));
    if (!label) {
        label = eng::LabelBMFont::create("", "fonts/all_n1.fnt");
        if (!label) return;
        label->setScale(0.75f);
        label->setAnchorPoint(eng::Point(0.5f, 0));
        label->setPosition(m_pDoubleCaption->getPosition() - eng::Point(0, 35));
        addChild(label, 0, kTagMultiple);
    }
    // Room for the X, the longest int with its sign and the closing zero, 13 characters in all.
    char text[24];
    std::snprintf(text, sizeof text, "X%d", m_nDouble);
    label->setString(text);
}

void CbGameToolbar2::setDoubleTwo() {
    // Adds the multiplier to itself through SaturatedAdd, because a plain doubling of a large int
    // could overflow. From 3 it goes to 6.
    setDouble(SaturatedAdd(m_nDouble, m_nDouble));
}

// The base score is kept: a bid of 0 counts as 1, so the stake shows the base score itself, beside
// "X1".
void CbGameToolbar2::setReset() {
    setAuction(0);
    setDouble(1);
}

void CbGameToolbar2::addBottomCard(CCardsBatch* row) {
    // As a child of the cards item the row folds and unfolds with it. Without that item the row is
    // not added anywhere.
    if (eng::MenuItem* cards = GetCenter()) cards->addChild(row, 10);
}

std::string CbGameToolbar2::GetStakeText() const {
    auto* number = dynamic_cast<CSprNumber*>(getChildByTag(kTagStake));
    return number ? number->GetText() : std::string();
}

std::string CbGameToolbar2::GetDoubleText() const {
    // Reads the label rather than m_nDouble, so it tells what the player sees.
    auto* label = dynamic_cast<eng::LabelBMFont*>(getChildByTag(kTagMultiple));
    return label ? label->getString() : std::string();
}
