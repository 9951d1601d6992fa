// The profile layer's cups' row and tips, the nickname change and the ways out.
#include "engine/base/Array.h"
#include "engine/director/Director.h"
#include "engine/director/Transition.h"
#include "engine/input/Touch.h"
#include "engine/render/TextureCache.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/services/NotificationCenter.h"
#include "engine/text/LabelTTF.h"
#include "game/lobby/MainScene.h"
#include "game/lobby/profile/RoleLayer.h"
#include "game/lobby/profile/RoleSelectScene.h"
#include "game/platform/Charset.h"
#include "game/platform/ICore.h"
#include "game/session/Global.h"
#include "game/session/HttpCallBackInfo.h"
#include "game/session/UserManage.h"
#include "game/ui/CCMyMenu.h"
#include "game/ui/Toast.h"
#include "game/ui/UiAudio.h"
#include "game/ui/widgets/MyMenuItemSprite.h"

namespace {

// Builds the row of cups from an HTTP answer, scrolls it with two arrows, shows the tips, and
// handles renaming and leaving. The answer sets the count and the cell places on which arrows,
// scrolling and tip lookup depend. Renaming runs from the edit button through the box's check and
// a confirmation to a request, whose answer updates the shared user data and the label. Closing
// drops the club pictures from the caches first.
constexpr float kWaitDelay = 1;
constexpr float kWaitTimeout = 25;
constexpr float kNameToastSeconds = 2;
constexpr float kCupRowHeight = 120;

std::string gbkOf(const std::string& utf8) {
    // The length counts the terminating zero too, so it is converted along with the text.
    return Charset::convertText(2, utf8.c_str(), static_cast<long>(utf8.size()) + 1);
}

void pressed(eng::Ref* sender) {
    if (sender) ui::audio().playPressEffect();
}

}  // namespace

void RoleLayer::getCupListCallback(eng::Ref* object) {
    auto* info = dynamic_cast<HttpCallBackInfo*>(object);
    auto* cups = info && info->success ? dynamic_cast<eng::Array*>(info->getData()) : nullptr;
    if (!cups) return;
    // Retaining before releasing keeps the array alive when the same one arrives twice.
    cups->retain();
    if (m_pCups) m_pCups->release();
    m_pCups = cups;
    m_nCupCount = static_cast<int>(cups->count());
    // An earlier menu goes with the row's children, so m_pCupMenu has to be set anew straight
    // after.
    m_pCupRow->removeAllChildrenWithCleanup(true);
    m_pCupView->setTouchPriority(getTouchPriority() - 1);
    m_pCupMenu = CCMyMenu::create();
    if (!m_pCupMenu) return;
    m_pCupMenu->setPosition(eng::Point(0, 0));
    m_pCupMenu->setTouchPriority(getTouchPriority());
    m_pCupRow->addChild(m_pCupMenu);
    for (int i = 0; i < m_nCupCount; ++i) {
        auto* cup = cups->at<CPlayerCupInfo>(static_cast<unsigned int>(i));
        MyMenuItemSprite* item = MyMenuItemSprite::create(CupSprite::create(cup), nullptr, nullptr, this,
                                                          menu_selector(RoleLayer::onShowCup),
                                                          menu_selector(RoleLayer::onHideCup));
        // A skipped cup leaves a gap, since place and tag both come from the index; onShowCup
        // turns the tag back into that index.
        if (!item) continue;
        item->setAnchorPoint(eng::Point(0.5f, 0));
        // Cup 2 is centred at 125 * 2 + 62.5 = 312.5.
        item->setPosition(eng::Point(m_fCellWidth * i + m_fCellWidth / 2, 0));
        m_pCupMenu->addChild(item, 2, kTagCupFirst + i);
    }
    m_pCupRow->setContentSize(eng::Size(m_nCupCount * m_fCellWidth, kCupRowHeight));
    m_pCupView->setContentSize(m_pCupRow->getContentSize());
    updateArrows();
}

void RoleLayer::updateArrows() {
    // The offset is 0 at the first cup and falls as the row moves left. With six cups the end is
    // (4 - 6) * 125 = -250, so at -125 both arrows show. With four or fewer the end is 0 or more,
    // and the right arrow is hidden at offset 0.
    const float x = m_pCupView->getContentOffset().x;
    if (eng::MenuItem* left = MenuItem(kTagArrowLeft)) left->setVisible(m_nCupCount > 0 && x < 0);
    if (eng::MenuItem* right = MenuItem(kTagArrowRight))
        right->setVisible(m_nCupCount > 0 && x > (kVisibleCups - m_nCupCount) * m_fCellWidth);
}

