#pragma once
// Scenes drawn with the renderer: the renderer batches and sends quads, this walks the nodes.
// Game-loop thread only, with the GL context current.

#include "engine/base/Geometry.h"

namespace eng {

class GLView;
class Scene;

// One frame onto the view: viewport and projection of its design area, clear, visit, flush,
// swap. Nothing when there is no view or it is not ready.
void renderScene(Scene* scene, GLView* view);
// The same without the swap, onto whatever framebuffer is bound, with the given viewport; the
// renderer's statistics display (Renderer::setDisplayStats) is drawn over the scene.
void drawScene(Scene* scene, const Rect& viewportPixels, Size designSize);

}  // namespace eng
