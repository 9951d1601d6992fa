// Tests of the game's audio front over the real player on SDL's dummy driver, with sounds made here.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/services/FileUtils.h"
#include "engine/services/SimpleAudioEngine.h"
#include "engine/services/UserDefault.h"
#include "game/platform/AudioEngine.h"
#include "tests/engine_services/MonoWav.h"
#include "tests/support/ScratchDir.h"

namespace {

// A short Ogg Vorbis tone made by the build.
std::vector<unsigned char> tone() {
    return eng::FileUtils::getInstance().getFileData(DDZ_TEST_OGG);
}

// A short mono 16-bit WAV; the mixer knows an effect's format by its content, whatever its name.
std::vector<unsigned char> wavTone() {
    // The length is 22050 / 5 = 4410 samples, a fifth of a second. A step of 0.125 radians per
    // sample gives a tone near 439 Hz, and the peak of 6000 stays well inside the 16-bit range.
    const std::uint32_t rate = 22050;
    return engtest::monoWav(rate, rate / 5, [](std::uint32_t i) { return 6000 * std::sin(i * 0.125); });
}

// Each test gets its own scratch directory as resource root, a settings file in it and a newly
// built audio engine. The engine is not made in SetUp: a test may first write settings into
// store_, because the first shareAudioEngine() call is what loads them.
class Audio : public ::testing::Test {
protected:
    void SetUp() override {
        // This must be set before the player opens a device, so that no sound hardware is needed;
        // the 1 replaces a value already in the environment.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_FALSE(scratch_.path().empty());
        dir_ = scratch_.path();
        eng::FileUtils& files = eng::FileUtils::getInstance();
        files.setResourceRoot(dir_);
        files.setSearchPaths({});
        // The gaps in this list matter. "pass" has a female and an unsexed recording but no male
        // one, and the room music tz_room is absent until a test adds it.
        for (const char* name : {"game/female_sound/pass", "game/pass", "game/ls_game", "keypressstandard",
                                 "coach/male_sound/hello", "main/welcome"}) {
            addSound(name);
        }
        store_ = new eng::UserDefault(dir_ + "/settings.txt");
        // setData is static and outlives the engine, so the values left by an earlier test are put
        // back to the defaults here.
        AudioEngine::setData = AudioEngine::SetData();
        AudioEngine::setSettingsStore(store_);
    }
    void TearDown() override {
        // The engine goes first and the store is detached next, so nothing still points at the
        // store when it is deleted.
        AudioEngine::purgeAudioEngine();
        AudioEngine::setSettingsStore(nullptr);
        delete store_;
        eng::FileUtils::getInstance().setResourceRoot(".");
    }
    void addSound(const std::string& name) {
        // The two music names get real Ogg data and the effects get WAV data, though soundPath()
        // names both kinds .ogg.
        const auto bytes =
            name.find("tz_room") != std::string::npos || name.find("ls_game") != std::string::npos
                ? tone()
                : wavTone();
        // A failed ASSERT leaves only addSound(), not the test that called it; the test goes on
        // without the sound.
        ASSERT_FALSE(bytes.empty());
        ASSERT_TRUE(
            eng::FileUtils::getInstance().writeFile(dir_ + "/" + AudioEngine::soundPath(name), bytes));
    }
    eng::SimpleAudioEngine* player() { return eng::SimpleAudioEngine::getInstance(); }

