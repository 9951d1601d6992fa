// The talent tip.
#include "game/table/coach/CSprTalentTip.h"

#include <cstring>

#include "engine/scene/Scale9Sprite.h"
#include "engine/text/LabelTTF.h"
#include "game/session/CCoachInfo.h"
#include "game/ui/widgets/StarLabel.h"

namespace {

// Builds a fixed 360 by 120 panel that tells a talent's name, stars and effect. All the work is
// done once in init, from the talent and the game type; the tip keeps neither, so another talent
// needs another tip. IsTalentValid decides the look: a talent that does not count in the mode gets
// a grey name, a dim green text and a tilted red mark.
const eng::Color3B kNameBlue(0, 222, 255);
const eng::Color3B kGrey(100, 100, 100);
const eng::Color3B kRed(255, 0, 0);
const eng::Color3B kDimGreen(12, 100, 0);
const eng::Color3B kWhite(255, 255, 255);

}  // namespace

CSprTalentTip::~CSprTalentTip() = default;

CSprTalentTip* CSprTalentTip::create(const CTalentInfo* talent, enGAME_TYPE type, bool framed) {
    CSprTalentTip* tip = new CSprTalentTip();
    if (!tip->init(talent, type, framed)) {
        delete tip;
        return nullptr;
    }
    tip->autorelease();
    return tip;
}

bool CSprTalentTip::init(const CTalentInfo* given, enGAME_TYPE type, bool framed) {
    if (!eng::Node::init()) return false;
    // An empty talent stands in for null, so the code below reads its fields without further
    // checks.
    const CTalentInfo* talent = given ? given : CTalentInfo::create();
    const eng::Size size(360, 120);
    eng::Scale9Sprite* back = eng::Scale9Sprite::createWithSpriteFrameNameOrEmpty("g_common_tip_bg.png");
    back->setAnchorPoint(eng::Point(0, 0));
    back->setContentSize(size);
    // The background is added even when unframed and only hidden, so kTagBack can be found in both
    // forms.
    back->setVisible(framed);
    addChild(back, 0, kTagBack);
    setContentSize(size);

    const bool valid = IsTalentValid(talent->TalentType, type);
    // The name may fill its array without a closing zero, so the length is bounded by the array's
    // size.
    eng::LabelTTF* name = eng::LabelTTF::create(
        std::string(talent->TalentName, strnlen(talent->TalentName, sizeof talent->TalentName)), "Arial", 20);
    name->setAnchorPoint(eng::Point(0, 0.5f));
    name->setPosition(20, 100);
    name->setColor(valid ? kNameBlue : kGrey);
    addChild(name, 1, kTagName);
    if (!valid) {
        eng::LabelTTF* mark = eng::LabelTTF::create("无效", "Arial", 24);
        mark->setColor(kRed);
        mark->setPosition(270, 85);
        mark->setRotation(45);
        addChild(mark, 3, kTagInvalid);
    }

    if (StarLabel* stars =
            StarLabel::createWithSpriteFrameName("all_talent_star_1.png", "all_talent_star_0.png", 5)) {
        stars->setCount(talent->Star);
        stars->setAnchorPoint(eng::Point(0, 0.5f));
        // The stars start 10 points after the measured name: a name 80 wide puts them at 20 + 80 +
        // 10 = 110.
        stars->setPosition(name->getPositionX() + name->getContentSize().width + 10, 100);
        addChild(stars, 1, kTagStars);
    }

    eng::LabelTTF* detail = eng::LabelTTF::create(talent->getDetail(), "Arial", 20, eng::Size(340, 200),
                                                  eng::TextHAlignment::Left, eng::TextVAlignment::Top);
    // Anchored by its top left corner, the text starts at y 75 and runs downwards whatever its
    // number of lines.
    detail->setAnchorPoint(eng::Point(0, 1));
    detail->setPosition(20, 75);
    detail->setColor(valid ? kWhite : kDimGreen);
    addChild(detail, 1, kTagDetail);
    return true;
}
