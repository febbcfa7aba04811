#pragma once
// Drawing a clip headless into PNG frames, one per clip frame.

#include <string>

namespace moxtool {

struct RenderOptions {
    std::string file;     // an animation file or a zip container
    std::string texture;  // the atlas for an animation file that carries none
    std::string clip;
    int frames = -1;  // -1: every frame of the clip
    int width = 256, height = 256;
    std::string outDir;
};

// Writes outDir/frame_0000.png and on; false with a reason.
bool renderClip(const RenderOptions& options, std::string* error);

}  // namespace moxtool
