#pragma once
// A parent for sprites of one texture. Its children follow each other in the drawing order with
// the same texture, program and blend function, so the renderer sends them in one draw call
// (any sprite of the same texture batches this way; the node makes it a rule). Children of
// another texture are drawn, but break the batch and are logged.

#include <string>

#include "engine/render/RenderTypes.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"

namespace eng {

class SpriteBatchNode : public Node {
public:
    static constexpr int DEFAULT_CAPACITY = 29;

    // Null (logged) when the image does not load.
    static SpriteBatchNode* create(const std::string& file, int capacity = DEFAULT_CAPACITY);
    static SpriteBatchNode* createWithTexture(Texture2D* texture, int capacity = DEFAULT_CAPACITY);

    bool initWithTexture(Texture2D* texture, int capacity);
    using Node::addChild;
    void addChild(Node* child, int localZOrder, int tag) override;

    Texture2D* getTexture() const { return texture_.get(); }
    void setTexture(Texture2D* texture) { texture_ = texture; }
    const BlendFunc& getBlendFunc() const { return blend_; }
    // Given to every sprite added from now on.
    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    int getCapacity() const { return capacity_; }

private:
    SpriteBatchNode() = default;

    RefPtr<Texture2D> texture_;
    BlendFunc blend_ = BlendFunc::ALPHA_PREMULTIPLIED;
    int capacity_ = DEFAULT_CAPACITY;
};

}  // namespace eng