    ddztest::ScratchDir scratch_;
    std::string dir_;
    eng::UserDefault* store_ = nullptr;
};

TEST_F(Audio, FreshInstallDefaultsApplyToThePlayer) {
    AudioEngine* audio = AudioEngine::shareAudioEngine();
    // The comparison is made in doubles, where 0.2f is about 0.200000003. That is much further
    // from the double 0.2 than the few units in the last place the macro allows.
    EXPECT_DOUBLE_EQ(AudioEngine::setData.backgroundVolume, 0.2f);
    EXPECT_DOUBLE_EQ(AudioEngine::setData.effectsVolume, 0.5f);
    EXPECT_EQ(AudioEngine::setData.silenceMode, 0);
    EXPECT_EQ(AudioEngine::setData.saveEnergine, 0);
    // The player's volumes are checked only after this call, which carries the loaded settings
    // over to it.
    audio->initCurrentEnv();
    EXPECT_FLOAT_EQ(player()->getBackgroundMusicVolume(), 0.2f);
    EXPECT_FLOAT_EQ(player()->getEffectsVolume(), 0.5f);
    EXPECT_NE(audio->playPressEffect(), 0u);
}

TEST_F(Audio, VoiceFoldersFollowThePlayersSex) {
    AudioEngine* audio = AudioEngine::shareAudioEngine();
    // The last argument picks the folder: 1 gives female_sound, 0 gives male_sound and -1 gives
    // none.
    EXPECT_EQ(AudioEngine::soundPath(AudioEngine::voicePath("game/", "pass", 1)),
              "sound/android/game/female_sound/pass.ogg");
    EXPECT_EQ(AudioEngine::soundPath(AudioEngine::voicePath("game/", "pass", -1)),
              "sound/android/game/pass.ogg");
    EXPECT_EQ(AudioEngine::voicePath("coach/", "hello", 0), "coach/male_sound/hello");
    // Uncut, the path would have 5 + 13 + 80 = 98 characters; an overlong name is shortened to 59
    // in all.
    EXPECT_EQ(AudioEngine::voicePath("game/", std::string(80, 'x').c_str(), 1).size(), 59u);
    EXPECT_NE(audio->playGameEffect("pass", 1), 0u);
    EXPECT_NE(audio->playGameEffect("pass", -1), 0u);
    EXPECT_EQ(audio->playGameEffect("pass", 0), 0u);  // no male recording of it
    EXPECT_NE(audio->playCoachEffect("hello", 0), 0u);
    // The only "welcome" file lies directly under main/, so a value such as 7 must add no folder
    // for this to play.
    EXPECT_NE(audio->playMainEffect("welcome", 7), 0u);
    // The tone lasts a fifth of a second; looping keeps it playing until stopEffect(), so the two
    // checks don't depend on timing.
    const unsigned int looped = audio->playGameEffect("pass", 1, true);
    EXPECT_TRUE(player()->isEffectPlaying(looped));
    audio->stopEffect(looped);
    EXPECT_FALSE(player()->isEffectPlaying(looped));
}

TEST_F(Audio, MusicSwitchesOnlyWhenTheKindChanges) {
    AudioEngine* audio = AudioEngine::shareAudioEngine();
    audio->playBgMusic(2);
    EXPECT_TRUE(player()->isBackgroundMusicPlaying());
    EXPECT_EQ(audio->musicKind, 2);
    audio->pauseBackgroundMusic();
    audio->playBgMusic(2);  // the same kind: nothing, so the paused table music stays paused
    EXPECT_FALSE(player()->isBackgroundMusicPlaying());
    audio->resumeBackgroundMusic();
    EXPECT_TRUE(player()->isBackgroundMusicPlaying());
    // Kind 1 switches to the room music, which this install lacks: the table music is gone.
    audio->playBgMusic(1);
    // The kind is recorded even though its file could not be played.
    EXPECT_EQ(audio->musicKind, 1);
    EXPECT_FALSE(player()->isBackgroundMusicPlaying());
    addSound("game/tz_room");
    // The kind is already 1, so asking for 1 again would do nothing even now that the file exists.
    // Going through 2 forces a real switch.
    audio->playBgMusic(2);
    audio->playBgMusic(1);
    EXPECT_TRUE(player()->isBackgroundMusicPlaying());
    // Music that is on (even paused) is not started a second time.
    audio->pauseBackgroundMusic();
    audio->startGameBackgroundMusic("tz_room");
    EXPECT_FALSE(player()->isBackgroundMusicPlaying());
    EXPECT_TRUE(audio->isMusicOn());
}

TEST_F(Audio, EnergySavingAndSilenceKeepEverythingQuiet) {
    struct Mode {
        int silence;
        int energy;
    };
    // Each switch is tried alone, so either one must be enough to mute everything.
    for (const Mode m : {Mode{0, 1}, Mode{1, 0}}) {
        // The settings are stored before the engine exists, as it reads them when it is created.
        store_->setIntegerForKey("silence_mode", m.silence);
        store_->setIntegerForKey("save_energine", m.energy);
        AudioEngine* audio = AudioEngine::shareAudioEngine();
        audio->initCurrentEnv();
        EXPECT_FLOAT_EQ(player()->getBackgroundMusicVolume(), 0.0f);
        EXPECT_FLOAT_EQ(player()->getEffectsVolume(), 0.0f);
        audio->startGameBackgroundMusic("ls_game");
        // Music counts as on once it was asked for, although nothing plays; the two queries differ
        // on purpose in these modes.
        EXPECT_TRUE(audio->isMusicOn());
        EXPECT_FALSE(player()->isBackgroundMusicPlaying());
        audio->resumeBackgroundMusic();
        EXPECT_FALSE(player()->isBackgroundMusicPlaying());
        EXPECT_EQ(audio->playPressEffect(), 0u);
        EXPECT_EQ(audio->playGameEffect("pass", 1), 0u);
        audio->stopBackgroundMusic();
        audio->unLoadBackground();
        // Without the purge the second round would get the same engine back and never load its own
        // mode.
        AudioEngine::purgeAudioEngine();
        AudioEngine::setData = AudioEngine::SetData();
    }
}

TEST_F(Audio, BackgroundDropsEffects) {
    AudioEngine* audio = AudioEngine::shareAudioEngine();
    audio->paused = true;
    EXPECT_EQ(audio->playPressEffect(), 0u);
    EXPECT_EQ(audio->playGameEffect("pass", 1), 0u);
    audio->paused = false;
    EXPECT_NE(audio->playPressEffect(), 0u);
    audio->unloadEffect("keypressstandard");
}

TEST_F(Audio, SettingsRoundTripAndTheStoredBrightnessSurvivesASave) {
    store_->setIntegerForKey("screen_bright", 70);
    store_->setFloatForKey("background_vol", 0.9f);
    store_->setIntegerForKey("silence_mode", 1);
    AudioEngine* audio = AudioEngine::shareAudioEngine();
    // The setting was stored as a float, so it is narrowed back before the comparison with 0.9f.
    EXPECT_FLOAT_EQ(static_cast<float>(AudioEngine::setData.backgroundVolume), 0.9f);
    EXPECT_EQ(AudioEngine::setData.silenceMode, 1);
    // This changes only the value in memory; saveSetting() has to carry it to the store. 0.25 is
    // exact in binary, so no rounding enters.
    AudioEngine::setData.effectsVolume = 0.25;
    audio->saveSetting();
    // A second store opened on the same file shows what reached the disk, not what store_ holds in
    // memory.
    eng::UserDefault reread(dir_ + "/settings.txt");
    EXPECT_EQ(reread.getIntegerForKey("screen_bright", -1), 70);
    EXPECT_FLOAT_EQ(reread.getFloatForKey("game_vol", -1), 0.25f);
    // The test never wrote this key, so reading 0 and not the default -1 shows that saving writes
    // it.
    EXPECT_EQ(reread.getIntegerForKey("save_energine", -1), 0);
}

}  // namespace
