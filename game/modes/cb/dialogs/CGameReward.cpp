// The Versus award panel and its reward lines.
#include "game/modes/cb/dialogs/CGameReward.h"

#include "engine/base/Format.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/text/LabelBMFont.h"
#include "engine/text/LabelTTF.h"

namespace GameCB {

namespace {

// Builds the panel that tells a player what the period brought: the award with its rank, a
// consolation, or a notice of too few players. create picks init or init2, and both begin with
// start, which empties the panel, and end with finish, which adds the background and sets the
// size. Heights are counted from the bottom edge, so the award panel grows with its number of
// reward lines.
const char* const kFont = "fonts/cb_award.fnt";

}  // namespace

CGameRewardItem* CGameRewardItem::create(int type, int amount) {
    return eng::createAutoreleased<CGameRewardItem>(type, amount);
}

// The item's content size spans the icon and the amount, so that a parent can place the line as
// one piece.
bool CGameRewardItem::init(int type, int amount) {
    if (!eng::Sprite::init()) return false;
    const char* frame = type == kExp     ? "all_exp_1.png"
                        : type == kGold  ? "all_gold.png"
                        : type == kMedal ? "all_medal.png"
                                         : "all_diamond.png";
    eng::Sprite* icon = eng::Sprite::createWithSpriteFrameNameOrEmpty(frame);
    icon->setAnchorPoint(eng::Point(0, 0));
    icon->setScale(type == kExp ? kExpScale : kIconScale);
    addChild(icon, 0, kTagIcon);
    // Content size ignores the node's own scale, so it is multiplied in here to get the size the
    // icon takes up on the panel.
    const eng::Size iconSize(icon->getContentSize().width * icon->getScale(),
                             icon->getContentSize().height * icon->getScale());
    float width = iconSize.width;
    // kFont here is the class's font size of 26, which hides the font path of the same name above.
    // If the label fails, the item is only as wide as its icon.
    if (eng::LabelTTF* label = eng::LabelTTF::create(eng::boundedFormat("X%d", amount), "Arial", kFont)) {
        label->setAnchorPoint(eng::Point(0, 0.5f));
        label->setPosition(iconSize.width + kGap, iconSize.height / 2);
        addChild(label, 0, kTagAmount);
        width += kGap + label->getContentSize().width;
    }
    setContentSize(eng::Size(width, iconSize.height));
    return true;
}

// The panel is owned here until autorelease, so a failed build deletes it before returning null.
CGameReward* CGameReward::create(const tagCALC_REWARD* award, const tagROOM_INFO* room, bool notEnough) {
    CGameReward* panel = new CGameReward();
    const bool built = notEnough ? panel->init2(room) : panel->init(award, room);
    if (!built) {
        delete panel;
        return nullptr;
    }
    panel->autorelease();
    return panel;
}

// Children and line count are reset together, because the count decides both the next line's
// height and which panel init shows.
bool CGameReward::start() {
    if (!eng::Sprite::init()) return false;
    removeAllChildren();
    m_nLines = 0;
    return true;
}

// The tag is set even though the text is final. A label that can't be created is left out and the
// rest of the panel is still built.
void CGameReward::text(const std::string& s, const eng::Point& at, int tag, const eng::Point& anchor) {
    eng::LabelBMFont* label = eng::LabelBMFont::create(s, kFont);
    if (!label) return;
    label->setScale(kFontScale);
    label->setAnchorPoint(anchor);
    label->setPosition(at);
    addChild(label, 0, tag);
}

// Called last, once the height is known. The background goes to z -1, behind the children already
// added at z 0.
void CGameReward::finish(float height) {
    eng::Scale9Sprite* back = eng::Scale9Sprite::createWithSpriteFrameNameOrEmpty("g_common_tip_bg.png");
    back->setContentSize(eng::Size(kWidth, height));
    back->setAnchorPoint(eng::Point(0, 0));
    addChild(back, -1, kTagBack);
    setContentSize(eng::Size(kWidth, height));
}

bool CGameReward::init(const tagCALC_REWARD* award, const tagROOM_INFO*) {
    if (!start()) return false;
    const eng::Point left(0, 0.5f);
    // Param is the rank, and 0 or less means none, whatever amounts the record holds.
    if (award && award->Param > 0) {
        // From the bottom up, each only when there is some of it.
        struct Line {
            int type, amount;
        } const lines[] = {{CGameRewardItem::kExp, award->Exp},
                           {CGameRewardItem::kGold, award->Gold},
                           {CGameRewardItem::kMedal, award->Medal},
                           {CGameRewardItem::kDiamond, award->Diamond}};
        for (const Line& l : lines) {
            if (l.amount <= 0) continue;
            CGameRewardItem* item = CGameRewardItem::create(l.type, l.amount);
            if (!item) continue;
            // Counted only once the item exists, so a skipped kind leaves no gap. With 50
            // experience, no gold and 3 medals, experience stands at 40 with tag 3010 and medals
            // at 80 with tag 3011.
            ++m_nLines;
            item->setAnchorPoint(left);
            item->setPosition(kItemX, kStep * m_nLines);
            addChild(item, 0, kTagItem0 + m_nLines - 1);
        }
    }
    // A rank without any positive amount also falls through to the consolation.
    if (m_nLines > 0) {
        // The height of the topmost reward line, from which everything above is measured. Two
        // lines give 80, so the rank stands at 140, the title at 180, and the panel is 210 high.
        const float top = kStep * m_nLines;
        text("恭喜！您在本时段比赛中获得", eng::Point(kTextX, top + 100), kTagTitle, left);
        text(eng::boundedFormat("第%d名", award->Param), eng::Point(kRankX, top + 60), kTagRank,
             eng::Point(0.5f, 0.5f));
        eng::Sprite* line = eng::Sprite::createWithSpriteFrameNameOrEmpty("g_game_cup_line.png");
        line->setAnchorPoint(left);
        line->setPosition(kLineX, top + 35);
        addChild(line, 0, kTagLine);
        if (eng::LabelTTF* caption = eng::LabelTTF::create("奖励：", "Arial", kCaptionFont)) {
            caption->setAnchorPoint(left);
            caption->setPosition(kCaptionX, top);
            addChild(caption, 0, kTagCaption);
        }
        finish(top + 130);
        return true;
    }
    const char* const sorry[] = {"很遗憾！您在本时段比赛中没", "有获得奖励，请在接下来的比",
                                 "赛中好好努力，争取好名次！"};
    // Laid out from the top down, at 120, 80 and 40, unlike the reward lines.
    for (int i = 0; i < 3; ++i) text(sorry[i], eng::Point(kTextX, 120 - kStep * i), kTagText0 + i, left);
    finish(150);
    return true;
}

// No reward lines are added, so the line count stays at the 0 set by start. Without a room the
// text names 0 players.
bool CGameReward::init2(const tagROOM_INFO* room) {
    if (!start()) return false;
    const eng::Point left(0, 0.5f);
    text("抱歉，由于本时段参赛人数", eng::Point(kTextX, 120), kTagText0, left);
    text(eng::boundedFormat("不足%d人，不进行派奖！", room ? room->MinPlayers : 0), eng::Point(kTextX, 80),
         kTagText0 + 1, left);
    finish(150);
    return true;
}

}  // namespace GameCB
