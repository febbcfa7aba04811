#pragma once
// Loaders of the engine's own node kinds. A loader for a subclass derives from the loader of its
// base kind and overrides only createNode, e.g.
//   class CustomerSpriteLoader : public eng::SpriteLoader {
//       eng::Node* createNode(eng::Node*, eng::SceneFileReader*) override { return CustomerSprite::create();
//       }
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
};

// LayerColor: a layer painted with its colour and opacity (transparent black by default).
class LayerColorLoader : public LayerLoader {
public:
    static LayerColorLoader* loader();
    Node* createNode(Node* parent, SceneFileReader* reader) override;
};

// Sprite: "spriteFrame" (a name in the sprite-frame cache), "file" (an image), "flip" [x, y],
// "blend" [source, destination].
class SpriteLoader : public NodeLoader {
public:
    static SpriteLoader* loader();
    Node* createNode(Node* parent, SceneFileReader* reader) override;
    bool onHandleProperty(Node* node, Node* parent, const std::string& name, const Json::Value& value,
                          SceneFileReader* reader) override;
};

// Label (system font): "string", "fontName", "fontSize", "dimensions", "hAlign", "vAlign".
class LabelLoader : public SpriteLoader {
public:
    static LabelLoader* loader();
    Node* createNode(Node* parent, SceneFileReader* reader) override;
    bool onHandleProperty(Node* node, Node* parent, const std::string& name, const Json::Value& value,
                          SceneFileReader* reader) override;
};

// LabelBMFont: "string", "fntFile".
class LabelBMFontLoader : public NodeLoader {
public:
    static LabelBMFontLoader* loader();
    Node* createNode(Node* parent, SceneFileReader* reader) override;
    bool onHandleProperty(Node* node, Node* parent, const std::string& name, const Json::Value& value,
                          SceneFileReader* reader) override;
};

// Menu: a layer that handles the finger for its items.
class MenuLoader : public LayerLoader {
public:
    static MenuLoader* loader();
    Node* createNode(Node* parent, SceneFileReader* reader) override;
};

// MenuItemImage: "normalFrame", "selectedFrame", "disabledFrame" (sprite-frame names, handed to
// the item's setNormalSpriteFrame and its kin), "enabled", and the node's "selector".
class MenuItemImageLoader : public NodeLoader {
public:
    static MenuItemImageLoader* loader();
    Node* createNode(Node* parent, SceneFileReader* reader) override;
    bool onHandleProperty(Node* node, Node* parent, const std::string& name, const Json::Value& value,
                          SceneFileReader* reader) override;
    bool onHandleMenuItemSelector(Node* node, MenuHandler handler, SceneFileReader* reader) override;
};

// Registers the loaders of the rendered kinds: "Sprite", "LayerColor", "Label" (and "LabelTTF"),
// "LabelBMFont", "Menu", "MenuItemImage".
void registerEngineSceneLoaders(NodeLoaderLibrary* library);

}  // namespace eng
