// The coach tip.
#include "game/table/coach/CSprCoachTip.h"

#include <cstring>

#include "engine/base/Format.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/text/LabelBMFont.h"
#include "engine/text/LabelTTF.h"
#include "game/platform/Charset.h"
#include "game/session/CCoachInfo.h"
#include "game/session/Coach.h"

namespace {

// Draws a coach's record as a fixed-width panel: head, name, quality, two luck figures with green
// bonuses, and a row of talents. create copies the record into m_coach before init, since the
// set-up methods read it from there. init adds the labels empty and under tags; writeLabels fills
// them and writeTalents lays the row. UpdateCoachInfo swaps the record and runs the same writers
// again, so the labels are reused while the head and talent sprites are removed by tag and
// rebuilt.
constexpr float kWidth = 464;
constexpr float kTalentStep = 63;
constexpr float kTalentScale = 0.55f;
constexpr int kFigureSize = 20;
const eng::Color3B kBonusGreen(0, 255, 30);

// The anchor is the middle of the left edge, so the given point is where the text starts and
// longer text grows to the right.
eng::LabelTTF* label(eng::Node* parent, int tag, float size, const eng::Point& at) {
    eng::LabelTTF* l = eng::LabelTTF::create("", "Arial", size);
    l->setAnchorPoint(eng::Point(0, 0.5f));
    l->setPosition(at);
    parent->addChild(l, 2, tag);
    return l;
}

}  // namespace

CSprCoachTip::CSprCoachTip() {
    // A zeroed record has CoachID 0, which init takes as "no coach" and shows in the "--" forms.
    std::memset(&m_coach, 0, sizeof m_coach);
}

CSprCoachTip::~CSprCoachTip() = default;

CSprCoachTip* CSprCoachTip::create(const tagCOACH_INFO* coach, enGAME_TYPE type, bool framed) {
    CSprCoachTip* tip = new CSprCoachTip();
    if (coach) std::memcpy(&tip->m_coach, coach, sizeof tip->m_coach);
    if (!tip->init(type, framed)) {
        delete tip;
        return nullptr;
    }
    tip->autorelease();
    return tip;
}

bool CSprCoachTip::init(enGAME_TYPE type, bool framed) {
    if (!eng::Node::init()) return false;
    const float h = framed ? 180 : 170;
    eng::Scale9Sprite* back = eng::Scale9Sprite::createWithSpriteFrameNameOrEmpty(
        framed ? "g_common_tip_bg.png" : "g_common_info_wealth_bg.png");
    back->setAnchorPoint(eng::Point(0, 0));
    back->setContentSize(eng::Size(kWidth, h));
    addChild(back, 0);
    // The size must be set before setHead, which measures the head's place down from the top edge.
    setContentSize(eng::Size(kWidth, h));

    setHead();
    label(this, kTagName, 22, eng::Point(110, h - 32));
    eng::LabelTTF* title = label(this, kTagQualityTitle, 22, eng::Point(280, h - 32));
    title->setString("品质");
    eng::LabelBMFont* quality = eng::LabelBMFont::create("", "fonts/coach_quality.fnt");
    if (quality) {
        quality->setAnchorPoint(eng::Point(0, 0.5f));
        quality->setScale(0.8f);
        // The quality follows the title's measured width, so the title's text has to be set first.
        quality->setPosition(title->getPositionX() + title->getContentSize().width + 5, h - 32);
        addChild(quality, 2, kTagQuality);
    }
    label(this, kTagRecover, kFigureSize, eng::Point(110, h - 78));
    // The bonus starts on the same point as its main figure; placeBonus moves it clear once the
    // main text is known.
    label(this, kTagRecoverBonus, kFigureSize, eng::Point(110, h - 78))->setColor(kBonusGreen);
    label(this, kTagDouble, kFigureSize, eng::Point(280, h - 78));
    label(this, kTagDoubleBonus, kFigureSize, eng::Point(280, h - 78))->setColor(kBonusGreen);

    const bool filled = m_coach.CoachID > 0;
    writeLabels(filled);
    if (filled) writeTalents(h - 132, type);
    return true;
}

// Removes the head under the tag before asking for a new one, so it serves both the first drawing
// and an update. Where the service gives no head, the place stays empty.
void CSprCoachTip::setHead() {
    removeChildByTag(kTagHead);
    eng::Node* head = Coach::instance()->getAvaterSpriteEx(m_coach.AvatarID, m_coach.Quality, m_coach.Rare);
    if (!head) return;
    head->setPosition(55, getContentSize().height - 55);
    head->setScale(0.66f);
    addChild(head, 1, kTagHead);
}

