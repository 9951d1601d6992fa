// The legacy stamina shop: its layout, the potions it lays out after a short delay, selecting and buying
// one, the gold and the way to the gold shop, and its answers from the game server.
#include "game/legacy/layers/CbSupplyLayer.h"

#include <algorithm>

#include "engine/base/Format.h"
#include "engine/director/Director.h"
#include "engine/input/Touch.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "engine/services/NotificationCenter.h"
#include "engine/text/LabelTTF.h"
#include "game/legacy/base/CbSceneMakers.h"
#include "game/legacy/core/CbGameManage.h"
#include "game/legacy/core/CbGameNotify.h"
#include "game/legacy/core/CbGameRequest.h"
#include "game/legacy/layers/CbResultLayerListener.h"
#include "game/legacy/layers/CbRules.h"
#include "game/modes/cb/core/VersusRules.h"
#include "game/platform/AudioEngine.h"
#include "game/platform/MobClickCppHelp.h"
#include "game/platform/StringUtils.h"
#include "game/session/Global.h"
#include "game/ui/IGame.h"
#include "game/ui/IGameDelegate.h"
#include "game/ui/Toast.h"
#include "game/ui/UiAudio.h"
#include "game/ui/widgets/CSprNumber.h"
#include "game/ui/widgets/MyMenuItemSprite.h"
#include "game/ui/widgets/NumberLabel.h"
#include "game/ui/widgets/VisibleRect.h"

namespace {

// Runs the stamina shop from layout to purchase. Building makes the frame, the gold box and the
// buttons; entering schedules load, which copies the session's potions and draws them, and a touch
// on one selects it and enables buying. A purchase sends the price to the server and changes
// nothing locally; the answers come back as notifications, which redraw stamina and gold from the
// session. The session's figures are thus the source for what is shown and must be updated before
// the redraw calls.
const char* const kSheet = "g_game_heal.plist";
const eng::Color3B kRed(223, 7, 27);
const eng::Color3B kYellow(244, 245, 5);
constexpr int kBatchCapacity = 29, kStaminaFont = 32, kPotionFont = 28;
constexpr float kToastSeconds = 2.5f;
constexpr float kCoinScale = 0.8f, kSelectScaleY = 1.12f;

// The purchase: the user and the potion's price.
struct BuyPotionBody {
    int UserID;
    int Price;
    char Reserved[20];
};
// The body goes out as raw bytes, so its size must stay 4 + 4 + 20 = 28.
static_assert(sizeof(BuyPotionBody) == 28, "potion purchase body");

MyMenuItemSprite* button(eng::Ref* target, const char* normal, const char* pressed,
                         eng::SEL_MenuHandler selector) {
    eng::Sprite* down = pressed ? eng::Sprite::createWithSpriteFrameNameOrEmpty(pressed) : nullptr;
    return MyMenuItemSprite::create(eng::Sprite::createWithSpriteFrameNameOrEmpty(normal), down, nullptr,
                                    target, selector);
}

}  // namespace

