#pragma once
// The scene graph's core: Node (Node.h), Scene (Scene.h), Layer (Layer.h). Sprites, labels, menus,
// particles and canvases are declared by the renderer's headers beside these.
// eng::Renderer is only declared here; engine/render/ defines it.

#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
