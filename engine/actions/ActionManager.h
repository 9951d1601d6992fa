// Runs the actions of every node, once per frame, before the timers.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

namespace eng {

class Action;
class Node;

// Rules the screens rely on:
// - an added action starts at the first update after the call (never inside it), and that
//   update's dt already advances it;
// - targets are walked in the order they first got an action, a target's actions in the order
//   they were added;
// - stopping or adding actions from inside an action's call-back (the running one, or all of the
//   node's) is safe: a stopped action gets no further step, an added one starts next update;
// - a target and its actions are retained while actions are present.
class ActionManager {
public:
    ActionManager() = default;
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    void addAction(Action* action, Node* target, bool paused);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, const Node* target) const;
    // Actions added and not yet finished or stopped, waiting ones included.
    unsigned int numberOfRunningActionsInTarget(const Node* target) const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);

    void update(float dt);

private:
    struct Entry {
        Action* action;
        bool started;
        bool dead;
        bool fresh;
    };
    struct TargetActions {
        Node* target;
        bool paused;
        std::vector<std::shared_ptr<Entry>> actions;
    };

    void kill(const std::shared_ptr<Entry>& entry, bool callStop);
    void compact();

    std::vector<std::shared_ptr<TargetActions>> order_;
    std::unordered_map<const Node*, std::shared_ptr<TargetActions>> byTarget_;
    std::vector<Action*> releaseLater_;
    bool updating_ = false;
};

}  // namespace eng
