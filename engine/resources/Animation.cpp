// Frame animations.
#include "engine/resources/Animation.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/resources/Plist.h"
#include "engine/resources/SpriteFrameCache.h"

namespace eng {

// Builds frame animations, keeps them by name, and plays them on sprites. A property list goes
// through AnimationCache::addAnimationsWithFile, which loads the sheets it names, looks their
// frames up in the sprite-frame cache and stores one Animation per entry. Animate then holds such
// an Animation and turns the progress of the action into a frame index. Ownership runs on
// reference counts: an Animation retains its frames, the cache retains its animations, and Animate
// retains the animation and the frame it may have to restore.
Animation* Animation::create() {
    return createAutoreleased<Animation>();
}

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delay,
                                             unsigned int loops) {
    Animation* a = create();
    for (SpriteFrame* f : frames) a->addSpriteFrame(f);
    a->delayPerUnit_ = delay;
    a->loops_ = loops;
    return a;
}

Animation::~Animation() {
    // Gives back the references addSpriteFrame took, one for each entry, so a frame listed twice
    // is released twice.
    for (Frame& f : frames_) f.frame->release();
}

void Animation::addSpriteFrame(SpriteFrame* frame, float units) {
    if (!frame) return;
    frame->retain();
    // A length of zero or less counts as one unit, so each stored frame adds to the total that
    // Animate::init divides by.
    frames_.push_back(Frame{frame, units > 0 ? units : 1});
}

float Animation::getTotalDelayUnits() const {
    float total = 0;
    for (const Frame& f : frames_) total += f.units;
    return total;
}

namespace {
AnimationCache* g_animations = nullptr;
}

AnimationCache* AnimationCache::getInstance() {
    if (!g_animations) g_animations = new AnimationCache();
    return g_animations;
}

void AnimationCache::destroyInstance() {
    // Deleting null does nothing, so a call without an instance is harmless; the next getInstance
    // starts an empty cache.
    delete g_animations;
    g_animations = nullptr;
}

AnimationCache::~AnimationCache() {
    for (auto& e : animations_) e.second->release();
}

bool AnimationCache::addAnimationsWithFile(const std::string& plist) {
    PlistValue root = PlistReader::load(plist);
    if (!root.isDict() || !root["animations"].isDict()) {
        log("animations %s: none", plist.c_str());
        return false;
    }
    // What can be used is still added; the answer says whether the whole file was.
    bool whole = true;
    // The file's names as this reading found them: reading it again lists them once, not twice.
    std::vector<std::string>& names = byFile_[plist];
    names.clear();
    // The sheets come first because the frame lookups below go to the cache they fill. When
    // "properties" is missing, the lookups yield an empty array and the loop does not run.
    for (const PlistValue& sheet : root["properties"]["spritesheets"].array())
        if (!SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet.asString())) {
            log("animations %s: sheet %s did not load", plist.c_str(), sheet.asString().c_str());
            whole = false;
        }
    for (const auto& entry : root["animations"].dict()) {
        const PlistValue& a = entry.second;
        Animation* animation = Animation::create();
        animation->setDelayPerUnit(static_cast<float>(a["delayPerUnit"].asReal(0.1)));
        int loops = a["loops"].asInt(1);
        // Zero or negative loops in the file become 1, since Animate multiplies its duration by
        // this count and 0 would leave it no time.
        animation->setLoops(loops > 0 ? static_cast<unsigned int>(loops) : 1);
        animation->setRestoreOriginalFrame(a["restoreOriginalFrame"].asBool(false));
        for (const PlistValue& f : a["frames"].array()) {
            SpriteFrame* frame =
                SpriteFrameCache::getInstance()->spriteFrameByName(f["spriteframe"].asString());
            if (frame) animation->addSpriteFrame(frame, static_cast<float>(f["delayUnits"].asReal(1)));
        }
        // Only an animation left with no frames at all makes the answer false. With two of three
        // frames found, it is added as a shorter animation and `whole` stays as it was.
        if (animation->frameCount() == 0) {
            log("animation %s in %s: no usable frames", entry.first.c_str(), plist.c_str());
            whole = false;
            // The skipped animation needs no release here: create() autoreleased it and nothing
            // else retained it.
            continue;
        }
        addAnimation(animation, entry.first);
        names.push_back(entry.first);
    }
    return whole;
}

