#pragma once
// Frame animations: a list of sprite frames shown one after another, delayPerUnit seconds each,
// optionally putting the sprite's original frame back at the end; and the shared animations by
// name. An Animate action plays one on a sprite.

#include <map>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Values.h"
#include "engine/scene/SpriteFrame.h"

namespace eng {

class Animation : public Ref {
public:
    static Animation* create();
    // Frames of the array that are not sprite frames are skipped.
    static Animation* createWithSpriteFrames(Array* frames, float delayPerUnit = 0, unsigned loops = 1);
    static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit = 0,
                                             unsigned loops = 1);

    // A null frame is ignored.
    void addSpriteFrame(SpriteFrame* frame);
    // A frame of the whole texture of an image file.
    void addSpriteFrameWithFile(const std::string& file);
    // The frame of that name in the shared sprite-frame cache (ignored, logged, when missing).
    void addSpriteFrameWithName(const std::string& name);

    const std::vector<RefPtr<SpriteFrame>>& getFrames() const { return frames_; }
    float getDelayPerUnit() const { return delayPerUnit_; }
    void setDelayPerUnit(float delay) { delayPerUnit_ = delay; }
    bool getRestoreOriginalFrame() const { return restoreOriginalFrame_; }
    void setRestoreOriginalFrame(bool restore) { restoreOriginalFrame_ = restore; }
    unsigned getLoops() const { return loops_; }
    void setLoops(unsigned loops) { loops_ = loops; }
    // Frames x delay x loops, in seconds.
    float getDuration() const {
        return static_cast<float>(frames_.size()) * delayPerUnit_ * static_cast<float>(loops_);
    }

private:
    Animation() = default;

    std::vector<RefPtr<SpriteFrame>> frames_;
    float delayPerUnit_ = 0;
    bool restoreOriginalFrame_ = false;
    unsigned loops_ = 1;
};

class AnimationCache {
public:
    static AnimationCache* getInstance();
    // Destroys the cache and drops what it holds (tests, shutdown); the next getInstance() makes
    // an empty one.
    static void reset();

    void addAnimation(Animation* animation, const std::string& name);
    // Null when absent.
    Animation* getAnimation(const std::string& name) const;
    void removeAnimation(const std::string& name);

private:
    std::map<std::string, RefPtr<Animation>> animations_;
};

}  // namespace eng
