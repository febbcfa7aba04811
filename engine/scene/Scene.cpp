/*
 * Reads the design size when init() runs and sizes the scene to it.
 */
#include "engine/scene/Scene.h"

#include "engine/input/GLView.h"

namespace eng {

bool Scene::init() {
    ignoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(GLView::getCurrentDesignSize());
    return true;
}

}  // namespace eng
