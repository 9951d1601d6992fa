// The stamina dialog.
#include "game/table/dialogs/CDlgBuyHP.h"

#include <algorithm>

#include "engine/base/Format.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/text/LabelTTF.h"
#include "game/session/Global.h"
#include "game/table/CGameScene.h"
#include "game/ui/CTabManager.h"
#include "game/ui/IGame.h"
#include "game/ui/UiAudio.h"
#include "game/ui/UiButton.h"
#include "game/ui/widgets/NumberLabel.h"
#include "game/ui/widgets/VisibleRect.h"

namespace {

// Runs the dialog that sells stamina for gold or diamonds and lets the player go on once there is
// enough. init builds the fixed parts; SetDrugInfo later lays out the offers as tabs, and
// selecting one enables the buy button. A purchase goes out through the table and is booked only
// when OnBuyDrugOK is called with the new stamina. Between the two, m_nBought remembers the offer.
// The changing parts are found by tag rather than kept as members, so the methods test for a
// missing one.
const eng::Color3B kWhite(255, 255, 255), kRed(255, 0, 0), kOfferYellow(255, 233, 0);

// Passes no picture for the pressed state; the disabled picture is needed because both buttons
// made here are switched on and off.
eng::MenuItemSprite* pictureButton(const char* normal, const char* disabled, eng::Ref* target,
                                   eng::SEL_MenuHandler selector) {
    return MyMenuItemSprite::create(eng::Sprite::createWithSpriteFrameNameOrEmpty(normal), nullptr,
                                    eng::Sprite::createWithSpriteFrameNameOrEmpty(disabled), target,
                                    selector);
}

NumberLabel* number() {
    return NumberLabel::create("number.plist", "number.pvr.ccz", "n1_");
}

}  // namespace

// Any pay type other than kPayGold becomes kPayDiamond, so the rest of the dialog needs to tell
// only two cases apart.
CDlgBuyHP::CDlgBuyHP(int payType, int hp, int maxHp, int hpToContinue)
    : m_nPayType(payType == kPayGold ? kPayGold : kPayDiamond),
      m_nHP(hp),
      m_nMaxHP(maxHp),
      m_nHPToContinue(hpToContinue) {}

CDlgBuyHP::~CDlgBuyHP() = default;

CDlgBuyHP* CDlgBuyHP::create(int payType, int hp, int maxHp, int hpToContinue) {
    CDlgBuyHP* dlg = new CDlgBuyHP(payType, hp, maxHp, hpToContinue);
    if (!dlg->init()) {
        delete dlg;
        return nullptr;
    }
    dlg->autorelease();
    return dlg;
}

bool CDlgBuyHP::init() {
    // Loaded before the base dialog's init, which is given a title picture by name.
    eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("g_game_heal.plist");
    if (!CDlgBaseDialog::init(0, true, "g_game_heal_title.png")) return false;
    const eng::Point p = VisibleRect::center();
    const float bottom = m_pFrame->getPositionY() - m_pFrame->getContentSize().height / 2;

    SetViewSize(eng::Size(GetViewSize().width, kViewHeight));
    SetViewPosition(eng::Point(GetViewPosition().x, bottom + 160));
    // Read only after the size and position have been set, since the plate, title and labels are
    // measured from the view's new place.
    const eng::Point v = GetViewPosition();
    const eng::Size vs = GetViewSize();
    const bool gold = m_nPayType == kPayGold;

    // The wealth plate grows to the right of its point (anchor at its right edge, mirrored).
    eng::Scale9Sprite* plate = eng::Scale9Sprite::createWithSpriteFrameNameOrEmpty("frame_wealth_bg.png");
    const eng::Point at = v + eng::Point(gold ? 0 : 60, vs.height + 26);
    const float plateWidth = 210;
    if (plate) {
        plate->setContentSize(eng::Size(plateWidth, 44));
        plate->setAnchorPoint(eng::Point(1, 0.5f));
        plate->setScaleX(-1);
        plate->setPosition(at);
        addChild(plate);
    }
    eng::Sprite* icon =
        eng::Sprite::createWithSpriteFrameNameOrEmpty(gold ? "all_gold.png" : "all_diamond.png");
    icon->setPosition(at + eng::Point(plateWidth - 5, 0));
    addChild(icon);
    if (NumberLabel* wealth = number()) {
        // Ends clear of the coin, so that a sum of five digits and more reads whole.
        const float iconLeft = plateWidth - 5 - icon->getContentSize().width * icon->getScaleX() / 2;
        wealth->setAnchorPoint(eng::Point(1, 0.5f));
        wealth->setPosition(at + eng::Point(iconLeft - 4, 0));
        addChild(wealth, 0, kTagWealth);
    }
    if (eng::MenuItemSprite* pay = ui::makeButton(gold ? "all_gold_add_0.png" : "all_pay_0.png", this,
                                                  menu_selector(CDlgBuyHP::OnBtnPay))) {
        pay->setPosition(at + eng::Point(gold ? 20 : -10, 0));
        AddMenuItem(pay, 0, -1);
    }

    eng::Sprite* title = eng::Sprite::createWithSpriteFrameNameOrEmpty("g_game_heal_hp_title.png");
    title->setAnchorPoint(eng::Point(1, 0.5f));
    title->setPosition(p.x, v.y + vs.height + 26);
    addChild(title);
    eng::LabelTTF* stamina = eng::LabelTTF::create("", "Arial", 24);
    if (!stamina) return false;
    stamina->setAnchorPoint(eng::Point(0, 0.5f));
    stamina->setPosition(p.x + 10, title->getPositionY());
    addChild(stamina, 0, kTagStamina);
    stamina->setString(eng::boundedFormat("%d/%d", m_nHP, m_nMaxHP));

    eng::MenuItemSprite* buy = pictureButton("g_game_heal_btn_buy0.png", "g_game_heal_btn_buy1.png", this,
                                             menu_selector(CDlgBuyHP::OnBtnBuy));
    eng::MenuItemSprite* next =
        pictureButton("g_game_result_btn_continue0.png", "g_game_result_btn_continue1.png", this,
                      menu_selector(CDlgBuyHP::OnBtnContinue));
    if (!buy || !next) return false;
    buy->setPosition(p + eng::Point(-170, -255));
    // Nothing is selected yet; OnBtnDrugSelect enables the button when a tab is chosen.
    buy->setEnabled(false);
    AddMenuItem(buy, 0, kTagBuy);
    next->setPosition(p + eng::Point(170, -255));
    next->setEnabled(ValidContinue());
    AddMenuItem(next, 0, kTagContinue);

    if (!MakeTabManager()) return false;
    // The number label was added without a value, so this call gives it the first one.
    OB_UpdateWealth();
    return true;
}

