// The stamina bar's flame.
#include "game/table/effects/BarFlame.h"

#include "game/platform/SharedHelpers.h"
#include "game/table/CProcess.h"
#include "game/table/effects/CParticleFire.h"

// Finds the flame by its tag, builds it on the first showing and hides it without removing it, so
// the same child is used again. Only the position follows the bar on later calls, so call this
// again whenever the value changes.
void ShowBarFlame(eng::Node* parent, CProcess* bar, int tag, int z, bool on) {
    if (!parent || !bar) return;
    eng::Node* fire = parent->getChildByTag(tag);
    if (!on) {
        if (fire) fire->setVisible(false);
        return;
    }
    if (!fire) {
        CParticleFire* flame = CParticleFire::create("rp", 0, 40);
        if (!flame) return;
        flame->setAnchorPoint(eng::Point(0.5f, 0.5f));
        flame->gravity = eng::Point(-30, 0);
        // A quarter of the value's height, cut to whole points: 30 gives 7.
        flame->posVar = eng::Point(0, static_cast<float>(static_cast<int>(bar->GetCurValueHeight() / 4)));
        // Stamina's colour, whatever colour the fire's own property gives it.
        const eng::Color3B c = GetPropertyColor("hp");
        const eng::Color4F colour(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1);
        flame->startColor = colour;
        flame->endColor = colour;
        parent->addChild(flame, z, tag);
        fire = flame;
    }
    const float scale = bar->getScaleX();
    const float barWidth = bar->getContentSize().width * scale;
    // From the bar's middle back to its left end, then along the value: width 200, scale 0.5 and
    // value 60 give -50 + 30 = -20.
    fire->setPosition(bar->getPosition() +
                      eng::Point(-barWidth * 0.5f + bar->GetCurValueWidth(true) * scale, 0));
    fire->setVisible(true);
}
