/*
 * Turns touches into clicks, double clicks and recognized gestures, and draws a trail under the
 * finger. onTouchBegan notes the time, onTouchMoved collects points and stamps the trail, and
 * onTouchEnded decides by duration what the touch was. A long touch goes through FingerJudge,
 * while a short one waits for a second tap or for the timer that calls Click. Each outcome sets
 * inputKind_ first and then calls DoSomething, which reports it to the target and empties the
 * stroke.
 */
#include "gesture/CTouchManager.h"

#include <cmath>

#include "engine/base/Clock.h"
#include "engine/core/core.h"
#include "engine/director/director.h"
#include "engine/input/input.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"

using FingerRecognizer::GestureMatch;

namespace {

constexpr int kEffectZ = 10;
constexpr int kCanvasZ = -1;
// A press shorter than this is a tap.
constexpr int32_t kTapMs = 200;
// How long a tap waits for a second one before it counts as a single click.
constexpr float kDoubleTapWindow = 0.2f;
const char* const kClickTimerKey = "CTouchManager.click";
const char* const kBrushImage = "fire.png";
const char* const kTouchEffect = "TouchEffect/TouchEffect.plist";

}  // namespace

CTouchManager* CTouchManager::create(eng::Ref* target, ClickCallback clickCallback,
                                     GestureCallback gestureCallback) {
    return eng::createWith(new CTouchManager(), [&](CTouchManager* manager) {
        return manager->initWithTarget(target, clickCallback, gestureCallback);
    });
}

CTouchManager::CTouchManager() = default;
CTouchManager::~CTouchManager() = default;

bool CTouchManager::initWithTarget(eng::Ref* target, ClickCallback clickCallback,
                                   GestureCallback gestureCallback) {
    if (!Layer::init()) return false;
    clickCallback_ = clickCallback;
    gestureCallback_ = gestureCallback;
    callbackTarget_ = target;
    clickPoint_ = std::make_unique<eng::Point>(0.0f, 0.0f);
    recognizer_ = std::make_unique<FingerRecognizer::GeometricRecognizer>();
    // The templates are loaded here once, before FingerJudge can ask for a match.
    recognizer_->loadTemplates();
    waitingSecondTap_ = false;
    makeEffectNode();
    makeTrailBrush();
    makeTrailCanvas();
    return true;
}

int32_t CTouchManager::MilliSecondNow() {
    // The result wraps about every 49.7 days and can be negative, so only differences of two
    // readings are meaningful.
    const int64_t micros = eng::Clock::get()->nowMicros();
    const int64_t seconds = micros / 1000000;
    const int64_t rest = micros % 1000000;
    // seconds * 1000 + microseconds / 1000, wrapping in 32 bits.
    return static_cast<int32_t>(static_cast<uint32_t>(seconds) * 1000u + static_cast<uint32_t>(rest / 1000));
}

// ---- Touches

bool CTouchManager::onTouchBegan(eng::Touch* touch, eng::Event* event) {
    if (effectNode_) {
        if (eng::ParticleSystem* effect = eng::ParticleSystem::create(kTouchEffect)) {
            // The position is relative to effectNode_, which EffectFollow moves to the finger.
            effect->setPosition(0, 0);
            effectNode_->addChild(effect);
        }
    }
    EffectFollow(touch);
    touchBeganMs_ = MilliSecondNow();
    return true;
}

void CTouchManager::onTouchMoved(eng::Touch* touch, eng::Event* event) {
    EffectFollow(touch);
    FingerRecord(touch);

    // Stamp the brush from the current location one point at a time towards the previous one; the
    // previous event stamped that one.
    const eng::Vec2 a = touch->getLocation();
    const eng::Vec2 b = touch->getPreviousLocation();
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float d = std::sqrt(dx * dx + dy * dy);
    // One begin and end pair encloses all stamps of this move.
    if (trailCanvas_) trailCanvas_->begin();
    // A move of one point or less stamps nothing, but its location is still recorded for the
    // gesture.
    if (d > 1.0f) {
        const int n = static_cast<int>(d);
        for (int i = 0; i < n; ++i) {
            // Going from (0, 0) back to (3, 4), d is 5 and t runs 0, 0.2 up to 0.8, so the last
            // stamp is at (2.4, 3.2) and the previous location itself is left out.
            const float t = static_cast<float>(i) / d;
            stampBrush(a.x + dx * t, a.y + dy * t);
        }
    }
    if (trailCanvas_) trailCanvas_->end();
}

void CTouchManager::onTouchEnded(eng::Touch* touch, eng::Event* event) {
    // The trail and the touch effect vanish as soon as the finger lifts, before the touch is
    // judged.
    clearDrawNode();
    *clickPoint_ = touch->getLocationInView();
    // Subtracting as unsigned gives the right duration across a wrap: a start at 2147483600 and an
    // end read as -2147483596 are 100 ms apart.
    const int32_t elapsed =
        static_cast<int32_t>(static_cast<uint32_t>(MilliSecondNow()) - static_cast<uint32_t>(touchBeganMs_));
    // Exactly 200 ms already counts as a long touch.
    if (elapsed >= kTapMs) {
        FingerJudge();
        DoSomething();
    } else if (waitingSecondTap_) {
        // The timer of the first tap is left running; Click finds the flag cleared and does
        // nothing.
        DoubleClick();
        DoSomething();
    } else {
        // Arming again replaces a timer left over from a tap that a double click or a cancel
        // consumed, so a single click always comes 0.2 s after the tap that armed it.
        scheduleOnce([this](float elapsedSeconds) { Click(elapsedSeconds); }, kDoubleTapWindow,
                     kClickTimerKey);
        waitingSecondTap_ = true;
    }
}

