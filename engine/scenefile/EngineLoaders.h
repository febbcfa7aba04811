#pragma once
// Loaders of the engine's own node kinds. A loader for a subclass derives from the loader of its
// base kind and overrides only createNode, e.g.
//   class CustomerSpriteLoader : public eng::SpriteLoader {
//       eng::Node* createNode(eng::Node*, eng::SceneFileReader*) override { return CustomerSprite::create(); }
//   };

#include "engine/scenefile/NodeLoader.h"

namespace eng {

class NodeLoaderLibrary;

// Layer: node properties plus "touchEnabled", "keypadEnabled".
class LayerLoader : public NodeLoader {
public:
    static LayerLoader* loader();
    Node* createNode(Node* parent, SceneFileReader* reader) override;
    bool onHandleProperty(Node* node, Node* parent, const std::string& name, const Json::Value& value,
                          SceneFileReader* reader) override;

protected:
    LayerLoader() = default;
};

// Registers the loaders of the rendered kinds (Sprite, LayerColor, Label, Menu, MenuItemImage).
void registerEngineSceneLoaders(NodeLoaderLibrary* library);

}  // namespace eng
