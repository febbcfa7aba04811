#pragma once
// The platform: where the engine meets the machine.
//   SdlGLView        the SDL window back end; OffscreenGLView the offscreen one (both GLViews,
//                    the surface interface of engine/input)
//   JniHelper        the Java VM, per-thread environments, static-method lookup, text conversions
//   DesktopHost      the desktop frame loop: view, frames, screenshots, context re-creation
//
// Entry points of libglyphfall: JNI_OnLoad (here) and the renderer's native initialisation entry,
// com.quorvane.QuorvaneRenderer.nativeInit(int width, int height), that is
//   extern "C" JNIEXPORT void JNICALL Java_com_quorvane_QuorvaneRenderer_nativeInit(JNIEnv*, jclass, jint,
//   jint)
// which the game defines. The launcher calls it once the view is open (the view is
// DesktopHost::getInstance()->getGLView(), not yet the director's), and again after the GL
// context was re-created (the director then has the view; Renderer::onContextRecreated rebuilds
// programs, textures and buffers). Without it the launcher runs the engine's demo instead.

#include "engine/core/Application.h"
#include "engine/input/GLView.h"
#include "engine/platform/DesktopHost.h"
#include "engine/platform/JniHelper.h"
#include "engine/platform/OffscreenGLView.h"
#include "engine/platform/SdlGLView.h"
