// The sign-up result.
#include "game/lobby/SignupFinishLayer.h"

SignupFinishLayer* SignupFinishLayer::create(int type, LoginListener* listener, const char* name,
                                             const char* password) {
    auto* layer = new SignupFinishLayer();
    layer->m_nType = type;
    layer->m_pListener = listener;
    layer->m_sName = name ? name : "";
    layer->m_sPassword = password ? password : "";
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool SignupFinishLayer::init() {
    return BaseLayer::init();
}
