/*
 * Exercises the scene graph: draw order, transforms, entering and leaving the stage, running
 * actions, opacity, and world transforms kept between visits. Some tests build a tree by hand and
 * call visit on its root with a null renderer; others attach nodes to scene() and step time with
 * advanceFrames. One helper node logs the order of calls into a list the fixture owns, the other
 * remembers where its last draw placed it. Nodes come from create() autoreleased, so a test that
 * takes one out of its tree to use it again retains it across the gap.
 */
#include <gtest/gtest.h>

#include "engine/actions/actions.h"
#include "engine/core/core.h"
#include "engine/scene/scene.h"
#include "support/EngineTest.h"

using eng::Node;
using eng::Rect;
using eng::Vec2;

namespace {

// Records its lifecycle calls into a shared log.
class Recorder : public Node {
public:
    // The log is borrowed and must outlive the node. The result is autoreleased, so the caller has
    // to give it to a parent or retain it to keep it.
    static Recorder* create(std::string name, std::vector<std::string>* log) {
        auto* r = new Recorder();
        r->name = std::move(name);
        r->log = log;
        r->autorelease();
        return r;
    }
    void onEnter() override {
        // Logged before the base call, because Node::onEnter is what goes on to the children. The
        // other order would put "b.enter" ahead of "a.enter" in the subtree test.
        log->push_back(name + ".enter");
        Node::onEnter();
    }
    void onExit() override {
        log->push_back(name + ".exit");
        Node::onExit();
    }
    void cleanup() override {
        log->push_back(name + ".cleanup");
        Node::cleanup();
    }
    // Ignores the renderer, which is what lets tests visit a tree with nullptr.
    void draw(eng::Renderer*, const eng::AffineTransform&) override { log->push_back(name + ".draw"); }
    std::string name;
    std::vector<std::string>* log;
};

// Records where its own origin landed the last time it was drawn.
class OriginRecorder : public Node {
public:
    static OriginRecorder* create(Vec2 position) {
        auto* r = new OriginRecorder();
        r->setPosition(position);
        r->autorelease();
        return r;
    }
    // Maps the node's own (0, 0) through the transform handed to draw, which gives its lower left
    // corner in the space the visit started from.
    void draw(eng::Renderer*, const eng::AffineTransform& world) override { origin = world.apply(Vec2()); }
    // No test expects (-1, -1), so finding it means draw was not called.
    Vec2 origin{-1, -1};
};

// Turned and scaled positions carry float rounding, so they are compared within a tolerance
// instead of exactly.
void expectNear(Vec2 a, Vec2 b) {
    EXPECT_NEAR(a.x, b.x, 1e-3) << "x";
    EXPECT_NEAR(a.y, b.y, 1e-3) << "y";
}

}  // namespace

class NodeTest : public gftest::EngineTest {
protected:
    // Starts empty in each test, since gtest builds a new fixture object for every one.
    std::vector<std::string> log;
};

TEST_F(NodeTest, ChildrenAreOrderedByZThenInsertionAndVisitedAroundDraw) {
    auto* root = Recorder::create("root", &log);
    root->addChild(Recorder::create("a", &log), 1);
    // A negative z is drawn before the parent itself, zero and above after it. Equal z keeps
    // insertion order, so "a" stays ahead of "c".
    root->addChild(Recorder::create("b", &log), -1);
    root->addChild(Recorder::create("c", &log), 1);
    root->addChild(Recorder::create("d", &log), 0, 42);
    // With z 5 it would come last in the log; its absence shows that invisible nodes are skipped.
    auto* hidden = Recorder::create("hidden", &log);
    hidden->setVisible(false);
    root->addChild(hidden, 5);
    root->visit(nullptr, eng::AffineTransform::identity());
    EXPECT_EQ(log, (std::vector<std::string>{"b.draw", "root.draw", "d.draw", "a.draw", "c.draw"}));
    EXPECT_EQ(static_cast<Recorder*>(root->getChildByTag(42))->name, "d");

    log.clear();
    // Going from z 0 to 2 takes "d" past "a" and "c", which share z 1.
    root->reorderChild(root->getChildByTag(42), 2);
    root->visit(nullptr, eng::AffineTransform::identity());
    EXPECT_EQ(log, (std::vector<std::string>{"b.draw", "root.draw", "a.draw", "c.draw", "d.draw"}));
}

