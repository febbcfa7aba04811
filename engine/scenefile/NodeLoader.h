#pragma once
// A node loader builds one kind of node from a scene file: createNode makes the node, and
// onHandleProperty applies each property the kind understands. Loaders form a hierarchy that
// follows the node kinds (a sprite loader handles the sprite's properties and hands the rest to
// the node loader); a loader for a node subclass overrides only createNode.

#include <json/value.h>

#include <string>

#include "engine/base/Ref.h"
#include "engine/scenefile/SceneFileOwner.h"

namespace eng {

class Node;
class SceneFileReader;

class NodeLoader : public Ref {
public:
    static NodeLoader* loader();

    // A new node of this loader's kind (autoreleased), or null.
    virtual Node* createNode(Node* parent, SceneFileReader* reader);

    // Applies one property; false when this loader does not know the name. A known property of
    // the wrong type is logged through reader->warn() and skipped (still returns true).
    virtual bool onHandleProperty(Node* node, Node* parent, const std::string& name, const Json::Value& value,
                                  SceneFileReader* reader);

    // Hands a resolved menu-item handler to the node; false (logged by the reader) when the
    // node's kind takes none. Menu item loaders override it.
    virtual bool onHandleMenuItemSelector(Node* node, MenuHandler handler, SceneFileReader* reader);
    // The same for control buttons; `events` is the file's mask of control events.
    virtual bool onHandleControlSelector(Node* node, ControlHandler handler, int events,
                                         SceneFileReader* reader);

protected:
    NodeLoader() = default;
};

// ---- Reading property values; false (and a logged warning) when the value has the wrong shape.
bool readBool(const Json::Value& v, bool& out);
bool readFloat(const Json::Value& v, float& out);
bool readInt(const Json::Value& v, int& out);
bool readString(const Json::Value& v, std::string& out);
// [x, y]
bool readPair(const Json::Value& v, float& a, float& b);
// [r, g, b], each 0..255
bool readColor3(const Json::Value& v, unsigned char rgb[3]);

}  // namespace eng
