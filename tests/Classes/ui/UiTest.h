#pragma once
// Helpers shared by the screen-toolkit suites: a fixture on the engine fixture with the visible
// rectangle forgotten between cases, and a touch layer that records what reaches it.

#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/scene/scene.h"
#include "support/EngineTest.h"
#include "ui/VisibleRect.h"

namespace uitest {

class UiTest : public gftest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        VisibleRect::reset();
    }
    void TearDown() override {
        EngineTest::TearDown();
        VisibleRect::reset();
    }
};

// A touch layer at a given priority that claims every touch and counts them.
class RecordingLayer : public eng::Layer {
public:
    static RecordingLayer* create(int priority, bool claims = true) {
        auto* layer = new RecordingLayer();
        layer->init();
        layer->claims_ = claims;
        layer->setTouchPriority(priority);
        layer->setTouchEnabled(true);
        layer->autorelease();
        return layer;
    }
    bool onTouchBegan(eng::Touch*, eng::Event*) override {
        ++began;
        return claims_;
    }
    void onTouchEnded(eng::Touch*, eng::Event*) override { ++ended; }

    int began = 0;
    int ended = 0;

private:
    bool claims_ = true;
};

}  // namespace uitest
