// The skill tab's tip.
#include "game/modes/tz/table/CSprSkillTip.h"

#include <string>

#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/text/LabelTTF.h"
#include "game/platform/Charset.h"
#include "game/ui/widgets/CRichColorLabel.h"

namespace GameTZ {

// Lays out a fixed panel of 450 by 260 from one skill record: the name on top, a dividing line,
// the description, and the uses per game at the bottom. The record is read only during init, so a
// tip does not follow later changes and a new one is needed for them. A null skill gives no tip.
CSprSkillTip* CSprSkillTip::create(const tagSKILL_INFO* skill) {
    if (!skill) return nullptr;
    CSprSkillTip* tip = new CSprSkillTip();
    if (!tip->init(*skill)) {
        delete tip;
        return nullptr;
    }
    tip->autorelease();
    return tip;
}

bool CSprSkillTip::init(const tagSKILL_INFO& skill) {
    if (!eng::Node::init()) return false;
    setContentSize(eng::Size(kWidth, kHeight));
    eng::Scale9Sprite* bg = eng::Scale9Sprite::createWithSpriteFrameNameOrEmpty("g_common_tip_bg.png");
    bg->setPreferredSize(eng::Size(kWidth, kHeight));
    bg->setAnchorPoint(eng::Point(0, 0));
    addChild(bg);
    // The name and the description are the server's GBK texts, read within their fields.
    eng::LabelTTF* name =
        eng::LabelTTF::create(Charset::convertText(1, skill.Name, sizeof skill.Name), "Arial", 26);
    name->setColor(eng::Color3B(0, 255, 0));
    name->setAnchorPoint(eng::Point(0, 1));
    // Anchored at its top left corner, the name starts 20 below the panel's upper edge at 260.
    name->setPosition(eng::Point(20, 240));
    addChild(name);
    eng::Sprite* line = eng::Sprite::createWithSpriteFrameNameOrEmpty("g_tz_room_list_line.png");
    line->setPosition(eng::Point(225, 209));
    line->setScale(0.66f);
    addChild(line);
    // The text wraps at 410, which leaves 20 on either side of the 450 panel. It hangs from its
    // top edge at 200, just under the line at 209, so longer descriptions grow downwards.
    eng::LabelTTF* text =
        eng::LabelTTF::create(Charset::convertText(1, skill.Description, sizeof skill.Description), "Arial",
                              26, eng::Size(410, 260), eng::TextHAlignment::Left);
    text->setAnchorPoint(eng::Point(0, 1));
    text->setPosition(eng::Point(20, 200));
    addChild(text);
    // Built from three runs because only the number is green. If the label cannot be made, the tip
    // goes without this row.
    CRichColorLabel* uses = CRichColorLabel::create("Arial", 26);
    if (uses) {
        uses->AddString("每场可使用", eng::Color3B(255, 255, 255), 0);
        uses->AddString(std::to_string(skill.UseCount).c_str(), eng::Color3B(0, 255, 0), 0);
        uses->AddString("次", eng::Color3B(255, 255, 255), 0);
        uses->setPosition(eng::Point(20, 50));
        addChild(uses);
    }
    eng::LabelTTF* more = eng::LabelTTF::create("每次升级可增加一次使用次数", "Arial", 26);
    more->setColor(eng::Color3B(105, 105, 105));
    more->setAnchorPoint(eng::Point(0, 0.5f));
    more->setPosition(eng::Point(20, 20));
    addChild(more);
    return true;
}

}  // namespace GameTZ