void RoleLayer::endScrollViewDidScroll(MyScrollView*) {
    updateArrows();
}

void RoleLayer::scrollViewDidScroll(MyScrollView* view) {
    eng::Node* tip = getChildByTag(kTagCupTip);
    if (!tip || !view) return;
    // The shift is taken from the offset stored when the tip appeared, not from the last call, so
    // no error adds up: shown at -125 and now at -155, the tip stands 30 further left.
    tip->setPositionX(m_fTipX + (view->getContentOffset().x - m_fTipOffset));
}

void RoleLayer::onLeft(eng::Ref* sender) {
    pressed(sender);
    const float x = m_pCupView->getContentOffset().x;
    if (m_nCupCount == 0 || x >= 0) return;
    const float to = x + m_fCellWidth;
    // The scroll is animated, so the arrows are set from the target and not from the current
    // offset: from -125 the target is 0 and the left arrow goes.
    m_pCupView->setContentOffset(eng::Point(to, 0), true);
    MenuItem(kTagArrowRight)->setVisible(true);
    MenuItem(kTagArrowLeft)->setVisible(to < 0);
}

void RoleLayer::onRight(eng::Ref* sender) {
    pressed(sender);
    const float x = m_pCupView->getContentOffset().x;
    const float end = (kVisibleCups - m_nCupCount) * m_fCellWidth;
    // With six cups two steps lead from 0 to -250, and a press there does nothing more.
    if (m_nCupCount == 0 || x <= end) return;
    const float to = x - m_fCellWidth;
    m_pCupView->setContentOffset(eng::Point(to, 0), true);
    MenuItem(kTagArrowLeft)->setVisible(true);
    MenuItem(kTagArrowRight)->setVisible(to > end);
}

void RoleLayer::onShowCup(eng::Ref* sender) {
    auto* item = dynamic_cast<eng::Node*>(sender);
    if (!item || !m_pCups) return;
    const int i = item->getTag() - kTagCupFirst;
    if (i < 0 || i >= m_nCupCount) return;
    const float offset = m_pCupView->getContentOffset().x;
    // The cell's left edge within the view. Cup 5 gives 375 at offset -250 and passes, but 500 at
    // offset -125 and is refused.
    const float p = m_fCellWidth * i + offset;
    // A cup not wholly in view shows no tip.
    if (p < 0 || p > (kVisibleCups - 1) * m_fCellWidth) return;
    removeChildByTag(kTagCupTip, true);
    CupTipSprite* tip = CupTipSprite::create(m_pCups->at<CPlayerCupInfo>(static_cast<unsigned int>(i)));
    if (!tip) return;
    tip->setAnchorPoint(eng::Point(0.5f, 0));
    tip->setPosition(m_pCupView->getPosition() +
                     eng::Point(m_fCellWidth * i + m_fCellWidth / 2 + 50 + offset, 130));
    addChild(tip, 10, kTagCupTip);
    // The starting pair from which scrollViewDidScroll moves the tip along with its cup.
    m_fTipOffset = offset;
    m_fTipX = tip->getPositionX();
}

void RoleLayer::onHideCup(eng::Ref*) {
    removeChildByTag(kTagCupTip, true);
}

void RoleLayer::onShowInfo(eng::Ref*) {
    removeChildByTag(kTagPriceTip, true);
    PriceTipSprite* tip = PriceTipSprite::create();
    if (!tip) return;
    tip->setAnchorPoint(eng::Point(0, 0));
    tip->setPosition(leftCorner() + eng::Point(192, 50));
    addChild(tip, 100, kTagPriceTip);
}

void RoleLayer::onHideInfo(eng::Ref*) {
    removeChildByTag(kTagPriceTip, true);
}

void RoleLayer::onEditNickName(eng::Ref* sender) {
    pressed(sender);
    m_pNickLabel->setVisible(false);
    if (m_pEditName) m_pEditName->setVisible(false);
    if (m_pNameSure) {
        m_pNameSure->setVisible(true);
        // The sure button stays off until editBoxReturn has accepted a changed name.
        m_pNameSure->setEnabled(false);
    }
    m_pNickBox->setText(Global::instance()->UserInfo->NickName);
    m_pNickBox->setVisible(true);
}

