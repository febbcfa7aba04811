// A node tree with actions, stepped by the director at a fixed 1/60 s: no window, no GL.
// A parent slides right while its child walks up, then the child runs a callback and removes
// itself. Prints the positions every quarter of a second.
//
// Run: build/dev/bin/example_node_actions

#include <cstdio>

#include "engine/actions/actions.h"
#include "engine/core/core.h"
#include "engine/director/director.h"
#include "engine/scene/scene.h"

int main() {
    eng::Director* director = eng::Director::getInstance();
    // Every frame lasts exactly 1/60 s, whatever the wall clock says.
    director->setFixedDeltaTime(1.0 / 60);

    // create() gives autoreleased nodes; the scene keeps the tree alive once they are added.
    eng::Scene* scene = eng::Scene::create();
    director->runWithScene(scene);

    eng::Node* parent = eng::Node::create();
    parent->setPosition(100, 100);
    scene->addChild(parent);

    // Kept with a RefPtr: RemoveSelf drops the parent's reference, and the loop below still asks
    // the child where it is.
    eng::RefPtr<eng::Node> child = eng::Node::create();
    child->setPosition(0, 0);  // in the parent's space
    parent->addChild(child);

    // The parent: ease out over 1 s. The child: walk up, wait, say so, leave the tree.
    parent->runAction(eng::EaseOut::create(eng::MoveBy::create(1.0f, {200, 0}), 2.0f));
    bool done = false;
    child->runAction(eng::Sequence::create(eng::MoveTo::create(0.5f, {0, 80}), eng::DelayTime::create(0.25f),
                                           eng::CallFunc::create([&done] { done = true; }),
                                           eng::RemoveSelf::create()));

    for (int frame = 1; frame <= 72; ++frame) {
        director->mainLoop();  // scheduler, actions, draw hook (none here), pool drain
        if (frame % 15 != 0) continue;
        std::printf("t=%.2fs parent=(%.1f, %.1f)", director->getGameTime(), parent->getPositionX(),
                    parent->getPositionY());
        if (child->getParent()) {
            // The child's position is local; convertToWorldSpace gives where it is on screen.
            eng::Vec2 world = parent->convertToWorldSpace(child->getPosition());
            std::printf(" child local=(%.1f, %.1f) world=(%.1f, %.1f)", child->getPositionX(),
                        child->getPositionY(), world.x, world.y);
        } else {
            std::printf(" child removed");
        }
        std::printf("\n");
    }

    // The parent's action has ended and the child is gone (RemoveSelf ran after the callback).
    bool ok = done && parent->getChildrenCount() == 0 && parent->getNumberOfRunningActions() == 0;
    director->end();
    return ok ? 0 : 1;
}
