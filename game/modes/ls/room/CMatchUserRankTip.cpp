// The match ranking's player tip.
#include "game/modes/ls/room/CMatchUserRankTip.h"

#include "engine/scene/Scale9Sprite.h"
#include "engine/text/LabelTTF.h"
#include "game/platform/RewardInfo.h"
#include "game/session/Club.h"
#include "game/table/coach/CSprCoachTip.h"

namespace GameLS {

namespace {

// Measured before kRewardScale, so a cell covers 128 by 48 on the tip and a full line of five
// covers 640.
const eng::Point kRewardCell(160, 60);
constexpr int kRewardColumns = 5;
constexpr float kRewardScale = 0.8f;

// Anchored at the left middle, so the given point is where the text starts, however long it grows.
// A label that cannot be created is not added, and the caller gets null.
eng::LabelTTF* text(eng::Node* parent, const char* s, const eng::Point& at, int tag = -1) {
    eng::LabelTTF* label = eng::LabelTTF::create(s, "Arial", CMatchUserRankTip::kFont);
    if (!label) return nullptr;
    label->setAnchorPoint(eng::Point(0, 0.5f));
    label->setPosition(at);
    parent->addChild(label, 1, tag);
    return label;
}

}  // namespace

// The player's data goes in after init, because UpdatePlayerInfo fills labels that init creates.
CMatchUserRankTip* CMatchUserRankTip::create(const char* nickname, int clubId, const int* amounts) {
    CMatchUserRankTip* tip = new CMatchUserRankTip();
    if (!tip->init()) {
        delete tip;
        return nullptr;
    }
    tip->autorelease();
    tip->UpdatePlayerInfo(nickname, clubId, amounts);
    return tip;
}

bool CMatchUserRankTip::init() {
    if (!eng::Node::init()) return false;
    setContentSize(eng::Size(kWidth, kHeight));
    eng::Scale9Sprite* back = eng::Scale9Sprite::createWithSpriteFrameNameOrEmpty("g_common_info_bg.png");
    back->setAnchorPoint(eng::Point(0, 0));
    back->setContentSize(getContentSize());
    addChild(back);
    const float top = kHeight;
    eng::LabelTTF* name = text(this, "昵  称:", eng::Point(40, top - 55));
    eng::LabelTTF* club = text(this, "俱乐部:", eng::Point(296, top - 55));
    text(this, "奖励:", eng::Point(40, top - 100));
    // Both captions are checked before use, since the position of the club's value below is
    // derived from its caption.
    if (!name || !club) return false;
    // The values start empty and carry tags, by which UpdatePlayerInfo finds them later. The
    // club's name begins where its caption ends, so it follows the width the font gives that
    // caption.
    text(this, "", eng::Point(140, top - 55), kTagNickName);
    text(this, "", club->getPosition() + eng::Point(club->getContentSize().width, 0), kTagClub);
    return true;
}

// Can be called again for another player: the labels are rewritten in place, while the reward grid
// is removed and built anew under the same tag.
void CMatchUserRankTip::UpdatePlayerInfo(const char* nickname, int clubId, const int* amounts) {
    if (auto* name = dynamic_cast<eng::LabelTTF*>(getChildByTag(kTagNickName)))
        name->setString(nickname ? nickname : "");
    if (auto* club = dynamic_cast<eng::LabelTTF*>(getChildByTag(kTagClub)))
        club->setString(Club::instance()->getClubName(clubId));
    removeChildByTag(kTagReward, true);
    int counts[kAmounts] = {};
    // Null amounts leave zeros in all slots. Otherwise the array must hold at least kAmounts
    // values, as that many are read.
    for (int i = 0; amounts && i < kAmounts; ++i) counts[i] = amounts[i];
    eng::Node* reward = CreateRewardInfos(counts, kRewardCell, kRewardColumns, nullptr);
    reward->setScale(kRewardScale);
    reward->setPosition(120, kHeight - 100);
    addChild(reward, 1, kTagReward);
}

// Replaces the coach part. The old one goes first, so if no new one can be created the tip shows
// no coach rather than the previous player's. CDlgMatchInfo calls this with the partial coach and
// again when the full record arrives.
void CMatchUserRankTip::UpdateCoachInfo(const tagCOACH_INFO* coach) {
    removeChildByTag(kTagCoach, true);
    CSprCoachTip* tip = CSprCoachTip::create(coach, GAME_TYPE_NONE, false);
    if (!tip) return;
    // Hung from its upper left corner, the coach part grows downwards from 126 below the top,
    // under the reward line at 100.
    tip->setAnchorPoint(eng::Point(0, 1));
    tip->setPosition(40, kHeight - 126);
    addChild(tip, 1, kTagCoach);
}

}  // namespace GameLS
