#pragma once
// One finger's touches turned into clicks and gestures, with a glowing trail under the finger.
//
// The battle layer forwards its single-touch events here (the manager never registers for touches
// itself). A press of 200 ms or more is a stroke: on lift the recorded points go to the recogniser
// and the receiver's gesture callback gets the shape's kind (2..23) and score. A shorter press is a
// tap: a second tap before 0.2 s have passed is a double click (kind 1), else the timer delivers a
// single click (kind 0). A press of 200 ms or more without any move is a single click at once.
// While the finger moves, a particle effect follows it and a brush is stamped along its path into
// a full-window canvas; both vanish when the finger lifts.
//
// Callbacks run on the game-loop thread, from inside the touch handlers or the scheduler. The
// location passed to the click callback stays owned by the manager and is overwritten by the next
// touch end. The receiver is not retained and must outlive the manager.

#include <cstdint>
#include <memory>
#include <random>

#include "engine/base/Ref.h"
#include "engine/scene/scene.h"
#include "gesture/GeometricRecognizer.h"

namespace eng {
class Event;
class RenderTexture;
class Sprite;
class Touch;
}  // namespace eng

class CTouchManager : public eng::Layer {
public:
    // Member functions of the receiver (an eng::Ref): clicks get the kind (0 single, 1 double) and
    // the latest touch end in view coordinates; gestures get the kind and the score.
    using ClickCallback = void (eng::Ref::*)(int kind, eng::Point* location);
    using GestureCallback = void (eng::Ref::*)(int kind, float score);

    static CTouchManager* create(eng::Ref* target, ClickCallback clickCallback,
                                 GestureCallback gestureCallback);
    // The same with the receiver's own member functions.
    template <class T>
    static CTouchManager* create(T* target, void (T::*clickCallback)(int, eng::Point*),
                                 void (T::*gestureCallback)(int, float)) {
        return create(static_cast<eng::Ref*>(target), static_cast<ClickCallback>(clickCallback),
                      static_cast<GestureCallback>(gestureCallback));
    }
    ~CTouchManager() override;

    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;
    void onTouchCancelled(eng::Touch* touch, eng::Event* event) override;

    // Removes the particle effects and clears the trail; the recorded stroke and a pending click stay.
    void clearDrawNode();
    // Rebuilds the brush, the effect node and the canvas (after the GL context came back).
    void needResetDrawLayer();

    // The installed clock in milliseconds, wrapping in 32 bits; only differences mean anything.
    static int32_t MilliSecondNow();

    // ---- For inspection (tests, the tutorial)
    const FingerRecognizer::Path2D& getStrokePoints() const { return strokePoints_; }
    bool isWaitingSecondTap() const { return waitingSecondTap_; }
    eng::Node* getEffectNode() const { return effectNode_; }
    eng::RenderTexture* getTrailCanvas() const { return trailCanvas_; }
    eng::Sprite* getTrailBrush() const { return trailBrush_.get(); }
    const FingerRecognizer::GeometricRecognizer& getRecognizer() const { return *recognizer_; }

protected:
    CTouchManager();
    bool initWithTarget(eng::Ref* target, ClickCallback clickCallback, GestureCallback gestureCallback);

    // Draws one brush image at (x, y) into the canvas; the caller has begun drawing into it.
    virtual void stampBrush(float x, float y);

    void EffectFollow(eng::Touch* touch);
    void FingerRecord(eng::Touch* touch);
    void FingerJudge();
    void DoSomething();
    void DoubleClick();
    // The single-click timer; the elapsed time is ignored.
    void Click(float elapsed);

private:
    void makeTrailBrush();
    void makeEffectNode();
    void makeTrailCanvas();
    int randomInt();  // uniform, non-negative, 31 bits

    std::unique_ptr<FingerRecognizer::GeometricRecognizer> recognizer_;
    std::unique_ptr<eng::Point> clickPoint_;
    int32_t inputKind_ = INPUT_KIND_CLICK;
    float inputScore_ = 0.0f;
    int32_t touchBeganMs_ = 0;
    bool waitingSecondTap_ = false;
    eng::Node* effectNode_ = nullptr;            // child, z 10
    FingerRecognizer::Path2D strokePoints_;      // GL coordinates, emptied at every delivery
    eng::Ref* callbackTarget_ = nullptr;         // not owned
    eng::RenderTexture* trailCanvas_ = nullptr;  // child, z -1; null without GL
    eng::RefPtr<eng::Sprite> trailBrush_;        // never in the tree; null when "fire.png" is missing
    ClickCallback clickCallback_ = nullptr;
    GestureCallback gestureCallback_ = nullptr;
    std::minstd_rand random_;
};
