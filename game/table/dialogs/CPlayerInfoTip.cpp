// The seat information panel.
#include "game/table/dialogs/CPlayerInfoTip.h"

#include <cstring>
#include <string>

#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/text/LabelTTF.h"
#include "game/platform/Charset.h"
#include "game/rules/KorCards.h"
#include "game/session/Club.h"
#include "game/table/coach/CSprCoachTip.h"
#include "game/ui/widgets/CSprNumber.h"
#include "game/ui/widgets/NumberLabel.h"

namespace {

// Lays out a seat's details as child nodes hung below the panel's top edge, and finds them again
// by tag when the data changes. init builds the fixed rows once. The four-argument
// UpdatePlayerInfo only rewrites those rows, while the wealth and coach overloads first set the
// background height, clear the previous extra block, call the four-argument one and then add their
// own block. The extra children's tags form one unbroken range, which RemoveExtra relies on to
// clear either block.
constexpr float kFontSize = 26;
// The wealth row is the middle of its panel: the top at -126 less half the 54-point height gives
// -153. Move kExtraTop and kWealthRow together.
constexpr float kFirstRow = -55, kSecondRow = -90, kExtraTop = -126, kWealthRow = -153;
constexpr float kCaptionX = 40, kValueGap = 100;

// Anchored at the left middle, so a label's position is its left edge and its row's centre line,
// and longer text grows to the right only. A failed label comes back as null for init to test.
eng::LabelTTF* label(const char* text) {
    eng::LabelTTF* l = eng::LabelTTF::create(text, "Arial", kFontSize);
    if (l) l->setAnchorPoint(eng::Point(0, 0.5f));
    return l;
}

}  // namespace

CPlayerInfoTip* CPlayerInfoTip::create() {
    CPlayerInfoTip* tip = new CPlayerInfoTip();
    if (!tip->init()) {
        delete tip;
        return nullptr;
    }
    tip->autorelease();
    return tip;
}

bool CPlayerInfoTip::init() {
    if (!eng::Node::init()) return false;
    // The height is 0 because everything hangs below the node's origin at negative y, so the panel
    // is placed by its top-left corner.
    setContentSize(eng::Size(kWidth, 0));

    eng::Sprite* back = eng::Sprite::createWithSpriteFrameNameOrEmpty("g_common_info_bg.png");
    back->setAnchorPoint(eng::Point(0, 1));
    // A frame without width keeps its scale, which avoids a division by zero.
    if (back->getContentSize().width > 0) back->setScaleX(kWidth / back->getContentSize().width);
    addChild(back, 0, kTagBack);

    eng::LabelTTF* nameCaption = label("昵   称：");
    eng::LabelTTF* name = label("");
    eng::LabelTTF* clubCaption = label("俱乐部：");
    eng::LabelTTF* club = label("");
    // All four labels are tested before any is used; a false here makes create delete the
    // half-built tip.
    if (!nameCaption || !name || !clubCaption || !club) return false;
    nameCaption->setPosition(kCaptionX, kFirstRow);
    addChild(nameCaption);
    name->setPosition(kCaptionX + kValueGap, kFirstRow);
    addChild(name, 0, kTagName);

    eng::Sprite* lv = eng::Sprite::createWithSpriteFrameNameOrEmpty("all_lv.png");
    lv->setPosition(296, kFirstRow);
    addChild(lv);
    // The level number is optional: without it the panel still works, and the cast in
    // UpdatePlayerInfo skips the missing child.
    if (NumberLabel* level = NumberLabel::create("number.plist", "number.pvr.ccz", "n2_")) {
        level->setAnchorPoint(eng::Point(0, 0.5f));
        level->setPosition(lv->getPositionX() + lv->getContentSize().width * lv->getScaleX(), kFirstRow);
        addChild(level, 0, kTagLevel);
    }

    clubCaption->setPosition(kCaptionX, kSecondRow);
    addChild(clubCaption);
    club->setPosition(kCaptionX + kValueGap, kSecondRow);
    addChild(club, 0, kTagClub);

    eng::Sprite* worth = eng::Sprite::create();
    worth->setAnchorPoint(eng::Point(0, 0.5f));
    // The badge stands at a fixed x of 40 + 100 + 130 = 270, whatever the length of the club name.
    worth->setPosition(club->getPositionX() + 130, kSecondRow - 5);
    worth->setScale(0.6f);
    addChild(worth, 1, kTagWorth);
    return true;
}

// Walks the tags from kTagWealthBack to kTagCoachTip, so a new extra child needs a tag inside that
// range to be cleared. The background keeps its height.
void CPlayerInfoTip::RemoveExtra() {
    for (int tag = kTagWealthBack; tag <= kTagCoachTip; ++tag) removeChildByTag(tag, true);
}

