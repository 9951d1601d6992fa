// The few sounds the framework plays, and the pause flag of the audio front, behind one seam so
// that tests can count them.
#pragma once

namespace ui {

class AudioSink {
public:
    virtual ~AudioSink() = default;
    virtual void playPressEffect() = 0;
    // A short name: "get_gold" is the file "sound/android/get_gold.ogg".
    virtual void playEffect(const char* name) = 0;
    virtual void setPaused(bool paused) = 0;
    // Resumes effects and music unless silence mode or energy saving is on.
    virtual void resumeEffectsAndMusic() = 0;
};

// The sink in use: the game's audio front unless a test installed another (null restores it).
AudioSink& audio();
void setAudioSink(AudioSink* sink);

}  // namespace ui
