/*
 * Gives a new scene the director's window size, read once during init().
 */
#include "engine/scene/Scene.h"

#include "engine/core/Director.h"

namespace eng {

bool Scene::init() {
    ignoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

}  // namespace eng