void RoleLayer::editBoxReturn(eng::EditBox* box) {
    if (box != m_pNickBox || !m_pNameSure) return;
    const std::string current = Global::instance()->UserInfo->NickName;
    const std::string entry = m_pNickBox->getText();
    const std::string gbk = gbkOf(entry);
    // Both names are compared after conversion, and an unchanged one leaves the sure button off.
    if (gbk == gbkOf(current)) {
        m_pNameSure->setEnabled(false);
        return;
    }
    const char* message = "";
    if (!ICore::sharedCore()->checkNickName(gbk.c_str(), entry.c_str(), message)) {
        showInfoDialog("%s", message);
        m_pNameSure->setEnabled(false);
        m_pNickBox->setText(current);
        return;
    }
    m_pNameSure->setEnabled(true);
}

void RoleLayer::onEditNickNameSure(eng::Ref* sender) {
    pressed(sender);
    showMustDialog(kRenameOnce, static_cast<SEL_DialogHandler>(&RoleLayer::onEditNameOk),
                   static_cast<SEL_DialogHandler>(&RoleLayer::onEditNameCancel), true);
}

void RoleLayer::onEditNameOk(eng::Ref*, unsigned int) {
    // The box must keep this text until the answer, since updateNickNameCallback reads the new
    // name from it.
    UserManage::instance()->updateNickName(m_pNickBox->getText());
    showWaitingProcess(kWaitDelay, kWaitTimeout, nullptr);
}

void RoleLayer::onEditNameCancel(eng::Ref*, unsigned int) {
    // The label was only hidden, so it still shows the old name; the typed text is dropped when
    // onEditNickName next fills the box.
    m_pNickLabel->setVisible(true);
    if (m_pEditName) m_pEditName->setVisible(true);
    if (m_pNameSure) m_pNameSure->setVisible(false);
    m_pNickBox->setVisible(false);
}

void RoleLayer::updateNickNameCallback(eng::Ref* object) {
    hideWaitingProcess(false);
    auto* info = dynamic_cast<HttpCallBackInfo*>(object);
    if (!info) return;
    if (!info->success) {
        // After a failure the box and the sure button stay, so the player can try again.
        showInfoDialog("%s", info->message);
        return;
    }
    const std::string name = m_pNickBox->getText();
    Global::instance()->UserInfo->NickName = name;
    Toast::show(info->message, kNameToastSeconds, this);
    // The name is stored before this, so an observer that reads the user data finds the new one.
    eng::NotificationCenter::getInstance().postNotification("GLOBAL_OB_EditUserName");
    // The name can be changed just once, so both buttons go for good; the null pointers are what
    // the checks in the other handlers test.
    for (eng::MenuItem** item : {&m_pEditName, &m_pNameSure}) {
        if (*item) (*item)->removeFromParentAndCleanup(true);
        *item = nullptr;
    }
    m_pNickBox->setVisible(false);
    m_pNickLabel->setString(name);
    m_pNickLabel->setVisible(true);
}

bool RoleLayer::onTouchBegan(eng::Touch* touch, eng::Event*) {
    eng::Node* frame = getChildByTag(kTagFrame);
    // The two panels stand out past the frame's sides; a touch on them is a touch on the profile.
    bool inside = !frame || frame->boundingBox().containsPoint(touch->getLocation());
    for (eng::Node* panel : {m_pLeftPanel, m_pRightPanel})
        if (panel && panel->boundingBox().containsPoint(touch->getLocation())) inside = true;
    if (!inside) {
        clearClubCache();
        CloseLayer();
    }
    return true;
}

void RoleLayer::clearClubCache() {
    eng::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile("club.plist");
    eng::TextureCache* textures = eng::Director::getInstance()->getTextureCache();
    if (eng::Texture2D* t = textures ? textures->textureForKey("club.pvr.ccz") : nullptr)
        textures->removeTexture(t);
}

void RoleLayer::onClose(eng::Ref* sender) {
    pressed(sender);
    clearClubCache();
    CloseLayer();
}

void RoleLayer::onIntoClub(eng::Ref* sender) {
    pressed(sender);
    // The action has to be set before CloseLayer; with any other opener the profile just closes.
    if (auto* hall = dynamic_cast<MainScene*>(opener()))
        hall->setAfterCloseAction(MainScene::kAfterCloseClubs);
    clearClubCache();
    CloseLayer();
}

void RoleLayer::onEditRole(eng::Ref* sender) {
    pressed(sender);
    eng::Scene* carousel = RoleSelectScene::scene();
    if (!carousel) return;
    eng::Scene* slide = eng::TransitionSlideInR::create(RoleSelectScene::kStepSeconds, carousel);
    eng::Director::getInstance()->replaceScene(slide ? slide : carousel);
}
