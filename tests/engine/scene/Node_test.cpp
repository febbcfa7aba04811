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
    static Recorder* create(std::string name, std::vector<std::string>* log) {
        auto* r = new Recorder();
        r->name = std::move(name);
        r->log = log;
        r->autorelease();
        return r;
    }
    void onEnter() override {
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
    void draw(eng::Renderer*, const eng::AffineTransform&) override { log->push_back(name + ".draw"); }
    std::string name;
    std::vector<std::string>* log;
};

void expectNear(Vec2 a, Vec2 b) {
    EXPECT_NEAR(a.x, b.x, 1e-3) << "x";
    EXPECT_NEAR(a.y, b.y, 1e-3) << "y";
}

}  // namespace

class NodeTest : public gftest::EngineTest {
protected:
    std::vector<std::string> log;
};

TEST_F(NodeTest, ChildrenAreOrderedByZThenInsertionAndVisitedAroundDraw) {
    auto* root = Recorder::create("root", &log);
    root->addChild(Recorder::create("a", &log), 1);
    root->addChild(Recorder::create("b", &log), -1);
    root->addChild(Recorder::create("c", &log), 1);
    root->addChild(Recorder::create("d", &log), 0, 42);
    auto* hidden = Recorder::create("hidden", &log);
    hidden->setVisible(false);
    root->addChild(hidden, 5);
    root->visit(nullptr, eng::AffineTransform::identity());
    EXPECT_EQ(log, (std::vector<std::string>{"b.draw", "root.draw", "d.draw", "a.draw", "c.draw"}));
    EXPECT_EQ(static_cast<Recorder*>(root->getChildByTag(42))->name, "d");

    log.clear();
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
    EXPECT_EQ(n->getBoundingBox(), Rect(-10, 0, 40, 20));
    expectNear(n->convertToWorldSpace({0, 0}), {90, 200});
    expectNear(n->convertToWorldSpaceAR({0, 0}), {110, 210});

    n->setRotation(90);  // clockwise: the right edge now points down
    n->setScale(2);
    Rect box = n->getBoundingBox();
    EXPECT_NEAR(box.size.width, 40, 1e-3);
    EXPECT_NEAR(box.size.height, 80, 1e-3);
    expectNear(n->convertToWorldSpaceAR({10, 0}), {110, 190});
    expectNear(n->convertToNodeSpace(n->convertToWorldSpace({3, 4})), {3, 4});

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
    a->addChild(Recorder::create("b", &log));
    scene()->addChild(a);
    EXPECT_TRUE(a->isRunning());
    EXPECT_TRUE(a->getChildren()[0]->isRunning());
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
    monster->runAction(eng::MoveBy::create(1.0f, {0, -60}));
    advanceFrames(30);

    monster->retain();
    Vec2 at = monster->getPosition();
    monster->removeFromParentAndCleanup(false);
    advanceFrames(5);  // off the stage: paused, kept alive by its action
    front->addChild(monster);
    monster->release();
    EXPECT_EQ(monster->getPosition(), at);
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
    battle->schedule([&](float) { ++updates; }, 0, "tick");
    monster->runAction(eng::MoveBy::create(1.0f, {0, -60}));
    advanceFrames(6);

    battle->Node::onExit();  // pause
    advanceFrames(30);
    EXPECT_EQ(updates, 6);
    EXPECT_FLOAT_EQ(monster->getPositionY(), -6);
    EXPECT_TRUE(eng::TouchDispatcher::getInstance()->isRegistered(battle));
    EXPECT_FALSE(monster->isRunning());

    battle->Node::onEnter();  // resume
    advanceFrames(6);
    EXPECT_EQ(updates, 12);
    EXPECT_FLOAT_EQ(monster->getPositionY(), -12);
}

TEST_F(NodeTest, RemovingASuspendedLayerWithCleanupDropsItsRegistration) {
    auto* layer = eng::Layer::create();
    layer->setTouchEnabled(true);
    scene()->addChild(layer);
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
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    parent->setCascadeOpacityEnabled(true);
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
}
