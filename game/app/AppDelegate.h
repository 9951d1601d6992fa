// The application object the engine drives: launch, entering the background, coming back.
#pragma once

#include <functional>

// Holds no state of its own. The sound calls go through replaceable hooks so that tests can
// record their order; by default they are the engine's audio player.
class AppDelegate {
public:
    struct SoundHooks {
        std::function<void()> pauseAllEffects;
        std::function<void()> pauseBackgroundMusic;
        std::function<void()> resumeAllEffects;
    };

    // The network clients' scheduler and cipher key (from the settings), the table's falling cards
    // for the scene base, the session record, design size, analytics start, search
    // paths, content scale, frame interval, the sheets "all.plist" and "g_card.plist", premultiplied
    // compressed textures, then the start scene (an empty scene, logged, if it cannot be made).
    // Answers true.
    bool applicationDidFinishLaunching();
    // Analytics, drawing and timers stop, effects then music pause, then the scene's onPause.
    void applicationDidEnterBackground();
    // Analytics, drawing and timers resume, effects resume (the music waits for the scene's
    // onResume), then the scene's onResume.
    void applicationWillEnterForeground();

    static void setSoundHooks(const SoundHooks& hooks);
    static SoundHooks defaultSoundHooks();

    // The content scale from the session's design and resource sizes, never the screen's.
    static float contentScaleFactor();
};
