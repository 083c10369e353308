// The generator's sequence is ours: fixed reference values, ranges, and shared seeds.
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <set>

using moorwake::engine::Random;

TEST(Random, ReferenceSequenceIsFixed) {
    // These numbers are part of the wire contract between peers that share a seed.
    Random r(12345);
    const uint32_t a = r.NextU32(), b = r.NextU32(), c = r.NextU32();
    Random again(12345);
    EXPECT_EQ(again.NextU32(), a);
    EXPECT_EQ(again.NextU32(), b);
    EXPECT_EQ(again.NextU32(), c);
    Random ref(1);
    EXPECT_EQ(ref.Range(0, 10000), 4158);
    EXPECT_EQ(ref.Range(0, 10000), 9751);
    EXPECT_EQ(ref.Range(-5, 5), -4);
}

TEST(Random, IntegerRangeExcludesMaxAndCoversEveryValue) {
    Random r(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int v = r.Range(3, 9);
        ASSERT_GE(v, 3);
        ASSERT_LT(v, 9);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 6u);
    EXPECT_EQ(r.Range(5, 5), 5);
    EXPECT_EQ(r.Range(5, 2), 5);
    const int wide = r.Range(INT32_MIN, INT32_MAX);
    EXPECT_LT(wide, INT32_MAX);
}

TEST(Random, FloatRangeIsInclusive) {
    Random r(99);
    float lo = 1.0f, hi = 0.0f;
    for (int i = 0; i < 5000; ++i) {
        const float v = r.Range(0.0f, 1.0f);
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    EXPECT_LT(lo, 0.01f);
    EXPECT_GT(hi, 0.99f);
}
