#pragma once
// Scene-file loaders of the custom widgets. Each derives from the engine's loader of its base
// kind, which handles the properties, and only makes the node; loader() returns a new
// autoreleased loader. registerCustomerNodeLoaders puts all five in a library under their
// class names: "CustomerSprite", "MenuItemSingleImage", "MenuItemImageLabelFnt",
// "MenuItemImageLabel", "CustomerSpriteBar".

#include "engine/scenefile/scenefile.h"

class CustomerSpriteLoader : public eng::SpriteLoader {
public:
    static CustomerSpriteLoader* loader();
    eng::Node* createNode(eng::Node* parent, eng::SceneFileReader* reader) override;
};

class CustomerSpriteBarLoader : public eng::SpriteLoader {
public:
    static CustomerSpriteBarLoader* loader();
    eng::Node* createNode(eng::Node* parent, eng::SceneFileReader* reader) override;
};

class MenuItemSingleImageLoader : public eng::MenuItemImageLoader {
public:
    static MenuItemSingleImageLoader* loader();
    eng::Node* createNode(eng::Node* parent, eng::SceneFileReader* reader) override;
};

class MenuItemImageLabelFntLoader : public eng::MenuItemImageLoader {
public:
    static MenuItemImageLabelFntLoader* loader();
    eng::Node* createNode(eng::Node* parent, eng::SceneFileReader* reader) override;
};

class MenuItemImageLabelLoader : public eng::MenuItemImageLoader {
public:
    static MenuItemImageLabelLoader* loader();
    eng::Node* createNode(eng::Node* parent, eng::SceneFileReader* reader) override;
};

// Registers the five loaders in this order: CustomerSprite, MenuItemSingleImage,
// MenuItemImageLabelFnt, MenuItemImageLabel, CustomerSpriteBar.
void registerCustomerNodeLoaders(eng::NodeLoaderLibrary* library);
