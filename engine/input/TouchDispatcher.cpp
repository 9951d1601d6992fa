// Touch and back-key dispatch.
#include "engine/input/TouchDispatcher.h"

#include <algorithm>

#include "engine/input/Touch.h"

namespace eng {

// Keeps touch handlers and back-key delegates in ordered lists and walks a copy of the list for
// each event, so callbacks may add or remove delegates freely. Changes made meanwhile are queued
// and replayed in call order once the walk is over. A touch's began records its id with the
// handlers that claim it, and later phases go by those ids. Delegates are raw pointers, so they
// must be removed before they are destroyed.
void TouchDispatcher::addTargetedDelegate(TouchDelegate* delegate, int priority, bool swallows) {
    if (!delegate) return;
    if (depth_ > 0)
        pending_.push_back(Change{Change::Add, delegate, priority, swallows});
    else
        applyAdd(delegate, priority, swallows);
}

void TouchDispatcher::removeDelegate(TouchDelegate* delegate) {
    if (!delegate) return;
    if (depth_ > 0) {
        // The copies being walked share these Handler objects, so the flag takes effect at once,
        // while the erasing waits for applyChanges().
        for (auto& h : handlers_)
            if (h->delegate == delegate) h->removed = true;
        pending_.push_back(Change{Change::Remove, delegate, 0, false});
    } else {
        applyRemove(delegate);
    }
}

void TouchDispatcher::applyAdd(TouchDelegate* delegate, int priority, bool swallows) {
    applyRemove(delegate);  // a delegate is registered once; re-adding renews its place
    auto h = std::make_shared<Handler>();
    h->delegate = delegate;
    h->priority = priority;
    h->swallows = swallows;
    h->serial = ++serial_;
    h->removed = false;
    // Claims put aside by applyRemove() or applyChanges() return here, so the touch goes on
    // reaching the delegate.
    auto stash = stashed_.find(delegate);
    if (stash != stashed_.end()) {
        h->claimed = stash->second;
        stashed_.erase(stash);
    }
    // Ascending priority; the newest goes in front of its equals.
    auto pos = std::find_if(handlers_.begin(), handlers_.end(),
                            [priority](const auto& other) { return other->priority >= priority; });
    handlers_.insert(pos, h);
}

void TouchDispatcher::stashClaims(const Handler& h) {
    if (!h.claimed.empty()) stashed_[h.delegate] = h.claimed;
}

void TouchDispatcher::forgetTouch(int id) {
    for (auto it = stashed_.begin(); it != stashed_.end();) {
        auto& ids = it->second;
        // An id may be used again by a later finger; left here, it would give a delegate added
        // back afterwards a touch it never claimed.
        ids.erase(std::remove(ids.begin(), ids.end(), id), ids.end());
        it = ids.empty() ? stashed_.erase(it) : std::next(it);
    }
}

void TouchDispatcher::applyRemove(TouchDelegate* delegate) {
    for (auto& h : handlers_)
        if (h->delegate == delegate) stashClaims(*h);
    handlers_.erase(std::remove_if(handlers_.begin(), handlers_.end(),
                                   [delegate](const auto& h) { return h->delegate == delegate; }),
                    handlers_.end());
}

void TouchDispatcher::applyChanges() {
    std::vector<Change> changes;
    changes.swap(pending_);
    // Claims are saved before the erase and before the queue is replayed, so a delegate removed
    // and added again within one dispatch finds them in applyAdd().
    for (auto& h : handlers_)
        if (h->removed) stashClaims(*h);
    handlers_.erase(
        std::remove_if(handlers_.begin(), handlers_.end(), [](const auto& h) { return h->removed; }),
        handlers_.end());
    for (const Change& c : changes) {
        if (c.kind == Change::Add)
            applyAdd(c.delegate, c.priority, c.swallows);
        else
            applyRemove(c.delegate);
    }
}

void TouchDispatcher::touchBegan(Touch* touch) {
    if (!enabled_ || !touch) return;
    // A callback may dispatch another touch, so this is a count: only the outermost walk, back at
    // 0, applies the queue.
    ++depth_;
    touch->retain();
    std::vector<std::shared_ptr<Handler>> handlers = handlers_;
    Event event;
    for (auto& h : handlers) {
        if (h->removed) continue;
        // Fetched before the call and held across it, as the callback may drop the last other
        // reference to the delegate's object.
        Ref* keep = h->delegate->touchDelegateObject();
        if (keep) keep->retain();
        bool claimed = h->delegate->onTouchBegan(touch, &event);
        if (keep) keep->release();
        if (claimed) {
            // Recorded even when the handler went off the dispatcher during the call: a priority
            // change re-adds it with its claims.
            h->claimed.push_back(touch->getID());
            if (h->swallows) break;
        }
    }
    touch->release();
    if (--depth_ == 0) applyChanges();
}

void TouchDispatcher::dispatchClaimed(Touch* touch, Phase phase) {
    if (!touch) return;
    ++depth_;
    touch->retain();
    std::vector<std::shared_ptr<Handler>> handlers = handlers_;
    Event event;
    int id = touch->getID();
    for (auto& h : handlers) {
        auto it = std::find(h->claimed.begin(), h->claimed.end(), id);
        if (it == h->claimed.end()) continue;
        // Dropped before the removed check and the callback, so a handler taken off the dispatcher
        // does not carry a finished touch into stashed_. A move keeps the claim.
        if (phase != Moved) h->claimed.erase(it);
        if (h->removed) continue;
        Ref* keep = h->delegate->touchDelegateObject();
        if (keep) keep->retain();
        if (phase == Moved)
            h->delegate->onTouchMoved(touch, &event);
        else if (phase == Ended)
            h->delegate->onTouchEnded(touch, &event);
        else
            h->delegate->onTouchCancelled(touch, &event);
        if (keep) keep->release();
        if (h->swallows) break;
    }
    if (phase != Moved) forgetTouch(id);
    touch->release();
    if (--depth_ == 0) applyChanges();
}

// Claims made while dispatch was off are still ended, so no handler is left tracking a finger.
void TouchDispatcher::touchMoved(Touch* touch) {
    if (enabled_) dispatchClaimed(touch, Moved);
}
void TouchDispatcher::touchEnded(Touch* touch) {
    // With dispatch off the claimers get a cancel in place of an end, and their claims are cleared
    // either way.
    dispatchClaimed(touch, enabled_ ? Ended : Cancelled);
}
void TouchDispatcher::touchCancelled(Touch* touch) {
    dispatchClaimed(touch, Cancelled);
}

void BackKeyDispatcher::addDelegate(BackKeyDelegate* delegate) {
    if (!delegate) return;
    if (dispatching_) {
        pending_.push_back({true, delegate});
        return;
    }
    // A second add keeps the delegate's existing place in the order.
    if (isRegistered(delegate)) return;
    entries_.push_back(std::make_shared<Entry>(Entry{delegate, false}));
}

void BackKeyDispatcher::removeDelegate(BackKeyDelegate* delegate) {
    for (auto& e : entries_)
        if (e->delegate == delegate) e->removed = true;
    if (dispatching_) {
        pending_.push_back({false, delegate});
        return;
    }
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const auto& e) { return e->removed; }),
                   entries_.end());
}

