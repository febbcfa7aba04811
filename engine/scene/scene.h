#pragma once
// The scene graph's core: Node (Node.h), Scene (Scene.h), Layer (Layer.h); what runs on nodes: the
// actions' base classes (Action.h; the concrete actions are engine/actions/) and the ActionManager
// (ActionManager.h); and the scene renderer, renderScene/drawScene (SceneRenderer.h). Sprites,
// labels, menus, particles and canvases are declared by the headers beside these.
// eng::Renderer is only declared here; engine/render/ defines it.

#include "engine/scene/Action.h"
#include "engine/scene/ActionManager.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneRenderer.h"

// The drawn nodes:
//   Sprite, SpriteFrame, SpriteFrameCache, SpriteBatchNode    pictures and sprite sheets
//   Animation, AnimationCache, Animate                        frame animations
//   LayerColor                                                colour layers
//   LabelTTF (system fonts), LabelBMFont (bitmap fonts)       text
//   Menu, MenuItem, MenuItemSprite, MenuItemImage             buttons
//   ParticleSystem                                            particles from a plist
//   RenderTexture                                             canvases with read-back
#include "engine/scene/Animate.h"
#include "engine/scene/Animation.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
