// The compressor/expander's curve and its editing rules as plain functions.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "../../core/qstring_print.h"
#include "dynamics_print.h"
#include "equalizers/dynamics_curve.h"
#include "equalizers/dynamics_labels.h"

namespace {

using dynamics::Drag;
using dynamics::Spin;
using dynamics::SpinSetting;
using dynamics::Values;

Values values(int lt, int ct, float cr, float er, int attack = 1, int release = 50)
{
    return {static_cast<int16_t>(lt), static_cast<int16_t>(ct), cr, er, static_cast<int16_t>(attack),
            static_cast<int16_t>(release)};
}

TEST(DynamicsCurve, PointsFromTheFourValues)
{
    struct Case {
        Values v;
        dynamics::TransferCurve curve;
    };
    const Case cases[] = {
        // LT -10, CT -40, CR 2: C at output -25 dB.
        {values(-10, -40, 2, 1), {{6000, 600}, {5400, 600}, {3600, 1500}, {0, 5100}}},
        // The preset: one line falling two output dB per input dB.
        {values(0, 0, 1, 2), {{6000, 0}, {6000, 0}, {6000, 0}, {0, 12000}}},
        // D far below the picture.
        {values(0, 0, 1, 100), {{6000, 0}, {6000, 0}, {6000, 0}, {0, 600000}}},
        {values(-90, -90, 100, 100), {{6000, 5400}, {600, 5400}, {600, 5400}, {0, 65400}}},
        // Cout = (0.5 x -20 - 30) / 1.5 = -26.67 dB: y 1600, rounded.
        {values(-20, -30, 1.5f, 1), {{6000, 1200}, {4800, 1200}, {4200, 1600}, {0, 5800}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dynamics::transferCurve(c.v), c.curve) << c.v.LimitThreshold << "/" << c.v.CompThreshold;
}

TEST(DynamicsCurve, LoadLimitsEveryValueIntoItsRange)
{
    const Values stored = values(-120, 5, 0, std::nanf(""), 0, 3000);
    EXPECT_EQ(dynamics::limitedValues(stored), values(-90, 0, 1, 1, 1, 2000));
    EXPECT_EQ(dynamics::limitedValues(values(10, -95, 250, 0.99f, 300, 10)), values(0, -90, 100, 1, 250, 50));
}

// LT -10, CT -40, CR 2, ER 2: A (6000, 600), B (5400, 600), C (3600, 1500),
// D (0, -60 x (-60 x 2 - 25)) = (0, 8700).
TEST(DynamicsCurve, APressTakesTheFirstPartWithin125UnitsInOrder)
{
    const Values v = values(-10, -40, 2, 2);
    const auto curve = dynamics::transferCurve(v);
    struct Case {
        double x, y;
        Drag drag;
    };
    const Case cases[] = {
        {5700, 600, Drag::LimitLevel},
        {5526, 650, Drag::LimitLevel},   // more than 125 right of B
        {5525, 600, Drag::None},         // exactly 125 right of B: neither the level nor the knee
        {5524, 600, Drag::LimitKnee},
        {5999, 600, Drag::LimitLevel},
        {6000, 600, Drag::None},         // X must stay below 6000
        {5700, 725, Drag::None},         // 125 away is not near
        {5400, 3000, Drag::LimitKnee},   // anywhere on the knee's vertical
        {5276, 3000, Drag::LimitKnee},
        {4200, 1200, Drag::CompNearKnee}, // compression line: out = (in - 10) / 2 = -20 at in -30
        {4499, 1140, Drag::CompNearKnee}, // left of the middle 4500
        {4500, 1080, Drag::CompNearLimit},
        {5274, 660, Drag::CompNearLimit},
        {3600, 3000, Drag::CompKnee},
        {3724, 1500, Drag::CompKnee},
        {3000, 2700, Drag::ExpLow},      // expansion line: (in + 40) x 2 - 25 = -45 at in -50
        {1200, 6300, Drag::ExpLow},
        {3474, 1680, Drag::ExpHigh},     // y 1680 is below (6000 - 1500) / 2 = 2250: high
        {3000, 3000, Drag::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dynamics::hitTest(curve, v, c.x, c.y), c.drag) << c.x << "," << c.y;

    // Equal thresholds: the common knee first, whatever lies there too.
    const Values tied = values(-20, -20, 2, 2);
    const auto tiedCurve = dynamics::transferCurve(tied);
    EXPECT_EQ(dynamics::hitTest(tiedCurve, tied, 4800, 1200), Drag::TiedKnee);
    EXPECT_EQ(dynamics::hitTest(tiedCurve, tied, 4700, 3000), Drag::TiedKnee);
    EXPECT_EQ(dynamics::resolveTiedKnee(tiedCurve, 4801), Drag::LimitKnee);
    EXPECT_EQ(dynamics::resolveTiedKnee(tiedCurve, 4800), Drag::LimitKnee);
    EXPECT_EQ(dynamics::resolveTiedKnee(tiedCurve, 4799), Drag::CompKnee);
    EXPECT_EQ(dynamics::resolveTiedKnee(tiedCurve, 600), Drag::None);
    EXPECT_EQ(dynamics::resolveTiedKnee(tiedCurve, 6000), Drag::None);
}

TEST(DynamicsCurve, WhatADragMoveSets)
{
    const Values v = values(-10, -40, 2, 2);
    const auto curve = dynamics::transferCurve(v);
    struct Case {
        Drag drag;
        double x, y;
        std::optional<SpinSetting> set;
    };
    const Case cases[] = {
        {Drag::LimitLevel, 5700, 1230, SpinSetting{Spin::LimitThresh, -20}}, // 1230 / -60 = -20.5, towards zero
        {Drag::LimitLevel, 5700, 2399, SpinSetting{Spin::LimitThresh, -39}},
        {Drag::LimitLevel, 5700, 2400, std::nullopt},  // not above the compression threshold's level
        {Drag::LimitLevel, 5400, 1200, std::nullopt},  // not right of B
        {Drag::LimitLevel, 5700, -300, SpinSetting{Spin::LimitThresh, 0}},
        {Drag::LimitKnee, 4800, 0, SpinSetting{Spin::LimitThresh, -20}},
        {Drag::LimitKnee, 3540, 0, SpinSetting{Spin::LimitThresh, -41}}, // C - 60 still follows
        {Drag::LimitKnee, 3539, 0, std::nullopt},
        {Drag::LimitKnee, 6001, 0, std::nullopt},
        {Drag::CompKnee, 600, 0, SpinSetting{Spin::CompThresh, -90}},
        {Drag::CompKnee, 599, 0, std::nullopt},
        {Drag::CompKnee, 5400, 0, SpinSetting{Spin::CompThresh, -10}},
        {Drag::CompKnee, 5401, 0, std::nullopt},
        // The compression line pivots about B (-10, -10): through (-30, -20) is 2.0.
        {Drag::CompNearKnee, 4200, 1200, SpinSetting{Spin::CompRatio, 20}},
        {Drag::CompNearLimit, 4200, 601, SpinSetting{Spin::CompRatio, 1000}}, // just below the limit level
        {Drag::CompNearLimit, 4200, 600, std::nullopt},                       // at or above it: nothing
        {Drag::CompNearLimit, 5700, 1200, SpinSetting{Spin::CompRatio, 10}},  // negative quotient
        {Drag::CompNearKnee, 4200, 6000, std::nullopt},
        // The expansion line pivots about C (-40, -25): through (-50, -45) is 2.0.
        {Drag::ExpLow, 3000, 2700, SpinSetting{Spin::ExpRatio, 20}},
        {Drag::ExpHigh, 3000, 1560, SpinSetting{Spin::ExpRatio, 10}},  // slope 0.1 limited to 1.0
        {Drag::ExpLow, 3599, 900000, SpinSetting{Spin::ExpRatio, 1000}}, // huge quotient limited first
        {Drag::ExpLow, 3600, 2700, std::nullopt},                        // not left of C
        {Drag::None, 3000, 2700, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dynamics::dragMove(c.drag, curve, v, c.x, c.y), c.set)
            << static_cast<int>(c.drag) << " at " << c.x << "," << c.y;
}

TEST(DynamicsCurve, TypedTextTakenOrRefused)
{
    struct Case {
        const char* text;
        std::optional<int> ratio, threshold, time;
    };
    const Case cases[] = {
        {"-", {}, {}, {}},
        {"", {}, {}, {}},
        {"abc", {}, {}, {}},
        {"nan", {}, {}, {}},
        {"inf", {}, {}, {}},
        {"1e999", {}, {}, {}},
        {"-9", -90, -9, -9},
        {"0.5", 5, 0, 1},        // a threshold rounds halves to even, a time away from zero
        {"2.26", 23, 2, 2},
        {"2.25", 23, 2, 2},      // the ratio's tenths round halves away from zero
        {"1.5", 15, 2, 2},
        {"2.5", 25, 2, 3},
        {"6604", {}, 6604, 6604}, // x 10 does not fit 16 bits: refused, not wrapped to 50.4
        {"3276", 32760, 3276, 3276},
        {"3277", {}, 3277, 3277},
        {"40000", {}, {}, {}},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromLatin1(c.text);
        EXPECT_EQ(dynamics::ratioSpinFromText(text), c.ratio) << c.text;
        EXPECT_EQ(dynamics::thresholdFromText(text), c.threshold) << c.text;
        EXPECT_EQ(dynamics::timeFromText(text), c.time) << c.text;
    }
}

TEST(DynamicsCurve, SegmentsAreCutToThePicture)
{
    using dynamics::Segment;
    struct Case {
        Segment in;
        std::optional<Segment> out;
    };
    const Case cases[] = {
        {{6000, 0, 5400, 600}, Segment{6000, 0, 5400, 600}},
        {{3600, 1500, 0, 600000}, Segment{3600, 1500, 3600 - 3600 * 4500.0 / 598500, 6000}},
        {{0, 7000, 500, 9000}, std::nullopt},
        {{-600, 3000, 600, 3000}, Segment{0, 3000, 600, 3000}},
        {{6000, 0, 0, 12000}, Segment{6000, 0, 3000, 6000}},
    };
    for (const Case& c : cases) {
        const auto cut = dynamics::clipToPicture(c.in);
        ASSERT_EQ(cut.has_value(), c.out.has_value());
        if (cut) {
            EXPECT_NEAR(cut->x1, c.out->x1, 1e-9);
            EXPECT_NEAR(cut->y1, c.out->y1, 1e-9);
            EXPECT_NEAR(cut->x2, c.out->x2, 1e-9);
            EXPECT_NEAR(cut->y2, c.out->y2, 1e-9);
        }
    }
}

TEST(DynamicsLabels, TheBoxTextsALoadLeaves)
{
    struct Case {
        Values stored;
        Values working;
        dynamics::BoxTexts texts;
    };
    const Case cases[] = {
        {values(-10, -40, 2, 1, 20, 200), values(-10, -40, 2, 1, 20, 200), {"-10", "-40", "2", "1", "20", "200"}},
        // Ratio 0 and threshold -120 come in as 1 and -90.
        {values(0, -120, 0, 0), values(0, -90, 1, 1), {"0", "-90", "1", "1", "1", "50"}},
        // The limiting threshold below the compression threshold is raised to it.
        {values(-50, -30, 1, 1), values(-30, -30, 1, 1), {"-30", "-30", "1", "1", "1", "50"}},
        // ... unless its spin control already stood there: then the
        // compression threshold comes down.
        {values(-1, 0, 1, 1), values(-1, -1, 1, 1), {"-1", "-1", "1", "1", "1", "50"}},
        // A stored 2.26 shows as stored while the ratio becomes 2.3; a 2.25
        // becomes 2.2 (the spin value rounds halves to even) and shows so.
        {values(0, 0, 2.26f, 2.25f), values(0, 0, 2.3f, 2.2f), {"0", "0", "2.26", "2.2", "1", "50"}},
        {values(0, 0, 100, 12.34f), values(0, 0, 100, 12.3f), {"0", "0", "100", "12.34", "1", "50"}},
        // Close to 1, the spin control does not move: the ratio stays as read.
        {values(0, 0, 1.04f, 1), values(0, 0, 1.04f, 1), {"0", "0", "1.04", "1", "1", "50"}},
    };
    for (const Case& c : cases) {
        const auto r = dynamics::loadedDynamics(c.stored);
        EXPECT_EQ(r.working, c.working) << c.stored.LimitThreshold << "/" << c.stored.CompThreshold;
        EXPECT_EQ(r.texts, c.texts) << c.stored.LimitThreshold << "/" << c.stored.CompThreshold;
    }
}

} // namespace
