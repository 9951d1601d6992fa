// Tests of the audio player over SDL's dummy audio driver, with sounds generated in the test.
#include "engine/services/SimpleAudioEngine.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/services/FileUtils.h"
#include "tests/engine_services/MonoWav.h"
#include "tests/support/ScratchDir.h"
#include "tests/support/StderrCapture.h"

namespace {

// A mono 16-bit PCM WAV of a 440 Hz tone.
std::vector<unsigned char> toneWav(int milliseconds) {
    constexpr std::uint32_t rate = 22050;
    // Multiplies before dividing to keep the precision: 500 ms gives 22050 * 500 / 1000 = 11025
    // samples, 100 ms gives 2205. The 32-bit product holds for tones up to about 194 seconds.
    const std::uint32_t samples = rate * static_cast<std::uint32_t>(milliseconds) / 1000;
    // The amplitude of 8000 stays well inside the 16-bit range that monoWav casts each sample to.
    return engtest::monoWav(rate, samples,
                            [](std::uint32_t i) { return 8000 * std::sin(i * 2 * M_PI * 440 / rate); });
}

// Gives each test a newly opened engine on the dummy driver and a scratch folder with two good
// sounds and a broken one. The engine and FileUtils are both process-wide, so TearDown has to put
// back what SetUp changed.
class SimpleAudioEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to come before getInstance(), because SDL reads the variable when its audio starts.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        files.setResourceRoot(dir.path());
        // Lets the tests use bare names: "tone.wav" is found as sound/tone.wav under the scratch
        // folder.
        files.setSearchPaths({"sound"});
        ASSERT_TRUE(files.writeFile(dir.file("sound/tone.wav"), toneWav(500)));
        ASSERT_TRUE(files.writeFile(dir.file("sound/click.wav"), toneWav(100)));
        // Carries the RIFF and WAVE marks but no usable chunks, so the file is found and then
        // fails to decode.
        ASSERT_TRUE(files.writeFile(dir.file("sound/broken.wav"), std::string("RIFF????WAVEnot really")));
        audio = eng::SimpleAudioEngine::getInstance();
        // A fatal failure here skips the test body, while TearDown still runs.
        ASSERT_TRUE(audio->isDeviceOpen());
    }
    void TearDown() override {
        // Ends the engine while the sound files still exist, since dir is removed only when the
        // fixture is destroyed. The next getInstance() then starts afresh.
        eng::SimpleAudioEngine::end();
        files.setSearchPaths({});
        files.setResourceRoot(".");
    }

    eng::FileUtils& files = eng::FileUtils::getInstance();
    ddztest::ScratchDir dir;
    eng::SimpleAudioEngine* audio = nullptr;
};

TEST_F(SimpleAudioEngineTest, BackgroundMusicPlaysPausesResumesAndStops) {
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    ASSERT_TRUE(audio->playBackgroundMusic("tone.wav", true));
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->pauseBackgroundMusic();
    // Paused music counts as not playing, just like stopped music; only the resume below shows
    // that the track was kept.
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->resumeBackgroundMusic();
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->stopBackgroundMusic(false);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    ASSERT_TRUE(audio->playBackgroundMusic("tone.wav", true));  // still loaded: plays again
    audio->stopBackgroundMusic(true);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    ASSERT_TRUE(audio->playBackgroundMusic("click.wav", false));  // another track replaces it
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
}

TEST_F(SimpleAudioEngineTest, EffectsGetDistinctIdsAndStopPauseResumeById) {
    // Looping keeps the sound from running out by itself, so each change in isEffectPlaying comes
    // from the call just made.
    unsigned int looped = audio->playEffect("tone.wav", true);
    unsigned int once = audio->playEffect("click.wav", false);
    ASSERT_NE(looped, 0u);
    ASSERT_NE(once, 0u);
    EXPECT_NE(looped, once);
    EXPECT_TRUE(audio->isEffectPlaying(looped));

    audio->pauseAllEffects();
    EXPECT_FALSE(audio->isEffectPlaying(looped));
    audio->resumeAllEffects();
    EXPECT_TRUE(audio->isEffectPlaying(looped));

    audio->stopEffect(looped);
    EXPECT_FALSE(audio->isEffectPlaying(looped));
    audio->stopEffect(looped);  // twice, and unknown ids: nothing happens
    audio->stopEffect(0);
    audio->stopEffect(9999);

    unsigned int again = audio->playEffect("tone.wav", true);
    EXPECT_GT(again, once);  // ids are never reused
    // Unloading has to stop the sound as well: again is looped, so nothing else could have ended
    // it.
    audio->unloadEffect("tone.wav");
    EXPECT_FALSE(audio->isEffectPlaying(again));
    EXPECT_TRUE(audio->preloadEffect("tone.wav"));
}

