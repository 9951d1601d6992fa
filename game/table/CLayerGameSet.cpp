// The table's top menu, its give-up and auto-play buttons, and the auto-play overlay.
#include "game/table/CLayerGameSet.h"

#include <string>

#include "engine/scene/Sprite.h"
#include "engine/text/LabelTTF.h"
#include "game/ui/IGame.h"
#include "game/ui/UiAudio.h"
#include "game/ui/widgets/VisibleRect.h"

namespace {

// Builds the table's top menu and the overlay shown during auto-play. Leave, give-up and auto-play
// report to the target handed to create, while the settings button is answered by the layer
// itself. Give-up and auto-play share the middle of the bar and both start hidden and disabled, so
// the table has to bring up the one it wants through the BTN_ methods. The give-up count travels
// through SetGiveUpCount to the button's badge. The overlay has no buttons and closes at the first
// touch.
eng::Sprite* frame(const char* name) {
    return eng::Sprite::createWithSpriteFrameNameOrEmpty(name);
}

}  // namespace

CMenuGiveUp* CMenuGiveUp::create(eng::Ref* target, eng::SEL_MenuHandler selector) {
    CMenuGiveUp* item = new CMenuGiveUp();
    if (!item->init(target, selector)) {
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

bool CMenuGiveUp::init(eng::Ref* target, eng::SEL_MenuHandler selector) {
    if (!MyMenuItemSprite::init(frame("g_game_btn_give_up0.png"), nullptr, frame("g_game_btn_give_up1.png"),
                                target, selector, nullptr))
        return false;
    m_pTitle = frame("g_game_give_up_title.png");
    m_pTitle->setAnchorPoint(eng::Point(0.5f, 0.5f));
    m_pTitle->setPosition(getContentSize().width - 20, 20);
    addChild(m_pTitle);
    m_pCount = eng::LabelTTF::create("0", "Arial", 24);
    // Sits on the title's own point and is added after it, so the number is drawn over the badge.
    m_pCount->setPosition(m_pTitle->getPosition());
    addChild(m_pCount);
    // Comes last because it uses both the title and the label, and hides them until there is a
    // count to show.
    UpdateGiveUpCount(0);
    return true;
}

// Uses both children unchecked, so it needs a successful init first. The text is set even while
// hidden, which keeps an old number from showing when the badge returns.
void CMenuGiveUp::UpdateGiveUpCount(int count) {
    m_pCount->setString(std::to_string(count));
    m_pTitle->setVisible(count >= 1);
    m_pCount->setVisible(count >= 1);
}

CLayerGameSet* CLayerGameSet::create(eng::Ref* target, eng::SEL_MenuHandler leave,
                                     eng::SEL_MenuHandler giveUp, eng::SEL_MenuHandler computer) {
    CLayerGameSet* layer = new CLayerGameSet();
    if (!layer->init(target, leave, giveUp, computer)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool CLayerGameSet::init(eng::Ref* target, eng::SEL_MenuHandler leave, eng::SEL_MenuHandler giveUp,
                         eng::SEL_MenuHandler computer) {
    if (!CMenuLayer::init()) return false;
    eng::Sprite* back = frame("g_game_layer_top_bg.png");
    back->setAnchorPoint(eng::Point(0, 0));
    addChild(back);
    setContentSize(back->getContentSize());
    const float w = back->getContentSize().width, y = 50;
    MyMenuItemSprite* leaveBtn =
        MyMenuItemSprite::create(frame("g_game_btn_leave.png"), nullptr, nullptr, target, leave);
    leaveBtn->setPosition(80, y);
    // Leave and settings carry the tag -1 because nothing here looks them up again; the two middle
    // buttons need real tags.
    AddMenuItem(leaveBtn, 0, -1);
    eng::Sprite* line = frame("g_game_layer_top_line.png");
    line->setPosition(150, y);
    addChild(line);
    CMenuGiveUp* give = CMenuGiveUp::create(target, giveUp);
    CMenuComputer* auto_ = CMenuComputer::create(target, computer);
    // Without either middle button init fails, and create deletes the half-built layer and returns
    // null.
    if (!give || !auto_) return false;
    give->setPosition(w / 2, y);
    AddMenuItem(give, 0, kTagGiveUp);
    auto_->setPosition(w / 2, y);
    AddMenuItem(auto_, 0, kTagComputer);
    eng::Sprite* line2 = frame("g_game_layer_top_line.png");
    line2->setPosition(w - 150, y);
    addChild(line2);
    MyMenuItemSprite* set = MyMenuItemSprite::create(frame("g_game_btn_set.png"), nullptr, nullptr, this,
                                                     menu_selector(CLayerGameSet::OnBtnGameSet));
    set->setPosition(w - 80, y);
    AddMenuItem(set, 0, -1);
    // These three calls find the buttons by tag and do nothing when there is none, so they must
    // follow the AddMenuItem calls.
    BTN_EnableComputer(false, false);
    BTN_EnableGiveUp(false, false);
    SetGiveUpCount(0);
    return true;
}

// The two flags are independent: true with false shows the button but makes it refuse taps.
void CLayerGameSet::BTN_EnableComputer(bool visible, bool enabled) {
    if (eng::MenuItem* item = MenuItem(kTagComputer)) {
        item->setVisible(visible);
        item->setEnabled(enabled);
    }
}

void CLayerGameSet::BTN_EnableGiveUp(bool visible, bool enabled) {
    if (eng::MenuItem* item = MenuItem(kTagGiveUp)) {
        item->setVisible(visible);
        item->setEnabled(enabled);
    }
}

void CLayerGameSet::SetGiveUpCount(int n) {
    CMenuGiveUp* give = dynamic_cast<CMenuGiveUp*>(MenuItem(kTagGiveUp));
    if (!give) return;
    give->UpdateGiveUpCount(n);
    // This only ever disables. Going from 0 to 2 brings the badge back but leaves the button
    // disabled until BTN_EnableGiveUp is called.
    if (n <= 0) give->setEnabled(false);
}

void CLayerGameSet::OnBtnGameSet(eng::Ref* sender) {
    // A null sender opens the settings without the press sound.
    if (sender) ui::audio().playPressEffect();
    CTopLayer* parent = dynamic_cast<CTopLayer*>(getParent());
    IGameDelegate* factory = IGame::get()->m_pGameDelegate;
    // The settings need a CTopLayer as direct parent to be shown on; under another parent, or
    // before the delegate is set, the press has no further effect.
    if (!parent || !factory) return;
    parent->AddTopLayer(factory->getSettingLayer(FROM_TYPE_GAME_ROOM), 1, nullptr, true);
}

CLayerComputer* CLayerComputer::create() {
    CLayerComputer* layer = new CLayerComputer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool CLayerComputer::init() {
    if (!BaseLayer::init()) return false;
    // Robot and title share this point and a bottom-centre anchor; the title is added second and
    // so lies in front.
    const eng::Point at = VisibleRect::rightBottom() + eng::Point(-200, 90);
    eng::Sprite* robot = frame("g_game_computer.png");
    robot->setAnchorPoint(eng::Point(0.5f, 0));
    robot->setPosition(at);
    addChild(robot);
    eng::Sprite* title = frame("g_game_computer_title.png");
    title->setAnchorPoint(eng::Point(0.5f, 0));
    title->setPosition(at);
    addChild(title);
    return true;
}

bool CLayerComputer::onTouchBegan(eng::Touch*, eng::Event*) {
    // Closes at the press, not the release. No member is used afterwards, so the method does not
    // depend on the layer outliving the call.
    CloseLayer();
    return true;
}
