/*
 * Connects class names in scene files to the custom widgets. registerCustomerNodeLoaders() puts
 * one loader per widget into a library; a reader working with that library then calls createNode()
 * for each node of that class, and the inherited loader code applies the properties to the widget
 * returned.
 */
#include "ui/WidgetLoaders.h"

#include "ui/CustomerSprite.h"
#include "ui/MenuItemImageLabel.h"
#include "ui/MenuItemImageLabelFnt.h"
#include "ui/MenuItemSingleImage.h"

namespace {
// Shared body of the loader() functions. The new object is autoreleased, so whoever wants it
// beyond the current pool has to retain it.
template <class L>
L* makeLoader() {
    L* loader = new L();
    loader->autorelease();
    return loader;
}
}  // namespace

CustomerSpriteLoader* CustomerSpriteLoader::loader() {
    return makeLoader<CustomerSpriteLoader>();
}
// Parent and reader are not needed: the widget is made bare, and attaching it is left to the
// caller. The other createNode() functions here work the same way.
eng::Node* CustomerSpriteLoader::createNode(eng::Node*, eng::SceneFileReader*) {
    return CustomerSprite::create();
}

CustomerSpriteBarLoader* CustomerSpriteBarLoader::loader() {
    return makeLoader<CustomerSpriteBarLoader>();
}
eng::Node* CustomerSpriteBarLoader::createNode(eng::Node*, eng::SceneFileReader*) {
    return CustomerSpriteBar::create();
}

MenuItemSingleImageLoader* MenuItemSingleImageLoader::loader() {
    return makeLoader<MenuItemSingleImageLoader>();
}
eng::Node* MenuItemSingleImageLoader::createNode(eng::Node*, eng::SceneFileReader*) {
    return MenuItemSingleImage::create();
}

MenuItemImageLabelFntLoader* MenuItemImageLabelFntLoader::loader() {
    return makeLoader<MenuItemImageLabelFntLoader>();
}
eng::Node* MenuItemImageLabelFntLoader::createNode(eng::Node*, eng::SceneFileReader*) {
    return MenuItemImageLabelFnt::create();
}

MenuItemImageLabelLoader* MenuItemImageLabelLoader::loader() {
    return makeLoader<MenuItemImageLabelLoader>();
}
eng::Node* MenuItemImageLabelLoader::createNode(eng::Node*, eng::SceneFileReader*) {
    return MenuItemImageLabel::create();
}

// Call this before reading a scene file that uses these classes. The strings must match the class
// names written in the files exactly, so renaming a C++ class must leave them as they are.
void registerCustomerNodeLoaders(eng::NodeLoaderLibrary* library) {
    library->registerNodeLoader("CustomerSprite", CustomerSpriteLoader::loader());
    library->registerNodeLoader("MenuItemSingleImage", MenuItemSingleImageLoader::loader());
    library->registerNodeLoader("MenuItemImageLabelFnt", MenuItemImageLabelFntLoader::loader());
    library->registerNodeLoader("MenuItemImageLabel", MenuItemImageLabelLoader::loader());
    library->registerNodeLoader("CustomerSpriteBar", CustomerSpriteBarLoader::loader());
}
