#include "engine/scenefile/EngineLoaders.h"
#include "engine/scenefile/NodeLoaderLibrary.h"

namespace eng {

void registerEngineSceneLoaders(NodeLoaderLibrary* library) {}

}  // namespace eng
