/*
 * Plays one clip: the time since origin_ gives the frame that is due, and step walks towards it
 * frame by frame, sending the events of each frame it leaves. The control methods work by moving
 * origin_, so a jump and the running clock agree. Listeners may stop, move or remove the instance
 * while it is stepping, which is why dead_ is tested after dispatches and cleanup is put off until
 * the step ends. For drawing, copyQuad appends the frame's quads from a private copy, rebuilt when
 * quadsDirty_ says that position, scale or replacements changed.
 */
#include "movieclip/MOXMovieClipInstance.h"

#include <cmath>
#include <cstdarg>
#include <cstdlib>
#include <cstring>

#include "engine/base/Clock.h"
#include "movieclip/MOXMovieClipStage.h"

namespace {

// The control methods read this clock while update is given its time, so the caller's time must be
// on the same clock: both are measured against origin_.
double wallNow() {
    return eng::Clock::get()->nowSeconds();
}

// The frame named by an event's decimal data; 0 when there is none.
int frameFromData(const MOXMovieEvent* event) {
    const char* data = event->getData();
    if (!data) return 0;
    // Text without a leading number gives 0. A long may be wider than an int, hence the clamp
    // below.
    const long v = std::strtol(data, nullptr, 10);
    return v < INT_MIN ? INT_MIN : v > INT_MAX ? INT_MAX : static_cast<int>(v);
}

}  // namespace

// The quads are copied because position, scale and replacements are written into them, while the
// clip's own quads stay the source for each rebuild.
MOXMovieClipInstance::MOXMovieClipInstance(MOXMovieClip* clip)
    : clip_(clip), origin_(wallNow()), quads_(clip->getQuads(), clip->getQuads() + clip->getTotalQuad()) {}

MOXMovieClipInstance::~MOXMovieClipInstance() {
    releaseListeners();
}

// --- time control -------------------------------------------------------------------------

void MOXMovieClipInstance::setCurrentFrame(int frame, double now) {
    // Moves the origin back by the time the frame takes to reach. Frame 10 at 20 frames per second
    // and accelerate_ 2 lies 10 / 40 = 0.25 s in, so an update at now computes frame 10 again.
    const float perFrame =
        static_cast<float>(frame) / (static_cast<float>(getStage()->getFrameRate()) * accelerate_);
    origin_ = now - perFrame;
    if (frame != currentFrame_) dirty_ = true;
    currentFrame_ = frame;
}

void MOXMovieClipInstance::setCurrentFrame(int frame) {
    setCurrentFrame(frame, wallNow());
}

void MOXMovieClipInstance::delay(int frames) {
    // An origin in the future makes the frame number in step negative until the delay has run out.
    origin_ = wallNow() +
              static_cast<float>(frames) / (static_cast<float>(getStage()->getFrameRate()) * accelerate_);
}

void MOXMovieClipInstance::play() {
    stopped_ = false;
    playTo_ = -1;
    // Goes on from the following frame; starting on the same one would send its stop event again
    // and halt at once.
    setCurrentFrame(currentFrame_ + 1);
}

void MOXMovieClipInstance::stop() {
    stopped_ = true;
}

void MOXMovieClipInstance::gotoAndPlay(int frame) {
    // Unlike play, this leaves an end frame set by playFromTo in force.
    stopped_ = false;
    setCurrentFrame(frame);
}

void MOXMovieClipInstance::gotoAndStop(int frame) {
    stopped_ = true;
    setCurrentFrame(frame);
}

void MOXMovieClipInstance::playFromTo(int from, int to) {
    setCurrentFrame(from);
    stopped_ = false;
    playTo_ = to;
}

void MOXMovieClipInstance::ignoreEvent() {
    ignoringEvents_ = true;
    stopped_ = false;
    playTo_ = -1;
    setCurrentFrame(currentFrame_ + 1);
}

// --- playback -----------------------------------------------------------------------------

void MOXMovieClipInstance::update(double now) {
    inUpdate_ = true;
    step(now);
    inUpdate_ = false;
    // A removal during step left the listeners in place; they are released now that no dispatch is
    // running.
    if (cleanupPending_) {
        cleanupPending_ = false;
        cleanup();
    }
}

void MOXMovieClipInstance::endRound(bool* removed) {
    dispatch(MOX_EVENT_ROUND, nullptr, 0, nullptr, CONTINUE_STATE_NONE, nullptr);
    ++round_;
    *removed = repeat_ >= 0 && round_ > repeat_;
    if (*removed) removeSelf();
}

