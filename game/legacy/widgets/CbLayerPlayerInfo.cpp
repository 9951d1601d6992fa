// The legacy player bar.
#include "game/legacy/widgets/CbLayerPlayerInfo.h"

#include "engine/base/Format.h"
#include "engine/scene/Sprite.h"
#include "game/ui/widgets/CSprNumber.h"

// Adds two counters, bouts and combo wins, to the table's player bar. CreatePlayerInfo builds the
// stamina bar, the caption and the counters; the update methods then find a counter by its tag and
// replace its text, so no pointer to a counter is stored. An update that arrives before
// CreatePlayerInfo is ignored.
CbLayerPlayerInfo* CbLayerPlayerInfo::create(enGAME_TYPE type, BaseScene* scene) {
    CbLayerPlayerInfo* layer = new CbLayerPlayerInfo(type, scene);
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

CbLayerPlayerInfo::CbLayerPlayerInfo(enGAME_TYPE type, BaseScene* scene) : CLayerPlayerInfo(type, scene) {}

CbLayerPlayerInfo::~CbLayerPlayerInfo() = default;

void CbLayerPlayerInfo::CreatePlayerInfo(int stamina, int maxStamina) {
    CreateHP(stamina, maxStamina);
    eng::Sprite* caption = eng::Sprite::createWithSpriteFrameNameOrEmpty("g_game_combwin.png");
    caption->setAnchorPoint(eng::Point(0, 0.5f));
    caption->setPosition(206, 42);
    addChild(caption);
    AddNumber(269, 60, kTagBout);
    AddNumber(269, 27, kTagComboWin);
}

void CbLayerPlayerInfo::AddNumber(float x, float y, int tag) {
    // Removing the old counter first keeps one child per tag, so GetCounter cannot find a stale
    // one after a rebuild.
    removeChildByTag(tag, true);
    CSprNumber* number = CSprNumber::createWithSpriteFrameName("g_game_num_rank_score.png", kDigitCells);
    if (!number) return;
    number->setScale(kDigitScale);
    number->setAnchorPoint(eng::Point(0, 0.5f));
    number->setPosition(x, y);
    number->SetNumber("0+0");
    addChild(number, 0, tag);
}

CSprNumber* CbLayerPlayerInfo::GetCounter(int tag) {
    // The cast gives null both for a missing child and for a child of another type, and Show
    // relies on that.
    return dynamic_cast<CSprNumber*>(getChildByTag(tag));
}

void CbLayerPlayerInfo::Show(int tag, const std::string& text) {
    if (CSprNumber* number = GetCounter(tag)) number->SetNumber(text.c_str());
}

void CbLayerPlayerInfo::UpdateBout(int reached, int next) {
    // For 3 reached and 5 next the counter reads "3+5"; the sum is not worked out.
    Show(kTagBout, eng::boundedFormat("%d+%d", reached, next));
}

void CbLayerPlayerInfo::UpdateBout(int reached) {
    Show(kTagBout, eng::boundedFormat("%d", reached));
}

void CbLayerPlayerInfo::UpdateComBowin(int combo, int next) {
    Show(kTagComboWin, eng::boundedFormat("%d+%d", combo, next));
}
