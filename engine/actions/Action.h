// Actions: timed changes of a node, their composites (sequence, spawn, repeat) and easing.
#pragma once

#include <vector>

#include "engine/base/Ref.h"

namespace eng {

class Node;

// An action is started on its target by the action manager at the first update after runAction,
// and that update's dt already counts. step(dt) advances it; update(t) applies progress t in 0..1.
class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    virtual void startWithTarget(Node* target);
    // Called once when the action ends or is stopped; afterwards the target is null.
    virtual void stop();
    virtual bool isDone() const { return true; }
    virtual void step(float dt);
    virtual void update(float t);
    // A new action doing the opposite; null when there is none.
    virtual Action* reverse() const { return nullptr; }

    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Node* target_ = nullptr;
    int tag_ = kInvalidTag;
};

class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }

protected:
    float duration_ = 0;
};

class ActionInterval : public FiniteTimeAction {
public:
    bool initWithDuration(float duration);
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return elapsed_ >= duration_; }
    float getElapsed() const { return elapsed_; }

protected:
    float elapsed_ = 0;
};

class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return done_; }

private:
    bool done_ = false;
};

// Children one after another; a child's leftover time in a step goes to the next child, and
// instant children run in the step in which the sequence reaches them.
class Sequence : public ActionInterval {
public:
    // Null-terminated list of actions.
    static Sequence* create(FiniteTimeAction* first, ...);
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    static Sequence* createWithTwoActions(FiniteTimeAction* a, FiniteTimeAction* b);
    ~Sequence() override;
    bool init(const std::vector<FiniteTimeAction*>& actions);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Action* reverse() const override;

private:
    std::vector<FiniteTimeAction*> actions_;
    std::vector<float> starts_;
    std::vector<char> started_, finished_;
};

// Children at the same time; lasts as long as the longest.
class Spawn : public ActionInterval {
public:
    static Spawn* create(FiniteTimeAction* first, ...);
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    ~Spawn() override;
    bool init(const std::vector<FiniteTimeAction*>& actions);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Action* reverse() const override;

private:
    std::vector<FiniteTimeAction*> actions_;
    std::vector<char> finished_;
};

// Restarts its action whenever it ends, carrying leftover time; never done.
class RepeatForever : public Action {
public:
    static RepeatForever* create(ActionInterval* action);
    ~RepeatForever() override;
    bool init(ActionInterval* action);
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override { return false; }

private:
    ActionInterval* inner_ = nullptr;
};

// Runs an action on another node (inside a sequence of this node).
class TargetedAction : public ActionInterval {
public:
    static TargetedAction* create(Node* target, FiniteTimeAction* action);
    ~TargetedAction() override;
    bool init(Node* target, FiniteTimeAction* action);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    Node* forced_ = nullptr;
    FiniteTimeAction* inner_ = nullptr;
    bool started_ = false;
};

// Easing wrappers: progress t is remapped before it reaches the inner action.
class ActionEase : public ActionInterval {
public:
    ~ActionEase() override;
    bool initWithAction(ActionInterval* action);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

protected:
    virtual float ease(float t) const = 0;
    ActionInterval* inner_ = nullptr;
};

class EaseOut : public ActionEase {
public:
    static EaseOut* create(ActionInterval* action, float rate);
    Action* reverse() const override;

protected:
    float ease(float t) const override;
    float rate_ = 1;
};

class EaseSineOut : public ActionEase {
public:
    static EaseSineOut* create(ActionInterval* action);

protected:
    float ease(float t) const override;
};

class EaseSineIn : public ActionEase {
public:
    static EaseSineIn* create(ActionInterval* action);

protected:
    float ease(float t) const override;
};

}  // namespace eng
