#pragma once
// Scene files: screens laid out as JSON documents (format: engine/scenefile/FORMAT.md).
//   SceneFileReader              reads a file into a node tree, binding members and handlers
//   NodeLoaderLibrary            loaders by class name (the shared one holds the engine's)
//   NodeLoader, LayerLoader, ... a loader per node kind; subclasses override createNode only
//   SceneFileMemberAssigner,
//   SceneFileSelectorResolver,
//   SceneFileLoadListener        what a root or owner answers while its file loads
//   ENG_SCENEFILE_BIND_MEMBER    binds a member, logging a node of the wrong kind

#include "engine/scenefile/EngineLoaders.h"
#include "engine/scenefile/NodeLoader.h"
#include "engine/scenefile/NodeLoaderLibrary.h"
#include "engine/scenefile/SceneFileOwner.h"
#include "engine/scenefile/SceneFileReader.h"