// Replaces whatever tab manager stands under the tag, and with it the tabs and their selection.
// The new one takes the dialog's current touch priority; later changes reach it through
// setTouchPriority.
CTabManager* CDlgBuyHP::MakeTabManager() {
    removeChildByTag(kTagTabs, true);
    CTabManager* tabs = CTabManager::create(this, callfuncO_selector(CDlgBuyHP::OnBtnDrugSelect));
    if (!tabs) return nullptr;
    tabs->setTouchPriority(getTouchPriority());
    addChild(tabs, 0, kTagTabs);
    return tabs;
}

CTabManager* CDlgBuyHP::GetTabManager() {
    return dynamic_cast<CTabManager*>(getChildByTag(kTagTabs));
}

// The table is found as the direct parent, so this gives null until the dialog has been added to a
// CGameScene, and callers test for that.
CGameScene* CDlgBuyHP::Table() const {
    return dynamic_cast<CGameScene*>(getParent());
}

void CDlgBuyHP::setTouchPriority(int priority) {
    CDlgBaseDialog::setTouchPriority(priority);
    // The tabs are added late in init and replaced by SetDrugInfo, so they are looked up anew and
    // may be absent.
    if (CTabManager* tabs = GetTabManager()) tabs->setTouchPriority(priority);
}

// The back key acts as the close button; the null sender keeps the press sound out.
bool CDlgBuyHP::baseKeyBackClicked() {
    OnBtnClose(nullptr);
    return false;
}

bool CDlgBuyHP::onTouchBegan(eng::Touch*, eng::Event*) {
    return true;
}

// Closing here means leaving the game: the request goes to the table, and the dialog does not
// remove itself.
void CDlgBuyHP::OnBtnClose(eng::Ref* sender) {
    if (sender) ui::audio().playPressEffect();
    if (CGameScene* table = Table()) table->OnGameLeave();
}

// Reads the session's wealth afresh, so it has to be called after that wealth changes.
void CDlgBuyHP::OB_UpdateWealth() {
    const tagWEALTH w = Global::instance()->GetWealth();
    if (auto* n = dynamic_cast<NumberLabel*>(getChildByTag(kTagWealth)))
        n->setNumber(m_nPayType == kPayGold ? w.Gold : w.Diamond);
}

