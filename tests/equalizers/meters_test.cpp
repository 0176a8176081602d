// The meters of the parametric and dynamics windows, driven by their ticks
// and read back from the pixels of their retained images at cell centres.
#include <gtest/gtest.h>

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "equalizers/dynamics_meter.h"
#include "equalizers/parametric_meter.h"
#include "link/unit_status.h"
#include "main/level_meters.h"
#include "panel_state.h"
#include "settings/panel_state.h"
#include "settings/settings.h"
#include "ui/make_control.h"
#include "ui/picture.h"

namespace {

// kDark is the colour of an unlit cell; the other colours are those of lit cells.
const QColor kDark(64, 64, 64);
const QColor kRed(255, 0, 0);
const QColor kYellow(255, 255, 0);
const QColor kGreen(0, 255, 0);
const QColor kCyan(0, 255, 255);

// Counts the colour writes a box receives.
struct PaletteCounter : QObject {
    int changes = 0;
    // Counts palette changes only and returns false, so the box still handles every event.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::PaletteChange)
            ++changes;
        return false;
    }
};

// The "Output Level" frame of a parametric window with its boost boxes.
struct ParametricHost {
    // The frame parents the boost boxes and is handed to the meter; each counter watches one box.
    QWidget frame;
    std::vector<QLineEdit*> boxes;
    std::unique_ptr<ParametricMeter> meter;
    std::vector<std::unique_ptr<PaletteCounter>> counters;

    explicit ParametricHost(ParametricWindowKind kind)
    {
        // Tri-parametric windows have four boost boxes and dual-parametric windows two.
        const int count = kind == ParametricWindowKind::TriParametric ? 4 : 2;
        QVector<QLineEdit*> list;
        for (int i = 0; i < count; ++i) {
            boxes.push_back(ui::make<QLineEdit>(&frame, QStringLiteral("BoostText%1").arg(i), 0, 0, 975, 375));
            list.push_back(boxes.back());
            counters.push_back(std::make_unique<PaletteCounter>());
            boxes.back()->installEventFilter(counters.back().get());
        }
        meter = std::make_unique<ParametricMeter>(kind, frame, list);
        meter->takeColours();
    }
    int colourWrites() const
    {
        int total = 0;
        for (const auto& counter : counters)
            total += counter->changes;
        return total;
    }
    // The cells 1..42 whose centre shows lit (the colour of that cell), or
    // -1 for a cell that shows neither lit nor dark.
    std::vector<int> litCells() const
    {
        std::vector<int> lit;
        ui::Picture& bar = *meter->Bargraph1;
        for (int i = 1; i <= 42; ++i) {
            // Samples each cell at its centre, half a segment past its start in the bar's own
            // scale; cells whose centre falls outside the image are left out rather than counted
            // as dark.
            const QPoint p = bar.pixelAt(97, kBargraphSegmentHeight * (i - 0.5));
            if (!bar.image().rect().contains(p))
                continue;
            const QColor c = bar.image().pixelColor(p);
            // A cell is recorded as i when it shows its own lit colour and as -i when it shows
            // neither lit nor dark, so a wrong colour fails the comparison.
            if (c == bargraphSegmentColor(i))
                lit.push_back(i);
            else if (c != kDark)
                lit.push_back(-i);
        }
        return lit;
    }
};

// Builds an inclusive list, which is empty when last is below first, as range(1, 0) is for no lit
// cells.
std::vector<int> range(int first, int last)
{
    std::vector<int> cells;
    for (int i = first; i <= last; ++i)
        cells.push_back(i);
    return cells;
}

struct MetersTest : ::testing::Test {
    // Panel state is reset before and after each test because the tests write the shared Unit,
    // Link and Settings tables.
    void SetUp() override { resetPanelState(); }
    void TearDown() override { resetPanelState(); }
};

