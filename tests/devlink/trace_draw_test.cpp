// Trace drawing against a surface that records every call: graph units, which
// arrays change, the erase-then-draw order, and the coefficient peak search.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "recording_surface.h"
#include "trace_fixtures.h"
#include "velqlib32.h"

namespace {

// Points on the coefficient graph. CoefDisplay puts them at x = 5, 7, … 1029, which the call-order
// test expects in its moveTo and lineTo calls.
constexpr int kCoefPoints = 513;
// Length of the coefficient array handed to DrawCoefs. NeverReadsPastTheLastElement holds the
// library to this bound.
constexpr int kCoefficients = 8193;

// Owns the three arrays DrawCoefs takes: coefficients are read, x is read as screen columns, and y
// is both read as the frame to erase and overwritten with the new graph units.
struct CoefDisplay {
    std::vector<int32_t> coefficients = std::vector<int32_t>(kCoefficients, 0);
    std::vector<int16_t> y = std::vector<int16_t>(kCoefPoints, 0);
    std::vector<int16_t> x = std::vector<int16_t>(kCoefPoints, 0);

    CoefDisplay()
    {
        for (int i = 0; i < kCoefPoints; ++i)
            x[i] = static_cast<int16_t>(5 + 2 * i);
    }

    // Argument order to DrawCoefs is scale, gain, step, start. Scale and gain default to 1 so most
    // cases vary only step and start, and each call must return 0.
    void draw(uint32_t dc, double step, uint16_t start, double scale = 1.0, double gain = 1.0)
    {
        EXPECT_EQ(DrawCoefs(dc, scale, gain, step, start, coefficients.data(), y.data(), x.data()), 0);
    }
};

TEST(SpectrumDraw, LevelBytesBecomeGraphUnitsPinnedToTheGraph)
{
    struct Case {
        uint8_t level;
        int units;
    };
    // Levels from 192 up pin to 100 graph units and levels from 7 down pin to 2865. In between,
    // each level lower adds about 15 units, truncated: 191 gives 114, 100 gives 1475 and 8 gives
    // 2850.
    const Case cases[] = {{192, 100}, {191, 114},  {100, 1475}, {8, 2850}, {7, 2865},
                          {0, 2865},  {193, 100}, {199, 100},   {255, 100}};
    RecordingSurface surface;
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.level));
        SpectrumDisplay display;
        std::fill(display.blueFrame.begin(), display.blueFrame.end(), c.level);
        // Selection 0 draws only the blue trace, so only blueY is checked.
        display.draw(surface.deviceContext(), 0);
        for (int i = 0; i < kSpectrumPoints; ++i)
            ASSERT_EQ(display.blueY[i], c.units) << "point " << i;
    }
}

TEST(SpectrumDraw, ScaleAppliesToTheGraphUnitsAndTruncates)
{
    struct Case {
        double scale;
        uint8_t level;
        int y;
    };
    // Scale multiplies the graph units after pinning, then truncates: 0.5 × 114 = 57, 0.3 × 2865 =
    // 859.5 gives 859, and 2.0 × 2865 = 5730 goes past the pinned top.
    const Case cases[] = {{0.5, 192, 50}, {0.5, 191, 57}, {0.3, 7, 859}, {2.0, 0, 5730}};
    RecordingSurface surface;
    for (const auto& c : cases) {
        SpectrumDisplay display;
        std::fill(display.blueFrame.begin(), display.blueFrame.end(), c.level);
        display.draw(surface.deviceContext(), 0, c.scale);
        EXPECT_EQ(display.blueY[500], c.y) << c.scale << " " << int(c.level);
    }
}

