// The legacy rest scene: its layout, its countdowns, leaving, healing, continuing and the period awards.
#include "game/legacy/rest/CbRestScene.h"

#include <algorithm>
#include <cstdio>

#include "engine/actions/Action.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/Transition.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"
#include "engine/services/NotificationCenter.h"
#include "engine/text/LabelBMFont.h"
#include "engine/text/LabelTTF.h"
#include "game/legacy/base/CbSceneMakers.h"
#include "game/legacy/core/CbGameManage.h"
#include "game/legacy/core/CbGameNotify.h"
#include "game/legacy/core/CbGameRequest.h"
#include "game/legacy/layers/CbGameAward.h"
#include "game/legacy/layers/CbRules.h"
#include "game/legacy/layers/CbSupplyLayer.h"
#include "game/legacy/rest/CbTopLayer.h"
#include "game/modes/cb/table/RestBoard.h"
#include "game/modes/cb/core/VersusRules.h"
#include "game/platform/AudioEngine.h"
#include "game/platform/StringUtils.h"
#include "game/table/CGameScene.h"
#include "game/ui/Toast.h"
#include "game/ui/UiAudio.h"
#include "game/ui/widgets/CRichColorLabel.h"
#include "game/ui/widgets/VisibleRect.h"

namespace {

const eng::Color3B kWhite(255, 255, 255);
const eng::Color3B kYellow(244, 245, 5);

// The leave request: the user and 20 zero bytes.
struct LeaveRequest {
    // The body is handed to ProcessRequest as raw bytes with its sizeof, so the order and the
    // sizes of these fields are the message layout.
    int UserID;
    char Reserved[20];
};
// Four bytes of int and 20 of char leave no padding; a field added or widened here would change
// the length that is sent.
static_assert(sizeof(LeaveRequest) == 24, "the leave request is 24 bytes");

// Null gives an empty string. The award label stays null when init could not make the ranking
// button.
std::string textOf(const eng::LabelTTF* label) {
    return label ? label->getString() : std::string();
}

}  // namespace

// Before C++17 a static constexpr array that is iterated over, as updateSecond does, needs this
// definition outside the class to link.
constexpr int CbRestScene::kTipSeconds[2];

eng::Scene* CbRestScene::scene(int restSeconds, int second) {
    return BaseScene::InScene(create(restSeconds, second));
}