// Takes the offers and lays them out in a row: a tab, a stamina caption and a price plate for
// each, with separators between. It can be called again with other offers. The offers are copied
// into m_drugs and the tabs are built from that copy, so tab index, m_drugs index and m_nBought
// all mean the same offer.
void CDlgBuyHP::SetDrugInfo(tagDRUG_INFO* drugs, int n) {
    // A null list or a negative count becomes 0, and a count above kMaxOffers is cut to it, which
    // keeps the copy below inside m_drugs.
    n = drugs ? std::max(0, std::min(n, kMaxOffers)) : 0;
    // Offers laid out before give way to the new ones (the purchase remembered is theirs).
    if (m_nOffers > 0) {
        removeChildByTag(kTagOffers, true);
        // The captions share one node and go with it, but the separators hang on the dialog and
        // are removed one by one.
        for (int i = 0; i < kMaxOffers; ++i) removeChildByTag(kTagSeparator0 + i, true);
        MakeTabManager();
        // The remembered index pointed into the old list, and the new tab manager has no
        // selection, so both the purchase and the buy button are reset.
        m_nBought = -1;
        if (eng::MenuItem* buy = MenuItem(kTagBuy)) buy->setEnabled(false);
    }
    // Entries past the new count are zeroed, so nothing of a longer earlier list remains.
    std::fill(m_drugs, m_drugs + kMaxOffers, tagDRUG_INFO{0, 0});
    std::copy(drugs, drugs + n, m_drugs);
    m_nOffers = n;
    // No offers: nothing to lay out (and nothing to divide the row by).
    CTabManager* tabs = GetTabManager();
    if (n == 0 || !tabs) return;

    eng::Node* captions = eng::Node::create();
    addChild(captions, 1, kTagOffers);
    const eng::Point v = GetViewPosition();
    const eng::Size vs = GetViewSize();
    const eng::Point q = v + eng::Point(vs.width / 2, vs.height / 2);
    // Width of one column in whole points: a view 700 wide with 4 offers gives 175.
    const int a = static_cast<int>(vs.width) / n;
    const bool gold = m_nPayType == kPayGold;
    for (int i = 0; i < n; ++i) {
        // The art has pictures for the first offers only; a later offer borrows the first picture so
        // that tab i stays offer i.
        CTabDrug* tab = CTabDrug::create(i, &m_drugs[i]);
        if (!tab) tab = CTabDrug::create(0, &m_drugs[i]);
        if (!tab) {
            // Offers without a tab are dropped from the count, so that OnBtnBuy's range check
            // matches the tabs there are.
            m_nOffers = i;
            break;
        }
        tabs->InsertTab(tab);
        tab->setEnabled(true);
        // The row is centred whatever the number of offers: offer i sits (i - (n - 1) / 2) widths from the
        // middle.
        const float middle = (n - 1) / 2.0f;
        // With 4 offers and columns of 175, middle is 1.5 and the tabs stand at -262.5, -87.5,
        // 87.5 and 262.5 from the centre.
        const eng::Point at = q + eng::Point((i - middle) * a, 50);
        tab->setPosition(at);

        if (eng::LabelTTF* label =
                eng::LabelTTF::create(eng::boundedFormat("%d体力", m_drugs[i].Stamina), "Arial", 22)) {
            label->setColor(kOfferYellow);
            label->setPosition(at + eng::Point(0, -104));
            captions->addChild(label);
        }
        eng::Sprite* plate = eng::Sprite::createWithSpriteFrameNameOrEmpty("g_game_heal_diamond_back.png");
        plate->setPosition(at + eng::Point(0, -148));
        captions->addChild(plate);
        eng::Sprite* icon =
            eng::Sprite::createWithSpriteFrameNameOrEmpty(gold ? "all_gold.png" : "all_diamond.png");
        icon->setPosition(plate->getPosition() + eng::Point(66, 0));
        captions->addChild(icon);
        if (NumberLabel* price = number()) {
            price->setNumber(m_drugs[i].Price);
            price->setPosition(plate->getPosition());
            captions->addChild(price);
        }
        if (i < n - 1 && !getChildByTag(kTagSeparator0 + i)) {
            eng::Sprite* split = eng::Sprite::createWithSpriteFrameNameOrEmpty("all_split2.png");
            // Half a column past offer i, so midway to the next one: with the same 4 offers the
            // first separator stands at (0 + 0.5 - 1.5) * 175 = -175. The last offer gets none.
            split->setPosition(q + eng::Point((i + 0.5f - middle) * a, 0));
            split->setScaleY(0.7f);
            addChild(split, 0, kTagSeparator0 + i);
        }
    }
}

// Compares the price with the currency this dialog sells for; having exactly the price is enough.
bool CDlgBuyHP::ValidBuyDrug(tagDRUG_INFO drug) {
    const tagWEALTH w = Global::instance()->GetWealth();
    return (m_nPayType == kPayGold ? w.Gold : w.Diamond) >= drug.Price;
}

// Exactly the required stamina is enough: 20 of a needed 20 passes, 19 does not.
bool CDlgBuyHP::ValidContinue() {
    return m_nHP >= m_nHPToContinue;
}

