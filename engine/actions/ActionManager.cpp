// The per-frame action runner.
#include "engine/actions/ActionManager.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/scene/Node.h"

namespace eng {

// Keeps a record per node with the actions running on it, and steps them in the order the nodes
// were added. Both the node and its actions are retained while recorded. Because a step can call
// back and add or remove actions, removal only marks an entry dead; compact later erases dead
// entries and empty records. During an update the release of actions waits as well, until the
// stepping is over.
ActionManager::~ActionManager() {
    removeAllActions();
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    auto it = byTarget_.find(target);
    std::shared_ptr<TargetActions> ta;
    if (it == byTarget_.end()) {
        ta = std::make_shared<TargetActions>();
        ta->target = target;
        // The paused argument counts only for a node's first action; later ones follow the state
        // of the existing record.
        ta->paused = paused;
        target->retain();
        byTarget_[target] = ta;
        order_.push_back(ta);
    } else {
        ta = it->second;
    }
    // A dead entry does not count, so an action just removed can be added again before the lists
    // are compacted.
    for (auto& e : ta->actions)
        if (!e->dead && e->action == action) return;  // already running on this node
    action->retain();
    ta->actions.push_back(std::make_shared<Entry>(Entry{action, false, false, true}));
}

void ActionManager::kill(const std::shared_ptr<Entry>& entry, bool callStop) {
    if (entry->dead) return;
    entry->dead = true;
    // An action that was never started has no target yet, so it gets no stop.
    if (callStop && entry->started) entry->action->stop();
    // Actions may be in the middle of their own step: release after the update.
    if (updating_)
        releaseLater_.push_back(entry->action);
    else
        entry->action->release();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    auto it = byTarget_.find(target);
    if (it == byTarget_.end()) return;
    // A copy, since stopping an action may change the node's list.
    auto actions = it->second->actions;
    for (auto& e : actions)
        if (!e->dead && e->action->getTag() == tag) {
            kill(e, true);
            break;
        }
    if (!updating_) compact();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    auto it = byTarget_.find(target);
    if (it == byTarget_.end()) return;
    auto actions = it->second->actions;
    for (auto& e : actions) kill(e, true);
    if (!updating_) compact();
}

void ActionManager::removeAllActions() {
    auto order = order_;
    for (auto& ta : order)
        for (auto& e : ta->actions) kill(e, true);
    compact();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    auto it = byTarget_.find(target);
    if (it == byTarget_.end()) return nullptr;
    for (auto& e : it->second->actions)
        if (!e->dead && e->action->getTag() == tag) return e->action;
    return nullptr;
}

unsigned int ActionManager::numberOfRunningActionsInTarget(const Node* target) const {
    auto it = byTarget_.find(target);
    if (it == byTarget_.end()) return 0;
    unsigned int n = 0;
    for (auto& e : it->second->actions)
        if (!e->dead) ++n;
    return n;
}

// Without a record this does nothing: a pause is not remembered for actions added later.
void ActionManager::pauseTarget(Node* target) {
    auto it = byTarget_.find(target);
    if (it != byTarget_.end()) it->second->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    auto it = byTarget_.find(target);
    if (it != byTarget_.end()) it->second->paused = false;
}

void ActionManager::compact() {
    std::vector<Node*> released;
    for (auto& ta : order_) {
        auto& v = ta->actions;
        v.erase(std::remove_if(v.begin(), v.end(), [](const auto& e) { return e->dead; }), v.end());
    }
    for (auto it = order_.begin(); it != order_.end();) {
        if ((*it)->actions.empty()) {
            byTarget_.erase((*it)->target);
            released.push_back((*it)->target);
            it = order_.erase(it);
        } else {
            ++it;
        }
    }
    // Nodes are released last, when both containers are consistent again, because destroying a
    // node may call back into the manager.
    for (Node* n : released) n->release();
}

void ActionManager::update(float dt) {
    // A nested call from within an action would step the actions twice.
    if (updating_) return;
    updating_ = true;
    // Entries present now lose the mark; those added while this update runs keep it and wait for
    // the next one.
    for (auto& ta : order_)
        for (auto& e : ta->actions) e->fresh = false;
    auto order = order_;
    for (auto& ta : order) {
        if (ta->paused) continue;
        Node* target = ta->target;
        // Keeps the node alive if a step removes its last other owner.
        target->retain();
        auto actions = ta->actions;
        for (auto& e : actions) {
            // Checked for each entry, as an earlier action may have killed or paused the ones
            // after it.
            if (e->dead || e->fresh || ta->paused) continue;
            Action* action = e->action;
            if (!e->started) {
                e->started = true;
                action->startWithTarget(target);
            }
            action->step(dt);
            // A dead entry was already stopped by kill and queued for release there.
            if (!e->dead && action->isDone()) {
                e->dead = true;
                action->stop();
                releaseLater_.push_back(action);
            }
        }
        target->release();
    }
    // Cleared before the releases, so removals they trigger take effect at once and do not land in
    // the queue again.
    updating_ = false;
    std::vector<Action*> pending;
    pending.swap(releaseLater_);
    compact();
    for (Action* a : pending) a->release();
}

}  // namespace eng
