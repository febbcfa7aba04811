#pragma once
// The battle's random source: a seeded linear congruential generator (multiplier 214013, increment
// 2531011, modulo 2^32, output bits 16..30), so a battle replays exactly from its seed. For seed 1
// the first outputs are 41, 18467, 6334, 26500, 19169. Game-loop thread only.

#include <cstdint>

#include "engine/base/base.h"

class CustomerRandom : public eng::Ref {
public:
    static CustomerRandom* create();
    bool init() { return true; }

    // 0 .. 32767.
    int rand_int();
    // a .. b - 1 for a < b; b (the seed untouched) when a == b.
    int rand_int(int a, int b);
    // rand_int(0, n).
    int rand_int(int n) { return rand_int(0, n); }
    // 0.0 .. 1.0, both ends included.
    float rand_float();
    // Between a and b; a (the seed untouched) when a == b.
    float rand_float(float a, float b);

    // The state; the owner sets it directly (the battle seeds it with the time in whole seconds).
    uint32_t seed = 1;

private:
    CustomerRandom() = default;
    int next15();
};
