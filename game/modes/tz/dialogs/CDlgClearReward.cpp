// The clear-reward dialog.
#include "game/modes/tz/dialogs/CDlgClearReward.h"

#include <algorithm>
#include <climits>

#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Format.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"
#include "engine/text/LabelTTF.h"
#include "game/modes/tz/dialogs/ChallengeDialogHost.h"
#include "game/platform/HelperActions.h"
#include "game/platform/RewardInfo.h"
#include "game/rules/IntRange.h"
#include "game/ui/BaseScene.h"
#include "game/ui/UiAudio.h"
#include "game/ui/widgets/MyMenuItemSprite.h"
#include "game/ui/widgets/VisibleRect.h"

namespace GameTZ {

namespace {

// Presents the reward for clearing a level and lets the player claim it. Show puts the dialog on
// the table and SetClearReward fills the nodes that init tagged, so init must have run first. From
// then on update animates three rows of values against the level's star marks and lights stars as
// rows turn green, until all rows are done. The claim button passes the stored reward to the
// parent as dialog host, and RES_GetClearReward then plays the collection and starts the closing
// timer.
const char* const kSheet = "g_clear_reward.plist";
// Shared by the dark star that init draws and the lit one that update lays over it, so the two
// coincide.
constexpr float kRowStarDx = 200;
const eng::Point kCell(170, 50);
constexpr int kColumns = 2;

eng::Point centre() {
    return VisibleRect::center() + eng::Point(50, 10);
}

// Where reward block i starts: 20 right of its title's right end.
constexpr float kBlockGap = 20;
// Block 0 starts at (-35, -56) from the centre and block 1 at (-35, -106).
eng::Point blockPlace(int i) {
    return centre() + eng::Point(-55 + kBlockGap, -56 - 50 * i);
}

eng::Sprite* picture(eng::Node* parent, const char* frame, const eng::Point& at, int z = 0, int tag = -1) {
    eng::Sprite* s = eng::Sprite::createWithSpriteFrameNameOrEmpty(frame);
    s->setPosition(at);
    parent->addChild(s, z, tag);
    return s;
}

// Badge counts by reward kind (0 diamond, 1 medal, 2 gold, 3 experience, 6 worth).
eng::Node* block(const tagCLEAR_BLOCK& b) {
    // The index is the reward kind, not the field order of the record: medal comes before gold
    // here. Kinds without a field in the block stay 0.
    int counts[8] = {};
    counts[0] = b.Diamond;
    counts[1] = b.Medal;
    counts[2] = b.Gold;
    counts[3] = b.Exp;
    counts[6] = b.Price;
    return CreateRewardInfos(counts, kCell, kColumns, nullptr);
}

}  // namespace

CDlgClearReward* CDlgClearReward::create() {
    return eng::createAutoreleased<CDlgClearReward>();
}

// A missing argument or a failed create returns nullptr before any layer of the table is closed.
// The other layers are closed before this one is added, so that it is not closed with them.
CDlgClearReward* CDlgClearReward::Show(CTopLayer* table, const tagPLAYER_INFO* player,
                                       const tagLEVEL_INFO* level, const tagCLEAR_REWARD* reward) {
    if (!table || !player || !level || !reward) return nullptr;
    CDlgClearReward* dlg = create();
    if (!dlg) return nullptr;
    table->CloseAllLayer(true);
    dlg->setTag(kTableTag);
    table->AddTopLayer(dlg, kEntrancePop, nullptr, true);
    dlg->SetClearReward(player, level, reward);
    return dlg;
}

// Relies on the tag that Show sets; a dialog made by create alone does not carry it.
CDlgClearReward* CDlgClearReward::Find(CTopLayer* table) {
    return FindStacked<CDlgClearReward>(table, kTableTag);
}

CDlgClearReward::~CDlgClearReward() {
    // A sheet that was already loaded when init ran belongs to someone else and stays in the
    // cache.
    if (m_bLoadedSheet) eng::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(kSheet);
}

bool CDlgClearReward::init() {
    if (!BaseLayer::init()) return false;
    eng::SpriteFrameCache* frames = eng::SpriteFrameCache::getInstance();
    if (!frames->isSheetLoaded(kSheet)) m_bLoadedSheet = frames->addSpriteFramesWithFile(kSheet);
    const eng::Point p = centre();
    const eng::Point q = p + eng::Point(0, 196);

    eng::Sprite* back = picture(this, "layer_3.png", p, 0, kTagBack);
    eng::Sprite* broker = eng::Sprite::create("broker.png");
    if (broker) {
        broker->setFlipX(true);
        broker->setAnchorPoint(eng::Point(0, 1));
        broker->setPosition(p + eng::Point(-back->getContentSize().width / 2 - 196, 270));
        addChild(broker, 1);
    }
    picture(this, "g_clear_reward_title_tz.png", q, 1);
    // Depth -1 puts the light behind the panel, and the bottom anchor lets it rise from its point.
    picture(this, "g_clear_reward_light.png", q + eng::Point(0, -29), -1)
        ->setAnchorPoint(eng::Point(0.5f, 0));
    picture(this, "g_clear_star_smalld.png", q + eng::Point(-180, 34), 1, kTagStarLeft);
    picture(this, "g_clear_star_bigd.png", q + eng::Point(0, 84), 1, kTagStarMiddle);
    picture(this, "g_clear_star_smalld.png", q + eng::Point(180, 34), 1, kTagStarRight)->setFlipX(true);

    const char* const rowTitles[kRows] = {"g_clear_reward_title0.png", "g_clear_reward_title1.png",
                                          "g_clear_reward_title2.png"};
    for (int row = 0; row < kRows; ++row) {
        // Title and value meet at this point, the title ending there and the label starting there.
        // The rows lie at 100, 58 and 16 above the centre.
        const eng::Point at = p + eng::Point(-55, 100 - 42 * row);
        picture(this, rowTitles[row], at, 1)->setAnchorPoint(eng::Point(1, 0.5f));
        if (eng::LabelTTF* label = eng::LabelTTF::create("", "Arial", 26)) {
            label->setAnchorPoint(eng::Point(0, 0.5f));
            label->setPosition(at);
            // Each row owns two tags: the even offset is its label, the odd one after it the lit
            // star. Row 1 uses kTagRow0 + 2 and kTagRow0 + 3.
            addChild(label, 1, kTagRow0 + 2 * row);
        }
        picture(this, "g_common_reward_stard.png", at + eng::Point(kRowStarDx, 0), 1);
    }
    picture(this, "all_split.png", p + eng::Point(0, -20), 1);
    const char* const blockTitles[2] = {"g_clear_reward_title10.png", "g_clear_reward_title11.png"};
    for (int i = 0; i < 2; ++i) {
        const eng::Point at = blockPlace(i);
        picture(this, blockTitles[i], at - eng::Point(kBlockGap, 0), 1, kTagBlockTitle0 + i)
            ->setAnchorPoint(eng::Point(1, 0.5f));
        // An empty node holds the block's tag until SetClearReward puts the badges in its place.
        eng::Node* place = eng::Node::create();
        place->setPosition(at);
        addChild(place, 1, kTagBlock0 + i);
    }

    MyMenuItemSprite* claim = MyMenuItemSprite::create(
        eng::Sprite::createWithSpriteFrameNameOrEmpty("g_clear_reward_btn_get_reward0.png"), nullptr,
        eng::Sprite::createWithSpriteFrameNameOrEmpty("g_clear_reward_btn_get_reward1.png"), this,
        menu_selector(CDlgClearReward::OnBtnGetReward));
    if (!claim) return false;
    claim->setPosition(p + eng::Point(0, -240));
    // Nothing can be claimed until SetClearReward has stored a reward.
    claim->setEnabled(false);
    AddMenuItem(claim, 0, kTagClaim);
    return true;
}

void CDlgClearReward::SetClearReward(const tagPLAYER_INFO* player, const tagLEVEL_INFO* level,
                                     const tagCLEAR_REWARD* reward) {
    if (!player || !level || !reward) return;
    // The dialog keeps its own copy, so the caller's record may go away; the badges and the claim
    // both use this copy.
    m_reward = *reward;
    // Finals and marks must keep the same row order: rank score, stamina, best streak.
    const int finals[kRows] = {player->RankScore, player->HP, player->MaxComboWins};
    const int marks[kRows] = {level->StarRankScore, level->StarHP, level->StarComboWins};
    for (int row = 0; row < kRows; ++row) {
        m_values[row] = tagValue();
        m_values[row].Final = finals[row];
        m_values[row].Mark = marks[row];
        ShowRow(row);
    }
    const tagCLEAR_BLOCK* blocks[2] = {&m_reward.First, &m_reward.Second};
    float below = 0;  // rows of the first block beyond its one line push the second one down
    for (int i = 0; i < 2; ++i) {
        // The placeholder, or the blocks of an earlier reward, give way.
        removeChildByTag(kTagBlock0 + i, true);
        // With a first grid 100 high, 50 more than a cell, the second block and its title move
        // from 106 to 156 below the centre.
        const eng::Point at = blockPlace(i) - eng::Point(0, below);
        if (eng::Node* title = getChildByTag(kTagBlockTitle0 + i)) title->setPositionY(at.y);
        eng::Node* grid = block(*blocks[i]);
        grid->setAnchorPoint(eng::Point(0, 1));
        // The first row of badges on the line of its title.
        grid->setPosition(at + eng::Point(0, kCell.y / 2));
        addChild(grid, 1, kTagBlock0 + i);
        below += std::max(0.0f, grid->getContentSize().height - kCell.y);
    }
    if (eng::MenuItem* claim = MenuItem(kTagClaim)) claim->setEnabled(true);
    // Clearing the flag lets a newly set reward be claimed after an earlier one.
    m_bClaimed = false;
    m_bCounting = true;
    scheduleUpdate();
}

void CDlgClearReward::ShowRow(int row) {
    auto* label = dynamic_cast<eng::LabelTTF*>(getChildByTag(kTagRow0 + 2 * row));
    if (!label) return;
    const tagValue& v = m_values[row];
    // A float near the int range's ends may round past it.
    const float top = static_cast<float>(INT_MAX), bottom = static_cast<float>(INT_MIN);
    // INT_MAX becomes 2147483648 as a float, one more than an int holds, so a value equal to top
    // must be caught too: casting it would be undefined.
    const int shown = v.Shown >= top ? INT_MAX : v.Shown <= bottom ? INT_MIN : static_cast<int>(v.Shown);
    label->setString(eng::boundedFormat("%d / %d", shown, v.Mark));
    label->setColor(eng::Color3B(v.Color[0], v.Color[1], v.Color[2]));
}

int CDlgClearReward::GetReachedCount() const {
    int n = 0;
    for (const tagValue& v : m_values) n += v.IsGreen() ? 1 : 0;
    return n;
}

void CDlgClearReward::update(float dt) {
    if (!m_bCounting) return;
    // Taken before the rows advance, so that the difference from the later count gives the stars
    // won in this frame.
    const int before = GetReachedCount();
    int finished = 0;
    for (int row = 0; row < kRows; ++row) {
        tagValue& v = m_values[row];
        const bool done = v.Update(dt);
        finished += done ? 1 : 0;
        if (!done) ShowRow(row);
        if (auto* label = getChildByTag(kTagRow0 + 2 * row)) {
            label->setColor(eng::Color3B(v.Color[0], v.Color[1], v.Color[2]));
            // The row's star tag doubles as the mark that its star is lit; without this test a
            // green row would get a new star every frame.
            if (v.IsGreen() && !getChildByTag(kTagRow0 + 2 * row + 1)) {
                eng::Sprite* star =
                    picture(this, "g_common_reward_stare.png",
                            label->getPosition() + eng::Point(kRowStarDx, 0), 2, kTagRow0 + 2 * row + 1);
                star->setScale(0);
                star->runAction(CreateScaleActon(false, false));
            }
        }
    }
    const int after = GetReachedCount();
    // Stars won fill the places left, middle, right in the order they are won, whichever rows won them.
    const int places[kRows] = {kTagStarLeft, kTagStarMiddle, kTagStarRight};
    // Several rows may turn green in one frame: going from 1 to 3 fills the middle and the right
    // place together.
    for (int k = before; k < after && k < kRows; ++k) {
        eng::Node* place = getChildByTag(places[k]);
        if (!place || getChildByTag(kTagStarWon0 + k)) continue;
        eng::Sprite* star = picture(this, k == 1 ? "g_clear_star_bige.png" : "g_clear_star_smalle.png",
                                    place->getPosition(), 2, kTagStarWon0 + k);
        const bool mirrored = k == 2;
        star->setFlipX(mirrored);
        star->setScale(0);
        star->runAction(CreateScaleActon(false, false));
    }
    // The rows are counted afresh each frame, so updates stop in the first frame in which all
    // three report done. SetClearReward schedules them again.
    if (finished == kRows) {
        m_bCounting = false;
        unscheduleUpdate();
    }
}

// A null sender, as from a call in code, skips the press sound. The claimed flag is not set here
// but in RES_GetClearReward, so the button stays usable until that is called.
void CDlgClearReward::OnBtnGetReward(eng::Ref* sender) {
    if (sender) ui::audio().playPressEffect();
    if (m_bClaimed) return;
    if (auto* host = dynamic_cast<IChallengeDialogHost*>(getParent())) host->GR_GetClearReward(&m_reward);
}

void CDlgClearReward::RES_GetClearReward() {
    // A second call changes nothing, so the sound, the flight and the closing timer start once per
    // reward.
    if (m_bClaimed) return;
    m_bClaimed = true;
    if (auto* scene = dynamic_cast<BaseScene*>(getParent()))
        scene->playWealthSound(SaturatedAdd(m_reward.First.Gold, m_reward.Second.Gold),
                               SaturatedAdd(m_reward.First.Diamond, m_reward.Second.Diamond),
                               SaturatedAdd(m_reward.First.Medal, m_reward.Second.Medal));
    const eng::Point wealth = VisibleRect::leftBottom() + eng::Point(100, 330);
    for (int tag : {kTagBlock0, kTagBlock1})
        if (eng::Node* grid = getChildByTag(tag)) {
            // Dropping the tag detaches the flying grid from later lookups by tag; it removes
            // itself once the move ends.
            grid->setTag(-1);
            grid->runAction(eng::Sequence::create(eng::MoveTo::create(kCollectSeconds, wealth),
                                                  eng::RemoveSelf::create(), nullptr));
        }
    if (eng::MenuItem* claim = MenuItem(kTagClaim)) claim->setEnabled(false);
    scheduleOnce(schedule_selector(CDlgClearReward::OnTimeClose), kCloseDelay);
}

void CDlgClearReward::OnTimeClose(float) {
    CloseLayer();
}

}  // namespace GameTZ
