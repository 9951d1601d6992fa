// The stacked login dialog.
#include "game/lobby/LoginLayer.h"

#include <cstring>

#include "engine/base/Log.h"
#include "engine/input/Touch.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/services/FileUtils.h"
#include "engine/services/HttpResponse.h"
#include "game/lobby/LoginListener.h"
#include "game/lobby/LoginWidgets.h"
#include "game/lobby/LostPwdLayer.h"
#include "game/lobby/SignupFinishLayer.h"
#include "game/platform/Charset.h"
#include "game/platform/ICore.h"
#include "game/platform/MobClickCppHelp.h"
#include "game/session/AccountService.h"
#include "game/session/WebService.h"
#include "game/ui/CCMyMenu.h"
#include "game/ui/Toast.h"
#include "game/ui/UiAudio.h"
#include "game/ui/widgets/MyMenuItemSprite.h"

namespace {

// Runs the login dialog: it fills the name and password boxes from the remembered accounts and
// passes logins and registrations to m_login. HTTP answers go to m_login too, and what they mean
// comes back through the LoginSequenceListener_ methods, which close, replace or keep the dialog.
// m_aUsers is a copy of the stored accounts, reread on entering and after a delete in the
// drop-down. When a login needs a code, verify mode adds a code box and a picture, whose loaders
// wait in m_qPictures until they finish or the dialog is destroyed.
std::string recordText(const char* text, std::size_t size) {
    // The record fields have a fixed size, so the length is bounded in case no zero byte closes
    // the text.
    return std::string(text, strnlen(text, size));
}

std::string toGbk(const std::string& utf8) {
    // The length counts the closing zero byte: a name of 5 bytes passes 6.
    return Charset::convertText(2, utf8.c_str(), static_cast<long>(utf8.size()) + 1);
}

}  // namespace

const eng::Size LoginLayer::kVerifyPictureSize(160, 60);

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

LoginLayer::~LoginLayer() {
    // A picture still loading reports to nobody; its loader then deletes the request itself.
    for (auto& request : m_qPictures) {
        request.first->listener = nullptr;
        // Balances the retain in RefreshVeryfy.
        request.first->release();
    }
}

bool LoginLayer::init() {
    if (!BaseLayer::init()) return false;
    eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("login.plist");
    if (CCMyMenu* menu = GetMenu()) menu->setTouchPriority(getTouchPriority() - 2);

    const eng::Point b = loginui::boardCentre();
    m_pBoard = loginui::addBoard(this, 0);
    loginui::addTopCentred(this, "login_title_login.png", b + eng::Point(0, 260));
    loginui::addCloseButton(this, menu_selector(LoginLayer::onClose), b);

    // The name picture is kept as well, because the arrows and the drop-down are placed from it.
    m_pNameBox = loginui::addField(this, "login_name.png", b + eng::Point(0, 130), kTagNameBox, false, this,
                                   &m_pNamePicture);
    m_pPasswordBox =
        loginui::addField(this, "login_pwd.png", b + eng::Point(0, 30), kTagPasswordBox, true, this);
    if (!m_pNameBox || !m_pPasswordBox) return false;
    m_pNameBox->setTouchPriority(getTouchPriority() - 1);
    m_pPasswordBox->setTouchPriority(getTouchPriority() - 1);

    // The arrows sit over the right end of the name box, so their menu is drawn above the boxes.
    const eng::Point arrowAt = m_pNamePicture->getPosition() + eng::Point(220, 0);
    m_pArrowDown = loginui::addButton(this, "login_arrow_down.png",
                                      menu_selector(LoginLayer::onArrowDownClicked), arrowAt, true);
    m_pArrowUp = loginui::addButton(this, "login_arrow_up.png", menu_selector(LoginLayer::onArrowUpClicked),
                                    arrowAt, true);
    for (MyMenuItemSprite* arrow : {m_pArrowDown, m_pArrowUp}) {
        if (!arrow) return false;
        arrow->setAnchorPoint(eng::Point(1, 1));
        arrow->setPositionY(arrowAt.y - arrow->getContentSize().height / 2);
        arrow->setTag(kTagArrow);
    }
    // The arrows share one place and take turns: down while the list is closed, up while it is
    // open.
    m_pArrowUp->setVisible(false);
    if (CCMyMenu* second = GetMenu2()) reorderChild(second, loginui::kZBox + 1);

    m_pLogin = loginui::addButton(this, "login_btn_login.png", menu_selector(LoginLayer::onLoginClicked),
                                  b + eng::Point(0, -100));
    m_pSplit = loginui::addTopCentred(this, "login_split.png", b + eng::Point(0, -215), 1);
    m_pLostPwd = loginui::addButton(this, "login_btn_pwd.png", menu_selector(LoginLayer::onLostPwdClicked),
                                    b + eng::Point(188, -250));
    m_pRegister =
        loginui::addButton(this, "login_btn_reg.png", menu_selector(LoginLayer::onQuickRegisterClicked),
                           b + eng::Point(-188, -250));
    // A missing button fails init, and create then deletes the dialog, so later code uses these
    // pointers unchecked.
    return m_pLogin && m_pLostPwd && m_pRegister;
}