TEST_F(SimpleAudioEngineTest, DecodedEffectsStayWithinTheirBudgetLeastRecentlyPlayedFirst) {
    ASSERT_TRUE(files.writeFile(dir.file("sound/chime.wav"), toneWav(100)));
    audio->setEffectsBudget(1);  // room for one effect at a time, besides one that plays
    const unsigned int looped = audio->playEffect("tone.wav", true);
    ASSERT_NE(looped, 0u);
    // Both sounds are over the budget of one byte, yet both stay: tone is playing and click is the
    // one just loaded.
    ASSERT_TRUE(audio->preloadEffect("click.wav"));
    EXPECT_TRUE(audio->isEffectLoaded("tone.wav")) << "a playing effect stays";
    EXPECT_TRUE(audio->isEffectLoaded("click.wav"));
    EXPECT_TRUE(audio->isEffectPlaying(looped));

    audio->stopEffect(looped);
    // Nothing plays now, so this load pushes out tone and click together and keeps only the
    // newcomer.
    ASSERT_TRUE(audio->preloadEffect("chime.wav"));
    EXPECT_FALSE(audio->isEffectLoaded("tone.wav"));
    EXPECT_FALSE(audio->isEffectLoaded("click.wav"));
    EXPECT_TRUE(audio->isEffectLoaded("chime.wav"));

    // Room for two short ones: the one played longest ago goes, and comes back when asked for.
    ASSERT_TRUE(files.writeFile(dir.file("sound/beep.wav"), toneWav(100)));
    // Only chime is loaded here, so effectBytes() is the size of one 100 ms sound. click, chime
    // and beep are equally long, so the budget holds exactly two of them.
    audio->setEffectsBudget(audio->effectBytes() * 2);
    ASSERT_NE(audio->playEffect("click.wav"), 0u);
    ASSERT_NE(audio->playEffect("chime.wav"), 0u);
    // A playing effect is not dropped, so both are stopped to leave the choice to the order of
    // play. click was played before chime and has to make way for beep.
    audio->stopAllEffects();
    ASSERT_NE(audio->playEffect("beep.wav"), 0u);
    EXPECT_FALSE(audio->isEffectLoaded("click.wav"));
    EXPECT_TRUE(audio->isEffectLoaded("chime.wav"));
    EXPECT_TRUE(audio->isEffectLoaded("beep.wav"));
    audio->stopAllEffects();
    // Loads click again from its file. Of the two sounds held, chime was played before beep, so
    // chime goes this time.
    EXPECT_NE(audio->playEffect("click.wav"), 0u);
    EXPECT_FALSE(audio->isEffectLoaded("chime.wav"));
}

TEST_F(SimpleAudioEngineTest, ManyConcurrentEffectsAllGetChannels) {
    std::vector<unsigned int> ids;
    // The loops never end by themselves, so all 40 have to sound at once and none can take over a
    // finished one's channel.
    for (int i = 0; i < 40; ++i) ids.push_back(audio->playEffect("tone.wav", true));
    for (unsigned int id : ids) EXPECT_TRUE(audio->isEffectPlaying(id)) << id;
    audio->stopAllEffects();
    for (unsigned int id : ids) EXPECT_FALSE(audio->isEffectPlaying(id));
}