bool BackKeyDispatcher::isRegistered(const BackKeyDelegate* delegate) const {
    bool registered = false;
    for (auto& e : entries_)
        if (e->delegate == delegate && !e->removed) registered = true;
    // Queued changes override the list and the last one wins: an add followed by a remove gives
    // false.
    for (auto& p : pending_)
        if (p.second == delegate) registered = p.first;
    return registered;
}

int BackKeyDispatcher::delegateCount() const {
    // Delegates added during a press are not counted until it is over; removed ones drop out at
    // once.
    int n = 0;
    for (auto& e : entries_)
        if (!e->removed) ++n;
    return n;
}

void BackKeyDispatcher::dispatchBackClicked() {
    // A press raised from within keyBackClicked() is dropped, not queued.
    if (dispatching_) return;
    dispatching_ = true;
    std::vector<std::shared_ptr<Entry>> entries = entries_;
    for (auto& e : entries) {
        if (e->removed) continue;
        Ref* keep = e->delegate->backKeyDelegateObject();
        if (keep) keep->retain();
        e->delegate->keyBackClicked();
        if (keep) keep->release();
    }
    // Cleared before the replay below, or addDelegate() and removeDelegate() would only queue the
    // changes again.
    dispatching_ = false;
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const auto& e) { return e->removed; }),
                   entries_.end());
    std::vector<std::pair<bool, BackKeyDelegate*>> pending;
    // Emptied before the replay because isRegistered() reads pending_: an add still waiting there
    // would look registered already and be skipped.
    pending.swap(pending_);
    for (auto& p : pending) {
        if (p.first)
            addDelegate(p.second);
        else
            removeDelegate(p.second);
    }
}

}  // namespace eng
