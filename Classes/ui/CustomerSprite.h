#pragma once
// A sprite that can be drawn in grey: the texture's luminance (NTSC weights) with its alpha kept.
// Greying gives the sprite a program of its own; ungreying returns it to the shared
// "ShaderPositionTextureColor" program. While grey, the node's colour and opacity do not show.

#include "engine/scene/scene.h"

class CustomerSprite : public eng::Sprite {
public:
    // An empty sprite (no texture).
    static CustomerSprite* create();
    // From the image file `name`, else from the sprite frame of that name; null if neither exists.
    static CustomerSprite* create(const char* name);
    // Null for a null frame.
    static CustomerSprite* createWithSpriteFrame(eng::SpriteFrame* frame);

    void setGray(bool grey);
    bool isGray() const { return grey_; }

    CustomerSprite() = default;

private:
    bool grey_ = false;
};

// A sprite kind that scene files name for bars; it behaves as a CustomerSprite.
class CustomerSpriteBar : public CustomerSprite {
public:
    static CustomerSpriteBar* create();

    CustomerSpriteBar() = default;
};
