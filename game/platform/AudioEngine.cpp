// The game's front to the audio player.
#include "game/platform/AudioEngine.h"

#include "engine/services/SimpleAudioEngine.h"
#include "engine/services/UserDefault.h"

// Turns short sound names into asset paths and passes them to the engine's player, dropping
// effects while the game is paused or quiet. The settings live in the static setData, which
// outlives the instance: loadSetting fills it, saveSetting writes it back. Loading does not touch
// the player, so initCurrentEnv has to run before loaded or changed volumes are heard. Voice lines
// go through voicePath, then playEffect, while music is tracked by musicOn_, which stops a second
// track from starting over the first.
AudioEngine::SetData AudioEngine::setData;
AudioEngine* AudioEngine::s_instance = nullptr;

namespace {

eng::UserDefault* s_store = nullptr;

// Looked up on every call, so a store passed to setSettingsStore takes effect from the next load
// or save.
eng::UserDefault& store() {
    return s_store ? *s_store : eng::UserDefault::getInstance();
}

eng::SimpleAudioEngine* player() {
    return eng::SimpleAudioEngine::getInstance();
}

// Group, voice folder and name together are kept within 59 bytes, as the sound names always were.
constexpr std::size_t kNameLimit = 59;

}  // namespace

AudioEngine* AudioEngine::shareAudioEngine() {
    if (!s_instance) {
        s_instance = new AudioEngine();
        s_instance->loadSetting();
    }
    return s_instance;
}

void AudioEngine::purgeAudioEngine() {
    if (!s_instance) return;
    s_instance->cleanup();
    delete s_instance;
    s_instance = nullptr;
}

void AudioEngine::setSettingsStore(eng::UserDefault* settings) {
    s_store = settings;
}

void AudioEngine::cleanup() {
    saveSetting();
    // The music is stopped while the player still exists; after end(), player() would have to ask
    // the engine for an instance again.
    stopBackgroundMusic();
    eng::SimpleAudioEngine::end();
}

void AudioEngine::loadSetting() {
    eng::UserDefault& s = store();
    setData.backgroundVolume = s.getFloatForKey("background_vol", 0.2f);
    setData.effectsVolume = s.getFloatForKey("game_vol", 0.5f);
    setData.saveEnergine = s.getIntegerForKey("save_energine", 0);
    setData.silenceMode = s.getIntegerForKey("silence_mode", 0);
    // Saving writes the brightness too, so a value stored before is read back rather than overwritten.
    if (s.hasKey("screen_bright"))
        setData.screenBright = s.getIntegerForKey("screen_bright", setData.screenBright);
}

void AudioEngine::saveSetting() {
    eng::UserDefault& s = store();
    s.setFloatForKey("background_vol", static_cast<float>(setData.backgroundVolume));
    s.setFloatForKey("game_vol", static_cast<float>(setData.effectsVolume));
    s.setIntegerForKey("save_energine", setData.saveEnergine);
    s.setIntegerForKey("silence_mode", setData.silenceMode);
    s.setIntegerForKey("screen_bright", setData.screenBright);
    s.flush();
}

void AudioEngine::initCurrentEnv() {
    // Quiet modes mute only the player; setData keeps the chosen volumes, so calling this again
    // after the mode is switched off restores them.
    const bool quiet = isQuiet();
    player()->setBackgroundMusicVolume(quiet ? 0.0f : static_cast<float>(setData.backgroundVolume));
    player()->setEffectsVolume(quiet ? 0.0f : static_cast<float>(setData.effectsVolume));
}

// setData is left unchanged, so the next initCurrentEnv replaces these volumes with the stored
// ones.
void AudioEngine::setPlayerVolumes(double music, double effects) {
    player()->setBackgroundMusicVolume(static_cast<float>(music));
    player()->setEffectsVolume(static_cast<float>(effects));
}

std::string AudioEngine::soundPath(const std::string& name) {
    return "sound/android/" + name + ".ogg";
}

std::string AudioEngine::voicePath(const char* group, const char* name, int voice) {
    std::string composed = group;
    if (voice == 0) composed += "male_sound/";
    if (voice == 1) composed += "female_sound/";
    composed += name ? name : "";
    // The cut is made before soundPath adds its folder and extension. For "coach/" and voice 0 the
    // prefix takes 6 + 11 = 17 bytes, leaving 42 for the name.
    if (composed.size() > kNameLimit) composed.resize(kNameLimit);
    return composed;
}

unsigned int AudioEngine::playEffect(const char* name, bool loop) {
    if (paused || isQuiet() || !name) return 0;
    return player()->playEffect(soundPath(name), loop);
}

unsigned int AudioEngine::playVoice(const char* group, const char* name, int voice, bool loop) {
    if (isQuiet()) return 0;
    // The composed path is a temporary that lives until playEffect returns, and playEffect also
    // applies the paused check.
    return playEffect(voicePath(group, name, voice).c_str(), loop);
}

unsigned int AudioEngine::playCoachEffect(const char* name, int voice, bool loop) {
    return playVoice("coach/", name, voice, loop);
}

unsigned int AudioEngine::playMainEffect(const char* name, int voice, bool loop) {
    return playVoice("main/", name, voice, loop);
}

unsigned int AudioEngine::playGameEffect(const char* name, int voice, bool loop) {
    return playVoice("game/", name, voice, loop);
}

unsigned int AudioEngine::playPressEffect() {
    return playEffect("keypressstandard", false);
}

void AudioEngine::stopEffect(unsigned int id) {
    player()->stopEffect(id);
}

// Builds the same path as playEffect, so a voice line must be named by its full voicePath result,
// not by its bare name.
void AudioEngine::unloadEffect(const char* name) {
    if (name) player()->unloadEffect(soundPath(name));
}

void AudioEngine::startBackgroundMusic(const char* name) {
    if (!name || musicOn_) return;
    // The player's answer is kept, so a track that failed to start leaves musicOn_ false and may
    // be tried again.
    musicOn_ = player()->playBackgroundMusic(soundPath(name), true);
    // Music started in a quiet mode still counts as on, which lets resumeBackgroundMusic continue
    // it later.
    if (musicOn_ && isQuiet()) player()->pauseBackgroundMusic();
}

void AudioEngine::startGameBackgroundMusic(const char* name) {
    startBackgroundMusic(("game/" + std::string(name ? name : "")).c_str());
}

void AudioEngine::playBgMusic(int kind) {
    if (kind == musicKind) return;
    // startBackgroundMusic ignores a new track while one is on, so the old one has to be stopped
    // first. Kind 1 then plays "sound/android/game/tz_room.ogg".
    stopBackgroundMusic();
    startGameBackgroundMusic(kind == 1 ? "tz_room" : "ls_game");
    musicKind = kind;
}

void AudioEngine::stopBackgroundMusic() {
    player()->stopBackgroundMusic(true);
    musicOn_ = false;
}

void AudioEngine::unLoadBackground() {
    stopBackgroundMusic();
}

void AudioEngine::pauseBackgroundMusic() {
    player()->pauseBackgroundMusic();
}

void AudioEngine::resumeBackgroundMusic() {
    if (!isQuiet()) player()->resumeBackgroundMusic();
}
