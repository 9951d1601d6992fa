// The sign-up result.
#include "game/lobby/SignupFinishLayer.h"

#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/text/LabelTTF.h"
#include "game/lobby/LoginListener.h"
#include "game/lobby/LoginWidgets.h"
#include "game/session/WebService.h"
#include "game/ui/UiAudio.h"
#include "game/ui/widgets/VisibleRect.h"

namespace {

// Labels go in at order 1, above the board at order 0. The layer owns them, so the returned
// pointer is only for reading or changing the text while the layer lives.
eng::LabelTTF* addLabel(eng::Node* layer, const std::string& text, float size, eng::Point anchor,
                        eng::Point at) {
    eng::LabelTTF* label = eng::LabelTTF::create(text, "Arial", size);
    label->setColor(eng::Color3B(255, 255, 255));
    label->setAnchorPoint(anchor);
    label->setPosition(at);
    layer->addChild(label, 1);
    return label;
}

}  // namespace

SignupFinishLayer* SignupFinishLayer::create(int type, LoginListener* listener, const char* name,
                                             const char* password) {
    auto* layer = new SignupFinishLayer();
    // The fields are set before init, which reads the type for its title and the strings for its
    // labels. A null string becomes empty. The listener is a plain pointer that is neither
    // retained nor released, so it must outlive the layer.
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
    if (!BaseLayer::init()) return false;
    eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("login.plist");
    const eng::Point b = loginui::boardCentre();
    loginui::addBoard(this, 0);
    // Types 1 and 2 show the registration title; type 3, like any other number, shows the reset
    // title.
    const bool registered = m_nType == 1 || m_nType == kTypeRegistered;
    loginui::addTopCentred(this, registered ? "login_title_reg.png" : "login_title_reset_success.png",
                           b + eng::Point(0, 260));

    eng::Scale9Sprite* tip = eng::Scale9Sprite::createWithSpriteFrameNameOrEmpty("login_tip_bg.png");
    tip->setContentSize(eng::Size(500, 200));
    tip->setPosition(b);
    addChild(tip, 1);

    const eng::Point left(0, 0.5f);
    addLabel(this, "账号：", 30, left, b + eng::Point(-200, 40));
    // The value starts 88 points right of its caption, at -112 from the board's centre. The tip
    // background reaches from -250 to 250, so a long name has about 360 points before it runs over
    // the edge.
    m_pNameLabel = addLabel(this, m_sName, 30, left, b + eng::Point(-200 + 88, 40));
    addLabel(this, "密码：", 30, left, b + eng::Point(-200, -35));
    m_pPasswordLabel = addLabel(this, m_sPassword, 30, left, b + eng::Point(-200 + 88, -35));
    addLabel(this, web::text("Username_Pwd_Tip"), 28, eng::Point(0.5f, 0.5f), b + eng::Point(0, -150));

    // The layer cannot be left with the back key, so without this button init fails.
    return loginui::addButton(this, "login_btn_sure.png",
                              menu_selector(SignupFinishLayer::menuSubmitCallback),
                              VisibleRect::center() + eng::Point(0, -165)) != nullptr;
}

void SignupFinishLayer::menuSubmitCallback(eng::Ref*) {
    // The button still answers during the exit animation; a second press must not log in twice.
    if (isClosing()) return;
    ui::audio().playPressEffect();
    // Closing first makes isClosing turn a second press away. The strings are read afterwards, so
    // CloseLayer must leave this object alive until the call below returns.
    CloseLayer();
    if (m_pListener) m_pListener->onLogin_UserPwd(m_sName.c_str(), m_sPassword.c_str());
}