// Puts the bonus 5 points after the end of its main label. The width follows the text, so this
// must run after setString: a main label at 110 whose text is 120 wide puts the bonus at 235.
void CSprCoachTip::placeBonus(int mainTag, int bonusTag) {
    eng::Node* main = getChildByTag(mainTag);
    eng::Node* bonus = getChildByTag(bonusTag);
    if (main && bonus) bonus->setPositionX(main->getPositionX() + main->getContentSize().width + 5);
}

void CSprCoachTip::writeLabels(bool filled) {
    auto text = [this](int tag, const std::string& s) {
        // The cast is unchecked, so the tags passed here must belong to LabelTTF children; the
        // quality label is a bitmap-font one and is written apart.
        if (auto* l = static_cast<eng::LabelTTF*>(getChildByTag(tag))) l->setString(s);
    };
    const tagCOACH_INFO& c = m_coach;
    if (auto* name = static_cast<eng::LabelTTF*>(getChildByTag(kTagName))) {
        name->setString(filled ? Charset::convertText(1, c.CoachName, sizeof c.CoachName) : "--");
        name->setColor(Coach::getColor(c.Quality));
    }
    if (auto* quality = static_cast<eng::LabelBMFont*>(getChildByTag(kTagQuality))) {
        std::string q = Coach::getQualityName(c.Quality)->getString();
        if (c.Rare == 2) q += "·稀有";
        quality->setString(q);
    }
    // The main figure joins the base and quality shares, while the power share goes into the green
    // bonus. Base 3, quality 2 and power 1 read as 5 followed by (+1); a power share of 0 leaves
    // the bonus blank.
    text(kTagRecover,
         filled ? eng::boundedFormat("运气回复 %d", c.BaseRpRecover + c.QualityRpRecover) : "运气回复 --");
    text(kTagRecoverBonus,
         filled && c.PowerRpRecover > 0 ? eng::boundedFormat("(+%d)", c.PowerRpRecover) : "");
    text(kTagDouble,
         filled ? eng::boundedFormat("运气翻倍 %d%%", c.BaseRpDouble + c.QualityRpDouble) : "运气翻倍 --");
    text(kTagDoubleBonus,
         filled && c.PowerRpDouble > 0 ? eng::boundedFormat("(+%d%s)", c.PowerRpDouble, "%") : "");
    placeBonus(kTagRecover, kTagRecoverBonus);
    placeBonus(kTagDouble, kTagDoubleBonus);
}

// Lays the talents in one row from x 42. Tags follow the slot but places follow the count of
// talents drawn, so an empty slot leaves no gap: with slots 0 and 2 filled, the icons stand at 42
// and 105 under tags 2015 and 2017. With seven slots the frames use tags 2007 to 2013 and the
// icons 2015 to 2021, just below the quality title's 2022, so more slots would need new tag
// ranges.
void CSprCoachTip::writeTalents(float top, enGAME_TYPE type) {
    // All slots are cleared first, because the new record may leave empty a slot that the old one
    // filled.
    for (int slot = 0; slot < kSlots; ++slot) {
        removeChildByTag(kTagTalentFrame0 + slot);
        removeChildByTag(kTagTalentIcon0 + slot);
    }
    eng::Point at(42, top);
    for (int slot = 0; slot < kSlots; ++slot) {
        const tagCOACH_TALENT& t = m_coach.Talents[slot];
        if (t.TalentID <= 0) continue;
        CTalentInfo* talent = ConvertTalentInfo(t.TalentID, t.TalentSort, t.Star);
        eng::Sprite* frame = eng::Sprite::createWithSpriteFrameNameOrEmpty("coach_talent_frame_game.png");
        eng::Sprite* icon = eng::Sprite::createWithSpriteFrameNameOrEmpty(
            eng::boundedFormat("coach_talent_%d.jpg", t.TalentID));
        // A talent the catalogue does not know cannot be judged, so it is shown as it is.
        const bool dim = talent && !IsTalentValid(talent->TalentType, type);
        for (eng::Sprite* s : {frame, icon}) {
            s->setPosition(at);
            s->setScale(kTalentScale);
            if (dim) s->setColor(eng::Color3B(kInvalidGrey, kInvalidGrey, kInvalidGrey));
        }
        addChild(frame, 3, kTagTalentFrame0 + slot);
        addChild(icon, 4, kTagTalentIcon0 + slot);
        at.x += kTalentStep;
    }
}

// GetCoachInfo hands out a reference to m_coach, so the same record may come back here; the copy
// is then skipped, as memcpy does not allow overlapping areas.
void CSprCoachTip::UpdateCoachInfo(const tagCOACH_INFO* coach) {
    if (!coach)
        std::memset(&m_coach, 0, sizeof m_coach);
    else if (coach != &m_coach)
        std::memcpy(&m_coach, coach, sizeof m_coach);
    // Another coach needs its own head as much as its own name.
    setHead();
    writeLabels(true);
    writeTalents(getContentSize().height - 142, GAME_TYPE_LS);
}
