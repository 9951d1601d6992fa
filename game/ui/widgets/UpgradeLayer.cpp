// The level-up and worth-title pop-ups.
#include "game/ui/widgets/UpgradeLayer.h"

#include <cstdio>

#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"
#include "engine/text/LabelTTF.h"
#include "game/session/Global.h"
#include "game/ui/UiAudio.h"
#include "game/ui/widgets/CRichColorLabel.h"
#include "game/ui/widgets/MyMenuItemSprite.h"
#include "game/ui/widgets/NumberLabel.h"
#include "game/ui/widgets/VisibleRect.h"

namespace {

// Builds two announcement pop-ups from packed picture frames, each laid out in one pass when its
// create() runs. create() calls init(), which loads the sprite sheets first, because frameAt()
// then looks its pictures up by frame name; if init() fails, create() deletes the layer and
// returns null. Positions around the board are offsets from a point b, which is the board's middle
// in UpgradeLayer and its lower left corner in UpPriceTitleLayer. UpgradeLayer starts a one-second
// timer in onEnter() and closes by that or by a touch, while UpPriceTitleLayer waits for onKnow().
eng::Sprite* frameAt(eng::Node* parent, const char* name, eng::Point anchor, eng::Point at, int z = 0) {
    eng::Sprite* s = eng::Sprite::createWithSpriteFrameNameOrEmpty(name);
    s->setAnchorPoint(anchor);
    s->setPosition(at);
    parent->addChild(s, z);
    return s;
}

const eng::Color3B kWhite(255, 255, 255);
const eng::Color3B kYellow(244, 245, 5);

}  // namespace

