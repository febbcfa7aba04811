#pragma once
// What a scene file's root node (or the owner handed to the reader) may answer while the file
// loads. A node class takes part by deriving from the interfaces it needs:
//   SceneFileMemberAssigner    binds a named node to a member variable
//   SceneFileSelectorResolver  returns the handler named by a menu item or a control button
//   SceneFileLoadListener      hears that the node and everything below it has loaded
// The target passed in is the object the file names as the binding's target (the document root
// or the owner); an object answers only for itself (target == this). Game-loop thread only.

#include <functional>
#include <string>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"

namespace eng {

class Node;
class NodeLoader;

// A menu item's handler; `sender` is the item.
using MenuHandler = std::function<void(Ref* sender)>;
// A control button's handler; `controlEvent` says what happened (the file's "events" mask).
using ControlHandler = std::function<void(Ref* sender, int controlEvent)>;

class SceneFileMemberAssigner {
public:
    virtual ~SceneFileMemberAssigner() = default;
    // Returns true when `memberName` is one of the target's members (even if the node had the
    // wrong kind and the member was left null).
    virtual bool onAssignMember(Ref* target, const std::string& memberName, Node* node) = 0;
};

class SceneFileSelectorResolver {
public:
    virtual ~SceneFileSelectorResolver() = default;
    // An empty handler means "not mine".
    virtual MenuHandler onResolveMenuItemSelector(Ref* target, const std::string& selectorName) = 0;
    virtual ControlHandler onResolveControlSelector(Ref* target, const std::string& selectorName) {
        return nullptr;
    }
};

class SceneFileLoadListener {
public:
    virtual ~SceneFileLoadListener() = default;
    virtual void onNodeLoaded(Node* node, NodeLoader* loader) = 0;
};

}  // namespace eng

// For onAssignMember: binds `node` to `member` (a Type*) when the name matches and returns true.
// A node of another kind leaves the member null and writes the assertion line of the caller.
//   ENG_SCENEFILE_BIND_MEMBER(target, memberName, node, "bg", eng::Sprite, bg_);
#define ENG_SCENEFILE_BIND_MEMBER(target, memberName, node, name, Type, member) \
    do {                                                                        \
        if ((target) == this && (memberName) == (name)) {                       \
            (member) = dynamic_cast<Type*>(node);                               \
            if (!(member)) ENG_LOG_ASSERTION();                                 \
            return true;                                                        \
        }                                                                       \
    } while (0)
