#pragma once
// Frame animations from numbered sprite frames: a printf format with one integer conversion (such
// as "npc%04d.png") names the frames in the shared sprite-frame cache. Game-loop thread only.

#include <string>

namespace eng {
class Animation;
}

class AnimalCreateHelper {
public:
    // The process-wide helper, created on first use and never destroyed.
    static AnimalCreateHelper* getInstance();

    // Frames format(first), format(first + 1), ... format(last); `delay` seconds each; the sprite
    // returns to the frame it showed before when `restore` is true. `extra` has no effect.
    // Autoreleased. A frame missing from the cache is skipped and logged.
    eng::Animation* createAnimation(int first, int last, float delay, const std::string& format,
                                    const std::string& extra, bool restore);
    // Frames format(1) ... format(count), or format(count) ... format(1) when `reverse` is true.
    eng::Animation* createAnimation(int count, float delay, const std::string& format,
                                    const std::string& extra, bool reverse, bool restore);

private:
    AnimalCreateHelper() = default;
};
