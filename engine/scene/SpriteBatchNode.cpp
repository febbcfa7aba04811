/*
 * Groups sprites of one texture under a node and gives them a common blend function, so that
 * neighbours can share a draw call. The node submits no quads itself here: it loads or takes the
 * texture, picks the blend from its kind of alpha, and adjusts sprites as they are added.
 */
#include "engine/scene/SpriteBatchNode.h"

#include "engine/base/Log.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"

namespace eng {

SpriteBatchNode* SpriteBatchNode::create(const std::string& file, int capacity) {
    Texture2D* texture = TextureCache::getInstance()->addImage(file);
    if (!texture) {
        log("SPRITEBATCH: %s: no texture", file.c_str());
        return nullptr;
    }
    return createWithTexture(texture, capacity);
}

SpriteBatchNode* SpriteBatchNode::createWithTexture(Texture2D* texture, int capacity) {
    return createWith(new SpriteBatchNode(),
                      [&](SpriteBatchNode* batch) { return batch->initWithTexture(texture, capacity); });
}

bool SpriteBatchNode::initWithTexture(Texture2D* texture, int capacity) {
    if (!texture || !Node::init()) return false;
    texture_ = texture;
    // Zero or a negative capacity falls back to the default. The number only reserves space for
    // children; addChild does not enforce it.
    capacity_ = capacity > 0 ? capacity : DEFAULT_CAPACITY;
    blend_ = texture->hasPremultipliedAlpha() ? BlendFunc::ALPHA_PREMULTIPLIED
                                              : BlendFunc::ALPHA_NON_PREMULTIPLIED;
    children_.reserve(static_cast<size_t>(capacity_));
    return true;
}

void SpriteBatchNode::addChild(Node* child, int localZOrder, int tag) {
    if (auto* sprite = dynamic_cast<Sprite*>(child)) {
        if (sprite->getTexture() && sprite->getTexture() != texture_.get())
            log("SPRITEBATCH: a child of another texture breaks the batch");
        // Replaces whatever blend the sprite had. Other kinds of node fail the cast and are added
        // unchanged.
        sprite->setBlendFunc(blend_);
    }
    Node::addChild(child, localZOrder, tag);
}

}  // namespace eng
