// Frame animations: their cache (loaded from animation property lists) and the Animate action.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/scene/Sprite.h"

namespace eng {

// Frames with delay units; one unit lasts delayPerUnit seconds; the whole runs `loops` times.
class Animation : public Ref {
public:
    static Animation* create();
    static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned int loops = 1);
    ~Animation() override;
    bool init() { return true; }

    void addSpriteFrame(SpriteFrame* frame, float delayUnits = 1);
    void setDelayPerUnit(float d) { delayPerUnit_ = d; }
    float getDelayPerUnit() const { return delayPerUnit_; }
    void setLoops(unsigned int loops) { loops_ = loops; }
    unsigned int getLoops() const { return loops_; }
    void setRestoreOriginalFrame(bool on) { restoreOriginalFrame_ = on; }
    bool getRestoreOriginalFrame() const { return restoreOriginalFrame_; }
    std::size_t frameCount() const { return frames_.size(); }
    SpriteFrame* frameAt(std::size_t i) const { return i < frames_.size() ? frames_[i].frame : nullptr; }
    float delayUnitsAt(std::size_t i) const { return i < frames_.size() ? frames_[i].units : 0; }
    float getTotalDelayUnits() const;
    // One loop, in seconds.
    float getDuration() const { return getTotalDelayUnits() * delayPerUnit_; }

private:
    struct Frame {
        SpriteFrame* frame;
        float units;
    };
    std::vector<Frame> frames_;
    float delayPerUnit_ = 0.1f;
    unsigned int loops_ = 1;
    bool restoreOriginalFrame_ = false;
};

class AnimationCache {
public:
    static AnimationCache* getInstance();
    static void destroyInstance();
    ~AnimationCache();

    // Reads "animations" (and the sheets named under "properties"/"spritesheets", loaded into the
    // sprite-frame cache first). Frames that are not known are skipped with a log line. False when
    // the file cannot be read, a sheet it names does not load, or one of its animations has no
    // usable frame; the animations that could be made are added all the same.
    bool addAnimationsWithFile(const std::string& plist);
    void addAnimation(Animation* animation, const std::string& name);
    // Removes the animations that file added (not the sheets it named, which their loaders remove):
    // what a screen loaded goes with the screen. An animation running on a node stays until it ends.
    void removeAnimationsFromFile(const std::string& plist);
    void removeAnimationByName(const std::string& name);
    // Null and a log line when unknown.
    Animation* animationByName(const std::string& name) const;

private:
    std::map<std::string, Animation*> animations_;
    std::map<std::string, std::vector<std::string>> byFile_;
};

// Shows the animation's frames on a sprite; restores the frame shown before when the animation
// asks for it, at the end or when stopped.
class Animate : public ActionInterval {
public:
    static Animate* create(Animation* animation);
    ~Animate() override;
    bool init(Animation* animation);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    Animation* animation_ = nullptr;
    SpriteFrame* original_ = nullptr;
    std::vector<float> splits_;  // end of each frame within one loop, 0..1
    int lastFrame_ = -1;
};

}  // namespace eng