TEST_F(NodeTest, TransformsPlaceAnchorRotateClockwiseAndScale) {
    auto* parent = Node::create();
    parent->setPosition(100, 200);
    auto* n = Node::create();
    n->setContentSize({40, 20});
    n->setAnchorPoint({0.5f, 0.5f});
    n->setPosition(10, 10);
    parent->addChild(n);
    // The box is in the parent's space: 10 - 0.5 * 40 = -10 and 10 - 0.5 * 20 = 0.
    EXPECT_EQ(n->getBoundingBox(), Rect(-10, 0, 40, 20));
    // The lower left corner is the parent's position plus that box origin: (100 - 10, 200 + 0).
    // The AR variant measures from the anchor point instead, so its zero lands on (100 + 10, 200 +
    // 10).
    expectNear(n->convertToWorldSpace({0, 0}), {90, 200});
    expectNear(n->convertToWorldSpaceAR({0, 0}), {110, 210});

    n->setRotation(90);  // clockwise: the right edge now points down
    n->setScale(2);
    // Scaled, the node is 80 x 40; lying on its side it covers 40 x 80.
    Rect box = n->getBoundingBox();
    EXPECT_NEAR(box.size.width, 40, 1e-3);
    EXPECT_NEAR(box.size.height, 80, 1e-3);
    // (10, 0) from the anchor doubles to (20, 0), turns clockwise to (0, -20), and is added to the
    // anchor's world place (110, 210).
    expectNear(n->convertToWorldSpaceAR({10, 0}), {110, 190});
    expectNear(n->convertToNodeSpace(n->convertToWorldSpace({3, 4})), {3, 4});

    // Back to the plain placement, whose corner is at world (90, 200). Seen from the top that is y
    // = 1280 - 200 = 1080.
    n->setRotation(0);
    n->setScale(1);
    // View space: from the top-left corner of the 720 x 1280 screen, y down.
    expectNear(n->convertToViewSpace({0, 0}), {90, 1080});
    expectNear(n->convertViewToNodeSpace({90, 1080}), {0, 0});
    n->ignoreAnchorPointForPosition(true);  // the position now places the bottom-left corner
    EXPECT_EQ(n->getBoundingBox(), Rect(10, 10, 40, 20));
}

TEST_F(NodeTest, SceneAndLayerFillTheDesignArea) {
    auto* layer = eng::Layer::create();
    EXPECT_EQ(layer->getContentSize(), eng::Size(720, 1280));
    EXPECT_EQ(layer->getBoundingBox(), Rect(0, 0, 720, 1280));
    EXPECT_EQ(scene()->getBoundingBox(), Rect(0, 0, 720, 1280));
}

TEST_F(NodeTest, EnterExitAndCleanupReachTheSubtree) {
    auto* a = Recorder::create("a", &log);
    // The subtree is put together off the stage, which logs nothing; adding its top to the running
    // scene enters both nodes.
    a->addChild(Recorder::create("b", &log));
    scene()->addChild(a);
    EXPECT_TRUE(a->isRunning());
    EXPECT_TRUE(a->getChildren()[0]->isRunning());
    // The whole subtree exits before the first cleanup, and within each pass the parent comes
    // before its child.
    a->removeFromParent();
    EXPECT_EQ(log,
              (std::vector<std::string>{"a.enter", "b.enter", "a.exit", "b.exit", "a.cleanup", "b.cleanup"}));
}

