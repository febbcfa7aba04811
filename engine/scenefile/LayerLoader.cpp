/*
 * Creates layers and applies their two input switches, "touchEnabled" and "keypadEnabled", passing
 * other property names on to NodeLoader.
 */
#include "engine/scene/Layer.h"
#include "engine/scenefile/EngineLoaders.h"
#include "engine/scenefile/SceneFileReader.h"

namespace eng {

LayerLoader* LayerLoader::loader() {
    auto* l = new LayerLoader();
    l->autorelease();
    return l;
}

Node* LayerLoader::createNode(Node* parent, SceneFileReader* reader) {
    return Layer::create();
}

bool LayerLoader::onHandleProperty(Node* node, Node* parent, const std::string& name,
                                   const Json::Value& value, SceneFileReader* reader) {
    bool flag = false;
    if (name != "touchEnabled" && name != "keypadEnabled")
        return NodeLoader::onHandleProperty(node, parent, name, value, reader);
    auto* layer = dynamic_cast<Layer*>(node);
    // The node may come from a subclass's createNode, so its type is checked before use.
    if (!layer) {
        reader->warn("\"%s\" needs a layer", name.c_str());
    } else if (!readBool(value, flag)) {
        reader->warn("\"%s\" wants true or false", name.c_str());
    } else if (name == "touchEnabled") {
        layer->setTouchEnabled(flag);
    } else {
        layer->setKeypadEnabled(flag);
    }
    // Also reached after a warning: the name was known, so the reader must not report it as
    // unknown.
    return true;
}

}  // namespace eng
