// The lobby top bar.
#include "game/ui/widgets/CMainTopLayer.h"

#include <cstdio>

#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/services/NotificationCenter.h"
#include "engine/text/LabelTTF.h"
#include "game/platform/Charset.h"
#include "game/platform/MobClickCppHelp.h"
#include "game/platform/SharedHelpers.h"
#include "game/session/Global.h"
#include "game/ui/UiAudio.h"
#include "game/ui/widgets/CSprNumber.h"
#include "game/ui/widgets/MyMenuItemSprite.h"
#include "game/ui/widgets/NumberLabel.h"
#include "game/ui/widgets/VisibleRect.h"

// Lays out the player's head, name, level, title and three wealth counters along the top of the
// screen, and keeps them in step with the user data in Global. Building and filling are separate:
// init creates the widgets, several of them empty, and UpdatePlayerInfo finds them by tag or
// pointer and writes the values. While the layer is on stage, notifications trigger that refresh
// and the switch between the add-diamond and first-pay buttons. Taps are passed to the listener,
// which decides what happens next.
CMainTopLayer* CMainTopLayer::create(CMainTopLayerListener* listener, bool hall) {
    CMainTopLayer* layer = new CMainTopLayer(listener);
    if (!layer->init(hall)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

CMainTopLayer::~CMainTopLayer() {
    // Covers a layer destroyed without a preceding onExit; the notification centre must not keep a
    // dead observer.
    eng::NotificationCenter::getInstance().removeAllObservers(this);
}

namespace {

MyMenuItemSprite* button(const char* frame, eng::Ref* target, eng::SEL_MenuHandler handler) {
    return MyMenuItemSprite::create(eng::Sprite::createWithSpriteFrameNameOrEmpty(frame), nullptr, nullptr,
                                    target, handler);
}

// Gives null when the frame is missing, otherwise a box stretched to the given width and 60 high.
eng::Scale9Sprite* wealthBox(float width) {
    eng::Scale9Sprite* box = eng::Scale9Sprite::createWithSpriteFrameName("frame_wealth_bg.png");
    if (box) box->setContentSize(eng::Size(width, 60));
    return box;
}

CSprNumber* counter() {
    CSprNumber* n = CSprNumber::createWithSpriteFrameName("all_wealth_num.png", 12);
    if (n) {
        n->setScale(0.7f);
        // Anchored at the left middle, so longer numbers grow to the right, away from the icon.
        n->setAnchorPoint(eng::Point(0, 0.5f));
    }
    return n;
}

}  // namespace

bool CMainTopLayer::init(bool hall) {
    if (!CMenuLayer::init()) return false;
    // Frames are looked up by name in the shared cache, so the atlas is loaded before any picture
    // is made.
    eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("frame.plist");
    setKeypadEnabled(false);

    float sx = Global::getScaleX();
    // Widths and the boxes' distances from the screen edges grow with the horizontal scale, while
    // heights and small offsets stay fixed. At a scale of 1.2 a box is 252 wide.
    float boxWidth = 210 * sx;
    eng::Point leftTop = VisibleRect::leftTop(), rightTop = VisibleRect::rightTop();

    eng::Sprite* headBoard = eng::Sprite::createWithSpriteFrameNameOrEmpty("frame_head_bg.png");
    headBoard->setAnchorPoint(eng::Point(0, 1));
    headBoard->setPosition(leftTop + eng::Point(0, -10));
    addChild(headBoard, 0);
    eng::Point head = headBoard->getPosition();

    eng::Sprite* levelBoard = eng::Sprite::createWithSpriteFrameNameOrEmpty("frame_level_bg.png");
    levelBoard->setAnchorPoint(eng::Point(0, 1));
    levelBoard->setPosition(head + eng::Point(75, -82));
    addChild(levelBoard, 9);

    // Starts with an empty sprite; UpdatePlayerInfo puts in the avatar and sets the size that can
    // be touched.
    MyMenuItemSprite* headButton = MyMenuItemSprite::create(eng::Sprite::create(), nullptr, nullptr, this,
                                                            menu_selector(CMainTopLayer::onHead));
    headButton->setAnchorPoint(eng::Point(0, 0));
    headButton->setPosition(head + eng::Point(14, -102));
    AddMenuItem(headButton, 0, kTagHead);

    eng::LabelTTF* nickname = eng::LabelTTF::create("", "Arial", 28);
    nickname->setAnchorPoint(eng::Point(0, 0.5f));
    nickname->setPosition(head + eng::Point(120, -30));
    addChild(nickname, 0, kTagNickname);

    if (NumberLabel* level = NumberLabel::create("number.plist", "number.pvr.ccz", "n2_")) {
        level->setScale(0.7f);
        level->setAnchorPoint(eng::Point(0, 0.5f));
        level->setPosition(levelBoard->getPosition() +
                           eng::Point(2, -levelBoard->getContentSize().height / 2));
        addChild(level, 10, kTagLevel);
    }

    // Empty until UpdatePlayerInfo finds a frame for the player's title.
    eng::Sprite* worth = eng::Sprite::create();
    worth->setScale(0.45f);
    worth->setAnchorPoint(eng::Point(0.5f, 0.5f));
    worth->setPosition(head + eng::Point(198, -80));
    addChild(worth, 0, kTagWorthTitle);

    // Diamonds.
    eng::Scale9Sprite* diamondBox = wealthBox(boxWidth);
    // Without the box picture init fails and create returns null. The gold and medal boxes use the
    // same frame.
    if (!diamondBox) return false;
    diamondBox->setAnchorPoint(eng::Point(0, 0.5f));
    // Anchored at its left edge: at scale 1 the box runs from 320 to 530 units right of the
    // screen's left edge.
    diamondBox->setPosition(leftTop + eng::Point(320 * sx, -40));
    addChild(diamondBox, 0);
    eng::Sprite* diamondIcon = eng::Sprite::createWithSpriteFrameNameOrEmpty("all_diamond.png");
    diamondIcon->setScale(1.2f);
    diamondIcon->setPosition(diamondBox->getPosition() + eng::Point(8, -2));
    addChild(diamondIcon, 0);
    m_pDiamond = counter();
    if (m_pDiamond) {
        m_pDiamond->setPosition(diamondIcon->getPosition() +
                                eng::Point(diamondIcon->getContentSize().width / 2 + 5, 0));
        addChild(m_pDiamond, 0);
    }
    MyMenuItemSprite* addDiamond =
        button("all_gold_add_0.png", this, menu_selector(CMainTopLayer::onAddDiamond));
    addDiamond->setAnchorPoint(eng::Point(1, 0.5f));
    addDiamond->setPosition(diamondBox->getPosition() + eng::Point(boxWidth + 5, 0));
    AddMenuItem(addDiamond, 2, kTagAddDiamond);

    // Gold.
    eng::Scale9Sprite* goldBox = wealthBox(boxWidth);
    // Anchored at its right edge, unlike the diamond box, so the icon's offset below subtracts the
    // whole width: 8 - 210 = -202 at scale 1.
    goldBox->setAnchorPoint(eng::Point(1, 0.5f));
    goldBox->setPosition(rightTop + eng::Point(-240 * sx, -40));
    addChild(goldBox, 0);
    eng::Sprite* goldIcon = eng::Sprite::createWithSpriteFrameNameOrEmpty("all_gold.png");
    goldIcon->setScale(1.2f);
    goldIcon->setPosition(goldBox->getPosition() + eng::Point(8 - boxWidth, 0));
    addChild(goldIcon, 0);
    m_pGold = counter();
    if (m_pGold) {
        m_pGold->setPosition(goldIcon->getPosition() +
                             eng::Point(goldIcon->getContentSize().width / 2 + 5, 0));
        addChild(m_pGold, 0);
    }
    MyMenuItemSprite* addGold = button("all_gold_add_0.png", this, menu_selector(CMainTopLayer::onAddGold));
    addGold->setAnchorPoint(eng::Point(1, 0.5f));
    addGold->setPosition(goldBox->getPosition());
    // Tag -1 will do because this button is not looked up again here, while UpdatePayBtn needs the
    // diamond button's tag.
    AddMenuItem(addGold, 2, -1);

    // Medals, halfway between the other two.
    eng::Scale9Sprite* medalBox = wealthBox(boxWidth);
    medalBox->setAnchorPoint(eng::Point(0.5f, 0.5f));
    // On a screen 1280 wide starting at 0, at scale 1, the diamond box ends at 530 and the gold
    // box begins at 1280 - 240 - 210 = 830. The medal box is centred at 680, which leaves 45 units
    // on both sides.
    float diamondRight = diamondBox->getPositionX() + boxWidth;
    float goldLeft = goldBox->getPositionX() - boxWidth;
    medalBox->setPosition((diamondRight + goldLeft) / 2, leftTop.y - 40);
    addChild(medalBox, 0);
    eng::Sprite* medalIcon = eng::Sprite::createWithSpriteFrameNameOrEmpty("all_medal.png");
    medalIcon->setScale(1.2f);
    // This box is anchored at its middle, so its left edge lies half a width back: 8 - 105 = -97
    // at scale 1.
    medalIcon->setPosition(medalBox->getPosition() + eng::Point(8 - boxWidth / 2, 0));
    addChild(medalIcon, 2);
    m_pMedal = counter();
    if (m_pMedal) {
        m_pMedal->setPosition(medalIcon->getPosition() +
                              eng::Point(medalIcon->getContentSize().width / 2 + 5, 0));
        addChild(m_pMedal, 2);
    }
    MyMenuItemSprite* addMedal = button("all_gold_add_0.png", this, menu_selector(CMainTopLayer::onAddMedal));
    addMedal->setAnchorPoint(eng::Point(1, 0.5f));
    addMedal->setPosition(medalBox->getPosition() + eng::Point(boxWidth / 2, 0));
    AddMenuItem(addMedal, 2, -1);

    // Kept for UpdatePayBtn, which creates the first-pay button later, when the box is no longer
    // at hand. It is the button's bottom right corner: 8 units past the diamond box and 40 below
    // its middle line.
    m_tFirstPay = diamondBox->getPosition() + eng::Point(boxWidth + 8, -10 - 30);

    // The hall gets no back button, so onBack has no button there to trigger it.
    if (!hall) {
        MyMenuItemSprite* back = button("all_back_0.png", this, menu_selector(CMainTopLayer::onBack));
        back->setAnchorPoint(eng::Point(1, 1));
        back->setPosition(rightTop + eng::Point(-20, -10));
        AddMenuItem(back, 1, kTagBack);
    }
    // Fills the bar once now, so it shows current values before any notification comes.
    UpdatePlayerInfo(nullptr);
    return true;
}

void CMainTopLayer::onEnter() {
    CMenuLayer::onEnter();
    eng::NotificationCenter& nc = eng::NotificationCenter::getInstance();
    // Observers are added on every entry because onExit removes them all. Four notices share one
    // handler, which redraws the whole bar whatever the cause.
    nc.addObserver(this, &CMainTopLayer::UpdatePlayerInfo, "GLOBAL_OB_EditUserName");
    nc.addObserver(this, &CMainTopLayer::UpdatePlayerInfo, "GLOBAL_OB_UpdateWealth");
    nc.addObserver(this, &CMainTopLayer::UpdatePlayerInfo, "GLOBAL_OB_LevelUp");
    // A title can rise in a reply that changes no wealth; the bar shows the title the notice names.
    nc.addObserver(this, &CMainTopLayer::UpdatePlayerInfo, "GLOBAL_OB_UpdatePriceName");
    nc.addObserver(this, &CMainTopLayer::UpdatePayBtn, "GLOBAL_OB_FirstPay");
    // Status -2 requests the user's data and leaves the two pay buttons as they are; the
    // GLOBAL_OB_FirstPay observer above can settle them later. Any other status is applied at
    // once.
    if (Global::instance()->UserInfo->FirstRechargeStatus == -2)
        Global::instance()->HTTP_GetUserAllInfo();
    else
        UpdatePayBtn(nullptr);
}

void CMainTopLayer::onExit() {
    // Stops refreshes while the layer is off stage, and keeps the next onEnter from registering a
    // second time.
    eng::NotificationCenter::getInstance().removeAllObservers(this);
    CMenuLayer::onExit();
}

std::string CMainTopLayer::ShortName(const std::string& utf8) {
    // The name is shortened as GBK because its byte count is close to the width on screen: a
    // Chinese character takes two bytes there and a Latin letter one, against three and one in
    // UTF-8. Four Chinese characters thus count as 8 bytes, not 12. The result is turned back for
    // the label.
    std::string gbk = Charset::convertText(0, utf8.c_str(), static_cast<long>(utf8.size()));
    std::string cut = ConvertUserName(gbk.c_str(), kNicknameBytes);
    return Charset::convertText(1, cut.c_str(), static_cast<long>(cut.size()));
}

// The notification's object is unused, which is why init can pass null. Widgets that were not
// created are skipped.
void CMainTopLayer::UpdatePlayerInfo(eng::Ref*) {
    Global* g = Global::instance();
    const UserInfo& user = *g->UserInfo;

    char name[64];
    std::snprintf(name, sizeof name, "role_%d_head.png", user.AvatarID);
    if (auto* item = dynamic_cast<MyMenuItemSprite*>(MenuItem(kTagHead))) {
        eng::Sprite* head = eng::Sprite::createWithSpriteFrameNameOrEmpty(name);
        eng::Rect r = head->getTextureRect();
        // Cuts the picture to at most 138 units each way, keeping its origin: a frame of 150 by
        // 120 becomes 138 by 120.
        head->setTextureRect(eng::Rect(r.origin.x, r.origin.y, std::min(138.0f, r.size.width),
                                       std::min(138.0f, r.size.height)));
        head->setScale(0.62f);
        item->setNormalImage(head);
        // The sprite's content size does not include its scale, so the item gets the scaled size
        // itself: 138 by 120 becomes about 85.6 by 74.4. Otherwise the touch area would be larger
        // than the picture.
        item->setContentSize(
            eng::Size(head->getContentSize().width * 0.62f, head->getContentSize().height * 0.62f));
    }
    // A name is shown only when the login flag is set and the user id is not zero; otherwise a
    // fixed "not logged in" text stands in.
    if (auto* nickname = dynamic_cast<eng::LabelTTF*>(getChildByTag(kTagNickname)))
        nickname->setString(g->Logined && user.UserID != 0 ? ShortName(user.NickName) : "未登录");
    if (auto* level = dynamic_cast<NumberLabel*>(getChildByTag(kTagLevel))) level->setNumber(user.LevelID);
    if (auto* worth = dynamic_cast<eng::Sprite*>(getChildByTag(kTagWorthTitle))) {
        std::snprintf(name, sizeof name, "worthtitle_%d.png", user.PriceID);
        // The cache is asked whether the frame exists before it is fetched, so an unknown title id
        // leads to the empty case below.
        eng::SpriteFrame* frame = eng::SpriteFrameCache::getInstance()->hasFrame(name)
                                      ? eng::SpriteFrameCache::getInstance()->spriteFrameByName(name)
                                      : nullptr;
        // An unknown title shows nothing rather than the previous one.
        if (frame)
            worth->setDisplayFrame(frame);
        else
            worth->setTextureRect(eng::Rect());
    }
    // The counters can be null, since init carries on when their digit picture is missing.
    if (m_pDiamond) m_pDiamond->SetNumber(user.Diamond, false);
    if (m_pGold) m_pGold->SetNumber(user.Gold, false);
    if (m_pMedal) m_pMedal->SetNumber(user.Medal, false);
}

// Shows either the first-pay button or the add-diamond button, never both. The first-pay button
// appears when the recharge status is -1 and GetAcStatus(1) gives 0.
void CMainTopLayer::UpdatePayBtn(eng::Ref*) {
    Global* g = Global::instance();
    eng::MenuItem* firstPay = MenuItem(kTagFirstPay);
    eng::MenuItem* addDiamond = MenuItem(kTagAddDiamond);
    if (g->UserInfo->FirstRechargeStatus == -1 && g->GetAcStatus(1) == 0) {
        // Created the first time it is needed, then kept and only shown or hidden, so repeated
        // notices do not add a second one.
        if (!firstPay) {
            firstPay = button("all_first_pay.png", this, menu_selector(CMainTopLayer::onFirstPay));
            firstPay->setAnchorPoint(eng::Point(1, 0));
            firstPay->setPosition(m_tFirstPay);
            AddMenuItem(firstPay, 2, kTagFirstPay);
        }
        firstPay->setVisible(true);
        if (addDiamond) addDiamond->setVisible(false);
    } else {
        if (firstPay) {
            // Actions are stopped as well, so nothing goes on animating a hidden button.
            firstPay->stopAllActions();
            firstPay->setVisible(false);
        }
        if (addDiamond) addDiamond->setVisible(true);
    }
}

void CMainTopLayer::press(eng::Ref* sender) {
    // A handler called from code with a null sender stays silent but still does its work.
    if (sender) ui::audio().playPressEffect();
}

void CMainTopLayer::onHead(eng::Ref* sender) {
    press(sender);
    MobClickCppHelp::logEvent("event:Role");
    // The listener is optional: without one, the tap is still logged and heard but leads nowhere.
    if (m_pListener) m_pListener->MainTopLayerListener_onHead();
}

void CMainTopLayer::onAddDiamond(eng::Ref* sender) {
    press(sender);
    if (m_pListener) m_pListener->MainTopLayerListener_onAddDiamond();
}

void CMainTopLayer::onAddMedal(eng::Ref* sender) {
    press(sender);
    if (m_pListener) m_pListener->MainTopLayerListener_onAddMedal();
}

void CMainTopLayer::onAddGold(eng::Ref* sender) {
    press(sender);
    if (m_pListener) m_pListener->MainTopLayerListener_onAddGold();
}

// Does not go through press(), so this handler plays no sound of its own.
void CMainTopLayer::onFirstPay(eng::Ref*) {
    MobClickCppHelp::logEvent("event:FirstRecharge");
    if (m_pListener) m_pListener->MainTopLayerListener_onFirstPay();
}

void CMainTopLayer::onBack(eng::Ref* sender) {
    press(sender);
    if (m_pListener) m_pListener->MainTopLayerListener_onBack();
}
