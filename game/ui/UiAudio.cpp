// The framework's sounds over the game's audio front.
#include "game/ui/UiAudio.h"

#include "engine/services/SimpleAudioEngine.h"
#include "game/platform/AudioEngine.h"

namespace ui {
namespace {

// Passes the framework's sounds on to the shared audio engine, unless another sink has been
// installed. Callers go through audio(), which picks the sink anew on each call.
class FrontAudio : public AudioSink {
public:
    void playPressEffect() override { AudioEngine::shareAudioEngine()->playPressEffect(); }
    void playEffect(const char* name) override {
        if (name) AudioEngine::shareAudioEngine()->playEffect(name, false);
    }
    void setPaused(bool paused) override { AudioEngine::shareAudioEngine()->paused = paused; }
    void resumeEffectsAndMusic() override {
        AudioEngine* front = AudioEngine::shareAudioEngine();
        // Settings are loaded again before isQuiet is asked, so the answer rests on the current
        // ones.
        front->loadSetting();
        if (front->isQuiet()) return;
        eng::SimpleAudioEngine::getInstance()->resumeAllEffects();
        front->resumeBackgroundMusic();
    }
};

AudioSink* g_sink = nullptr;

}  // namespace

AudioSink& audio() {
    static FrontAudio front;
    return g_sink ? *g_sink : front;
}

void setAudioSink(AudioSink* sink) {
    // Only the pointer is kept: the sink must outlive its use here.
    g_sink = sink;
}

}  // namespace ui
