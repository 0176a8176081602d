#include "equalizers/curve_edit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using curve_edit::ClickKind;
using curve_edit::CurveEdit;
using curve_edit::kUndrawn;

constexpr int16_t kHiRes = 459;
constexpr int16_t kSpectral = 114;

std::vector<float> flat(int16_t last, float dB)
{
    return std::vector<float>(static_cast<std::size_t>(last) + 1, dB);
}

bool anyUndrawn(const CurveEdit& edit)
{
    for (float v : edit.curve())
        if (v > 0.0f)
            return true;
    return false;
}

TEST(CurveEditText, BandwidthIsTheHighEndOfTheFrequencyAxis)
{
    struct Case {
        float sampleFrequency;
        const char* text;
    };
    const Case cases[] = {{7200, "3234"},  {12000, "5391"},  {14400, "6469"},
                          {18000, "8086"}, {24000, "10781"}, {36000, "16172"}};
    for (const Case& c : cases)
        EXPECT_EQ(curve_edit::bandwidthText(c.sampleFrequency).toStdString(), c.text) << c.sampleFrequency;
}

TEST(CurveEditGeometry, PlotPositionsGiveThePointAndTheLimitedLevel)
{
    struct IndexCase {
        double x;
        int16_t last;
        int16_t index;
    };
    const IndexCase indices[] = {{500, kHiRes, 0},   {6900, kHiRes, 459},   {499, kHiRes, -1},
                                 {7200, kHiRes, 480}, {6900, kSpectral, 114}, {556.0, kSpectral, 0},
                                 {557, kSpectral, 1}};
    for (const IndexCase& c : indices)
        EXPECT_EQ(curve_edit::pointIndexAt(c.x, c.last), c.index) << c.x;

    struct LevelCase {
        double y;
        float dB;
    };
    const LevelCase levels[] = {{100, 0.0f}, {50, 0.0f}, {2470, -60.0f}, {3000, -60.0f}, {1285, -30.0f},
                                {-1e9, 0.0f}, {1e9, -60.0f}};
    for (const LevelCase& c : levels)
        EXPECT_NEAR(curve_edit::levelAt(c.y), c.dB, 1e-4) << c.y;
}

// New, the DC level, then a click beyond the right edge: the straight line.
TEST(CurveEditNew, ADcClickAndAClickBeyondTheRightEdgeGiveAStraightLine)
{
    for (const int16_t last : {kHiRes, kSpectral}) {
        SCOPED_TRACE(last);
        CurveEdit edit(last);
        edit.setCurve(flat(last, -5.0f));
        edit.startNew();
        EXPECT_TRUE(edit.awaitingDcClick());
        EXPECT_EQ(edit.point(0), -5.0f);
        EXPECT_EQ(edit.point(1), kUndrawn);

        const auto dc = edit.click(300, -10.0f);
        EXPECT_EQ(dc.kind, ClickKind::DcLevel);
        EXPECT_EQ(dc.point, 0);
        EXPECT_FALSE(dc.complete);
        EXPECT_EQ(edit.point(0), -10.0f);

        const auto end = edit.click(static_cast<int16_t>(last + 40), -40.0f);
        EXPECT_EQ(end.kind, ClickKind::Point);
        EXPECT_EQ(end.from, 0);
        EXPECT_EQ(end.point, last);
        EXPECT_TRUE(end.complete);
        EXPECT_FALSE(edit.drawingActive());
        for (int i = 0; i <= last; ++i)
            EXPECT_NEAR(edit.point(i), -10.0f - 30.0f * static_cast<float>(i) / last, 1e-3) << i;
    }
}

TEST(CurveEditNew, ClicksLeftOfTheLastPointAdvanceByOne)
{
    CurveEdit edit(kSpectral);
    edit.startNew();
    edit.click(50, -6.0f);  // DC
    for (int16_t expected = 1; expected <= 3; ++expected) {
        const auto r = edit.click(0, -20.0f);
        EXPECT_EQ(r.point, expected);
        EXPECT_EQ(r.from, expected - 1);
    }
    EXPECT_EQ(edit.editLeft(), 3);
    EXPECT_EQ(edit.click(-5, -20.0f).point, 4);
    EXPECT_TRUE(edit.click(kSpectral, -30.0f).complete);
    EXPECT_FALSE(anyUndrawn(edit));
}

