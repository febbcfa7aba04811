/*
 * Builds lists of sprite frames from given frames, image files or cached names, and keeps shared
 * animations in a map by name. Each way of adding a frame ends in addSpriteFrame(), which drops
 * nulls, so a failed lookup shortens the list and leaves no gap in it.
 */
#include "engine/scene/Animation.h"

#include "engine/render/TextureCache.h"
#include "engine/scene/SpriteFrameCache.h"

namespace eng {

Animation* Animation::create() {
    auto* a = new Animation();
    // The caller gets no reference of its own and must retain the animation to keep it.
    a->autorelease();
    return a;
}

Animation* Animation::createWithSpriteFrames(Array* frames, float delayPerUnit, unsigned loops) {
    Animation* a = create();
    // A null array gives an animation without frames. Entries of another type turn null in the
    // cast and are then ignored.
    if (frames)
        for (Ref* r : *frames) a->addSpriteFrame(dynamic_cast<SpriteFrame*>(r));
    a->delayPerUnit_ = delayPerUnit;
    a->loops_ = loops;
    return a;
}

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned loops) {
    Animation* a = create();
    for (SpriteFrame* f : frames) a->addSpriteFrame(f);
    a->delayPerUnit_ = delayPerUnit;
    a->loops_ = loops;
    return a;
}

void Animation::addSpriteFrame(SpriteFrame* frame) {
    if (frame) frames_.emplace_back(frame);
}

void Animation::addSpriteFrameWithFile(const std::string& file) {
    Texture2D* texture = TextureCache::getInstance()->addImage(file);
    // A file that fails to load also shortens the duration: of three files at 0.1 s each, one
    // missing leaves 0.2 s for a single loop.
    if (!texture) return;
    addSpriteFrame(SpriteFrame::createWithTexture(texture, Rect(Vec2(), texture->getContentSize())));
}

void Animation::addSpriteFrameWithName(const std::string& name) {
    addSpriteFrame(SpriteFrameCache::getInstance()->getSpriteFrameByName(name));
}

namespace {
AnimationCache* animationCache = nullptr;
}

AnimationCache* AnimationCache::getInstance() {
    if (!animationCache) animationCache = new AnimationCache();
    return animationCache;
}

void AnimationCache::reset() {
    delete animationCache;
    animationCache = nullptr;
}

void AnimationCache::addAnimation(Animation* animation, const std::string& name) {
    // Adding under a name in use replaces the old animation, and adding null removes the name.
    if (animation)
        animations_[name] = animation;
    else
        animations_.erase(name);
}

Animation* AnimationCache::getAnimation(const std::string& name) const {
    auto it = animations_.find(name);
    // The reference stays with the cache; a caller that needs the animation after its name is
    // replaced or removed must retain it.
    return it == animations_.end() ? nullptr : it->second.get();
}

void AnimationCache::removeAnimation(const std::string& name) {
    animations_.erase(name);
}

}  // namespace eng