TEST_F(MetersTest, ParametricBargraphLightsTheCellsOfItsLevel)
{
    struct Case {
        ParametricWindowKind kind;
        int32_t word;
        std::vector<int> lit;
    };
    const std::vector<Case> cases = {
        // 0 dB is segment 6: cells 7 to 33 are seen (yellow, green, cyan).
        {ParametricWindowKind::TriParametric, 20675, range(7, 33)},
        {ParametricWindowKind::TriParametric, 1, {}},
        {ParametricWindowKind::TriParametric, 0, {}},
        {ParametricWindowKind::TriParametric, 32768, {}},         // bit 15 alone is no level
        {ParametricWindowKind::TriParametric, 32768 + 20675, range(7, 33)},
        {ParametricWindowKind::TriParametric, 2067, range(27, 33)}, // just below -20 dB: segment 26
        {ParametricWindowKind::DualParametric, 20675, range(7, 33)},
        {ParametricWindowKind::DualParametric, 1, {}},
    };
    for (const Case& c : cases) {
        ParametricHost host(c.kind);
        host.meter->serve(1);
        // The word goes both to LevelArray(1) and to MeterLevels(5), so either window kind reads
        // it.
        Unit.LevelArray(1) = c.word;
        Unit.MeterLevels(5) = static_cast<int16_t>(c.word);
        host.meter->tick();
        EXPECT_EQ(host.litCells(), c.lit) << "word " << c.word;
        // Cell colours as the main window's bars: 7-12 yellow, 13-24 green, 25- cyan.
        if (c.word % 32768 == 20675) {
            const ui::Picture& bar = *host.meter->Bargraph1;
            EXPECT_EQ(bar.image().pixelColor(bar.pixelAt(97, 82 * 9.5)), kYellow);
            EXPECT_EQ(bar.image().pixelColor(bar.pixelAt(97, 82 * 19.5)), kGreen);
            EXPECT_EQ(bar.image().pixelColor(bar.pixelAt(97, 82 * 29.5)), kCyan);
        }
    }
}

TEST_F(MetersTest, ParametricLevelAndNibbleComeFromTheSlotsOfTheConfiguration)
{
    // Each slot gets a distinct word, 1000 plus its number, so a reading shows which slot it came
    // from.
    for (int16_t slot = 1; slot <= 10; ++slot) {
        Unit.LevelArray(slot) = 1000 + slot;
        Unit.SlotOverloadBits(slot) = 0;
    }
    // Each slot gets a single overload bit, so or-ed nibbles show which slots were combined: 12 is
    // 8 | 4 from slots 1 and 2, 3 is 2 | 1 from slots 3 and 4, and 9 is 8 | 1 from slots 9 and 10.
    Unit.SlotOverloadBits(1) = 8;
    Unit.SlotOverloadBits(2) = 4;
    Unit.SlotOverloadBits(3) = 2;
    Unit.SlotOverloadBits(4) = 1;
    Unit.SlotOverloadBits(9) = 8;
    Unit.SlotOverloadBits(10) = 1;
    // Dual-parametric windows read MeterLevels 5 and 6; when linked, the larger value, 600, serves
    // both.
    Unit.MeterLevels(5) = 500;
    Unit.MeterLevels(6) = 600;

    const auto tri = ParametricWindowKind::TriParametric;
    const auto dual = ParametricWindowKind::DualParametric;
    struct Case {
        ParametricWindowKind kind;
        int16_t configuration, served;
        int32_t level;
        int16_t overload;
    };
    const std::vector<Case> cases = {
        {tri, 0, 1, 1001, 8},  {tri, 0, 3, 1003, 2},  {tri, 0, 4, 1004, 1},
        {tri, 1, 1, 1002, 12}, {tri, 1, 2, 1004, 3},  // linked: the larger word, nibbles or-ed
        {tri, 2, 1, 1001, 8},  {tri, 2, 2, 1003, 2},  {tri, 2, 3, 1002, 4}, {tri, 2, 4, 1004, 1},
        {dual, 0, 1, 500, 8},  {dual, 0, 2, 500, 1},  {dual, 1, 1, 600, 9}, {dual, 1, 2, 600, 9},
        {dual, 2, 1, 500, 8},  {dual, 2, 2, 600, 1},
    };
    for (const Case& c : cases) {
        const ParametricMeterReading r = parametricMeterReading(c.kind, c.configuration, c.served);
        EXPECT_EQ(r.level, c.level) << int(c.kind) << " config " << c.configuration << " #" << c.served;
        EXPECT_EQ(r.overload, c.overload) << int(c.kind) << " config " << c.configuration << " #" << c.served;
    }

    // Linked: the words are compared whole, then bit 15 is dropped; words
    // below 1 count as 1.
    Unit.LevelArray(1) = 100;
    // 0x8000 + 5 is larger than 100 as a whole word, so it wins, and dropping bit 15 then leaves
    // 5.
    Unit.LevelArray(2) = 0x8000 + 5;
    EXPECT_EQ(parametricMeterReading(tri, 1, 1).level, 5);
    // -7 and 0 give 0 as the larger, which is raised to 1; a negative dual-parametric level is
    // raised to 1 in the same way.
    Unit.LevelArray(1) = -7;
    Unit.LevelArray(2) = 0;
    EXPECT_EQ(parametricMeterReading(tri, 1, 1).level, 1);
    Unit.MeterLevels(5) = -3;
    EXPECT_EQ(parametricMeterReading(dual, 0, 1).level, 1);
}

