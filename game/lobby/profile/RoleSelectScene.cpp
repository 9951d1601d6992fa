// The portrait carousel scene.
#include "game/lobby/profile/RoleSelectScene.h"

#include <cmath>
#include <cstdlib>

#include "engine/base/Value.h"
#include "engine/director/Director.h"
#include "engine/director/Transition.h"
#include "engine/input/Touch.h"
#include "engine/render/TextureCache.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/services/NotificationCenter.h"
#include "game/lobby/MainScene.h"
#include "game/platform/Charset.h"
#include "game/platform/ICore.h"
#include "game/platform/JniUtils.h"
#include "game/platform/StringUtils.h"
#include "game/session/Global.h"
#include "game/session/HttpCallBackInfo.h"
#include "game/session/UserManage.h"
#include "game/ui/Toast.h"
#include "game/ui/UiAudio.h"
#include "game/ui/widgets/MyMenuItemSprite.h"
#include "game/ui/widgets/VisibleRect.h"

namespace {

// Shows eight role cards on a ring and lets the player pick the one in front, either with a
// nickname as a first role or in place of the present one. init fixes the mode from the avatar id,
// builds the matching buttons and starts the frame updates. Touches and arrows only put a turn
// into the shared ring state; update works it off and places the cards through bind. A confirmed
// choice goes out as a request, and its answer writes the user data and leads back to the hall.
const char* const kSheet = "role_slt.plist";
const char* const kTexture = "role_slt.pvr.ccz";
constexpr float kWaitDelay = 1;
constexpr float kWaitTimeout = 25;
constexpr float kToastSeconds = 1;

eng::Sprite* frameSprite(const std::string& name) {
    // The callers use the result unchecked, so this must answer a sprite even for a name without a
    // frame.
    return eng::Sprite::createWithSpriteFrameNameOrEmpty(name);
}

int avatarId() {
    // 0 stands for a player without a role. It is read afresh on each call, so it changes once an
    // answer has stored the new role.
    return Global::instance()->UserInfo->AvatarID;
}

void toHall(bool fromRight) {
    eng::Scene* hall = MainScene::scene(false);
    if (!hall) return;
    eng::Scene* slide =
        fromRight
            ? static_cast<eng::Scene*>(eng::TransitionSlideInR::create(RoleSelectScene::kStepSeconds, hall))
            : static_cast<eng::Scene*>(eng::TransitionSlideInL::create(RoleSelectScene::kStepSeconds, hall));
    eng::Director::getInstance()->replaceScene(slide ? slide : hall);
}

}  // namespace

RoleItem* RoleItem::create(int roleId) {
    auto* item = new RoleItem();
    if (!item->init(roleId)) {
        delete item;
        return nullptr;
    }
    // The item is handed out autoreleased, so the caller has to add it to a parent to keep it.
    item->autorelease();
    return item;
}

bool RoleItem::init(int roleId) {
    if (!eng::Sprite::init()) return false;
    m_nRoleID = roleId;
    eng::Sprite* card = frameSprite("role_slt_itembg.png");
    card->setAnchorPoint(eng::Point(0, 0));
    addChild(card);
    const eng::Size size = card->getContentSize();
    setContentSize(size);
    eng::Sprite* portrait = frameSprite("role_" + std::to_string(roleId) + ".png");
    portrait->setPosition(eng::Point(size.width / 2, size.height / 2));
    addChild(portrait);
    // 34 and 30 are twice the insets 17 and 15, so the card's rim stays clear.
    m_pOverlay = eng::LayerColor::create(eng::Color4B(8, 8, 8, 0), size.width - 34, size.height - 30);
    if (!m_pOverlay) return false;
    m_pOverlay->setPosition(eng::Point(17, 15));
    // Order 2 puts the overlay over portrait and name, though the name is added later, so both
    // darken with it.
    addChild(m_pOverlay, 2);
    eng::Sprite* name = frameSprite("role_" + std::to_string(roleId) + "_name.png");
    name->setAnchorPoint(eng::Point(0.5f, 0));
    name->setPosition(eng::Point(size.width / 2, 28));
    addChild(name);
    return true;
}

