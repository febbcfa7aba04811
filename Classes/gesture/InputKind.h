#pragma once
// The kinds of player input. The numbers are stable: they travel through callbacks as plain
// integers, and a monster's shape icon is the sprite frame "%d.png" of its shape's number.

#include <cstdint>

enum E_INPUT_KIND : int32_t {
    INPUT_KIND_CLICK = 0,
    INPUT_KIND_DOUBLE_CLICK = 1,
    INPUT_KIND_UP_TO_DOWN_LINE = 2,
    INPUT_KIND_LEFT_TO_RIGHT_LINE = 3,
    INPUT_KIND_DOWN = 4,
    INPUT_KIND_UP = 5,
    INPUT_KIND_C = 6,
    INPUT_KIND_Z = 7,
    INPUT_KIND_G = 8,
    INPUT_KIND_N = 9,
    INPUT_KIND_M = 10,
    INPUT_KIND_W = 11,
    INPUT_KIND_3V = 12,
    INPUT_KIND_PIGTAIL = 13,
    INPUT_KIND_D_DIGIT = 14,
    INPUT_KIND_2_DIG = 15,
    INPUT_KIND_16 = 16,
    INPUT_KIND_17 = 17,
    INPUT_KIND_18 = 18,
    INPUT_KIND_19 = 19,
    INPUT_KIND_20 = 20,
    INPUT_KIND_21 = 21,
    INPUT_KIND_3P = 22,
    INPUT_KIND_UNKNOWN = 23,
};

// The shapes the recogniser can name: INPUT_KIND_UP_TO_DOWN_LINE .. INPUT_KIND_3P.
constexpr int kFirstShapeKind = INPUT_KIND_UP_TO_DOWN_LINE;
constexpr int kLastShapeKind = INPUT_KIND_3P;
constexpr int kShapeKindCount = kLastShapeKind - kFirstShapeKind + 1;