void LoginLayer::onEnter() {
    BaseLayer::onEnter();
    readAccounts();
    // A name given to ShowVerify goes before the newest account. The password is looked up only
    // now that the accounts have been read.
    if (m_bPresetName) {
        m_pNameBox->setText(m_sPresetName);
        fillPasswordFor(m_sPresetName);
    } else if (m_nUserCount > 0) {
        showNewestAccount();
    }
}

void LoginLayer::readAccounts() {
    m_nUserCount = 0;
    UserData::getUserList(m_nUserCount, m_aUsers);
}

void LoginLayer::showNewestAccount() {
    if (m_nUserCount == 0) {
        m_pNameBox->setText("");
        m_pPasswordBox->setText("");
        return;
    }
    // The first record is taken as the newest account. Its password appears only if it was saved
    // with the account; otherwise the box is cleared.
    const _tagUSERLIST_USER20& newest = m_aUsers[0];
    m_pNameBox->setText(recordText(newest.name, sizeof newest.name));
    m_pPasswordBox->setText(newest.savePassword != 0 ? recordText(newest.password, sizeof newest.password)
                                                     : "");
}

// The result points into m_aUsers, so it must not be kept across readAccounts. Null when no
// account has the name.
const _tagUSERLIST_USER20* LoginLayer::findAccount(const std::string& name) const {
    for (int i = 0; i < m_nUserCount; ++i)
        if (recordText(m_aUsers[i].name, sizeof m_aUsers[i].name) == name) return &m_aUsers[i];
    return nullptr;
}

// A name that is not remembered, or has no saved password, clears the box, so one account's
// password never stays beside another's name.
void LoginLayer::fillPasswordFor(const std::string& name) {
    const _tagUSERLIST_USER20* account = findAccount(name);
    m_pPasswordBox->setText(
        account && account->savePassword != 0 ? recordText(account->password, sizeof account->password) : "");
}

void LoginLayer::setTouchPriority(int priority) {
    BaseLayer::setTouchPriority(priority);
    // The code box is null until verify mode is first entered, so missing boxes are skipped.
    for (eng::EditBox* box : {m_pNameBox, m_pPasswordBox, m_pVerifyBox})
        if (box) box->setTouchPriority(priority);
    if (CCMyMenu* second = GetMenu2()) second->setTouchPriority(priority - 1);
}

// Looked up by tag each time and not kept in a field, because the drop-down removes itself after a
// row is chosen.
LoginDownBox* LoginLayer::getDropDown() const {
    return dynamic_cast<LoginDownBox*>(getChildByTag(kTagDropDown));
}

void LoginLayer::closeDropDown() {
    loginui::removeLater(getDropDown());
    m_pArrowDown->setVisible(true);
    m_pArrowUp->setVisible(false);
}

void LoginLayer::placeDropDown(LoginDownBox* box) {
    // Hung under the name box; a layer is placed by its lower-left corner.
    const eng::Size picture = m_pNamePicture->getContentSize();
    // With the picture at y 430 and 80 high, a box 230 high is placed at y 123, so its top is at
    // 353. The top stays 77 below the picture's position however many rows there are.
    box->setPosition(m_pNamePicture->getPosition() +
                     eng::Point(-picture.width / 2, -box->getContentSize().height - picture.height + 3));
}

// Touches that reach the dialog lie outside the drop-down, which takes its own, so they close it.
// A tap on the code picture also asks for a new one.
bool LoginLayer::onTouchBegan(eng::Touch* touch, eng::Event*) {
    if (getDropDown()) closeDropDown();
    if (m_bVerify && m_pVerifyPicture &&
        m_pVerifyPicture->boundingBox().containsPoint(convertTouchToNodeSpace(touch)))
        RefreshVeryfy(nullptr);
    return true;
}

