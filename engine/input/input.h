#pragma once
// Input: touches and keys.
//   Touch, Event                       one finger                      (Touch.h)
//   TouchDelegate, TouchDispatcher     targeted and standard handlers  (TouchDispatcher.h)
//   KeyDelegate, KeyDispatcher         the Back key                    (KeyDispatcher.h)
// The director owns the dispatchers: Director::getInstance()->getTouchDispatcher().

#include "engine/input/KeyDispatcher.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
