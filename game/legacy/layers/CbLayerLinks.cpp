// The one set of ways out of the legacy layers.
#include "game/legacy/layers/CbLayerLinks.h"

CbLayerLinks& CbLayerLinks::get() {
    static CbLayerLinks links;
    return links;
}
