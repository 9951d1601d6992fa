// Scene transitions.
#include "engine/director/Transition.h"

#include "engine/director/Director.h"
#include "engine/director/FrameMark.h"

namespace eng {

// Runs two scenes side by side in time: start() retains and places them and enters the incoming
// one, update() turns elapsed time into a progress of 0 to 1 for place(), and finish() resets
// positions, exits the outgoing scene and lets it go. The slide classes supply only place() and a
// side. start() must come before update() or visit(), and both scenes stay retained until finish()
// or the destructor releases them.
TransitionScene::~TransitionScene() {
    if (in_) in_->release();
    if (out_) out_->release();
}

bool TransitionScene::initWithDuration(float duration, Scene* incoming) {
    if (!incoming || !Scene::init()) return false;
    duration_ = duration > 0 ? duration : 0;
    in_ = incoming;
    in_->retain();
    return true;
}

void TransitionScene::start(Scene* outgoing, bool cleanupOutgoing) {
    // A scene replacing itself counts as having no outgoing scene; otherwise finish() would exit
    // the very scene that start() had entered.
    if (outgoing == in_) outgoing = nullptr;
    out_ = outgoing;
    if (out_) {
        out_->retain();
        out_->onExitTransitionDidStart();
    }
    cleanupOut_ = cleanupOutgoing;
    place(0);
    onEnter();
    in_->onEnter();
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    scheduleUpdate();
}

void TransitionScene::update(float dt) {
    if (finished_) return;
    // Both scenes are on the screen while it runs, and whatever either does shows.
    markFrameChanged();
    elapsed_ += dt;
    float t = duration_ > 0 ? elapsed_ / duration_ : 1;
    if (t >= 1) {
        t = 1;
        // Set before the Director is told, so a further update() returns at once. place(t) still
        // follows the call, so this object must outlive it. A duration of 0 gets here on the first
        // update.
        finished_ = true;
        Director::getInstance()->transitionFinished(this);
    }
    place(t);
}

void TransitionScene::finish() {
    in_->setPosition(Point());
    if (out_) {
        out_->setPosition(Point());
        if (out_->isRunning()) out_->onExit();
        if (cleanupOut_) out_->cleanup();
        out_->release();
        // Cleared so that neither the destructor nor a second finish() releases it again.
        out_ = nullptr;
    }
    in_->onEnterTransitionDidFinish();
}

void TransitionScene::cleanup() {
    unscheduleUpdate();
    Scene::cleanup();
}

void TransitionScene::visit(RenderContext& context) {
    if (out_) out_->visit(context);
    in_->visit(context);
}

template <typename T>
T* TransitionSlideIn::make(float duration, Scene* scene) {
    T* t = new T();
    if (!t->initWithDuration(duration, scene)) {
        delete t;
        return nullptr;
    }
    t->autorelease();
    return t;
}

void TransitionSlideIn::place(float t) {
    float w = Director::getInstance()->getWinSize().width;
    // With a width of 800, side_ -1 and t 0.25, the incoming scene is at -600 and the outgoing one
    // at 200, edge to edge.
    in_->setPosition(Point(side_ * w * (1 - t), 0));
    if (out_) out_->setPosition(Point(-side_ * w * t, 0));
}

TransitionSlideInL* TransitionSlideInL::create(float duration, Scene* scene) {
    return make<TransitionSlideInL>(duration, scene);
}

TransitionSlideInR* TransitionSlideInR::create(float duration, Scene* scene) {
    return make<TransitionSlideInR>(duration, scene);
}

}  // namespace eng
