#include "game/CustomerRandom.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// A fresh source for one test; the pool that holds it is drained at the end, as a frame would.
struct Random {
    CustomerRandom* r = CustomerRandom::create();
    ~Random() { eng::AutoreleasePool::getInstance()->drain(); }
    CustomerRandom* operator->() const { return r; }
};

}  // namespace

TEST(CustomerRandom, FirstOutputsForSeedOne) {
    Random r;
    EXPECT_EQ(r->seed, 1u);
    for (int expected : {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464})
        EXPECT_EQ(r->rand_int(), expected);
}

TEST(CustomerRandom, RangesFollowTheCRemainder) {
    Random r;
    EXPECT_EQ(r->rand_int(2, 23), 22) << "41 % 21 = 20";
    r->seed = 1;
    EXPECT_EQ(r->rand_int(10), 1) << "41 % 10";
    r->seed = 1;
    EXPECT_EQ(r->rand_int(-5, 5), -4) << "-5 + 41 % 10";
    r->seed = 1;
    EXPECT_EQ(r->rand_int(5, 1), 6) << "a > b: 5 + 41 % -4";
    r->seed = 1;
    EXPECT_EQ(r->rand_int(INT_MIN, INT_MAX), INT_MIN + 41) << "no overflow at the extremes";
}

TEST(CustomerRandom, EqualBoundsReturnWithoutAdvancing) {
    Random a, b;
    EXPECT_EQ(a->rand_int(5, 5), 5);
    EXPECT_FLOAT_EQ(a->rand_float(2.5f, 2.5f), 2.5f);
    EXPECT_EQ(a->seed, 1u);
    EXPECT_EQ(a->rand_int(), b->rand_int());
}

TEST(CustomerRandom, FloatsCoverBothEnds) {
    Random r;
    r->seed = 1;
    EXPECT_FLOAT_EQ(r->rand_float(), 41 / 32767.0f);
    r->seed = 1;
    EXPECT_FLOAT_EQ(r->rand_float(10.0f, 20.0f), 10.0f + 41 / 32767.0f * 10.0f);

    // Find seeds whose next value is 0 and 32767: the step is a bijection of the seed, so search
    // the high bits of the next state directly and step back.
    const uint32_t inverse = 0xB9B33155u;  // 214013 * inverse = 1 (mod 2^32)
    ASSERT_EQ(214013u * inverse, 1u);
    for (uint32_t bits : {0x0000u, 0x7FFFu}) {
        uint32_t next = bits << 16;
        r->seed = (next - 2531011u) * inverse;
        const float f = r->rand_float();
        EXPECT_EQ(f, bits ? 1.0f : 0.0f);
    }
}

TEST(CustomerRandom, SameSeedSameStream) {
    Random a, b;
    a->seed = b->seed = 1766500000u;
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(a->rand_int(0, 7), b->rand_int(0, 7));
    for (int i = 0; i < 1000; ++i) {
        int v = a->rand_int(3, 9);
        ASSERT_GE(v, 3);
        ASSERT_LT(v, 9);
    }
}
