// The award grid of the mail detail.
#include "game/lobby/mail/MailInfoLayerAward.h"

#include <string>

#include "engine/base/Format.h"
#include "engine/text/LabelTTF.h"
#include "game/lobby/shop/ShopTip.h"
#include "game/session/CCoachInfo.h"
#include "game/session/Coach.h"
#include "game/session/UserMail.h"
#include "game/ui/CCMyMenu.h"
#include "game/ui/widgets/MyMenuItemSprite.h"

namespace {

// Lays a mail's rewards out in rows of three and adds its coach, if there is one, as a last cell
// that can be pressed. init does the whole layout in one pass: m_nItems is the running cell number
// that gives each cell its place and tag, and its final value sets the content size by which the
// dialog places the grid. The mail is read again when the coach's tip is shown, so it has to
// outlive the grid.
constexpr float kAmountSize = 24;
constexpr float kAmountLift = 2;
// In unscaled cell sizes. Cells are drawn at 1.2, so a step of 2.4 leaves a gap as wide as a drawn
// cell; the row step of 1.2 is just the drawn height, and kRowGap alone parts the rows.
constexpr float kColumnStep = 2.4f;
constexpr float kRowStep = 1.2f;
constexpr float kRowGap = 5;
const eng::Point kCoachTipAt(110, 0);
const eng::Point kAvatarAt(6, 7);

// Anchored at its lower left, the corner cellPosition gives. The scale also applies to the icon
// and amount added to it, so their places are in unscaled points.
eng::Sprite* itemBack() {
    eng::Sprite* back = eng::Sprite::createWithSpriteFrameNameOrEmpty("mail_award_itembg.png");
    back->setAnchorPoint(eng::Point(0, 0));
    back->setScale(MailInfoLayer_Award::kItemScale);
    return back;
}

}  // namespace

MailInfoLayer_Award* MailInfoLayer_Award::create(UserMailInfo* mail) {
    auto* grid = new MailInfoLayer_Award();
    if (!grid->init(mail)) {
        delete grid;
        return nullptr;
    }
    grid->autorelease();
    return grid;
}

// Rows go down from y = 0. For cells of 100 by 100, n = 4 is column 1 of row 1: (240, -125).
eng::Point MailInfoLayer_Award::cellPosition(int n) const {
    return eng::Point(static_cast<float>(n % kColumns) * kColumnStep * m_tItem.width,
                      -static_cast<float>(n / kColumns) * (kRowStep * m_tItem.height + kRowGap));
}

