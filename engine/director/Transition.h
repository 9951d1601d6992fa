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

// The incoming scene slides in from the left (from one window width to the left to 0) while the
// outgoing one moves out to the right.
class TransitionSlideInL : public TransitionScene {
public:
    static TransitionSlideInL* create(float duration, Scene* scene);

protected:
    void place(float t) override;
};

}  // namespace eng