void CDlgBuyHP::OnBtnDrugSelect(eng::Ref*) {
    CTabManager* tabs = GetTabManager();
    // The button follows the selection alone; whether the player can pay is tested at purchase, so
    // that a shortage can lead to the shop.
    if (eng::MenuItem* buy = MenuItem(kTagBuy)) buy->setEnabled(tabs && tabs->GetSelectTab() != nullptr);
}

void CDlgBuyHP::OnBtnBuy(eng::Ref* sender) {
    if (sender) ui::audio().playPressEffect();
    CTabManager* tabs = GetTabManager();
    const int i = tabs ? tabs->GetSelectTabIndex() : -1;
    // Covers a missing tab manager, which gives -1, as well as an index past the offers laid out.
    if (i < 0 || i >= m_nOffers) return;
    OnBuyDrug(m_drugs[i]);
}

// A price the player cannot pay ends in the question about topping up, and no request is sent.
// Otherwise the table sends the purchase; wealth and stamina stay as they are until OnBuyDrugOK.
void CDlgBuyHP::OnBuyDrug(tagDRUG_INFO drug) {
    if (!ValidBuyDrug(drug)) {
        ShowMoneyLow(m_nPayType == kPayDiamond ? "亲, 钻石不足, 是否前往充值?"
                                               : "亲,金币不足, 是否前往购买?");
        return;
    }
    if (CGameScene* table = Table()) table->GR_BuyDrug(&drug);
    CTabManager* tabs = GetTabManager();
    // OnBuyDrugOK receives only the new stamina, so the offer's index is kept here to find its
    // price again.
    m_nBought = tabs ? tabs->GetSelectTabIndex() : -1;
}

// Agreeing leads through OnBtnMoneyLowOK to the same shop or pay layer as the button beside the
// wealth.
void CDlgBuyHP::ShowMoneyLow(const char* text) {
    showMustDialog(text, callfuncOU_selector(CDlgBuyHP::OnBtnMoneyLowOK),
                   callfuncOU_selector(CTopLayer::onBaseCancel), true);
}

void CDlgBuyHP::OnBtnMoneyLowOK(eng::Ref*, unsigned int) {
    OnBtnPay(nullptr);
}

void CDlgBuyHP::OnBtnPay(eng::Ref* sender) {
    if (sender) ui::audio().playPressEffect();
    IGameDelegate* factory = IGame::get()->m_pGameDelegate;
    // The layers come from the game delegate; without one the button does nothing.
    if (!factory) return;
    AddTopLayer(m_nPayType == kPayGold ? factory->getShopLayer(SHOP_TYPE_GOLD) : factory->getPayLayer(),
                kEntranceSlide, nullptr, true);
}

// Books a confirmed purchase and returns the offer bought, or a zero record when no valid purchase
// is remembered. The price comes off the session's wealth as a negative change, with diamonds as
// the first argument and gold as the second: a gold price of 300 gives (0, -300, 0).
tagDRUG_INFO CDlgBuyHP::OnBuyDrugOK(int newHp) {
    if (m_nBought < 0 || m_nBought >= m_nOffers) return tagDRUG_INFO{0, 0};
    const tagDRUG_INFO bought = m_drugs[m_nBought];
    m_nHP = newHp;
    if (m_nPayType == kPayGold)
        Global::instance()->UpdateWealth(0, -bought.Price, 0);
    else
        Global::instance()->UpdateWealth(-bought.Price, 0, 0);
    // Comes after UpdateWealth, because both this call and ShowStamina read the session's wealth.
    OB_UpdateWealth();
    ShowStamina();
    if (CTabManager* tabs = GetTabManager()) tabs->SetEnable(true);
    // The new stamina may now reach the amount needed to go on, so the continue button is judged
    // again.
    if (eng::MenuItem* next = MenuItem(kTagContinue)) next->setEnabled(ValidContinue());
    return bought;
}

void CDlgBuyHP::ShowStamina() {
    auto* label = dynamic_cast<eng::LabelTTF*>(getChildByTag(kTagStamina));
    if (!label) return;
    label->setString(eng::boundedFormat("%d/%d", m_nHP, m_nMaxHP));
    label->setColor(ValidBuyDrug(m_drugs[0]) ? kWhite : kRed);
}

void CDlgBuyHP::OnBtnContinue(eng::Ref* sender) {
    if (sender) ui::audio().playPressEffect();
    // Closing takes the dialog off the table's stack; the table stays its parent until it is removed.
    retain();
    // Fetched before CloseLayer, since the dialog may have lost its parent afterwards.
    CGameScene* table = Table();
    CloseLayer();
    if (table) table->GR_Continue();
    // Balances the retain above and may destroy the dialog, so no member may be used after it.
    release();
}
