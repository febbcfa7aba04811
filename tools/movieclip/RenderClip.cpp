#include "RenderClip.h"

namespace moxtool {

bool renderClip(const RenderOptions&, std::string* error) {
    *error = "render needs the renderer, which this build lacks";
    return false;
}

}  // namespace moxtool