TEST_F(MetersTest, OverloadNibbleColoursTheFirstFlaggedBoxOnlyWhenItChanges)
{
    struct Step {
        int16_t nibble;
        bool label;
        int redBox; // -1: none
    };
    struct Case {
        ParametricWindowKind kind;
        std::vector<Step> steps;
    };
    // In the tri-parametric window bit 8 marks box 0 and bit 4 box 1, and the highest set bit wins
    // (9 and 6). In the dual-parametric window bit 8 marks box 0 and bit 1 box 1, while 4 and 6
    // mark no box. A nibble of 0 hides the label.
    const std::vector<Case> cases = {
        {ParametricWindowKind::TriParametric, {{9, true, 0}, {4, true, 1}, {6, true, 1}, {0, false, -1}}},
        {ParametricWindowKind::DualParametric, {{9, true, 0}, {4, true, -1}, {6, true, -1}, {1, true, 1}, {0, false, -1}}},
    };
    for (const Case& c : cases) {
        ParametricHost host(c.kind);
        host.meter->serve(1);
        // The normal colours are read before any tick, so a cleared box can be compared back to
        // them.
        const QColor normalBack = boxBackColor(*host.boxes[0]);
        const QColor normalFore = boxForeColor(*host.boxes[0]);
        EXPECT_TRUE(host.meter->TestLabel->isHidden()) << "hidden until the first tick";
        for (const Step& step : c.steps) {
            // Slot 1 feeds the tri-parametric window and slot 9 the dual-parametric one, so both
            // receive the same nibble.
            Unit.SlotOverloadBits(1) = step.nibble;
            Unit.SlotOverloadBits(9) = step.nibble;
            host.meter->tick();
            EXPECT_EQ(!host.meter->TestLabel->isHidden(), step.label) << "nibble " << step.nibble;
            for (int box = 0; box < static_cast<int>(host.boxes.size()); ++box) {
                const bool red = box == step.redBox;
                EXPECT_EQ(boxBackColor(*host.boxes[box]), red ? kRed : normalBack) << step.nibble << " box " << box;
                EXPECT_EQ(boxForeColor(*host.boxes[box]), red ? QColor(255, 255, 255) : normalFore)
                    << step.nibble << " box " << box;
            }
            // The same nibble again writes no colour.
            const int writes = host.colourWrites();
            host.meter->tick();
            EXPECT_EQ(host.colourWrites(), writes) << "nibble " << step.nibble;
        }
    }
}

