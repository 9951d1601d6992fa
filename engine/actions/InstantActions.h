// Actions that act at once: call-backs, show, hide, place and self-removal.
#pragma once

#include <functional>

#include "engine/actions/Action.h"
#include "engine/base/Callbacks.h"
#include "engine/base/Geometry.h"

namespace eng {

// Call-backs keep their target (and object argument) alive until the action is destroyed, so a
// target released elsewhere while the action waits is still there when the call comes.
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(Ref* target, SEL_CallFunc selector);
    static CallFunc* create(std::function<void()> function);
    ~CallFunc() override;
    bool init(Ref* target, SEL_CallFunc selector);
    bool init(std::function<void()> function);
    void update(float t) override;

protected:
    Ref* callTarget_ = nullptr;
    SEL_CallFunc selector_ = nullptr;
    std::function<void()> function_;
};

// Passes the node running the action.
class CallFuncN : public ActionInstant {
public:
    static CallFuncN* create(Ref* target, SEL_CallFuncN selector);
    ~CallFuncN() override;
    bool init(Ref* target, SEL_CallFuncN selector);
    void update(float t) override;

private:
    Ref* callTarget_ = nullptr;
    SEL_CallFuncN selector_ = nullptr;
};

class Show : public ActionInstant {
public:
    static Show* create();
    bool init() { return true; }
    void update(float t) override;
    Action* reverse() const override;
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    bool init() { return true; }
    void update(float t) override;
    Action* reverse() const override;
};

class Place : public ActionInstant {
public:
    static Place* create(const Point& position);
    bool init(const Point& position) {
        position_ = position;
        return true;
    }
    void update(float t) override;

private:
    Point position_;
};

// Removes the node from its parent, with clean-up unless told otherwise.
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);
    bool init(bool cleanup) {
        cleanup_ = cleanup;
        return true;
    }
    void update(float t) override;

private:
    bool cleanup_ = true;
};

}  // namespace eng
