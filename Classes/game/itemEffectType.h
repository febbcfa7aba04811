#pragma once
// The item kinds, which are also the kinds of their effects on the battlefield. The numbers are
// stable: they number the item-bar slots (tag kind + 10), the saved item counts, the item purchase
// and a monster's hold timers.

enum itemEffectType : int {
    ITEM_EFFECT_NONE = 0,
    // Pulls up to three monsters into it and holds them.
    ITEM_EFFECT_BLACK_HOLE = 1,
    // Holds every monster in a band across the screen and strikes it every half second.
    ITEM_EFFECT_LIGHTNING = 2,
    // Kills every living monster on screen at once.
    ITEM_EFFECT_BOMB = 3,
};

// 1 .. 3.
inline bool isItemEffectType(int kind) {
    return kind >= ITEM_EFFECT_BLACK_HOLE && kind <= ITEM_EFFECT_BOMB;
}