void LoginLayer::onArrowDownClicked(eng::Ref*) {
    m_pArrowDown->setVisible(false);
    m_pArrowUp->setVisible(true);
    // A list still open is taken away first, so that kTagDropDown names one box.
    loginui::removeLater(getDropDown());
    LoginDownBox* box = LoginDownBox::create(this);
    if (!box) return;
    // Ten below the dialog puts the list, its table and its delete buttons ahead of the dialog's
    // own boxes and menus. LoginDownBox passes the value on to its table and cells.
    box->setTouchPriority(getTouchPriority() - 10);
    placeDropDown(box);
    addChild(box, loginui::kZBox + 1, kTagDropDown);
}

void LoginLayer::onArrowUpClicked(eng::Ref*) {
    closeDropDown();
}

void LoginLayer::onDropDownBox(const char* name, bool hasPassword, const char* password) {
    if (name && *name) {
        // Cut to the size of a record's name field, so that it can match a stored name again.
        std::string text(name, strnlen(name, sizeof m_aUsers[0].name));
        m_pNameBox->setText(text);
        // Without a saved password the box is cleared, so the password of the former name does not
        // remain.
        m_pPasswordBox->setText(hasPassword && password ? password : "");
    }
    // The drop-down removes itself after this call, so only the arrows are turned back here.
    m_pArrowUp->setVisible(false);
    m_pArrowDown->setVisible(true);
}

void LoginLayer::onDeleteItem(eng::Size& size) {
    LoginDownBox* box = getDropDown();
    if (!box || !box->isVisible()) return;
    box->setContentSize(size);
    // The position is the lower-left corner, so a lower box has to move up to stay under the name
    // box: from 230 to 145 high, y rises by 85.
    placeDropDown(box);
}

void LoginLayer::onDeleteItemName(const char* name) {
    // Always reread: the return key must not fill the password of a forgotten account.
    readAccounts();
    // Only a deleted name that stands in the box is replaced; other text the player typed stays.
    if (name && m_pNameBox->getText() == name) showNewestAccount();
}

void LoginLayer::editBoxReturn(eng::EditBox* box) {
    // Only the name box refills the password; a return in another box must not overwrite what was
    // typed.
    if (box == m_pNameBox) fillPasswordFor(m_pNameBox->getText());
    if (getDropDown()) closeDropDown();
}

void LoginLayer::onClose(eng::Ref*) {
    ui::audio().playPressEffect();
    CloseLayer();
}

void LoginLayer::onLostPwdClicked(eng::Ref*) {
    ui::audio().playPressEffect();
    ReplaceThisTopLayer(LostPwdLayer::create(m_pListener, m_pNameBox->getText().c_str()), kEntrancePop,
                        nullptr, wantsMask());
}

// Reads neither box: the name and password come with the reply and are shown by SignupFinishLayer.
void LoginLayer::onQuickRegisterClicked(eng::Ref*) {
    MobClickCppHelp::logEvent("event:OneRegister");
    ui::audio().playPressEffect();
    m_login.registerAccount();
    showWaitingProcess(0.2f, 25, nullptr);
}

void LoginLayer::onLoginClicked(eng::Ref*) {
    ui::audio().playPressEffect();
    const std::string name = m_pNameBox->getText();
    const std::string password = m_pPasswordBox->getText();
    const char* message = "";
    // The name is checked first and the password only if the name passes, so the message belongs
    // to the first entry refused. Both checks get the text in two encodings, while the login below
    // sends it unconverted.
    if (!ICore::sharedCore()->checkLoginName(toGbk(name).c_str(), name.c_str(), message) ||
        !ICore::sharedCore()->checkLoginPwd(toGbk(password).c_str(), password.c_str(), message)) {
        Toast::show(message, 2, this);
        return;
    }
    // Outside verify mode the code is sent as an empty string.
    const std::string code = m_bVerify && m_pVerifyBox ? m_pVerifyBox->getText() : "";
    m_login.logIn(name, password, code);
    showWaitingProcess(0.2f, 25, nullptr);
    // Ended in LoginSequenceListener_onReply when the login step is answered.
    MobClickCppHelp::beginEvent("event:Login");
}