TEST(SpectrumDraw, PointZeroTakesTheLevelOfByteOne)
{
    RecordingSurface surface;
    SpectrumDisplay display;
    display.blueFrame[0] = 0;
    display.blueFrame[1] = 192;
    display.blueFrame[2] = 7;
    display.blueFrame[919] = 8;
    display.blueFrame[920] = 0;
    // Byte 0 is 0, which would give 2865, yet point 0 shows 100 like point 1. Byte 920 does not
    // reach point 919, which still reads byte 919's level 8.
    display.draw(surface.deviceContext(), 0);
    EXPECT_EQ(display.blueY[0], 100);
    EXPECT_EQ(display.blueY[1], 100);
    EXPECT_EQ(display.blueY[2], 2865);
    EXPECT_EQ(display.blueY[919], 2850);
}

TEST(SpectrumDraw, TraceSelectionChoosesTheTracesAndTheirPens)
{
    struct Case {
        int16_t selection;
        bool blue;
        bool yellow;
    };
    // Selection 1 draws yellow only, 2 draws both, and 0, 3 and -1 draw blue only. An undrawn
    // trace's y array stays at zero.
    const Case cases[] = {{0, true, false}, {1, false, true}, {2, true, true}, {3, true, false}, {-1, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.selection);
        RecordingSurface surface;
        SpectrumDisplay display;
        std::fill(display.blueFrame.begin(), display.blueFrame.end(), 100);
        std::fill(display.yellowFrame.begin(), display.yellowFrame.end(), 50);
        display.draw(surface.deviceContext(), c.selection);
        // On this graph, blue level 100 gives 1475 and yellow level 50 gives 2222.
        EXPECT_EQ(display.blueY[300], c.blue ? 1475 : 0);
        EXPECT_EQ(display.yellowY[300], c.yellow ? 2222 : 0);
        // 919 segments per trace drawn, and as many erased.
        EXPECT_EQ(surface.segmentsIn(kCyan).size(), c.blue ? 919u : 0u);
        EXPECT_EQ(surface.segmentsIn(kYellow).size(), c.yellow ? 919u : 0u);
        // Each drawn trace is first erased segment by segment in black, so black segments number
        // 919 per drawn trace.
        EXPECT_EQ(surface.segmentsIn(kBlack).size(), 919u * (c.blue + c.yellow));
        for (const auto& segment : surface.segmentsIn(kCyan))
            ASSERT_EQ(segment.to.y, 1475);
        for (const auto& segment : surface.segmentsIn(kYellow))
            ASSERT_EQ(segment.to.y, 2222);
        // Three pens made, the former pen back, all three deleted.
        EXPECT_EQ(surface.selectedPen(), RecordingSurface::kDefaultPen);
        EXPECT_EQ(surface.livePens(), 0u);
    }
}

