#pragma once
// One playing copy of a clip on a stage. Playback follows the wall clock: every stage update
// works out the frame due now, steps through the frames passed on the way, fires their events
// and the built-in notifications, counts rounds and removes the instance when its repeats are
// used up. The stage owns and draws its instances; they are never put in the node tree.
// Game-loop thread only; listeners run synchronously inside the stage's update.
// An instance belongs to its stage: a pointer to it is valid until the stage update after its
// INSTANCE_REMOVE notification, or until the stage is destroyed.

#include <climits>
#include <cstdarg>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "movieclip/MOXDataBuffer.h"
#include "movieclip/MOXMovieClip.h"

class MOXMovieClipStage;
class MOXMovieClipInstance;

enum _moxContinueEventState {
    CONTINUE_STATE_NONE = 0,   // not a continuing event (and every built-in notification)
    CONTINUE_STATE_BEGIN = 1,  // present on this frame and not on the one before
    CONTINUE_STATE_GOING = 2,  // present again
    CONTINUE_STATE_END = 3,    // gone from this frame, or the instance is being removed
};

// Built-in notifications; each comes with no data, no placement, state 0 and no event.
inline constexpr const char* MOX_ENTER_FRAME = "ENTER_FRAME";
inline constexpr const char* MOX_EVENT_ROUND = "EVENT_ROUND";
inline constexpr const char* MOX_INSTANCE_REMOVE = "INSTANCE_REMOVE";

// A listener: called on its target with (instance, name, data or null, data length, placement
// or null, state, the MOXMovieEvent or null). Returning false ends this dispatch.
// The data and placement are valid only during the call.
typedef bool (eng::Ref::*MOXEventListener)(MOXMovieClipInstance* instance, const char* name, const char* data,
                                           int dataLen, moxEventExData* ex, _moxContinueEventState state,
                                           void* event);
#define mox_event_selector(SELECTOR) static_cast<MOXEventListener>(&SELECTOR)

// A texture-region substitution: texture coordinates (u, v of vertices 0..3) drawn as others.
struct MOXTextureReplaceWrap {
    float from[8];
    float to[8];
    int layer;  // -1: every item
};

class MOXMovieClipInstance : public eng::Node {
public:
    struct EventListenerData {
        MOXEventListener listener;
        eng::Ref* target;  // retained while registered
    };

    explicit MOXMovieClipInstance(MOXMovieClip* clip);
    ~MOXMovieClipInstance() override;

    // Time control; frames are clip frames.
    void setCurrentFrame(int frame, double now);
    void setCurrentFrame(int frame);
    // Shows nothing for the next `frames` frames.
    void delay(int frames);
    void play();
    void stop();
    void gotoAndPlay(int frame);
    void gotoAndStop(int frame);
    // Plays from `from` and stops when an update starts on `to`.
    void playFromTo(int from, int to);
    // Plays on without frame events or ENTER_FRAME, for good.
    void ignoreEvent();
    // Extra rounds before the instance removes itself; negative plays forever.
    void setRepeat(int repeat) { repeat_ = repeat; }
    int getRepeat() const { return repeat_; }
    // Speed factor; the origin is kept, so a change also moves the playback position.
    void setAccelerate(float accelerate) { accelerate_ = accelerate; }
    float getAccelerate() const { return accelerate_; }
    int getCurrentFrame() const { return currentFrame_; }
    int getRound() const { return round_; }
    int getFrameCount() const { return clip_->getFrameCount(); }
    const std::string& getName() const { return clip_->getName(); }
    MOXMovieClip* getClip() const { return clip_; }
    MOXMovieClipStage* getStage() const { return clip_->getStage(); }
    bool isDead() const { return dead_; }
    bool isInUpdate() const { return inUpdate_; }
    bool isStopped() const { return stopped_; }

    // Presentation (the instance's own fields, not the node's).
    using eng::Node::setPosition;
    void setPosition(const eng::Vec2& position) override;
    using eng::Node::setScale;
    void setScale(float scale) override {
        setScaleX(scale);
        setScaleY(scale);
    }
    const eng::Vec2& getPosition() const { return position_; }
    void setScaleX(float scaleX) override;
    float getScaleX() const { return scaleX_; }
    void setScaleY(float scaleY) override;
    float getScaleY() const { return scaleY_; }
    void setEnable(bool enabled);
    bool isEnable() const { return enabled_; }
    void setZorder(int zOrder);
    int getZorder() const { return zOrder_; }
    void setTag(const char* tag) { tag_ = tag ? tag : ""; }
    const std::string& getTag() const { return tag_; }

    // Masks over item indices; each list ends at its first negative value. A non-empty shown
    // mask draws only the items it marks; otherwise the hidden mask's items are left out.
    void setHiddenLayers(int first, ...);
    void setHiddenLayersByArray(const int* list);
    void setShowLayers(int first, ...);
    void setShowLayersByArray(const int* list);

    // Draws the texture region of clip `from` as that of clip `to` (both single-frame,
    // single-quad clips of the stage) on items of `layer` (-1: all). Otherwise nothing.
    void replaceMovieByName(const char* from, const char* to, int layer);

    // Returns and clears the flag telling that the drawing output changed.
    bool takeDirty();
    // Appends the visible quads of a frame (wrapped into the clip) to the buffer.
    void copyQuad(MOXDataBuffer* buffer, int frame);
    void copyCurrentQuad(MOXDataBuffer* buffer) { copyQuad(buffer, currentFrame_); }

    void addEventListener(const char* name, MOXEventListener listener, eng::Ref* target);
    void removeEventListener(const char* name, MOXEventListener listener, eng::Ref* target);

    // One playback step at wall-clock time now (seconds); called by the stage. The node's
    // update(float) does nothing: instances are never scheduled.
    using eng::Node::update;
    void update(double now);
    // Ends the instance: closes its continuing events, tells its listeners and the stage.
    void removeSelf();

    void cleanup() override;

private:
    void step(double now);
    void dispatch(const std::string& name, const char* data, int dataLen, moxEventExData* ex,
                  _moxContinueEventState state, MOXMovieEvent* event);
    void endRound(bool* removed);
    void releaseListeners();
    void rebuildQuads();
    static void setMask(std::vector<uint8_t>& mask, int first, va_list rest);
    static void setMaskFromArray(std::vector<uint8_t>& mask, const int* list);

    MOXMovieClip* clip_;
    float scaleX_ = 1.f;
    float scaleY_ = 1.f;
    eng::Vec2 position_;
    int repeat_ = 0;
    double origin_ = 0;
    int currentFrame_ = 0;
    float accelerate_ = 1.f;
    std::string tag_;
    int round_ = 0;
    bool dirty_ = true;
    bool enabled_ = true;
    bool inUpdate_ = false;
    bool cleanupPending_ = false;
    int zOrder_ = 0;
    bool quadsDirty_ = true;
    std::vector<_moxV3F_C4B2_T2F_Quad>
        quads_;  // 112 bytes each, the clip's with position, scale and substitutions
    std::vector<MOXTextureReplaceWrap> replaces_;
    std::vector<uint8_t> hiddenLayers_;
    std::vector<uint8_t> showLayers_;
    std::map<std::string, std::vector<EventListenerData>> listeners_;
    int playTo_ = INT_MAX;
    bool stopped_ = false;
    bool ignoringEvents_ = false;
    bool dead_ = false;
    std::map<std::string, MOXMovieEvent*> continueEvents_;
};