// The layer comes back autoreleased: the caller has to add it to a parent or retain it before the
// pool is drained.
UpgradeLayer* UpgradeLayer::create(int oldLevel, int newLevel) {
    UpgradeLayer* layer = new UpgradeLayer();
    if (!layer->init(oldLevel, newLevel)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

// The salary shown is that of newLevel alone, while medals and skills are gathered over the levels
// passed, newLevel included and oldLevel not.
bool UpgradeLayer::init(int oldLevel, int newLevel) {
    if (!BaseLayer::init()) return false;
    eng::SpriteFrameCache* frames = eng::SpriteFrameCache::getInstance();
    for (const char* sheet : {"upgrade.plist", "g_game.plist", "g_game_result.plist", "g_tz_skill.plist"})
        frames->addSpriteFramesWithFile(sheet);
    addChild(eng::LayerColor::create(eng::Color4B(0, 0, 0, 125)), -1);

    Global* g = Global::instance();
    LevelInfo* level = g->getLevelInfoByLevelID(newLevel);
    // An unknown level is not a failure: the layer comes up with just its dark backdrop,
    // hasLevel() stays false, and the timer or a touch still closes it.
    if (!level) return true;
    m_bHasLevel = true;

    eng::Point centre = VisibleRect::center();
    if (eng::Sprite* broker = eng::Sprite::create("broker.png")) {
        broker->setAnchorPoint(eng::Point(0.5f, 1));
        broker->setPosition(centre.x - 400, VisibleRect::top().y - 50);
        addChild(broker, 2);
    }
    eng::Sprite* board = eng::Sprite::create("bg_common_tip.png");
    // The broker picture may be absent and is then left out, but the layout is measured from the
    // board, so without it init() fails.
    if (!board) return false;
    board->setScale(1.1f);
    board->setPosition(centre + eng::Point(0, -50));
    addChild(board);
    // What follows is placed from b, so changing the board's offset moves the texts and icons
    // along with it.
    eng::Point b = board->getPosition();

    frameAt(this, "upgrade_title.png", eng::Point(0.5f, 0), b + eng::Point(0, 160));
    eng::Sprite* tip1 = frameAt(this, "upgrade_tip1.png", eng::Point(0.5f, 0), b + eng::Point(30, 280));
    if (NumberLabel* n = NumberLabel::create("number.plist", "number.pvr.ccz", "n5_")) {
        n->setAnchorPoint(eng::Point(0.5f, 0.5f));
        n->setPosition(tip1->getPosition() + eng::Point(150, 33));
        n->setNumber(newLevel);
        addChild(n);
    }
    eng::Sprite* tip3 = frameAt(this, "upgrade_tip3.png", eng::Point(0, 0), b + eng::Point(-170, -30));
    if (NumberLabel* n = NumberLabel::create("number.plist", "number.pvr.ccz", "n2_")) {
        n->setAnchorPoint(eng::Point(0, 0.5f));
        n->setPosition(tip3->getPosition() + eng::Point(tip3->getContentSize().width + 10, 17));
        n->setScale(1.2f);
        n->setNumber(level->Salary);
        addChild(n);
    }

    eng::Sprite* tip2 = nullptr;
    // From level 3 to level 5 this visits 4 and 5; with medals of 10 and 20 the sum is 30. If
    // newLevel is not above oldLevel the loop does not run, and the pop-up shows +0 and no skills.
    for (int l = oldLevel + 1; l <= newLevel; ++l) {
        // A level without an entry adds nothing. The sum grows from the member's initial 0, so
        // init() must run once per layer.
        if (LevelInfo* passed = g->getLevelInfoByLevelID(l)) m_nMedalSum += passed->Medal;
        SkillLevelInfo* skill = g->getSkillLevelInfoByLevelID(l);
        if (!skill) continue;
        // The caption is made with the first skill found, so a climb that unlocks none shows no
        // caption.
        if (!tip2) tip2 = frameAt(this, "upgrade_tip2.png", eng::Point(0, 0), b + eng::Point(-170, -120));
        char name[48];
        std::snprintf(name, sizeof name, "g_tz_skill_%de.png", skill->SkillID);
        // Icons stand kSkillStep apart: after a caption 100 wide they start 115, 203 and 291 to
        // the right of its left edge.
        eng::Sprite* icon = frameAt(
            this, name, eng::Point(0, 0.5f),
            tip2->getPosition() + eng::Point(tip2->getContentSize().width + 15 + m_nSkills * kSkillStep, 17));
        icon->setScale(0.35f);
        // The count doubles as the slot of the next icon, so it goes up only after this one is
        // placed.
        ++m_nSkills;
    }

    eng::Sprite* medal = frameAt(this, "all_medal_1.png", eng::Point(0, 0), b + eng::Point(-180, 60));
    medal->setScale(0.8f);
    char sum[24];
    std::snprintf(sum, sizeof sum, "+%d", m_nMedalSum);
    eng::LabelTTF* medals = eng::LabelTTF::create(sum, "Arial", 34);
    medals->setAnchorPoint(eng::Point(0, 0.5f));
    eng::Size ms = medal->getContentSize();
    // The content size leaves out the medal's 0.8 scale, so the factor is applied here and must
    // change together with setScale() above. A medal of 100 by 50 puts the text 90 to the right
    // and 20 up.
    medals->setPosition(medal->getPosition() + eng::Point(ms.width * 0.8f + 10, ms.height * 0.8f / 2));
    addChild(medals, 1);

    eng::LabelTTF* hint = eng::LabelTTF::create("点击任意处关闭", "Arial", 34);
    hint->setColor(eng::Color3B(0, 255, 30));
    hint->setPosition(b + eng::Point(0, -260));
    addChild(hint, 1);

    ui::audio().playEffect("upgrade_level");
    return true;
}

void UpgradeLayer::onEnter() {
    BaseLayer::onEnter();
    // The count restarts whenever the layer enters the scene, so it then gets its full time.
    m_nTicks = 0;
    schedule(schedule_selector(UpgradeLayer::tick), 1);
}

void UpgradeLayer::tick(float) {
    // The first two ticks return here; the third goes on to close.
    if (++m_nTicks < kCloseTicks) return;
    // The timer is stopped before closing, so that no later tick calls CloseLayer() again.
    unschedule(schedule_selector(UpgradeLayer::tick));
    CloseLayer();
}

bool UpgradeLayer::onTouchBegan(eng::Touch*, eng::Event*) {
    CloseLayer();
    return true;
}

UpPriceTitleLayer* UpPriceTitleLayer::create(int titleId) {
    UpPriceTitleLayer* layer = new UpPriceTitleLayer();
    if (!layer->init(titleId)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

// titleId serves only to find the next title, titleId + 1. The picture of the title reached comes
// from the session's PriceID, so the session must be up to date before this runs.
bool UpPriceTitleLayer::init(int titleId) {
    if (!BaseLayer::init()) return false;
    eng::SpriteFrameCache* frames = eng::SpriteFrameCache::getInstance();
    // The button's frame is packed with the tutorial pictures.
    for (const char* sheet : {"roleplane.plist", "upgrade.plist", "worthtitle.plist", "guide.plist"})
        frames->addSpriteFramesWithFile(sheet);

    eng::Sprite* board = eng::Sprite::create("bg_common_tip.png");
    if (!board) return false;
    board->setScale(0.848f, 0.723f);
    board->setAnchorPoint(eng::Point(0, 0));
    eng::Rect visible = VisibleRect::getVisibleRect();
    // The board is anchored at its lower left corner, so half its scaled size is taken off the
    // middle of the visible area to centre it. The factors repeat those of setScale() and must
    // change with them. A picture of 1000 by 600 becomes 848 by 433.8, which puts b 424 left of
    // the middle and 216.9 below it.
    eng::Size scaled(board->getContentSize().width * 0.848f, board->getContentSize().height * 0.723f);
    eng::Point b(visible.getMidX() - scaled.width / 2, visible.getMidY() - scaled.height / 2);
    board->setPosition(b);
    addChild(board, 0);

    if (eng::Sprite* broker = eng::Sprite::create("broker.png")) {
        eng::Rect cut = broker->getTextureRect();
        // Cuts the part of the picture shown to 59% of its height: 500 becomes 295.
        cut.size.height *= 0.59f;
        broker->setTextureRect(cut);
        broker->setAnchorPoint(eng::Point(0.4f, 0));
        broker->setPosition(b);
        addChild(broker, 0);
    }
    eng::Sprite* tip4 = frameAt(this, "upgrade_tip4.png", eng::Point(0, 0.5f), b + eng::Point(180, 260));
    char name[48];
    // The title shown is the one the session holds, which is the one just reached.
    std::snprintf(name, sizeof name, "worthtitle_%d.png", Global::instance()->UserInfo->PriceID);
    frameAt(this, name, eng::Point(0, 0.5f),
            tip4->getPosition() + eng::Point(tip4->getContentSize().width + 10, -5));

    // When no title follows titleId, both lines are left out and only the title reached is shown.
    if (PriceConfigInfo* next = Global::instance()->getPriceConfigInfoByID(titleId + 1)) {
        char number[24];
        CRichColorLabel* need = CRichColorLabel::create("Arial", 32);
        need->setAnchorPoint(eng::Point(0, 0.5f));
        need->setPosition(b + eng::Point(180, 200));
        // Type 1 asks for a worth of PriceMin; any other type asks for place PriceRank in the
        // worth ranking.
        if (next->Type == 1) {
            std::snprintf(number, sizeof number, "%d", next->PriceMin);
            need->AddString("您身价需要提升到", kWhite, 0);
            need->AddString(number, kYellow, 0);
            need->AddString("，即可", kWhite, 0);
        } else {
            std::snprintf(number, sizeof number, "%d", next->PriceRank);
            need->AddString("您身价名次达到第", kWhite, 0);
            need->AddString(number, kYellow, 0);
            need->AddString("名，即可", kWhite, 0);
        }
        addChild(need, 0, kTagRequirement);
        CRichColorLabel* become = CRichColorLabel::create("Arial", 32);
        become->setAnchorPoint(eng::Point(0, 0.5f));
        become->setPosition(b + eng::Point(180, 155));
        become->AddString("成为", kWhite, 0);
        become->AddString(next->PriceTitle.c_str(), kYellow, 0);
        addChild(become, 0, kTagNextTitle);
    }

    MyMenuItemSprite* know =
        MyMenuItemSprite::create(eng::Sprite::createWithSpriteFrameNameOrEmpty("guide_know_0.png"), nullptr,
                                 nullptr, this, menu_selector(UpPriceTitleLayer::onKnow));
    know->setPosition(b + eng::Point(680, 60));
    AddMenuItem(know, 0, -1);

    ui::audio().playEffect("upgrade_level");
    return true;
}

void UpPriceTitleLayer::onKnow(eng::Ref*) {
    CloseLayer();
}

// Claims the touch but does nothing with it, so a touch beside the button leaves the pop-up open.
bool UpPriceTitleLayer::onTouchBegan(eng::Touch*, eng::Event*) {
    return true;
}
