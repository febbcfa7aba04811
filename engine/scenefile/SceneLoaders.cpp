/*
 * Turns the JSON properties of a scene file into setter calls on engine nodes. A loader first
 * makes an empty node in createNode; onHandleProperty then gets one property at a time, checks the
 * value and either sets it on the node or logs a warning through the reader. Names a loader does
 * not claim go up to its base: LabelLoader asks SpriteLoader, and SpriteLoader, LabelBMFontLoader
 * and MenuItemImageLoader ask NodeLoader. A claimed name gives true even when its value was
 * refused. registerEngineSceneLoaders puts the loaders into a library under the class names that
 * scene files use.
 */
#include "engine/render/TextureCache.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scenefile/EngineLoaders.h"
#include "engine/scenefile/NodeLoaderLibrary.h"
#include "engine/scenefile/SceneFileReader.h"

namespace eng {

namespace {

// The loader comes back autoreleased, so a caller that wants it beyond the next pool drain must
// retain it.
template <class L>
L* make() {
    auto* l = new L();
    l->autorelease();
    return l;
}

// A frame from the loaded sheets, or null with a warning.
SpriteFrame* frameNamed(const Json::Value& value, const char* property, SceneFileReader* reader) {
    std::string name;
    if (!readString(value, name) || name.empty()) {
        reader->warn("\"%s\" wants a sprite-frame name", property);
        return nullptr;
    }
    // This is only a lookup by name: the sheet holding the frame has to be in the cache before the
    // scene file is read.
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame) reader->warn("\"%s\": no sprite frame %s", property, name.c_str());
    return frame;
}

// A blend factor by name ("one", "oneMinusSrcAlpha", ...); false for anything else.
bool blendFactor(const Json::Value& v, GLenum& out) {
    static const struct {
        const char* name;
        GLenum factor;
    } kFactors[] = {{"zero", GL_ZERO},          {"one", GL_ONE},
                    {"srcColor", GL_SRC_COLOR}, {"oneMinusSrcColor", GL_ONE_MINUS_SRC_COLOR},
                    {"srcAlpha", GL_SRC_ALPHA}, {"oneMinusSrcAlpha", GL_ONE_MINUS_SRC_ALPHA},
                    {"dstAlpha", GL_DST_ALPHA}, {"oneMinusDstAlpha", GL_ONE_MINUS_DST_ALPHA},
                    {"dstColor", GL_DST_COLOR}, {"oneMinusDstColor", GL_ONE_MINUS_DST_COLOR}};
    // The type check comes first because asString would turn a number or a boolean into text and
    // fails on an array or object. The match is exact, including case, and out is written only on
    // a match; after false it keeps what it held.
    if (!v.isString()) return false;
    for (const auto& f : kFactors) {
        if (v.asString() == f.name) {
            out = f.factor;
            return true;
        }
    }
    return false;
}

// The node is checked at run time because a loader subclass may create another kind of node. On
// null the warning is already logged, so callers just return true and leave the node alone. For
// names LabelLoader passes on to SpriteLoader, this cast decides whether the label can take them.
template <class T>
T* as(Node* node, const std::string& property, const char* kind, SceneFileReader* reader) {
    auto* t = dynamic_cast<T*>(node);
    if (!t) reader->warn("\"%s\" needs a %s", property.c_str(), kind);
    return t;
}

}  // namespace

// ---- LayerColor

LayerColorLoader* LayerColorLoader::loader() {
    return make<LayerColorLoader>();
}

Node* LayerColorLoader::createNode(Node* parent, SceneFileReader* reader) {
    return LayerColor::create();
}

// ---- Sprite

SpriteLoader* SpriteLoader::loader() {
    return make<SpriteLoader>();
}

Node* SpriteLoader::createNode(Node* parent, SceneFileReader* reader) {
    return Sprite::create();
}

