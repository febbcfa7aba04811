/*
 * Runs the scene tree: a parent holds one retain on each child, and children point back without
 * one. Setters only mark transforms stale; the local transform is rebuilt when asked for, the
 * world transform during a visit, and geometry queries multiply local transforms up the parent
 * chain instead. Joining a running tree sends onEnter down it and leaving sends onExit, which
 * resume and pause each node's schedules and actions. Lifecycle callbacks may edit the tree, so
 * those walks go over a retained copy of the list and check it again, while the drawing walk
 * indexes the live, z-sorted list.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "engine/base/Assert.h"
#include "engine/core/Scheduler.h"
#include "engine/input/GLView.h"
#include "engine/input/Touch.h"
#include "engine/scene/ActionManager.h"
#include "engine/scene/Sprite.h"

namespace eng {

namespace {
uint64_t nextOrderOfArrival = 1;

// Equal bit for bit (a NaN equals itself, 0 and -0 differ).
bool sameBits(const AffineTransform& x, const AffineTransform& y) {
    // Compared with ==, a transform holding a NaN would differ from itself, and the tree would be
    // rebuilt at every visit.
    auto bits = [](float f) { return std::bit_cast<uint32_t>(f); };
    return bits(x.a) == bits(y.a) && bits(x.b) == bits(y.b) && bits(x.c) == bits(y.c) &&
           bits(x.d) == bits(y.d) && bits(x.tx) == bits(y.tx) && bits(x.ty) == bits(y.ty);
}

// Children with a retain each, so that callbacks may remove siblings during a walk.
std::vector<RefPtr<Node>> snapshot(const std::vector<Node*>& children) {
    // The copy tells who was a child when the walk began, so the walks also test parent_ == this
    // to pass over a child that a callback has since removed.
    return {children.begin(), children.end()};
}
}  // namespace

Node::Node() : scheduler_(Scheduler::getInstance()), actionManager_(ActionManager::getInstance()) {}

Node* Node::create() {
    return createWith(new Node(), [&](Node* n) { return n->init(); });
}

Node::~Node() {
    ENG_ASSERT(!running_, "a node destroyed while on the stage");
    // A child may outlive this node through someone else's retain, so its back pointer is cleared
    // before the list's retain is given up.
    for (Node* child : children_) {
        child->parent_ = nullptr;
        child->release();
    }
    children_.clear();
    // Both managers are keyed by this address, and the update callback captures it, so nothing may
    // stay registered once the node is gone.
    scheduler_->unscheduleAllForTarget(this);
    actionManager_->removeAllActionsFromTarget(this);
}

// ---- Children

void Node::addChild(Node* child) {
    // The null tests let a null child reach the assert and early return of the three-argument
    // overload instead of being read here.
    addChild(child, child ? child->localZOrder_ : 0, child ? child->tag_ : INVALID_TAG);
}
void Node::addChild(Node* child, int z) {
    addChild(child, z, child ? child->tag_ : INVALID_TAG);
}

void Node::addChild(Node* child, int z, int tag) {
    ENG_ASSERT(child, "addChild(nullptr)");
    ENG_ASSERT(!child || !child->parent_, "addChild: the child already has a parent");
    ENG_ASSERT(child != this, "addChild: a node cannot be its own child");
    if (!child || child->parent_ || child == this) return;
    child->retain();
    child->tag_ = tag;
    child->parent_ = this;
    // Insertion comes before childrenChanged, which looks at whether the list is empty: from the
    // first child on, a sprite is no longer drawn as a leaf.
    insertChild(child, z);
    childrenChanged();
    // Any world transform the child holds was made without this parent, so the next visit must
    // make it again.
    child->markTransformDirty();
    // Entering comes last, when the child is fully linked, so its onEnter can already use its
    // parent, tag and z-order.
    if (running_) {
        child->onEnter();
        if (running_ && child->parent_ == this) child->onEnterTransitionDidFinish();
    }
}

void Node::insertChild(Node* child, int z) {
    child->localZOrder_ = z;
    child->orderOfArrival_ = nextOrderOfArrival++;
    // upper_bound finds the first child with a greater z, so a newcomer goes behind its equals:
    // adding z 0 to a list of 0, 0, 2 puts it at index 2. This relies on the list being sorted
    // already.
    auto at = std::upper_bound(children_.begin(), children_.end(), z,
                               [](int zz, const Node* n) { return zz < n->localZOrder_; });
    children_.insert(at, child);
}

void Node::detachChild(Node* child, bool cleanup) {
    // Exit and cleanup run while the child is still linked, so their callbacks can still reach the
    // parent.
    if (child->running_) child->onExit();
    if (cleanup) child->cleanup();
    // The callbacks may have changed the list; find the child again.
    auto it = std::find(children_.begin(), children_.end(), child);
    // If a callback has already taken the child out, the list's retain went with it; releasing
    // again would take a reference owned by someone else.
    if (it == children_.end()) return;
    children_.erase(it);
    childrenChanged();
    child->parent_ = nullptr;
    child->release();
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child) return;
    if (std::find(children_.begin(), children_.end(), child) == children_.end()) return;
    detachChild(child, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // Works in two passes: every child exits and is cleaned up first, then they are unlinked one
    // by one, so the callbacks still find siblings in the list. The copy's retains keep the
    // children alive until the function returns, even after the release below.
    auto old = snapshot(children_);
    for (auto& child : old) {
        if (child->parent_ != this) continue;
        if (child->running_) child->onExit();
        if (cleanup) child->cleanup();
    }
    for (auto& child : old) {
        auto it = std::find(children_.begin(), children_.end(), child.get());
        if (it == children_.end()) continue;
        children_.erase(it);
        childrenChanged();
        child->parent_ = nullptr;
        child->release();
    }
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::reorderChild(Node* child, int z) {
    auto it = std::find(children_.begin(), children_.end(), child);
    ENG_ASSERT(it != children_.end(), "reorderChild: not a child");
    if (it == children_.end()) return;
    children_.erase(it);
    // The list's retain carries over and no lifecycle callback runs. The child gets a new arrival
    // number, so reordering to the z it already has still moves it behind its equals.
    insertChild(child, z);
}

// Searches direct children only and returns the first match in drawing order when tags repeat.
// INVALID_TAG is compared like any other value, so it finds the first untagged child.
Node* Node::getChildByTag(int tag) const {
    for (Node* child : children_)
        if (child->tag_ == tag) return child;
    return nullptr;
}

Node* Node::getRoot() {
    Node* n = this;
    while (n->parent_) n = n->parent_;
    return n;
}

// ---- Properties

void Node::setPosition(const Vec2& p) {
    position_ = p;
    markTransformDirty();
}

void Node::setAnchorPoint(const Vec2& a) {
    anchorPoint_ = a;
    // Kept in step here and in setContentSize, since the transform code reads only the product:
    // anchor (0.5, 0.5) with size 100 x 40 gives (50, 20).
    anchorInPoints_ = {a.x * contentSize_.width, a.y * contentSize_.height};
    markTransformDirty();
}

void Node::ignoreAnchorPointForPosition(bool ignore) {
    ignoreAnchor_ = ignore;
    markTransformDirty();
}

void Node::setContentSize(const Size& size) {
    contentSize_ = size;
    anchorInPoints_ = {anchorPoint_.x * size.width, anchorPoint_.y * size.height};
    markTransformDirty();
}

void Node::setScale(float s) {
    scaleX_ = scaleY_ = s;
    markTransformDirty();
}

void Node::setScale(float sx, float sy) {
    scaleX_ = sx;
    scaleY_ = sy;
    markTransformDirty();
}

void Node::setScaleX(float sx) {
    scaleX_ = sx;
    markTransformDirty();
}

void Node::setScaleY(float sy) {
    scaleY_ = sy;
    markTransformDirty();
}

void Node::setRotation(float degrees) {
    rotation_ = degrees;
    markTransformDirty();
}

bool Node::isVisibleInTree() const {
    for (const Node* n = this; n; n = n->parent_)
        if (!n->visible_) return false;
    return true;
}

uint8_t Node::cascadedOpacity() const {
    // Needs a parent, which getDisplayedOpacity checks first. The product is computed as int and
    // truncated: 128 under 128 is 16384 / 255, giving 64, while a parent at 255 changes nothing.
    // The parent's value may itself be cascaded, so the call can climb several levels.
    return static_cast<uint8_t>(opacity_ * parent_->getDisplayedOpacity() / 255);
}

Color3B Node::cascadedColor() const {
    Color3B p = parent_->getDisplayedColor();
    return {static_cast<uint8_t>(color_.r * p.r / 255), static_cast<uint8_t>(color_.g * p.g / 255),
            static_cast<uint8_t>(color_.b * p.b / 255)};
}

void Node::setLocalZOrder(int z) {
    // Under a parent the z-order is a sort key; writing it in place would break the order that
    // insertion and the drawing walk depend on.
    if (parent_)
        parent_->reorderChild(this, z);
    else
        localZOrder_ = z;
}

void Node::setUserObject(Ref* object) {
    userObject_ = object;
}

// ---- Geometry

void Node::updateTransform() const {
    const float ax = anchorInPoints_.x, ay = anchorInPoints_.y;
    float x = position_.x, y = position_.y;
    if (ignoreAnchor_) {
        x += ax;
        y += ay;
    }
    float cs = 1, sn = 0;
    if (rotation_ != 0) {
        const float r = rotation_ * static_cast<float>(std::numbers::pi / 180.0);
        cs = std::cos(r);
        sn = std::sin(r);
    }
    // translate(x, y) * rotateClockwise * scale * translate(-anchor)
    const float a = cs * scaleX_, b = -sn * scaleX_, c = sn * scaleY_, d = cs * scaleY_;
    // The last two terms make the anchor land on (x, y). With position (100, 50), anchor (10, 20)
    // in points, scale 2 and no rotation they are 80 and 10, and the anchor maps to 20 + 80 = 100
    // and 40 + 10 = 50.
    transform_ = {a, b, c, d, x - (a * ax + c * ay), y - (b * ax + d * ay)};
    // Only the local flag is cleared: worldDirty_ stays set, so a query between frames does not
    // hide the change from the next visit.
    transformDirty_ = false;
}

void Node::placeUnder(const AffineTransform& parentWorld) {
    world_ = parentWorld * nodeToParentTransform();
}

AffineTransform Node::nodeToWorldTransform() const {
    AffineTransform t = nodeToParentTransform();
    // Built from local transforms because world_ is only as recent as the last visit. The
    // transform handed to the root's visit is not included.
    for (const Node* p = parent_; p; p = p->parent_) t = p->nodeToParentTransform() * t;
    return t;
}

Rect Node::getBoundingBox() const {
    return nodeToParentTransform().apply(Rect{0, 0, contentSize_.width, contentSize_.height});
}

Vec2 Node::convertToNodeSpace(const Vec2& p) const {
    return worldToNodeTransform().apply(p);
}
Vec2 Node::convertToWorldSpace(const Vec2& p) const {
    return nodeToWorldTransform().apply(p);
}
Vec2 Node::convertToNodeSpaceAR(const Vec2& p) const {
    return convertToNodeSpace(p) - getAnchorPointInPoints();
}
Vec2 Node::convertToWorldSpaceAR(const Vec2& p) const {
    return convertToWorldSpace(p + getAnchorPointInPoints());
}
Vec2 Node::convertToViewSpace(const Vec2& p) const {
    return GLView::convertGLToView(convertToWorldSpace(p));
}
Vec2 Node::convertViewToNodeSpace(const Vec2& p) const {
    return convertToNodeSpace(GLView::convertViewToGL(p));
}
Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
    return convertToNodeSpace(touch->getLocation());
}
Vec2 Node::convertTouchToNodeSpaceAR(const Touch* touch) const {
    return convertToNodeSpaceAR(touch->getLocation());
}

// ---- Lifecycle

void Node::onEnter() {
    // Set before the children enter, so that a child added by a callback during the walk is
    // entered by addChild. The running_ test below then keeps a child that was removed and added
    // again from entering twice.
    running_ = true;
    resume();
    for (auto& child : snapshot(children_))
        if (child->parent_ == this && !child->running_) child->onEnter();
}

void Node::onEnterTransitionDidFinish() {
    for (auto& child : snapshot(children_))
        if (child->parent_ == this) child->onEnterTransitionDidFinish();
}

void Node::onExitTransitionDidStart() {
    for (auto& child : snapshot(children_))
        if (child->parent_ == this) child->onExitTransitionDidStart();
}

void Node::onExit() {
    pause();
    // Cleared before the children exit: a child added by one of their callbacks is not entered,
    // and actions or schedules started on this node from here on begin paused.
    running_ = false;
    for (auto& child : snapshot(children_))
        if (child->parent_ == this && child->running_) child->onExit();
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    for (auto& child : snapshot(children_))
        if (child->parent_ == this) child->cleanup();
}

// ---- Drawing

// A root keeps the transform it was drawn under; a node with a parent visited on its own (into a
// render texture) is made again, and again at its next visit with its parent.
void Node::visit(Renderer* renderer, const AffineTransform& parentTransform) {
    bool changed = parent_ != nullptr || !sameBits(parentTransform, rootParent_);
    rootParent_ = parentTransform;
    visitTree(renderer, parentTransform, changed);
    // The flag reaches the descendants too, as the next visitTree folds it into the value it
    // passes down.
    if (parent_) worldDirty_ = true;
}

void Node::visitTree(Renderer* renderer, const AffineTransform& parentWorld, bool parentChanged) {
    if (!visible_) return skipVisit(parentChanged);
    // Read before updateWorldTransform, which clears worldDirty_; taken afterwards, a node that
    // moved would not tell its children to follow.
    const bool changed = parentChanged || worldDirty_;
    updateWorldTransform(parentWorld, parentChanged);
    size_t behind = 0;
    const size_t n = children_.size();
    while (behind < n && children_[behind]->localZOrder_ < 0) ++behind;
    visitChildren(renderer, 0, behind, changed);
    draw(renderer, world_);
    visitChildren(renderer, behind, n, changed);
}

void Node::visitChildren(Renderer* renderer, size_t from, size_t to, bool changed) {
    for (size_t i = from; i < to;) {
        Node* child = children_[i];
        // A run of leaves goes to Sprite in one call, which returns the index to continue from;
        // that must be past i or the loop would not advance. The limit to keeps a run from
        // crossing this node's own draw.
        if (child->drawsAsLeaf_)
            i = Sprite::drawLeaves(renderer, children_.data(), i, to, world_, changed);
        else
            child->visitTree(renderer, world_, changed), ++i;
    }
}

// ---- Actions

Action* Node::runAction(Action* action) {
    ENG_ASSERT(action, "runAction(nullptr)");
    // Off the stage the action is added paused, and resume in onEnter starts it. The scheduling
    // calls below pass !running_ for the same reason.
    if (action) actionManager_->addAction(action, this, !running_);
    return action;
}

void Node::stopAction(Action* action) {
    actionManager_->removeAction(action);
}
void Node::stopActionByTag(int tag) {
    actionManager_->removeActionByTag(tag, this);
}
void Node::stopAllActions() {
    actionManager_->removeAllActionsFromTarget(this);
}
Action* Node::getActionByTag(int tag) const {
    return actionManager_->getActionByTag(tag, this);
}
size_t Node::getNumberOfRunningActions() const {
    return actionManager_->getNumberOfRunningActionsInTarget(this);
}

// ---- Scheduling

void Node::scheduleUpdateWithPriority(int priority) {
    scheduler_->scheduleUpdate(
        this, priority, [this](float dt) { update(dt); }, !running_);
}

void Node::unscheduleUpdate() {
    scheduler_->unscheduleUpdate(this);
}

void Node::schedule(std::function<void(float)> fn, float interval, const std::string& key) {
    scheduler_->schedule(std::move(fn), this, interval, Scheduler::REPEAT_FOREVER, 0, !running_, key);
}

void Node::schedule(std::function<void(float)> fn, float interval, unsigned repeat, float delay,
                    const std::string& key) {
    scheduler_->schedule(std::move(fn), this, interval, repeat, delay, !running_, key);
}

void Node::scheduleOnce(std::function<void(float)> fn, float delay, const std::string& key) {
    scheduler_->schedule(std::move(fn), this, 0, 0, delay, !running_, key);
}

void Node::unschedule(const std::string& key) {
    scheduler_->unschedule(key, this);
}
bool Node::isScheduled(const std::string& key) const {
    return scheduler_->isScheduled(key, this);
}
void Node::unscheduleAllCallbacks() {
    scheduler_->unscheduleAllForTarget(this);
}

void Node::pause() {
    scheduler_->pauseTarget(this);
    actionManager_->pauseTarget(this);
}

void Node::resume() {
    scheduler_->resumeTarget(this);
    actionManager_->resumeTarget(this);
}

}  // namespace eng
