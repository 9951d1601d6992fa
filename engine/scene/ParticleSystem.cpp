// Particle systems.
#include "engine/scene/ParticleSystem.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/resources/Plist.h"

namespace eng {

namespace {
// Degrees to radians, for emission angles, orbit speeds and drawn spin.
const float kRad = 3.14159265f / 180;
}

// Builds the picture once and keeps it in the texture cache, so later systems find it under the
// key. Returns null when the surface or texture cannot be made; draw then shows nothing.
Texture2D* ParticleSystem::defaultTexture() {
    TextureCache* cache = Director::getInstance()->getTextureCache();
    const std::string key = "__builtin_fire";
    if (Texture2D* t = cache->textureForKey(key)) return t;
    const int n = 32;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, n, n, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    auto* px = static_cast<Uint32*>(s->pixels);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Sampling at pixel centres keeps the disc symmetric: column 0 gives -0.96875 and
            // column 31 gives 0.96875.
            float dx = (x + 0.5f - n / 2.0f) / (n / 2.0f), dy = (y + 0.5f - n / 2.0f) / (n / 2.0f);
            float d = std::sqrt(dx * dx + dy * dy);
            // Alpha falls with the square of the distance to the rim: at d = 0.5 it is 0.25,
            // stored as 63. The corners, past d = 1, stay clear.
            float a = d >= 1 ? 0 : (1 - d) * (1 - d);
            // pitch counts bytes and may include row padding, so the row step is pitch / 4 pixels
            // rather than n. The colour is plain white so that a particle's tint shows unchanged.
            px[y * (s->pitch / 4) + x] = (static_cast<Uint32>(a * 255) << 24) | 0xFFFFFF;
        }
    Texture2D* t = Texture2D::createWithSurface(s);
    if (t) {
        t->description = "fire";
        cache->addTexture(key, t);
    }
    return t;
}

ParticleSystem* ParticleSystem::create(const std::string& plist) {
    ParticleSystem* p = new ParticleSystem();
    if (!p->initWithFile(plist)) {
        delete p;
        return nullptr;
    }
    p->autorelease();
    return p;
}

ParticleSystem::~ParticleSystem() {
    // Balances the retain in setTexture.
    if (texture_) texture_->release();
}

// Common set-up, also run by initWithFile and ParticleRain before they fill in their own values.
// The cap bounds the particle list, and seeding takes one number from the shared generator, so the
// order in which systems are made affects their seeds.
bool ParticleSystem::initWithTotalParticles(unsigned int count) {
    total_ = std::min(count, 100000u);
    random_.seed48(Random48::shared().next());
    anchor_ = Point(0.5f, 0.5f);
    setTexture(defaultTexture());
    // Its updates start when it enters (onEnter): scheduled here, a system made and never shown would be
    // held by the scheduler for ever.
    return true;
}

// Fails only when the list is not a dictionary or the base set-up fails; a missing key takes its
// fallback. emissionRate is not read and stays 0, so the rate is total / life: 100 particles
// living 2 s give 50 per second.
bool ParticleSystem::initWithFile(const std::string& plist) {
    PlistValue d = PlistReader::load(plist);
    if (!d.isDict()) return false;
    auto r = [&d](const char* key, double fallback = 0) {
        return static_cast<float>(d[key].asReal(fallback));
    };
    // A negative count becomes 0 before the cast; otherwise it would wrap to a huge unsigned
    // number and end up at the cap.
    if (!initWithTotalParticles(static_cast<unsigned int>(std::max(0, d["maxParticles"].asInt(100)))))
        return false;
    duration = r("duration", -1);
    mode = d["emitterType"].asInt(0) == 1 ? Mode::Radius : Mode::Gravity;
    angle = r("angle");
    angleVar = r("angleVariance");
    speed = r("speed");
    speedVar = r("speedVariance");
    gravity = Point(r("gravityx"), r("gravityy"));
    radialAccel = r("radialAcceleration");
    radialAccelVar = r("radialAccelVariance");
    tangentialAccel = r("tangentialAcceleration");
    tangentialAccelVar = r("tangentialAccelVariance");
    life = r("particleLifespan", 1);
    lifeVar = r("particleLifespanVariance");
    startSize = r("startParticleSize", 16);
    startSizeVar = r("startParticleSizeVariance");
    // A negative end size means the particle keeps its start size, which is also what a missing
    // key gives.
    endSize = r("finishParticleSize", -1);
    endSizeVar = r("finishParticleSizeVariance");
    posVar = Point(r("sourcePositionVariancex"), r("sourcePositionVariancey"));
    startColor = Color4F(r("startColorRed", 1), r("startColorGreen", 1), r("startColorBlue", 1),
                         r("startColorAlpha", 1));
    startColorVar = Color4F(r("startColorVarianceRed"), r("startColorVarianceGreen"),
                            r("startColorVarianceBlue"), r("startColorVarianceAlpha"));
    endColor = Color4F(r("finishColorRed", 1), r("finishColorGreen", 1), r("finishColorBlue", 1),
                       r("finishColorAlpha"));
    endColorVar = Color4F(r("finishColorVarianceRed"), r("finishColorVarianceGreen"),
                          r("finishColorVarianceBlue"), r("finishColorVarianceAlpha"));
    startSpin = r("rotationStart");
    startSpinVar = r("rotationStartVariance");
    endSpin = r("rotationEnd");
    endSpinVar = r("rotationEndVariance");
    // Radius mode runs from the maximum radius to the minimum one.
    startRadius = r("maxRadius");
    startRadiusVar = r("maxRadiusVariance");
    endRadius = r("minRadius");
    rotatePerSecond = r("rotatePerSecond");
    rotatePerSecondVar = r("rotatePerSecondVariance");
    blend_ = BlendFunc{d["blendFuncSource"].asInt(770), d["blendFuncDestination"].asInt(771)};
    std::string tex = d["textureFileName"].asString();
    if (!tex.empty()) {
        // A bare name is taken from the property list's folder.
        auto slash = plist.find_last_of('/');
        // With the list at "fx/a.plist", "dot.png" becomes "fx/dot.png", while "img/dot.png" is
        // used as it stands.
        std::string full = tex.find('/') == std::string::npos && slash != std::string::npos
                               ? plist.substr(0, slash + 1) + tex
                               : tex;
        Texture2D* t = Director::getInstance()->getTextureCache()->addImage(full);
        if (t)
            setTexture(t);
        else
            log("particles %s: texture %s missing, using the built-in one", plist.c_str(), tex.c_str());
    }
    return true;
}

