// One background-music track and any number of sound effects, played through SDL_mixer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct Mix_Chunk;
struct _Mix_Music;

namespace eng {

// Paths go through FileUtils' search paths. A missing or undecodable file gives 0 / false and one
// log line, never a crash. When no audio device can be opened (a machine without sound) every
// call still answers and logs once, and nothing plays.
//
// Effect ids start at 1 and are never reused, so stopping an effect that has already ended (and
// whose mixer channel now plays another sound) does nothing. Volumes are 0..1, clamped.
//
// Main thread only.
class SimpleAudioEngine {
public:
    static SimpleAudioEngine* getInstance();
    // Stops everything, frees every sound and closes the device; the next getInstance() opens
    // it again.
    static void end();

    // Starts the track from its beginning; a different track than the loaded one replaces it.
    bool playBackgroundMusic(const std::string& path, bool loop = false);
    // Without release the track stays loaded for the next play.
    void stopBackgroundMusic(bool releaseData = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    // True while the track plays (false while paused or stopped).
    bool isBackgroundMusicPlaying() const;

    float getBackgroundMusicVolume() const { return musicVolume_; }
    void setBackgroundMusicVolume(float volume);
    float getEffectsVolume() const { return effectsVolume_; }
    void setEffectsVolume(float volume);

    // 0 when the effect cannot play.
    unsigned int playEffect(const std::string& path, bool loop = false);
    void stopEffect(unsigned int id);
    void pauseAllEffects();
    void resumeAllEffects();
    void stopAllEffects();
    bool isEffectPlaying(unsigned int id) const;
    bool preloadEffect(const std::string& path);
    // Stops the effect's playing instances and frees it.
    void unloadEffect(const std::string& path);

    bool isDeviceOpen() const { return opened_; }

    // Decoded effects stay for their next play up to this many bytes; past it the least recently played
    // go first (one still playing stays), to be read again when asked for: the table's voices, heard one
    // after another over the hands, would else all be kept. Tests set a smaller budget.
    static constexpr std::size_t kEffectsBudget = 8u << 20;
    void setEffectsBudget(std::size_t bytes) { budget_ = bytes; }
    std::size_t effectBytes() const { return effectBytes_; }
    bool isEffectLoaded(const std::string& path) const { return chunks_.count(path) > 0; }

private:
    SimpleAudioEngine();
    ~SimpleAudioEngine();
    SimpleAudioEngine(const SimpleAudioEngine&) = delete;
    SimpleAudioEngine& operator=(const SimpleAudioEngine&) = delete;

    bool ready(const char* what) const;
    Mix_Chunk* chunkFor(const std::string& path);
    bool chunkPlaying(const Mix_Chunk* chunk) const;
    void keepWithinBudget(const std::string& kept);
    bool loadMusic(const std::string& path);
    void freeMusic();
    int channelOf(unsigned int id) const;

    bool opened_ = false;
    mutable bool silentLogged_ = false;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
    _Mix_Music* music_ = nullptr;
    std::string musicPath_;
    struct Effect {
        Mix_Chunk* chunk = nullptr;
        std::uint64_t lastPlayed = 0;
    };
    std::map<std::string, Effect> chunks_;
    std::size_t effectBytes_ = 0;
    std::size_t budget_ = kEffectsBudget;
    std::uint64_t plays_ = 0;
    std::vector<unsigned int> channelIds_;  // the effect id each mixer channel was last given
    unsigned int nextId_ = 1;
};

}  // namespace eng
