/*
 * Keeps a map from class name to node loader, holding one reference to each loader in it.
 * Registering retains, while replacing, unregistering and purging release, so the counts balance
 * whichever way an entry leaves.
 */
#include "engine/scenefile/NodeLoaderLibrary.h"

#include "engine/scenefile/EngineLoaders.h"

namespace eng {

NodeLoaderLibrary* NodeLoaderLibrary::getInstance() {
    // Built once, on first use, and not autoreleased, so the creation reference keeps it alive.
    static NodeLoaderLibrary* shared = [] {
        auto* library = new NodeLoaderLibrary();
        library->registerDefaultNodeLoaders();
        return library;
    }();
    return shared;
}

NodeLoaderLibrary* NodeLoaderLibrary::create() {
    auto* library = new NodeLoaderLibrary();
    library->registerDefaultNodeLoaders();
    library->autorelease();
    return library;
}

NodeLoaderLibrary* NodeLoaderLibrary::createEmpty() {
    auto* library = new NodeLoaderLibrary();
    library->autorelease();
    return library;
}

NodeLoaderLibrary::~NodeLoaderLibrary() {
    purge();
}

void NodeLoaderLibrary::registerNodeLoader(const std::string& className, NodeLoader* loader) {
    if (!loader || className.empty()) return;
    // Retained before the old entry is released: registering the same loader again could otherwise
    // destroy it when the map held its last reference.
    loader->retain();
    auto it = loaders_.find(className);
    if (it != loaders_.end()) {
        it->second->release();
        it->second = loader;
    } else {
        loaders_.emplace(className, loader);
    }
}

void NodeLoaderLibrary::unregisterNodeLoader(const std::string& className) {
    auto it = loaders_.find(className);
    if (it == loaders_.end()) return;
    it->second->release();
    loaders_.erase(it);
}

NodeLoader* NodeLoaderLibrary::getNodeLoader(const std::string& className) const {
    auto it = loaders_.find(className);
    return it == loaders_.end() ? nullptr : it->second;
}

void NodeLoaderLibrary::purge() {
    for (auto& [name, loader] : loaders_) loader->release();
    loaders_.clear();
}

// Entries already registered under these names are replaced, so custom loaders for them must be
// registered afterwards.
void NodeLoaderLibrary::registerDefaultNodeLoaders() {
    registerNodeLoader("Node", NodeLoader::loader());
    registerNodeLoader("Layer", LayerLoader::loader());
    registerEngineSceneLoaders(this);
}

}  // namespace eng
