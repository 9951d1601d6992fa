// The password reset.
#include "game/lobby/LostPwdLayer.h"

LostPwdLayer* LostPwdLayer::create(LoginListener* listener, const char*) {
    auto* layer = new LostPwdLayer();
    layer->m_pListener = listener;
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool LostPwdLayer::init() {
    return BaseLayer::init();
}
