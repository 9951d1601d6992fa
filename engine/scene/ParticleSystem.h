// Particle systems drawn as quads: from particle property lists or set up in code.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Random.h"
#include "engine/render/RenderContext.h"
#include "engine/scene/Node.h"

namespace eng {

class Texture2D;

// Emission and motion follow the usual emitter keys. Particles live in this node's own space
// (they move with the node). A duration of -1 emits for ever; otherwise emission stops after
// it, and with auto-remove the node leaves its parent once the last particle has died.
// Random numbers come from an own generator seeded from the shared one, so a seeded test
// replays the same particles.
class ParticleSystem : public Node {
public:
    enum class Mode { Gravity = 0, Radius = 1 };
    static constexpr float kDurationInfinity = -1;

    static ParticleSystem* create(const std::string& plist);
    ~ParticleSystem() override;
    bool initWithFile(const std::string& plist);
    bool initWithTotalParticles(unsigned int count);

    // The built-in soft round "fire" picture used when no texture is given.
    static Texture2D* defaultTexture();

    void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return texture_; }
    void setBlendAdditive(bool on) {
        blend_ = on ? BlendFunc::ADDITIVE : BlendFunc();
        raiseFrameChange();
    }
    bool isBlendAdditive() const { return blend_.dst == 1; }
    void setAutoRemoveOnFinish(bool on) { autoRemove_ = on; }
    void setSeed(long seed) { random_.seed48(seed); }

    // Seconds of emission; kDurationInfinity emits for ever. Subclasses add what a change of
    // duration means for them (removal, for instance).
    virtual void setDuration(float seconds) { duration = seconds; }
    float getDuration() const { return duration; }
    // Particles per second as the emitter uses it (0 in the field means total / life).
    float getEffectiveEmissionRate() const {
        return emissionRate > 0 ? emissionRate : (life > 0 ? total_ / life : 0);
    }

    void stopSystem();
    bool isActive() const { return active_; }
    unsigned int getParticleCount() const { return static_cast<unsigned int>(particles_.size()); }
    unsigned int getTotalParticles() const { return total_; }

    void onEnter() override;
    void update(float dt) override;
    void draw(RenderContext& context) override;

    // Emitter properties (public: presets and callers set them directly).
    Mode mode = Mode::Gravity;
    float duration = kDurationInfinity;
    float emissionRate = 0;  // 0: total / life
    float angle = 90, angleVar = 0;
    float life = 1, lifeVar = 0;
    float startSize = 16, startSizeVar = 0, endSize = -1, endSizeVar = 0;  // endSize -1: same as start
    float startSpin = 0, startSpinVar = 0, endSpin = 0, endSpinVar = 0;
    Point sourcePosition, posVar;
    Color4F startColor{1, 1, 1, 1}, startColorVar{0, 0, 0, 0}, endColor{1, 1, 1, 0}, endColorVar{0, 0, 0, 0};
    // Gravity mode.
    Point gravity;
    float speed = 0, speedVar = 0;
    float radialAccel = 0, radialAccelVar = 0, tangentialAccel = 0, tangentialAccelVar = 0;
    // Radius mode.
    float startRadius = 0, startRadiusVar = 0, endRadius = 0, endRadiusVar = 0;
    float rotatePerSecond = 0, rotatePerSecondVar = 0;

private:
    struct Particle {
        Point pos, dir;
        float radialAccel, tangentialAccel;
        float angle, degreesPerSecond, radius, deltaRadius;
        float size, deltaSize, rotation, deltaRotation;
        Color4F color, deltaColor;
        float timeToLive;
    };
    void addParticle();
    float var(float v) { return v * random_.minusOneToOne(); }

    std::vector<Particle> particles_;
    unsigned int total_ = 0;
    Texture2D* texture_ = nullptr;
    BlendFunc blend_;
    bool active_ = true;
    bool autoRemove_ = false;
    float elapsed_ = 0, emitCounter_ = 0;
    Random48 random_;
};

// Rain: falling streaks over the window's width. Defaults: 1000 particles, endless, life 4.5 s
// (± 0), speed 130 (± 30) at -90° (± 5°), gravity (10, -10), start size 4 (± 2), end = start,
// colour (0.7, 0.8, 1.0, 1.0) to the same, emission 20 per second, from the top centre of the
// window with a spread of half its width.
class ParticleRain : public ParticleSystem {
public:
    static ParticleRain* create();
    static ParticleRain* createWithTotalParticles(unsigned int count);
    bool initWithTotalParticles(unsigned int count);
};

}  // namespace eng
