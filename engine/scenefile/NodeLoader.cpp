/*
 * Converts JSON values into checked C++ values and applies the properties common to all nodes. The
 * read functions test a value's type and report failure by returning false; onHandleProperty picks
 * the branch for the property name, reads the value and either calls the node's setter or warns
 * through the reader. It returns false only for a name it does not know, which is how derived
 * loaders and the reader tell an unknown property from a badly typed one.
 */
#include "engine/scenefile/NodeLoader.h"

#include "engine/scene/Node.h"
#include "engine/scenefile/SceneFileReader.h"

namespace eng {

bool readBool(const Json::Value& v, bool& out) {
    if (!v.isBool()) return false;
    out = v.asBool();
    return true;
}

bool readFloat(const Json::Value& v, float& out) {
    // The explicit bool test keeps true and false from being read as 1 and 0.
    if (!v.isNumeric() || v.isBool()) return false;
    out = v.asFloat();
    return true;
}

bool readInt(const Json::Value& v, int& out) {
    // jsoncpp's isInt goes by value: 3.0 passes, while 3.5 or a number beyond int's range fails.
    if (!v.isInt()) return false;
    out = v.asInt();
    return true;
}

bool readString(const Json::Value& v, std::string& out) {
    if (!v.isString()) return false;
    out = v.asString();
    return true;
}

bool readPair(const Json::Value& v, float& a, float& b) {
    // The first number may already be stored when the second fails, as with [1, "x"], so the
    // outputs count only when the result is true.
    return v.isArray() && v.size() == 2 && readFloat(v[0], a) && readFloat(v[1], b);
}

bool readColor3(const Json::Value& v, unsigned char rgb[3]) {
    if (!v.isArray() || v.size() != 3) return false;
    for (Json::ArrayIndex i = 0; i < 3; ++i) {
        // The range is tested before the narrowing cast, which would turn 256 into 0. A bad later
        // component leaves the earlier ones written.
        if (!v[i].isInt() || v[i].asInt() < 0 || v[i].asInt() > 255) return false;
        rgb[i] = static_cast<unsigned char>(v[i].asInt());
    }
    return true;
}

NodeLoader* NodeLoader::loader() {
    auto* l = new NodeLoader();
    l->autorelease();
    return l;
}

Node* NodeLoader::createNode(Node* parent, SceneFileReader* reader) {
    return Node::create();
}

// A plain node takes no handler; the false makes the reader log a warning naming the class.
bool NodeLoader::onHandleMenuItemSelector(Node* node, MenuHandler handler, SceneFileReader* reader) {
    return false;
}

bool NodeLoader::onHandleControlSelector(Node* node, ControlHandler handler, int events,
                                         SceneFileReader* reader) {
    return false;
}

// For "positionPercent", [0.5, 0.25] under a parent of 480 by 320 gives (240, 80). This relies on
// the parent's size being set already: the reader applies a node's properties before it reads the
// children. The position is computed once and does not follow later size changes.
bool NodeLoader::onHandleProperty(Node* node, Node* parent, const std::string& name, const Json::Value& value,
                                  SceneFileReader* reader) {
    float a = 0, b = 0;
    int i = 0;
    bool flag = false;
    std::string text;
    if (name == "position") {
        if (readPair(value, a, b))
            node->setPosition(Vec2{a, b});
        else
            reader->warn("\"position\" wants [x, y]");
    } else if (name == "positionPercent") {
        // A fraction of the parent's size, for layouts that follow the screen.
        if (!readPair(value, a, b))
            reader->warn("\"positionPercent\" wants [x, y]");
        else if (!parent)
            reader->warn("\"positionPercent\" needs a parent");
        else
            node->setPosition(Vec2{a * parent->getContentSize().width, b * parent->getContentSize().height});
    } else if (name == "size") {
        // One negative side rejects the pair, so [100, -1] leaves the size as it was.
        if (readPair(value, a, b) && a >= 0 && b >= 0)
            node->setContentSize(Size{a, b});
        else
            reader->warn("\"size\" wants [width, height], not negative");
    } else if (name == "anchor") {
        if (readPair(value, a, b))
            node->setAnchorPoint(Vec2{a, b});
        else
            reader->warn("\"anchor\" wants [x, y]");
    } else if (name == "ignoreAnchor") {
        if (readBool(value, flag))
            node->ignoreAnchorPointForPosition(flag);
        else
            reader->warn("\"ignoreAnchor\" wants true or false");
    } else if (name == "scale") {
        // A number is tried first; an array such as [2, 0.5] fails that test and is then read as
        // separate x and y scales.
        if (readFloat(value, a))
            node->setScale(a);
        else if (readPair(value, a, b))
            node->setScale(a, b);
        else
            reader->warn("\"scale\" wants a number or [x, y]");
    } else if (name == "rotation") {
        if (readFloat(value, a))
            node->setRotation(a);
        else
            reader->warn("\"rotation\" wants degrees");
    } else if (name == "tag") {
        if (readInt(value, i))
            node->setTag(i);
        else
            reader->warn("\"tag\" wants an integer");
    } else if (name == "zOrder") {
        if (readInt(value, i))
            node->setLocalZOrder(i);
        else
            reader->warn("\"zOrder\" wants an integer");
    } else if (name == "visible") {
        if (readBool(value, flag))
            node->setVisible(flag);
        else
            reader->warn("\"visible\" wants true or false");
    } else if (name == "color") {
        // Left uninitialised because it is used only after readColor3 has filled all three
        // components.
        unsigned char rgb[3];
        if (readColor3(value, rgb))
            node->setColor(Color3B{rgb[0], rgb[1], rgb[2]});
        else
            reader->warn("\"color\" wants [r, g, b] of 0..255");
    } else if (name == "opacity") {
        // Checked before the cast, since 300 would otherwise wrap to 44.
        if (readInt(value, i) && i >= 0 && i <= 255)
            node->setOpacity(static_cast<uint8_t>(i));
        else
            reader->warn("\"opacity\" wants 0..255");
    } else if (name == "name") {
        if (readString(value, text))
            node->setName(text);
        else
            reader->warn("\"name\" wants a text");
    } else {
        return false;
    }
    return true;
}

}  // namespace eng