// Edit with no drop: region edges in either order erase the points right of
// the left edge through the right edge; the first drawing click lands right
// of the left edge.
TEST(CurveEditRegion, TheTwoEdgesChooseTheRegionInEitherOrder)
{
    struct Case {
        int16_t first;
        int16_t second;
        int16_t left;
        int16_t right;
    };
    const Case cases[] = {{100, 50, 50, 100}, {50, 100, 50, 100}, {70, 70, 70, 71},
                          {kHiRes, kHiRes, kHiRes - 1, kHiRes}, {0, 0, 0, 1}, {-3, 600, 0, kHiRes}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.first << " " << c.second);
        CurveEdit edit(kHiRes);
        std::vector<float> curve(kHiRes + 1);
        for (int i = 0; i <= kHiRes; ++i)
            curve[static_cast<std::size_t>(i)] = -0.1f * static_cast<float>(i % 300);
        edit.setCurve(curve);
        edit.startEdit(0.0f);
        EXPECT_TRUE(edit.choosingRegion());
        EXPECT_EQ(edit.editLeft(), -1);
        const auto one = edit.click(c.first, -50.0f);
        EXPECT_EQ(one.kind, ClickKind::RegionEdge);
        EXPECT_FALSE(one.regionChosen);
        const auto two = edit.click(c.second, -50.0f);
        EXPECT_TRUE(two.regionChosen);
        EXPECT_FALSE(edit.choosingRegion());
        EXPECT_EQ(edit.editLeft(), c.left);
        EXPECT_EQ(edit.editRight(), c.right);
        EXPECT_EQ(edit.awaitingDcClick(), c.left == 0);
        for (int i = 0; i <= kHiRes; ++i) {
            const bool erased = i > c.left && i <= c.right;
            EXPECT_EQ(edit.point(i) == kUndrawn, erased) << i;
            if (!erased) {
                EXPECT_EQ(edit.point(i), curve[static_cast<std::size_t>(i)]) << i;
            }
        }
        // A left edge of 0 takes a new DC level first, though point 0 was kept.
        const auto draw = edit.click(0, -33.0f);
        EXPECT_EQ(draw.point, c.left == 0 ? 0 : c.left + 1);
        EXPECT_EQ(edit.point(draw.point), -33.0f);
        // Finish at the right edge: the region is filled, the rest kept.
        if (!draw.complete) {
            EXPECT_TRUE(edit.click(kHiRes + 1, -12.0f).complete);
        }
        EXPECT_FALSE(anyUndrawn(edit));
        EXPECT_FALSE(edit.drawingActive());
        if (c.right < kHiRes) {
            EXPECT_EQ(edit.point(c.right + 1), curve[static_cast<std::size_t>(c.right + 1)]);
        }
    }
}

TEST(CurveEditDrop, ADropStopsAtTheBottomAndAbortRestoresTheCurveBeforeIt)
{
    CurveEdit edit(kSpectral);
    auto curve = flat(kSpectral, -40.0f);
    curve[3] = -10.0f;
    edit.setCurve(curve);
    edit.startEdit(35.0f);
    EXPECT_EQ(edit.point(0), -60.0f);
    EXPECT_EQ(edit.point(3), -45.0f);
    edit.click(10, -20.0f);
    edit.click(20, -20.0f);
    EXPECT_EQ(edit.point(15), kUndrawn);
    edit.abort();
    EXPECT_EQ(edit.curve(), curve);
    EXPECT_FALSE(edit.drawingActive());
    EXPECT_EQ(edit.editLeft(), 0);
    EXPECT_EQ(edit.editRight(), kSpectral);

    // Abort in the middle of a New gives the old curve back too.
    edit.startNew();
    edit.click(0, -3.0f);
    edit.abort();
    EXPECT_EQ(edit.curve(), curve);
    // A click while idle does nothing.
    EXPECT_EQ(edit.click(5, -1.0f).kind, ClickKind::None);
    EXPECT_EQ(edit.curve(), curve);
}

