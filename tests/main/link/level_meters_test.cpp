// The level bars on their retained pictures, and the spectral inverse traces.
#include "main_link_fixture.h"

#include "link/unit_status.h"
#include "main/level_meters.h"
#include "../../panel_support/interface_stand_ins.h"

#include <memory>
#include "settings/panel_state.h"
#include "settings/scales.h"
#include "settings/settings.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace {

// The segments a bar shows lit, probed on its picture: for each visible
// segment, dark grey or the segment's colour (anything else fails).
std::string probeBar(const MeterBox& box)
{
    std::string lit;
    for (int i = 1; i <= visibleSegments(box); ++i) {
        const QColor c = segmentColour(box, i);
        if (c == kMeterDarkGrey)
            lit += '.';
        else if (c == bargraphSegmentColor(i))
            lit += '#';
        else
            lit += '?';
    }
    return lit;
}

// The expected probe: `dark` dark segments, then lit ones, over `visible`.
std::string barWithDark(int dark, int visible)
{
    return std::string(static_cast<size_t>(std::min(dark, visible)), '.') +
           std::string(static_cast<size_t>(std::max(visible - dark, 0)), '#');
}

struct LevelCase {
    const char* name;
    int16_t level;
    int dark;
};

} // namespace

class LevelMeterTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        openLink();
    }
};

class LevelToSegments : public LevelMeterTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(LevelToSegments, BarShowsTheLevelsSegmentsLit)
{
    const LevelCase& c = GetParam();
    for (int k = 1; k <= 6; ++k)
        Unit.MeterLevels(k) = c.level;
    ShowLevelReadouts(*main);
    const int visible = visibleSegments(*main->Bargraph1);
    // The layout's shortened boxes show the upper 34 segments.
    EXPECT_EQ(visible, 34);
    for (MeterBox* box : {main->Bargraph1, main->Bargraph2, main->Bargraph3, main->Bargraph4})
        EXPECT_EQ(probeBar(*box), barWithDark(c.dark, visible)) << box->objectName().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LevelToSegments,
    ::testing::Values(LevelCase{"Floor", 1, 42}, LevelCase{"FullScale", 20675, 6}, LevelCase{"Largest", 32767, 0},
                      // 3.5 dB is 30934.8: just above it every segment lights,
                      // just below the top three stay dark together.
                      LevelCase{"JustAboveThreeAndAHalfDb", 30935, 0},
                      LevelCase{"JustBelowThreeAndAHalfDb", 30934, 3},
                      LevelCase{"BelowOne", -5, 42}),
    [](const ::testing::TestParamInfo<LevelCase>& info) { return std::string(info.param.name); });

TEST_F(LevelMeterTest, EachLevelWordFeedsItsOwnBar)
{
    // About 6 dB apart, so that every bar shows a different height.
    const std::array<int16_t, 6> levels = {20675, 10362, 5193, 2603, 1304, 654};
    for (int k = 1; k <= 6; ++k)
        Unit.MeterLevels(k) = levels[static_cast<size_t>(k - 1)];
    ShowLevelReadouts(*main);
    const std::array<MeterBox*, 6> barOfWord = {main->Bargraph1, main->Bargraph2, main->Bargraph5,
                                                main->Bargraph6, main->Bargraph3, main->Bargraph4};
    for (int k = 1; k <= 6; ++k) {
        const MeterBox& box = *barOfWord[static_cast<size_t>(k - 1)];
        const double dB = 20.0 * std::log10(levels[static_cast<size_t>(k - 1)] / 20675.0);
        EXPECT_EQ(probeBar(box), barWithDark(LevelToBargraphSegment(dB), visibleSegments(box))) << "word " << k;
    }
}

TEST_F(LevelMeterTest, ClosedLinkPutsEveryWordAtOneAndEveryBarDark)
{
    DisconnectVELQ();
    for (int k = 1; k <= 6; ++k)
        Unit.MeterLevels(k) = 20675;
    ShowLevelReadouts(*main);
    for (int k = 1; k <= 6; ++k)
        EXPECT_EQ(Unit.MeterLevels(k), 1);
    EXPECT_EQ(probeBar(*main->Bargraph3), barWithDark(42, visibleSegments(*main->Bargraph3)));
}