TEST_F(NodeTest, RemovedWithoutCleanupKeepsItsRunningActions) {
    // A monster moved from one layer to another in the middle of its walk.
    auto* back = Node::create();
    auto* front = Node::create();
    scene()->addChild(back);
    scene()->addChild(front);
    auto* monster = Node::create();
    back->addChild(monster);
    // Moves 60 units a second, one per frame, so 30 frames cover half of the way.
    monster->runAction(eng::MoveBy::create(1.0f, {0, -60}));
    advanceFrames(30);

    // Holds the monster while no parent does. It is released once the new parent has taken it.
    monster->retain();
    Vec2 at = monster->getPosition();
    monster->removeFromParentAndCleanup(false);
    advanceFrames(5);  // off the stage: paused, kept alive by its action
    front->addChild(monster);
    monster->release();
    EXPECT_EQ(monster->getPosition(), at);
    // The 5 frames off the stage did not count, so the walk needs its full second half to end at
    // exactly -60.
    advanceFrames(30);
    EXPECT_EQ(monster->getPosition(), Vec2(0, -60));
}

TEST_F(NodeTest, BaseExitAloneSuspendsTheSubtreeButKeepsTheTouchRegistration) {
    auto* battle = eng::Layer::create();
    battle->setTouchEnabled(true);
    battle->setTouchPriority(-800000 - 1000);
    scene()->addChild(battle);
    auto* monster = Node::create();
    battle->addChild(monster);
    int updates = 0;
    // With interval 0 the callback runs once per frame, so the counter equals the frames spent
    // running.
    battle->schedule([&](float) { ++updates; }, 0, "tick");
    monster->runAction(eng::MoveBy::create(1.0f, {0, -60}));
    advanceFrames(6);

    // The qualified name bypasses virtual dispatch, so an override in Layer does not run. That is
    // why the registration is still there below, while the callback and the child's action stand
    // still.
    battle->Node::onExit();  // pause
    advanceFrames(30);
    EXPECT_EQ(updates, 6);
    EXPECT_FLOAT_EQ(monster->getPositionY(), -6);
    EXPECT_TRUE(eng::TouchDispatcher::getInstance()->isRegistered(battle));
    EXPECT_FALSE(monster->isRunning());

    // Both pick up where they stopped: 6 + 6 updates and -6 - 6 units, with nothing made up for
    // the 30 paused frames.
    battle->Node::onEnter();  // resume
    advanceFrames(6);
    EXPECT_EQ(updates, 12);
    EXPECT_FLOAT_EQ(monster->getPositionY(), -12);
}

TEST_F(NodeTest, RemovingASuspendedLayerWithCleanupDropsItsRegistration) {
    auto* layer = eng::Layer::create();
    layer->setTouchEnabled(true);
    scene()->addChild(layer);
    // Leaves the layer registered but no longer running, so the removal below has to drop the
    // registration although the layer has already exited.
    layer->Node::onExit();
    layer->removeFromParent();
    EXPECT_FALSE(eng::TouchDispatcher::getInstance()->isRegistered(layer));
}

TEST_F(NodeTest, DisplayedOpacityCascadesWhenTheParentAsksForIt) {
    auto* parent = Node::create();
    auto* child = Node::create();
    parent->addChild(child);
    parent->setOpacity(128);
    child->setOpacity(128);
    // Without cascading, the parent's opacity has no effect on the child.
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    parent->setCascadeOpacityEnabled(true);
    // 128 * 128 / 255 is about 64.25, shown as 64.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
}

// The walk keeps world transforms between frames: each change must still reach the subtree.
TEST_F(NodeTest, ChangesAboveANodeReachItsWorldTransformAtTheNextVisit) {
    auto* root = Node::create();
    auto* parent = Node::create();
    parent->setPosition(100, 200);
    auto* child = OriginRecorder::create({10, 20});
    parent->addChild(child);
    root->addChild(parent);
    const auto visit = [&] {
        // Cleared first, so that a walk which fails to draw the child cannot pass on the previous
        // answer.
        child->origin = {-1, -1};
        root->visit(nullptr, eng::AffineTransform::identity());
        return child->origin;
    };
    expectNear(visit(), {110, 220});
    expectNear(visit(), {110, 220});  // nothing changed: the kept transform
    parent->setPosition(300, 400);
    expectNear(visit(), {310, 420});
    parent->setScale(2);  // (10, 20) doubled
    expectNear(visit(), {320, 440});
    parent->setRotation(90);  // (20, 40) turned a quarter clockwise is (40, -20)
    expectNear(visit(), {340, 380});
    root->setPosition(5, 6);  // two levels up
    expectNear(visit(), {345, 386});
    child->setPosition(0, 0);
    // With the child at the parent's origin, only the positions above it remain: (300 + 5, 400 +
    // 6).
    expectNear(visit(), {305, 406});
    // The same root drawn under another transform, then under the first again.
    child->origin = {-1, -1};
    // No node has changed here, only the transform passed in, so kept results have to depend on
    // that as well.
    root->visit(nullptr, eng::AffineTransform::translation(1000, 0));
    expectNear(child->origin, {1305, 406});
    expectNear(visit(), {305, 406});
}