bool MailInfoLayer_Award::init(UserMailInfo* mail) {
    if (!eng::Sprite::init() || !mail) return false;
    m_pMailInfo = mail;
    m_pMenu = CCMyMenu::create();
    if (!m_pMenu) return false;
    m_pMenu->setPosition(eng::Point(0, 0));
    addChild(m_pMenu, 1);
    // A back made just to be measured. The size leaves out the scale and has to be known before
    // the first cellPosition call.
    m_tItem = itemBack()->getContentSize();

    const struct {
        int amount;
        const char* icon;
        float scale;
    } rewards[] = {{mail->Diamond, "all_diamond_1.png", kIconScale},
                   {mail->Gold, "all_gold_1.png", kIconScale},
                   {mail->Medal, "all_medal_1.png", kIconScale},
                   {mail->Exp, "all_exp_1.png", 1},
                   {mail->Price, "all_price_1.png", 1}};
    for (const auto& reward : rewards) {
        // A skipped reward takes no number, so no hole is left: with no diamonds, 50 gold and 10
        // exp, gold is cell 0 and exp cell 1.
        if (reward.amount <= 0) continue;
        eng::Sprite* back = itemBack();
        back->setPosition(cellPosition(m_nItems));
        eng::Sprite* icon = eng::Sprite::createWithSpriteFrameNameOrEmpty(reward.icon);
        icon->setAnchorPoint(eng::Point(0.5f, 1));
        icon->setScale(reward.scale);
        icon->setPosition(eng::Point(m_tItem.width / 2, m_tItem.height));
        back->addChild(icon);
        if (eng::LabelTTF* amount =
                eng::LabelTTF::create(eng::boundedFormat("%d ", reward.amount), "Arial", kAmountSize)) {
            amount->setAnchorPoint(eng::Point(0.5f, 0));
            amount->setPosition(eng::Point(m_tItem.width / 2, kAmountLift));
            back->addChild(amount);
        }
        // The tag is the cell number getItem looks for. Rewards use 0 to 4 at most, well clear of
        // kTagCoachTip.
        addChild(back, 0, m_nItems);
        ++m_nItems;
    }

    if (CCoachInfo* coach = mail->getCoach()) {
        // Made without itemBack because the button, not its picture, carries the anchor and the
        // scale here.
        eng::Sprite* back = eng::Sprite::createWithSpriteFrameNameOrEmpty("mail_award_itembg.png");
        m_pCoachBtn = MyMenuItemSprite::create(back, nullptr, nullptr, this,
                                               menu_selector(MailInfoLayer_Award::onShowCoach),
                                               menu_selector(MailInfoLayer_Award::onHideCoach));
        if (m_pCoachBtn) {
            m_pCoachBtn->setAnchorPoint(eng::Point(0, 0));
            m_pCoachBtn->setScale(kItemScale);
            m_pCoachBtn->setPosition(cellPosition(m_nItems));
            // The quality picture lies over the avatar and the rare mark over both, by their z
            // orders 2, 1 and 3.
            eng::Sprite* quality = eng::Sprite::createWithSpriteFrameNameOrEmpty(
                eng::boundedFormat("coachquality_%d.png", coach->Quality));
            quality->setAnchorPoint(eng::Point(0, 0));
            quality->setScale(kCoachScale);
            m_pCoachBtn->addChild(quality, 2);
            if (coach->Rare == 2) {
                eng::Sprite* rare = eng::Sprite::createWithSpriteFrameNameOrEmpty("coachquality_xiyou.png");
                rare->setAnchorPoint(eng::Point(0, 0));
                rare->setScale(kCoachScale);
                m_pCoachBtn->addChild(rare, 3);
            }
            eng::Sprite* avatar = eng::Sprite::create();
            avatar->setAnchorPoint(eng::Point(0, 0));
            avatar->setPosition(kAvatarAt);
            avatar->setScale(kCoachScale);
            Coach::instance()->bindCoachAvatar(coach->AvatarID, avatar);
            m_pCoachBtn->addChild(avatar, 1);
            m_pMenu->addChild(m_pCoachBtn, 0, m_nItems);
            ++m_nItems;
        }
    }

    const float column = kColumnStep * m_tItem.width;
    const float row = kRowStep * m_tItem.height + kRowGap;
    // Five rewards and a coach make six cells at most, so two rows are enough. With cells of 100
    // by 100, two cells give 2 * 240 - 100 = 380 by 100, and four or more give 620 by 225.
    if (m_nItems < 4)
        setContentSize(eng::Size(static_cast<float>(m_nItems) * column - m_tItem.width, m_tItem.height));
    else
        setContentSize(eng::Size(kColumns * column - m_tItem.width, row + m_tItem.height));
    return true;
}

eng::Node* MailInfoLayer_Award::getItem(int n) const {
    if (n < 0 || n >= m_nItems) return nullptr;
    // The coach's button is a child of the menu, so a search by tag among the grid's own children
    // would not find it.
    if (m_pCoachBtn && n == m_nItems - 1) return m_pCoachBtn;
    return getChildByTag(n);
}

void MailInfoLayer_Award::setTouchPriority(int priority) {
    if (m_pMenu) m_pMenu->setTouchPriority(priority);
}

void MailInfoLayer_Award::onShowCoach(eng::Ref*) {
    // A press while the tip is up adds no second one; onHideCoach removes a single child by this
    // tag.
    if (getChildByTag(kTagCoachTip) || !m_pMailInfo) return;
    CoachTip* tip = CoachTip::create(m_pMailInfo->getCoach());
    if (!tip) return;
    tip->setAnchorPoint(eng::Point(0, 0));
    tip->setPosition(kCoachTipAt);
    addChild(tip, 10000, kTagCoachTip);
}

void MailInfoLayer_Award::onHideCoach(eng::Ref*) {
    removeChildByTag(kTagCoachTip);
}