TEST(CurveEditNormalize, TheHighestPointMovesToZeroAndNothingIsClamped)
{
    struct Case {
        float top;
        float other;
    };
    const Case cases[] = {{-12.0f, -55.0f}, {0.0f, -30.0f}};
    for (const Case& c : cases) {
        CurveEdit edit(kHiRes);
        auto curve = flat(kHiRes, c.other);
        curve[200] = c.top;
        edit.setCurve(curve);
        edit.normalize();
        EXPECT_EQ(edit.point(200), 0.0f);
        EXPECT_EQ(edit.point(0), c.other - c.top);
    }
}

TEST(CurveEditReadout, EachStateShowsItsPointAndLevel)
{
    CurveEdit edit(kSpectral);
    auto curve = flat(kSpectral, -7.0f);
    curve[114] = -2.0f;
    curve[60] = -9.0f;
    edit.setCurve(curve);

    // Idle: the point limited to 0..N and its stored value.
    auto r = edit.readout(400, -50.0f);
    EXPECT_EQ(r.point, 114);
    EXPECT_EQ(r.level, -2.0f);
    EXPECT_FALSE(r.zeroFrequency);

    // Awaiting the DC click: 0 Hz and the pointer's level.
    edit.startNew();
    r = edit.readout(40, -50.0f);
    EXPECT_TRUE(r.zeroFrequency);
    EXPECT_EQ(r.level, -50.0f);
    EXPECT_FALSE(r.hideDcHint);

    // Drawing: the pointer's point (not left of the last set) and level.
    edit.click(40, -50.0f);
    r = edit.readout(40, -25.0f);
    EXPECT_EQ(r.point, 40);
    EXPECT_EQ(r.level, -25.0f);
    EXPECT_TRUE(r.hideDcHint);
    edit.click(20, -25.0f);
    // Below 0 gives 0; otherwise the region's right edge and the last point
    // set bound it.
    EXPECT_EQ(edit.readout(-4, -1.0f).point, 0);
    EXPECT_EQ(edit.readout(0, -1.0f).point, 20);
    EXPECT_EQ(edit.readout(30, -1.0f).point, 30);
    EXPECT_EQ(edit.readout(300, -1.0f).point, 114);
    edit.abort();

    // Choosing a region: the stored value; after the first edge the readout
    // stays on it.
    edit.startEdit(0.0f);
    r = edit.readout(60, -50.0f);
    EXPECT_EQ(r.point, 60);
    EXPECT_EQ(r.level, -9.0f);
    edit.click(60, -50.0f);
    r = edit.readout(90, -50.0f);
    EXPECT_EQ(r.point, 60);
    EXPECT_EQ(r.level, -9.0f);
}

TEST(CurveEditGaps, TheFillDrawsLinesBetweenDrawnPointsAndNeverLooksPastTheLastPoint)
{
    // Points beyond the last one hold markers: the fill neither reads them
    // as the end of a gap nor writes them.
    std::vector<float> curve(10, kUndrawn);
    curve[0] = -10.0f;
    curve[3] = -40.0f;
    curve[5] = -20.0f;
    curve[7] = -20.0f;  // the last point
    curve_edit::fillGaps(curve, 7);
    const std::vector<float> expected = {-10.0f, -20.0f, -30.0f, -40.0f, -30.0f, -20.0f, -20.0f, -20.0f,
                                         kUndrawn, kUndrawn};
    for (std::size_t i = 0; i < curve.size(); ++i)
        EXPECT_NEAR(curve[i], expected[i], 1e-4) << i;

    // A gap with no drawn point to its right stays as it is.
    std::vector<float> open = {-1.0f, kUndrawn, kUndrawn, kUndrawn};
    curve_edit::fillGaps(open, 2);
    EXPECT_EQ(open[1], kUndrawn);
    EXPECT_EQ(open[3], kUndrawn);
}

}  // namespace
