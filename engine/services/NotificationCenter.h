// Named notifications delivered synchronously to registered (target, member) observers.
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/base/Callbacks.h"
#include "engine/base/Ref.h"

namespace eng {

// Delivery rules the screens rely on:
// - post() calls the observers of the name at once, in registration order, on the caller's thread
//   (the main thread: workers go through MainThreadQueue first).
// - Observers added during a post are not called by that post; observers removed during a post
//   (the one being called included) get no further call from it.
// - An observer with an object filter is called only for posts of that exact object; an observer
//   without one is called for every post of the name.
// - Targets are not retained: a screen removes its observers when it leaves, before it can die.
// - Registering the same (target, name, member, filter) again is ignored, so an entry that runs
//   twice cannot make one post call the observer twice.
class NotificationCenter {
public:
    static NotificationCenter& getInstance();

    NotificationCenter() = default;
    NotificationCenter(const NotificationCenter&) = delete;
    NotificationCenter& operator=(const NotificationCenter&) = delete;

    // The selector must be a member of the target's class (callfuncO_selector casts it).
    void addObserver(Ref* target, SEL_CallFuncO selector, const std::string& name, Ref* object = nullptr);
    template <typename T>
    void addObserver(T* target, void (T::*method)(Ref*), const std::string& name, Ref* object = nullptr) {
        static_assert(std::is_base_of<Ref, T>::value, "observers are engine objects");
        addObserver(static_cast<Ref*>(target), static_cast<SEL_CallFuncO>(method), name, object);
    }

    // Removes every observer of the target under that name.
    void removeObserver(const Ref* target, const std::string& name);
    // Removes every observer of the target; returns how many there were.
    int removeAllObservers(const Ref* target);

    void postNotification(const std::string& name, Ref* object = nullptr);

    // How many observers are registered under the name (tests and diagnostics).
    int observerCount(const std::string& name) const;

private:
    struct Entry {
        Callback<SEL_CallFuncO> callback;
        std::string name;
        Ref* object;
        bool active;
    };

    // Shared so that a post keeps the entries it is walking alive while observers are removed.
    std::vector<std::shared_ptr<Entry>> entries_;
};

}  // namespace eng
