// The stacked login dialog.
#include "game/lobby/LoginLayer.h"

LoginLayer* LoginLayer::create(LoginListener* listener) {
    auto* layer = new LoginLayer();
    layer->m_pListener = listener;
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool LoginLayer::init() {
    return BaseLayer::init();
}

void LoginLayer::ShowVerify(const char*) {}
