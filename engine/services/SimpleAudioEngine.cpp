// The audio player over SDL_mixer: device set-up, the music track and effect channels.
#include "engine/services/SimpleAudioEngine.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/services/FileUtils.h"

namespace eng {

namespace {

// Plays one music track and many overlapping effects through SDL_mixer, all from one lazily
// created object that opens the device in its constructor. An effect request goes from path to
// decoded chunk to mixer channel, and the caller gets an id. channelIds_ remembers the id last
// given to each channel, so a later stop or query can tell whether that sound still owns it.
// Decoded effects stay cached by path under a byte budget, and the least recently used go first.
// Calls that touch the mixer depend on opened_, so without a device they do nothing.
SimpleAudioEngine* g_audio = nullptr;
const int kFirstChannels = 16;
const int kMaxChannels = 256;

// Adding 0.5 before the cast rounds to the nearest step instead of down. With MIX_MAX_VOLUME at
// 128, a volume of 0.7 gives 89.6 + 0.5 = 90.1, so 90. The input must already be clamped.
int mixerVolume(float volume) {
    return static_cast<int>(volume * MIX_MAX_VOLUME + 0.5f);
}

float clampVolume(float volume) {
    // Written as a negated comparison because every comparison with NaN is false; a plain volume <
    // 0 test would let NaN through to the integer cast.
    if (!(volume >= 0.0f)) return 0.0f;  // NaN too
    return volume > 1.0f ? 1.0f : volume;
}

}  // namespace

SimpleAudioEngine* SimpleAudioEngine::getInstance() {
    // An engine whose device failed to open is kept as well, so the device is not tried again
    // until end() has deleted it.
    if (!g_audio) g_audio = new SimpleAudioEngine();
    return g_audio;
}

// Pointers from earlier getInstance() calls dangle after this. The next instance starts with
// default volumes and budget. Without an instance the delete of null does nothing.
void SimpleAudioEngine::end() {
    delete g_audio;
    g_audio = nullptr;
}

SimpleAudioEngine::SimpleAudioEngine() {
    // The sound drivers SDL tries (ALSA above all) print a dozen lines of their own on a machine without a
    // sound card; the one line below says all of it, with SDL's reason.
    std::string why;
    {
        // Lives only for this block. The reason is carried out in why and logged after the block,
        // when quiet is gone, so that the log line itself is not silenced.
        QuietStderr quiet;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            why = std::string("no audio subsystem (") + SDL_GetError() + ")";
        } else {
            Mix_Init(MIX_INIT_OGG);
            if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
                // The error text is copied before the shutdown calls below, which could replace
                // it. The subsystem is closed again here because the destructor skips everything
                // when opened_ is false.
                why = std::string("cannot open the audio device (") + Mix_GetError() + ")";
                Mix_Quit();
                SDL_QuitSubSystem(SDL_INIT_AUDIO);
            } else {
                opened_ = true;
            }
        }
    }
    if (!opened_) {
        eng::log("audio: %s; sounds are off", why.c_str());
        return;
    }
    // One id slot per channel the mixer really granted; 0 marks a channel that has not been given
    // an effect.
    channelIds_.assign(static_cast<std::size_t>(Mix_AllocateChannels(kFirstChannels)), 0);
}