// A compressor/expander window as its meters see it.
struct DynamicsHost : DynamicsMeterWindow {
    // Supplies the thresholds, knee heights and picture that the meter asks its window for, taken
    // from plain fields the tests set.
    QWidget form;
    QWidget gainFrame{&form};
    ui::Picture* picture = ui::make<ui::Picture>(&form, QStringLiteral("Picture1"), 1200, 180, 5250, 5250);
    int16_t slot = 1;
    int16_t comp = 0;
    int16_t limit = 0;
    int32_t bY = 0;
    int32_t cY = 0;
    bool timerWasOff = false;
    std::unique_ptr<DynamicsMeter> meter;

    DynamicsHost()
    {
        picture->setSunkenBorder(true);
        // The picture spans 0 to 6000 in both directions, as the transfer curve does: x 6000 is
        // input 0 dB, at 60 units per dB.
        picture->setScale(0, 0, 6000, 6000);
        ui::placeTwips(gainFrame, 6600, 3000, 2300, 1800);
        meter = std::make_unique<DynamicsMeter>(*this, form, gainFrame, 240);
    }
    int16_t meterSlot() const override
    {
        // Records whether the meter's timer was off at the moment the tick asked for its slot; the
        // const_cast is needed because the override is const.
        const_cast<DynamicsHost*>(this)->timerWasOff = !meter->LCE_Timer->isActive();
        return slot;
    }
    int16_t compThreshold() const override { return comp; }
    int16_t limitThreshold() const override { return limit; }
    int32_t kneeBY() const override { return bY; }
    int32_t kneeCY() const override { return cY; }
    ui::Picture& transferPicture() override { return *picture; }

    // Lit cells of a bar, from cell centres along it.
    std::vector<int> lit(ui::Picture& bar, bool vertical) const
    {
        // Cells are 100 units long; horizontal bars count from x 0 and vertical bars upward from y
        // 5000.
        std::vector<int> cells;
        for (int i = 1; i <= 50; ++i) {
            const double along = 100 * i - 50;
            const QPoint p = vertical ? bar.pixelAt(97, 5000 - along) : bar.pixelAt(along, 97);
            const QColor c = bar.image().pixelColor(p);
            if (c == dynamicsCellColor(i))
                cells.push_back(i);
            else if (c != kDark)
                cells.push_back(-i);
        }
        return cells;
    }
    // The rows of GainBG the gain line covers.
    std::set<int> gainRows() const
    {
        // Scans image column 10 for rows in the gain line's colour.
        std::set<int> rows;
        const QImage& image = meter->GainBG->image();
        for (int y = 0; y < image.height(); ++y)
            if (image.pixelColor(10, y) == QColor(255, 50, 50))
                rows.insert(y);
        return rows;
    }
};

std::set<int> rowsAround(const ui::Picture& picture, double y)
{
    // The gain line is expected to be three pixel rows thick, centred on the row at y.
    const int row = picture.pixelAt(0, y).y();
    return {row - 1, row, row + 1};
}

