// The game's front to the audio player: settings, sound paths from short names, voices, quiet modes, music.
#pragma once

#include <string>

namespace eng {
class UserDefault;
}

class AudioEngine {
public:
    // The player's audio settings, shared with the settings screen.
    struct SetData {
        double backgroundVolume = 0.2;
        double effectsVolume = 0.5;
        int screenBright = 0;
        int silenceMode = 0;   // 1 = on
        int saveEnergine = 0;  // energy saving, 1 = on
    };
    static SetData setData;

    // Made on first use, which loads the settings.
    static AudioEngine* shareAudioEngine();
    // Saves the settings, stops and releases the music, ends the player, deletes the instance.
    static void purgeAudioEngine();
    // The settings store (tests pass their own); null means the shared one.
    static void setSettingsStore(eng::UserDefault* store);

    void cleanup();
    // Reads the volumes and modes, and a brightness that was saved before, into setData.
    void loadSetting();
    void saveSetting();
    // Applies the volumes to the player; silence or energy saving mute both.
    void initCurrentEnv();
    // The player's volumes as given, whatever the modes (the settings dialog's sliders act at once).
    void setPlayerVolumes(double music, double effects);

    // "sound/android/" + name + ".ogg". 0 and nothing played while paused, in silence or in
    // energy-saving mode; otherwise the player's effect id.
    unsigned int playEffect(const char* name, bool loop = false);
    // Spoken lines: voice 0 male, 1 female, any other the neutral sounds.
    unsigned int playCoachEffect(const char* name, int voice, bool loop = false);
    unsigned int playMainEffect(const char* name, int voice, bool loop = false);
    unsigned int playGameEffect(const char* name, int voice, bool loop = false);
    unsigned int playPressEffect();
    void stopEffect(unsigned int id);
    void unloadEffect(const char* name);

    // Starts the track looped unless music is on already (playing or paused counts as on); in
    // silence or energy-saving mode it is paused at once.
    void startBackgroundMusic(const char* name);
    void startGameBackgroundMusic(const char* name);
    // Kind 1 is the room music "tz_room", any other kind the table music "ls_game"; asking
    // again for the kind already on does nothing.
    void playBgMusic(int kind);
    void stopBackgroundMusic();
    void unLoadBackground();
    void pauseBackgroundMusic();
    // Resumes unless silence or energy-saving mode is on.
    void resumeBackgroundMusic();

    bool isQuiet() const { return setData.silenceMode == 1 || setData.saveEnergine == 1; }
    bool isMusicOn() const { return musicOn_; }

    // True while the application is in the background: effects are dropped.
    bool paused = false;
    int musicKind = 0;

    // The composed path of a sound (tests).
    static std::string soundPath(const std::string& name);
    static std::string voicePath(const char* group, const char* name, int voice);

private:
    AudioEngine() = default;
    unsigned int playVoice(const char* group, const char* name, int voice, bool loop);

    bool musicOn_ = false;
    static AudioEngine* s_instance;
};