void RoleItem::setOpacity(int opacity) {
    // Sets the darkness of the overlay, not the sprite's own opacity. The value is clamped because
    // one outside 0..255 would wrap in the unsigned char.
    if (m_pOverlay)
        m_pOverlay->setOpacity(static_cast<unsigned char>(opacity < 0 ? 0 : opacity > 255 ? 255 : opacity));
}

eng::Scene* RoleSelectScene::scene() {
    return InScene(create());
}

RoleSelectScene* RoleSelectScene::create() {
    auto* layer = new RoleSelectScene();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

RoleSelectScene::~RoleSelectScene() {
    eng::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(kSheet);
    eng::TextureCache* textures = eng::Director::getInstance()->getTextureCache();
    if (eng::Texture2D* texture = textures ? textures->textureForKey(kTexture) : nullptr)
        textures->removeTexture(texture);
}

bool RoleSelectScene::init() {
    if (!BaseScene::init()) return false;
    // A scene left while turning must not start the next one turning.
    rolering::resetRing();
    // The sheet has to be in before the first frameSprite call below.
    eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kSheet);
    const eng::Rect visible = VisibleRect::getVisibleRect();
    m_fCx = VisibleRect::center().x;
    // The front card stands 40 above this centre and its zone reaches 261 higher, so the zone ends
    // 311 - 40 - 261 = 10 below the visible top.
    m_fCy = visible.getMaxY() - 311;
    // Title, buttons and observers follow this flag, which keeps its value even after the avatar
    // id has changed.
    m_bCreate = avatarId() == 0;

    eng::Sprite* back = eng::Sprite::create("bg.jpg");
    if (back) {
        back->setPosition(VisibleRect::center());
        addChild(back, -2);
    }
    CardDrop(this, "");

    eng::Sprite* title = frameSprite(m_bCreate ? "role_slt_title0.png" : "role_slt_title1.png");
    title->setAnchorPoint(eng::Point(0, 1));
    title->setPosition(VisibleRect::leftTop() + eng::Point(30, -30));
    addChild(title, 1, kTagTitle);
    eng::Sprite* halo = frameSprite("role_slt_light.png");
    halo->setAnchorPoint(eng::Point(0.5f, 1));
    halo->setPosition(eng::Point(m_fCx, m_fCy - 261 + 82));
    addChild(halo);

    for (int i = 0; i < rolering::kItems; ++i) {
        RoleItem* item = RoleItem::create(rolering::roleOfItem(i, avatarId()));
        if (!item) return false;
        // The tags have to start at rolering::kFirstItemTag, since getCurrRomeID looks for the tag
        // frontTag gives.
        addChild(item, 1, kTagItemFirst + i);
    }
    // The cards must be placed before placeStar reads the front one's position.
    bind(0);
    // The zones are screen places at turn 0, in the order of tags 2004 down to 2000.
    for (int k = 0; k < 5; ++k) m_zones[k] = rolering::zoneOf(rolering::place(4 - k, 0, m_fCx, m_fCy));

    m_pStar = frameSprite("role_slt_star.png");
    // bind uses a card's y as its order, so 600 must stay above m_fCy + 40 for the star to cover
    // the front card.
    addChild(m_pStar, 600, kTagStar);
    placeStar();

    const float arrowY = m_fCy;
    // The picture points right: the left arrow is its mirror.
    if (eng::MenuItem* left =
            addButton("all_table_arrow.png", menu_selector(RoleSelectScene::onArrowLeftClicked),
                      eng::Point(visible.getMinX() + 80, arrowY), eng::Point(0.5f, 0.5f), kTagArrowLeft))
        left->setScaleX(-1);
    addButton("all_table_arrow.png", menu_selector(RoleSelectScene::onArrowRightClicked),
              eng::Point(visible.getMaxX() - 80, arrowY), eng::Point(0.5f, 0.5f), kTagArrowRight);

    const float below = m_fCy - 261;
    if (m_bCreate) {
        eng::Sprite* frame = frameSprite("role_slt_textedit.png");
        frame->setAnchorPoint(eng::Point(0.5f, 1));
        frame->setPosition(eng::Point(m_fCx, below + 30));
        addChild(frame, 2);
        m_pNameBox = eng::EditBox::create(
            eng::Size(246, 52),
            eng::Scale9Sprite::createWithSpriteFrameNameOrEmpty("role_slt_textedit_bg.png"));
        if (!m_pNameBox) return false;
        m_pNameBox->setFont("Arial", 30);
        m_pNameBox->setFontColor(eng::Color3B(255, 255, 255));
        m_pNameBox->setPlaceHolder(StringUtils::getStringByKey("NickName_Input_Tip"));
        m_pNameBox->setPlaceholderFontColor(eng::Color3B(255, 255, 255));
        m_pNameBox->setMaxLength(16);
        m_pNameBox->setInputMode(eng::EditBoxInputMode::SingleLine);
        m_pNameBox->setReturnType(eng::KeyboardReturnType::Done);
        m_pNameBox->setDelegate(this);
        m_pNameBox->setAnchorPoint(eng::Point(0.5f, 1));
        m_pNameBox->setPosition(eng::Point(m_fCx + 5, below + 33));
        m_pNameBox->setTouchPriority(getTouchPriority());
        addChild(m_pNameBox, 3, kTagNameBox);
        const eng::Rect box = frame->boundingBox();
        eng::Sprite* tip = frameSprite("role_slt_name_tip.png");
        tip->setAnchorPoint(eng::Point(1, 1));
        tip->setPosition(eng::Point(box.getMinX(), box.getMaxY() - 5));
        addChild(tip, 2);
        eng::MenuItem* change =
            addButton("role_slt_change_0.png", menu_selector(RoleSelectScene::onChangeClicked),
                      eng::Point(box.getMaxX(), box.getMaxY() + 1), eng::Point(0, 1), kTagChange);
        // The start button hangs from the change button, or from the frame's top when that button
        // could not be made.
        const float changeY = change ? change->getPositionY() : box.getMaxY();
        addButton("role_slt_startgame_0.png", menu_selector(RoleSelectScene::onStartClicked),
                  eng::Point(m_fCx, changeY - 75), eng::Point(0.5f, 1), kTagStart);
    } else {
        addButton("all_cancel_0.png", menu_selector(RoleSelectScene::onCancelClicked),
                  eng::Point(m_fCx - 200, below - 20), eng::Point(0.5f, 1), kTagCancel);
        addButton("all_sure_0.png", menu_selector(RoleSelectScene::onOKClicked),
                  eng::Point(m_fCx + 200, below - 20), eng::Point(0.5f, 1), kTagConfirm);
    }
    scheduleUpdate();
    return true;
}

