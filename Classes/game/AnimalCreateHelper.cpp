/*
 * Builds frame animations from numbered names. Both public overloads only choose the bounds and
 * the direction; one shared loop formats each name, fetches the frame from the sprite-frame cache
 * and appends it.
 */
#include "game/AnimalCreateHelper.h"

#include <cstdio>

#include "engine/base/Log.h"
#include "engine/scene/scene.h"

namespace {

// Frame names are formatted into 100 bytes, as the assets are named.
constexpr size_t kNameSize = 100;

eng::Animation* build(int from, int to, int step, float delay, const std::string& format, bool restore) {
    eng::Animation* animation = eng::Animation::create();
    if (!animation) return nullptr;
    eng::SpriteFrameCache* frames = eng::SpriteFrameCache::getInstance();
    char name[kNameSize];
    // The end test follows the sign of step, so both ends are included: 3, 1, -1 gives 3, 2, 1. A
    // count of 0 gives no frames in either direction.
    for (int i = from; step > 0 ? i <= to : i >= to; i += step) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
        int n = std::snprintf(name, sizeof name, format.c_str(), i);
#pragma GCC diagnostic pop
        // snprintf returns the length it needed, not the length it wrote, so 100 or more means a
        // cut name that could match another frame. Only that frame is dropped; the loop goes on.
        if (n < 0 || size_t(n) >= sizeof name) {
            eng::log("ANIMATION: frame name of \"%s\" with %d does not fit %zu bytes", format.c_str(), i,
                     kNameSize);
            continue;
        }
        animation->addSpriteFrame(frames->getSpriteFrameByName(name));
    }
    animation->setDelayPerUnit(delay);
    animation->setRestoreOriginalFrame(restore);
    return animation;
}

}  // namespace

AnimalCreateHelper* AnimalCreateHelper::getInstance() {
    static AnimalCreateHelper* helper = new AnimalCreateHelper();
    return helper;
}

eng::Animation* AnimalCreateHelper::createAnimation(int first, int last, float delay,
                                                    const std::string& format, const std::string&,
                                                    bool restore) {
    return build(first, last, 1, delay, format, restore);
}

eng::Animation* AnimalCreateHelper::createAnimation(int count, float delay, const std::string& format,
                                                    const std::string&, bool reverse, bool restore) {
    return reverse ? build(count, 1, -1, delay, format, restore) : build(1, count, 1, delay, format, restore);
}
