/*
 * Turns JSON text into a node tree by recursive descent: the two public read calls end in
 * readNodeGraphFromString, which checks the document and gives its "root" object to readNode,
 * which calls itself for each child. The loader found by class name creates the node and
 * interprets its properties; the code here decides the order of the steps, resolves bindings and
 * reports errors. The current owner, root, file name and node number are members, so that loaders
 * and log lines can reach them during the load. Each read sets them anew, so a reader handles one
 * document at a time.
 */
#include "engine/scenefile/SceneFileReader.h"

#include <json/reader.h>

#include <cstdarg>
#include <cstdio>
#include <exception>
#include <memory>

#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/core/FileUtils.h"
#include "engine/scene/Node.h"
#include "engine/scenefile/NodeLoader.h"

namespace eng {

namespace {
// Properties that give a node its content (and often its size) go first, so that "size" and
// everything else apply on top of them.
const char* const kContentProperties[] = {"file",          "spriteFrame", "normalFrame", "selectedFrame",
                                          "disabledFrame", "fontName",    "fontSize",    "dimensions",
                                          "string",        "size"};

// Lets the second pass of applyProperties skip what the first has already applied.
bool isContentProperty(const std::string& name) {
    for (const char* p : kContentProperties)
        if (name == p) return true;
    return false;
}
}  // namespace

// A null library selects the shared one. The other three pointers may be null, and each use tests
// for that.
SceneFileReader::SceneFileReader(NodeLoaderLibrary* library, SceneFileMemberAssigner* assigner,
                                 SceneFileSelectorResolver* resolver, SceneFileLoadListener* listener)
    : library_(library ? library : NodeLoaderLibrary::getInstance()),
      assigner_(assigner),
      resolver_(resolver),
      listener_(listener) {}

SceneFileReader* SceneFileReader::create(NodeLoaderLibrary* library) {
    auto* reader = new SceneFileReader(library);
    reader->autorelease();
    return reader;
}

SceneFileReader::~SceneFileReader() = default;

// The node number counts nodes in reading order, depth first from 1: with two children under the
// root, the first having a child of its own, the numbers are root 1, first child 2, grandchild 3,
// second child 4. An entry that fails still uses up a number, but nothing below it is counted.
void SceneFileReader::warn(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = formatV(format, args);
    va_end(args);
    log("SCENEFILE: %s: node %d: %s", fileName_.c_str(), nodeNumber_, text.c_str());
}

Node* SceneFileReader::readNodeGraphFromFile(const std::string& fileName, Ref* owner) {
    FileUtils* files = FileUtils::getInstance();
    std::string path = files->fullPathForFilename(fileName);
    if (path.empty()) {
        log("SCENEFILE: %s: file not found", fileName.c_str());
        return nullptr;
    }
    // The name as the caller gave it, not the resolved path, goes on to the log lines.
    return readNodeGraphFromString(files->getStringFromFile(path), fileName, owner);
}

Node* SceneFileReader::readNodeGraphFromString(const std::string& json, const std::string& name, Ref* owner) {
    fileName_ = name;
    nodeNumber_ = 0;
    owner_ = owner;
    root_ = nullptr;

    Json::Value document;
    std::string errors;
    Json::CharReaderBuilder builder;
    builder["collectComments"] = false;
    // A key repeated in one object makes the parse fail instead of one value silently replacing
    // the other.
    builder["rejectDupKeys"] = true;
    std::unique_ptr<Json::CharReader> parser(builder.newCharReader());
    bool parsed = false;
    try {
        parsed = parser->parse(json.data(), json.data() + json.size(), &document, &errors);
    } catch (const std::exception& e) {
        // jsoncpp throws on nesting deeper than its stack limit.
        errors = e.what();
    }
    // An exception leaves parsed false, so both kinds of failure are logged here.
    if (!parsed) {
        // The first line of jsoncpp's report says where.
        std::string first = errors.substr(0, errors.find('\n'));
        log("SCENEFILE: %s: not a scene file: %s", name.c_str(), first.c_str());
        return nullptr;
    }
    // isObject() has to come first, since jsoncpp's operator[] with a key is an error on an array
    // or a plain value.
    if (!document.isObject() || !document["root"].isObject()) {
        log("SCENEFILE: %s: not a scene file: no \"root\" object", name.c_str());
        return nullptr;
    }
    const Json::Value& version = document["version"];
    // A missing or null version is accepted like 1.
    if (!version.isNull() && (!version.isInt() || version.asInt() != 1)) {
        log("SCENEFILE: %s: unsupported version %s", name.c_str(), version.toStyledString().c_str());
        return nullptr;
    }
    Node* root = readNode(document["root"], nullptr);
    // Both are unretained pointers that matter only during the load, so they are cleared rather
    // than left to dangle.
    owner_ = nullptr;
    root_ = nullptr;
    return root;
}

// Returns null with nothing to release, or the node. The root comes back autoreleased, while a
// child comes back with one extra reference that the caller must release.
Node* SceneFileReader::readNode(const Json::Value& object, Node* parent) {
    ++nodeNumber_;
    if (!object.isObject()) {
        warn("is not an object");
        return nullptr;
    }
    const Json::Value& cls = object["class"];
    if (!cls.isString() || cls.asString().empty()) {
        log("SCENEFILE: %s: node %d has no class", fileName_.c_str(), nodeNumber_);
        return nullptr;
    }
    std::string className = cls.asString();
    NodeLoader* loader = library_->getNodeLoader(className);
    if (!loader) {
        warn("no loader for class %s", className.c_str());
        return nullptr;
    }
    Node* node = loader->createNode(parent, this);
    if (!node) {
        warn("the %s loader made no node", className.c_str());
        return nullptr;
    }
    // Keep the node alive while it loads; the caller adds it to its parent.
    node->retain();
    // The first node created is the root, because a root that fails ends the load before any child
    // is read. It is set before the properties and bindings are handled, so the root's own
    // "member" or "selector" can already target "root".
    if (!root_) root_ = node;

    const Json::Value& properties = object["properties"];
    if (properties.isObject()) {
        applyProperties(loader, node, parent, properties);
    } else if (!properties.isNull()) {
        warn("\"properties\" is not an object");
    }
    if (object.isMember("selector")) {
        if (MenuHandler handler = resolveMenuItemSelector(object["selector"]))
            if (!loader->onHandleMenuItemSelector(node, std::move(handler), this))
                warn("a %s takes no \"selector\"", className.c_str());
    }
    if (object.isMember("controlSelector")) {
        const Json::Value& selector = object["controlSelector"];
        // A missing or non-integer "events" gives a mask of 0.
        int events = selector.isObject() && selector["events"].isInt() ? selector["events"].asInt() : 0;
        if (ControlHandler handler = resolveControlSelector(selector))
            if (!loader->onHandleControlSelector(node, std::move(handler), events, this))
                warn("a %s takes no \"controlSelector\"", className.c_str());
    }
    if (object.isMember("member")) bindMember(node, object["member"]);

    const Json::Value& children = object["children"];
    if (children.isArray()) {
        for (const Json::Value& child : children) {
            Node* c = readNode(child, node);
            if (!c) continue;
            // The child is attached only after its whole subtree has loaded, so its own callbacks
            // run before it has a parent; loaders get the parent as an argument instead. Once
            // addChild has been called, the reference taken in readNode is given back.
            node->addChild(c);
            c->release();
        }
    } else if (!children.isNull()) {
        warn("\"children\" is not an array");
    }

    // Children have finished by now, so listeners hear from the leaves up and the root comes last.
    // The node itself is told before the reader's listener, which hears of the root alone.
    if (auto* l = dynamic_cast<SceneFileLoadListener*>(node)) l->onNodeLoaded(node, loader);
    if (listener_ && node == root_) listener_->onNodeLoaded(node, loader);

    if (node == root_) node->autorelease();
    return node;
}

// Two passes: first the content properties present, in the order of the table, then the rest. For
// {"position", "size", "string"} the order is "string", "size", "position", so an explicit size
// overrides one that came from the text.
void SceneFileReader::applyProperties(NodeLoader* loader, Node* node, Node* parent,
                                      const Json::Value& properties) {
    auto apply = [&](const std::string& name) {
        if (!loader->onHandleProperty(node, parent, name, properties[name], this))
            warn("unknown property \"%s\"", name.c_str());
    };
    for (const char* name : kContentProperties)
        if (properties.isMember(name)) apply(name);
    for (const std::string& name : properties.getMemberNames())
        if (!isContentProperty(name)) apply(name);
}

// A "target" that is absent or not a string means the root. Callers must have checked that "name"
// is a string, because the warnings read it with asCString(). Null means that the warning has been
// logged already.
Ref* SceneFileReader::targetOf(const Json::Value& binding, const char* what) {
    std::string target = binding["target"].isString() ? binding["target"].asString() : "root";
    if (target == "root") return root_;
    if (target == "owner") {
        if (!owner_)
            warn("%s %s names the owner as target, but there is none", what, binding["name"].asCString());
        return owner_;
    }
    warn("%s %s has an unknown target \"%s\"", what, binding["name"].asCString(), target.c_str());
    return nullptr;
}

void SceneFileReader::bindMember(Node* node, const Json::Value& binding) {
    if (!binding.isObject() || !binding["name"].isString() || binding["name"].asString().empty()) {
        warn("\"member\" wants {\"name\": ..., \"target\": \"root\" | \"owner\"}");
        return;
    }
    Ref* target = targetOf(binding, "member");
    if (!target) return;
    std::string name = binding["name"].asString();
    bool bound = false;
    if (auto* a = dynamic_cast<SceneFileMemberAssigner*>(target))
        bound = a->onAssignMember(target, name, node);
    // The reader's assigner is a fallback, asked only when the target does not take the name.
    if (!bound && assigner_) bound = assigner_->onAssignMember(target, name, node);
    if (!bound) warn("member %s was not bound", name.c_str());
}

MenuHandler SceneFileReader::resolveMenuItemSelector(const Json::Value& selector) {
    if (!selector.isObject() || !selector["name"].isString() || selector["name"].asString().empty()) {
        warn("\"selector\" wants {\"name\": ..., \"target\": \"root\" | \"owner\"}");
        return nullptr;
    }
    Ref* target = targetOf(selector, "selector");
    // Stored before the handler is looked up, so that a loader receiving the handler can ask
    // getSelectorTarget() for the matching target.
    selectorTarget_ = target;
    if (!target) return nullptr;
    std::string name = selector["name"].asString();
    MenuHandler handler;
    if (auto* r = dynamic_cast<SceneFileSelectorResolver*>(target))
        handler = r->onResolveMenuItemSelector(target, name);
    if (!handler && resolver_) handler = resolver_->onResolveMenuItemSelector(target, name);
    if (!handler) warn("no menu handler %s", name.c_str());
    return handler;
}

// Follows the same steps as resolveMenuItemSelector. A target that implements the resolver
// interface without overriding this method returns an empty handler, which passes the question on
// to the reader's resolver.
ControlHandler SceneFileReader::resolveControlSelector(const Json::Value& selector) {
    if (!selector.isObject() || !selector["name"].isString() || selector["name"].asString().empty()) {
        warn("\"controlSelector\" wants {\"name\": ..., \"target\": \"root\" | \"owner\"}");
        return nullptr;
    }
    Ref* target = targetOf(selector, "control selector");
    selectorTarget_ = target;
    if (!target) return nullptr;
    std::string name = selector["name"].asString();
    ControlHandler handler;
    if (auto* r = dynamic_cast<SceneFileSelectorResolver*>(target))
        handler = r->onResolveControlSelector(target, name);
    if (!handler && resolver_) handler = resolver_->onResolveControlSelector(target, name);
    if (!handler) warn("no control handler %s", name.c_str());
    return handler;
}

}  // namespace eng
