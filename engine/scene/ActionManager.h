#pragma once
// Steps the running actions of every node once per frame (the director calls update).
//
// Targets are retained while they have actions, so a node removed from its parent without cleanup
// keeps its actions and lives on until they end or are stopped. Actions of a paused target do not
// advance. Actions started while the manager is stepping begin in the next frame; an action stopped
// while stepping is never stepped again. A finished or stopped action gets stop() once.
// Game-loop thread only.

#include <cstddef>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace eng {

class Action;
class Node;

class ActionManager {
public:
    // The loop's action manager, which the director steps after the scheduler
    // (Director::getActionManager returns it).
    static ActionManager* getInstance();

    ActionManager() = default;
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // Starts the action on the target (startWithTarget is called now).
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();

    // The first running action of the target with the tag, or null.
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    size_t getNumberOfRunningActions() const;

    void pauseTarget(const Node* target);
    void resumeTarget(const Node* target);
    bool isTargetPaused(const Node* target) const;

    void update(float dt);

private:
    struct Element {
        Node* target;                  // retained while the element exists
        std::vector<Action*> actions;  // retained; null = removed while stepping
    };
    Element* find(const Node* target) const;
    // Removes the slot's action: stops it if it still runs, releases it now or after the step.
    void retire(Element* e, size_t index);
    void compact();

    std::vector<Element*> elements_;
    std::unordered_map<const Node*, Element*> index_;
    std::unordered_set<const Node*> paused_;
    std::vector<Action*> toRelease_;
    bool updating_ = false;
    bool needsCompact_ = false;
};

}  // namespace eng
