// The treasure-box tip.
#include "game/modes/tz/dialogs/CSprBoxTip.h"

#include <algorithm>
#include <string>

#include "engine/base/Format.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/text/LabelTTF.h"
#include "engine/widgets/MenuItem.h"
#include "game/modes/tz/core/ChallengeRules.h"
#include "game/table/CProcess.h"
#include "game/ui/widgets/CSprNumber.h"

namespace GameTZ {

namespace {

// The bar's picture is drawn for a tip of this width and stretched with the tip.
constexpr float kBarDesignWidth = 824;
// Boxes are laid out for at least this many wins even on a shorter level: with 20 bouts and 10
// wins per box, boxes still stand at 10, 20 and 30.
constexpr int kMinBars = 35;
// The bar holds at most this many boxes: beyond them the wins per box are too few to tell apart.
constexpr int kMaxBoxes = 200;
const eng::Color3B kUnreached(150, 150, 150), kReached(255, 255, 255);

}  // namespace

CSprBoxTip* CSprBoxTip::create(int perBox, int boutCount) {
    return eng::createAutoreleased<CSprBoxTip>(perBox, boutCount);
}

// Children are placed from the tip's bottom left corner. Past the node's own init only a missing
// bar fails the build; a background, number or text that cannot be made is left out.
bool CSprBoxTip::init(int perBox, int boutCount) {
    if (!eng::Node::init()) return false;
    m_nPerBox = perBox;
    m_nLength = GetBoxTipLength(perBox, boutCount);
    const float w = static_cast<float>(GetBoxTipWidth(perBox, boutCount));
    setContentSize(eng::Size(w, kHeight));
    if (eng::Scale9Sprite* back =
            eng::Scale9Sprite::createWithSpriteFrameNameOrEmpty("g_common_tip_bg.png")) {
        back->setContentSize(eng::Size(w, kHeight));
        back->setAnchorPoint(eng::Point(0, 0));
        addChild(back, 0, kTagBack);
    }
    eng::Sprite* title = eng::Sprite::createWithSpriteFrameNameOrEmpty("g_tz_game_box_tip_title.png");
    title->setPosition(w / 2, 190);
    addChild(title, 1, kTagTitle);

    CProcess* bar = CProcess::createWithSpriteFrameName("g_tz_game_box_tip_line.png",
                                                        "g_tz_game_box_tip_line_back.png", 0, 0);
    if (!bar) return false;
    bar->setAnchorPoint(eng::Point(0.5f, 0));
    bar->setPosition(w / 2, 135);
    bar->SetMaxValue(m_nLength);
    bar->setScaleX(w / kBarDesignWidth);
    addChild(bar, 1, kTagBar);

    // The bar is stretched by its scale, so its width on the tip is content width times scale. A
    // box of g wins stands step * g from the bar's left end: with 800 shown for 40 wins the step
    // is 20, and the box of 10 wins stands 200 along.
    const float shown = bar->getContentSize().width * bar->getScaleX();
    const eng::Point left(w / 2 - shown / 2, 135 + bar->getContentSize().height / 2);
    const float step = m_nLength > 0 ? shown / m_nLength : 0;
    const int bars = std::max(boutCount, kMinBars);
    // The counter is wider than int so that adding perBox near the int limit cannot wrap. perBox
    // is tested first, because a step of 0 would never reach the end and would divide by zero
    // below.
    for (long long wins = perBox; perBox > 0 && wins <= bars && m_nBoxes < kMaxBoxes; wins += perBox) {
        const int g = static_cast<int>(wins);
        const int i = g / perBox;
        eng::MenuItemSprite* box = eng::MenuItemSprite::create(
            eng::Sprite::createWithSpriteFrameNameOrEmpty(GetBoxSprName(g, perBox, true)), nullptr,
            eng::Sprite::createWithSpriteFrameNameOrEmpty(GetBoxSprName(g, perBox, false)), nullptr, nullptr);
        // Stopping instead of skipping keeps the boxes numbered from 1 to m_nBoxes without a gap,
        // as UpdateCurBout walks them.
        if (!box) break;
        box->setPosition(left + eng::Point(step * g, 0));
        box->setScale(GetBoxScale(g, perBox));
        box->setEnabled(false);
        // i starts at 1, so no box takes the bar's tag, which equals kTagBox0.
        addChild(box, 2, kTagBox0 + i);
        if (CSprNumber* number = CSprNumber::createWithSpriteFrameName("g_game_num_comb_win.png", 11)) {
            number->SetNumber(g, false);
            number->setScale(0.55f);
            number->setPosition(box->getPosition() + eng::Point(0, -50));
            number->setColor(kUnreached);
            addChild(number, 2, kTagNumber0 + i);
        }
        ++m_nBoxes;
    }
    if (eng::LabelTTF* text = eng::LabelTTF::create(
            eng::boundedFormat("每累胜%d局就可以开一次宝箱, 累胜越多奖励越好!", perBox), "Arial", 30)) {
        text->setColor(eng::Color3B(0, 255, 65));
        text->setPosition(w / 2, 40);
        addChild(text, 1, kTagText);
    }
    return true;
}

CProcess* CSprBoxTip::GetBar() const {
    return dynamic_cast<CProcess*>(getChildByTag(kTagBar));
}

void CSprBoxTip::UpdateCurBout(int wins) {
    for (int i = 1; i <= m_nBoxes; ++i) {
        // Whole division: at 10 wins per box, 29 wins give 2, so boxes 1 and 2 light and box 3
        // stays dark. Both states are set on each call, so a lower count darkens boxes again.
        const bool reached = m_nPerBox > 0 && wins / m_nPerBox >= i;
        if (auto* box = dynamic_cast<eng::MenuItem*>(getChildByTag(kTagBox0 + i))) box->setEnabled(reached);
        if (eng::Node* number = getChildByTag(kTagNumber0 + i))
            number->setColor(reached ? kReached : kUnreached);
    }
    if (CProcess* bar = GetBar()) bar->SetProcessValue(wins, false);
}

}  // namespace GameTZ