// Returns an autoreleased layer, so the caller must add it to a parent or retain it. On a failed
// init it is deleted directly, since it is not in the pool yet; its destructor then finds no
// registration of its own, because only entering registers it.
CbRestScene* CbRestScene::create(int restSeconds, int second) {
    CbRestScene* layer = new CbRestScene(restSeconds, second);
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

// A negative rest time becomes 0, so the first tick already counts as the end of the rest.
CbRestScene::CbRestScene(int restSeconds, int second)
    : m_nRestSec(std::max(0, restSeconds)), m_nSecond(second) {}

CbRestScene::~CbRestScene() {
    // A rest scene that replaced this one has registered already: its registration stays.
    CbGameNotify* notify = CbGameNotify::instance();
    // The cast selects the ICbRestScene part of this object: with several bases its address can
    // differ from that of the whole.
    if (notify->GetRestScene() == static_cast<legacy::ICbRestScene*>(this)) notify->ClearRestScene();
}

bool CbRestScene::init() {
    if (!BaseScene::init()) return false;
    eng::SpriteFrameCache* frames = eng::SpriteFrameCache::getInstance();
    // Loaded before anything is laid out, because the ranking button's time plate below is looked
    // up by frame name.
    for (const char* sheet : {"g_common.plist", "g_game.plist", "g_game_result.plist"})
        frames->addSpriteFramesWithFile(sheet);
    const eng::Point centre = VisibleRect::center();

    eng::Sprite* back = eng::Sprite::create("bg.jpg");
    // A blank sprite stands in for a missing picture, so the layout goes on without null checks;
    // the panel does the same.
    if (!back) back = eng::Sprite::create();
    back->setPosition(centre);
    // Order -2 keeps the picture behind the panel and the title, which are added at the default
    // order.
    addChild(back, -2);
    CardDrop(back, "");
    GameCB::rest::AddDimmer(this, kDimAlpha);

    eng::Sprite* panel = eng::Sprite::create("bg_common_tip.png");
    if (!panel) panel = eng::Sprite::create();
    // The reference point for the panel, the tip, the title and the rows. With the centre at y 360
    // it lies at 310, which puts the title at 460 and the resting tip at 560.
    const eng::Point at = centre - eng::Point(0, kPanelBelowCentre);
    panel->setPosition(at);
    addChild(panel);
    GameCB::rest::AddRestingTip(this, at + eng::Point(0, kTipAbovePanel));
    const std::string title =
        eng::boundedFormat("%s-%s", kModeName, CbGameManage::instance()->getRoomName().c_str());
    m_pTitleLabel = eng::LabelTTF::create(title, "Arial", kTitleFont);
    m_pTitleLabel->setColor(kWhite);
    m_pTitleLabel->setPosition(at + eng::Point(0, kTitleAbovePanel));
    addChild(m_pTitleLabel);

    const struct {
        const char* caption;
        float dy;
        eng::LabelTTF** value;
    } rows[] = {{"当前体力值：", 80, &m_pHpLabel},
                {"可回兑金币：", 30, &m_pGoldLabel},
                {"剩余休息时间：", -20, &m_pRestLabel}};
    // Each row's label is stored in its member through the pointer in the table. showStamina below
    // skips null labels, so it has to come after this loop to have any effect.
    for (const auto& r : rows)
        *r.value = GameCB::rest::AddFigureRow(this, r.caption, at, kCaptionX, kValueX, r.dy, kTextFont);
    showStamina();
    m_pRestLabel->setString(CbGameManage::getFormatSeconds(m_nRestSec));

    // As at.y is centre.y - 50, this equals twice centre.y less 485: a centre at 360 gives 360 +
    // 310 - 435 = 235.
    const float buttonsTop = centre.y + at.y - kButtonsBelow;
    GameCB::rest::AddLeaveHealContinue(
        this, centre.x, buttonsTop, kButtonGap,
        {menu_selector(CbRestScene::onBack), menu_selector(CbRestScene::onAddHp),
         menu_selector(CbRestScene::onNext), kTagLeave, kTagHeal, kTagContinue});

    const eng::Point corner = VisibleRect::rightTop() - eng::Point(kCupInset, kCupInset);
    // The time plate and m_pAwardLabel exist only with this button, which is why the countdown
    // code checks the label for null.
    if (eng::MenuItem* cup = addButton("g_game_btn_cup.png", menu_selector(CbRestScene::onCup), corner,
                                       eng::Point(1, 1), kTagCup)) {
        cup->setScale(kCupScale);
        // The time plate hangs under the button, right-aligned with it so that it stays on the screen.
        eng::Sprite* plate = eng::Sprite::createWithSpriteFrameNameOrEmpty("g_game_cup_time_bg.png");
        plate->setAnchorPoint(eng::Point(1, 1));
        // The content size ignores the scale, so it is multiplied in: under a button 100 high the
        // plate's top hangs 80 below the corner.
        plate->setPosition(corner.x, corner.y - cup->getContentSize().height * kCupScale);
        addChild(plate, 20, kTagCupTime);
        m_pAwardLabel = eng::LabelTTF::create("", "Arial", kCupTimeFont);
        m_pAwardLabel->setColor(kYellow);
        // A child's position counts from its parent's lower left corner, so half the plate's size
        // is its middle.
        m_pAwardLabel->setPosition(plate->getContentSize().width / 2, plate->getContentSize().height / 2);
        plate->addChild(m_pAwardLabel);
    }
    return true;
}

void CbRestScene::onEnter() {
    CbBaseScene::onEnter();
    AudioEngine::shareAudioEngine()->stopBackgroundMusic();
    CbGameNotify::instance()->InitRestScene(this, this);
    // Registered again once the entry's switch has settled: the scene it replaced may clear it on its way
    // out.
    scheduleOnce(schedule_selector(CbRestScene::registerAgain), kRegisterAgain);
    // One tick drives both the rest time and the award countdown.
    schedule(schedule_selector(CbRestScene::updateSecond), 1.0f);
    askRoomList();
}

// The registration with CbGameNotify is not undone here; the destructor does that, and only if it
// is still this scene's.
void CbRestScene::onExit() {
    CbBaseScene::onExit();
    eng::NotificationCenter::getInstance().removeAllObservers(this);
}

void CbRestScene::registerAgain(float) {
    CbGameNotify::instance()->InitRestScene(this, this);
}

void CbRestScene::askRoomList() {
    // The request has no body. It goes out on entry, after a short absence, when the award
    // countdown reaches 0 and after an award has been shown.
    CbGameRequest::instance()->ProcessRequest(legacy::kSlotRoomRefresh, GameCB::cb::kMsgRoomList, nullptr, 0,
                                              true);
}

// --- Countdowns ---

void CbRestScene::updateSecond(float) {
    // The tick that finds 0, not the one that reaches it, ends the schedule. With 2 s of rest and
    // 10 s to the award, the ticks leave 1 and 9, 0 and 8, then 0 and 7, where the award countdown
    // stays.
    if (m_nRestSec > 0) {
        --m_nRestSec;
        if (m_pRestLabel) m_pRestLabel->setString(CbGameManage::getFormatSeconds(m_nRestSec));
    } else {
        // The rest is over: both countdowns stop after this tick.
        unschedule(schedule_selector(CbRestScene::updateSecond));
    }
    // Zero or less means that no award countdown is running. Returning here also keeps the request
    // at the end from being repeated every second.
    if (m_nAwardSec <= 0) return;
    // Compared before the decrement, so the tick that starts from 300 announces 5 minutes and the
    // one from 60 announces 1. A countdown that starts at 200 gives only the second tip.
    for (int at : kTipSeconds)
        if (m_nAwardSec == at)
            floatTip(table::FormatOneInt(StringUtils::getStringByKey("Game_CB_Award_Tip"), m_nAwardSec / 60),
                     0);
    --m_nAwardSec;
    if (m_pAwardLabel) m_pAwardLabel->setString(CbGameManage::getFormatSeconds(m_nAwardSec));
    // An open ranking follows the same countdown. Without one ranking() is null, and the cast of
    // null is null too.
    if (CbTopLayer* top = dynamic_cast<CbTopLayer*>(ranking()))
        top->SetRewardSec(static_cast<float>(m_nAwardSec));
    if (m_nAwardSec == 0) askRoomList();
}

void CbRestScene::NTF_GetNextRankAwardSecond(int seconds) {
    // Stored as it comes, even when negative, which updateSecond treats as no countdown; only the
    // text is clamped to 0.
    m_nAwardSec = seconds;
    // Shown at once, so that the plate is not blank until the next tick.
    if (m_pAwardLabel) m_pAwardLabel->setString(CbGameManage::getFormatSeconds(std::max(0, seconds)));
}

void CbRestScene::onResume() {
    CbBaseScene::onResume();
    const int away = getTimeAway();
    // After a short absence the scene carries on; after a longer one it goes to the room scene
    // without sending a leave request from here.
    if (away <= kAwayLimit) {
        askRoomList();
        // The ticks missed while away are taken off at once: 40 s left and 15 s away give 25, and
        // 50 s away give 0. The inner max keeps a negative absence from lengthening the rest.
        m_nRestSec = std::max(0, m_nRestSec - std::max(0, away));
        if (m_pRestLabel) m_pRestLabel->setString(CbGameManage::getFormatSeconds(m_nRestSec));
    } else {
        scheduleOnce(schedule_selector(CbRestScene::gotoRoomScene), kRoomDelay);
    }
}

// --- Leaving ---

void CbRestScene::onBack(eng::Ref*) {
    ui::audio().playPressEffect();
    // The button joins the back key's handling, so both lead to the same question.
    keyBackClicked();
}

// Without stamina there is nothing to turn into gold, so the leave request goes out unasked;
// otherwise the dialog decides. It returns false both ways, because leaving still waits for an
// answer.
bool CbRestScene::baseKeyBackClicked() {
    const int hp = CbGameManage::instance()->m_MyPlayer.HP;
    if (hp <= 0) {
        onLeaveRoomOk(nullptr, 0);
        return false;
    }
    // Stamina is worth the same number of gold, so one value fills both places: 120 stamina reads
    // as 120 gold.
    const std::string text =
        eng::boundedFormat("您当前有%d体力，现退出可回兑%d金币！\r\n您确定退出房间吗？", hp, hp);
    showMustDialog(text.c_str(), callfuncOU_selector(CbRestScene::onLeaveRoomOk),
                   callfuncOU_selector(CbRestScene::onLeaveRoomCancel), true);
    return false;
}

// Only sends the request; the scene stays. NTF_Leave_Room_OK or NTF_Leave_Room then goes to the
// room, while NTF_Leave_Room_NO shows a toast and remains here. Both arguments are ignored, so
// other methods call it with null and 0.
void CbRestScene::onLeaveRoomOk(eng::Ref*, unsigned int) {
    // The braces zero the whole body, including the reserved bytes.
    LeaveRequest body{};
    body.UserID = CbGameManage::instance()->m_MyPlayer.UserID;
    CbGameRequest::instance()->ProcessRequest(legacy::kSlotLeaveRoom, GameCB::cb::kMsgLeaveRoom, &body,
                                              sizeof body, true);
}

// Nothing to undo: no request is sent before the player confirms.
void CbRestScene::onLeaveRoomCancel(eng::Ref*, unsigned int) {}

void CbRestScene::NTF_Leave_Room_OK() {
    gotoRoomScene(nullptr, 0);
}

void CbRestScene::NTF_Leave_Room() {
    gotoRoomScene(nullptr, 0);
}

void CbRestScene::NTF_Leave_Room_NO() {
    Toast::show(kInGameToast, 2, this);
}

// Leaving from the supply layer skips the question that the back key asks.
void CbRestScene::onResultBack() {
    onLeaveRoomOk(nullptr, 0);
}

// --- Stamina and the next hand ---

void CbRestScene::onAddHp(eng::Ref*) {
    ui::audio().playPressEffect();
    openSupply();
}

void CbRestScene::onAddHpOk(eng::Ref*, unsigned int) {
    ui::audio().playPressEffect();
    openSupply();
}

void CbRestScene::openSupply() {
    // Created closable, so that closing it comes back to this scene. This scene is its listener
    // and receives onResultNext and onResultBack.
    if (CbSupplyLayer* supply = CbSupplyLayer::create(this, true))
        AddTopLayer(supply, kEntrancePop, nullptr, true);
}

// A null sender means a call from code and makes no press sound. With enough stamina for the
// room's HandHP it goes to the table; otherwise relief or the supply dialog follows.
void CbRestScene::onNext(eng::Ref* sender) {
    if (sender) ui::audio().playPressEffect();
    CbGameManage* manage = CbGameManage::instance();
    const ZP_SOLOPLAYER own = manage->m_MyPlayer;
    const ZP_ROOM_INFO room = manage->getRoomInfo();
    if (GameCB::CanContinue(own.HP, room.HandHP)) {
        goTable();
        return;
    }
    // Relief is tried only in the cheapest room; elsewhere the player is offered stamina.
    const bool triesRelief =
        GameCB::LowStaminaTriesRelief(room.Deposit, legacy::CheapestFee(manage->m_RoomList));
    // checkHelpInfo is given a pointer to this copy, not to the manager's own record.
    ZP_HELP_INFO rule = manage->m_HelpInfo;
    // The order matters: relief is asked for only when triesRelief holds, as && skips the call
    // otherwise.
    const bool asked = triesRelief && checkHelpInfo(own.HP, room.HandHP, own.HelpCount, &rule) != 0;
    if (GameCB::LowStaminaAction(triesRelief, asked) == GameCB::LowStaminaStep::kNothing) return;
    const std::string text = legacy::NextHpLowText(own.HP, room.HandHP);
    // Confirming opens the supply layer through onAddHpOk.
    showMustDialog(text.c_str(), callfuncOU_selector(CbRestScene::onAddHpOk),
                   callfuncOU_selector(CTopLayer::onBaseCancel), true);
}

// Goes straight to the table, without the stamina check that onNext makes.
void CbRestScene::onResultNext() {
    goTable();
}

void CbRestScene::goTable() {
    eng::Scene* next = legacy::MakeTableScene();
    // Without a table scene the rest scene simply stays.
    if (!next) return;
    eng::Scene* slide = eng::TransitionSlideInR::create(kSlide, next);
    // If the slide cannot be made, the table replaces this scene without a transition.
    eng::Director::getInstance()->replaceScene(slide ? slide : next);
}

// Reads the manager's player record, so that record must hold the new stamina before NTF_UpdateHp
// is called.
void CbRestScene::showStamina() {
    const std::string hp = eng::boundedFormat("%d", CbGameManage::instance()->m_MyPlayer.HP);
    if (m_pHpLabel) m_pHpLabel->setString(hp);
    // Stamina is given back as as much gold.
    if (m_pGoldLabel) m_pGoldLabel->setString(hp);
}

void CbRestScene::NTF_UpdateHp() {
    showStamina();
}

// Builds one sentence from pieces, words in white and figures in yellow. With HP 3, HandHP 10,
// HelpCount 1, Amount 50 and Most 2, the first line says that stamina 3 is short of 10 and that
// this is help number 1; the second gives the top-up of 50 with a coin picture, and 2 times a day.
void CbRestScene::NTF_AddHelpGold(const ZP_HELP_INFO& rule) {
    CbBaseScene::NTF_AddHelpGold(rule);
    CRichColorLabel* label = CRichColorLabel::create("Arial", kHelpFont);
    if (!label) return;
    CbGameManage* manage = CbGameManage::instance();
    const ZP_SOLOPLAYER own = manage->m_MyPlayer;
    label->AddString("体力(", kWhite, 0);
    label->AddString(std::to_string(own.HP).c_str(), kYellow, 0);
    label->AddString(")不足", kWhite, 0);
    label->AddString(std::to_string(manage->getRoomInfo().HandHP).c_str(), kYellow, 0);
    label->AddString(",小钹第", kWhite, 0);
    label->AddString(std::to_string(own.HelpCount).c_str(), kYellow, 0);
    label->AddString("次为\n您补满", kWhite, 0);
    label->AddString(std::to_string(rule.Amount).c_str(), kYellow, 0);
    eng::Sprite* coin = eng::Sprite::createWithSpriteFrameNameOrEmpty("all_gold.png");
    coin->setScale(0.8f);
    label->AddString(coin, 0);
    label->AddString("(每日", kWhite, 0);
    label->AddString(std::to_string(rule.Most).c_str(), kYellow, 0);
    label->AddString("次)", kWhite, 0);
    showInfoDialog(label);
}

// --- The period ranking and its awards ---

CTopLayer* CbRestScene::ranking() const {
    // A ranking that is already closing does not count: it gets no more seconds, and onCup may
    // open a new one meanwhile.
    for (CTopLayer* layer : getStack())
        if (layer->getTag() == kTagRanking && !layer->isClosing()) return layer;
    return nullptr;
}

void CbRestScene::onCup(eng::Ref* sender) {
    if (sender) ui::audio().playPressEffect();
    if (ranking()) return;
    // Starts from the seconds left now; updateSecond passes on the later values.
    CbTopLayer* top = CbTopLayer::create(m_nAwardSec);
    if (!top) return;
    // ranking() finds the layer by this tag; without it each press would stack another one.
    top->setTag(kTagRanking);
    AddTopLayer(top, kEntrancePop, nullptr, true);
}

void CbRestScene::floatTip(const std::string& text, float delay) {
    eng::LabelBMFont* label = eng::LabelBMFont::create(text, "fonts/cb_award.fnt");
    if (!label) return;
    // Zero or less floats the tip at once.
    if (delay > 0)
        createUpTip2(label, delay);
    else
        createUpTip(label);
}

void CbRestScene::showAward(const ZP_CALC_REWARD& award, bool notEnough) {
    CbGameManage* manage = CbGameManage::instance();
    const ZP_ROOM_INFO room = manage->getRoomInfo();
    // Removes a panel still showing, along with its running slide, so that at most one carries the
    // tag.
    removeChildByTag(kTagAward, true);
    if (CbGameAward* panel = CbGameAward::create(award, notEnough)) {
        const float right = VisibleRect::right().x;
        float y = VisibleRect::rightTop().y - kCupInset;
        // Follows the button's height where there is one; otherwise the same inset from the top of
        // the screen serves.
        if (eng::MenuItem* cup = MenuItem(kTagCup)) y = cup->getPositionY();
        y -= kAwardBelowCup;
        // Anchored by its top left corner, the panel starts just outside the right edge.
        panel->setAnchorPoint(eng::Point(0, 1));
        panel->setPosition(right, y);
        addChild(panel, 25, kTagAward);
        // The last 20 points stay beyond the edge: with the edge at 1280 and a panel 300 wide, it
        // stops at x 1000. It slides in for 0.2 s, stays 5 s, slides back and removes itself.
        const float shown = right - (panel->getContentSize().width - kAwardHidden);
        panel->runAction(eng::Sequence::create(
            {eng::MoveTo::create(kAwardSlide, eng::Point(shown, y)), eng::DelayTime::create(kAwardStays),
             eng::MoveTo::create(kAwardSlide, eng::Point(right, y)), eng::RemoveSelf::create()}));
    }
    // Floats even if no panel could be made: 2 s later for an award, at once when there were too
    // few players.
    floatTip(table::FormatIntText(StringUtils::getStringByKey("Game_CB_Award_RankTip"), room.AwardShare, "%"),
             notEnough ? 0 : kRankTipDelay);
    askRoomList();
}

void CbRestScene::NTF_CALC_REWARD(const ZP_CALC_REWARD& award) {
    // The flags are tested in order and one wins: rank before combo, combo before bout. An award
    // with both the combo and the bout flag shows only the combo tip.
    if (award.Flags & GameCB::cb::kAwardRank) {
        showAward(award, false);
        return;
    }
    const std::string amounts = GameCB::AwardAmountsText(award);
    if (award.Flags & GameCB::cb::kAwardCombo)
        floatTip(table::FormatIntText(StringUtils::getStringByKey("Game_CB_Award_ComBowin"), award.Param,
                                      amounts.c_str()),
                 0);
    else if (award.Flags & GameCB::cb::kAwardBout)
        floatTip(table::FormatIntText(StringUtils::getStringByKey("Game_CB_Award_ReachBout"), award.Param,
                                      amounts.c_str()),
                 kBoutTipDelay);
}

// Shares the award's panel and slide; notEnough selects the other content and drops the tip's
// delay.
void CbRestScene::NTF_NotEnoughPlayer(const ZP_CALC_REWARD& notice) {
    showAward(notice, true);
}

// --- Texts for the tests ---

std::string CbRestScene::TitleText() const {
    return textOf(m_pTitleLabel);
}
std::string CbRestScene::StaminaText() const {
    return textOf(m_pHpLabel);
}
std::string CbRestScene::GoldText() const {
    return textOf(m_pGoldLabel);
}
std::string CbRestScene::RestText() const {
    return textOf(m_pRestLabel);
}
// Empty until NTF_GetNextRankAwardSecond first delivers a time.
std::string CbRestScene::AwardText() const {
    return textOf(m_pAwardLabel);
}
