#pragma once
// The scene-graph node: a transform, a colour, children, and a handle on the scheduler and the
// action manager.
//
// Children are kept sorted by local z-order, then by the order they were added. A node's transform
// maps its own space (origin at its bottom-left corner, content size wide and high) to its
// parent's: translate to the position, rotate clockwise, scale, then move the anchor point to the
// origin. With "ignore anchor point for position" the position places the bottom-left corner
// instead of the anchor point (rotation and scale still pivot on the anchor).
//
// Lifecycle: onEnter when the node joins a running tree (schedules and actions resume), onExit
// when it leaves (they pause), cleanup when it is removed with cleanup (they are dropped).
// Node::onExit may be called on its own to suspend a subtree; Node::onEnter undoes it.
//
// Drawing keeps each node's world transform from the last visit and makes it again only when the
// node's own transform changed or its parent's world transform did. Game-loop thread only.

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

// Defines `static T* create()`: new, init(), autorelease; null (the object destroyed) when init fails.
#define ENG_CREATE_FUNC(T)                                                           \
    static T* create() {                                                             \
        return ::eng::createWith(new T(), [](T* object) { return object->init(); }); \
    }

namespace eng {

class Action;
class ActionManager;
class Renderer;
class Scheduler;
class Touch;

class Node : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    static Node* create();
    ~Node() override;
    virtual bool init() { return true; }