void MOXMovieClipInstance::step(double now) {
    const int frames = clip_->getFrameCount();
    // Rounded down, not toward zero, so a delay lasts to its last fraction of a frame.
    const int n = moxTruncToInt(std::floor((now - origin_) * getStage()->getFrameRate() * accelerate_));
    // Still in the delay: no events are sent, and the picture is marked changed only on the step
    // that enters it.
    if (n < 0) {
        if (currentFrame_ >= 0) dirty_ = true;
        currentFrame_ = n;
        return;
    }
    if (currentFrame_ < 0) {
        currentFrame_ = 0;
        dirty_ = true;
    }
    int target = n % frames;

    if (ignoringEvents_) {
        // With events ignored the frame jumps straight to the target, so a smaller target is the
        // sign that the clip has come round.
        if (target < currentFrame_) {
            bool removed = false;
            endRound(&removed);
        }
        if (currentFrame_ != target) dirty_ = true;
        currentFrame_ = target;
        return;
    }

    // On a match the step returns before the end frame's own events are sent.
    if (currentFrame_ == playTo_) stopped_ = true;
    if (stopped_) return;

    while (currentFrame_ != target) {
        dispatch(MOX_ENTER_FRAME, nullptr, 0, nullptr, CONTINUE_STATE_NONE, nullptr);
        if (dead_) return;
        // Starts as a copy of the running continue events; each one met again on this frame is
        // struck out, and those left over have ended. A key placed on frames 3 to 5 gets BEGIN on
        // 3, GOING on 4 and 5, and END on 6.
        std::map<std::string, MOXMovieEvent*> ended = continueEvents_;
        if (const std::vector<MOXEventInfo>* events = clip_->getEvent(currentFrame_)) {
            for (const MOXEventInfo& info : *events) {
                MOXMovieEvent* ev = info.event;
                const std::string& name = ev->getName();
                if (name == MOX_EVENT_STOP) {
                    stopped_ = true;
                } else if (name == MOX_EVENT_GOTO_STOP || name == MOX_EVENT_GOTO_PLAY) {
                    stopped_ = name == MOX_EVENT_GOTO_STOP;
                    const int f = frameFromData(ev);
                    setCurrentFrame(f, now);
                    // Moving the target too ends the walk after this frame's remaining events;
                    // otherwise it would run on from the new frame to the old target.
                    target = f;
                }
                _moxContinueEventState state = CONTINUE_STATE_NONE;
                if (ev->isContinue()) {
                    state = ended.erase(ev->getContinueKey()) ? CONTINUE_STATE_GOING : CONTINUE_STATE_BEGIN;
                    continueEvents_[ev->getContinueKey()] = ev;
                }
                // Listeners get a pointer they can write through, so they are given a copy and not
                // the data held by the clip.
                moxEventExData ex = info.ex;
                dispatch(name, ev->getData(), ev->getDataLen(), ex.width > 0 ? &ex : nullptr, state, ev);
                if (dead_) return;
            }
        }
        for (auto& [key, ev] : ended) {
            dispatch(ev->getName(), ev->getData(), ev->getDataLen(), nullptr, CONTINUE_STATE_END, ev);
            continueEvents_.erase(key);
            if (dead_) return;
        }
        // A stop leaves currentFrame_ on the frame that caused it, which is where play resumes
        // from.
        if (stopped_ || currentFrame_ == target) return;

        ++currentFrame_;
        // >= rather than ==: a jump beyond the clip must still come back round.
        if (currentFrame_ >= frames) {
            bool removed = false;
            endRound(&removed);
            if (removed || dead_) return;
            // A round listener may have called gotoAndStop; its frame is then kept instead of
            // going back to 0.
            if (!stopped_) currentFrame_ = 0;
        }
        dirty_ = true;
    }
}

void MOXMovieClipInstance::dispatch(const std::string& name, const char* data, int dataLen,
                                    moxEventExData* ex, _moxContinueEventState state, MOXMovieEvent* event) {
    auto it = listeners_.find(name);
    if (it == listeners_.end() || it->second.empty()) return;
    // Listeners may add or remove listeners, so walk a copy whose targets stay alive meanwhile.
    std::vector<EventListenerData> snapshot = it->second;
    for (auto& l : snapshot) l.target->retain();
    for (auto& l : snapshot) {
        // A listener that returns false keeps the event from those registered after it. One
        // removed during the walk is still called, as the copy holds it.
        if (!(l.target->*l.listener)(this, name.c_str(), data, dataLen, ex, state, event)) break;
    }
    for (auto& l : snapshot) l.target->release();
}

