// Loads the generated resource tree through the engine's own readers, as the game will at run time.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/services/FileUtils.h"
#include "engine/services/SimpleAudioEngine.h"
#include "tests/resources/ResourceTestSupport.h"

namespace {

// Opens the generated sounds with the engine's audio and file services. The manifest gives each
// sound a path and a kind, and the kind decides whether it is played as music or preloaded as an
// effect. A second test checks that paths put together in the game's way are found from the
// resource root.
struct SoundEntry {
    std::string path;
    std::string kind;
};

// The sound lines of the manifest: "sound <path> <kind> [text]".
std::vector<SoundEntry> manifestSounds() {
    std::vector<SoundEntry> out;
    for (const auto& w : restest::manifestLines({"sound"}))
        if (w.size() >= 3) out.push_back({w[1], w[2]});
    return out;
}

class ResourceLoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        // SDL reads this variable when it opens the audio device, so it must be set before the
        // engine is first asked for. The dummy driver needs no sound hardware, and the final 1
        // replaces a value already set.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        files.setResourceRoot(restest::resourceRoot());
        files.setSearchPaths({"plist", "game", "image"});
    }
    void TearDown() override {
        eng::SimpleAudioEngine::end();
        files.setSearchPaths({});
        files.setResourceRoot(".");
    }

    eng::FileUtils& files = eng::FileUtils::getInstance();
};

TEST_F(ResourceLoadTest, EverySoundDecodesInTheAudioEngine) {
    std::vector<SoundEntry> sounds = manifestSounds();
    // With an empty or cut-off manifest the loop below would pass without trying much.
    ASSERT_GT(sounds.size(), 100u);
    eng::SimpleAudioEngine* audio = eng::SimpleAudioEngine::getInstance();
    ASSERT_TRUE(audio->isDeviceOpen());
    std::vector<std::string> failed;
    for (const SoundEntry& s : sounds) {
        // A search that starts at position 0 going backwards can match only at the start, so this
        // asks whether the kind begins with "music:".
        if (s.kind.rfind("music:", 0) == 0) {
            if (!audio->playBackgroundMusic(s.path, true)) failed.push_back(s.path);
            audio->stopBackgroundMusic(true);
        } else {
            if (!audio->preloadEffect(s.path)) failed.push_back(s.path);
            // Unloads each effect at once, so the decoded sounds do not pile up in memory.
            audio->unloadEffect(s.path);
        }
    }
    // The message is evaluated only when the check fails, so front() is never called on an empty
    // list.
    EXPECT_TRUE(failed.empty()) << failed.size() << " sounds fail to load, first " << failed.front();
}

TEST_F(ResourceLoadTest, SoundPathsResolveAsTheAudioFrontBuildsThem) {
    // "sound/android/" + group + voice folder + name + ".ogg", found from the resource root.
    for (const char* path :
         {"sound/android/keypressstandard.ogg", "sound/android/game/female_sound/pass.ogg",
          "sound/android/game/pass.ogg", "sound/android/game/tz_room.ogg", "sound/android/game/ls_game.ogg",
          "sound/android/coach/male_sound/rp_roll.ogg"}) {
        EXPECT_FALSE(files.fullPathForFilename(path).empty()) << path;
    }
}

}  // namespace
