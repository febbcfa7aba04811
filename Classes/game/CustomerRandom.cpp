#include "game/CustomerRandom.h"

CustomerRandom* CustomerRandom::create() {
    auto* r = new CustomerRandom();
    if (!r->init()) {
        delete r;
        return nullptr;
    }
    r->autorelease();
    return r;
}

int CustomerRandom::next15() {
    seed = seed * 214013u + 2531011u;
    return int((seed >> 16) & 0x7FFF);
}

int CustomerRandom::rand_int() {
    return next15();
}

int CustomerRandom::rand_int(int a, int b) {
    if (a == b) return b;
    // C remainder: the sign follows the (non-negative) dividend. Wide and unsigned arithmetic keep
    // extreme bounds free of overflow; the result wraps like the 32-bit original.
    int64_t span = int64_t(b) - int64_t(a);
    int64_t offset = int64_t(next15()) % span;
    return int(uint32_t(a) + uint32_t(offset));
}

float CustomerRandom::rand_float() {
    return float(next15()) / 32767.0f;
}

float CustomerRandom::rand_float(float a, float b) {
    if (a == b) return a;
    return a + rand_float() * (b - a);
}