void MOXMovieClipInstance::removeSelf() {
    if (dead_) return;
    // Set before anything is sent, so a listener that removes the instance again finds nothing to
    // do, and step sees that it must return.
    dead_ = true;
    const std::map<std::string, MOXMovieEvent*> active = continueEvents_;
    for (auto& [key, ev] : active) {
        dispatch(ev->getName(), ev->getData(), ev->getDataLen(), nullptr, CONTINUE_STATE_END, ev);
    }
    continueEvents_.clear();
    dispatch(MOX_INSTANCE_REMOVE, nullptr, 0, nullptr, CONTINUE_STATE_NONE, nullptr);
    // The listeners have had their END and removal events by now; they are released only
    // afterwards, in cleanup.
    getStage()->notifyDestroyMovieClipInstance(this);
    cleanup();
}

void MOXMovieClipInstance::cleanup() {
    stopAllActions();
    if (inUpdate_) {
        cleanupPending_ = true;
        return;
    }
    releaseListeners();
}

void MOXMovieClipInstance::releaseListeners() {
    // Taken out of the member first: a release can destroy a target, and code run by that may call
    // back into the listener methods, which then find an empty map.
    auto listeners = std::move(listeners_);
    listeners_.clear();
    for (auto& [name, list] : listeners) {
        for (auto& l : list) l.target->release();
    }
}

void MOXMovieClipInstance::addEventListener(const char* name, MOXEventListener listener, eng::Ref* target) {
    if (!name || !listener || !target) return;
    auto& list = listeners_[name];
    for (auto& l : list) {
        // The same pair is registered once per name, so it holds one reference and one removal is
        // enough.
        if (l.listener == listener && l.target == target) return;
    }
    target->retain();
    list.push_back({listener, target});
}

void MOXMovieClipInstance::removeEventListener(const char* name, MOXEventListener listener,
                                               eng::Ref* target) {
    if (!name) return;
    auto it = listeners_.find(name);
    if (it == listeners_.end()) return;
    auto& list = it->second;
    for (auto l = list.begin(); l != list.end(); ++l) {
        if (l->listener == listener && l->target == target) {
            // Kept aside because erase invalidates the iterator. The release comes last, since it
            // may destroy the target.
            eng::Ref* t = l->target;
            list.erase(l);
            t->release();
            return;
        }
    }
}

// --- presentation -------------------------------------------------------------------------

void MOXMovieClipInstance::setPosition(const eng::Vec2& position) {
    if (position.x == position_.x && position.y == position_.y) return;
    position_ = position;
    dirty_ = quadsDirty_ = true;
}

void MOXMovieClipInstance::setScaleX(float scaleX) {
    if (scaleX == scaleX_) return;
    scaleX_ = scaleX;
    dirty_ = quadsDirty_ = true;
}

void MOXMovieClipInstance::setScaleY(float scaleY) {
    if (scaleY == scaleY_) return;
    scaleY_ = scaleY;
    dirty_ = quadsDirty_ = true;
}

void MOXMovieClipInstance::setEnable(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    dirty_ = true;
}

void MOXMovieClipInstance::setZorder(int zOrder) {
    if (zOrder == zOrder_) return;
    zOrder_ = zOrder;
    // The order among instances is the stage's concern, so neither the quads nor dirty_ of this
    // one change.
    getStage()->setZorderDirty();
}

void MOXMovieClipInstance::setMaskFromArray(std::vector<uint8_t>& mask, const int* list) {
    mask.clear();
    // A negative number ends the list. The list 0, 2, -1 gives the mask 1, 0, 1; a null or empty
    // list leaves the mask empty.
    for (; list && *list >= 0; ++list) {
        if (static_cast<size_t>(*list) >= mask.size()) mask.resize(*list + 1, 0);
        mask[*list] = 1;
    }
}

void MOXMovieClipInstance::setMask(std::vector<uint8_t>& mask, int first, va_list rest) {
    mask.clear();
    // The arguments must end with a negative number, or va_arg reads past the last one.
    for (int i = first; i >= 0; i = va_arg(rest, int)) {
        if (static_cast<size_t>(i) >= mask.size()) mask.resize(i + 1, 0);
        mask[i] = 1;
    }
}

void MOXMovieClipInstance::setHiddenLayers(int first, ...) {
    va_list ap;
    va_start(ap, first);
    setMask(hiddenLayers_, first, ap);
    va_end(ap);
}

void MOXMovieClipInstance::setHiddenLayersByArray(const int* list) {
    setMaskFromArray(hiddenLayers_, list);
}

void MOXMovieClipInstance::setShowLayers(int first, ...) {
    va_list ap;
    va_start(ap, first);
    setMask(showLayers_, first, ap);
    va_end(ap);
}