TEST(SpectrumDraw, BothTracesRunInLockStepYellowFirst)
{
    RecordingSurface surface;
    SpectrumDisplay display;
    for (int i = 0; i < kSpectrumPoints; ++i) {
        // Preset y values stand for what the previous frame left on the screen, so erase calls can
        // be told from draw calls by their y.
        display.yellowY[i] = static_cast<int16_t>(1000 + i); // what is on the screen
        display.blueY[i] = static_cast<int16_t>(2000 + i);
    }
    display.yellowFrame[1] = 191; // 114
    display.yellowFrame[2] = 190; // 129
    display.blueFrame[1] = 8;     // 2850
    display.blueFrame[2] = 7;     // 2865
    display.draw(surface.deviceContext(), 2);

    using C = SurfaceCall;
    // Pens are created black, yellow, cyan as 100, 101, 102, and the first select keeps the former
    // pen to restore at the end. Each step then advances two points, with x 10, 11, 12 for points
    // 0 to 2.
    const auto& calls = surface.calls();
    const std::vector<SurfaceCall> opening = {
        {C::CreatePen, 100, 0, 0, kBlack},
        {C::CreatePen, 101, 0, 0, kYellow},
        {C::CreatePen, 102, 0, 0, kCyan},
        {C::SelectPen, 100},
        // step r = 2: erase yellow's old segments 0-1-2, then blue's
        {C::SelectPen, 100},
        {C::MoveTo, 0, 10, 1000},
        {C::LineTo, 0, 11, 1001},
        {C::LineTo, 0, 12, 1002},
        {C::SelectPen, 100},
        {C::MoveTo, 0, 10, 2000},
        {C::LineTo, 0, 11, 2001},
        {C::LineTo, 0, 12, 2002},
        // draw yellow's new segments, then blue's; point 2 at the new level
        {C::SelectPen, 101},
        {C::MoveTo, 0, 10, 114},
        {C::LineTo, 0, 11, 114},
        {C::LineTo, 0, 12, 129},
        {C::SelectPen, 102},
        {C::MoveTo, 0, 10, 2850},
        {C::LineTo, 0, 11, 2850},
        {C::LineTo, 0, 12, 2865},
        // step r = 4 erases from point 2's old value: it was kept until now
        {C::SelectPen, 100},
        {C::MoveTo, 0, 12, 1002},
    };
    ASSERT_GE(calls.size(), opening.size());
    // Only the opening is compared call by call; the middle repeats the same pattern.
    EXPECT_EQ(std::vector<SurfaceCall>(calls.begin(), calls.begin() + static_cast<long>(opening.size())), opening);

    // The last step handles only points 918 to 919 (x 928 to 929), one segment per trace. The
    // default pen is then reselected and the three pens deleted in creation order.
    const std::vector<SurfaceCall> closing = {
        {C::SelectPen, 100},
        {C::MoveTo, 0, 928, 1918},
        {C::LineTo, 0, 929, 1919},
        {C::SelectPen, 100},
        {C::MoveTo, 0, 928, 2918},
        {C::LineTo, 0, 929, 2919},
        {C::SelectPen, 101},
        {C::MoveTo, 0, 928, 100},
        {C::LineTo, 0, 929, 100},
        {C::SelectPen, 102},
        {C::MoveTo, 0, 928, 100},
        {C::LineTo, 0, 929, 100},
        {C::SelectPen, RecordingSurface::kDefaultPen},
        {C::DeletePen, 100},
        {C::DeletePen, 101},
        {C::DeletePen, 102},
    };
    // The total is 4 opening calls, 459 steps of 16 covering 918 segments, a last step of 12 for
    // segment 918-919, and 4 closing calls.
    EXPECT_EQ(std::vector<SurfaceCall>(calls.end() - static_cast<long>(closing.size()), calls.end()), closing);
    // Per step: two traces x (select + move + two lines) to erase and to draw.
    EXPECT_EQ(calls.size(), 4u + 459u * 16u + 12u + 4u);
}

// What one call draws, the next call erases: the same segments, in the same
// direction, so that overdrawing in black takes exactly the old pixels away.
TEST(SpectrumDraw, NextFrameErasesExactlyWhatThisFrameDrew)
{
    RecordingSurface surface;
    SpectrumDisplay display;
    // Two different patterns for the two frames make the second frame's new segments differ from
    // the first's, so the erase can only match if it uses the stored y values.
    for (int i = 0; i < 1104; ++i) {
        display.blueFrame[i] = static_cast<uint8_t>((i * 37) % 256);
        display.yellowFrame[i] = static_cast<uint8_t>((i * 11 + 50) % 256);
    }
    display.draw(surface.deviceContext(), 2, 0.7);
    auto drawnYellow = surface.segmentsIn(kYellow);
    auto drawnBlue = surface.segmentsIn(kCyan);

    surface.clear();
    for (int i = 0; i < 1104; ++i) {
        display.blueFrame[i] = static_cast<uint8_t>((i * 13) % 256);
        display.yellowFrame[i] = static_cast<uint8_t>(255 - i % 256);
    }
    display.draw(surface.deviceContext(), 2, 0.7);
    const auto erased = surface.segmentsIn(kBlack);
    // Erases alternate: yellow's two segments, blue's two, ... then the closing ones.
    std::vector<Segment> erasedYellow;
    std::vector<Segment> erasedBlue;
    // Each full step erases two yellow segments then two blue; the last step erases one of each,
    // the final two entries. The loop stops before those two, and recolouring lets the erase
    // segments compare equal to what was drawn.
    for (size_t i = 0; i + 1 < erased.size() - 2; i += 4) {
        erasedYellow.insert(erasedYellow.end(), {erased[i], erased[i + 1]});
        erasedBlue.insert(erasedBlue.end(), {erased[i + 2], erased[i + 3]});
    }
    erasedYellow.push_back(erased[erased.size() - 2]);
    erasedBlue.push_back(erased.back());
    for (auto& segment : erasedYellow)
        segment.colour = kYellow;
    for (auto& segment : erasedBlue)
        segment.colour = kCyan;
    EXPECT_EQ(erasedYellow, drawnYellow);
    EXPECT_EQ(erasedBlue, drawnBlue);
}