void RoleSelectScene::onEnter() {
    BaseScene::onEnter(0);
    eng::NotificationCenter& nc = eng::NotificationCenter::getInstance();
    if (!m_bCreate) {
        nc.addObserver(this, &RoleSelectScene::updateRoleCallback, "RoleSelectScene::updateRoleCallback");
        return;
    }
    nc.addObserver(this, &RoleSelectScene::getRandomNickNameCallback,
                   "RoleSelectScene::getRandomNickNameCallback");
    nc.addObserver(this, &RoleSelectScene::createRoleNickNameCallback,
                   "RoleSelectScene::createRoleNickNameCallback");
    // Asked after the observers are in, so the answer finds its callback.
    UserManage::instance()->getRandomNickName(getCurrRomeID());
}

void RoleSelectScene::onExit() {
    // An answer that comes after this no longer reaches the scene.
    eng::NotificationCenter::getInstance().removeAllObservers(this);
    BaseScene::onExit();
}

RoleItem* RoleSelectScene::getItem(int tag) const {
    return dynamic_cast<RoleItem*>(getChildByTag(tag));
}

void RoleSelectScene::bind(int part) {
    for (int i = 0; i < rolering::kItems; ++i) {
        RoleItem* item = getItem(kTagItemFirst + i);
        if (!item) continue;
        const rolering::Placement p = rolering::place(i, part, m_fCx, m_fCy);
        item->setPosition(eng::Point(p.x, p.y));
        item->setScale(p.scale);
        item->setOpacity(p.opacity);
        // The nearer card has the larger y and so the higher order, and covers those behind.
        reorderChild(item, p.z);
    }
}