TEST_F(SimpleAudioEngineTest, MissingOrBrokenFilesAnswerZeroWithALogLine) {
    eng::LogCapture capture;
    EXPECT_EQ(audio->playEffect("nothere.ogg"), 0u);
    EXPECT_EQ(audio->playEffect("broken.wav"), 0u);
    EXPECT_FALSE(audio->preloadEffect("nothere.ogg"));
    EXPECT_FALSE(audio->playBackgroundMusic("nothere.ogg", true));
    EXPECT_FALSE(audio->playBackgroundMusic("broken.wav", true));
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->unloadEffect("nothere.ogg");
    // One line each from playEffect, preloadEffect and playBackgroundMusic; unloading a sound that
    // was never loaded logs nothing.
    EXPECT_EQ(capture.count("nothere.ogg"), 3);
    EXPECT_EQ(capture.count("broken.wav"), 2);
}

TEST_F(SimpleAudioEngineTest, VolumesAreKeptClamped) {
    // Pairs of the value set and the value expected back: -1 rises to 0, 3 falls to 1, and NaN,
    // which compares false with every bound, has to end as 0.
    const float cases[][2] = {{0.2f, 0.2f},  {0.0f, 0.0f}, {1.0f, 1.0f},
                              {-1.0f, 0.0f}, {3.0f, 1.0f}, {NAN, 0.0f}};
    for (const auto& c : cases) {
        audio->setBackgroundMusicVolume(c[0]);
        audio->setEffectsVolume(c[0]);
        EXPECT_EQ(audio->getBackgroundMusicVolume(), c[1]);
        EXPECT_EQ(audio->getEffectsVolume(), c[1]);
    }
}

TEST_F(SimpleAudioEngineTest, OggFromSoxPlays) {
    std::string ogg = dir.file("sound/gen.ogg");
    std::string command = "sox -n -q " + ogg + " synth 0.3 sine 440 2>/dev/null";
    // sox may be absent or built without OGG support, so the test goes on only when the command
    // succeeded and the file is there.
    if (std::system(command.c_str()) != 0 || !files.isFileExist(ogg))
        GTEST_SKIP() << "sox cannot write OGG here";
    EXPECT_TRUE(audio->playBackgroundMusic("gen.ogg", true));
    EXPECT_NE(audio->playEffect("gen.ogg"), 0u);
}

TEST(SimpleAudioEngineSilent, WithoutADeviceEveryCallAnswersAndNothingPlays) {
    // Drops an engine left open earlier; otherwise getInstance() would answer that one and the
    // driver name set below would have no effect.
    eng::SimpleAudioEngine::end();
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    eng::LogCapture capture;
    eng::SimpleAudioEngine* audio = eng::SimpleAudioEngine::getInstance();
    EXPECT_FALSE(audio->isDeviceOpen());
    EXPECT_EQ(audio->playEffect("x.wav"), 0u);
    EXPECT_FALSE(audio->playBackgroundMusic("x.ogg", true));
    audio->pauseAllEffects();
    audio->stopBackgroundMusic(true);
    audio->setEffectsVolume(0.5f);
    // The volume is kept as a setting even though there is no device to apply it to.
    EXPECT_EQ(audio->getEffectsVolume(), 0.5f);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    EXPECT_GE(capture.lines().size(), 1u);
    eng::SimpleAudioEngine::end();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

// A machine without a sound card, as ALSA (the driver SDL falls back on) meets it: the one line of the
// game's log, nothing of the library's own.
TEST(SimpleAudioEngineWithoutDevice, SaysOnceThatSoundsAreOffAndPrintsNothingElse) {
    setenv("SDL_AUDIODRIVER", "alsa", 1);
    // Starts before the engine is created, so that whatever the sound library prints while opening
    // the device is caught.
    ddztest::StderrCapture captured;
    std::string printed;
    bool opened = false;
    {
        eng::LogCapture logs;
        eng::SimpleAudioEngine* audio = eng::SimpleAudioEngine::getInstance();
        opened = audio->isDeviceOpen();
        EXPECT_EQ(audio->playEffect("sound/none.wav"), 0u);
        eng::SimpleAudioEngine::end();
        // Read after end(), so that output from closing the device is included too.
        printed = captured.text();
        if (!opened) {
            EXPECT_EQ(logs.count("sounds are off"), 1);
            EXPECT_EQ(logs.count("audio: "), 2);  // that line and the ignored effect's
        }
    }
    // The environment outlives the test, and GTEST_SKIP returns at once, so the driver has to be
    // put back before it.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (opened) GTEST_SKIP() << "this machine has a sound card";
    EXPECT_EQ(printed, "");
}

}  // namespace