TEST_F(MetersTest, DynamicsTickDecodesTheSlotWordOntoBarsGainAndMarker)
{
    Link.PortOpen = -1;
    struct Case {
        int32_t word;
        int inputCells, outputCells;
        const char* gainText;
        int gainLineY;
        double markerX, markerY;  // the marker's centre
    };
    // Word 0 reads as input -90.309 dB, 20 log10(1/32768), so x = 6000 - 60 × 90.309 ≈ 581.5; with
    // no gain the output equals the input, which puts the marker's y at 6000 - lowX.
    const double lowX = 6000 + 60 * (20 * std::log10(1.0 / 32768));
    const std::vector<Case> cases = {
        {120, 50, 50, "0.0 dB", 90, 6000, 0},
        {63608, 50, 47, "-6.0 dB", 96, 6000, 60 * 6.0206},
        {0, 5, 5, "0.0 dB", 90, lowX, 6000 - lowX},
        {32768, 5, 0, "-96.3 dB", 186, lowX, 5900 + 67.5}, // far below: the marker rests at the bottom
    };
    for (const Case& c : cases) {
        DynamicsHost host;
        Unit.LevelArray(1) = c.word;
        host.meter->LCE_Timer_Timer();
        EXPECT_TRUE(host.timerWasOff) << "the tick turns its timer off on entry";
        EXPECT_TRUE(host.meter->LCE_Timer->isActive()) << "and on again when done";
        EXPECT_EQ(host.lit(*host.meter->InputBG, false), range(1, c.inputCells)) << c.word;
        EXPECT_EQ(host.lit(*host.meter->OutputBG, true), range(1, c.outputCells)) << c.word;
        EXPECT_EQ(host.meter->LCEGainLabel->text().toStdString(), c.gainText) << c.word;
        EXPECT_EQ(host.meter->LastGainLineY, c.gainLineY) << c.word;
        // 0 dB puts the gain line at y 90 and -6 dB at y 96; -96.3 dB would put it at 186, past
        // 180, so its rows are not compared.
        if (c.gainLineY <= 180) {
            EXPECT_EQ(host.gainRows(), rowsAround(*host.meter->GainBG, c.gainLineY)) << c.word;
        }
        const ui::OverlayItem* marker = host.picture->overlay(DynamicsMeter::kDancingMarker);
        ASSERT_NE(marker, nullptr);
        EXPECT_TRUE(marker->visible);
        EXPECT_NEAR((marker->x1 + marker->x2) / 2, c.markerX, 0.05) << c.word;
        EXPECT_NEAR((marker->y1 + marker->y2) / 2, c.markerY, 0.05) << c.word;
        // The marker's width is fixed at 135 units.
        EXPECT_NEAR(marker->x2 - marker->x1, 135, 1e-9);
    }
    // The values behind the 6 dB case.
    const DynamicsLevels six = dynamicsLevels(63608);
    EXPECT_NEAR(six.gainDb, -6.0206, 1e-4);
    EXPECT_NEAR(six.inputDb, 0, 1e-9);
    EXPECT_NEAR(dynamicsLevels(0).inputDb, -90.309, 1e-3);
}

TEST_F(MetersTest, DynamicsCellCountRoundsDownThenHalvesTowardsZero)
{
    struct Case {
        double dB;
        int cells;
    };
    // The cell count is 50 plus floor(dB) halved towards zero: -3.2 floors to -4 and halves to -2,
    // giving 48; -2.5 gives -3, then -1, giving 49; -6.02 gives -7, then -3, giving 47; 20 gives
    // 60, so there is no cap at 50.
    for (const Case& c : {Case{-3.2, 48}, Case{-2.5, 49}, Case{-0.5, 50}, Case{0, 50}, Case{-6.02, 47},
                          Case{-90.31, 5}, Case{-100, 0}, Case{1.9, 50}, Case{20, 60}})
        EXPECT_EQ(dynamicsLitCells(c.dB), c.cells) << c.dB;
}

TEST_F(MetersTest, GainLineMovesOnlyWhenItsRoundedPlaceChanges)
{
    DynamicsHost host;
    struct Step {
        double gain;
        int y;
    };
    // The line sits at y 90 minus the gain, with halves going to the even row: 89.5 goes to 90,
    // 88.5 to 88, 88.6 to 89 and 90.5 to 90.
    for (const Step& s : {Step{0.5, 90}, Step{1.5, 88}, Step{1.4, 89}, Step{-0.5, 90}}) {
        host.meter->CurrentGainDb = s.gain;
        host.meter->DrawGainIndicator();
        EXPECT_EQ(host.meter->LastGainLineY, s.y) << s.gain;
        EXPECT_EQ(host.gainRows(), rowsAround(*host.meter->GainBG, s.y)) << s.gain;
    }
    // An unchanged place draws nothing: a pixel painted over stays.
    host.meter->GainBG->box(0, 80, 50, 100, {QColor(1, 2, 3), 1}, QColor(1, 2, 3));
    const QImage before = host.meter->GainBG->image().copy();
    host.meter->CurrentGainDb = 0.4;
    host.meter->DrawGainIndicator();
    EXPECT_EQ(host.meter->GainBG->image(), before);
    EXPECT_EQ(host.meter->LCEGainLabel->text(), QStringLiteral("0.4 dB"));
}

