#pragma once
// Audio: background music and sound effects.
//   AudioEngine             the shared engine: music play/stop/pause/resume, effects with ids, volumes
//   AudioBackend            what a sound system must do (the seam)
//   SdlMixerBackend         the back end over SDL2_mixer
//   RecordingAudioBackend   a silent back end that records its calls, for tests

#include "engine/media/AudioBackend.h"
#include "engine/media/AudioEngine.h"
#include "engine/media/RecordingAudioBackend.h"
#include "engine/media/SdlMixerBackend.h"