bool SpriteLoader::onHandleProperty(Node* node, Node* parent, const std::string& name,
                                    const Json::Value& value, SceneFileReader* reader) {
    if (name == "spriteFrame") {
        auto* sprite = as<Sprite>(node, name, "sprite", reader);
        if (!sprite) return true;
        // On null the sprite keeps what it shows; frameNamed has already logged why.
        if (SpriteFrame* frame = frameNamed(value, "spriteFrame", reader)) sprite->setDisplayFrame(frame);
    } else if (name == "file") {
        auto* sprite = as<Sprite>(node, name, "sprite", reader);
        std::string file;
        if (!sprite) return true;
        if (!readString(value, file) || file.empty()) {
            reader->warn("\"file\" wants an image file name");
        } else if (Texture2D* texture = TextureCache::getInstance()->addImage(file)) {
            sprite->setTexture(texture);
            // The rect spans the whole image from its origin: a 64 by 32 texture gives (0, 0) with
            // size 64 by 32.
            sprite->setTextureRect(Rect(Vec2(0, 0), texture->getContentSize()));
        } else {
            reader->warn("\"file\": cannot load %s", file.c_str());
        }
    } else if (name == "flip") {
        auto* sprite = as<Sprite>(node, name, "sprite", reader);
        if (!sprite) return true;
        // isArray must be tested before indexing, which JsonCpp refuses on a string or an object.
        // Both entries are checked before either setter runs, so [true, 1] changes neither axis.
        if (value.isArray() && value.size() == 2 && value[0].isBool() && value[1].isBool()) {
            sprite->setFlipX(value[0].asBool());
            sprite->setFlipY(value[1].asBool());
        } else {
            reader->warn("\"flip\" wants [true|false, true|false]");
        }
    } else if (name == "blend") {
        auto* sprite = as<Sprite>(node, name, "sprite", reader);
        BlendFunc blend;
        if (!sprite) return true;
        // Both factors must resolve before the sprite is touched. ["one", "oneMinusSrcAlpha"] sets
        // GL_ONE and GL_ONE_MINUS_SRC_ALPHA; ["one", "half"] fills only the local src, logs the
        // warning and leaves the sprite's blending as it was.
        if (value.isArray() && value.size() == 2 && blendFactor(value[0], blend.src) &&
            blendFactor(value[1], blend.dst))
            sprite->setBlendFunc(blend);
        else
            reader->warn(
                "\"blend\" wants [source, destination] factor names, e.g. [\"one\", \"oneMinusSrcAlpha\"]");
    } else {
        return NodeLoader::onHandleProperty(node, parent, name, value, reader);
    }
    return true;
}

// ---- Label

LabelLoader* LabelLoader::loader() {
    return make<LabelLoader>();
}

Node* LabelLoader::createNode(Node* parent, SceneFileReader* reader) {
    return LabelTTF::create();
}

bool LabelLoader::onHandleProperty(Node* node, Node* parent, const std::string& name,
                                   const Json::Value& value, SceneFileReader* reader) {
    // Keep this table in step with the branches below. A name added here without its own branch
    // would land in the final else and be read as vAlign; a branch whose name is missing here is
    // never reached.
    static const char* const kNames[] = {"string", "fontName", "fontSize", "dimensions", "hAlign", "vAlign"};
    bool mine = false;
    for (const char* n : kNames) mine = mine || name == n;
    // For example, "blend" on a label is handled by SpriteLoader, and a name unknown there too
    // goes on to NodeLoader.
    if (!mine) return SpriteLoader::onHandleProperty(node, parent, name, value, reader);
    auto* label = as<LabelTTF>(node, name, "label", reader);
    if (!label) return true;
    std::string text;
    float a = 0, b = 0;
    if (name == "string") {
        if (readString(value, text))
            label->setString(text);
        else
            reader->warn("\"string\" wants a text");
    } else if (name == "fontName") {
        if (readString(value, text))
            label->setFontName(text);
        else
            reader->warn("\"fontName\" wants a text");
    } else if (name == "fontSize") {
        // Zero and negative sizes are refused, and the label keeps its font size.
        if (readFloat(value, a) && a > 0)
            label->setFontSize(a);
        else
            reader->warn("\"fontSize\" wants a positive number");
    } else if (name == "dimensions") {
        // Zero is allowed for either side, unlike for fontSize: [200, 0] is set, [-1, 40] only
        // logs the warning.
        if (readPair(value, a, b) && a >= 0 && b >= 0)
            label->setDimensions(Size(a, b));
        else
            reader->warn("\"dimensions\" wants [width, height]");
    } else if (name == "hAlign") {
        // The result of readString needs no check: text starts empty, and whatever is not one of
        // the three words ends in the warning.
        readString(value, text);
        if (text == "left")
            label->setHorizontalAlignment(TextHAlignment::LEFT);
        else if (text == "center")
            label->setHorizontalAlignment(TextHAlignment::CENTER);
        else if (text == "right")
            label->setHorizontalAlignment(TextHAlignment::RIGHT);
        else
            reader->warn("\"hAlign\" wants \"left\", \"center\" or \"right\"");
    } else {
        // Only vAlign is left of the names in kNames at this point.
        readString(value, text);
        if (text == "top")
            label->setVerticalAlignment(TextVAlignment::TOP);
        else if (text == "center")
            label->setVerticalAlignment(TextVAlignment::CENTER);
        else if (text == "bottom")
            label->setVerticalAlignment(TextVAlignment::BOTTOM);
        else
            reader->warn("\"vAlign\" wants \"top\", \"center\" or \"bottom\"");
    }
    return true;
}