int RoleSelectScene::getCurrRomeID() {
    // Meant for a ring at rest; during a turn frontTag cuts off the begun step, so turn 100 counts
    // as 72. Without a card the role is 0.
    RoleItem* front = getItem(rolering::frontTag(rolering::ring().movePart));
    return front ? front->GetRoleID() : 0;
}

int RoleSelectScene::getMoveCount(eng::Point p) const {
    return rolering::tapTurn(m_zones, p.x, p.y);
}

void RoleSelectScene::placeStar() {
    // Item 2 is in front at turn 0 with scale 1, so its plain size leads to its upper left corner.
    // The star stays there, as the card in front after a later turn takes the same place.
    RoleItem* front = getItem(kTagItemFirst + 2);
    if (!m_pStar || !front) return;
    const eng::Size size = front->getContentSize();
    m_pStar->setPosition(front->getPosition() + eng::Point(26 - size.width / 2, size.height / 2 - 24));
}

void RoleSelectScene::BTN_EnableOKCancel(bool enabled) {
    for (int tag : {kTagCancel, kTagConfirm})
        if (eng::MenuItem* item = MenuItem(tag)) item->setEnabled(enabled);
}

void RoleSelectScene::update(float) {
    // Counts on every frame; onTouchBegan sets it to 0, so at the end of a touch it tells swipe
    // how long the finger was down.
    ++m_nFrames;
    rolering::RingState& state = rolering::ring();
    if (state.moveCount != 0) {
        if (m_pStar) m_pStar->setVisible(false);
        // Set on each moving frame but used once, on the first frame at rest: 72 units at speed 6
        // take 12 frames, and the 13th asks for a name for the new front role. Further arrow
        // presses just put the question off.
        m_bAskAtRest = m_bCreate && avatarId() == 0;
        rolering::stepRing(state);
        bind(state.movePart);
        // On the last moving frame the count is already 0, so the buttons come back right away.
        if (!m_bCreate) BTN_EnableOKCancel(state.moveCount == 0);
        return;
    }
    if (m_bAskAtRest) {
        m_bAskAtRest = false;
        UserManage::instance()->getRandomNickName(getCurrRomeID());
    }
    if (m_pStar) m_pStar->setVisible(true);
}

bool RoleSelectScene::onTouchBegan(eng::Touch* touch, eng::Event*) {
    // A touch that begins during a turn is ignored up to its end, even if the ring stops
    // meanwhile.
    m_bTouchIgnored = rolering::ring().moveCount != 0;
    if (m_bTouchIgnored) return true;
    m_nFrames = 0;
    m_tStart = touch->getLocation();
    return true;
}

void RoleSelectScene::onTouchEnded(eng::Touch* touch, eng::Event*) {
    rolering::RingState& state = rolering::ring();
    // An arrow may have started a turn since the touch began, and that must not be overwritten.
    if (m_bTouchIgnored || state.moveCount != 0) return;
    const float dx = touch->getLocation().x - m_tStart.x;
    // An earlier flick may have left 8 or 12 here.
    state.moveItem = rolering::kRestSpeed;
    if (std::fabs(dx) > rolering::kTapDistance) {
        const rolering::Turn turn = rolering::swipe(dx, m_nFrames);
        if (turn.count == 0) return;
        state.forward = turn.forward;
        state.moveItem = turn.perFrame;
        state.moveCount = turn.count;
        return;
    }
    // A tap counts where it began. The card left of the front gives -72, which becomes 72 units
    // backwards.
    const int t = getMoveCount(m_tStart);
    if (t == 0) return;
    state.forward = t > 0;
    state.moveCount = std::abs(t);
}

void RoleSelectScene::onArrowLeftClicked(eng::Ref*) {
    ui::audio().playPressEffect();
    rolering::arrow(rolering::ring(), false);
}

void RoleSelectScene::onArrowRightClicked(eng::Ref*) {
    ui::audio().playPressEffect();
    rolering::arrow(rolering::ring(), true);
}

