// Targeted touch dispatch by priority, and the back key.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/base/Ref.h"

namespace eng {

class Touch;
class Event;

// Something that takes touches one by one. Answer true from onTouchBegan to claim the touch; the
// claimer then gets moved, ended or cancelled for it.
class TouchDelegate {
public:
    virtual ~TouchDelegate() = default;
    virtual bool onTouchBegan(Touch* touch, Event* event) = 0;
    virtual void onTouchMoved(Touch*, Event*) {}
    virtual void onTouchEnded(Touch*, Event*) {}
    virtual void onTouchCancelled(Touch*, Event*) {}
    // The object to keep alive while it is being called (the layer itself).
    virtual Ref* touchDelegateObject() = 0;
};

// Rules:
// 1. handlers are asked in ascending priority; among equal priorities the later-registered first;
// 2. each touch is dispatched on its own;
// 3. began: the first true answer claims; a swallowing claimer ends the walk, a non-swallowing
//    one lets later handlers see the touch too;
// 4. adds, removes and priority changes made during a dispatch apply after it; a handler removed
//    during a dispatch gets no further call from it;
// 5. re-adding a registered delegate (a priority change) puts it first among its new equals, and
//    it keeps the touches it had claimed (a menu tracking a finger still gets its end).
class TouchDispatcher {
public:
    void addTargetedDelegate(TouchDelegate* delegate, int priority, bool swallows);
    void removeDelegate(TouchDelegate* delegate);

    void setDispatchEnabled(bool on) { enabled_ = on; }

    void touchBegan(Touch* touch);
    void touchMoved(Touch* touch);
    void touchEnded(Touch* touch);
    void touchCancelled(Touch* touch);

private:
    struct Handler {
        TouchDelegate* delegate;
        int priority;
        bool swallows;
        unsigned long serial;
        bool removed;
        std::vector<int> claimed;  // touch ids
    };
    struct Change {
        enum Kind { Add, Remove } kind;
        TouchDelegate* delegate;
        int priority;
        bool swallows;
    };
    enum Phase { Moved, Ended, Cancelled };

    void applyAdd(TouchDelegate* delegate, int priority, bool swallows);
    void applyRemove(TouchDelegate* delegate);
    void applyChanges();
    void dispatchClaimed(Touch* touch, Phase phase);

    void stashClaims(const Handler& h);
    void forgetTouch(int id);

    std::vector<std::shared_ptr<Handler>> handlers_;  // in asking order
    // Claims of delegates taken off the dispatcher, handed back if they are added again before
    // those touches end.
    std::map<TouchDelegate*, std::vector<int>> stashed_;
    std::vector<Change> pending_;
    int depth_ = 0;
    unsigned long serial_ = 0;
    bool enabled_ = true;
};

class BackKeyDelegate {
public:
    virtual ~BackKeyDelegate() = default;
    virtual void keyBackClicked() = 0;
    virtual Ref* backKeyDelegateObject() = 0;
};

// Every registered delegate gets each press, in registration order. Registrations made during a
// press apply after it, so a layer that gets the back key again because the one above it closed
// does not act on the same press; a delegate removed during a press gets no call from it.
class BackKeyDispatcher {
public:
    void addDelegate(BackKeyDelegate* delegate);
    void removeDelegate(BackKeyDelegate* delegate);
    bool isRegistered(const BackKeyDelegate* delegate) const;
    void dispatchBackClicked();
    int delegateCount() const;

private:
    struct Entry {
        BackKeyDelegate* delegate;
        bool removed;
    };
    std::vector<std::shared_ptr<Entry>> entries_;
    std::vector<std::pair<bool, BackKeyDelegate*>> pending_;  // (add?, delegate)
    bool dispatching_ = false;
};

}  // namespace eng
