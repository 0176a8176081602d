/*
 * Checks core::Table and Table2, fixed arrays indexed over the bounds given as template arguments
 * instead of from zero. Both the call and [] forms check those bounds. Entries start at zero, and
 * storage runs with the last index varying fastest.
 */
#include "core/tables.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

TEST(Tables, IndexesAreUsedAsWritten)
{
    core::Table<int16_t, 1, 4> perStage;
    for (int s = 1; s <= 4; ++s)
        perStage(s) = static_cast<int16_t>(10 * s);
    EXPECT_EQ(perStage(1), 10);
    EXPECT_EQ(perStage[4], 40);
    EXPECT_EQ(*perStage.begin(), 10);

    // Two rows of 129 entries, so (1, 128) is element 128 from begin and (2, 0) is element 129.
    core::Table2<float, 1, 2, 0, 128> curve;
    curve(2, 0) = -1.0f;
    curve(1, 128) = -2.0f;
    EXPECT_EQ(curve(2, 0), -1.0f);
    EXPECT_EQ(curve(1, 128), -2.0f);
    // The second index runs fastest.
    EXPECT_EQ(*(curve.begin() + 128), -2.0f);
    EXPECT_EQ(*(curve.begin() + 129), -1.0f);
}

TEST(Tables, StartAtZero)
{
    const core::Table2<int16_t, 1, 10, 0, 19> gains;
    for (int16_t g : gains)
        EXPECT_EQ(g, 0);
}

TEST(Tables, AnIndexOutsideTheBoundsIsASubscriptError)
{
    core::Table<int16_t, 1, 4> perStage;
    core::Table2<int16_t, 1, 4, 0, 19> bands;
    // Just outside each end, and both 16-bit extremes, must throw SubscriptError.
    const long outside[] = {0, 5, -1, 32767, -32768};
    for (long i : outside) {
        SCOPED_TRACE(i);
        EXPECT_THROW(perStage(i), core::SubscriptError);
        EXPECT_THROW(perStage[i], core::SubscriptError);
        EXPECT_THROW(bands(i, 0), core::SubscriptError);
    }
    EXPECT_THROW(bands(1, 20), core::SubscriptError);
    EXPECT_THROW(bands(1, -1), core::SubscriptError);
    EXPECT_NO_THROW(bands(4, 19));
}

} // namespace