void LoginLayer::ShowVerify(const char* name) {
    // Remembered because onEnter would otherwise put the newest account over this name.
    m_bPresetName = true;
    m_sPresetName = name ? name : "";
    m_pNameBox->setText(m_sPresetName);
    fillPasswordFor(m_sPresetName);
    enterVerifyMode();
}

void LoginLayer::enterVerifyMode() {
    m_bVerify = true;
    const eng::Point b = loginui::boardCentre();
    // The code box, its background and the picture are made once; entering verify mode again only
    // asks for a new picture and sets the layout again.
    if (!m_pVerifyBox) {
        m_pVerifyBox = loginui::makeBox(eng::Size(200, 80), 24, kMaxCodeChars, this);
        if (!m_pVerifyBox) return;
        m_pVerifyBox->setFontColor(eng::Color3B(255, 255, 255));
        m_pVerifyBox->setPlaceholderFontColor(eng::Color3B(255, 255, 255));
        m_pVerifyBox->setPlaceHolder(web::text("Veryfy_Input_Tip"));
        m_pVerifyBox->setAnchorPoint(eng::Point(0, 0.5f));
        m_pVerifyBox->setPosition(b + eng::Point(-230, -100));
        m_pVerifyBox->setTouchPriority(getTouchPriority() - 1);
        addChild(m_pVerifyBox, loginui::kZBox, kTagVerifyBox);

        eng::Scale9Sprite* back = eng::Scale9Sprite::createWithSpriteFrameNameOrEmpty("login_item_bg.png");
        back->setContentSize(eng::Size(200, 80));
        back->setAnchorPoint(eng::Point(0, 0.5f));
        back->setPosition(m_pVerifyBox->getPosition() + eng::Point(-10, 0));
        addChild(back, loginui::kZBox - 1);

        m_pVerifyPicture = eng::Sprite::create();
        m_pVerifyPicture->setAnchorPoint(eng::Point(0, 0.5f));
        m_pVerifyPicture->setPosition(m_pVerifyBox->getPosition() + eng::Point(250, 0));
        // At this scale the 160 x 60 picture covers 248 x 93. Its left edge is 20 right of the
        // board's centre (-230 + 250), so it ends at 268.
        m_pVerifyPicture->setScale(1.55f);
        // The sprite is still empty, so it needs a size of its own for the tap test in
        // onTouchBegan.
        m_pVerifyPicture->setContentSize(kVerifyPictureSize);
        addChild(m_pVerifyPicture, loginui::kZBox);
    }
    RefreshVeryfy(nullptr);
    // The code row takes the button's former place at -100, so the button moves 40 down and the
    // split line gives way.
    m_pLogin->setPosition(b + eng::Point(0, -140));
    m_pSplit->setVisible(false);
}

void LoginLayer::RefreshVeryfy(eng::Ref*) {
    if (!m_pVerifyPicture) return;
    showWaitingProcess(1.0f, 25, nullptr);
    // The code of the old picture is void once a new one is asked for.
    m_pVerifyPicture->removeAllChildrenWithCleanup(true);

    auto* request = new ImageStruct();
    // Each picture is kept under the same file name, so without this an older code could be shown
    // from the kept file.
    request->forceDownload = true;
    request->url = account::verifyPictureUrl(m_pNameBox->getText());
    request->target = m_pVerifyPicture;
    const std::string common = ICore::sharedCore()->getCommonFilePath();
    // Without a folder, directory and fileName stay unset; the login can still go on, as the
    // picture is loaded either way.
    if (common.empty()) {
        eng::log("login: no shared folder; the code picture is shown without being kept");
    } else {
        const std::string folder = common + "/temp";
        if (eng::FileUtils::getInstance().createDirectory(folder)) {
            request->directory = folder;
            request->fileName = kVerifyFile;
        } else {
            eng::log("login: cannot create %s; the code picture is shown without being kept", folder.c_str());
        }
    }
    ImageLoader* loader = ImageLoader::createImageLoader(this);
    loader->retain();
    // Queued before loading starts, so that a loader which finishes inside loadImage already has
    // its entry. The queue holds the reference taken above.
    m_qPictures.emplace_back(loader, request);
    loader->loadImage(request);
}

