/*
 * Keeps one element per node that has actions, both in a list that sets the stepping order and in
 * an index for lookup by node. Removal has two stages: retire() stops an action and leaves a null
 * slot, then compact() drops null slots and empty elements and gives up the references. While
 * updating_ is set, compaction waits, so a loop running under that flag can go by index even when
 * callbacks add or remove actions. Paused nodes are kept in a set of their own, and update() skips
 * them.
 */
#include "engine/scene/ActionManager.h"

#include <algorithm>

#include "engine/base/Assert.h"
#include "engine/scene/Action.h"
#include "engine/scene/Node.h"

namespace eng {

ActionManager* ActionManager::getInstance() {
    static ActionManager* instance = new ActionManager();  // lives for the whole process
    return instance;
}

ActionManager::~ActionManager() {
    removeAllActions();
}

ActionManager::Element* ActionManager::find(const Node* target) const {
    auto it = index_.find(target);
    return it == index_.end() ? nullptr : it->second;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    ENG_ASSERT(action && target, "addAction needs an action and a target");
    if (!action || !target) return;
    Element* e = find(target);
    if (!e) {
        e = new Element{target, {}};
        // Retained once per element, however many actions the node gets; compact() releases it
        // together with the element.
        target->retain();
        elements_.push_back(e);
        index_.emplace(target, e);
    }
    // Passing false does not resume a target that was paused before.
    if (paused) paused_.insert(target);
    action->retain();
    e->actions.push_back(action);
    // Started last, when the action is retained and in its slot, so a start that calls back into
    // the manager finds it there.
    action->startWithTarget(target);
}

void ActionManager::retire(Element* e, size_t index) {
    Action* a = e->actions[index];
    if (!a) return;
    // Cleared before stop(), so that a callback from stop() which removes the same action finds an
    // empty slot and cannot stop it a second time.
    e->actions[index] = nullptr;
    needsCompact_ = true;
    if (a->getTarget()) a->stop();
    // The manager's reference moves to this list, which keeps the action alive until compact(),
    // even when it is retired from within its own step().
    toRelease_.push_back(a);
    if (!updating_) compact();
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    for (Element* e : elements_)
        for (size_t i = 0; i < e->actions.size(); ++i)
            if (e->actions[i] == action) {
                retire(e, i);
                // Must leave both loops at once: retire() may have compacted already, deleting e
                // and changing the list being iterated.
                return;
            }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Element* e = find(target);
    if (!e) return;
    for (size_t i = 0; i < e->actions.size(); ++i)
        if (e->actions[i] && e->actions[i]->getTag() == tag) {
            retire(e, i);
            return;
        }
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    Element* e = find(target);
    if (!e) return;
    for (size_t i = 0; i < e->actions.size(); ++i)
        if (e->actions[i] && e->actions[i]->getTag() == tag) retire(e, i);
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    paused_.erase(target);
    Element* e = find(target);
    if (!e) return;
    // The old value is put back afterwards, because a call made from within update() must leave
    // compaction to update().
    bool wasUpdating = updating_;
    updating_ = true;  // one compaction at the end
    for (size_t i = 0; i < e->actions.size(); ++i) retire(e, i);
    updating_ = wasUpdating;
    if (!updating_) compact();
}

void ActionManager::removeAllActions() {
    bool wasUpdating = updating_;
    updating_ = true;
    // The sizes are read anew each round, so elements appended by stop() callbacks are emptied as
    // well.
    for (size_t k = 0; k < elements_.size(); ++k) {
        Element* e = elements_[k];
        for (size_t i = 0; i < e->actions.size(); ++i) retire(e, i);
    }
    paused_.clear();
    updating_ = wasUpdating;
    if (!updating_) compact();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    Element* e = find(target);
    if (!e) return nullptr;
    for (Action* a : e->actions)
        if (a && a->getTag() == tag) return a;
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    Element* e = find(target);
    if (!e) return 0;
    // Null slots of actions removed during the current step are not counted.
    return static_cast<size_t>(
        std::count_if(e->actions.begin(), e->actions.end(), [](Action* a) { return a; }));
}

size_t ActionManager::getNumberOfRunningActions() const {
    size_t n = 0;
    for (Element* e : elements_) n += getNumberOfRunningActionsInTarget(e->target);
    return n;
}

void ActionManager::pauseTarget(const Node* target) {
    paused_.insert(target);
}
void ActionManager::resumeTarget(const Node* target) {
    paused_.erase(target);
}
bool ActionManager::isTargetPaused(const Node* target) const {
    return paused_.count(target) != 0;
}

void ActionManager::update(float dt) {
    updating_ = true;
    const bool anyPaused = !paused_.empty();
    // Elements and actions added during the step are appended; the sizes taken here leave them
    // for the next frame.
    size_t elementCount = elements_.size();
    for (size_t k = 0; k < elementCount; ++k) {
        Element* e = elements_[k];
        if (anyPaused && paused_.count(e->target)) continue;
        size_t actionCount = e->actions.size();
        for (size_t i = 0; i < actionCount; ++i) {
            Action* a = e->actions[i];
            if (!a) continue;
            a->step(dt);
            // The step may have removed the action itself; its slot is then null and it must not
            // be retired again. Reading a is still valid, as its release waits for compact().
            if (e->actions[i] == a && a->isDone()) retire(e, i);
        }
    }
    // Cleared before compacting, so that removals made by node destructors during the releases are
    // compacted themselves.
    updating_ = false;
    compact();
}

void ActionManager::compact() {
    if (!needsCompact_ && toRelease_.empty()) return;
    needsCompact_ = false;
    std::vector<Node*> releasedTargets;
    std::erase_if(elements_, [&](Element* e) {
        // Slots {A, null, B} become {A, B}; an element left with no slots is deleted along with
        // its index entry.
        std::erase(e->actions, nullptr);
        if (!e->actions.empty()) return false;
        index_.erase(e->target);
        releasedTargets.push_back(e->target);
        delete e;
        return true;
    });
    // Releases last: they may destroy nodes, whose destructors call back into the manager.
    std::vector<Action*> actions;
    // Swapped into a local list because a release can lead back into compact(), which would
    // otherwise change the vector under the loop.
    actions.swap(toRelease_);
    for (Action* a : actions) a->release();
    for (Node* n : releasedTargets) n->release();
}

}  // namespace eng