TEST(SpectrumDraw, FirstCallAfterZeroedArraysErasesAlongTheTop)
{
    RecordingSurface surface;
    SpectrumDisplay display;
    // A fresh display's y arrays are zero, so the first erase traces y 0.
    display.draw(surface.deviceContext(), 0);
    const auto erased = surface.segmentsIn(kBlack);
    ASSERT_EQ(erased.size(), 919u);
    for (const auto& segment : erased) {
        ASSERT_EQ(segment.from.y, 0);
        ASSERT_EQ(segment.to.y, 0);
    }
    EXPECT_EQ(surface.segmentsIn(kCyan).size(), 919u);
}

TEST(SpectrumDraw, CoordinatesAreReadAsUnsigned)
{
    RecordingSurface surface;
    SpectrumDisplay display;
    display.x[0] = -1; // 65535
    display.blueY[1] = -2; // 65534 on the screen
    // The int16_t arrays are taken as uint16_t: x -1 becomes 65535 and y -2 becomes 65534, never a
    // negative screen coordinate. The first erase segment runs from point 0 to point 1 at x 11.
    display.draw(surface.deviceContext(), 0);
    const auto erased = surface.segmentsIn(kBlack);
    EXPECT_EQ(erased[0].from, (Point{65535, 0}));
    EXPECT_EQ(erased[0].to, (Point{11, 65534}));
}

TEST(SpectrumDraw, UnknownDeviceContextDrawsNothingButKeepsTheArraysCurrent)
{
    RecordingSurface surface;
    uint32_t released = 0;
    {
        RecordingSurface gone;
        // A handle that was valid until the inner surface released it.
        released = gone.deviceContext();
    }
    // Tried handles are 0, a released one and one never handed out. Each still fills both y
    // arrays, yet no surface is drawn on, so the live surface sees no call.
    for (const uint32_t dc : {0u, released, 0xFFFFFFFFu}) {
        SpectrumDisplay display;
        display.draw(dc, 2);
        EXPECT_EQ(display.blueY[10], 100);
        EXPECT_EQ(display.yellowY[10], 100);
    }
    EXPECT_TRUE(surface.calls().empty());
}

TEST(CoefDraw, SamplesBecomeGraphUnitsPinnedToTheGraph)
{
    struct Case {
        int32_t sample;
        double gain;
        int units;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Sample 0 maps to 1263 and each 65536 moves 9 units, up for positive and down for negative.
    // Results pin to 120 and 2415. Gain multiplies first: 65536 × 10 gives 1263 − 90 = 1173, and
    // −65536 × 200 would give 2463, pinned to 2415. Truncation gives −7281 × 9 / 65536 ≈ −0.9999 →
    // 0, hence 1263, and a NaN gain gives 120.
    const Case cases[] = {{0, 1.0, 1263},        {8388608, 1.0, 120},   {-8388608, 1.0, 2415}, {8388607, 1.0, 120},
                          {65536, 1.0, 1254},    {-65536, 1.0, 1272},   {65536, 10.0, 1173},   {-65536, 100.0, 2163},
                          {-65536, 200.0, 2415}, {1000000, nan, 120},   {-7281, 1.0, 1263}};
    RecordingSurface surface;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sample << " x " << c.gain);
        CoefDisplay display;
        std::fill(display.coefficients.begin(), display.coefficients.end(), c.sample);
        display.draw(surface.deviceContext(), 1.0, 0, 1.0, c.gain);
        for (int i = 0; i < kCoefPoints; ++i)
            ASSERT_EQ(display.y[i], c.units) << "point " << i;
    }
}

