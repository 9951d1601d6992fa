// Synchronous notification delivery with changes during a post made safe.
#include "engine/services/NotificationCenter.h"

#include <algorithm>

namespace eng {

NotificationCenter& NotificationCenter::getInstance() {
    static NotificationCenter center;
    return center;
}

void NotificationCenter::addObserver(Ref* target, SEL_CallFuncO selector, const std::string& name,
                                     Ref* object) {
    if (!target || !selector) return;
    Callback<SEL_CallFuncO> callback(target, selector);
    // All three parts must match to count as a duplicate: the same target and member under the
    // same name with another filter object becomes a second entry.
    for (const auto& entry : entries_) {
        if (entry->callback == callback && entry->name == name && entry->object == object) return;
    }
    entries_.push_back(std::make_shared<Entry>(Entry{callback, name, object, true}));
}

void NotificationCenter::removeObserver(const Ref* target, const std::string& name) {
    auto gone = [&](const std::shared_ptr<Entry>& entry) {
        if (entry->callback.target != target || entry->name != name) return false;
        // erase() drops only the list's reference. A post in progress may still hold the entry,
        // and this flag is what makes it skip the call.
        entry->active = false;
        return true;
    };
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), gone), entries_.end());
}

int NotificationCenter::removeAllObservers(const Ref* target) {
    int removed = 0;
    auto gone = [&](const std::shared_ptr<Entry>& entry) {
        if (entry->callback.target != target) return false;
        entry->active = false;
        // remove_if tests each entry exactly once, so the count is exact.
        ++removed;
        return true;
    };
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), gone), entries_.end());
    return removed;
}

void NotificationCenter::postNotification(const std::string& name, Ref* object) {
    // Calls go through a copy because an observer may add or remove entries, which would
    // invalidate iterators into entries_. If A and B are registered and A removes B while being
    // called, B is still in the copy but inactive, so it is skipped.
    std::vector<std::shared_ptr<Entry>> receivers;
    for (const auto& entry : entries_) {
        // A post without an object reaches only the entries without a filter.
        if (entry->name == name && (entry->object == nullptr || entry->object == object))
            receivers.push_back(entry);
    }
    for (const auto& entry : receivers) {
        if (entry->active) entry->callback(object);
    }
}

int NotificationCenter::observerCount(const std::string& name) const {
    return static_cast<int>(
        std::count_if(entries_.begin(), entries_.end(),
                      [&](const std::shared_ptr<Entry>& entry) { return entry->name == name; }));
}

}  // namespace eng