TEST_F(NodeTest, AChildAddedToAMovedParentIsPlacedUnderIt) {
    auto* root = Node::create();
    auto* a = Node::create();
    auto* b = Node::create();
    a->setPosition(100, 0);
    b->setPosition(0, 100);
    root->addChild(a);
    root->addChild(b);
    root->visit(nullptr, eng::AffineTransform::identity());
    a->setPosition(50, 60);
    // This visit uses up the change to "a". The child added next has to be placed because it is
    // new, not because its parent is still marked as moved.
    root->visit(nullptr, eng::AffineTransform::identity());

    auto* child = OriginRecorder::create({1, 2});
    a->addChild(child);
    root->visit(nullptr, eng::AffineTransform::identity());
    expectNear(child->origin, {51, 62});

    // Moved to a parent that has not changed since its last visit.
    child->retain();
    child->removeFromParent();
    b->addChild(child);
    child->release();
    root->visit(nullptr, eng::AffineTransform::identity());
    // "b" stands at (0, 100), so the child's (1, 2) lands at (1, 102); a transform kept from "a"
    // would still give (51, 62).
    expectNear(child->origin, {1, 102});
}

TEST_F(NodeTest, AParentMovedWhileHiddenShowsItsChildrenWhereItIsNow) {
    auto* root = Node::create();
    auto* parent = Node::create();
    parent->setPosition(100, 100);
    auto* child = OriginRecorder::create({1, 1});
    parent->addChild(child);
    root->addChild(parent);
    root->visit(nullptr, eng::AffineTransform::identity());
    expectNear(child->origin, {101, 101});

    parent->setVisible(false);
    root->setPosition(7, 8);  // the hidden parent's own transform stays as it was
    // The root's move is handled in this walk, which passes over the hidden parent. The next walk
    // must still bring it to that subtree: 100 + 1 + 7 and 100 + 1 + 8.
    root->visit(nullptr, eng::AffineTransform::identity());
    parent->setVisible(true);
    root->visit(nullptr, eng::AffineTransform::identity());
    expectNear(child->origin, {108, 109});
}

TEST_F(NodeTest, ANodeDrawnApartFromItsTreeIsPlacedInItAgainAtTheNextWalk) {
    // As a render texture draws a node of the scene on its own.
    auto* root = Node::create();
    auto* parent = Node::create();
    parent->setPosition(100, 200);
    auto* child = OriginRecorder::create({10, 20});
    auto* grandchild = OriginRecorder::create({1, 1});
    child->addChild(grandchild);
    parent->addChild(child);
    root->addChild(parent);
    root->visit(nullptr, eng::AffineTransform::identity());
    expectNear(grandchild->origin, {111, 221});

    // Starting at the child leaves out the parent's (100, 200), and this is now the last placement
    // that both nodes have seen.
    child->visit(nullptr, eng::AffineTransform::identity());
    expectNear(child->origin, {10, 20});
    expectNear(grandchild->origin, {11, 21});

    // Nothing in the tree has moved since its first walk, yet the placements from the separate
    // draw must not be reused.
    root->visit(nullptr, eng::AffineTransform::identity());
    expectNear(child->origin, {110, 220});
    expectNear(grandchild->origin, {111, 221});
}
