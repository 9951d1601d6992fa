// The Challenge's result dialog.
#include "game/modes/tz/dialogs/CDlgGameResultEx.h"

#include <algorithm>
#include <climits>
#include <string>

#include "engine/actions/Action.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Format.h"
#include "engine/scene/Sprite.h"
#include "engine/text/LabelBMFont.h"
#include "engine/text/LabelTTF.h"
#include "game/modes/tz/dialogs/CSprBoxTip.h"
#include "game/modes/tz/core/CTableStateEx.h"
#include "game/modes/tz/dialogs/ChallengeDialogHost.h"
#include "game/modes/tz/core/ChallengeRules.h"
#include "game/platform/RewardInfo.h"
#include "game/session/Global.h"
#include "game/table/CGameScene.h"
#include "game/table/coach/CMenuCoach.h"
#include "game/ui/BaseScene.h"
#include "game/ui/Toast.h"
#include "game/ui/UiAudio.h"
#include "game/ui/widgets/CSprNumber.h"
#include "game/ui/widgets/MyMenuItemSprite.h"
#include "game/ui/widgets/VisibleRect.h"

namespace GameTZ {

namespace {

constexpr int kDigitCells = 11;  // 0-9 and +
const eng::Point kRewardCell(170, 50);

eng::Sprite* picture(eng::Node* parent, const char* frame, const eng::Point& at) {
    eng::Sprite* s = eng::Sprite::createWithSpriteFrameNameOrEmpty(frame);
    s->setPosition(at);
    parent->addChild(s, 1);
    return s;
}

// Starts empty and is filled later through its tag. The left-middle anchor keeps the first
// character in place beside its caption while the text grows to the right.
eng::LabelTTF* figure(eng::Node* parent, int tag, const eng::Point& at) {
    eng::LabelTTF* label = eng::LabelTTF::create("", "Arial", 30);
    if (!label) return nullptr;
    label->setAnchorPoint(eng::Point(0, 0.5f));
    label->setPosition(at);
    parent->addChild(label, 2, tag);
    return label;
}

// The plus sign is added from 1 upward and a minus comes from the number itself: 5 gives "+5", 0
// gives "0", -3 gives "-3".
std::string signedFigure(int value) {
    return eng::boundedFormat("%s%d", value >= 1 ? "+" : "", value);
}

}  // namespace

CDlgGameResultEx* CDlgGameResultEx::create() {
    return eng::createAutoreleased<CDlgGameResultEx>();
}

// Null both for a missing table and for a result dialog of another kind, so callers need only one
// test.
CDlgGameResultEx* CDlgGameResultEx::Find(CGameScene* table) {
    return table ? dynamic_cast<CDlgGameResultEx*>(table->GetGameWinDlg()) : nullptr;
}

// Builds the fixed layout with empty figures; SetGameResult fills them in through their tags. The
// base init has to succeed first, because the layout reads the inherited background and the last
// step uses the three inherited buttons. A label that cannot be made is left out, but a missing
// box or look button fails the dialog.
bool CDlgGameResultEx::init() {
    if (!CDlgGameResult::init()) return false;
    const eng::Point c = VisibleRect::center();
    eng::Point origin = c;  // the background's lower-left corner
    // Half the size is taken off because the background's position is its centre: at (400, 240)
    // with a size of 600 x 400 the corner is (100, 40). Without a background the offsets below
    // count from the screen centre.
    if (m_pBackground)
        origin = m_pBackground->getPosition() - eng::Point(m_pBackground->getContentSize().width / 2,
                                                           m_pBackground->getContentSize().height / 2);

    picture(this, "all_split2.png", c + eng::Point(0, 20))->setScale(0.5f);
    const eng::Point bouts = c + eng::Point(0, 158);
    picture(this, "g_game_result_title4.png", bouts);
    if (eng::LabelBMFont* first = eng::LabelBMFont::create("", "fonts/sign_day.fnt")) {
        first->setAnchorPoint(eng::Point(0.5f, 0.5f));
        first->setPosition(bouts + eng::Point(-40, 0));
        addChild(first, 2, kTagFirst);
    }
    const eng::Point hpTitle = origin + eng::Point(308, 300);
    picture(this, "g_game_result_title1.png", hpTitle);
    figure(this, kTagHPChange, hpTitle + eng::Point(80, 0));
    const eng::Point pointsTitle = origin + eng::Point(308, 204);
    picture(this, "g_game_result_title2.png", pointsTitle);
    figure(this, kTagPoints, pointsTitle + eng::Point(80, 0));

    eng::Sprite* comb = eng::Sprite::createWithSpriteFrameNameOrEmpty("g_game_comb_win.png");
    comb->setAnchorPoint(eng::Point(0, 0));
    comb->setPosition(origin + eng::Point(788, 420));
    comb->setVisible(false);
    addChild(comb, 1, kTagCombWin);
    if (CSprNumber* n = CSprNumber::createWithSpriteFrameName("g_game_num_comb_win.png", kDigitCells)) {
        n->setAnchorPoint(eng::Point(1, 0));
        n->setPosition(comb->getPosition() + eng::Point(16, 0));
        n->setVisible(false);
        addChild(n, 1, kTagCombWinNumber);
    }

    const eng::Point boxAt = origin + eng::Point(607, 274);
    // The zero wins are placeholders until UpdateBox sets picture and size from the real records.
    // The button reports press and release separately, since the tip shows only while the box is
    // held.
    MyMenuItemSprite* box = MyMenuItemSprite::create(
        eng::Sprite::createWithSpriteFrameNameOrEmpty(GetBoxSprName(0, 0, true)), nullptr, nullptr, this,
        menu_selector(CDlgGameResultEx::OnBtnBoxDown), menu_selector(CDlgGameResultEx::OnBtnBoxUp));
    if (!box) return false;
    box->setPosition(boxAt);
    box->setScale(kBoxScale * GetBoxScale(0, 0));
    AddMenuItem(box, 2, kTagBox);
    const eng::Point winsTitle = boxAt + eng::Point(-40, -74);
    picture(this, "g_game_result_title3.png", winsTitle);
    if (CSprNumber* wins = CSprNumber::createWithSpriteFrameName("g_game_num_comb_win.png", kDigitCells)) {
        // Read after its caption: "wins+wins to the next box".
        wins->setScale(0.6f);
        wins->setAnchorPoint(eng::Point(0, 0.5f));
        wins->setPosition(winsTitle + eng::Point(78, 0));
        addChild(wins, 2, kTagBoxWins);
    }

    MyMenuItemSprite* look = MyMenuItemSprite::create(
        eng::Sprite::createWithSpriteFrameNameOrEmpty("g_tz_game_btn_look_reward.png"), nullptr, nullptr,
        this, menu_selector(CDlgGameResultEx::OnBtnLookReward));
    if (!look) return false;
    look->setPosition(c + eng::Point(0, -145));
    AddMenuItem(look, 0, kTagLookReward);
    // Both sets of buttons stay hidden until SetGameResult knows which one belongs to this hand.
    BTN_ShowRewardButton(false);
    BTN_ShowButtons(false);
    return true;
}

MyMenuItemSprite* CDlgGameResultEx::GetBoxButton() {
    return dynamic_cast<MyMenuItemSprite*>(MenuItem(kTagBox));
}

MyMenuItemSprite* CDlgGameResultEx::GetLookButton() {
    return dynamic_cast<MyMenuItemSprite*>(MenuItem(kTagLookReward));
}

CSprBoxTip* CDlgGameResultEx::GetBoxTip() {
    return dynamic_cast<CSprBoxTip*>(getChildByTag(kTagBoxTip));
}

// Visibility and enabling change together, so a hidden button does not stay active. The three
// inherited buttons must exist, as they are used without a test.
void CDlgGameResultEx::BTN_ShowButtons(bool show) {
    for (MyMenuItemSprite* item : {m_pLeave, m_pHeal, m_pContinue}) {
        item->setVisible(show);
        item->setEnabled(show);
    }
}

void CDlgGameResultEx::BTN_ShowRewardButton(bool show) {
    if (MyMenuItemSprite* look = GetLookButton()) {
        look->setVisible(show);
        look->setEnabled(show);
    }
}

void CDlgGameResultEx::SetGameResult(const tagGAME_WIN_RESULT* result, const tagREWARD_BOX* box,
                                     const tagCLEAR_REWARD* clear, const tagPLAYER_INFO* player,
                                     const tagLEVEL_INFO* level) {
    // Checked before anything is touched, so a refused call leaves the earlier hand's state and
    // figures whole.
    if (!result || !player || !level) return;
    const CTableStateEx::HandEndForm hand = CTableStateEx::MapHandEnd(*result, *player);
    CDlgGameResult::SetGameResult(hand.win);
    // The records are copied because the box tip, the opening and the look button read them long
    // after this call has returned.
    m_player = *player;
    m_level = *level;
    // Reset first, so a box from an earlier call cannot stay open to claims. A flag without a box
    // record also ends as kBoxNone.
    m_nBoxState = kBoxNone;
    if (result->BoxFlag && box) {
        m_box = *box;
        m_nBoxState = kBoxReady;
    }
    const bool cleared = result->ClearFlag != 0;
    if (cleared && clear) m_clear = *clear;

    if (auto* first = dynamic_cast<eng::LabelBMFont*>(getChildByTag(kTagFirst)))
        first->setString(std::to_string(result->First));
    if (auto* hp = dynamic_cast<eng::LabelTTF*>(getChildByTag(kTagHPChange)))
        hp->setString(signedFigure(hand.hpChange));
    if (auto* points = dynamic_cast<eng::LabelTTF*>(getChildByTag(kTagPoints)))
        points->setString(signedFigure(hand.points));
    // Reads m_player, m_level and m_nBoxState, so it has to come after all three are set.
    UpdateBox();
    // The two calls are opposites: a clearing hand leaves only the look button, which leads on to
    // the clear reward.
    BTN_ShowButtons(!cleared);
    BTN_ShowRewardButton(cleared);
}

// Redraws the box from the stored records and state, and can be called repeatedly. Whoever changes
// m_nBoxState calls it afterwards, or the glow and the numbers keep showing the old state.
void CDlgGameResultEx::UpdateBox() {
    const int wins = m_player.TotalWins;
    const int perBox = m_level.BoxWins;
    const bool opened = m_nBoxState == kBoxOpened;
    if (auto* label = dynamic_cast<CSprNumber*>(getChildByTag(kTagBoxWins)))
        label->SetNumber(eng::boundedFormat("%d+%d", wins, GetNextBoxWins(wins, perBox, opened)).c_str());
    MyMenuItemSprite* box = GetBoxButton();
    if (!box) return;
    box->setNormalImage(eng::Sprite::createWithSpriteFrameNameOrEmpty(GetBoxSprName(wins, perBox, true)));
    // An opened box shows the next step's size (one win on).
    const float scale = kBoxScale * GetBoxScale(opened && wins < INT_MAX ? wins + 1 : wins, perBox);
    // The INT_MAX test above keeps wins + 1 from overflowing; at that limit the size is taken from
    // wins itself. The glow below uses the same scale so that it fits the box.
    box->setScale(scale);

    eng::Node* light = getChildByTag(kTagBoxLight);
    if (m_nBoxState == kBoxReady) {
        // The glow is made once; later calls with a ready box find it by its tag and only rescale
        // it.
        if (!light) {
            light = eng::Sprite::createWithSpriteFrameNameOrEmpty("g_tz_game_box_light.png");
            light->setPosition(box->getPosition());
            addChild(light, 1, kTagBoxLight);
            // Pulses between half and full opacity, one second each way, until the state leaves
            // kBoxReady.
            light->runAction(eng::RepeatForever::create(
                eng::Sequence::create(eng::FadeTo::create(1, 128), eng::FadeTo::create(1, 255), nullptr)));
        }
        light->setScale(scale);
    } else if (light) {
        // Opened or refused: the box can no longer be opened from here.
        light->stopAllActions();
        // Giving up the tag hides the fading glow from the lookup above: another UpdateBox within
        // the 1.5 seconds neither restarts the fade nor takes it for a live glow. The endless
        // pulse is stopped first because it would work against the fade.
        light->setTag(-1);
        light->runAction(
            eng::Sequence::create(eng::FadeOut::create(1.5f), eng::RemoveSelf::create(), nullptr));
    }
}

void CDlgGameResultEx::OnBtnBoxDown(eng::Ref*) {
    // A ready box shows no tip; its release opens it instead.
    if (m_nBoxState == kBoxReady) return;
    MyMenuItemSprite* box = GetBoxButton();
    if (!box) return;
    CSprBoxTip* tip = GetBoxTip();
    if (!tip) {
        // Built at the first press from the level record and then kept, only hidden on release, so
        // SetGameResult must have run before.
        tip = CSprBoxTip::create(m_level.BoxWins, m_level.BoutCount);
        if (!tip) return;
        // Above the box, and whole on the screen however many wins the bar holds.
        const eng::Rect view = VisibleRect::getVisibleRect();
        const float w = tip->getContentSize().width;
        float x = box->getPositionX();
        // Keeps both edges of the tip inside the view, counting on the centred anchor set below.
        // In a view from 0 to 800, a 600 wide tip over a box at x = 200 moves to 300. A tip as
        // wide as the view or wider stays centred on the box.
        if (w < view.size.width)
            x = std::max(view.origin.x + w / 2, std::min(x, view.origin.x + view.size.width - w / 2));
        tip->setAnchorPoint(eng::Point(0.5f, 0));
        tip->setPosition(x, box->getPositionY() + 50);
        addChild(tip, 3, kTagBoxTip);
    }
    // Repeated at each press, since a kept tip may still show an earlier count.
    tip->UpdateCurBout(m_player.TotalWins);
    tip->setVisible(true);
}

void CDlgGameResultEx::OnBtnBoxUp(eng::Ref*) {
    if (m_nBoxState == kBoxReady) {
        OpenBox();
        return;
    }
    if (CSprBoxTip* tip = GetBoxTip()) tip->setVisible(false);
}

// Only sends the request. The state stays kBoxReady until RES_GetBoxReward brings the answer, and
// without a host as parent nothing happens.
void CDlgGameResultEx::OpenBox() {
    if (auto* host = dynamic_cast<IChallengeDialogHost*>(getParent())) host->GR_GetBoxReward(m_box.BoxID);
}

// With a ready box the first press goes to the box and the dialog stays. Either answer, opened or
// refused, ends the ready state, so a later press reaches the base and the next hand.
void CDlgGameResultEx::OnBtnContinue(eng::Ref* sender) {
    if (m_nBoxState != kBoxReady) {
        CDlgGameResult::OnBtnContinue(sender);
        return;
    }
    if (sender) ui::audio().playPressEffect();
    OpenBox();
}

void CDlgGameResultEx::OnBtnLookReward(eng::Ref* sender) {
    if (sender) ui::audio().playPressEffect();
    // The host outlives the dialog's closing: it is the dialog's parent until the exit animation ends.
    auto* host = dynamic_cast<IChallengeDialogHost*>(getParent());
    // The host is handed the address of m_clear after CloseLayer, so the dialog must hold itself
    // alive until that call is over.
    retain();
    LockLayer(false);
    CloseLayer();
    if (host) host->OnLookReward(&m_clear);
    release();
}

void CDlgGameResultEx::RES_GetBoxReward(bool ok) {
    // Only the first answer counts: both outcomes leave kBoxReady, so a repeated one cannot add
    // the gold and experience twice.
    if (m_nBoxState != kBoxReady) return;
    if (!ok) {
        Toast::show("领取失败，可使用教练栏已满，请去邮箱领取奖励", kFailToastSeconds, this);
        // A refusal is final for this dialog: the glow fades and the box only shows its tip again.
        m_nBoxState = kBoxFailed;
        UpdateBox();
        return;
    }
    if (auto* scene = dynamic_cast<BaseScene*>(getParent())) scene->playWealthSound(m_box.Gold, 0, 0);
    Global::instance()->UpdateWealth(0, m_box.Gold, 0);
    Global::instance()->UpdateExp(m_box.Exp);
    FlyReward();
    // Set before UpdateBox, which picks the next step's size and fades the glow by this state.
    m_nBoxState = kBoxOpened;
    UpdateBox();
}

void CDlgGameResultEx::FlyReward() {
    MyMenuItemSprite* box = GetBoxButton();
    if (!box) return;
    // The index selects the kind of reward: 2 is gold, 3 experience, 5 the coach.
    int counts[8] = {};
    counts[2] = m_box.Gold;
    counts[3] = m_box.Exp;
    CMenuCoach* coach = nullptr;
    // An ID below 1 means the box holds no coach. The coach is counted only when its picture was
    // really built, so the grid keeps no place for a missing one.
    if (m_box.Coach.CoachID >= 1) {
        coach = CMenuCoach::create(&m_box.Coach, nullptr, nullptr);
        if (coach) counts[5] = 1;
    }
    eng::Node* grid = CreateRewardInfos(counts, kRewardCell, 1, coach);
    if (coach) grid->addChild(coach);
    // Over the dialog on the table; on the dialog itself when it stands alone.
    eng::Node* layer = getParent() ? getParent() : this;
    const int z = getParent() ? getZOrder() + 1 : 10;
    // The box's place goes through world coordinates into the target layer's space, so the flight
    // starts at the box even if the two layers are offset.
    const eng::Point from = layer->convertToNodeSpace(convertToWorldSpace(box->getPosition()));
    const eng::Point wealth = layer->convertToNodeSpace(VisibleRect::leftBottom() + eng::Point(100, 330));
    grid->setAnchorPoint(eng::Point(0, 0));
    grid->setPosition(from);
    grid->setScale(0);
    layer->addChild(grid, z);
    // Grows out of the box for 0.3 seconds, rests for 1, shrinks towards the wealth for 0.35 and
    // removes itself, 1.65 seconds in all. On the parent layer it does not depend on the dialog
    // staying open.
    grid->runAction(eng::Sequence::create(
        eng::Spawn::create(eng::MoveTo::create(0.3f, from + eng::Point(100, 0)),
                           eng::ScaleTo::create(0.3f, 1), nullptr),
        eng::DelayTime::create(1),
        eng::Spawn::create(eng::MoveTo::create(0.35f, wealth), eng::ScaleTo::create(0.35f, 0.5f), nullptr),
        eng::RemoveSelf::create(), nullptr));
}

}  // namespace GameTZ
