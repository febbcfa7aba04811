// Scene files come from the game's resources and the save folder: any bytes must give a tree or
// null, never a crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/base/base.h"
#include "engine/scene/scene.h"
#include "engine/scenefile/scenefile.h"

namespace {

// A root that binds whatever it is offered and resolves every handler name.
class FuzzRoot : public eng::Layer,
                 public eng::SceneFileMemberAssigner,
                 public eng::SceneFileSelectorResolver,
                 public eng::SceneFileLoadListener {
public:
    ENG_CREATE_FUNC(FuzzRoot)
    bool onAssignMember(eng::Ref* target, const std::string& name, eng::Node* node) override {
        ENG_SCENEFILE_BIND_MEMBER(target, name, node, "layer", eng::Layer, layer);
        return name == "any";
    }
    eng::MenuHandler onResolveMenuItemSelector(eng::Ref*, const std::string& name) override {
        if (name.empty()) return nullptr;
        return [](eng::Ref*) {};
    }
    void onNodeLoaded(eng::Node*, eng::NodeLoader*) override {}
    eng::Layer* layer = nullptr;
};

class FuzzRootLoader : public eng::LayerLoader {
public:
    eng::Node* createNode(eng::Node*, eng::SceneFileReader*) override { return FuzzRoot::create(); }
};

eng::NodeLoaderLibrary* library() {
    // Only the kinds that need no GL context.
    static eng::NodeLoaderLibrary* lib = [] {
        eng::NodeLoaderLibrary* l = eng::NodeLoaderLibrary::createEmpty();
        l->retain();
        l->registerNodeLoader("Node", eng::NodeLoader::loader());
        l->registerNodeLoader("Layer", eng::LayerLoader::loader());
        auto* root = new FuzzRootLoader();
        l->registerNodeLoader("Root", root);
        root->release();
        return l;
    }();
    return lib;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = [] {
        eng::setLogSink([](const char*) {});
        return true;
    }();
    (void)quiet;
    auto* reader = new eng::SceneFileReader(library());
    reader->readNodeGraphFromString(std::string(reinterpret_cast<const char*>(data), size), "fuzz.ccbi");
    reader->release();
    eng::AutoreleasePool::getInstance()->drain();
    return 0;
}
