#pragma once
// The engine's base: what every other module builds on.
//   Ref, AutoreleasePool, RefPtr       reference counting          (Ref.h)
//   String, Integer, Bool, Double,
//   Array, Dictionary                  value objects, containers   (Values.h)
//   Vec2/Point, Size, Rect,
//   AffineTransform                    geometry                    (Geometry.h)
//   Color3B, Color4B, Color4F          colours                     (Color.h)
//   Clock, SystemClock, ManualClock    time                        (Clock.h)
//   log, ENG_LOG_ASSERTION             log output                  (Log.h)
//   format, formatV                    printf-style text           (Format.h)
//   decodeUtf8, encodeUtf8             UTF-8 text                  (Utf8.h)
//   ENG_ASSERT, setAssertHandler       contract checks             (Assert.h)
//   writeFileAtomically                replacing a file whole      (AtomicFile.h)

#include "engine/base/Assert.h"
#include "engine/base/AtomicFile.h"
#include "engine/base/Clock.h"
#include "engine/base/Color.h"
#include "engine/base/Format.h"
#include "engine/base/Geometry.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/base/Utf8.h"
#include "engine/base/Values.h"
