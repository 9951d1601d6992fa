// Scene transitions: the incoming scene enters at the start, the outgoing exits at the end.
#pragma once

#include "engine/scene/Layer.h"

namespace eng {

class TransitionScene : public Scene {
public:
    ~TransitionScene() override;
    bool initWithDuration(float duration, Scene* incoming);
    Scene* getInScene() const { return in_; }
    Scene* getOutScene() const { return out_; }
    float getDuration() const { return duration_; }

    // Director: starts with the scene that was running (may be null) and whether it must be
    // cleaned up at the end (it left the stack).
    void start(Scene* outgoing, bool cleanupOutgoing);
    // Director: ends the outgoing scene and hands the incoming one over.
    void finish();

    void update(float dt) override;
    void visit(RenderContext& context) override;
    void onEnter() override;
    void cleanup() override;

protected:
    // Progress 0..1 placed on the two scenes.
    virtual void place(float t) = 0;

    Scene* in_ = nullptr;
    Scene* out_ = nullptr;
    bool cleanupOut_ = false;
    float duration_ = 0;
    float elapsed_ = 0;
    bool finished_ = false;
};

// The incoming scene slides in from one window width to one side to 0 while the outgoing one
// moves out to the other side by as much.
class TransitionSlideIn : public TransitionScene {
protected:
    // -1: in from the left (out to the right); 1: in from the right (out to the left).
    explicit TransitionSlideIn(float side) : side_(side) {}
    template <typename T>
    static T* make(float duration, Scene* scene);
    void place(float t) override;

private:
    float side_;
};

// From the left: returns to a scene the player came from.
class TransitionSlideInL : public TransitionSlideIn {
public:
    static TransitionSlideInL* create(float duration, Scene* scene);
    TransitionSlideInL() : TransitionSlideIn(-1) {}
};

// From the right: going on to a further scene.
class TransitionSlideInR : public TransitionSlideIn {
public:
    static TransitionSlideInR* create(float duration, Scene* scene);
    TransitionSlideInR() : TransitionSlideIn(1) {}
};

}  // namespace eng