TEST_F(LevelMeterTest, WholeBarIsDrawnOverAndUnknownBarsAreLeftAlone)
{
    // On the designed box every segment can be seen.
    MeterBox& box = *main->Bargraph1;
    box.resize(box.width(), 233);
    box.ScaleHeight = 3495;
    DrawBargraph(*main, int16_t{42}, int16_t{1});
    EXPECT_EQ(probeBar(box), barWithDark(42, 42));
    DrawBargraph(*main, int16_t{0}, int16_t{1});
    EXPECT_EQ(probeBar(box), barWithDark(0, 42));
    // Segment 7 is the first yellow one, 13 the first green, 25 the first cyan.
    EXPECT_EQ(segmentColour(box, 6), QColor(255, 0, 0));
    EXPECT_EQ(segmentColour(box, 7), QColor(255, 255, 0));
    EXPECT_EQ(segmentColour(box, 13), QColor(0, 255, 0));
    EXPECT_EQ(segmentColour(box, 25), QColor(0, 255, 255));
    // Segments are outlined: the bar's left column is dark grey throughout.
    EXPECT_EQ(box.image().pixelColor(0, box.height() / 2), kMeterDarkGrey);

    const QImage before = main->Bargraph2->image();
    DrawBargraph(*main, int16_t{10}, int16_t{7});
    DrawBargraph(*main, int16_t{10}, int16_t{0});
    EXPECT_EQ(main->Bargraph2->image(), before);
}

// The spectral inverse traces, drawn through a recording of the lines.
struct Line {
    int16_t x1, y1, x2, y2;
    QColor colour;
};

class SifSegmentTest : public LevelMeterTest {
protected:
    void SetUp() override
    {
        LevelMeterTest::SetUp();
        sif = std::make_unique<SifWindowStandIn>();
        (*sif)->onLine = [this](int16_t x1, int16_t y1, int16_t x2, int16_t y2, const QColor& c) {
            lines.push_back({x1, y1, x2, y2, c});
        };
        for (int i = 0; i <= 512; ++i) {
            Settings.SIFSpectrumY(i) = static_cast<int16_t>(1000 + i);
            Settings.SIFShapeTraceY(i) = static_cast<int16_t>(2000 + i);
        }
    }

    std::vector<Line> linesIn(const QColor& colour) const
    {
        std::vector<Line> picked;
        for (const Line& l : lines)
            if (l.colour == colour)
                picked.push_back(l);
        return picked;
    }

    std::unique_ptr<SifWindowStandIn> sif;
    std::vector<Line> lines;
    const QColor black{0, 0, 0};
    const QColor yellow{255, 255, 0};
    const QColor cyan{0, 255, 255};
};

TEST_F(SifSegmentTest, SegmentsCoverTheirPointsAndTheLastEndsAtPoint459)
{
    struct Span {
        int16_t segment, first, last;
    };
    for (const Span s : {Span{0, 0, 64}, Span{3, 192, 256}, Span{7, 448, 459}, Span{15, 448, 459}}) {
        lines.clear();
        DrawSIFSegment(s.segment, int16_t{0});
        const std::vector<Line> drawn = linesIn(yellow);
        ASSERT_EQ(drawn.size(), static_cast<size_t>(s.last - s.first)) << s.segment;
        EXPECT_EQ(drawn.front().x1, Settings.SIFPointX(s.first));
        EXPECT_EQ(drawn.front().y1, Settings.SIFSpectrumY(s.first));
        EXPECT_EQ(drawn.back().x2, Settings.SIFPointX(s.last));
        EXPECT_EQ(drawn.back().y2, Settings.SIFSpectrumY(s.last));
        EXPECT_EQ(linesIn(cyan).back().y2, Settings.SIFShapeTraceY(s.last));
        // The old trace is erased first: black lines before any coloured one.
        EXPECT_EQ(lines.front().colour, black);
    }
}

TEST_F(SifSegmentTest, EraseRetracesWhatWasDrawnUsingTheSegmentsOwnEndPoint)
{
    DrawSIFSegment(int16_t{0}, int16_t{0});
    // The next segment starts at point 64 and draws it higher.
    Settings.SIFSpectrumY(64) = 300;
    DrawSIFSegment(int16_t{1}, int16_t{0});
    EXPECT_EQ(SifTraces.SIFSpectrumDrawnY(64), 300);

    // A non-zero countdown only erases: segment 0's old line, ending at the
    // y it had when segment 0 was drawn.
    Settings.SIFSpectrumY(10) = 2500;
    lines.clear();
    DrawSIFSegment(int16_t{0}, int16_t{3});
    ASSERT_EQ(lines.size(), 128u);
    EXPECT_TRUE(linesIn(yellow).empty());
    EXPECT_TRUE(linesIn(cyan).empty());
    const Line lastSpectrumErase = lines[63];
    EXPECT_EQ(lastSpectrumErase.x2, Settings.SIFPointX(64));
    EXPECT_EQ(lastSpectrumErase.y2, 1064);
    EXPECT_EQ(lines[9].y2, 1010);  // what was drawn, not what is to be drawn
    EXPECT_EQ(lines[127].y2, 2064);
    // Nothing was drawn, so the records still hold the drawn trace.
    EXPECT_EQ(SifTraces.SIFSpectrumDrawnY(10), 1010);
}
