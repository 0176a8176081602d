/*
 * Tests the scale conversions: level to bargraph segment count, dB and level to graph y, and graph
 * y back to dB. Graph y runs from 100 at 0 dB down to 2865 at -70 dB. That is 2765 units over 70
 * dB, or 39.5 per dB, with both ends clamped.
 */
#include "settings/scales.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// The boundary values at x.01 and x on each side show which side of each threshold a level falls
// on.
TEST(Scales, LevelToBargraphSegment)
{
    const struct {
        double level;
        int segments;
    } cases[] = {
        {-86.3, 42}, {-66.01, 42}, {-66, 41},  {-63.01, 41}, {-63, 40}, {-60.01, 40}, {-60, 39},
        {-57, 39},   {-54.01, 39}, {-54, 38},  {-51.01, 38}, {-51, 37}, {-33, 31},    {-30.01, 31},
        {-30, 30},   {-28.01, 30}, {-28, 29},  {-20, 25},    {-18.01, 25}, {-18, 24}, {-17.01, 24},
        {-0.5, 7},   {0, 6},       {2, 4},     {2.99, 4},    {3, 3},    {3.49, 3},    {3.5, 0},
        {4.0, 0},    {100, 0},     {-std::numeric_limits<double>::infinity(), 42},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LevelToBargraphSegment(c.level), c.segments) << c.level;
    // The top three segments light together: 1 and 2 never occur.
    for (int tenth = -900; tenth <= 100; ++tenth) {
        const double level = tenth / 10.0;
        const int16_t n = LevelToBargraphSegment(level);
        ASSERT_TRUE(n != 1 && n != 2) << level;
        ASSERT_TRUE(n >= 0 && n <= 42) << level;
    }
}

// y = 100 + 39.5 × -dB, rounded with halves to the even neighbour: -1 dB gives 139.5 → 140, and -3
// dB gives 218.5 → 218.
TEST(Scales, DbToGraphY)
{
    const struct {
        float dB;
        int y;
    } cases[] = {
        {0, 100},     {-10, 495},   {-70, 2865}, {-80, 2865}, {5, 100},    {9999, 100},
        // odd whole dB fall half-way: halves go to the even neighbour
        {-1, 140},    {-3, 218},    {-5, 298},   {-7, 376},   {-69, 2826},
        {-0.01f, 100}, {-69.99f, 2865},
        // far below the scale lands on the bottom line, not the top
        {-1000, 2865}, {-9999, 2865}, {-std::numeric_limits<float>::infinity(), 2865},
        {std::numeric_limits<float>::infinity(), 100},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DbToGraphY(c.dB), c.y) << c.dB;
    // NaN matches no clamp and lands on the top line.
    EXPECT_EQ(DbToGraphY(std::numeric_limits<float>::quiet_NaN()), 100);
}

// Levels map linearly from 23 (y 2865) to 208 (y 100). Level 192 gives 100 + 16 × 2765 / 185 =
// 339.1 → 339. Levels outside the range clamp to the nearest end.
TEST(Scales, LevelToGraphY)
{
    const struct {
        int16_t level;
        int y;
    } cases[] = {
        {208, 100}, {192, 339}, {100, 1714}, {0, 2865},   {255, 100},
        {207, 115}, {23, 2865}, {24, 2850},  {-32768, 2865}, {32767, 100},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LevelToGraphY(c.level), c.y) << c.level;
}

TEST(Scales, GraphYToDb)
{
    EXPECT_EQ(GraphYToDb(100), 0.0f);
    EXPECT_FLOAT_EQ(GraphYToDb(2865), -70.0f);
    EXPECT_FLOAT_EQ(GraphYToDb(495), -10.0f);
    // The inverse is not clamped: y 3000 gives -(2900 × 70 / 2765) ≈ -73.4 dB, and y below 100
    // gives positive dB.
    EXPECT_NEAR(GraphYToDb(3000), -73.4, 0.05); // not limited
    EXPECT_NEAR(GraphYToDb(0), 70.0 / 2765 * 100, 1e-5);
    EXPECT_NEAR(GraphYToDb(-32768), 32868 * 70.0 / 2765, 1e-2);
}

TEST(Scales, EveryGraphYSurvivesTheRoundTrip)
{
    // Every whole y on the scale comes back unchanged, so rounding in DbToGraphY exactly undoes
    // GraphYToDb.
    for (int y = 100; y <= 2865; ++y) {
        const int16_t y16 = static_cast<int16_t>(y);
        const float dB = GraphYToDb(y16);
        ASSERT_EQ(DbToGraphY(dB), y) << "dB " << dB;
    }
}

} // namespace
