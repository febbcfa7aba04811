#pragma once
// Node loaders by class name. Registering a name again replaces its loader. The library retains
// its loaders. Game-loop thread only.

#include <map>
#include <string>

#include "engine/base/Ref.h"
#include "engine/scenefile/NodeLoader.h"

namespace eng {

class NodeLoaderLibrary : public Ref {
public:
    // The shared library, holding the loaders of the engine's own node kinds.
    static NodeLoaderLibrary* getInstance();
    // A new library with the engine's loaders (autoreleased).
    static NodeLoaderLibrary* create();
    // A new, empty library (autoreleased).
    static NodeLoaderLibrary* createEmpty();
    ~NodeLoaderLibrary() override;

    void registerNodeLoader(const std::string& className, NodeLoader* loader);
    void unregisterNodeLoader(const std::string& className);
    // The loader for the name, or null.
    NodeLoader* getNodeLoader(const std::string& className) const;
    void registerDefaultNodeLoaders();
    void purge();

private:
    NodeLoaderLibrary() = default;
    std::map<std::string, NodeLoader*> loaders_;
};

}  // namespace eng