void CTouchManager::onTouchCancelled(eng::Touch* touch, eng::Event* event) {
    // Clearing the flag also silences a click still waiting for its timer.
    waitingSecondTap_ = false;
    strokePoints_.clear();
    if (trailCanvas_) trailCanvas_->clear(0, 0, 0, 0);
}

// ---- Steps

void CTouchManager::EffectFollow(eng::Touch* touch) {
    if (effectNode_) effectNode_->setPosition(touch->getLocation());
}

void CTouchManager::FingerRecord(eng::Touch* touch) {
    const eng::Vec2 p = touch->getLocation();
    strokePoints_.emplace_back(static_cast<double>(p.x), static_cast<double>(p.y));
}

void CTouchManager::FingerJudge() {
    // Reset first, so a click does not carry the score of an earlier gesture.
    inputScore_ = 0.0f;
    if (strokePoints_.empty()) {
        // A long press without moving is a click.
        inputKind_ = INPUT_KIND_CLICK;
        return;
    }
    // The recognizer is called only with at least one point, because the empty stroke has returned
    // above.
    const GestureMatch match = recognizer_->recognize(strokePoints_);
    inputKind_ = match.kind;
    inputScore_ = static_cast<float>(match.score);
}

void CTouchManager::DoSomething() {
    if (callbackTarget_) {
        if (inputKind_ == INPUT_KIND_CLICK || inputKind_ == INPUT_KIND_DOUBLE_CLICK) {
            // The target gets a pointer to the manager's own point, which the end of the next
            // touch overwrites; a target that needs it longer must copy the coordinates.
            if (clickCallback_) (callbackTarget_->*clickCallback_)(inputKind_, clickPoint_.get());
        } else if (gestureCallback_) {
            (callbackTarget_->*gestureCallback_)(inputKind_, inputScore_);
        }
    }
    // Done even without a target or callback, so the next stroke does not start with these points.
    strokePoints_.clear();
}

void CTouchManager::DoubleClick() {
    waitingSecondTap_ = false;
    inputKind_ = INPUT_KIND_DOUBLE_CLICK;
}

void CTouchManager::Click(float elapsed) {
    if (!waitingSecondTap_) return;  // a double click or a cancel took the tap
    inputKind_ = INPUT_KIND_CLICK;
    // Cleared before reporting, so a tap made after this click starts a new wait.
    waitingSecondTap_ = false;
    DoSomething();
}

// ---- Drawing

void CTouchManager::stampBrush(float x, float y) {
    // The random numbers are drawn before the check below, so each call uses up three of them
    // whether or not it can draw.
    const int rotation = randomInt() % 360;
    const int scale = randomInt() % 50;
    const int red = 128 + randomInt() % 127;
    if (!trailBrush_ || !trailCanvas_) return;
    trailBrush_->setPosition(x, y);
    trailBrush_->setRotation(static_cast<float>(rotation));
    // The scale runs from 0.25 to 1.23, since the random part is 0 to 49 divided by 50.
    trailBrush_->setScale(static_cast<float>(scale) / 50.0f + 0.25f);
    trailBrush_->setColor(eng::Color3B{static_cast<uint8_t>(red), 255, 255});
    // The brush is one shared sprite, changed for every stamp and drawn straight into the canvas;
    // it is never added to the layer.
    trailCanvas_->drawNode(trailBrush_.get());
}

void CTouchManager::clearDrawNode() {
    if (effectNode_) effectNode_->removeAllChildren();
    // Clears to fully transparent, so what lies behind the canvas shows again.
    if (trailCanvas_) trailCanvas_->clear(0, 0, 0, 0);
}

// Rebuilds the brush, the effect node and the canvas. The old node and canvas are removed from the
// layer before their pointers are replaced, otherwise they would stay behind as children that
// nothing here can reach.
void CTouchManager::needResetDrawLayer() {
    clearDrawNode();
    // Each object is made again even if it could not be made before: the GL context that failed
    // it may be back.
    makeTrailBrush();
    if (effectNode_) removeChild(effectNode_);
    makeEffectNode();
    if (trailCanvas_) removeChild(trailCanvas_);
    makeTrailCanvas();
}

void CTouchManager::makeTrailBrush() {
    trailBrush_ = eng::Sprite::create(kBrushImage);
    if (!trailBrush_) return;
    trailBrush_->setColor(eng::Color3B{255, 0, 0});
    // At 20 of 255 a single stamp is faint, and the trail gains strength where stamps overlap. The
    // red set above lasts only until stampBrush picks a colour.
    trailBrush_->setOpacity(20);
}

void CTouchManager::makeEffectNode() {
    effectNode_ = eng::Node::create();
    addChild(effectNode_, kEffectZ);
}

void CTouchManager::makeTrailCanvas() {
    const eng::Size size = eng::Director::getInstance()->getWinSize();
    trailCanvas_ = eng::RenderTexture::create(static_cast<int>(size.width), static_cast<int>(size.height));
    // Without a canvas the pointer stays null, and touches are still handled, just without a
    // trail.
    if (!trailCanvas_) return;
    // Centred in the window, which it covers at full size.
    trailCanvas_->setPosition(size.width * 0.5f, size.height * 0.5f);
    addChild(trailCanvas_, kCanvasZ);
}

int CTouchManager::randomInt() {
    // Masking the top bit keeps the result from 0 to 2147483647, so the remainders taken in
    // stampBrush are never negative.
    return static_cast<int>(random_() & 0x7fffffff);
}