// Coefficients as multiples of 65536 land on whole graph units (9 per
// multiple), so each plot point's y tells which coefficient it shows.
int32_t tagged(int tag)
{
    // With 9 units per 65536, tag t plots at exactly 1263 − 9t.
    return tag * 65536;
}

// A tag for every index, distinct over any 200 neighbours.
int tagOf(int index)
{
    // Values run from −100 to 99 and repeat every 200 indices. Their y values, 363 to 2163, stay
    // inside the 120 to 2415 graph, so no tag is pinned.
    return index % 200 - 100;
}

void tagEveryElement(CoefDisplay& display)
{
    for (int i = 0; i < kCoefficients; ++i)
        display.coefficients[i] = tagged(tagOf(i));
}

// Draws on a throwaway surface and turns each y back into the tag it shows with (1263 − y) / 9.
std::vector<int> shownTags(CoefDisplay& display, double step, uint16_t start)
{
    RecordingSurface surface;
    display.draw(surface.deviceContext(), step, start);
    std::vector<int> shown;
    for (const int16_t y : display.y)
        shown.push_back((1263 - y) / 9);
    return shown;
}

TEST(CoefDraw, StepAboveOneShowsTheLargestMagnitudeOfEachSpan)
{
    CoefDisplay display;
    const uint16_t d = 100;
    display.coefficients[d] = tagged(9);
    display.coefficients[d + 1] = tagged(-60); // in point 0's span, but point 0 is always C[d]
    display.coefficients[d + 2] = tagged(3);   // point 1: d+2, d+3, d+4
    display.coefficients[d + 3] = tagged(-8);
    display.coefficients[d + 4] = tagged(7);
    display.coefficients[d + 5] = tagged(5);   // point 2: d+5, d+6 (+5 before -5)
    display.coefficients[d + 6] = tagged(-5);
    display.coefficients[d + 7] = tagged(-5);  // point 3: d+7, d+8, d+9 (-5 before +5)
    display.coefficients[d + 9] = tagged(5);
    display.coefficients[d + 1277] = tagged(50); // point 511: d+1277, d+1278, d+1279
    display.coefficients[d + 1280] = tagged(4);  // point 512 alone
    display.coefficients[d + 1281] = tagged(90);
    // Point k covers C[d + floor(2.5k)] up to one below C[d + floor(2.5(k + 1))]: point 1 covers
    // d+2 to d+4 and point 511 covers d+1277 to d+1279. Point 0 shows only C[d] and the last point
    // only its first index, so tag 90 at d+1281 is never shown. On equal magnitudes the first one
    // wins.
    const auto shown = shownTags(display, 2.5, d);
    EXPECT_EQ(shown[0], 9);
    EXPECT_EQ(shown[1], -8);
    EXPECT_EQ(shown[2], 5);
    EXPECT_EQ(shown[3], -5);
    EXPECT_EQ(shown[4], 0) << "an all-zero span shows 0";
    EXPECT_EQ(shown[511], 50);
    EXPECT_EQ(shown[512], 4);
}