SimpleAudioEngine::~SimpleAudioEngine() {
    // Nothing can be loaded in this case: music and chunks are loaded only after ready() has seen
    // an open device.
    if (!opened_) return;
    // Channels stop before their chunks are freed, since the mixer reads from them while playing,
    // and the device closes only after all sounds are gone.
    Mix_HaltChannel(-1);
    freeMusic();
    for (auto& entry : chunks_) Mix_FreeChunk(entry.second.chunk);
    chunks_.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SimpleAudioEngine::ready(const char* what) const {
    if (opened_) return true;
    // One flag for all callers, so only the first refused call is logged, whichever it is. It is
    // mutable because this check is const.
    if (!silentLogged_) {
        eng::log("audio: %s ignored, the audio device is not open", what);
        silentLogged_ = true;
    }
    return false;
}

bool SimpleAudioEngine::loadMusic(const std::string& path) {
    // Compares the path as the caller gave it, before the search paths are applied.
    if (music_ && musicPath_ == path) return true;
    std::string full = FileUtils::getInstance().fullPathForFilename(path);
    if (full.empty()) {
        eng::log("audio: music file not found: %s", path.c_str());
        return false;
    }
    _Mix_Music* music = Mix_LoadMUS(full.c_str());
    if (!music) {
        eng::log("audio: cannot decode music %s: %s", path.c_str(), Mix_GetError());
        return false;
    }
    // The old track goes only once the new one has been decoded, so a missing or broken file
    // leaves the current music loaded and playing.
    freeMusic();
    music_ = music;
    musicPath_ = path;
    return true;
}

void SimpleAudioEngine::freeMusic() {
    if (!music_) return;
    Mix_HaltMusic();
    Mix_FreeMusic(music_);
    music_ = nullptr;
    // Cleared together with the pointer, so that music_ and musicPath_ always describe the same
    // track.
    musicPath_.clear();
}

bool SimpleAudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
    if (!ready("playBackgroundMusic") || !loadMusic(path)) return false;
    Mix_VolumeMusic(mixerVolume(musicVolume_));
    // The count here is the number of plays: 1 is once, -1 is without end. Mix_PlayChannel counts
    // repeats instead, which is why playEffect passes 0 for a single play.
    if (Mix_PlayMusic(music_, loop ? -1 : 1) != 0) {
        eng::log("audio: cannot play music %s: %s", path.c_str(), Mix_GetError());
        return false;
    }
    return true;
}

void SimpleAudioEngine::stopBackgroundMusic(bool releaseData) {
    if (!opened_) return;
    Mix_HaltMusic();
    if (releaseData) freeMusic();
}

void SimpleAudioEngine::pauseBackgroundMusic() {
    if (opened_) Mix_PauseMusic();
}

void SimpleAudioEngine::resumeBackgroundMusic() {
    if (opened_) Mix_ResumeMusic();
}

bool SimpleAudioEngine::isBackgroundMusicPlaying() const {
    // Mix_PlayingMusic still reports a paused track as playing, so the pause is asked for
    // separately.
    return opened_ && Mix_PlayingMusic() != 0 && Mix_PausedMusic() == 0;
}

void SimpleAudioEngine::setBackgroundMusicVolume(float volume) {
    musicVolume_ = clampVolume(volume);
    if (opened_) Mix_VolumeMusic(mixerVolume(musicVolume_));
}

void SimpleAudioEngine::setEffectsVolume(float volume) {
    effectsVolume_ = clampVolume(volume);
    // Reaches the channels that exist now; playEffect sets the volume again for each sound it
    // starts, which covers channels added later.
    if (opened_) Mix_Volume(-1, mixerVolume(effectsVolume_));
}

// Returns the cached chunk or decodes it, null on failure. The cache owns the chunk, so callers
// use the pointer at once and do not free it. A preload counts as a use too, as it also moves
// lastPlayed on.
Mix_Chunk* SimpleAudioEngine::chunkFor(const std::string& path) {
    auto found = chunks_.find(path);
    if (found != chunks_.end()) {
        found->second.lastPlayed = ++plays_;
        return found->second.chunk;
    }
    std::string full = FileUtils::getInstance().fullPathForFilename(path);
    if (full.empty()) {
        eng::log("audio: effect file not found: %s", path.c_str());
        return nullptr;
    }
    Mix_Chunk* chunk = Mix_LoadWAV(full.c_str());
    if (!chunk) {
        eng::log("audio: cannot decode effect %s: %s", path.c_str(), Mix_GetError());
        return nullptr;
    }
    chunks_[path] = Effect{chunk, ++plays_};
    effectBytes_ += chunk->alen;
    // The new path is named as kept because its chunk is not playing yet and would otherwise be
    // open to eviction before the caller gets it.
    keepWithinBudget(path);
    return chunk;
}

// Mix_GetChunk goes on naming the last chunk of a channel after the sound has ended, so the
// channel must also be playing to count.
bool SimpleAudioEngine::chunkPlaying(const Mix_Chunk* chunk) const {
    for (int channel = 0; channel < static_cast<int>(channelIds_.size()); ++channel)
        if (Mix_GetChunk(channel) == chunk && Mix_Playing(channel)) return true;
    return false;
}

