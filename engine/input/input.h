#pragma once
// Input: touches and keys.
//   Touch, Event                       one finger                      (Touch.h)
//   TouchDelegate, TouchDispatcher     targeted and standard handlers  (TouchDispatcher.h)
//   KeyDelegate, KeyDispatcher         the Back key                    (KeyDispatcher.h)
//   GLView, ViewInputEvent             the surface and its input       (GLView.h)
// One dispatcher of each kind serves the process: TouchDispatcher::getInstance() (also
// Director::getTouchDispatcher()), KeyDispatcher::getInstance().

#include "engine/input/GLView.h"
#include "engine/input/KeyDispatcher.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
