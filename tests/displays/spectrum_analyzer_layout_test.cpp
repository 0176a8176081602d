// The live displays' layout as a pure function with the spectrum analyzer's
// table: places in both modes, visibility by Hide Controls and averager mode,
// fonts and the trace tables of the tall plot.
#include <gtest/gtest.h>

#include "displays/display_layout.h"
#include "displays/spectrum_analyzer.h"

#include <map>

namespace {

using displaylayout::LayoutInput;
using displaylayout::PlacedControl;

// The window's control ids as its table numbers them.
enum : int {
    // Ids follow the table's numbering, so each value must match its entry there; the jumps after
    // Axes0, Control0 and Trace0 leave room for the numbered label runs (Axes0 + 1 to + 12,
    // Control0 + 1 to + 6, Trace0 + 1 and + 2).
    Axes0, MarkerX = Axes0 + 13, YellowMarker, BlueMarker, YellowMarkerdB, BlueMarkerdB, Bandwidth, Control0,
    HScroll1 = Control0 + 7, Command3, Trace0, YellowSignal = Trace0 + 3, YellowGain, YellowOVL, YellowGainDisplay,
    BlueSignal, BlueGain, BlueOVL, BlueGainDisplay, ClearButton, OnOffButton, ModeButton, AveragesScroll,
    AveragesDisplay, HideControls, Command4, Command1,
};

// Indexes the placed controls by id so a test can reach each with at(), which throws and fails the
// test when the layout never placed that id; on a duplicate id emplace keeps the first entry.
std::map<int, PlacedControl> byId(const displaylayout::DisplayLayout& layout)
{
    std::map<int, PlacedControl> controls;
    for (const PlacedControl& c : layout.controls)
        controls.emplace(c.id, c);
    return controls;
}

LayoutInput designInput(bool hideControls, int16_t averagerMode = 1)
{
    // A client of 7440 x 5835 twips: display units and twips coincide.
    return {7440, 5835, 6330, hideControls, averagerMode};
}

TEST(AnalyzerLayout, PlotLabelsMoveDownOnlyTheRestStays)
{
    struct Row {
        int id;
        int left, top, tallTop;
    };
    // Tall tops are the normal tops scaled by 1.72 and rounded, for the plot's labels only: 390 *
    // 1.72 = 670.8 gives 671, and 3000 * 1.72 = 5160. Rows from HScroll1 down keep the same top in
    // both modes.
    const Row rows[] = {
        {Axes0, 120, 0, 0},           {Axes0 + 1, 120, 390, 671},     {Axes0 + 2, 120, 795, 1367},
        {Axes0 + 3, 120, 1185, 2038}, {Axes0 + 4, 120, 1575, 2709},   {Axes0 + 5, 120, 1980, 3406},
        {Axes0 + 6, 120, 2370, 4076}, {Axes0 + 7, 120, 2760, 4747},   {Axes0 + 8, 600, 3000, 5160},
        {Axes0 + 9, 1440, 3000, 5160}, {MarkerX, 1920, 3000, 5160},   {Axes0 + 10, 2640, 3000, 5160},
        {Axes0 + 11, 3240, 3000, 5160}, {YellowMarker, 3720, 3000, 5160}, {YellowMarkerdB, 4320, 3000, 5160},
        {BlueMarker, 4800, 3000, 5160}, {BlueMarkerdB, 5400, 3000, 5160}, {Bandwidth, 5640, 3000, 5160},
        {Axes0 + 12, 6960, 3000, 5160}, {HScroll1, 720, 3360, 3360},   {Command3, 6240, 3360, 3360},
        {YellowGain, 3720, 3720, 3720}, {Trace0 + 1, 840, 3840, 3840}, {YellowSignal, 1800, 3960, 3960},
        {BlueSignal, 4680, 3960, 3960}, {Trace0, 840, 4080, 4080},     {Trace0 + 2, 840, 4320, 4320},
        {Control0 + 6, 4440, 4680, 4680}, {AveragesDisplay, 6240, 4680, 4680}, {ClearButton, 960, 4800, 4800},
        {ModeButton, 3000, 4800, 4800}, {AveragesScroll, 4440, 4920, 4920}, {Command1, 5300, 5400, 5400},
        {Command4, 6480, 5400, 5400},  {HideControls, 120, 5520, 5520},
    };
    // The same table laid out twice, once with Hide Controls off and once on, so each row compares
    // both results.
    const auto normal = byId(displaylayout::layOutDisplay(analyzerLayoutTable(), designInput(false)));
    const auto tall = byId(displaylayout::layOutDisplay(analyzerLayoutTable(), designInput(true)));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        EXPECT_EQ(normal.at(row.id).units.topLeft(), QPoint(row.left, row.top));
        EXPECT_EQ(tall.at(row.id).units.topLeft(), QPoint(row.left, row.tallTop));
    }
    EXPECT_EQ(normal.at(MarkerX).units.size(), QSize(615, 195));
    EXPECT_EQ(normal.at(YellowSignal).units.size(), QSize(1935, 615));
    EXPECT_EQ(normal.at(BlueGain).units.size(), QSize(255, 855));
    EXPECT_EQ(normal.at(Axes0 + 9).pixels.width(), -1);
    // Scroll bars take no font; the averages readout beside them does.
    EXPECT_FALSE(normal.at(HScroll1).takesFont);
    EXPECT_FALSE(normal.at(AveragesScroll).takesFont);
    EXPECT_TRUE(normal.at(AveragesDisplay).takesFont);
}

