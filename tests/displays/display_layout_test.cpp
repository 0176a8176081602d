// The live displays' layout as a pure function, with the coefficient
// display's table: size corrections, fonts, places in both modes, visibility
// and the trace tables.
#include <gtest/gtest.h>

#include "displays/coef_disp.h"
#include "displays/display_layout.h"

#include <map>
#include <string>

namespace {

using displaylayout::LayoutInput;
using displaylayout::PlacedControl;
using displaylayout::WindowState;

// Every test here lays out the coefficient display with its own table.
const displaylayout::DisplayLayoutTable& table()
{
    return coefDisplayLayoutTable();
}

// The window's control ids as its table lists them, in order (plot labels first).
enum : int {
    // The ids must follow the table's order. Each frame's options follow their first id, eight
    // each for VScale and FilterSelect; Zoom runs from Zoom0 to Zoom0 + 12.
    YAxisMax, YAxisZero, YAxisMin, XAxisMin, Axes1, XAxisMax, Axes7, Axes2, MarkerX, Axes3, Axes4, CoefNumber, Axes5,
    Axes6, MarkerY, Label1, HScroll1, FindPeak, Frame1, Frame2, Frame3, HideControls, PrintButton, CloseButton,
    VScale0, FilterSelect0 = VScale0 + 8, Zoom0 = FilterSelect0 + 8,
};

// Keyed by id, so a test can look up any control. If an id appeared twice, emplace would keep its
// first entry.
std::map<int, PlacedControl> byId(const displaylayout::DisplayLayout& layout)
{
    std::map<int, PlacedControl> controls;
    for (const PlacedControl& c : layout.controls)
        controls.emplace(c.id, c);
    return controls;
}

// The third value, 6720, is also the lowest outer height in the font step test.
LayoutInput designInput(bool hideControls)
{
    // A client of 8400 x 6285 twips: display units and twips coincide.
    return {8400, 6285, 6720, hideControls, 1};
}

// The minimum outer size is 8760 x 6720 twips. Height is corrected before width, and a window
// taller than that proportion is widened to match it, for example 8000 x 8760 / 6720 = 10428.57.
TEST(DisplayLayout, SizeCorrectionsInTheNormalState)
{
    struct Case {
        const char* what;
        WindowState state;
        QSizeF outer;
        bool minimized;
        std::optional<QSizeF> corrected;
        bool endsPass;
    };
    const Case cases[] = {
        {"too low: the height first", WindowState::Normal, {8000, 6000}, false, QSizeF(8000, 6720), true},
        {"then too narrow", WindowState::Normal, {8000, 6720}, false, QSizeF(8760, 6720), true},
        {"taller than the proportion: widened, the pass goes on", WindowState::Normal, {8760, 8000}, false,
         QSizeF(8000.0 * 8760 / 6720, 8000), false},
        {"wider than the proportion stretches", WindowState::Normal, {12000, 6720}, false, std::nullopt, false},
        {"exactly the minimum", WindowState::Normal, {8760, 6720}, false, std::nullopt, false},
        {"maximized: no minimum, no proportion", WindowState::Maximized, {3000, 9000}, false, std::nullopt, false},
        {"minimized: the pass ends", WindowState::Minimized, {3000, 2000}, true, std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const displaylayout::SizeCheck check = displaylayout::checkWindowSize(table(), c.state, c.outer);
        EXPECT_EQ(check.minimized, c.minimized);
        ASSERT_EQ(check.correctedOuterSize.has_value(), c.corrected.has_value());
        if (c.corrected) {
            EXPECT_NEAR(check.correctedOuterSize->width(), c.corrected->width(), 1e-9);
            EXPECT_NEAR(check.correctedOuterSize->height(), c.corrected->height(), 1e-9);
            // Whether a correction ends the pass is compared only when a correction is expected.
            EXPECT_EQ(check.correctionEndsPass, c.endsPass);
        }
    }
    // The widened window of 8000 high is 10428.6 twips wide.
    const auto widened = displaylayout::checkWindowSize(table(), WindowState::Normal, {8760, 8000});
    EXPECT_NEAR(widened.correctedOuterSize->width(), 10428.6, 0.05);
}

// Each step's upper bound is inclusive: 7856.25 still gets 8.25 points and 7857 gets 9.75.
TEST(DisplayLayout, FontStepsWithTheOuterHeight)
{
    const std::pair<double, double> cases[] = {
        {6720, 8.25},       {7856.25, 8.25},  {7857, 9.75},  {9427.5, 9.75}, {9428, 12},
        {10998, 12},        {10999, 15},      {12570, 15},   {12571, 17.25}, {18855, 17.25},
        {18856, 24},        {40000, 24},
    };
    for (const auto& [outerHeight, points] : cases)
        EXPECT_EQ(displaylayout::fontSizeFor(table(), outerHeight), points) << outerHeight;
    // The layout passes the step on, and only to the controls of its font list.
    LayoutInput input = designInput(false);
    // 19000 is above 18856, so the layout takes the top step of 24 points.
    input.outerHeightTwips = 19000;
    const auto layout = displaylayout::layOutDisplay(table(), input);
    EXPECT_EQ(layout.fontSize, 24);
    const auto controls = byId(layout);
    EXPECT_FALSE(controls.at(HScroll1).takesFont);
    for (int id : std::initializer_list<int>{YAxisMax, Axes6, Label1, FindPeak, HideControls, CloseButton, PrintButton, Frame1, Frame3,
                   VScale0 + 7, FilterSelect0 + 3, Zoom0 + 12})
        EXPECT_TRUE(controls.at(id).takesFont) << id;
}

// With the controls hidden, plot labels scale by 1.12 across and 1.72 down and are truncated:
// YAxisMax's top 120 becomes 206 (206.4) and XAxisMax's left 6000 becomes 6720. The frames and
// buttons keep their places.
TEST(DisplayLayout, PlotLabelsMoveWithHideControlsTheRestStays)
{
    struct Row {
        int id;
        int left, top, hiddenLeft, hiddenTop;
    };
    const Row rows[] = {
        {YAxisMax, 30, 120, 30, 206},       {YAxisZero, 300, 1200, 300, 2064},  {YAxisMin, 30, 2280, 30, 3922},
        {XAxisMin, 120, 2520, 134, 4334},   {Axes1, 1080, 2520, 1210, 4334},    {XAxisMax, 6000, 2520, 6720, 4334},
        {Axes7, 6960, 2520, 7795, 4334},    {Axes2, 1320, 2760, 1478, 4747},    {MarkerX, 1800, 2760, 2016, 4747},
        {Axes3, 2640, 2760, 2957, 4747},    {Axes4, 3240, 2760, 3629, 4747},    {CoefNumber, 3960, 2760, 4435, 4747},
        {Axes5, 4440, 2760, 4973, 4747},    {Axes6, 4800, 2760, 5376, 4747},    {MarkerY, 5400, 2760, 6048, 4747},
        {Label1, 120, 3120, 134, 5366},     {HScroll1, 960, 3120, 1075, 5366},  {FindPeak, 6120, 3120, 6854, 5366},
        {Frame1, 7410, 0, 7410, 0},         {Frame2, 0, 3465, 0, 3465},         {Frame3, 0, 4560, 0, 4560},
        {HideControls, 240, 5880, 240, 5880}, {PrintButton, 6000, 5880, 6000, 5880},
        {CloseButton, 7320, 5880, 7320, 5880},
    };
    const auto normal = byId(displaylayout::layOutDisplay(table(), designInput(false)));
    const auto hidden = byId(displaylayout::layOutDisplay(table(), designInput(true)));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        EXPECT_EQ(normal.at(row.id).units.topLeft(), QPoint(row.left, row.top));
        EXPECT_EQ(hidden.at(row.id).units.topLeft(), QPoint(row.hiddenLeft, row.hiddenTop));
        // Hiding the controls moves the plot labels but never resizes them.
        EXPECT_EQ(normal.at(row.id).units.size(), hidden.at(row.id).units.size());
    }
    // Self-sizing labels keep their size; sized ones get theirs.
    EXPECT_EQ(normal.at(Axes1).pixels.width(), -1);
    EXPECT_EQ(normal.at(HScroll1).units.size(), QSize(5055, 255));

    // Visibility: the frames only with the controls; the rest always.
    for (int id : {Frame1, Frame2, Frame3}) {
        EXPECT_TRUE(normal.at(id).visible);
        EXPECT_FALSE(hidden.at(id).visible);
    }
    for (int id : {YAxisMax, MarkerY, HScroll1, FindPeak, HideControls, PrintButton, CloseButton})
        EXPECT_TRUE(hidden.at(id).visible) << id;
    // The zoom options report Unmanaged, so the layout does not decide whether they are shown.
    EXPECT_EQ(normal.at(Zoom0).shown, displaylayout::Shown::Unmanaged);
}

// The options are spaced within their frames: VScale stacks upward in steps of 360 from 240,
// FilterSelect rows hold four options, 1560 apart, and Zoom rows hold seven, 840 apart. Across,
// each is then scaled by 1.5 and truncated, so 240 becomes 360 and 1015 becomes 1522.
TEST(DisplayLayout, FrameOptionsTakeTwipsRelativeToTheirFrame)
{
    // A client 1.5 times the display units across and 2 times down.
    const LayoutInput input{12600, 12570, 13000, false, 1};
    const auto controls = byId(displaylayout::layOutDisplay(table(), input));
    struct Row {
        int id;
        QRect twips;
    };
    const Row rows[] = {
        {VScale0, QRect(180, 2 * (240 + 7 * 360), 1140, 510)},        // "1X" at the bottom
        {VScale0 + 7, QRect(180, 480, 1140, 510)},                    // "200X" on top
        {FilterSelect0 + 2, QRect(3 * (240 + 2 * 1560) / 2, 720, 2182, 510)},
        {FilterSelect0 + 5, QRect(3 * (240 + 1560) / 2, 1440, 2182, 510)},
        {Zoom0 + 6, QRect(3 * (240 + 6 * 840) / 2, 720, 1522, 510)},
        {Zoom0 + 7, QRect(360, 1440, 1522, 510)},
        {Zoom0 + 12, QRect(3 * (240 + 5 * 840) / 2, 1440, 1522, 510)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        EXPECT_EQ(controls.at(row.id).units, row.twips);
        // Pixels are twips / 15: positions truncate, while widths and heights round, for example
        // (1522 + 7) / 15 = 101.
        EXPECT_EQ(controls.at(row.id).pixels,
                  QRect(row.twips.left() / 15, row.twips.top() / 15, (row.twips.width() + 7) / 15,
                        (row.twips.height() + 7) / 15));
    }
    // At the display units' own size every zoom option is 1015 wide.
    const auto design = byId(displaylayout::layOutDisplay(table(), designInput(false)));
    // At the design size the factor across is 1, so no option is scaled.
    for (int i = 0; i <= 12; ++i)
        EXPECT_EQ(design.at(Zoom0 + i).units.width(), 1015) << i;
}

// Each plot has 513 trace points. Pixels round from display units / 15: 650 / 15 = 43.3 gives 43,
// and in the large plot 650 x 1.12 = 728 gives 48.5, which rounds to 49.
TEST(DisplayLayout, TraceTablesForBothPlots)
{
    struct Case {
        bool large;
        int16_t firstPoint, lastPoint;
        int16_t firstPixel, lastPixel;
        int16_t baseLine;
        double pixelsPerUnit;
    };
    // Client 8400 x 6285 twips: 560 x 419 pixels, a display unit 1/15 pixel.
    const Case cases[] = {
        {false, 650, 7306, 43, 487, 84, 1.0 / 15},       // 1263 / 15 = 84.2
        {true, 728, 8183, 49, 546, 145, 1.72 / 15},      // 7306 x 1.12 = 8182.7; 2172 / 15 = 144.8
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.large ? "large plot" : "normal plot");
        const auto traces = displaylayout::layOutDisplay(table(), designInput(c.large)).traces;
        ASSERT_EQ(traces.pointX.size(), 513u);
        EXPECT_EQ(traces.pointX.front(), c.firstPoint);
        EXPECT_EQ(traces.pointX.back(), c.lastPoint);
        EXPECT_EQ(traces.pixelX.front(), c.firstPixel);
        EXPECT_EQ(traces.pixelX.back(), c.lastPixel);
        EXPECT_EQ(traces.baseLinePixelY, c.baseLine);
        EXPECT_DOUBLE_EQ(traces.pixelsPerUnitY, c.pixelsPerUnit);
    }
    // The pixel x comes from the unrounded display x: column 1 is at 663 units,
    // and at 1.12 across 742.56 units is 49.504 pixels.
    const auto large = displaylayout::layOutDisplay(table(), designInput(true)).traces;
    EXPECT_EQ(large.pointX[1], 743);
    EXPECT_EQ(large.pixelX[1], 50);
}

// 38400 and 21600 twips do not fit in int16, so this checks that the layout arithmetic does not
// wrap. An outer height of 21600 is above 18856, so the font takes the top step.
TEST(DisplayLayout, ALargeMaximizedClientLaysOut)
{
    // 2560 x 1440 pixels: twips beyond 16 bits across and down.
    const LayoutInput input{2560 * 15, 1440 * 15, 1440 * 15, false, 1};
    const auto layout = displaylayout::layOutDisplay(table(), input);
    EXPECT_EQ(layout.fontSize, 24);
    EXPECT_EQ(layout.traces.pixelX.back(), 2227);          // 7306 x 38400 / (15 x 8400) = 2226.7
    EXPECT_EQ(layout.traces.baseLinePixelY, 289);          // 21600 x 1263 / (6285 x 15) = 289.4
    EXPECT_EQ(byId(layout).at(CloseButton).pixels.left(), 2231);  // 7320 x 38400 / 8400 / 15 = 2230.9
}

} // namespace