void RoleSelectScene::getRandomNickNameCallback(eng::Ref* object) {
    // Once a role is stored, a late random name must not replace the chosen one.
    if (avatarId() != 0) return;
    // Cleared even when the answer holds no name, or onChangeClicked would stay blocked.
    m_bRandomAsked = false;
    auto* name = dynamic_cast<eng::String*>(object);
    if (name && m_pNameBox) m_pNameBox->setText(name->getString());
}

void RoleSelectScene::onChangeClicked(eng::Ref*) {
    ui::audio().playPressEffect();
    // One request at a time: presses are dropped until the answer has come.
    if (m_bRandomAsked) return;
    m_bRandomAsked = true;
    UserManage::instance()->getRandomNickName(getCurrRomeID());
}

void RoleSelectScene::onStartClicked(eng::Ref*) {
    ui::audio().playPressEffect();
    if (!m_pNameBox) return;
    const std::string name = m_pNameBox->getText();
    const std::string gbk = Charset::convertText(2, name.c_str(), static_cast<long>(name.size()) + 1);
    const char* message = "";
    if (!ICore::sharedCore()->checkNickName(gbk.c_str(), name.c_str(), message)) {
        showInfoDialog("%s", message);
        return;
    }
    // Nothing is stored yet; the answer's callback reads role and name from the scene again.
    UserManage::instance()->createRoleNickName(getCurrRomeID(), name);
    showWaitingProcess(kWaitDelay, kWaitTimeout, nullptr);
}

void RoleSelectScene::createRoleNickNameCallback(eng::Ref* object) {
    hideWaitingProcess(false);
    auto* info = dynamic_cast<HttpCallBackInfo*>(object);
    if (!info) return;
    if (!info->success) {
        showInfoDialog("%s", info->message);
        return;
    }
    ::UserInfo* user = Global::instance()->UserInfo.get();
    // Both fields are written before toHall creates the hall scene. A failure above leaves the
    // carousel open for another try.
    user->AvatarID = getCurrRomeID();
    if (m_pNameBox) user->NickName = m_pNameBox->getText();
    toHall(true);
}

void RoleSelectScene::onOKClicked(eng::Ref*) {
    ui::audio().playPressEffect();
    const int role = getCurrRomeID();
    if (role == avatarId()) {
        showInfoDialog("%s", kSameRole);
        return;
    }
    UserManage::instance()->updateRoleID(role);
    // Off while the request runs, against a second one; a failed answer, a timeout or a network
    // failure can turn them on again.
    BTN_EnableOKCancel(false);
    showWaitingProcess(kWaitDelay, kWaitTimeout, nullptr);
}

void RoleSelectScene::updateRoleCallback(eng::Ref* object) {
    hideWaitingProcess(false);
    auto* info = dynamic_cast<HttpCallBackInfo*>(object);
    if (!info) return;
    Toast::show(info->message, kToastSeconds, this);
    if (!info->success) {
        BTN_EnableOKCancel(true);
        return;
    }
    Global::instance()->UserInfo->AvatarID = getCurrRomeID();
    // The toast belongs to this scene, so the hall waits kReturnDelay seconds before replacing it.
    scheduleOnce(schedule_selector(RoleSelectScene::ReturnToMainScene), kReturnDelay);
}

void RoleSelectScene::waitingTimeout() {
    BaseScene::waitingTimeout();
    // With the ring still turning the buttons stay off, and update turns them on when it stops.
    if (!m_bCreate) BTN_EnableOKCancel(rolering::ring().moveCount == 0);
}

void RoleSelectScene::checkNetworkFailureCallback(eng::Ref* object) {
    BaseScene::checkNetworkFailureCallback(object);
    if (!m_bCreate) BTN_EnableOKCancel(rolering::ring().moveCount == 0);
}

void RoleSelectScene::ReturnToMainScene(float) {
    toHall(false);
}

void RoleSelectScene::onCancelClicked(eng::Ref*) {
    ui::audio().playPressEffect();
    baseKeyBackClicked();
}

bool RoleSelectScene::baseKeyBackClicked() {
    // A player without a role is not let into the hall and gets the exit tip instead.
    if (avatarId() != 0)
        toHall(false);
    else
        JniUtils_exitTip(1);
    return false;
}
