// The club-title tip.
#include "game/modes/ls/table/CSprClubTitleTip.h"

#include "engine/base/Format.h"
#include "engine/scene/Scale9Sprite.h"
#include "game/modes/ls/table/CLayerPlayerInfoEx.h"
#include "game/rules/IntRange.h"
#include "game/session/Club.h"
#include "game/ui/widgets/CRichColorLabel.h"

namespace GameLS {

namespace {

// Draws a background with one block of coloured text that is thrown away and rebuilt at each
// update. The rank decides the form: a negative club rank gives a small box with the games still
// to be counted, any other gives the full box with club, rank, title and contribution. The static
// helpers turn a title number into its name, colour and closing line. The text is placed last,
// because its position depends on both the box scale and the finished text height.
const eng::Color3B kWhite(255, 255, 255);
const eng::Color3B kYellow(244, 245, 5);
const eng::Color3B kGrey(200, 200, 200);

}  // namespace

CSprClubTitleTip* CSprClubTitleTip::create() {
    return eng::createAutoreleased<CSprClubTitleTip>();
}

bool CSprClubTitleTip::init() {
    if (!eng::Node::init()) return false;
    eng::Scale9Sprite* back = eng::Scale9Sprite::createWithSpriteFrameNameOrEmpty("g_common_tip_bg.png");
    back->setAnchorPoint(eng::Point(0, 0));
    back->setContentSize(eng::Size(kWidth, kHeight));
    addChild(back, 0, kTagBack);
    // The node takes the unscaled size of the background, and later scaling of the background does
    // not change it.
    setContentSize(back->getContentSize());
    return true;
}

std::string CSprClubTitleTip::GetClubTitle(int title) {
    static const char* const names[] = {"【王牌】", "【核心】", "【主力】", "【干将】", "【替补】"};
    // Titles count from 1 and the array from 0, so title 1 reads names[0]. The range test keeps 0
    // and 6 from reading outside it.
    return title >= 1 && title <= 5 ? names[title - 1] : "【---】";
}

eng::Color3B CSprClubTitleTip::GetClubTitleColor(int title) {
    static const eng::Color3B colours[] = {
        {228, 7, 7}, {146, 92, 255}, {228, 162, 7}, {20, 163, 235}, {9, 171, 11}};
    return title >= 1 && title <= 5 ? colours[title - 1] : kWhite;
}

// Only title 5 uses the reward row, and a null row prints 0 there. The empty string for other
// numbers tells UpdateClubTitle to add no further line.
std::string CSprClubTitleTip::GetClubTitleTip(int title, const tagREWARD_ITEM* titleReward) {
    switch (title) {
        case 1:
            return "--(俱乐部的命运在你手中！)";
        case 2:
            return "--(为俱乐部而战吧！)";
        case 3:
            return "--(你的成绩关系到俱乐部的排名！)";
        case 4:
            return "--(俱乐部需要你的发挥！)";
        case 5:
            return eng::boundedFormat("--(请再接再厉进入俱乐部前%d名！)",
                                      titleReward ? titleReward->Param : 0);
        default:
            return "";
    }
}

void CSprClubTitleTip::UpdateClubTitle(const CLayerPlayerInfoEx* bar) {
    // With a null bar the tip keeps its present text.
    if (bar)
        UpdateClubTitle(bar->GetClubID(), bar->GetMatchInfo(), bar->GetPlayed(), bar->GetUserRank(),
                        bar->GetTitleReward());
}

void CSprClubTitleTip::UpdateClubTitle(int clubId, const tagMATCH_INFO& match, int played,
                                       const tagS_GET_USER_RANK& rank, const tagREWARD_ITEM& titleReward) {
    // The old text goes first, or two blocks under the same tag would lie on top of each other. It
    // is gone even if the return below is taken.
    removeChildByTag(kTagText, true);
    auto* back = dynamic_cast<eng::Scale9Sprite*>(getChildByTag(kTagBack));
    CRichColorLabel* text = CRichColorLabel::create("Arial", kFont);
    if (!back || !text) return;
    // Club ranks count from 0, and a negative one means not ranked yet.
    if (rank.ClubRank < 0) {
        // The box shrinks to 534 * 0.5 = 267 by 140 * 0.7 = 98. The text is a child of the tip and
        // not of the box, so it is not squeezed with it.
        back->setScale(kUnrankedScaleX, kUnrankedScaleY);
        text->AddString(
            eng::boundedFormat("打满%d局进入排名\n当前已完成%d局", match.RankGames, played).c_str(), kWhite,
            0);
    } else {
        // The same box is reused, so the scale of an earlier unranked text has to be undone.
        back->setScale(1);
        const std::string club = Club::instance()->getClubName(clubId);
        text->AddString("您现在是", kWhite, 0);
        text->AddString(club.c_str(), kYellow, 0);
        text->AddString("排名", kWhite, 0);
        // Rank 0 is shown as 第1名. The saturated sum keeps the largest int from overflowing.
        text->AddString(eng::boundedFormat("第%d名:", SaturatedAdd(rank.ClubRank, 1)).c_str(), kYellow, 0);
        text->AddString(GetClubTitle(rank.ClubTitle).c_str(), GetClubTitleColor(rank.ClubTitle), 0);
        text->AddString("选手", kWhite, 0);
        text->AddEnter();
        if (rank.Contribution != 0) {
            text->AddString("您对", kWhite, 0);
            text->AddString(club.c_str(), kYellow, 0);
            text->AddString("的贡献将是其他选手的", kWhite, 0);
            // Whole division drops the rest: a contribution of 250 is shown as 2.
            text->AddString(std::to_string(rank.Contribution / 100).c_str(), kYellow, 0);
            text->AddString("倍", kWhite, 0);
        } else {
            text->AddString("未能给俱乐部贡献积分", kWhite, 0);
        }
        const std::string tip = GetClubTitleTip(rank.ClubTitle, &titleReward);
        // Tested before the line break, so a title without a tip leaves no blank last line.
        if (!tip.empty()) {
            text->AddEnter();
            text->AddString(tip.c_str(), kGrey, kTipFont);
        }
    }
    // Its top left corner under the background's top edge.
    const float top = back->getContentSize().height * back->getScaleY() - kTextDown;
    // For the full box the top is 140 - 15 = 125, for the small one 98 - 15 = 83. A text 60 high
    // then stands at y 65 or 23.
    text->setPosition(kTextLeft, top - text->getContentSize().height);
    addChild(text, 1, kTagText);
}

}  // namespace GameLS
