#pragma once
// Reads a scene file (JSON, see engine/scenefile/FORMAT.md) into a node tree.
//
// Each node is made by the loader registered under its class name; then its properties are
// applied, its member binding is offered to its target (the document root or the owner), its
// children are read, and a node that is a SceneFileLoadListener hears onNodeLoaded. Selectors
// named by menu items and control buttons are resolved against their target the same way. The
// reader's own assigner, resolver and listener, when given, are asked after the target.
//
// A file that is missing, not JSON, or whose root cannot be built gives null and one log line;
// a child that cannot be built is left out (logged) and the rest loads. Game-loop thread only.

#include <json/value.h>

#include <string>

#include "engine/base/Ref.h"
#include "engine/scenefile/NodeLoaderLibrary.h"
#include "engine/scenefile/SceneFileOwner.h"

namespace eng {

class Node;

class SceneFileReader : public Ref {
public:
    // The reader retains the library; the assigner, resolver and listener must outlive it.
    explicit SceneFileReader(NodeLoaderLibrary* library, SceneFileMemberAssigner* assigner = nullptr,
                             SceneFileSelectorResolver* resolver = nullptr,
                             SceneFileLoadListener* listener = nullptr);
    static SceneFileReader* create(NodeLoaderLibrary* library);
    ~SceneFileReader() override;

    // The file is found through the engine's file utilities. Returns the root, autoreleased, or null.
    Node* readNodeGraphFromFile(const std::string& fileName, Ref* owner = nullptr);
    // `name` is used in log lines.
    Node* readNodeGraphFromString(const std::string& json, const std::string& name, Ref* owner = nullptr);

    // ---- While reading (for loaders)
    Ref* getOwner() const { return owner_; }
    Node* getRootNode() const { return root_; }
    const std::string& getFileName() const { return fileName_; }
    // Resolves {"name": ..., "target": "root" | "owner"}; an empty handler (logged) when nobody
    // knows the name.
    MenuHandler resolveMenuItemSelector(const Json::Value& selector);
    ControlHandler resolveControlSelector(const Json::Value& selector);
    // The target of the selector resolved last (menu items keep it as their target).
    Ref* getSelectorTarget() const { return selectorTarget_; }
    // One log line "SCENEFILE: <file>: node <n>: <message>" about the node being read.
    void warn(const char* format, ...) __attribute__((format(printf, 2, 3)));

private:
    Node* readNode(const Json::Value& object, Node* parent);
    void applyProperties(NodeLoader* loader, Node* node, Node* parent, const Json::Value& properties);
    Ref* targetOf(const Json::Value& binding, const char* what);
    void bindMember(Node* node, const Json::Value& binding);

    RefPtr<NodeLoaderLibrary> library_;
    SceneFileMemberAssigner* assigner_;
    SceneFileSelectorResolver* resolver_;
    SceneFileLoadListener* listener_;
    Ref* owner_ = nullptr;
    Node* root_ = nullptr;
    std::string fileName_;
    Ref* selectorTarget_ = nullptr;
    int nodeNumber_ = 0;
};

}  // namespace eng
