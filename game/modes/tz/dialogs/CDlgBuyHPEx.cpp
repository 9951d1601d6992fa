// The Challenge's potion dialog.
#include "game/modes/tz/dialogs/CDlgBuyHPEx.h"

#include <string>

#include "engine/scene/Sprite.h"
#include "engine/text/LabelBMFont.h"
#include "game/modes/tz/core/ChallengeRules.h"
#include "game/ui/CTab.h"

namespace GameTZ {

namespace {

// Adds a limited number of purchases per challenge to the shared potion dialog. The constructor
// hands the level's stamina per hand to the base dialog and keeps a copy of the level, and init
// draws the remaining count above the base view. A purchase runs through ValidBuyDrugEx, and a
// refusal by count or stamina ends in a message instead of a request. The count falls when the
// reply arrives in OnBuyDrugOK, or is replaced by SetDrugCount.
constexpr float kCloseButtonRoom = 64;

}  // namespace

CDlgBuyHPEx::CDlgBuyHPEx(int payType, int hp, int maxHp, int purchasesLeft, const tagLEVEL_INFO& level)
    : CDlgBuyHP(payType, hp, maxHp, level.HandHP), m_nDrugCount(purchasesLeft), m_level(level) {}

// Returns nullptr when init fails. Otherwise the dialog is autoreleased, so a caller must add it
// to a parent to keep it.
CDlgBuyHPEx* CDlgBuyHPEx::create(int payType, int hp, int maxHp, int purchasesLeft,
                                 const tagLEVEL_INFO& level) {
    CDlgBuyHPEx* dlg = new CDlgBuyHPEx(payType, hp, maxHp, purchasesLeft, level);
    if (!dlg->init()) {
        delete dlg;
        return nullptr;
    }
    dlg->autorelease();
    return dlg;
}

bool CDlgBuyHPEx::init() {
    // The base comes first because the lines below read m_pFrame and the view it lays out.
    if (!CDlgBuyHP::init()) return false;
    const eng::Point v = GetViewPosition();
    const eng::Size vs = GetViewSize();
    const float right = m_pFrame->getPositionX() + m_pFrame->getContentSize().width / 2;
    eng::Sprite* title = eng::Sprite::createWithSpriteFrameNameOrEmpty("g_game_heal_count_title.png");
    title->setAnchorPoint(eng::Point(1, 0.5f));
    // Clear of the close button in the dialog's corner, so that the count beside it stays readable.
    title->setPosition(right - 40 - kCloseButtonRoom, v.y + vs.height + 26);
    addChild(title, 0, kTagDrugCountTitle);
    if (eng::LabelBMFont* count = eng::LabelBMFont::create("", "fonts/sign_day.fnt")) {
        count->setAnchorPoint(eng::Point(0, 0.5f));
        count->setPosition(title->getPosition() + eng::Point(10, 0));
        addChild(count, 0, kTagDrugCount);
    }
    ShowDrugCount();
    return true;
}

void CDlgBuyHPEx::ShowDrugCount() {
    // The label is missing when its font could not be created; the count is then still kept, just
    // not shown.
    if (auto* count = dynamic_cast<eng::LabelBMFont*>(getChildByTag(kTagDrugCount)))
        count->setString(std::to_string(m_nDrugCount));
}

void CDlgBuyHPEx::SetDrugCount(int purchasesLeft) {
    m_nDrugCount = purchasesLeft;
    ShowDrugCount();
}

int CDlgBuyHPEx::ValidBuyDrugEx(tagDRUG_INFO drug) {
    // The price check goes in as a callable, so the rule decides whether it runs at all.
    return GameTZ::ValidBuyDrug(m_nDrugCount, m_nHP, m_level.DrugHP,
                                [&] { return CDlgBuyHP::ValidBuyDrug(drug); });
}

void CDlgBuyHPEx::OnBuyDrug(tagDRUG_INFO drug) {
    // Both price answers, 1 and 0, fall to the default.
    switch (ValidBuyDrugEx(drug)) {
        case kNoPurchasesLeft:
            showInfoDialog("本次挑战恢复体力次数已用完!");
            return;
        case kHPNotLow:
            showInfoDialog("亲,只有体力小于%d点才能恢复体力哦,继续挑战吧", m_level.DrugHP);
            return;
        default:
            // The shared purchase checks the price again and asks for money when it is short.
            CDlgBuyHP::OnBuyDrug(drug);
    }
}

tagDRUG_INFO CDlgBuyHPEx::OnBuyDrugOK(int newHp) {
    // A reply with no purchase of this dialog behind it costs no purchase.
    const bool sent = m_nBought >= 0 && m_nBought < m_nOffers;
    // The count stops at 0 and is redrawn before the base finishes the purchase.
    if (sent && m_nDrugCount > 0) {
        --m_nDrugCount;
        ShowDrugCount();
    }
    return CDlgBuyHP::OnBuyDrugOK(newHp);
}

}  // namespace GameTZ
