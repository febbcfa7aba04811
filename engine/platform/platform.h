#pragma once
// The platform: where the engine meets the machine.
//   GLView           the surface interface (sizes, resolution policy, input in pixels)
//   SdlGLView        the SDL window back end; OffscreenGLView the offscreen one
//   Application      the game's application base: launch, background, foreground
//   JniHelper        the Java VM, per-thread environments, static-method lookup, text conversions
//   DesktopHost      the desktop frame loop: view, frames, screenshots, context re-creation
//
// Entry points of libglyphfall: JNI_OnLoad (here) and the renderer's native initialisation entry,
// com.quorvane.QuorvaneRenderer.nativeInit(int width, int height), which the game defines.

#include "engine/platform/Application.h"
#include "engine/platform/DesktopHost.h"
#include "engine/platform/GLView.h"
#include "engine/platform/JniHelper.h"
#include "engine/platform/OffscreenGLView.h"
#include "engine/platform/SdlGLView.h"
