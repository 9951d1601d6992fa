// The sound settings dialog: music and effect sliders, the silence switch and, opened from the lobby,
// sign-out. Volumes act at once; the settings are written when the dialog leaves the screen.
#pragma once

#include "game/ui/CDlgBaseDialog.h"
#include "game/ui/IGameDelegate.h"

class AudioEngine;
class CustomSlider;
class MyMenuItemSprite;

class SettingLayer : public CDlgBaseDialog {
public:
    enum { kTagMusic = 2000, kTagEffects = 2001, kTagSilence = 2003 };

    static SettingLayer* create(enFROM_TYPE from);
    ~SettingLayer() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;
    void setTouchPriority(int priority) override;

    void valueChanged(eng::Ref* sender, unsigned int event);
    void silenceMode(eng::Ref* sender);
    void enableSilenceMode();
    void disableSilenceMode();
    void initSlider();
    void signOut(eng::Ref* sender);

    enFROM_TYPE getFrom() const { return m_eFrom; }
    bool isSilenceOn() const { return m_bSilence; }
    CustomSlider* getMusicSlider() const { return m_pMusic; }
    CustomSlider* getEffectsSlider() const { return m_pEffects; }
    MyMenuItemSprite* getSilenceSwitch() const { return m_pSilence; }
    MyMenuItemSprite* getSignOutButton() const { return m_pSignOut; }

    using CDlgBaseDialog::init;

protected:
    explicit SettingLayer(enFROM_TYPE from);
    void showSwitch(bool on);

    AudioEngine* m_pAudio;
    enFROM_TYPE m_eFrom;
    bool m_bSilence = false;
    CustomSlider* m_pMusic = nullptr;
    CustomSlider* m_pEffects = nullptr;
    MyMenuItemSprite* m_pSilence = nullptr;
    MyMenuItemSprite* m_pSignOut = nullptr;
};
