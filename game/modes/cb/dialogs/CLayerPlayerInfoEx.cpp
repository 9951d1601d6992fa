// The Versus player bar.
#include "game/modes/cb/dialogs/CLayerPlayerInfoEx.h"

#include "engine/base/Format.h"
#include "game/session/Global.h"
#include "game/table/CSKScene.h"
#include "game/ui/widgets/CSprNumber.h"

namespace GameCB {

// Adds two counters to the shared player bar, hands played and combo wins. init creates both under
// their tags, and the update methods look them up by tag and rewrite their text, so an update
// without its counter changes nothing.
CLayerPlayerInfoEx* CLayerPlayerInfoEx::create(enGAME_TYPE type, CSKScene* scene) {
    CLayerPlayerInfoEx* layer = new CLayerPlayerInfoEx(type, scene);
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

CLayerPlayerInfoEx::CLayerPlayerInfoEx(enGAME_TYPE type, CSKScene* scene) : CLayerPlayerInfo(type, scene) {}

bool CLayerPlayerInfoEx::init() {
    if (!CLayerPlayerInfo::init()) return false;
    const float sx = Global::getScaleX();
    // The caption gets its design x, the number a place already scaled. The gap is not scaled: at
    // a scale of 0.5 the combo number stands at 480 * 0.5 + 60 = 300.
    AddCounter("g_game_totalbout.png", kCounterX, kCounterX * sx + kBoutGap, kTagBout, "0");
    AddCounter("g_game_combwin.png", kWinBoutX, kWinBoutX * sx + kWinBoutGap, kTagWinBout, "0");
    return true;
}

// Only a negative threshold means none: 7 with -1 gives "7", 7 with 10 gives "7+10".
std::string CLayerPlayerInfoEx::CounterText(int value, int next) {
    return next < 0 ? eng::boundedFormat("%d", value) : eng::boundedFormat("%d+%d", value, next);
}

CSprNumber* CLayerPlayerInfoEx::GetNumber(int tag) {
    return dynamic_cast<CSprNumber*>(getChildByTag(tag));
}

void CLayerPlayerInfoEx::UpdateBout(int played, int next) {
    if (CSprNumber* n = GetNumber(kTagBout)) n->SetNumber(CounterText(played, next).c_str());
}

void CLayerPlayerInfoEx::UpdateWinBout(int combo, int next) {
    if (CSprNumber* n = GetNumber(kTagWinBout)) n->SetNumber(CounterText(combo, next).c_str());
}

}  // namespace GameCB