// ---- LabelBMFont

LabelBMFontLoader* LabelBMFontLoader::loader() {
    return make<LabelBMFontLoader>();
}

Node* LabelBMFontLoader::createNode(Node* parent, SceneFileReader* reader) {
    return LabelBMFont::create();
}

bool LabelBMFontLoader::onHandleProperty(Node* node, Node* parent, const std::string& name,
                                         const Json::Value& value, SceneFileReader* reader) {
    // Other names skip SpriteLoader, so "blend" or "spriteFrame" does not reach the sprite
    // branches from here.
    if (name != "string" && name != "fntFile")
        return NodeLoader::onHandleProperty(node, parent, name, value, reader);
    auto* label = as<LabelBMFont>(node, name, "bitmap-font label", reader);
    std::string text;
    if (!label) return true;
    // The value is read once for both names. setFntFile is called only for "fntFile", and its
    // result picks the warning.
    if (!readString(value, text))
        reader->warn("\"%s\" wants a text", name.c_str());
    else if (name == "string")
        label->setString(text);
    else if (!label->setFntFile(text))
        reader->warn("\"fntFile\": cannot load %s", text.c_str());
    return true;
}

// ---- Menu

MenuLoader* MenuLoader::loader() {
    return make<MenuLoader>();
}

Node* MenuLoader::createNode(Node* parent, SceneFileReader* reader) {
    return Menu::create();
}

// ---- MenuItemImage

MenuItemImageLoader* MenuItemImageLoader::loader() {
    return make<MenuItemImageLoader>();
}

Node* MenuItemImageLoader::createNode(Node* parent, SceneFileReader* reader) {
    return MenuItemImage::create();
}

bool MenuItemImageLoader::onHandleProperty(Node* node, Node* parent, const std::string& name,
                                           const Json::Value& value, SceneFileReader* reader) {
    if (name == "normalFrame" || name == "selectedFrame" || name == "disabledFrame") {
        // The frames need a MenuItemSprite, while "enabled" below is content with any MenuItem, so
        // a subclass that creates a plainer item can still use that one.
        auto* item = as<MenuItemSprite>(node, name, "menu item with images", reader);
        if (!item) return true;
        SpriteFrame* frame = frameNamed(value, name.c_str(), reader);
        // A frame that was not found leaves the item's current image for that state in place.
        if (!frame) return true;
        if (name == "normalFrame")
            item->setNormalSpriteFrame(frame);
        else if (name == "selectedFrame")
            item->setSelectedSpriteFrame(frame);
        else
            item->setDisabledSpriteFrame(frame);
    } else if (name == "enabled") {
        auto* item = as<MenuItem>(node, name, "menu item", reader);
        bool flag = true;
        if (!item) return true;
        if (readBool(value, flag))
            item->setEnabled(flag);
        else
            reader->warn("\"enabled\" wants true or false");
    } else {
        return NodeLoader::onHandleProperty(node, parent, name, value, reader);
    }
    return true;
}

// Gives false, without logging, when the node is not a menu item.
bool MenuItemImageLoader::onHandleMenuItemSelector(Node* node, MenuHandler handler, SceneFileReader* reader) {
    auto* item = dynamic_cast<MenuItem*>(node);
    if (!item) return false;
    // The reader remembers only the target of the selector resolved last, so this has to run
    // before another selector is resolved; otherwise the handler would be paired with the wrong
    // target. An empty handler, from a name nobody knew, is passed on as it is.
    item->setTarget(reader->getSelectorTarget(), std::move(handler));
    return true;
}

// The names are what scene files refer to, so changing one breaks the files that use it. "Label"
// and "LabelTTF" get separate instances of the same loader, which keeps both spellings working.
// The loaders arrive autoreleased and outlive the next pool drain only through a reference the
// library holds.
void registerEngineSceneLoaders(NodeLoaderLibrary* library) {
    library->registerNodeLoader("LayerColor", LayerColorLoader::loader());
    library->registerNodeLoader("Sprite", SpriteLoader::loader());
    library->registerNodeLoader("Label", LabelLoader::loader());
    library->registerNodeLoader("LabelTTF", LabelLoader::loader());
    library->registerNodeLoader("LabelBMFont", LabelBMFontLoader::loader());
    library->registerNodeLoader("Menu", MenuLoader::loader());
    library->registerNodeLoader("MenuItemImage", MenuItemImageLoader::loader());
}

}  // namespace eng
