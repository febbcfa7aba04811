/*
 * Takes a screen from touch registration through its slide into view to its slide out and removal.
 * A priority stored in touchPriority_ before init() is applied there, while a later
 * setTouchPriority also walks the tree below. Closing screens share one static count: showDownAni
 * raises it and turns touch dispatch off; endClosing, reached from the finish callback, cleanup()
 * or the destructor, lowers it and turns dispatch on at zero.
 */
#include "ui/CustomerLayer.h"

#include <cstdint>
#include <cstdlib>

#include "engine/actions/actions.h"
#include "engine/director/director.h"
#include "engine/input/input.h"
#include "ui/VisibleRect.h"

int CustomerLayer::s_closingScreens = 0;

namespace {
constexpr float kSlideUpTime = 0.2f;
constexpr float kSettleTime = 0.1f;
constexpr float kSlideDownTime = 0.2f;
constexpr float kOvershoot = 20;
constexpr uint8_t kDimOpacity = 127;
constexpr int kDimZOrder = -10;

eng::TouchDispatcher* touchDispatcher() {
    return eng::Director::getInstance()->getTouchDispatcher();
}
}  // namespace

CustomerLayer* CustomerLayer::create() {
    return eng::createWith(new CustomerLayer(), [&](CustomerLayer* layer) { return layer->init(); });
}

CustomerLayer::~CustomerLayer() {
    endClosing();
}

bool CustomerLayer::init() {
    if (!eng::Layer::init()) return false;
    eng::Layer::setTouchPriority(touchPriority_);
    setTouchEnabled(true);
    return true;
}

void CustomerLayer::registerWithTouchDispatcher() {
    touchDispatcher()->addTargetedDelegate(this, touchPriority_, true);
}

// A null node counts as visible, because the walk ends without meeting a hidden one.
bool CustomerLayer::isVisibleOnStage(const eng::Node* node) {
    for (; node; node = node->getParent()) {
        if (!node->isVisible()) return false;
    }
    return true;
}

bool CustomerLayer::onTouchBegan(eng::Touch*, eng::Event*) {
    return isVisibleOnStage(this);
}

void CustomerLayer::setTouchPriority(int priority) {
    touchPriority_ = priority;
    eng::Layer::setTouchPriority(priority);
    propagateTouchPriority(this, priority);
}

void CustomerLayer::propagateTouchPriority(eng::Node* node, int priority) {
    for (eng::Node* child : node->getChildren()) {
        auto* layer = dynamic_cast<eng::Layer*>(child);
        bool enabled = layer && layer->isTouchEnabled();
        // A nested screen walks its own subtree from its new priority.
        if (enabled && dynamic_cast<CustomerLayer*>(layer)) {
            // With priority -10, a nested screen at -5 moves to -15, and a menu in it at -128 then
            // moves to -143. The layer's current priority is the one used, so a repeated call
            // starts from the last result.
            layer->setTouchPriority(priority - std::abs(layer->getTouchPriority()));
            continue;
        }
        // Descendants of a plain layer are offset from the screen's priority, not from that
        // layer's new one.
        propagateTouchPriority(child, priority);
        if (enabled) layer->setTouchPriority(priority - std::abs(layer->getTouchPriority()));
    }
}

void CustomerLayer::showWindowAni(bool dim) {
    if (dim) {
        eng::Size win = eng::Director::getInstance()->getWinSize();
        eng::LayerColor* backdrop =
            eng::LayerColor::create(eng::Color4B(0, 0, 0, kDimOpacity), win.width, win.height);
        backdrop->setPosition(eng::Vec2(0, 0));
        addChild(backdrop, kDimZOrder);
        backdrop->setScale(1.0f);
        dimLayer_ = backdrop;
    }
    // MoveTo starts from the current position, so the screen is put below the view first. With a
    // top of 960 it goes from -960 up to 20, then settles at 0.
    setPosition(eng::Vec2(0, -VisibleRect::top().y));
    runAction(eng::Sequence::create({
        eng::MoveTo::create(kSlideUpTime, eng::Vec2(0, kOvershoot)),
        eng::MoveTo::create(kSettleTime, eng::Vec2(0, 0)),
        eng::CallFuncN::create([this](eng::Node* node) { showWindowAniFinish(node); }),
    }));
}

void CustomerLayer::showWindowAniFinish(eng::Node*) {
    setPosition(eng::Vec2(0, 0));
}

void CustomerLayer::showDownAni(int) {
    eng::NotificationCenter::getInstance()->removeAllObservers(this);
    // A second call while closing must not count again: endClosing takes off one per screen, so a
    // count of 2 would leave dispatch off.
    if (!closing_) {
        closing_ = true;
        ++s_closingScreens;
    }
    touchDispatcher()->setDispatchEvents(false);
    runAction(eng::Sequence::create({
        eng::MoveTo::create(kSlideDownTime, eng::Vec2(0, -VisibleRect::top().y)),
        eng::CallFunc::create([this] { showDownAniFinish(); }),
    }));
}

void CustomerLayer::showDownAniFinish() {
    endClosing();
    // The removal may destroy the screen, so no member is touched after it.
    removeFromParentAndCleanup(true);
}

// Dispatch comes back on when the last closing screen is done, also when a screen is removed or
// destroyed before its slide ends, so input is never left switched off.
void CustomerLayer::endClosing() {
    if (!closing_) return;
    closing_ = false;
    if (--s_closingScreens == 0) touchDispatcher()->setDispatchEvents(true);
}

void CustomerLayer::cleanup() {
    endClosing();
    eng::Layer::cleanup();
}