void LoginLayer::onImageLoaderComplete() {
    hideWaitingProcess(false);
    fitVerifyPicture();
    if (m_qPictures.empty()) return;
    std::pair<ImageLoader*, ImageStruct*> done = m_qPictures.front();
    m_qPictures.pop_front();
    // A finished request is deleted here, while one still loading when the dialog goes is left to
    // its loader.
    delete done.second;
    done.first->release();
}

void LoginLayer::fitVerifyPicture() {
    // The loader sizes the sprite to the picture's points (160 x 60 pixels are 240 x 90 points at
    // the phone's content scale); the code belongs in the 160 x 60 box, which at 1.55 stays on the board.
    if (!m_pVerifyPicture) return;
    for (eng::Node* picture : m_pVerifyPicture->getChildren()) {
        const eng::Size size = picture->getContentSize();
        // The test avoids a division by zero for an empty picture. One of 240 x 90 scales by
        // 160/240 and 60/90, about 0.67 each way.
        if (size.width > 0 && size.height > 0)
            picture->setScale(kVerifyPictureSize.width / size.width, kVerifyPictureSize.height / size.height);
    }
    // Set back so that the tap area fits what is drawn: at 1.55, a size of 240 x 90 would take
    // taps over 372 x 139.5.
    m_pVerifyPicture->setContentSize(kVerifyPictureSize);
}

// A dialog without a parent or already closing counts as gone, so a late reply must not touch its
// widgets or open another layer.
bool LoginLayer::isGone(const char* what) const {
    if (getParent() && !isClosing()) return false;
    eng::log("login: the %s reply came after the dialog closed; it changes nothing", what);
    return true;
}

void LoginLayer::toast(const char* key) {
    Toast::show(web::text(key).c_str(), 2, this);
}

// This and the next two methods only pass the HTTP answer on; m_login reads it and reports through
// the LoginSequenceListener_ methods.
void LoginLayer::loginCompleted(eng::HttpClient*, eng::HttpResponse* response) {
    m_login.loginAnswered(response);
}

void LoginLayer::enterGameCompleted(eng::HttpClient*, eng::HttpResponse* response) {
    m_login.enterGameAnswered(response);
}

void LoginLayer::quickRegisterCompleted(eng::HttpClient*, eng::HttpResponse* response) {
    m_login.registrationAnswered(response);
}

bool LoginLayer::LoginSequenceListener_onReply(account::LoginStep step) {
    const bool login = step == account::LoginStep::kLogin;
    // Ended before the test below, so the timed event is closed even if the dialog is gone.
    if (login) MobClickCppHelp::endEvent("event:Login");
    if (isGone(login                                       ? "login"
               : step == account::LoginStep::kRegistration ? "registration"
                                                           : "enter-the-game"))
        return false;
    hideWaitingProcess(false);
    return true;
}

void LoginLayer::LoginSequenceListener_onFailed(account::LoginStep step, int result,
                                                const std::string& message) {
    const char* key = step == account::LoginStep::kRegistration ? "Register_Failure" : "Login_Failure";
    const web::Answer answer = web::answerOf(result, message, key);
    // A failed request gets a short toast and a refusal a dialog with its text; other outcomes
    // show nothing here.
    if (answer.outcome == web::Outcome::kFailed) toast(key);
    if (answer.outcome != web::Outcome::kRefused) return;
    // Only a login can ask for a code. The code row is put up before the message, so it is ready
    // when the player closes that.
    if (step == account::LoginStep::kLogin && result == web::kResultCodeNeeded) enterVerifyMode();
    showInfoDialog("%s", answer.text.c_str());
}

void LoginLayer::LoginSequenceListener_onEnteringGame() {
    // onReply hid the waiting sign of the login, so the second step puts up its own.
    showWaitingProcess(0.2f, 15, nullptr);
}

void LoginLayer::LoginSequenceListener_onRegistered(const account::AccountReply& reply) {
    ReplaceThisTopLayer(SignupFinishLayer::create(SignupFinishLayer::kTypeRegistered, m_pListener,
                                                  reply.AccountName.c_str(), reply.Pwd.c_str()),
                        kEntrancePop, nullptr, wantsMask());
}

void LoginLayer::LoginSequenceListener_onLoggedIn() {
    // Copied first, because closing may destroy this dialog and its fields with it. The listener
    // is told last, when the dialog is out of its way.
    LoginListener* listener = m_pListener;
    CloseLayer();
    if (listener) listener->onLogin_Success();
}