TEST(AnalyzerLayout, AveragesControlsOnlyInExponentialWithTheControls)
{
    struct Case {
        bool tall;
        int16_t mode;
        bool groups;
        bool averages;
    };
    // With the controls shown, only mode 1 shows the averages controls (modes 4 and 0 hide them);
    // with Hide Controls on, groups and averages are hidden whatever the mode.
    const Case cases[] = {{false, 1, true, true}, {false, 4, true, false}, {false, 0, true, false},
                          {true, 1, false, false}, {true, 4, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tall << " mode " << c.mode);
        const auto placed = byId(displaylayout::layOutDisplay(analyzerLayoutTable(), designInput(c.tall, c.mode)));
        for (int id : {Control0, HScroll1, Command3, Trace0, YellowSignal, BlueGain, ClearButton, ModeButton})
            EXPECT_EQ(placed.at(id).visible, c.groups) << id;
        for (int id : {int{AveragesScroll}, int{AveragesDisplay}, Control0 + 6})
            EXPECT_EQ(placed.at(id).visible, c.averages) << id;
        // The plot, its readouts, Hide Controls itself and the Command4 and Command1 buttons stay
        // visible in every case.
        for (int id : {Axes0, MarkerX, Bandwidth, HideControls, Command4, Command1})
            EXPECT_TRUE(placed.at(id).visible) << id;
    }
}

TEST(AnalyzerLayout, FontStepsOnTheAnalyzersHeight)
{
    struct Case {
        double outerHeight;
        double points;
    };
    // q = outer height / 5835, every comparison strict.
    const Case cases[] = {{6330, 8.25}, {7293.75, 8.25}, {7294, 9.75}, {17505, 17.25}, {17506, 24}};
    for (const Case& c : cases)
        EXPECT_EQ(displaylayout::fontSizeFor(analyzerLayoutTable(), c.outerHeight), c.points) << c.outerHeight;
}

TEST(AnalyzerLayout, TraceTablesOfBothPlots)
{
    struct Case {
        bool tall;
        int16_t baseLine;
    };
    // Client 7440 x 5835 twips: a display unit is 1/15 pixel. 2865 / 15 = 191;
    // 4928 / 15 = 328.5.
    const Case cases[] = {{false, 191}, {true, 329}};
    for (const Case& c : cases) {
        const auto traces = displaylayout::layOutDisplay(analyzerLayoutTable(), designInput(c.tall)).traces;
        // The table holds 1101 entries although the marker reaches only point 919.
        ASSERT_EQ(traces.pointX.size(), 1101u);
        // Entry 0 is a copy of entry 1 (506.96 units); x does not grow in the tall plot.
        EXPECT_EQ(traces.pointX[0], 507);
        EXPECT_EQ(traces.pointX[1], 507);
        EXPECT_EQ(traces.pointX[919], 6893);
        // Pixel x is the unit x over 15: 507 / 15 = 33.8 gives 34 and 6893 / 15 = 459.53 gives
        // 460.
        EXPECT_EQ(traces.pixelX[1], 34);
        EXPECT_EQ(traces.pixelX[919], 460);
        // Only the baseline grows with the tall plot; 328.5 rounds up to 329.
        EXPECT_EQ(traces.baseLinePixelY, c.baseLine) << c.tall;
    }
}

} // namespace