    // ---- Children
    void addChild(Node* child);
    void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    // With cleanup the child's actions and schedules are dropped; without, they survive (paused
    // while it is off the stage) and resume when it is added again.
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    virtual void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    // Moves the child to its place for the new z-order (last among equals).
    void reorderChild(Node* child, int localZOrder);
    Node* getChildByTag(int tag) const;
    const std::vector<Node*>& getChildren() const { return children_; }
    size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }
    // The root of the tree this node is in (itself when it has no parent).
    Node* getRoot();

    // ---- Properties
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2{x, y}); }
    const Vec2& getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { setPosition(Vec2{x, position_.y}); }
    void setPositionY(float y) { setPosition(Vec2{position_.x, y}); }
    // In fractions of the content size; (0, 0) for a plain node.
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return anchorPoint_; }
    Vec2 getAnchorPointInPoints() const { return anchorInPoints_; }
    virtual void ignoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return contentSize_; }
    virtual void setScale(float scale);
    void setScale(float scaleX, float scaleY);
    // The x scale; meaningful when x and y scales are equal.
    float getScale() const { return scaleX_; }
    virtual void setScaleX(float scaleX);
    virtual void setScaleY(float scaleY);
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // Degrees, clockwise.
    virtual void setRotation(float degrees);
    float getRotation() const { return rotation_; }
    virtual void setVisible(bool visible) { visible_ = visible; }
    bool isVisible() const { return visible_; }
    // Visible and every ancestor visible.
    bool isVisibleInTree() const;
    virtual void setColor(const Color3B& color) {
        color_ = color;
        colorDirty_ = true;
    }
    const Color3B& getColor() const { return color_; }
    virtual void setOpacity(uint8_t opacity) {
        opacity_ = opacity;
        colorDirty_ = true;
    }
    uint8_t getOpacity() const { return opacity_; }
    // With cascading on, getDisplayedOpacity/Color multiply in the parent's displayed values.
    void setCascadeOpacityEnabled(bool on) { cascadeOpacity_ = on; }
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    void setCascadeColorEnabled(bool on) { cascadeColor_ = on; }
    bool isCascadeColorEnabled() const { return cascadeColor_; }
    uint8_t getDisplayedOpacity() const {
        return parent_ && parent_->cascadeOpacity_ ? cascadedOpacity() : opacity_;
    }
    Color3B getDisplayedColor() const { return parent_ && parent_->cascadeColor_ ? cascadedColor() : color_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZOrder_; }
    void setZOrder(int z) { setLocalZOrder(z); }
    int getZOrder() const { return localZOrder_; }
    // An object kept (retained) with the node for the caller's use.
    void setUserObject(Ref* object);
    Ref* getUserObject() const { return userObject_.get(); }
    void setUserData(void* data) { userData_ = data; }
    void* getUserData() const { return userData_; }
    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }

    // ---- Geometry
    // The content rectangle in the parent's space (axis-aligned bounds).
    Rect getBoundingBox() const;
    const AffineTransform& nodeToParentTransform() const {
        if (transformDirty_) updateTransform();
        return transform_;
    }
    AffineTransform parentToNodeTransform() const { return nodeToParentTransform().inverse(); }
    AffineTransform nodeToWorldTransform() const;
    AffineTransform worldToNodeTransform() const { return nodeToWorldTransform().inverse(); }
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // The same, measured from the anchor point.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    // View space: design units from the top-left corner of the screen, y down.
    Vec2 convertToViewSpace(const Vec2& nodePoint) const;
    Vec2 convertViewToNodeSpace(const Vec2& viewPoint) const;
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;
    Vec2 convertTouchToNodeSpaceAR(const Touch* touch) const;

    // ---- Lifecycle
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops the node's actions and schedules, then its children's.
    virtual void cleanup();
    bool isRunning() const { return running_; }

    // ---- Drawing
    // Visits children with z < 0, draws itself, then the other children; skipped when invisible.
    // Children are visited with their parent (no virtual call); a sprite without children is
    // drawn straight from the walk.
    void visit(Renderer* renderer, const AffineTransform& parentTransform);
    // Draws this node alone; nothing in Node.
    virtual void draw(Renderer* renderer, const AffineTransform& worldTransform) {}

    // ---- Actions
    Action* runAction(Action* action);
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActions();
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // ---- Scheduling
    // Calls update(dt) every frame.
    void scheduleUpdate() { scheduleUpdateWithPriority(0); }
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    virtual void update(float dt) {}
    void schedule(std::function<void(float)> fn, float interval, const std::string& key);
    void schedule(std::function<void(float)> fn, float interval, unsigned repeat, float delay,
                  const std::string& key);
    void scheduleOnce(std::function<void(float)> fn, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();
    // Pauses and resumes this node's schedules and actions (not its children's).
    void pause();
    void resume();
    void pauseSchedulerAndActions() { pause(); }
    void resumeSchedulerAndActions() { resume(); }

    Scheduler* getScheduler() const { return scheduler_; }
    ActionManager* getActionManager() const { return actionManager_; }

protected:
    Node();
    void markTransformDirty() { transformDirty_ = worldDirty_ = true; }
    // The world transform of the last visit.
    const AffineTransform& worldTransform() const { return world_; }
    // Makes the world transform again under parentWorld when it or this node's transform changed.
    [[gnu::always_inline]] void updateWorldTransform(const AffineTransform& parentWorld, bool parentChanged) {
        if (!parentChanged && !worldDirty_) return;
        if (rotation_ == 0 && parentWorld.isAxisAligned()) [[likely]]
            placeUnturned(parentWorld);
        else
            placeUnder(parentWorld);
        worldDirty_ = false;
    }
    // A visit that does not reach this node's subtree: parentChanged is kept for the next one.
    void skipVisit(bool parentChanged) { worldDirty_ = worldDirty_ || parentChanged; }
    // The parent's displayed colour or opacity reaches this node's.
    bool parentCascades() const { return parent_ && (parent_->cascadeColor_ || parent_->cascadeOpacity_); }
    // Set by Sprite, whose draw no subclass replaces: the walk draws a childless one itself.
    bool drawsAsSprite_ = false;
    // drawsAsSprite_ and no children: kept by every change of the children.
    bool drawsAsLeaf_ = false;
    // The node's own colour or opacity changed since a subclass last read them.
    bool colorDirty_ = true;
    // Children with z < 0 come first in this list; visit walks it in order.
    std::vector<Node*> children_;
    Node* parent_ = nullptr;

private:
    friend class Sprite;  // draws runs of childless sprites from their parent's walk

    // The world transform's terms of an unturned node under an axis-aligned parent (b = c = 0).
    struct AlignedWorld {
        float a, d, tx, ty;
    };
    // Walks children[from, to): runs of childless sprites go to Sprite::drawLeaves.
    void visitChildren(Renderer* renderer, size_t from, size_t to, bool changed);
    void childrenChanged() { drawsAsLeaf_ = drawsAsSprite_ && children_.empty(); }
    // The displayed values when the parent cascades: its displayed ones multiplied in.
    uint8_t cascadedOpacity() const;
    Color3B cascadedColor() const;
    void insertChild(Node* child, int z);
    void visitTree(Renderer* renderer, const AffineTransform& parentWorld, bool parentChanged);
    void updateTransform() const;
    void placeUnder(const AffineTransform& parentWorld);
    // The world transform of a node without rotation under an axis-aligned parent, straight from
    // the node's fields: parentWorld * nodeToParentTransform() but for the signs of zeros. The
    // node's own transform is left to be made when asked for.
    AlignedWorld placeUnturned(const AffineTransform& parentWorld) {
        return placeUnturned(parentWorld.a, parentWorld.d, parentWorld.tx, parentWorld.ty);
    }
    // The same under the parent's terms a, d, tx, ty.
    AlignedWorld placeUnturned(float pa, float pd, float ptx, float pty) {
        const float ax = anchorInPoints_.x, ay = anchorInPoints_.y;
        float x = position_.x, y = position_.y;
        if (ignoreAnchor_) [[unlikely]] {
            x += ax;
            y += ay;
        }
        const AlignedWorld w{pa * scaleX_, pd * scaleY_, pa * (x - scaleX_ * ax) + ptx,
                             pd * (y - scaleY_ * ay) + pty};
        world_ = {w.a, 0, 0, w.d, w.tx, w.ty};
        return w;
    }
    void detachChild(Node* child, bool cleanup);

    Scheduler* scheduler_;
    ActionManager* actionManager_;
    Vec2 position_;
    Vec2 anchorPoint_;
    Size contentSize_;
    Vec2 anchorInPoints_;  // anchorPoint_ times contentSize_
    float scaleX_ = 1, scaleY_ = 1, rotation_ = 0;
    Color3B color_ = Color3B::WHITE;
    uint8_t opacity_ = 255;
    bool cascadeOpacity_ = false, cascadeColor_ = false;
    bool visible_ = true;
    bool ignoreAnchor_ = false;
    bool running_ = false;
    mutable bool transformDirty_ = true;  // transform_ is stale
    bool worldDirty_ = true;              // world_ is stale
    mutable AffineTransform transform_;
    AffineTransform world_;
    AffineTransform rootParent_;  // what a visit without a parent last drew under
    int tag_ = INVALID_TAG;
    int localZOrder_ = 0;
    uint64_t orderOfArrival_ = 0;
    RefPtr<Ref> userObject_;
    void* userData_ = nullptr;
    std::string name_;
};

}  // namespace eng