CbSupplyLayer* CbSupplyLayer::create(CbResultLayerListener* listener, bool closable) {
    CbSupplyLayer* layer = new CbSupplyLayer();
    if (!layer->init(listener, closable)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

CbSupplyLayer::~CbSupplyLayer() {
    // Drops this layer's own sheet; g_game_result.plist, which init also loads, stays cached, and
    // the result layer uses it too.
    eng::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(kSheet);
}

bool CbSupplyLayer::init(CbResultLayerListener* listener, bool closable) {
    if (!BaseLayer::init()) return false;
    m_pListener = listener;
    m_bClosable = closable;
    eng::SpriteFrameCache* frames = eng::SpriteFrameCache::getInstance();
    frames->addSpriteFramesWithFile(kSheet);
    frames->addSpriteFramesWithFile("g_game_result.plist");
    const eng::Point c = VisibleRect::center();

    // A batch draws one texture, so children from the shop's sheet go in here, while labels and
    // pictures from other sheets are added to the layer itself. The potions laid out later need it
    // too, so init fails without it.
    m_pBatch = eng::SpriteBatchNode::create("g_game_heal.pvr.ccz", kBatchCapacity);
    if (!m_pBatch) return false;
    addChild(m_pBatch);
    eng::Sprite* back = eng::Sprite::createWithSpriteFrameNameOrEmpty("g_game_heal_back.png");
    back->setPosition(c);
    m_pBatch->addChild(back, 0, kTagBack);
    const struct {
        const char* frame;
        eng::Point at;
    } titles[] = {{"g_game_heal_title.png", eng::Point(-19, 250)},
                  {"g_game_heal_hp_title.png", eng::Point(210, 150)}};
    for (const auto& t : titles) {
        eng::Sprite* title = eng::Sprite::createWithSpriteFrameNameOrEmpty(t.frame);
        title->setPosition(c + t.at);
        m_pBatch->addChild(title, 1);
    }

    m_pStamina = eng::LabelTTF::create("", "Arial", kStaminaFont);
    if (m_pStamina) {
        m_pStamina->setColor(kRed);
        m_pStamina->setAnchorPoint(eng::Point(0, 0.5f));
        m_pStamina->setPosition(c + eng::Point(300, 150));
        addChild(m_pStamina, 2, kTagStamina);
    }
    showStamina();

    MyMenuItemSprite* close = button(this, "all_close_0.png", nullptr, menu_selector(CbSupplyLayer::onClose));
    close->setScale(1.1f);
    close->setAnchorPoint(eng::Point(0, 1));
    close->setPosition(c + eng::Point(435, 260));
    AddMenuItem(close, 0, kTagClose);
    m_pClose = close;

    // The gold box: the icon, the number and the way to the gold shop.
    eng::Scale9Sprite* box = eng::Scale9Sprite::createWithSpriteFrameNameOrEmpty("frame_wealth_bg.png");
    box->setContentSize(eng::Size(210, 44));
    box->setAnchorPoint(eng::Point(0, 1));
    box->setPosition(c + eng::Point(-415, 172));
    addChild(box, 1);
    // The box is anchored at its top left and is 44 high, so 22 down is the middle of its left
    // edge; the add button then sits at 210 - 22 = 188, which is 22 inside the right edge.
    const eng::Point boxLeft = box->getPosition() - eng::Point(0, 22);
    eng::Sprite* gold = eng::Sprite::createWithSpriteFrameNameOrEmpty("all_gold.png");
    gold->setPosition(boxLeft + eng::Point(22, 0));
    addChild(gold, 2);
    m_pGold = CSprNumber::createWithSpriteFrameName("all_wealth_num.png", 12);
    if (m_pGold) {
        m_pGold->setScale(0.8f);
        m_pGold->setAnchorPoint(eng::Point(0, 0.5f));
        m_pGold->setPosition(boxLeft + eng::Point(54, 0));
        addChild(m_pGold, 2, kTagGold);
    }
    MyMenuItemSprite* add = button(this, "all_gold_add_0.png", nullptr, menu_selector(CbSupplyLayer::onShop));
    add->setPosition(boxLeft + eng::Point(210 - 22, 0));
    AddMenuItem(add, 0, kTagShop);
    showGold();

    MyMenuItemSprite* buy = button(this, "g_game_heal_btn_buy0.png", "g_game_heal_btn_buy1.png",
                                   menu_selector(CbSupplyLayer::onBuy));
    buy->setPosition(c + eng::Point(-170, -192));
    buy->setEnabled(false);
    AddMenuItem(buy, 0, kTagBuy);
    m_pBuy = buy;
    MyMenuItemSprite* next = button(this, "g_game_result_btn_continue0.png",
                                    "g_game_result_btn_continue1.png", menu_selector(CbSupplyLayer::onNext));
    next->setPosition(c + eng::Point(170, -192));
    AddMenuItem(next, 0, kTagNext);
    m_pNext = next;
    return true;
}

void CbSupplyLayer::onEnter() {
    BaseLayer::onEnter();
    eng::NotificationCenter::getInstance().addObserver(this, &CbSupplyLayer::OB_UpdateWealth,
                                                       "GLOBAL_OB_UpdateWealth");
    // Scheduled at each entry; load itself returns at once when the potions are already laid out.
    scheduleOnce(schedule_selector(CbSupplyLayer::load), kLoadDelay);
    CbGameNotify::instance()->InitSupplyLayer(this);
    enableBuy();
}

void CbSupplyLayer::onExit() {
    // Removed so that a later wealth update cannot call a layer that is off stage or destroyed.
    eng::NotificationCenter::getInstance().removeAllObservers(this);
    CbGameNotify::instance()->ClearSupplyLayer();
    BaseLayer::onExit();
}

void CbSupplyLayer::load(float) {
    if (m_bLoaded) return;
    const legacy::MY_ReWardTable potions = CbGameManage::instance()->getBuyDrug();
    // Rows past kLaidOut are left out. The copy fixes list and order, so a potion's index here,
    // its tag offset and m_nSelected stay the same number even if the session's list changes.
    const size_t n = std::min<size_t>(potions.rows.size(), kLaidOut);
    m_potions.assign(potions.rows.begin(), potions.rows.begin() + static_cast<long>(n));
    const eng::Point c = VisibleRect::center();
    for (int i = 0; i < static_cast<int>(m_potions.size()); ++i) {
        const ZP_REWARD_ITEM& row = m_potions[i];
        // Each column is shifted by its index times the step; the parts below place themselves
        // from it, column 0 with its picture at -410 from the centre.
        const float x = kPotionStep * i;
        // The picture is chosen by position in the list, not by the row's content: the third row
        // shows g_game_heal_drug2.png.
        eng::Sprite* picture =
            eng::Sprite::createWithSpriteFrameNameOrEmpty(eng::boundedFormat("g_game_heal_drug%d.png", i));
        picture->setAnchorPoint(eng::Point(0, 1));
        picture->setPosition(c + eng::Point(x - 410, 88));
        m_pBatch->addChild(picture, 1, kTagPotion0 + i);
        eng::Sprite* plate = eng::Sprite::createWithSpriteFrameNameOrEmpty("g_game_heal_diamond_back.png");
        plate->setAnchorPoint(eng::Point(0, 0.5f));
        plate->setPosition(c + eng::Point(x - 435, -102));
        m_pBatch->addChild(plate, 1);
        // The coin follows the stamina text on the plate, clear of its last character.
        eng::Sprite* gold = eng::Sprite::createWithSpriteFrameNameOrEmpty("all_gold.png");
        gold->setAnchorPoint(eng::Point(0, 0.5f));
        gold->setScale(kCoinScale);
        gold->setPosition(c + eng::Point(x - 290, -104));
        addChild(gold, 2);
        if (eng::LabelTTF* label =
                eng::LabelTTF::create(eng::boundedFormat("%d 体力", row.SubKind), "Arial", kPotionFont)) {
            label->setColor(kYellow);
            label->setPosition(c + eng::Point(x - 335, -81));
            addChild(label, 2, kTagPotionText0 + i);
        }
        if (NumberLabel* price = NumberLabel::create("number.plist", "number.pvr.ccz", "n2_")) {
            // Param is the price here, in onBuy's gold check and in the request, so what is shown
            // is what is asked.
            price->setNumber(row.Param);
            price->setAnchorPoint(eng::Point(0.5f, 1));
            price->setPosition(c + eng::Point(x - 340, -115));
            addChild(price, 2, kTagPotionPrice0 + i);
        }
    }
    eng::Sprite* select = eng::Sprite::createWithSpriteFrameNameOrEmpty("g_game_heal_select.png");
    // Drawn a little taller than the potion so that it takes in the stamina text below the picture.
    select->setAnchorPoint(eng::Point(0, 1));
    select->setScaleY(kSelectScaleY);
    select->setVisible(false);
    m_pBatch->addChild(select, 5, kTagSelect);
    m_pSelect = select;
    m_bLoaded = true;
}

bool CbSupplyLayer::onTouchBegan(eng::Touch* touch, eng::Event*) {
    // Until load has run there is no selection frame to move; the touch is still answered with
    // true, as on every path.
    if (!m_bLoaded || !touch) return true;
    // The pictures are children of the batch, so their boxes are in its space and the touch has to
    // be converted to it.
    const eng::Point at = m_pBatch->convertTouchToNodeSpace(touch);
    // The smaller of both limits: a short list has no pictures to test past its end, and a long
    // one stops at kSelectable.
    const int selectable = std::min(static_cast<int>(m_potions.size()), static_cast<int>(kSelectable));
    for (int i = 0; i < selectable; ++i) {
        eng::Node* picture = m_pBatch->getChildByTag(kTagPotion0 + i);
        if (!picture || !picture->boundingBox().containsPoint(at)) continue;
        m_nSelected = i;
        // Both are anchored top left, so the frame goes 13 left and 14 up to surround the picture:
        // from -410, 88 to -423, 102 off the centre for the first one.
        m_pSelect->setPosition(picture->getPosition() + eng::Point(-13, 14));
        m_pSelect->setVisible(true);
        enableBuy();
        break;
    }
    return true;
}

void CbSupplyLayer::enableBuy() {
    // Looks at the selection alone, not the gold: with too little gold the button still works and
    // onBuy offers the gold shop.
    if (m_pBuy) m_pBuy->setEnabled(m_nSelected >= 0);
}

void CbSupplyLayer::onBuy(eng::Ref* sender) {
    if (sender) ui::audio().playPressEffect();
    if (m_nSelected < 0 || m_nSelected >= static_cast<int>(m_potions.size())) return;
    const ZP_REWARD_ITEM& potion = m_potions[m_nSelected];
    CbGameManage* session = CbGameManage::instance();
    // Gold equal to the price is enough: 500 buys a potion of 500, 499 brings the question.
    if (session->m_Wealth.Gold < potion.Param) {
        showMustDialog("金币不足，无法购买体力！", callfuncOU_selector(CbSupplyLayer::onShowGoldLayer),
                       callfuncOU_selector(CTopLayer::onBaseCancel), false);
        return;
    }
    // Zeroed first, so the reserved bytes go out as zeros.
    BuyPotionBody body{};
    body.UserID = session->m_MyPlayer.UserID;
    body.Price = potion.Param;
    // Nothing is deducted here; stamina and gold on screen change when the notifications arrive.
    CbGameRequest::instance()->ProcessRequest(legacy::kSlotBuyPotion, GameCB::cb::kMsgBuyPotion, &body,
                                              sizeof body, true);
}

void CbSupplyLayer::onShop(eng::Ref* sender) {
    if (sender) ui::audio().playPressEffect();
    onShowGoldLayer(nullptr, 0);
}

void CbSupplyLayer::onShowGoldLayer(eng::Ref*, unsigned int) {
    IGame* game = IGame::get();
    if (!game || !game->m_pGameDelegate) return;
    if (BaseLayer* shop = game->m_pGameDelegate->getShopLayer(SHOP_TYPE_GOLD))
        AddTopLayer(shop, kEntranceSlide, nullptr, true);
}

void CbSupplyLayer::onNext(eng::Ref* sender) {
    if (sender) ui::audio().playPressEffect();
    CbGameManage* session = CbGameManage::instance();
    const int hp = session->m_MyPlayer.HP;
    const int need = session->getRoomInfo().HandHP;
    if (!GameCB::CanContinue(hp, need)) {
        // Passed through "%s" so that a percent sign in the text is not read as a conversion. The
        // user is already in the shop, so unlike the result layer this tells without offering a
        // purchase.
        showInfoDialog("%s", legacy::NextHpLowText(hp, need).c_str());
        return;
    }
    if (m_pListener) m_pListener->onResultNext();
}

void CbSupplyLayer::onClose(eng::Ref* sender) {
    // Turned off first so no purchase starts while the layer goes away.
    if (m_pBuy) m_pBuy->setEnabled(false);
    if (sender) ui::audio().playPressEffect();
    // A closable layer lies over something to return to; otherwise closing it means going to a new
    // room scene.
    if (m_bClosable) {
        CloseLayer();
        return;
    }
    if (eng::Scene* room = legacy::MakeRoomScene()) eng::Director::getInstance()->replaceScene(room);
}

void CbSupplyLayer::NTF_UpdateHp() {
    AudioEngine::shareAudioEngine()->playGameEffect("get_hp", -1);
    // The toast and the label both read the session's stamina, so it must hold the new value
    // before this is called.
    Toast::show(legacy::AddHpSuccessText(CbGameManage::instance()->m_MyPlayer.HP).c_str(), kToastSeconds,
                this);
    showStamina();
}

void CbSupplyLayer::NTF_UpdateWealth() {
    showGold();
    enableBuy();
}

void CbSupplyLayer::NTF_BurDrugNO() {
    showInfoDialog("%s", StringUtils::getStringByKey("Game_AddHp_Error"));
}

void CbSupplyLayer::OB_UpdateWealth(eng::Ref*) {
    // Copied into the session first, since showGold and onBuy read the session's gold, not the
    // global one.
    CbGameManage::instance()->m_Wealth.Gold = Global::instance()->GetWealth().Gold;
    MobClickCppHelp::logEvent("event:MatchBuyPhysical");
    NTF_UpdateWealth();
}

void CbSupplyLayer::showStamina() {
    if (!m_pStamina) return;
    CbGameManage* session = CbGameManage::instance();
    m_pStamina->setString(eng::boundedFormat("%d / %d", session->m_MyPlayer.HP, session->getInitHp()));
}

void CbSupplyLayer::showGold() {
    if (m_pGold)
        m_pGold->SetNumber(eng::boundedFormat("%d", CbGameManage::instance()->m_Wealth.Gold).c_str());
}

std::string CbSupplyLayer::StaminaText() const {
    // Reads back what is on screen, not the session's figure; empty when the label could not be
    // made.
    return m_pStamina ? m_pStamina->getString() : std::string();
}

std::string CbSupplyLayer::GoldText() const {
    return m_pGold ? m_pGold->GetText() : std::string();
}