void MOXMovieClipInstance::setShowLayersByArray(const int* list) {
    setMaskFromArray(showLayers_, list);
}

void MOXMovieClipInstance::replaceMovieByName(const char* from, const char* to, int layer) {
    MOXMovieClipStage* stage = getStage();
    MOXMovieClip* a = from ? stage->getMovieClipByName(from) : nullptr;
    MOXMovieClip* b = to ? stage->getMovieClipByName(to) : nullptr;
    // Only clips of one frame with one quad can stand for a picture; if either name fails this,
    // the call changes nothing.
    auto single = [](MOXMovieClip* c) { return c && c->getFrameCount() == 1 && c->getItemCount(0) == 1; };
    if (!single(a) || !single(b)) return;
    MOXTextureReplaceWrap wrap{};
    const _moxV3F_C4B2_T2F_Quad* qa = a->getQuad(0, 0);
    const _moxV3F_C4B2_T2F_Quad* qb = b->getQuad(0, 0);
    for (int k = 0; k < 4; ++k) {
        wrap.from[2 * k] = qa->v[k].u;
        wrap.from[2 * k + 1] = qa->v[k].v;
        wrap.to[2 * k] = qb->v[k].u;
        wrap.to[2 * k + 1] = qb->v[k].v;
    }
    wrap.layer = layer;
    replaces_.push_back(wrap);
    dirty_ = quadsDirty_ = true;
}

bool MOXMovieClipInstance::takeDirty() {
    const bool d = dirty_;
    dirty_ = false;
    return d;
}

// Starts from the clip's quads each time, so scale and position do not pile up over repeated
// calls.
void MOXMovieClipInstance::rebuildQuads() {
    const int total = clip_->getTotalQuad();
    const int layers = clip_->getItemCount(0);
    const _moxV3F_C4B2_T2F_Quad* src = clip_->getQuads();
    for (int i = 0; i < total; ++i) {
        _moxV3F_C4B2_T2F_Quad& q = quads_[i];
        q = src[i];
        for (auto& v : q.v) {
            v.x = v.x * scaleX_ + position_.x;
            v.y = v.y * scaleY_ + position_.y;
        }
        for (const MOXTextureReplaceWrap& r : replaces_) {
            // Layer -1 means every layer. Otherwise the layer is the item's place within its
            // frame, taking frame 0's item count for all frames: with 4 layers, quad 9 is layer 1
            // of frame 2.
            if (r.layer != -1 && !(layers > 0 && r.layer == i % layers)) continue;
            bool same = true;
            // Exact comparison works because both sides are unchanged copies of coordinates read
            // from the clips. Replacements apply in order to the current result, so A to B
            // followed by B to C ends at C.
            for (int k = 0; k < 4 && same; ++k)
                same = q.v[k].u == r.from[2 * k] && q.v[k].v == r.from[2 * k + 1];
            if (!same) continue;
            for (int k = 0; k < 4; ++k) {
                q.v[k].u = r.to[2 * k];
                q.v[k].v = r.to[2 * k + 1];
            }
        }
    }
    quadsDirty_ = false;
}

void MOXMovieClipInstance::copyQuad(MOXDataBuffer* buffer, int frame) {
    const int frames = clip_->getFrameCount();
    // Brings any frame number into the clip, including the negative ones of a delay: with 10
    // frames, -1 becomes 9 and 12 becomes 2.
    frame %= frames;
    if (frame < 0) frame += frames;
    if (quadsDirty_) rebuildQuads();
    dirty_ = false;
    const int start = clip_->getFrameItemStart(frame);
    const int count = clip_->getItemCount(frame);
    if (count <= 0) return;
    const char* base = reinterpret_cast<const char*>(quads_.data() + start);
    // Without masks the frame's quads lie side by side and go over in one append.
    if (hiddenLayers_.empty() && showLayers_.empty()) {
        buffer->appand(base, count * MOX_FULL_QUAD_BYTES);
        return;
    }
    for (int i = 0; i < count; ++i) {
        const bool inShown = static_cast<size_t>(i) < showLayers_.size() && showLayers_[i];
        const bool inHidden = static_cast<size_t>(i) < hiddenLayers_.size() && hiddenLayers_[i];
        // A show mask, once set, decides alone and the hidden mask is not consulted. Layers beyond
        // the end of a mask count as not listed in it.
        if (showLayers_.empty() ? !inHidden : inShown) {
            buffer->appand(base + i * MOX_FULL_QUAD_BYTES, MOX_FULL_QUAD_BYTES);
        }
    }
}
