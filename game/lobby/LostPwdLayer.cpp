// The password reset.
#include "game/lobby/LostPwdLayer.h"

#include <json/value.h>

#include "engine/base/Log.h"
#include "engine/input/Touch.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/text/LabelTTF.h"
#include "game/lobby/LoginWidgets.h"
#include "game/lobby/SignupFinishLayer.h"
#include "game/platform/Charset.h"
#include "game/platform/ICore.h"
#include "game/session/AccountService.h"
#include "game/session/WebService.h"
#include "game/ui/Toast.h"
#include "game/ui/UiAudio.h"
#include "game/ui/widgets/VisibleRect.h"

LostPwdLayer* LostPwdLayer::create(LoginListener* listener, const char* accountName) {
    auto* layer = new LostPwdLayer();
    layer->m_pListener = listener;
    // A failed layer is deleted directly because it has not been autoreleased yet; after
    // autorelease the pool owns that reference and a delete would free it twice.
    if (!layer->init(accountName)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool LostPwdLayer::init() {
    return init("");
}

bool LostPwdLayer::init(const char* accountName) {
    if (!BaseLayer::init()) return false;
    // Must come before the first picture: a frame that is not loaded gives an empty sprite, not an
    // error.
    eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("login.plist");
    const eng::Point b = loginui::boardCentre();
    m_pBoard = loginui::addBoard(this, kTagBoard);
    loginui::addTopCentred(this, "login_title_reset.png", b + eng::Point(0, 260));
    loginui::addCloseButton(this, menu_selector(LostPwdLayer::onClose), b);
    m_pAccountBox =
        loginui::addField(this, "login_name.png", b + eng::Point(0, 130), kTagAccountBox, false, this);
    m_pPasswordBox =
        loginui::addField(this, "login_pwd.png", b + eng::Point(0, 30), kTagPasswordBox, true, this);
    // checkNewPassword and the submit read both boxes without a null test, so the layer may not
    // exist without them.
    if (!m_pAccountBox || !m_pPasswordBox) return false;
    m_pAccountBox->setText(accountName ? accountName : "");
    // Measured from the visible centre, not the board's: 70 below it is 85 below boardCentre().
    loginui::addButton(this, "login_btn_reset.png", menu_selector(LostPwdLayer::menuSubmitCallback),
                       VisibleRect::center() + eng::Point(0, -70));
    loginui::addTopCentred(this, "login_split.png", b + eng::Point(0, -200), 1);
    eng::LabelTTF* tip = eng::LabelTTF::create(web::text("Reset_Pwd_Tip"), "Arial", 28);
    tip->setColor(eng::Color3B(255, 255, 255));
    tip->setPosition(b + eng::Point(0, -250));
    addChild(tip, 1);
    return true;
}

void LostPwdLayer::setTouchPriority(int priority) {
    BaseLayer::setTouchPriority(priority);
    // The null tests allow a priority to be set before init has made the boxes.
    if (m_pAccountBox) m_pAccountBox->setTouchPriority(priority - 1);
    if (m_pPasswordBox) m_pPasswordBox->setTouchPriority(priority - 1);
}

bool LostPwdLayer::onTouchBegan(eng::Touch* touch, eng::Event*) {
    // boundingBox() is in the coordinates of the board's parent, which is this layer, so the touch
    // is converted to the layer's space first.
    if (m_pBoard && !m_pBoard->boundingBox().containsPoint(convertTouchToNodeSpace(touch))) CloseLayer();
    return true;
}

void LostPwdLayer::onClose(eng::Ref*) {
    ui::audio().playPressEffect();
    CloseLayer();
}

bool LostPwdLayer::checkNewPassword() {
    const std::string name = m_pAccountBox->getText();
    // The length counts the terminating zero: a name of 6 bytes is passed as 7.
    const std::string gbk = Charset::convertText(2, name.c_str(), static_cast<long>(name.size()) + 1);
    // Starts as an empty text, so the toast has a valid string even if checkPassword refuses
    // without setting one.
    const char* message = "";
    if (ICore::sharedCore()->checkPassword(gbk.c_str(), m_pPasswordBox->getText().c_str(), message))
        return true;
    Toast::show(message, 2, this);
    return false;
}

void LostPwdLayer::editBoxReturn(eng::EditBox* box) {
    // Leaving the password box shows a refusal at once. The result can be dropped because
    // menuSubmitCallback checks again before it sends anything.
    if (box == m_pPasswordBox) checkNewPassword();
}

void LostPwdLayer::menuSubmitCallback(eng::Ref*) {
    ui::audio().playPressEffect();
    if (!checkNewPassword()) return;
    // Copied before the request, so the completion hands on the password that was sent, whatever
    // the box holds by then.
    m_sPassword = m_pPasswordBox->getText();
    web::get(account::resetPasswordUrl(m_pAccountBox->getText(), m_sPassword), this,
             &LostPwdLayer::SubmitCompleted);
    showWaitingProcess(1.0f, 25, nullptr);
}

void LostPwdLayer::SubmitCompleted(eng::HttpClient*, eng::HttpResponse* response) {
    std::string password;
    // Emptied before the first return, so the member keeps no password after a late, failed or
    // successful reply.
    password.swap(m_sPassword);
    // The reply can arrive after the layer was closed or taken off; replacing it or opening a
    // dialog from it would then act on a screen the player has left.
    if (!getParent() || isClosing()) {
        eng::log("password reset: the reply came after the layer closed; it changes nothing");
        return;
    }
    hideWaitingProcess(false);
    Json::Value data;
    std::string message;
    const int result = web::readReply(response, data, message);
    std::string accountName;
    // Whatever the service said, the player is told only that the reset failed.
    const web::Answer answer = web::answerOf(
        result, message, "Reset_Pwd_Failure", [&] { return account::readResetReply(data, accountName); },
        web::Refusal::kKey);
    // No dialog is opened here without a reply. The waiting picture is already hidden and the
    // layer stays with its boxes filled, so the player can submit again.
    if (answer.outcome == web::Outcome::kNoReply) return;
    if (!answer.succeeded()) {
        showInfoDialog("%s", answer.text.c_str());
        return;
    }
    // The account name is the one the service returned, the password the copy taken at the submit.
    // The new layer takes over this one's mask setting.
    ReplaceThisTopLayer(SignupFinishLayer::create(SignupFinishLayer::kTypeReset, m_pListener,
                                                  accountName.c_str(), password.c_str()),
                        kEntrancePop, nullptr, wantsMask());
}
