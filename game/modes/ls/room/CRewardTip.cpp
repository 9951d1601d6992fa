// The reward row's tip.
#include "game/modes/ls/room/CRewardTip.h"

#include "engine/base/Format.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/text/LabelTTF.h"

namespace GameLS {

CRewardTip* CRewardTip::create(const tagREWARD_ITEM* row) {
    if (!row) return nullptr;
    CRewardTip* tip = new CRewardTip();
    // A tip whose init fails was never autoreleased, so create deletes it itself.
    if (!tip->init(*row)) {
        delete tip;
        return nullptr;
    }
    tip->autorelease();
    return tip;
}

bool CRewardTip::init(const tagREWARD_ITEM& row) {
    if (!eng::Node::init()) return false;
    // Two lines need both rewards. With one or neither, the tip keeps the one-line height of 60.
    const bool both = row.TeleFee > 0 && row.Coach > 0;
    const eng::Size size(kWidth, both ? kTwoLines : kOneLine);
    setContentSize(size);
    eng::Scale9Sprite* back = eng::Scale9Sprite::createWithSpriteFrameNameOrEmpty("g_common_tip_bg.png");
    back->setAnchorPoint(eng::Point(0, 0));
    back->setContentSize(size);
    addChild(back, 0, kTagBack);
    // A lone line sits at 60 - 30 = 30, the middle of the tip; two lines sit at 96 - 30 = 66 and
    // then 30.
    float y = size.height - kFirstDown;
    struct Line {
        bool shown;
        std::string text;
        int tag;
    } lines[] = {{row.TeleFee > 0, eng::boundedFormat("%d元话费奖励", row.TeleFee), kTagTeleFee},
                 {row.Coach > 0, "随机获得一名教练", kTagCoach}};
    for (const Line& line : lines) {
        // A skipped line does not move y, so a coach without a phone credit takes the first place.
        if (!line.shown) continue;
        eng::LabelTTF* label = eng::LabelTTF::create(line.text, "Arial", kFont);
        if (!label) return false;
        label->setAnchorPoint(eng::Point(0, 0.5f));
        label->setPosition(kLeft, y);
        addChild(label, 1, line.tag);
        y -= kLineStep;
    }
    return true;
}

}  // namespace GameLS
