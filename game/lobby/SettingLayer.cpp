// The settings dialog.
#include "game/lobby/SettingLayer.h"

#include "engine/director/Director.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"
#include "engine/services/UserDefault.h"
#include "game/lobby/MainScene.h"
#include "game/platform/AudioEngine.h"
#include "game/session/Global.h"
#include "game/session/UserMail.h"
#include "game/ui/UiAudio.h"
#include "game/ui/widgets/ControlWidgets.h"
#include "game/ui/widgets/MyMenuItemSprite.h"
#include "game/ui/widgets/VisibleRect.h"

namespace {
// The callers below use the result at once without a null check, so whatever replaces this must
// also give a sprite for a name no sheet has.
eng::Sprite* frame(const char* name) {
    return eng::Sprite::createWithSpriteFrameNameOrEmpty(name);
}
}  // namespace

SettingLayer::SettingLayer(enFROM_TYPE from) : m_pAudio(AudioEngine::shareAudioEngine()), m_eFrom(from) {}

SettingLayer::~SettingLayer() {
    eng::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile("set.plist");
}

// Until autorelease the layer belongs to this function, which is why a failed init deletes it
// here. Afterwards the caller must add it to a parent or retain it, or it is freed by the pool.
SettingLayer* SettingLayer::create(enFROM_TYPE from) {
    auto* layer = new SettingLayer(from);
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool SettingLayer::init() {
    // Loaded before any of its frames is looked up by name. The destructor removes the sheet
    // again, also when init fails, since create then deletes the layer.
    eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("set.plist");
    if (!CDlgBaseDialog::init(1, false, "set_title.png")) return false;
    const eng::Point m = VisibleRect::center();

    eng::Sprite* music = frame("set_backmusic.png");
    music->setAnchorPoint(eng::Point(0, 1));
    music->setPosition(m + eng::Point(-330, 120));
    addChild(music, 2);
    eng::Sprite* effects = frame("set_gamemusic.png");
    effects->setAnchorPoint(eng::Point(0, 1));
    effects->setPosition(music->getPosition() + eng::Point(0, -100));
    addChild(effects, 2);

    // The three arrays run in parallel, so the order music, effects must be the same in each. For
    // i = 1 the slider goes to the effects caption at (-330, 20) from the centre, plus (160, 10),
    // which is (-170, 30).
    CustomSlider** slots[] = {&m_pMusic, &m_pEffects};
    eng::Sprite* captions[] = {music, effects};
    const int tags[] = {kTagMusic, kTagEffects};
    for (int i = 0; i < 2; ++i) {
        CustomSlider* slider =
            CustomSlider::create(frame("set_proceback.png"), frame("set_proce.png"), frame("set_drag_0.png"));
        if (!slider) return false;
        slider->setAnchorPoint(eng::Point(0, 1));
        // The range 0 to 1 is that of the stored volumes, which go to the slider and the player
        // without scaling.
        slider->setMinimumValue(0);
        slider->setMaximumValue(1);
        slider->setPosition(captions[i]->getPosition() + eng::Point(160, 10));
        slider->addTargetWithActionForControlEvents(this, cccontrol_selector(SettingLayer::valueChanged),
                                                    eng::kControlEventValueChanged);
        slider->setTouchPriority(-128);
        addChild(slider, 2, tags[i]);
        *slots[i] = slider;
    }

    m_pSilence = MyMenuItemSprite::create(frame("set_noselect.png"), nullptr, nullptr, this,
                                          menu_selector(SettingLayer::silenceMode));
    if (!m_pSilence) return false;
    m_pSilence->setAnchorPoint(eng::Point(0.5f, 0.5f));
    m_pSilence->setPosition(m + eng::Point(0, -90));
    AddMenuItem(m_pSilence, 1, kTagSilence);
    eng::Sprite* silenceCaption = frame("set_nomusic.png");
    // The anchor is the left edge, so the caption's own width has to be taken off too: one 120
    // wide starts 170 points left of the switch.
    silenceCaption->setAnchorPoint(eng::Point(0, 0.5f));
    // The caption ends 50 points left of the switch.
    silenceCaption->setPosition(m_pSilence->getPosition() +
                                eng::Point(-50 - silenceCaption->getContentSize().width, 0));
    addChild(silenceCaption, 2);

    m_pSignOut = MyMenuItemSprite::create(frame("set_loginout_0.png"), nullptr, frame("set_loginout_2.png"),
                                          this, menu_selector(SettingLayer::signOut));
    if (!m_pSignOut) return false;
    m_pSignOut->setPosition(m + eng::Point(0, -210));
    AddMenuItem(m_pSignOut, 1, -1);
    // A table offers no sign-out.
    m_pSignOut->setVisible(m_eFrom != FROM_TYPE_GAME_ROOM);
    m_pSignOut->setEnabled(m_eFrom != FROM_TYPE_GAME_ROOM);
    return true;
}

// The values are read here and not in init, so the controls match the stored settings each time
// the dialog comes on screen.
void SettingLayer::onEnter() {
    CDlgBaseDialog::onEnter();
    initSlider();
}

void SettingLayer::onExit() {
    // The volumes are already in setData from valueChanged; only the switch is copied here. Both
    // must be in place before saveSetting.
    AudioEngine::setData.silenceMode = m_bSilence ? 1 : 0;
    // The dialog has no control for energy saving, and nothing else in the game sets it.
    AudioEngine::setData.saveEnergine = 0;
    m_pAudio->saveSetting();
    CDlgBaseDialog::onExit();
}

// The sliders are null until init has built them, so a call before that reaches only the menu.
void SettingLayer::setTouchPriority(int priority) {
    CMenuLayer::setTouchPriority(priority);
    if (m_pMusic) m_pMusic->setTouchPriority(priority);
    if (m_pEffects) m_pEffects->setTouchPriority(priority);
}

// Changes only the member and the picture. The stored setting, the player's volumes and the
// sliders are left to the caller.
void SettingLayer::showSwitch(bool on) {
    m_bSilence = on;
    m_pSilence->setNormalImage(frame(on ? "set_select.png" : "set_noselect.png"));
}

void SettingLayer::initSlider() {
    const AudioEngine::SetData& saved = AudioEngine::setData;
    // Set without an event, because valueChanged takes a change as the player's own and would end
    // a stored silence.
    m_pMusic->setValueNoEvent(static_cast<float>(saved.backgroundVolume));
    m_pEffects->setValueNoEvent(static_cast<float>(saved.effectsVolume));
    m_pAudio->setPlayerVolumes(saved.backgroundVolume, saved.effectsVolume);
    showSwitch(saved.silenceMode == 1);
    // Silence comes last so that its zero volumes replace the stored ones just given to the
    // player.
    if (m_bSilence) enableSilenceMode();
}

void SettingLayer::valueChanged(eng::Ref* sender, unsigned int) {
    auto* slider = dynamic_cast<CustomSlider*>(sender);
    if (!slider) return;
    AudioEngine::SetData& saved = AudioEngine::setData;
    if (slider->getTag() == kTagMusic)
        saved.backgroundVolume = slider->getValue();
    else if (slider->getTag() == kTagEffects)
        saved.effectsVolume = slider->getValue();
    else
        return;
    if (m_bSilence) {
        // Moving a volume ends the silence: the switch goes off and both sliders come back.
        showSwitch(false);
        saved.silenceMode = 0;
        m_pMusic->setEnabled(true);
        m_pEffects->setEnabled(true);
    }
    // Both volumes go out although one slider moved, since the player takes them as a pair. With
    // 0.4 stored for music and effects moved to 0.5, it gets 0.4 and 0.5.
    m_pAudio->setPlayerVolumes(saved.backgroundVolume, saved.effectsVolume);
    if (slider->getTag() == kTagMusic) m_pAudio->resumeBackgroundMusic();
}

void SettingLayer::silenceMode(eng::Ref* sender) {
    // A call from code passes a null sender and makes no press sound.
    if (sender) ui::audio().playPressEffect();
    if (!m_bSilence) {
        showSwitch(true);
        AudioEngine::setData.silenceMode = 1;
        enableSilenceMode();
    } else {
        disableSilenceMode();
    }
}

// Only the player is set to 0; the stored volumes stay. With 0.6 and 0.8 stored, the player gets 0
// and 0 now, and disableSilenceMode brings 0.6 and 0.8 back through initSlider.
void SettingLayer::enableSilenceMode() {
    m_pAudio->setPlayerVolumes(0, 0);
    m_pMusic->setEnabled(false);
    m_pEffects->setEnabled(false);
    m_pAudio->pauseBackgroundMusic();
}

void SettingLayer::disableSilenceMode() {
    // Must come before initSlider, which reads this setting and would otherwise enter silence
    // again.
    AudioEngine::setData.silenceMode = 0;
    initSlider();
    m_pMusic->setEnabled(true);
    m_pEffects->setEnabled(true);
    m_pAudio->resumeBackgroundMusic();
}

void SettingLayer::signOut(eng::Ref* sender) {
    if (sender) ui::audio().playPressEffect();
    // The ticket is emptied first, so a later checkTicket finds none and does not log the same
    // player in again.
    eng::UserDefault::getInstance().setStringForKey("Ticket", "");
    // Comes before the scene change because the hall's onExit asks Global whether anyone is logged
    // in, and decides by that whether to cut the lobby link.
    Global::instance()->LogOut();
    UserMail::instance()->removeALL();
    if (eng::Scene* hall = MainScene::scene(false)) eng::Director::getInstance()->replaceScene(hall);
}