// Frees one effect per round, the lowest lastPlayed first. With a budget of 100 and A at 60, B at
// 30 and a new C at 40, the total is 130; A goes, 70 is left and the loop ends.
void SimpleAudioEngine::keepWithinBudget(const std::string& kept) {
    while (effectBytes_ > budget_) {
        auto oldest = chunks_.end();
        for (auto it = chunks_.begin(); it != chunks_.end(); ++it) {
            if (it->first == kept || chunkPlaying(it->second.chunk)) continue;
            if (oldest == chunks_.end() || it->second.lastPlayed < oldest->second.lastPlayed) oldest = it;
        }
        // Everything left is playing or is the kept one, so the total may stay above the budget
        // until a later load tries again.
        if (oldest == chunks_.end()) return;
        effectBytes_ -= oldest->second.chunk->alen;
        Mix_FreeChunk(oldest->second.chunk);
        chunks_.erase(oldest);
    }
}

bool SimpleAudioEngine::preloadEffect(const std::string& path) {
    return ready("preloadEffect") && chunkFor(path) != nullptr;
}

unsigned int SimpleAudioEngine::playEffect(const std::string& path, bool loop) {
    if (!ready("playEffect")) return 0;
    Mix_Chunk* chunk = chunkFor(path);
    if (!chunk) return 0;
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    // Every channel busy: add channels rather than drop the sound, up to a bound.
    int count = static_cast<int>(channelIds_.size());
    if (channel < 0 && count < kMaxChannels) {
        // Doubles from 16 through 32, 64 and 128 to 256. channelIds_ must grow with the mixer, as
        // it is indexed by channel number.
        count = Mix_AllocateChannels(std::min(count * 2, kMaxChannels));
        channelIds_.resize(static_cast<std::size_t>(count), 0);
        channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    }
    if (channel < 0 || channel >= count) {
        eng::log("audio: cannot play effect %s: %s", path.c_str(), Mix_GetError());
        return 0;
    }
    Mix_Volume(channel, mixerVolume(effectsVolume_));
    unsigned int id = nextId_++;
    // Overwrites the id of the sound that had this channel before, which is what makes that older
    // id stop matching.
    channelIds_[static_cast<std::size_t>(channel)] = id;
    return id;
}

int SimpleAudioEngine::channelOf(unsigned int id) const {
    // Id 0 is refused because unused slots hold 0 and would match it.
    if (!opened_ || id == 0) return -1;
    for (std::size_t channel = 0; channel < channelIds_.size(); ++channel) {
        if (channelIds_[channel] == id)
            return Mix_Playing(static_cast<int>(channel)) ? static_cast<int>(channel) : -1;
    }
    return -1;
}

void SimpleAudioEngine::stopEffect(unsigned int id) {
    int channel = channelOf(id);
    if (channel >= 0) Mix_HaltChannel(channel);
}

void SimpleAudioEngine::pauseAllEffects() {
    if (opened_) Mix_Pause(-1);
}

void SimpleAudioEngine::resumeAllEffects() {
    if (opened_) Mix_Resume(-1);
}

void SimpleAudioEngine::stopAllEffects() {
    if (opened_) Mix_HaltChannel(-1);
}

bool SimpleAudioEngine::isEffectPlaying(unsigned int id) const {
    int channel = channelOf(id);
    return channel >= 0 && !Mix_Paused(channel);
}

void SimpleAudioEngine::unloadEffect(const std::string& path) {
    auto found = chunks_.find(path);
    if (found == chunks_.end()) return;
    // Halts each channel that last held this chunk before freeing it. The byte count is taken from
    // the chunk, so it is lowered before the free.
    for (int channel = 0; channel < static_cast<int>(channelIds_.size()); ++channel) {
        if (Mix_GetChunk(channel) == found->second.chunk) Mix_HaltChannel(channel);
    }
    effectBytes_ -= found->second.chunk->alen;
    Mix_FreeChunk(found->second.chunk);
    chunks_.erase(found);
}

}  // namespace eng