void AnimationCache::removeAnimationsFromFile(const std::string& plist) {
    auto it = byFile_.find(plist);
    if (it == byFile_.end()) return;
    for (const std::string& name : it->second) removeAnimationByName(name);
    // The entry is erased last because the loop reads the names stored in it;
    // removeAnimationByName leaves byFile_ alone, so `it` stays valid.
    byFile_.erase(it);
}

void AnimationCache::removeAnimationByName(const std::string& name) {
    auto it = animations_.find(name);
    if (it == animations_.end()) return;
    it->second->release();
    animations_.erase(it);
}

void AnimationCache::addAnimation(Animation* animation, const std::string& name) {
    if (!animation) return;
    // Retained before the old entry is released: when the same animation is added again under its
    // name, the release could otherwise drop its last reference.
    animation->retain();
    auto it = animations_.find(name);
    if (it != animations_.end()) it->second->release();
    animations_[name] = animation;
}

Animation* AnimationCache::animationByName(const std::string& name) const {
    auto it = animations_.find(name);
    if (it == animations_.end()) {
        log("animation \"%s\" not found", name.c_str());
        return nullptr;
    }
    // The pointer is borrowed from the cache; whoever keeps it beyond the entry's removal must
    // retain it, as Animate::init does.
    return it->second;
}

Animate* Animate::create(Animation* animation) {
    return createAutoreleased<Animate>(animation);
}

bool Animate::init(Animation* animation) {
    if (!animation || animation->frameCount() == 0) return false;
    animation_ = animation;
    animation_->retain();
    float total = animation->getTotalDelayUnits(), acc = 0;
    for (std::size_t i = 0; i < animation->frameCount(); ++i) {
        acc += animation->delayUnitsAt(i);
        // Running end of each frame as a share of one loop: units 1, 1, 2 give 0.25, 0.5, 1. These
        // and the duration are fixed here, so frames or delays changed later do not reach this
        // action, whereas update reads the loop count afresh.
        splits_.push_back(total > 0 ? acc / total : 1);
    }
    return initWithDuration(animation->getDuration() * animation->getLoops());
}

Animate::~Animate() {
    if (animation_) animation_->release();
    if (original_) original_->release();
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // An action may be started again, so the frame kept from an earlier start is released before a
    // new one is taken.
    if (original_) original_->release();
    original_ = nullptr;
    auto* sprite = dynamic_cast<Sprite*>(target);
    if (sprite && animation_->getRestoreOriginalFrame()) {
        original_ = sprite->displayFrame();
        if (original_) original_->retain();
    }
    // No index equals -1, so the first update shows its frame even when that is frame 0.
    lastFrame_ = -1;
}

void Animate::stop() {
    auto* sprite = dynamic_cast<Sprite*>(target_);
    // The sprite gets its frame back before the base class stops the action, while target_ is
    // still the one update drew on.
    if (sprite && original_ && animation_->getRestoreOriginalFrame()) sprite->setDisplayFrame(original_);
    ActionInterval::stop();
}

void Animate::update(float t) {
    auto* sprite = dynamic_cast<Sprite*>(target_);
    if (!sprite) return;
    unsigned int loops = animation_->getLoops();
    // Progress counted in loops; the fraction is the place within the current one. With 2 loops, t
    // = 0.75 gives 1.5, so 0.5. At t = 1 the fraction would be 0 and the animation would end on
    // its first frame, hence the fixed 1.
    float local = t * loops;
    if (t < 1)
        local = local - std::floor(local);
    else
        local = 1;
    // Finds the first frame whose end lies beyond `local`. With ends 0.25, 0.5, 1, a value of 0.5
    // gives index 2, as an end belongs to the next frame. The bound on index keeps the last frame
    // for local = 1.
    std::size_t index = 0;
    while (index + 1 < splits_.size() && local >= splits_[index]) ++index;
    // The sprite is touched only when the index changes, not on each tick.
    if (static_cast<int>(index) != lastFrame_) {
        lastFrame_ = static_cast<int>(index);
        sprite->setDisplayFrame(animation_->frameAt(index));
    }
}

}  // namespace eng
