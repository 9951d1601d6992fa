// The goods tip and the coach tip.
#include "game/lobby/shop/ShopTip.h"

#include <algorithm>

#include "engine/base/Format.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/text/LabelBMFont.h"
#include "engine/text/LabelTTF.h"
#include "game/session/CCoachInfo.h"
#include "game/session/Coach.h"

namespace {

// Builds two small information panels on the same background: one with a title and text for goods,
// one with a coach's portrait, figures and talents. Both are plain nodes filled once in init, with
// fixed coordinates measured from the panel's lower-left corner. The helpers here give both panels
// their background and size and place the coach panel's left-aligned texts. A label that cannot be
// made is left out and the rest still appears.
const eng::Color3B kTitleBlue(0, 222, 253);
constexpr float kTalentScale = 0.55f;
// The value of Rare that adds the rare mark to the quality text.
constexpr int kRareCoach = 2;

void addBack(eng::Node* tip, int tag) {
    eng::Scale9Sprite* back = eng::Scale9Sprite::createWithSpriteFrameNameOrEmpty("g_common_tip_bg.png");
    back->setAnchorPoint(eng::Point(0, 0));
    back->setContentSize(eng::Size(ShopTip::kWidth, ShopTip::kHeight));
    back->setPosition(0, 0);
    tip->addChild(back, 0, tag);
    // The tip takes the background's size, since a bare node has none of its own for others to
    // place it by.
    tip->setContentSize(eng::Size(ShopTip::kWidth, ShopTip::kHeight));
}

// The point is the left end of the text at half its height, so texts of different lengths line up.
// Answers null when no label was made.
eng::LabelTTF* leftLabel(eng::Node* tip, const std::string& text, float size, eng::Point at, int tag) {
    eng::LabelTTF* label = eng::LabelTTF::create(text, "Arial", size);
    if (!label) return nullptr;
    label->setAnchorPoint(eng::Point(0, 0.5f));
    label->setPosition(at);
    tip->addChild(label, 2, tag);
    return label;
}

}  // namespace

ShopTip* ShopTip::create(const char* title, const char* text) {
    auto* tip = new ShopTip();
    if (!tip->init(title, text)) {
        delete tip;
        return nullptr;
    }
    tip->autorelease();
    return tip;
}

bool ShopTip::init(const char* title, const char* text) {
    if (!eng::Node::init()) return false;
    addBack(this, kTagBack);
    if (eng::LabelTTF* head = eng::LabelTTF::create(title ? title : "", "Arial", 28)) {
        head->setColor(kTitleBlue);
        head->setAnchorPoint(eng::Point(0.5f, 1));
        // 237 is the middle of the text box below, which starts at 20 and is 434 wide; the line is
        // centred there too.
        head->setPosition(237, 175);
        addChild(head, 2, kTagTitle);
    }
    eng::Sprite* line = eng::Sprite::createWithSpriteFrameNameOrEmpty("shop_tip_line.png");
    line->setPosition(237, 135);
    addChild(line, 1, kTagLine);
    // The fixed box wraps long text. It hangs from y 120 and is 120 high, so it ends at the
    // panel's lower edge.
    if (eng::LabelTTF* body = eng::LabelTTF::create(text ? text : "", "Arial", 28, eng::Size(434, 120),
                                                    eng::TextHAlignment::Left)) {
        body->setAnchorPoint(eng::Point(0, 1));
        body->setPosition(20, 120);
        addChild(body, 2, kTagText);
    }
    return true;
}

CoachTip* CoachTip::create(CCoachInfo* coach) {
    auto* tip = new CoachTip();
    if (!tip->init(coach)) {
        delete tip;
        return nullptr;
    }
    tip->autorelease();
    return tip;
}

bool CoachTip::init(CCoachInfo* coach) {
    if (!eng::Node::init()) return false;
    // Without a coach the tip is still made, but empty: no background, no size, no children.
    if (!coach) return true;
    addBack(this, kTagBack);
    if (eng::Node* head =
            Coach::instance()->getAvaterSpriteEx(coach->AvatarID, coach->Quality, coach->Rare)) {
        head->setScale(0.66f);
        head->setPosition(55, 135);
        addChild(head, 1, kTagHead);
    }
    if (eng::LabelTTF* name = leftLabel(this, coach->CoachName, 22, eng::Point(110, 158), kTagName))
        name->setColor(Coach::getColor(coach->Quality));
    eng::LabelTTF* title = leftLabel(this, "品质", 22, eng::Point(280, 158), kTagQualityTitle);
    // May be null, in which case the quality text is only the rare mark or nothing.
    eng::String* qualityName = Coach::getQualityName(coach->Quality);
    const std::string quality = eng::boundedFormat("%s%s", qualityName ? qualityName->getCString() : "",
                                                   coach->Rare == kRareCoach ? "·稀有" : "");
    if (eng::LabelBMFont* label = eng::LabelBMFont::create(quality, "fonts/coach_quality.fnt")) {
        label->setAnchorPoint(eng::Point(0, 0.5f));
        label->setScale(0.8f);
        // The quality follows its title: a title 44 wide puts it at 280 + 44 + 5 = 329, and
        // without a title it starts at 285.
        label->setPosition(280 + (title ? title->getContentSize().width : 0) + 5, 158);
        addChild(label, 2, kTagQuality);
    }
    leftLabel(this, eng::boundedFormat("运气回复+%d", coach->RpRecover), 22, eng::Point(110, 112),
              kTagRecover);
    // "%%" prints one percent sign, so 25 reads as +25%.
    leftLabel(this, eng::boundedFormat("运气翻倍+%d%%", coach->RpDouble), 22, eng::Point(280, 112),
              kTagDouble);
    addTalents(*coach);
    return true;
}

void CoachTip::addTalents(const CCoachInfo& coach) {
    if (!coach.TalentList) return;
    int drawn = 0;
    // The cap counts the entries looked at, including those skipped below.
    const int count = std::min(static_cast<int>(coach.TalentList->count()), kMaxTalents);
    for (int i = 0; i < count; ++i) {
        auto* talent = dynamic_cast<CTalentInfo*>(coach.TalentList->objectAtIndex(i));
        // Entries that are no talent or have no positive ID are passed over without leaving a gap,
        // since place and tags follow drawn and not i. Within the cap, IDs 5, 0, 7 fill the first
        // two places.
        if (!talent || talent->ID <= 0) continue;
        const eng::Point at(kTalentX + kTalentStep * drawn, kTalentY);
        eng::Sprite* frame = eng::Sprite::createWithSpriteFrameNameOrEmpty("coach_talent_frame_game.png");
        frame->setScale(kTalentScale);
        frame->setPosition(at);
        // Each talent takes two tags, the even offset for the frame and the odd one for the
        // picture: 0 and 1, then 2 and 3. The frame is at z 2, over its picture at z 1.
        addChild(frame, 2, kTagFirstTalent + 2 * drawn);
        eng::Sprite* picture = eng::Sprite::createWithSpriteFrameNameOrEmpty(
            eng::boundedFormat("coach_talent_%d.jpg", talent->ID));
        picture->setScale(kTalentScale);
        picture->setPosition(at);
        addChild(picture, 1, kTagFirstTalent + 2 * drawn + 1);
        ++drawn;
    }
}
