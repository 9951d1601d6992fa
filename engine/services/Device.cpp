// Display density from SDL, with an override for tests.
#include "engine/services/Device.h"

#include <SDL.h>

namespace eng {

namespace {
int g_dpiOverride = 0;
const int kFallbackDpi = 160;
}  // namespace

int Device::getDPI() {
    if (g_dpiOverride > 0) return g_dpiOverride;
    float diagonal = 0.0f;
    if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_GetDisplayDPI(0, &diagonal, nullptr, nullptr) == 0 &&
        diagonal >= 1.0f)
        return static_cast<int>(diagonal + 0.5f);
    return kFallbackDpi;
}

void Device::setDPI(int dpi) {
    g_dpiOverride = dpi > 0 ? dpi : 0;
}

}  // namespace eng
