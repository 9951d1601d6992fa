// The League's result dialog and its reset cards.
#include "game/modes/ls/dialogs/CDlgGameResultEx.h"

#include <algorithm>
#include <string>

#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Format.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/text/LabelBMFont.h"
#include "engine/text/LabelTTF.h"
#include "game/modes/ls/dialogs/LeagueDialogHost.h"
#include "game/platform/MobClickCppHelp.h"
#include "game/platform/RewardInfo.h"
#include "game/rules/IntRange.h"
#include "game/session/Global.h"
#include "game/session/Shop.h"
#include "game/table/CGameScene.h"
#include "game/table/effects/CNodeParam.h"
#include "game/ui/IGame.h"
#include "game/ui/IGameDelegate.h"
#include "game/ui/Toast.h"
#include "game/ui/UiAudio.h"
#include "game/ui/CCMyMenu.h"
#include "game/ui/widgets/CRichColorLabel.h"
#include "game/ui/widgets/MyMenuItemSprite.h"
#include "game/ui/widgets/VisibleRect.h"

namespace GameLS {

namespace {

const eng::Color3B kYellow(244, 245, 5);
const eng::Color3B kWhite(255, 255, 255);
// Offsets from the side picture, not from the screen: slot 0 sits 120 to its right and 70 above,
// slot 1 as far right and 70 below.
const eng::Point kCardAt[CDlgGameResultEx::kSlots] = {{120, 70}, {120, -70}};
constexpr float kCaptionLeft = -10, kFigureGap = 20;
constexpr int kFigureFont = 30, kTipFont = 30, kAskFont = 36;
// Reward kinds of the shared badge (RewardInfo.h) by price type 1, 2, 3.
constexpr int kPriceKinds[3] = {0, 2, 1};

// The OrEmpty factory's result is used without a null test. Pictures go in at z 1, so the labels
// added at z 2 stay above them.
eng::Sprite* picture(eng::Node* parent, const char* frame, const eng::Point& at) {
    eng::Sprite* s = eng::Sprite::createWithSpriteFrameNameOrEmpty(frame);
    s->setPosition(at);
    parent->addChild(s, 1);
    return s;
}

// The minus sign comes from %d itself, so only the plus is added: 12 gives "+12", 0 gives "0" and
// -5 gives "-5".
std::string signedFigure(int value) {
    return eng::boundedFormat("%s%d", value >= 1 ? "+" : "", value);
}

// The last digit of the frame name is the state: code 2 gives g_ls_goods20.png when usable and
// g_ls_goods21.png when not.
std::string cardFrame(int code, bool usable) {
    return usable ? eng::boundedFormat("g_ls_goods%d0.png", code)
                  : eng::boundedFormat("g_ls_goods%d1.png", code);
}

// The reward label's own width counts its figures at their unscaled size: what it draws ends at its pieces.
float drawnWidth(eng::Node* node) {
    // Takes the right edge of the piece reaching furthest, with each piece's scale counted by its
    // bounding box. A node without children measures 0.
    float right = 0;
    for (eng::Node* piece : node->getChildren()) right = std::max(right, piece->boundingBox().getMaxX());
    return right;
}

// Null when the tag is absent or belongs to another kind of node, so callers test the result
// before they write to it.
eng::LabelTTF* labelOf(eng::Node* parent, int tag) {
    return dynamic_cast<eng::LabelTTF*>(parent->getChildByTag(tag));
}

}  // namespace

// The array is walked by reference in SetGoodsParam, which before C++17 needs this definition
// outside the class besides the one in the header.
constexpr int CDlgGameResultEx::kCardCodes[];

// A dialog whose init fails is deleted before it ever enters the autorelease pool, so the pool
// can't release it a second time.
CDlgGameResultEx* CDlgGameResultEx::create(const tagMATCH_INFO* match) {
    CDlgGameResultEx* dlg = new CDlgGameResultEx();
    if (!dlg->init(match)) {
        delete dlg;
        return nullptr;
    }
    dlg->autorelease();
    return dlg;
}

// Gives null for a null table, for a table without a result dialog and for one whose dialog is of
// another kind.
CDlgGameResultEx* CDlgGameResultEx::Find(CGameScene* table) {
    return table ? dynamic_cast<CDlgGameResultEx*>(table->GetGameWinDlg()) : nullptr;
}

// Unknown price types fall to diamonds, as they do on the price tag in placeCard and in the
// payment check of OnBuyGoodsOK. The three have to agree, or the player is shown one currency and
// checked for another.
const char* CDlgGameResultEx::PriceIcon(int priceType) {
    switch (priceType) {
        case 2:
            return "all_gold.png";
        case 3:
            return "all_medal.png";
        default:
            return "all_diamond.png";
    }
}

// Builds the fixed layout with empty figures. SetGameResult later finds the labels and the side
// picture by their tags, and placeCard positions the cards from the side picture, so a changed tag
// here silently stops those updates. A null match leaves the record zeroed.
bool CDlgGameResultEx::init(const tagMATCH_INFO* match) {
    if (!CDlgGameResult::init()) return false;
    if (match) m_match = *match;
    const eng::Point c = VisibleRect::center();
    picture(this, "g_game_result_line.png", c + eng::Point(0, 130));
    picture(this, "g_game_result_line.png", c + eng::Point(0, -80));
    const eng::Point games = c + eng::Point(0, 158);
    eng::Sprite* gamesCaption = picture(this, "g_game_result_title4.png", games);
    if (eng::LabelBMFont* count = eng::LabelBMFont::create("0", "fonts/sign_day.fnt")) {
        count->setAnchorPoint(eng::Point(0.5f, 0.5f));
        // Beside its caption, right of it.
        count->setPosition(games + eng::Point(gamesCaption->getContentSize().width / 2 + kFigureGap, 0));
        addChild(count, 2, kTagGames);
    }
    struct Row {
        const char* frame;
        float dy;
        int tag;
    } rows[] = {{"g_game_result_title1.png", 80, kTagHPChange},
                {"g_game_result_title2.png", 20, kTagRankChange},
                {"g_game_result_title5.png", -40, kTagMatchRank}};
    for (const Row& r : rows) {
        // The caption ends at this point and its figure starts kFigureGap after it: with the
        // centre at x = 400, captions end at 390 and figures begin at 410, whatever their widths.
        const eng::Point at = c + eng::Point(kCaptionLeft, r.dy);
        picture(this, r.frame, at)->setAnchorPoint(eng::Point(1, 0.5f));
        if (eng::LabelTTF* figure = eng::LabelTTF::create("", "Arial", kFigureFont)) {
            figure->setAnchorPoint(eng::Point(0, 0.5f));
            figure->setPosition(at + eng::Point(kFigureGap, 0));
            addChild(figure, 2, r.tag);
        }
    }
    eng::Sprite* side = picture(this, "g_game_farmer_1.png", c + eng::Point(160, 30));
    side->setTag(kTagSide);
    // The base's buttons stand shown and disabled until the result comes.
    return true;
}

// Continue and heal change both visibility and enabled state, while leave changes only its
// visibility.
void CDlgGameResultEx::BTN_ShowButtons(bool show, const tagPLAYER_INFO*) {
    for (MyMenuItemSprite* item : {m_pContinue, m_pHeal}) {
        item->setVisible(show);
        item->setEnabled(show);
    }
    m_pLeave->setVisible(show);
}

// Takes the game count from the player's record and the rest from the result, indexed by chair,
// which is why chairs outside 0 to 2 are turned away first. The buttons come last, once the
// figures are in place.
void CDlgGameResultEx::SetGameResult(int chair, const tagPLAYER_INFO* player,
                                     const tagGAME_WIN_RESULT* result) {
    if (!player || !result || chair < 0 || chair > 2) return;
    // Only a score above 0 counts as a win for the banner; a score of exactly 0 is passed on as
    // false.
    CDlgGameResult::SetGameResult(result->Score[chair] > 0);
    if (auto* games = dynamic_cast<eng::LabelBMFont*>(getChildByTag(kTagGames)))
        games->setString(std::to_string(player->GameCount));
    if (eng::LabelTTF* hp = labelOf(this, kTagHPChange)) hp->setString(signedFigure(result->HPChange[chair]));
    // Score and bonus are shown as one figure, so 30 with a bonus of 5 reads "+35". The sum
    // saturates instead of overflowing.
    if (eng::LabelTTF* rank = labelOf(this, kTagRankChange))
        rank->setString(signedFigure(SaturatedAdd(result->Score[chair], result->RankBonus[chair])));
    // MatchRank counts from 0: 0 is shown as 1, and a negative rank, meaning no place, as "--".
    if (eng::LabelTTF* place = labelOf(this, kTagMatchRank))
        place->setString(result->MatchRank < 0 ? "--" : std::to_string(SaturatedAdd(result->MatchRank, 1)));
    if (auto* side = dynamic_cast<eng::Sprite*>(getChildByTag(kTagSide)))
        side->setDisplayFrameWithName(result->BankerChair == chair ? "g_game_banker_1.png"
                                                                   : "g_game_farmer_1.png");
    BTN_ShowButtons(true, player);
}

// Fills the slots but draws nothing; the cards appear with the next SetUserGoods, which counts
// stock by the codes stored here and so has to come second.
void CDlgGameResultEx::SetGoodsParam(const tagGOODS_PARAM* list, int n) {
    // Cleared before the shop check, so an early return leaves both slots empty rather than
    // holding an older list.
    for (Slot& s : m_slots) s = Slot();
    Shop* shop = Shop::instance();
    for (int code : kCardCodes)
        if (!shop->GetShopInfo(code)) return;
    // The position in the list doesn't matter, only the code does. If a code comes twice, the
    // later entry wins.
    for (int i = 0; list && i < n; ++i)
        for (int slot = 0; slot < kSlots; ++slot)
            if (list[i].GoodsCode == kCardCodes[slot]) m_slots[slot].goods = list[i];
}

// Stores the score before the redraw, because BTN_EnableGoods judges each card against it through
// IsUsable.
void CDlgGameResultEx::SetUserGoods(const tagUSER_GOODS* list, int n, int rankScore) {
    m_nRankScore = rankScore;
    for (Slot& s : m_slots) {
        // A card missing from the list counts as none owned. Code 0 is skipped below because it
        // marks an empty slot, and negative counts become 0.
        s.owned = 0;
        for (int i = 0; list && i < n; ++i)
            if (s.goods.GoodsCode != 0 && list[i].GoodsCode == s.goods.GoodsCode)
                s.owned = std::max(0, list[i].Count);
    }
    BTN_EnableGoods();
}

// The limit itself is excluded: with a LimitScore of 100 the card works at 99 and no longer at
// 100.
bool CDlgGameResultEx::IsUsable(int slot) const {
    return slot >= 0 && slot < kSlots && m_slots[slot].goods.GoodsCode != 0 &&
           m_nRankScore < m_slots[slot].goods.LimitScore;
}

MyMenuItemSprite* CDlgGameResultEx::GetCard(int slot) {
    return dynamic_cast<MyMenuItemSprite*>(MenuItem(kTagCard0 + slot));
}

// Compares the sender with the items in the menu now, since placeCard replaces them on each
// redraw. A null or foreign sender gives -1, which the handlers take as nothing to do.
int CDlgGameResultEx::slotOf(eng::Ref* card) {
    for (int slot = 0; slot < kSlots; ++slot)
        if (card && card == MenuItem(kTagCard0 + slot)) return slot;
    return -1;
}

// A slot out of range gives null, so OnBuyGoodsOK needs no check of its own for the -1 of "nothing
// selected".
CShopInfo* CDlgGameResultEx::shopItem(int slot) const {
    return slot >= 0 && slot < kSlots ? Shop::instance()->GetShopInfo(m_slots[slot].goods.GoodsCode)
                                      : nullptr;
}

// Rebuilds the card rather than changing it, because its face and its handlers both depend on
// whether it is usable.
void CDlgGameResultEx::placeCard(int slot) {
    const int tag = kTagCard0 + slot;
    // Removed before the empty-slot test, so a slot that lost its goods loses its card too, and no
    // two items ever share the tag.
    if (eng::MenuItem* old = MenuItem(tag)) GetMenu()->removeChild(old, true);
    const Slot& s = m_slots[slot];
    if (s.goods.GoodsCode == 0) return;
    const bool usable = IsUsable(slot);
    eng::Node* face =
        eng::Sprite::createWithSpriteFrameNameOrEmpty(cardFrame(s.goods.GoodsCode, usable).c_str());
    // A usable card reacts to a click and asks to use or buy. An unusable one has press and
    // release handlers instead, which only show and hide the tip.
    MyMenuItemSprite* card = usable ? MyMenuItemSprite::create(face, nullptr, nullptr, this,
                                                               menu_selector(CDlgGameResultEx::OnBtnUseCard))
                                    : MyMenuItemSprite::create(face, nullptr, nullptr, this,
                                                               menu_selector(CDlgGameResultEx::OnBtnCardDown),
                                                               menu_selector(CDlgGameResultEx::OnBtnCardUp));
    if (!card) return;
    eng::Node* side = getChildByTag(kTagSide);
    card->setPosition((side ? side->getPosition() : VisibleRect::center()) + kCardAt[slot]);
    AddMenuItem(card, 2, tag);
    const eng::Size size = card->getContentSize();
    // The price shows only where a click would buy: with a card in stock, OnBtnUseCard offers to
    // use that one instead.
    if (usable && s.owned <= 0) {
        if (CShopInfo* item = shopItem(slot)) {
            eng::Scale9Sprite* plate =
                eng::Scale9Sprite::createWithSpriteFrameNameOrEmpty("all_wealth_bg2.png");
            // Keeps the index into kPriceKinds within 0 to 2; type 3 reads entry 2, which is kind
            // 1, and an unknown type is treated as 1.
            const int type = item->PriceType >= 1 && item->PriceType <= 3 ? item->PriceType : 1;
            eng::Node* price = CreateRewardInfo(kPriceKinds[type - 1], item->Price);
            plate->setPosition(size.width / 2, size.height / 2);
            card->addChild(plate, 1, kTagPriceTag);
            // Centres what is drawn, not the label's nominal width: on a plate 100 wide, figures
            // drawn 60 wide start at 20.
            price->setPosition(plate->getContentSize().width / 2 - drawnWidth(price) / 2,
                               plate->getContentSize().height / 2);
            plate->addChild(price);
        }
    }
    CNodeParam::SetNodeLight(usable, card, eng::Size(36, 44));
    CNodeParam::SetNodeCount(usable, s.owned, card, 0.8f, eng::Point(-5, -5));
}

void CDlgGameResultEx::BTN_EnableGoods() {
    for (int slot = 0; slot < kSlots; ++slot) placeCard(slot);
}

// Any tip still open is removed first, so at most one carries the tag. A card the shop doesn't
// know gets no tip.
void CDlgGameResultEx::OnBtnCardDown(eng::Ref* sender) {
    const int slot = slotOf(sender);
    if (slot < 0) return;
    m_nSelected = slot;
    removeChildByTag(kTagCardTip, true);
    if (!shopItem(slot)) return;
    CRichColorLabel* text = CRichColorLabel::create("Arial", kTipFont);
    if (!text) return;
    text->AddString("重置本场全国联赛排位分为", kWhite, 0);
    text->AddString(std::to_string(m_slots[slot].goods.ResetScore).c_str(), kYellow, 0);
    text->AddString("分", kWhite, 0);
    eng::Scale9Sprite* tip = eng::Scale9Sprite::createWithSpriteFrameNameOrEmpty("g_common_tip_bg.png");
    // The padding is twice the text's offset, leaving 20 at each side and 15 above and below: text
    // of 200 by 30 gives a plate of 240 by 60.
    tip->setContentSize(eng::Size(text->getContentSize().width + 40, text->getContentSize().height + 30));
    text->setPosition(20, 15);
    tip->addChild(text);
    MyMenuItemSprite* card = GetCard(slot);
    // Anchored at its lower right corner, the tip grows to the left, away from the card: for a
    // card 80 wide it ends 100 left of the card's position.
    tip->setAnchorPoint(eng::Point(1, 0));
    if (card) tip->setPosition(card->getPosition() - eng::Point(card->getContentSize().width / 2 + 60, 0));
    addChild(tip, 3, kTagCardTip);
}

void CDlgGameResultEx::OnBtnCardUp(eng::Ref*) {
    removeChildByTag(kTagCardTip, true);
}

void CDlgGameResultEx::OnBtnUseCard(eng::Ref* sender) {
    const int slot = slotOf(sender);
    if (slot < 0) return;
    if (sender) ui::audio().playPressEffect();
    // The confirm handlers and the table's answers carry no slot, so they all rely on this one.
    m_nSelected = slot;
    MobClickCppHelp::logEvent(slot == 0 ? "event:LeageMatchCardOne" : "event:LeageMatchCardTwo");
    const Slot& s = m_slots[slot];
    CShopInfo* item = shopItem(slot);
    // The shop entry is required even for a card already owned, so without it neither question is
    // asked.
    if (!item) {
        Toast::show(eng::boundedFormat("该道具不存在, 道具代号=%d", s.goods.GoodsCode).c_str(), kToastSeconds,
                    this);
        return;
    }
    CRichColorLabel* text = CRichColorLabel::create("Arial", kAskFont);
    if (!text) return;
    const std::string reset = std::to_string(s.goods.ResetScore);
    SEL_DialogHandler ok;
    // Stock decides the question and its handler together: with at least one card the player is
    // asked to use it, with none to buy one at the shop's price.
    if (s.owned > 0) {
        text->AddString("当前排位分为", kWhite, 0);
        text->AddString(std::to_string(m_nRankScore).c_str(), kYellow, 0);
        text->AddString("分, 使用后\n将回到", kWhite, 0);
        text->AddString(reset.c_str(), kYellow, 0);
        text->AddString("分, 确定使用?", kWhite, 0);
        ok = static_cast<SEL_DialogHandler>(&CDlgGameResultEx::OnUseGoodsOK);
    } else {
        text->AddString("花费", kWhite, 0);
        text->AddString(std::to_string(item->Price).c_str(), kYellow, 0);
        text->AddString(eng::Sprite::createWithSpriteFrameNameOrEmpty(PriceIcon(item->PriceType)), -8);
        text->AddString(",购买一张", kWhite, 0);
        text->AddString(item->Name.c_str(), kYellow, 0);
        text->AddString("\n(排位分回到", kWhite, 0);
        text->AddString(reset.c_str(), kYellow, 0);
        text->AddString("分)?", kWhite, 0);
        ok = static_cast<SEL_DialogHandler>(&CDlgGameResultEx::OnBuyGoodsOK);
    }
    showMustDialog(text, ok, static_cast<SEL_DialogHandler>(&CTopLayer::onBaseCancel), true);
}

// Only sends the request. Stock and score stay as they are until the answer reaches RES_UseGoods.
void CDlgGameResultEx::OnUseGoodsOK(eng::Ref*, unsigned int) {
    if (m_nSelected < 0) return;
    if (auto* host = dynamic_cast<ILeagueTableDialogHost*>(getParent()))
        host->GR_UseGoods(m_slots[m_nSelected].goods.GoodsCode);
}

// Checks the wealth held at the moment of confirming. A player who is short is shown where to get
// that currency, and no purchase is sent.
void CDlgGameResultEx::OnBuyGoodsOK(eng::Ref*, unsigned int) {
    CShopInfo* item = shopItem(m_nSelected);
    if (!item) return;
    const tagWEALTH wealth = Global::instance()->GetWealth();
    auto* table = dynamic_cast<CTopLayer*>(getParent());
    IGameDelegate* factory = IGame::get()->m_pGameDelegate;
    BaseLayer* offer = nullptr;
    bool lacking = true;
    switch (item->PriceType) {
        case 2:
            // With a price of 100, 80 gold opens the gold shop, while exactly 100 is enough.
            if (wealth.Gold < item->Price && factory) offer = factory->getShopLayer(SHOP_TYPE_GOLD);
            lacking = wealth.Gold < item->Price;
            break;
        case 3:
            if (wealth.Medal < item->Price && factory) offer = factory->getShopLayer(SHOP_TYPE_MEDAL);
            lacking = wealth.Medal < item->Price;
            break;
        default:
            if (wealth.Diamond < item->Price && factory) offer = factory->getPayLayer();
            lacking = wealth.Diamond < item->Price;
            break;
    }
    // Ends here even when no layer could be made or shown, so a purchase the player can't pay for
    // isn't requested.
    if (lacking) {
        if (offer && table) table->AddTopLayer(offer, kEntranceSlide, nullptr, true);
        return;
    }
    // Buying goes by the shop item's ID, whereas using goes by the goods code.
    if (auto* host = dynamic_cast<ILeagueTableDialogHost*>(getParent())) host->GR_BuyGoods(item->ID);
}

// The answer doesn't say which card was bought; it is credited to the slot selected last.
void CDlgGameResultEx::RES_BuyGoods() {
    if (m_nSelected < 0) return;
    Slot& s = m_slots[m_nSelected];
    s.owned = SaturatedAdd(s.owned, 1);
    BTN_EnableGoods();
    // Fetched after the redraw, which has just removed the former item from the menu and put a new
    // one in its place.
    MyMenuItemSprite* card = GetCard(m_nSelected);
    if (!card) return;
    // A passing copy of the card shrinks from five times its size while fading in, then removes
    // itself and leaves the real card in view.
    eng::Sprite* grow =
        eng::Sprite::createWithSpriteFrameNameOrEmpty(cardFrame(s.goods.GoodsCode, true).c_str());
    grow->setPosition(card->getPosition());
    grow->setScale(kGrowFrom);
    grow->setOpacity(0);
    addChild(grow, 4);
    grow->runAction(eng::Sequence::create(
        eng::Spawn::create(eng::ScaleTo::create(kGrowSeconds, 1), eng::FadeIn::create(kGrowSeconds), nullptr),
        eng::RemoveSelf::create(), nullptr));
}

// Without a selection rankScore is left untouched. The score changes before the redraw, so a card
// may turn unusable at once: with a limit and a reset score of 0 it works at -30, but not after it
// has brought the score to 0.
void CDlgGameResultEx::RES_UseGoods(int& rankScore) {
    if (m_nSelected < 0) return;
    Slot& s = m_slots[m_nSelected];
    s.owned = std::max(0, s.owned - 1);
    m_nRankScore = s.goods.ResetScore;
    rankScore = m_nRankScore;
    Toast::show(eng::boundedFormat("使用成功, 排位分回到%d分", m_nRankScore).c_str(), kToastSeconds, this);
    BTN_EnableGoods();
}

}  // namespace GameLS
