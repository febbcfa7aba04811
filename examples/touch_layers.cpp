// Touch dispatch between two layers at different priorities, fed with synthetic touches.
// A dialog (priority -128, asked first) claims touches inside its box and swallows them; the board
// under it (priority 0) claims whatever is left and follows the finger.
//
// Run: build/dev/bin/example_touch_layers

#include <cstdio>

#include "engine/core/core.h"
#include "engine/director/director.h"
#include "engine/input/input.h"
#include "engine/scene/scene.h"

// A layer that claims the touches that begin inside `box` (GL design coordinates).
class TouchLayer : public eng::Layer {
public:
    static TouchLayer* create(const char* name, eng::Rect box, int priority) {
        auto* layer = new TouchLayer();
        layer->init();
        layer->name_ = name;
        layer->box_ = box;
        layer->setTouchEnabled(true);       // registers when it enters the stage
        layer->setTouchPriority(priority);  // lower is asked first
        layer->autorelease();
        return layer;
    }
    bool onTouchBegan(eng::Touch* touch, eng::Event*) override {
        eng::Vec2 p = touch->getLocation();
        if (!box_.containsPoint(p)) return false;  // not mine: the next delegate is asked
        std::printf("  %s claims touch %ld at (%.0f, %.0f)\n", name_, long(touch->getID()), p.x, p.y);
        return true;
    }
    // Moves and the end go only to the layer that claimed the touch.
    void onTouchMoved(eng::Touch* touch, eng::Event*) override {
        std::printf("  %s follows by (%.0f, %.0f)\n", name_, touch->getDelta().x, touch->getDelta().y);
    }
    void onTouchEnded(eng::Touch*, eng::Event*) override {
        std::printf("  %s: touch ended\n", name_);
        ++ended;
    }
    int ended = 0;

private:
    const char* name_ = "";
    eng::Rect box_;
};

int main() {
    eng::Director* director = eng::Director::getInstance();
    eng::Scene* scene = eng::Scene::create();
    director->runWithScene(scene);

    TouchLayer* board = TouchLayer::create("board", {0, 0, 720, 1280}, 0);
    TouchLayer* dialog = TouchLayer::create("dialog", {160, 440, 400, 400}, -128);
    scene->addChild(board);
    scene->addChild(dialog);  // the order of addChild does not matter: the priority does

    // What a GL view does with a finger: view coordinates (y down) into the dispatcher.
    eng::TouchDispatcher* touches = director->getTouchDispatcher();
    auto at = [director](float x, float y) { return director->convertToUI({x, y}); };

    std::printf("tap inside the dialog:\n");
    touches->touchBegan(1, at(360, 640));
    touches->touchEnded(1, at(360, 640));

    std::printf("drag on the board, outside the dialog:\n");
    touches->touchBegan(2, at(100, 100));
    touches->touchMoved(2, at(130, 90));
    touches->touchEnded(2, at(130, 90));

    bool ok = dialog->ended == 1 && board->ended == 1;
    director->end();  // the layers leave the stage and unregister
    return ok ? 0 : 1;
}