// Retains the new texture before releasing the old one. Setting the current texture again does
// nothing, not even a frame change.
void ParticleSystem::setTexture(Texture2D* t) {
    if (t == texture_) return;
    if (t) t->retain();
    if (texture_) texture_->release();
    texture_ = t;
    raiseFrameChange();
}

// Ends emission only: live particles go on moving in update until they die. Nothing turns active_
// on again, so a stopped system stays stopped.
void ParticleSystem::stopSystem() {
    active_ = false;
    elapsed_ = duration;
    emitCounter_ = 0;
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();  // also again after a clean-up removal and re-adding
}

// Each varied value is its base plus or minus a random share of its variance. var() draws a number
// even for a zero variance, so adding, removing or moving a call changes what a given seed
// replays.
void ParticleSystem::addParticle() {
    Particle p{};
    p.timeToLive = std::max(0.0f, life + var(lifeVar));
    p.pos = sourcePosition + Point(var(posVar.x), var(posVar.y));
    auto clamp01 = [](float v) { return std::clamp(v, 0.0f, 1.0f); };
    Color4F s(clamp01(startColor.r + var(startColorVar.r)), clamp01(startColor.g + var(startColorVar.g)),
              clamp01(startColor.b + var(startColorVar.b)), clamp01(startColor.a + var(startColorVar.a)));
    Color4F e(clamp01(endColor.r + var(endColorVar.r)), clamp01(endColor.g + var(endColorVar.g)),
              clamp01(endColor.b + var(endColorVar.b)), clamp01(endColor.a + var(endColorVar.a)));
    p.color = s;
    // Deltas are change per second: size 16 to 4 over 2 s gives -6. A zero lifetime would divide
    // by zero, so 1 stands in; such a particle is dropped in the same update that emits it.
    float ttl = p.timeToLive > 0 ? p.timeToLive : 1;
    p.deltaColor = Color4F((e.r - s.r) / ttl, (e.g - s.g) / ttl, (e.b - s.b) / ttl, (e.a - s.a) / ttl);
    p.size = std::max(0.0f, startSize + var(startSizeVar));
    // Uses the particle's own varied start size, so its delta is exactly 0.
    float end = endSize < 0 ? p.size : std::max(0.0f, endSize + var(endSizeVar));
    p.deltaSize = (end - p.size) / ttl;
    p.rotation = startSpin + var(startSpinVar);
    p.deltaRotation = (endSpin + var(endSpinVar) - p.rotation) / ttl;
    float a = (angle + var(angleVar)) * kRad;
    if (mode == Mode::Gravity) {
        float v = speed + var(speedVar);
        p.dir = Point(std::cos(a) * v, std::sin(a) * v);
        p.radialAccel = radialAccel + var(radialAccelVar);
        p.tangentialAccel = tangentialAccel + var(tangentialAccelVar);
    } else {
        p.radius = startRadius + var(startRadiusVar);
        p.deltaRadius = (endRadius + var(endRadiusVar) - p.radius) / ttl;
        p.angle = a;
        // Despite its name the field holds radians per second from here on, and update adds it to
        // an angle in radians.
        p.degreesPerSecond = (rotatePerSecond + var(rotatePerSecondVar)) * kRad;
    }
    particles_.push_back(p);
}

