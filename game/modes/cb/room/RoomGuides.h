// What the Versus rooms say alike: the growth line of the first-visit guide, the out-of-gold guide, the
// relief gold text and the way to the gold shop.
#pragma once

#include "game/ui/CTopLayer.h"

class CRichColorLabel;
class GuideLayer;

namespace GameCB {
namespace guides {

// The first-visit guide's second line: the growth the hands bring.
void AddGrowthText(CRichColorLabel* text);
// Out of gold: to the gold shop, or to the challenge to earn some; each answer runs on the layer that opens
// the guide. Null when it cannot be made.
GuideLayer* MakeOutOfGoldGuide(int font, SEL_DialogHandler toShop, SEL_DialogHandler toChallenge);
// The relief gold that topped the user up: below threshold, the times-th time, gold given, at most most a
// day. Null when it cannot be made.
CRichColorLabel* MakeReliefText(int font, int threshold, int times, int gold, int most);
// The gold shop slides in over the layer; a build without the shop shows nothing.
void OpenGoldShop(CTopLayer* layer);

}  // namespace guides
}  // namespace GameCB
