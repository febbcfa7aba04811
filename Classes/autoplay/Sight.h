#pragma once
// What the game shows after a frame, as the autoplayer sees it: the screens open in the window and
// dialog containers (bottom to top) with their buttons and where they are, whether a battle runs,
// the monsters on its object layer with the shape icons near them, the item bar, and whether the
// game is frozen behind a platform dialog. Everything is read from the node tree of the running
// scene; positions are GL design coordinates. Valid until the next frame.

#include <string>
#include <vector>

#include "engine/base/base.h"
#include "engine/scene/scene.h"

namespace autoplay {

struct Button {
    int tag = 0;
    eng::Vec2 at;
};

struct Screen {
    // The screen's class ("HomeView", "PauseView", ...).
    std::string name;
    eng::Node* node = nullptr;
    std::vector<Button> buttons;
    bool inDialogLayer = false;

    const Button* button(int tag) const;
    // The centre of the descendant reached by following child tags from the screen, if it shows.
    bool tagPath(const std::vector<int>& tags, eng::Vec2& at) const;
};

struct Monster {
    eng::Node* node = nullptr;
    eng::Vec2 at;
    // Shape kinds of the icons it carries, left to right.
    std::vector<int> shapes;
};

struct Sight {
    std::vector<Screen> screens;
    // The director is paused with no screen asking for it: a platform dialog is up.
    bool frozen = false;
    bool battle = false;
    std::vector<Monster> monsters;
    // Item-bar slots by item kind (1-3) and where they are; the battle's buttons (pause).
    std::vector<Button> itemSlots;
    std::vector<Button> battleButtons;
    // Missiles and effects in flight (children of the battle's effect layer and its batches).
    int effectNodes = 0;

    const Screen* top() const { return screens.empty() ? nullptr : &screens.back(); }
    const Screen* find(const std::string& name) const;
};

// Reads the running scene.
Sight look();
// The shape kind an icon sprite shows (2-22), or 0.
int shapeOf(eng::Sprite* sprite);

}  // namespace autoplay