// Emits first, then ages and moves all particles, new ones included, then reports the change and
// finally handles auto-removal.
void ParticleSystem::update(float dt) {
    // Live particles move every step; the last one's going is a change too.
    const bool hadParticles = !particles_.empty();
    if (active_) {
        float rate = getEffectiveEmissionRate();
        if (rate > 0) {
            float interval = 1.0f / rate;
            emitCounter_ += dt;
            // Leftover time carries over to the next step: at 20 per second the interval is 0.05,
            // so a dt of 0.12 emits two particles and keeps 0.02.
            while (particles_.size() < total_ && emitCounter_ > interval) {
                addParticle();
                emitCounter_ -= interval;
            }
            // A full system drops its saved time, or the first freed slots would be filled in a
            // burst.
            if (particles_.size() >= total_) emitCounter_ = 0;
        }
        elapsed_ += dt;
        // A negative duration never stops. The check follows emission, so the step that passes the
        // end still emits.
        if (duration >= 0 && elapsed_ > duration) stopSystem();
    }
    for (std::size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0) {
            // The last particle fills the gap, so i stays put to process it next, and p must not
            // be used after the pop. Order in the list is not kept.
            particles_[i] = particles_.back();
            particles_.pop_back();
            continue;
        }
        if (mode == Mode::Gravity) {
            Point radial;
            float len = p.pos.getLength();
            // Radial and tangential pull are taken about the node's origin. At (3, 4) radial is
            // (0.6, 0.8) and tangential (-0.8, 0.6); exactly at the origin there is no direction,
            // and dividing would fail.
            if (len > 0) radial = p.pos / len;
            Point tangential(-radial.y, radial.x);
            Point accel = gravity + radial * p.radialAccel + tangential * p.tangentialAccel;
            // Velocity changes before position, so this step's acceleration already counts in the
            // move.
            p.dir += accel * dt;
            p.pos += p.dir * dt;
        } else {
            p.angle += p.degreesPerSecond * dt;
            p.radius += p.deltaRadius * dt;
            // The position is worked out afresh around the node's origin; angle 0 with radius 10
            // lies at (-10, 0).
            p.pos = Point(-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius);
        }
        p.color = Color4F(p.color.r + p.deltaColor.r * dt, p.color.g + p.deltaColor.g * dt,
                          p.color.b + p.deltaColor.b * dt, p.color.a + p.deltaColor.a * dt);
        p.size = std::max(0.0f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
        ++i;
    }
    if (hadParticles || !particles_.empty()) raiseFrameChange();
    // Must stay last: leaving the parent can release the final reference to this object, after
    // which no member may be touched.
    if (!active_ && particles_.empty() && autoRemove_ && parent_) {
        unscheduleUpdate();
        removeFromParentAndCleanup(true);
    }
}

// Draws one quad per particle, centred on it and turned about its centre. Each transform starts
// from base, which is put back at the end for whatever is drawn next.
void ParticleSystem::draw(RenderContext& context) {
    if (!texture_ || particles_.empty()) return;
    AffineTransform base = context.transform;
    Rect source(0, 0, static_cast<float>(texture_->pixelsWide()), static_cast<float>(texture_->pixelsHigh()));
    float o = context.displayedOpacity / 255.0f;
    for (const Particle& p : particles_) {
        if (p.size <= 0) continue;
        context.transform = base.translate(p.pos.x, p.pos.y).rotate(-p.rotation * kRad);
        // Node opacity scales only the alpha: 0.5 at a displayed opacity of 51 gives 0.1. The
        // node's displayed colour is not applied.
        Color4B c = toColor4B(Color4F(p.color.r, p.color.g, p.color.b, p.color.a * o));
        context.drawTextureIn(texture_, source, Rect(-p.size / 2, -p.size / 2, p.size, p.size), false, false,
                              Color3B(c.r, c.g, c.b), c.a, blend_);
    }
    context.transform = base;
}

ParticleRain* ParticleRain::create() {
    return createWithTotalParticles(1000);
}

ParticleRain* ParticleRain::createWithTotalParticles(unsigned int count) {
    ParticleRain* p = new ParticleRain();
    if (!p->initWithTotalParticles(count)) {
        delete p;
        return nullptr;
    }
    p->autorelease();
    return p;
}

// Hides the base method rather than overriding it, so it must be called through a ParticleRain
// pointer, as the factory does.
bool ParticleRain::initWithTotalParticles(unsigned int count) {
    if (!ParticleSystem::initWithTotalParticles(count)) return false;
    Size win = Director::getInstance()->getWinSize();
    duration = kDurationInfinity;
    gravity = Point(10, -10);
    angle = -90;
    angleVar = 5;
    speed = 130;
    speedVar = 30;
    life = 4.5f;
    lifeVar = 0;
    startSize = 4;
    startSizeVar = 2;
    endSize = -1;
    startColor = endColor = Color4F(0.7f, 0.8f, 1.0f, 1.0f);
    // With a life of 4.5 s about 90 drops are alive at once, far below the default 1000. Left at
    // 0, the rate would be about 222 per second.
    emissionRate = 20;
    setPosition(Point(win.width / 2, win.height));
    // The node sits at mid-width, so on a window 480 wide drops start between 0 and 480.
    posVar = Point(win.width / 2, 0);
    return true;
}

}  // namespace eng