TEST_F(MetersTest, NoLinkShowsDarkBarsZeroGainAndNoMarker)
{
    DynamicsHost host;
    Link.PortOpen = -1;
    Unit.LevelArray(1) = 120;
    host.meter->LCE_Timer_Timer();
    // With the link open, a tick shows the marker; closing the link must then hide it and clear
    // the readings.
    ASSERT_TRUE(host.picture->overlay(DynamicsMeter::kDancingMarker)->visible);

    Link.PortOpen = 0;
    host.meter->LCE_Timer_Timer();
    // -100 dB is the level used when there is no link; it lights no cells and leaves the gain line
    // at 0 dB, y 90.
    EXPECT_EQ(host.meter->InputLevelDb, -100);
    EXPECT_EQ(host.meter->OutputLevelDb, -100);
    EXPECT_TRUE(host.lit(*host.meter->InputBG, false).empty());
    EXPECT_TRUE(host.lit(*host.meter->OutputBG, true).empty());
    EXPECT_EQ(host.meter->LCEGainLabel->text(), QStringLiteral("0.0 dB"));
    EXPECT_EQ(host.gainRows(), rowsAround(*host.meter->GainBG, 90));
    EXPECT_FALSE(host.picture->overlay(DynamicsMeter::kDancingMarker)->visible);
    // The marker lies over the transfer curve, never in its image.
    EXPECT_EQ(host.picture->image().pixelColor(host.picture->pixelAt(5990, 10)), host.picture->backColor());
}

TEST_F(MetersTest, KneeAndThresholdLinesMarkWhereCompressionAndLimitingBegin)
{
    // Limiting threshold -10 dB, compression threshold -40 dB, ratio 2: point
    // B at y 600, point C at y 1500 (-25 dB output).
    DynamicsHost host;
    // Threshold lines fall at 2 dB per 100-unit cell, with 0 dB at cell 50: input -40 dB at x 3000
    // and -10 dB at 4500; output -25 dB (C's y 1500 / 60) at y 5000 - 3750 = 1250, and -10 dB at
    // 500.
    host.limit = -10;
    host.comp = -40;
    host.bY = 600;
    host.cY = 1500;
    host.meter->LCE_Timer_Timer(); // no link: both bars dark
    struct Probe {
        ui::Picture* bar;
        double x, y;
        bool red;
    };
    ui::Picture* in = host.meter->InputBG;
    ui::Picture* out = host.meter->OutputBG;
    // Points 200 or 250 units off each line stay dark, because with no link no cells are lit.
    for (const Probe& p : {Probe{in, 3000, 97, true}, Probe{in, 4500, 97, true}, Probe{in, 3200, 97, false},
                           Probe{in, 4300, 97, false}, Probe{out, 97, 1250, true}, Probe{out, 97, 500, true},
                           Probe{out, 97, 1450, false}, Probe{out, 97, 700, false}}) {
        const QColor c = p.bar->image().pixelColor(p.bar->pixelAt(p.x, p.y));
        EXPECT_EQ(c, p.red ? kRed : kDark) << p.bar->objectName().toStdString() << " " << p.x << "," << p.y;
    }
}

TEST_F(MetersTest, DynamicsSlotOfEachWindow)
{
    struct Case {
        DynamicsWindowKind kind;
        int16_t configuration, served, slot;
    };
    const auto f = DynamicsWindowKind::Filter;
    const auto e = DynamicsWindowKind::Equalizer;
    // Filter windows map to slots 1 to 4 by configuration and served number; equalizer windows map
    // to slot 9 or 10.
    for (const Case& c : {Case{f, 0, 3, 3}, Case{f, 1, 1, 1}, Case{f, 1, 2, 3}, Case{f, 2, 3, 2}, Case{f, 2, 4, 4},
                          Case{e, 0, 1, 9}, Case{e, 1, 2, 10}, Case{e, 2, 2, 10}})
        EXPECT_EQ(dynamicsLevelSlot(c.kind, c.configuration, c.served), c.slot)
            << int(c.kind) << " " << c.configuration << " " << c.served;
}

} // namespace
