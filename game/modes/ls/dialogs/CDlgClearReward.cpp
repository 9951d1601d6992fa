// The match-end reward dialog.
#include "game/modes/ls/dialogs/CDlgClearReward.h"

#include <string>

#include "engine/base/Format.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"
#include "engine/text/LabelTTF.h"
#include "game/modes/ls/dialogs/LeagueDialogHost.h"
#include "game/platform/RewardInfo.h"
#include "game/table/coach/CMenuCoach.h"
#include "game/ui/CCMyMenu.h"
#include "game/table/coach/CSprCoachTip.h"
#include "game/ui/Toast.h"
#include "game/ui/UiAudio.h"
#include "game/ui/widgets/MyMenuItemSprite.h"
#include "game/ui/widgets/VisibleRect.h"

namespace GameLS {

namespace {

const char* const kSheet = "g_clear_reward.plist";
const eng::Point kCell(200, 60);
constexpr int kColumns = 2;
// Reward kinds of the shared layout (RewardInfo.h).
enum {
    // These values index the counts array that SetClearReward hands to CreateRewardInfos, so they
    // must match the shared layout. Kind 3 has no name here and its count stays 0; kKinds is the
    // array's size.
    kKindDiamond = 0,
    kKindMedal = 1,
    kKindGold = 2,
    kKindTeleFee = 4,
    kKindCoach = 5,
    kKindWorth = 6,
    kKindPoints = 7,
    kKinds = 8
};

eng::Point centre() {
    // The common origin of the dialog's parts: init and SetClearReward both place things relative
    // to it, so moving it moves the whole layout.
    return VisibleRect::center() + eng::Point(50, 40);
}

eng::Sprite* picture(eng::Node* parent, const char* frame, const eng::Point& at, int z = 1) {
    eng::Sprite* s = eng::Sprite::createWithSpriteFrameNameOrEmpty(frame);
    s->setPosition(at);
    parent->addChild(s, z);
    return s;
}

eng::LabelTTF* label(CDlgClearReward* dlg, int tag) {
    // Null when the tag is missing or belongs to another kind of node, which is why each use tests
    // the result before setting text.
    return dynamic_cast<eng::LabelTTF*>(dlg->getChildByTag(tag));
}

}  // namespace

CDlgClearReward* CDlgClearReward::create() {
    return eng::createAutoreleased<CDlgClearReward>();
}

CDlgClearReward::~CDlgClearReward() {
    // Only the dialog that loaded the sheet removes it; when the sheet was there before, its
    // frames stay for whoever loaded them.
    if (m_bLoadedSheet) eng::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(kSheet);
}

std::string CDlgClearReward::WinRate(int played, int won) {
    // No games would mean a division by zero; the text is then a plain 0 without the percent sign.
    if (played <= 0) return "0";
    // The product is taken in 64 bits, since 30 million wins times 100 already exceeds int. The
    // division drops the fraction: 2 wins of 3 show 66%.
    return eng::boundedFormat("%d%%", static_cast<int>(static_cast<long long>(won) * 100 / played));
}

bool CDlgClearReward::init() {
    if (!BaseLayer::init()) return false;
    eng::SpriteFrameCache* frames = eng::SpriteFrameCache::getInstance();
    if (!frames->isSheetLoaded(kSheet)) m_bLoadedSheet = frames->addSpriteFramesWithFile(kSheet);
    const eng::Point p = centre();

    eng::Sprite* back = picture(this, "layer_3.png", p, 0);
    back->setTag(kTagBack);
    setContentSize(back->getContentSize());
    // The figure at the side is optional: when its picture can't be made, the dialog opens without
    // it.
    if (eng::Sprite* broker = eng::Sprite::create("broker.png")) {
        broker->setAnchorPoint(eng::Point(0, 1));
        broker->setPosition(p + eng::Point(-back->getContentSize().width / 2 - 196, 270));
        addChild(broker, 1);
    }
    const eng::Point title = p + eng::Point(0, 196);
    picture(this, "g_clear_reward_title_tz.png", title);
    // Depth -1 puts the light behind the back at 0, and its bottom-centre anchor makes it rise
    // from 29 below the title.
    picture(this, "g_clear_reward_light.png", title + eng::Point(0, -29), -1)
        ->setAnchorPoint(eng::Point(0.5f, 0));

    struct Caption {
        const char* frame;
        eng::Point at;
        int tag;
    } captions[] = {
        {"g_clear_reward_title3.png", {-128, 90}, kTagCount},
        {"g_clear_reward_title0.png", {70, 90}, kTagRankScore},
        {"g_clear_reward_title4.png", {218, 90}, kTagRank},
        {"g_clear_reward_title5.png", {-156, 35}, kTagGames},
        {"g_clear_reward_title6.png", {18, 35}, kTagWins},
        {"g_clear_reward_title7.png", {218, 35}, kTagWinRate},
    };
    for (const Caption& c : captions) {
        eng::Sprite* caption = picture(this, c.frame, p + c.at);
        // The caption ends at its point and the value starts 6 to the right of it, so a longer
        // number grows away from the caption and not over it.
        caption->setAnchorPoint(eng::Point(1, 0.5f));
        // The values start empty; SetClearReward finds them by these tags and fills them.
        if (eng::LabelTTF* value = eng::LabelTTF::create("", "Arial", 26)) {
            value->setAnchorPoint(eng::Point(0, 0.5f));
            value->setPosition(p + c.at + eng::Point(6, 0));
            addChild(value, 1, c.tag);
        }
    }
    picture(this, "all_split.png", p + eng::Point(0, -20));
    const eng::Point rewardTitle = p + eng::Point(-148, -80);
    picture(this, "g_clear_reward_title12.png", rewardTitle)->setAnchorPoint(eng::Point(1, 0.5f));
    // An empty node that only marks where the rewards go: SetClearReward takes its position and
    // puts the grid in its place under the same tag.
    eng::Node* place = eng::Node::create();
    place->setPosition(rewardTitle + eng::Point(20, 30));
    addChild(place, 1, kTagReward);

    MyMenuItemSprite* get = MyMenuItemSprite::create(
        eng::Sprite::createWithSpriteFrameNameOrEmpty("g_clear_reward_btn_get_reward0.png"), nullptr,
        eng::Sprite::createWithSpriteFrameNameOrEmpty("g_clear_reward_btn_get_reward1.png"), this,
        menu_selector(CDlgClearReward::OnBtnGetReward));
    MyMenuItemSprite* look = MyMenuItemSprite::create(
        eng::Sprite::createWithSpriteFrameNameOrEmpty("g_clear_reward_btn_look_reward.png"), nullptr, nullptr,
        this, menu_selector(CDlgClearReward::OnBtnLookRank));
    if (!get || !look) return false;
    get->setPosition(p + eng::Point(150, -240));
    // Hidden and disabled until SetClearReward finds something to collect.
    get->setVisible(false);
    get->setEnabled(false);
    AddMenuItem(get, 0, kTagGet);
    look->setPosition(p + eng::Point(-150, -240));
    AddMenuItem(look, 0, kTagLook);
    return true;
}

void CDlgClearReward::SetClearReward(const tagLS_RANK_REWARD* reward, bool fromTable) {
    if (!reward) return;
    // A copy is kept because the coach tip's handlers and SetRewardCoach need the reward after
    // this call has returned.
    m_reward = *reward;
    m_bFromTable = fromTable;
    const tagLS_RANK_REWARD& r = m_reward;
    if (eng::LabelTTF* l = label(this, kTagCount)) l->setString(std::to_string(r.Count));
    if (eng::LabelTTF* l = label(this, kTagRankScore)) l->setString(std::to_string(r.RankScore));
    // A negative rank means there is none to show; 0 is still printed as a number.
    if (eng::LabelTTF* l = label(this, kTagRank)) l->setString(r.Rank < 0 ? "--" : std::to_string(r.Rank));
    if (eng::LabelTTF* l = label(this, kTagGames)) l->setString(std::to_string(r.GameCount));
    if (eng::LabelTTF* l = label(this, kTagWins)) l->setString(std::to_string(r.WinCount));
    if (eng::LabelTTF* l = label(this, kTagWinRate)) l->setString(WinRate(r.GameCount, r.WinCount));

    int counts[kKinds] = {};
    counts[kKindDiamond] = r.Diamond;
    counts[kKindMedal] = r.Medal;
    counts[kKindGold] = r.Gold;
    counts[kKindTeleFee] = r.TeleFee;
    counts[kKindWorth] = r.Price;
    counts[kKindPoints] = r.Point;
    // A coach has an id and no amount, so it counts as one item when the id is above 0.
    counts[kKindCoach] = r.CoachID > 0 ? 1 : 0;
    bool any = false;
    for (int c : counts) any = any || c > 0;
    eng::MenuItem* get = MenuItem(kTagGet);
    eng::MenuItem* look = MenuItem(kTagLook);
    if (!any) {
        // With nothing to collect there is no grid, and the ranking button moves to the middle as
        // the collect button is not shown beside it.
        if (look) look->setPosition(centre() + eng::Point(0, -200));
        return;
    }
    CMenuCoach* coach = nullptr;
    if (r.CoachID > 0) {
        // The reward carries just these four coach fields; the others stay at their initial values
        // until the full record reaches the tip through SetRewardCoach.
        tagCOACH_INFO record{};
        record.CoachID = r.CoachID;
        record.AvatarID = r.CoachAvatarID;
        record.Quality = r.CoachQuality;
        record.Rare = r.CoachRare;
        coach = CMenuCoach::create(&record, this, menu_selector(CDlgClearReward::OnBtnRewardTipDown),
                                   menu_selector(CDlgClearReward::OnBtnRewardTipUp));
    }
    eng::Node* old = getChildByTag(kTagReward);
    // The position must be read before the node is removed below. The fallback is the same spot as
    // in init: (-148, -80) + (20, 30) = (-128, -50).
    const eng::Point at = old ? old->getPosition() : centre() + eng::Point(-128, -50);
    removeChildByTag(kTagReward, true);
    // The tip goes with the old reward, since OnBtnRewardTipDown reuses an existing tip and would
    // show the previous coach.
    removeChildByTag(kTagCoachTip, true);
    // The coach item was added through AddMenuItem, so it is looked up and removed in the menu and
    // not among the dialog's own children.
    if (eng::MenuItem* earlier = MenuItem(kTagCoach)) GetMenu()->removeChild(earlier, true);
    eng::Node* grid = CreateRewardInfos(counts, kCell, kColumns, coach);
    grid->setAnchorPoint(eng::Point(0, 1));
    grid->setPosition(at);
    // The grid is anchored, placed and added before the coach's slot is worked out, because the
    // conversion to world coordinates depends on all three.
    addChild(grid, 1, kTagReward);
    if (coach) {
        // The item answers touches as a menu item of the dialog, at its slot of the grid.
        const eng::Point slot = convertToNodeSpace(grid->convertToWorldSpace(coach->getPosition()));
        coach->setPosition(slot);
        AddMenuItem(coach, 2, kTagCoach);
    }
    if (get) {
        get->setVisible(true);
        get->setEnabled(true);
    }
}

CSprCoachTip* CDlgClearReward::GetCoachTip() {
    return dynamic_cast<CSprCoachTip*>(getChildByTag(kTagCoachTip));
}

void CDlgClearReward::SetRewardCoach(const tagCOACH_INFO* coach) {
    CSprCoachTip* tip = GetCoachTip();
    // The answer may come after the reward has changed or before a tip exists, so it is used only
    // when a tip is there and the ids agree. A tip hidden in the meantime is still updated.
    if (tip && coach && coach->CoachID == m_reward.CoachID) tip->UpdateCoachInfo(coach);
}

void CDlgClearReward::OnBtnRewardTipDown(eng::Ref*) {
    eng::MenuItem* item = MenuItem(kTagCoach);
    if (!item) return;
    CSprCoachTip* tip = GetCoachTip();
    // The first press builds the tip from the reward's short record; later presses show the same
    // one again, with whatever SetRewardCoach has put in it.
    if (!tip) {
        tagCOACH_INFO record{};
        record.CoachID = m_reward.CoachID;
        record.AvatarID = m_reward.CoachAvatarID;
        record.Quality = m_reward.CoachQuality;
        record.Rare = m_reward.CoachRare;
        tip = CSprCoachTip::create(&record, GAME_TYPE_LS, true);
        if (!tip) return;
        // Anchored at its lower right corner, the tip spreads up and to the left from the coach's
        // position.
        tip->setAnchorPoint(eng::Point(1, 0));
        tip->setPosition(item->getPosition());
        addChild(tip, 3, kTagCoachTip);
    }
    tip->setVisible(true);
    // The full record is asked for after the tip is up, so the player sees the short one
    // meanwhile. This works only when the dialog's direct parent is the host; under another parent
    // the tip keeps the short record.
    if (auto* host = dynamic_cast<ILeagueDialogHost*>(getParent())) host->GR_GetCoachInfo(m_reward.CoachID);
}

void CDlgClearReward::OnBtnRewardTipUp(eng::Ref*) {
    if (CSprCoachTip* tip = GetCoachTip()) tip->setVisible(false);
}

void CDlgClearReward::OnBtnGetReward(eng::Ref* sender) {
    // A call without a sender makes no sound, so code can trigger the same action silently.
    if (sender) ui::audio().playPressEffect();
    eng::MenuItem* get = MenuItem(kTagGet);
    // The enabled state doubles as the once-only guard: it is false before a reward is shown and
    // again after the first press, so the message and the closing timer come once.
    if (!get || !get->isEnabled()) return;
    // On the opener, where it outlasts the dialog's closing.
    Toast::show("奖励已发送到邮箱，请及时领取！", kToastSeconds, getParent() ? getParent() : this);
    get->setEnabled(false);
    // The closing waits for kCloseDelay and then goes through OnTimeClose, while the ranking
    // button closes the dialog at once.
    scheduleOnce(schedule_selector(CDlgClearReward::OnTimeClose), kCloseDelay);
}

void CDlgClearReward::OnBtnLookRank(eng::Ref* sender) {
    if (sender) ui::audio().playPressEffect();
    CloseLayer();
}

void CDlgClearReward::OnTimeClose(float) {
    CloseLayer();
}

}  // namespace GameLS
