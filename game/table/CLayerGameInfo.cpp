// The table's top bar and its status item.
#include "game/table/CLayerGameInfo.h"

#include <cmath>
#include <cstdio>

#include "engine/actions/Action.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Clock.h"
#include "engine/scene/Sprite.h"
#include "engine/text/LabelBMFont.h"
#include "game/platform/JniUtils.h"
#include "game/table/CCardsBatch.h"
#include "game/table/CProcess.h"
#include "game/ui/widgets/CSprNumber.h"

// Lays out the top bar, fills in its bid and multiplier, and flips its centre panel. The centre
// holds two menu items on one spot, and the handler of each calls Switch to fold it away and
// unfold the other. The clock item refreshes itself on a one-second schedule, while the bid and
// multiplier change when the table calls SetGameInfo, SetAuction or SetDouble. The base score is
// kept between those calls because the bid shown is a product of it. Parts are found again by tag,
// and an optional part that could not be created is skipped.
CMenuItemTime* CMenuItemTime::create(const eng::Size& size, eng::Ref* target, eng::SEL_MenuHandler selector) {
    CMenuItemTime* item = new CMenuItemTime();
    if (!item->init(size, target, selector)) {
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

bool CMenuItemTime::init(const eng::Size& size, eng::Ref* target, eng::SEL_MenuHandler selector) {
    if (!initWithTarget(target, selector)) return false;
    setContentSize(size);
    const float w = size.width, h = size.height;
    if (CSprNumber* clock = CSprNumber::createWithSpriteFrameName("g_game_time.png", 11)) {
        clock->setAnchorPoint(eng::Point(0.5f, 0));
        clock->setPosition(w * 0.5f, 2 * h / 3 - 8);
        addChild(clock, 0, kTagClock);
    }
    if (CProcess* signal = CProcess::createWithSpriteFrameName("g_game_signal.png", "", 0, 0)) {
        signal->setAnchorPoint(eng::Point(1, 1));
        signal->setPosition(w * 0.5f - 14, 2 * h / 3 + 4);
        // Given before the first value, so it only sets the scale: a signal of 3 then shows three
        // quarters of the picture.
        signal->SetMaxValue(4);
        addChild(signal, 0, kTagSignal);
    }
    if (CProcess* power =
            CProcess::createWithSpriteFrameName("g_game_power.png", "g_game_power_back.png", 6, 0)) {
        power->setAnchorPoint(eng::Point(0, 1));
        power->setPosition(w * 0.5f + 5, 2 * h / 3);
        power->SetMaxValue(100);
        addChild(power, 0, kTagPower);
    }
    // Fills the three readings at once instead of leaving them unset until the first tick.
    updateTime(0);
    schedule(schedule_selector(CMenuItemTime::updateTime), 1.0f);
    return true;
}

std::string CMenuItemTime::GetTimeString() {
    eng::LocalTime t = eng::WallClock::local();
    char text[16];
    // The remainders keep each field short enough for the 16 bytes. Five past nine gives "09+05".
    std::snprintf(text, sizeof text, "%02d+%02d", t.hour % 100, t.minute % 100);
    return text;
}

// Called once by init and then every second. CProcess returns early when the value equals its
// target, so a steady signal or battery costs no new crop.
void CMenuItemTime::updateTime(float) {
    if (CSprNumber* clock = dynamic_cast<CSprNumber*>(getChildByTag(kTagClock)))
        clock->SetNumber(GetTimeString().c_str());
    if (CProcess* signal = dynamic_cast<CProcess*>(getChildByTag(kTagSignal))) {
        int s = JniUtils_getNetWorkSignal();
        // A reading outside 1 to 4 is shown as 4, the full picture, so 0 and 5 look the same as
        // the best signal.
        signal->SetProcessValue(s >= 1 && s <= 4 ? s : 4, false);
    }
    if (CProcess* power = dynamic_cast<CProcess*>(getChildByTag(kTagPower)))
        power->SetProcessValue(JniUtils_getPowerPercent(), false);
}

CLayerGameInfo* CLayerGameInfo::create() {
    CLayerGameInfo* layer = new CLayerGameInfo();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool CLayerGameInfo::init() {
    if (!CMenuLayer::init()) return false;
    eng::Sprite* back = eng::Sprite::createWithSpriteFrameNameOrEmpty("g_game_layer_top_bg.png");
    back->setAnchorPoint(eng::Point(0, 0));
    back->setPosition(0, 0);
    addChild(back);
    setContentSize(back->getContentSize());
    // Sizes are cut to whole units, and the centre's position is floored again because half of an
    // odd width ends in .5: a width of 961 puts it at 480.
    const float W = std::floor(back->getContentSize().width), H = std::floor(back->getContentSize().height);
    const float midY = getContentSize().height * 0.5f;

    eng::Sprite* bidCaption = eng::Sprite::createWithSpriteFrameNameOrEmpty("g_game_layer_top_auction.png");
    bidCaption->setPosition(60, 67);
    addChild(bidCaption);
    if (CSprNumber* bid = CSprNumber::createWithSpriteFrameName("g_game_num_rank_score.png", 11)) {
        bid->setScale(0.9f);
        bid->setAnchorPoint(eng::Point(0.5f, 0.5f));
        bid->setPosition(60, 35);
        bid->setVisible(false);
        addChild(bid, 0, kTagBid);
    }
    eng::Sprite* line = eng::Sprite::createWithSpriteFrameNameOrEmpty("g_game_layer_top_line.png");
    line->setPosition(110, midY);
    addChild(line);

    eng::MenuItem* center = eng::MenuItem::create(this, menu_selector(CLayerGameInfo::SwitchToTime));
    // Leaves 110 units on either side, which is where the two divider lines stand.
    center->setContentSize(eng::Size(W - 220, H));
    center->setPosition(std::floor(W / 2), std::floor(H / 2));
    // Starts in the state Switch leaves a folded item in, with no width and disabled, so the clock
    // is the side shown first.
    center->setScaleX(0);
    center->setEnabled(false);
    AddMenuItem(center, 0, kTagCenter);
    if (CMenuItemTime* time = CMenuItemTime::create(center->getContentSize(), this,
                                                    menu_selector(CLayerGameInfo::SwitchToCards))) {
        // Same size and position as the cards item, so the flip appears to turn one panel over.
        time->setPosition(center->getPosition());
        AddMenuItem(time, 0, kTagTime);
    }

    eng::Sprite* line2 = eng::Sprite::createWithSpriteFrameNameOrEmpty("g_game_layer_top_line.png");
    line2->setPosition(W - 110, midY);
    addChild(line2);
    eng::Sprite* doubleCaption = eng::Sprite::createWithSpriteFrameNameOrEmpty("g_game_layer_top_double.png");
    doubleCaption->setPosition(W - 60, 67);
    addChild(doubleCaption);
    if (eng::LabelBMFont* multiple = eng::LabelBMFont::create("", "fonts/all_n1.fnt")) {
        multiple->setScale(0.75f);
        multiple->setAnchorPoint(eng::Point(0.5f, 0.5f));
        multiple->setPosition(W - 60, 35);
        multiple->setVisible(false);
        addChild(multiple, 0, kTagMultiple);
    }
    return true;
}

// Hides the numbers but leaves their captions, and does not touch the centre, which stays on
// whichever side it shows.
void CLayerGameInfo::Reset() {
    m_nBaseScore = 1;
    if (eng::Node* bid = getChildByTag(kTagBid)) bid->setVisible(false);
    if (eng::Node* multiple = getChildByTag(kTagMultiple)) multiple->setVisible(false);
}

void CLayerGameInfo::SetGameInfo(int baseScore, int bid, int multiple, int doublings) {
    // Has to come before SetAuction, which multiplies the bid by the stored base score.
    m_nBaseScore = baseScore;
    SetAuction(bid);
    SetDouble(multiple, doublings);
}

void CLayerGameInfo::SetAuction(int bid) {
    CSprNumber* number = dynamic_cast<CSprNumber*>(getChildByTag(kTagBid));
    if (!number) return;
    // A bid of 0 or less counts as 1, so the base score itself is shown: with a base of 5, a bid
    // of 3 gives 15 and a bid of 0 gives 5.
    number->SetNumber(m_nBaseScore * (bid <= 0 ? 1 : bid), false);
    number->setVisible(true);
}

void CLayerGameInfo::SetDouble(int multiple, int doublings) {
    eng::LabelBMFont* label = dynamic_cast<eng::LabelBMFont*>(getChildByTag(kTagMultiple));
    if (!label) return;
    // The exponent comes from the server: keep the shift defined.
    if (doublings < 0) doublings = 0;
    if (doublings > 30) doublings = 30;
    // Worked out in double because the product can pass the int range. A multiple of 3 with 4
    // doublings gives X48; with 30 doublings it would be 3221225472 and is cut to 2147483647
    // before the cast.
    double value = static_cast<double>(multiple) * static_cast<double>(1u << doublings);
    if (value > 2147483647.0) value = 2147483647.0;
    if (value < -2147483647.0) value = -2147483647.0;
    char text[24];
    std::snprintf(text, sizeof text, "X%d", static_cast<int>(value));
    label->setString(text);
    label->setVisible(true);
}

// A node put here becomes a child of the cards item, so it folds and unfolds with it.
void CLayerGameInfo::AddToCenter(eng::Node* node) {
    if (eng::MenuItem* center = GetCenter()) center->addChild(node);
}

void CLayerGameInfo::AddBottomRow(CCardsBatch* row) {
    AddToCenter(row);
}

eng::MenuItem* CLayerGameInfo::GetCenter() {
    return MenuItem(kTagCenter);
}

void CLayerGameInfo::Switch(eng::MenuItem* from, eng::MenuItem* to) {
    // A bar whose clock item could not be created keeps its centre as it is.
    if (!from || !to) return;
    // A tap during a flip is dropped. Two overlapping flips would scale the same items in opposite
    // directions and could leave both folded or both open.
    if (from->numberOfRunningActions() > 0 || to->numberOfRunningActions() > 0) return;
    from->stopAllActions();
    // A folded item has no area: it must not be asked for touches (its inverse transform is degenerate).
    from->runAction(eng::Sequence::create({eng::ScaleTo::create(kSwitchTime, 0, 1),
                                           eng::CallFunc::create([from] { from->setEnabled(false); })}));
    to->setEnabled(true);
    // The delay equals the folding time, so the second item opens only once the first is gone: 0.1
    // seconds to fold, then 0.1 to unfold.
    to->runAction(eng::Sequence::create(
        {eng::DelayTime::create(kSwitchTime), eng::ScaleTo::create(kSwitchTime, 1, 1)}));
}

void CLayerGameInfo::SwitchToCards(eng::Ref*) {
    Switch(MenuItem(kTagTime), GetCenter());
}

void CLayerGameInfo::SwitchToTime(eng::Ref*) {
    Switch(GetCenter(), MenuItem(kTagTime));
}