void CPlayerInfoTip::UpdatePlayerInfo(const char* name, int level, int clubId, int worthTitle) {
    if (auto* l = dynamic_cast<eng::LabelTTF*>(getChildByTag(kTagName))) {
        // The field need not end in a NUL: the shortening reads to one, so it gets a bounded copy.
        char field[kNameField + 1] = {};
        // A name filling all 32 bytes leaves field[32] at zero, which ends the string; a null name
        // leaves the field empty.
        if (name) std::memcpy(field, name, strnlen(name, kNameField));
        // Shortened while still in GBK, before the conversion. The result is held in a local so
        // that its c_str() stays valid during that call.
        const std::string shortened = KorConvertUserName(field, kNameShown);
        l->setString(Charset::convertText(1, shortened.c_str(), kNameField));
    }
    if (auto* n = dynamic_cast<NumberLabel*>(getChildByTag(kTagLevel))) n->setNumber(level);
    if (auto* l = dynamic_cast<eng::LabelTTF*>(getChildByTag(kTagClub)))
        l->setString(Club::instance()->getClubName(clubId));
    // Titles come from the server; only those with a picture change the badge.
    if (worthTitle >= 1 && worthTitle <= 13)
        if (auto* s = dynamic_cast<eng::Sprite*>(getChildByTag(kTagWorth)))
            s->setDisplayFrameWithName("worthtitle_" + std::to_string(worthTitle) + ".png");
}

// The scale is worked out from the unscaled content size, so repeated calls do not add up: a frame
// 100 high gets 2 for a height of 200, then 3.2 for 320.
void CPlayerInfoTip::scaleBackTo(float height) {
    eng::Node* back = getChildByTag(kTagBack);
    if (back && back->getContentSize().height > 0) back->setScaleY(height / back->getContentSize().height);
}

void CPlayerInfoTip::addWealthItem(const char* icon, int iconTag, float x, int numberTag, int value) {
    eng::Sprite* i = eng::Sprite::createWithSpriteFrameNameOrEmpty(icon);
    i->setScale(0.8f);
    i->setPosition(x, kWealthRow);
    addChild(i, 0, iconTag);
    CSprNumber* n = CSprNumber::createWithSpriteFrameName("all_wealth_num.png", 12);
    if (!n) return;
    n->SetNumber(value, false);
    n->setScale(0.7f);
    n->setAnchorPoint(eng::Point(0, 0.5f));
    // The number starts 20 points past half the drawn icon's width: an icon 50 wide at x 70 puts
    // it at 70 + 20 + 20 = 110. The 0.8 must match the icon's scale above.
    n->setPosition(x + i->getContentSize().width * 0.8f / 2 + 20, kWealthRow);
    addChild(n, 0, numberTag);
}

void CPlayerInfoTip::UpdatePlayerInfo(const char* name, int level, int clubId, int worthTitle,
                                      tagWEALTH* wealth) {
    scaleBackTo(kWealthHeight);
    // Cleared before adding, so that a second update does not leave two children under one tag.
    RemoveExtra();
    UpdatePlayerInfo(name, level, clubId, worthTitle);
    eng::Scale9Sprite* panel =
        eng::Scale9Sprite::createWithSpriteFrameNameOrEmpty("g_common_info_wealth_bg.png");
    if (panel) {
        panel->setAnchorPoint(eng::Point(0, 1));
        panel->setContentSize(eng::Size(464, 54));
        panel->setPosition(kCaptionX, kExtraTop);
        addChild(panel, 0, kTagWealthBack);
    }
    // Value-initialised, so null wealth shows three zeros instead of leaving the row out.
    const tagWEALTH none{};
    const tagWEALTH& w = wealth ? *wealth : none;
    addWealthItem("all_diamond.png", kTagDiamondIcon, 70, kTagDiamond, w.Diamond);
    addWealthItem("all_medal.png", kTagMedalIcon, 225, kTagMedal, w.Medal);
    addWealthItem("all_gold.png", kTagGoldIcon, 380, kTagGold, w.Gold);
}

void CPlayerInfoTip::UpdatePlayerInfo(const char* name, int level, int clubId, int worthTitle,
                                      tagCOACH_INFO* coach) {
    scaleBackTo(kCoachHeight);
    RemoveExtra();
    UpdatePlayerInfo(name, level, clubId, worthTitle);
    // When no tip can be made, the panel keeps its coach height with the space below the rows
    // empty.
    if (CSprCoachTip* tip = CSprCoachTip::create(coach, GAME_TYPE_NONE, false)) {
        tip->setAnchorPoint(eng::Point(0, 1));
        tip->setPosition(kCaptionX, kExtraTop);
        addChild(tip, 0, kTagCoachTip);
    }
}