TEST(CoefDraw, StepOneOrBelowPicksSingleCoefficients)
{
    struct Case {
        double step;
        uint16_t start;
        std::vector<std::pair<int, int>> pointToIndex;
    };
    // Point k shows C[start + floor(k × step)]. At step 0.5, point 3 gives 40 + 1 = 41 and point
    // 512 gives 40 + 256 = 296; at step 0.25, point 512 gives 128.
    const Case cases[] = {
        {1.0, 40, {{0, 40}, {1, 41}, {2, 42}, {511, 551}, {512, 552}}},
        {0.5, 40, {{0, 40}, {1, 40}, {2, 41}, {3, 41}, {512, 296}}},
        {0.25, 0, {{0, 0}, {3, 0}, {4, 1}, {512, 128}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        CoefDisplay display;
        tagEveryElement(display);
        const auto shown = shownTags(display, c.step, c.start);
        for (const auto& [point, index] : c.pointToIndex)
            EXPECT_EQ(shown[point], tagOf(index)) << "point " << point;
    }
}

TEST(CoefDraw, NeverReadsPastTheLastElement)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    struct Case {
        double step;
        uint16_t start;
    };
    // Huge, negative, NaN and infinite steps and starts at or past the end must all stay within
    // the 8193 elements. These cases check only that no bad read happens.
    const Case cases[] = {{1.0, 8190},     {2.5, 8000},  {16.0, 8192}, {16.0, 65535}, {1e9, 0},      {1e300, 5},
                          {-3.0, 100},     {0.5, 65535}, {nan, 10},    {infinity, 0}, {-infinity, 9}, {100.0, 7000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "step " << c.step << " start " << c.start);
        // Exactly 8193 elements on the heap: a read past the end trips the sanitizer.
        CoefDisplay display;
        // Asks the vector to drop spare capacity so that its allocation ends at element 8192.
        display.coefficients.shrink_to_fit();
        tagEveryElement(display);
        shownTags(display, c.step, c.start);
    }

    // Past the end, points show the last element; before the start, the first.
    struct Expected {
        double step;
        uint16_t start;
        std::vector<std::pair<int, int>> pointToIndex;
    };
    // Indices clamp to 0 to 8192. At step 1 from 8190, point 2 reaches 8192 and stays there. At
    // step −3 from 10, point 3 gives 1 and point 4 would be −2, so it shows 0. A start of 9000
    // shows 8192 everywhere.
    const Expected expectations[] = {
        {1.0, 8190, {{0, 8190}, {2, 8192}, {3, 8192}, {512, 8192}}},
        {-3.0, 10, {{0, 10}, {3, 1}, {4, 0}, {512, 0}}},
        {3.0, 8190, {{0, 8190}, {1, 8192}, {511, 8192}, {512, 8192}}},
        {2.0, 9000, {{0, 8192}, {1, 8192}, {512, 8192}}},
    };
    for (const auto& e : expectations) {
        SCOPED_TRACE(testing::Message() << "step " << e.step << " start " << e.start);
        CoefDisplay display;
        tagEveryElement(display);
        const auto shown = shownTags(display, e.step, e.start);
        for (const auto& [point, index] : e.pointToIndex)
            EXPECT_EQ(shown[point], tagOf(index)) << "point " << point;
    }
}

TEST(CoefDraw, ErasesAndDrawsInStepsWithTwoPens)
{
    RecordingSurface surface;
    CoefDisplay display;
    // These y values stand for the previous frame, so erase calls can be told apart from draw
    // calls.
    for (int i = 0; i < kCoefPoints; ++i)
        display.y[i] = static_cast<int16_t>(700 + i);
    display.coefficients[0] = 65536;  // 1254
    display.coefficients[1] = -65536; // 1272
    display.coefficients[2] = 131072; // 1245
    display.draw(surface.deviceContext(), 1.0, 0);

    using C = SurfaceCall;
    const auto& calls = surface.calls();
    // Two pens, black 100 and yellow 101. The first step erases points 0 to 2 at their old y 700
    // to 702, then draws them yellow. The next step's erase starts from point 2's old 702, so y[2]
    // changes only after being erased.
    const std::vector<SurfaceCall> opening = {
        {C::CreatePen, 100, 0, 0, kBlack}, {C::CreatePen, 101, 0, 0, kYellow},
        {C::SelectPen, 100},
        {C::SelectPen, 100},               {C::MoveTo, 0, 5, 700},
        {C::LineTo, 0, 7, 701},            {C::LineTo, 0, 9, 702},
        {C::SelectPen, 101},               {C::MoveTo, 0, 5, 1254},
        {C::LineTo, 0, 7, 1272},           {C::LineTo, 0, 9, 1245},
        {C::SelectPen, 100},               {C::MoveTo, 0, 9, 702},
    };
    EXPECT_EQ(std::vector<SurfaceCall>(calls.begin(), calls.begin() + static_cast<long>(opening.size())), opening);
    const std::vector<SurfaceCall> closing = {
        {C::SelectPen, 101},
        {C::MoveTo, 0, 1025, 1263},
        {C::LineTo, 0, 1027, 1263},
        {C::LineTo, 0, 1029, 1263},
        {C::SelectPen, RecordingSurface::kDefaultPen},
        {C::DeletePen, 100},
        {C::DeletePen, 101},
    };
    EXPECT_EQ(std::vector<SurfaceCall>(calls.end() - static_cast<long>(closing.size()), calls.end()), closing);
    // The total is 3 opening calls, 256 steps of eight covering all 512 segments, and 3 closing
    // calls. Each step uses a select, a move and two lines to erase, and the same to draw.
    EXPECT_EQ(calls.size(), 3u + 256u * 8u + 3u);
    // Coefficients past index 2 are zero, so later points show 1263, while y[2] keeps the drawn
    // 1245.
    EXPECT_EQ(display.y[512], 1263);
    EXPECT_EQ(display.y[2], 1245);

    // And the next call erases exactly the segments this one drew.
    const auto drawn = surface.segmentsIn(kYellow);
    surface.clear();
    // Changing one coefficient makes the second frame differ from the first, yet its erase must
    // still match the first frame's drawing.
    display.coefficients[5] = 99999;
    display.draw(surface.deviceContext(), 1.0, 0);
    auto erased = surface.segmentsIn(kBlack);
    for (auto& segment : erased)
        segment.colour = kYellow;
    EXPECT_EQ(erased, drawn);
}

TEST(DeviceContexts, RegistrationHandsOutDistinctHandlesAndRefusesBadRecords)
{
    VelqSurface incomplete{};
    // A record left zeroed, without callbacks, is refused with 0, and so is a null one. Releasing
    // 0 or a handle never handed out gives −1.
    EXPECT_EQ(VelqRegisterSurface(&incomplete), 0u);
    EXPECT_EQ(VelqRegisterSurface(nullptr), 0u);
    EXPECT_EQ(VelqReleaseSurface(0), -1);
    EXPECT_EQ(VelqReleaseSurface(12345), -1);

    // Fill every slot: the table is finite, and a full table says so with 0.
    std::vector<std::unique_ptr<RecordingSurface>> surfaces;
    // Registers until the library returns 0, checking each handle against every live one. The
    // 10000 bound stops the loop if the table never fills.
    for (;;) {
        auto surface = std::make_unique<RecordingSurface>();
        if (surface->deviceContext() == 0)
            break;
        for (const auto& other : surfaces)
            ASSERT_NE(other->deviceContext(), surface->deviceContext());
        surfaces.push_back(std::move(surface));
        ASSERT_LT(surfaces.size(), 10000u);
    }
    EXPECT_GE(surfaces.size(), 8u);

    // A released handle is dead even when its slot is taken again.
    const uint32_t old = surfaces.front()->deviceContext();
    // Destroying the first surface releases its handle, so a second release must fail.
    surfaces.erase(surfaces.begin());
    EXPECT_EQ(VelqReleaseSurface(old), -1);
    // The freed slot is taken again under a new handle. Drawing on the old handle must not reach
    // the new surface, while drawing on its own handle must.
    RecordingSurface reused;
    ASSERT_NE(reused.deviceContext(), 0u);
    EXPECT_NE(reused.deviceContext(), old);
    SpectrumDisplay display;
    display.draw(old, 0);
    EXPECT_TRUE(reused.calls().empty());
    display.draw(reused.deviceContext(), 0);
    EXPECT_FALSE(reused.calls().empty());
}

} // namespace
