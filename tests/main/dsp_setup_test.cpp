// The DSP setup: limits by bandwidth, the adaptive filters fitted into the
// unit's memory blocks, the warning, the curves a new bandwidth clears, and
// the order in which it sends, relabels and rebuilds.
#include "panel_fixture.h"

#include "core/program_info.h"
#include "link/unit_status.h"
#include "main/apply_dsp_setup.h"
#include "settings/dsp_setup.h"
#include "settings/panel_state.h"
#include "settings/settings.h"
#include "settings/stage_parameters.h"
#include "link/update_driver.h"
#include "settings/type_table.h"
#include "link/link_busy.h"
#include "ui/busy.h"

#include <QRadioButton>

#include <algorithm>
#include <array>

namespace {

// One adaptive stage a fit case sets up: the stage's filter type, and the size that goes into the
// size table matching that type.
struct AdaptiveStage {
    int stage;
    FilterType type;  // TwoChannelAdaptive (TwoChFilterSize) or OneChannelAdaptive (OneChFilterSize)
    int16_t size;
};

// One row of the fit table. The first five fields are the setup before the apply, `adaptive` lists
// the stages made adaptive over the lowpass default, and the rest is what the apply must leave
// behind. `warnings` is the expected number of message boxes.
struct FitCase {
    const char* name;
    int16_t bandwidth, configuration, stages, checkFit;
    std::vector<AdaptiveStage> adaptive;
    // What the setup comes to.
    int16_t stagesAfter, maxStageCount, tapBlockSize, maxFilterTaps;
    std::array<int16_t, 4> oversize;       // coefficient slots 1..4
    std::array<int16_t, 4> maxFilterSize;  // stages 1..4
    std::array<int16_t, 4> maxDelay;       // stages 1..4
    size_t warnings;
};

// Every stage held to a single tap block of 1024 taps, the block size at bandwidth index 3.
constexpr std::array<int16_t, 4> kOneBlock = {1024, 1024, 1024, 1024};
// The delay limit of a one-block stage. Each further block adds 4096, so the tables expect 8191
// for two blocks and 16383 for four.
constexpr std::array<int16_t, 4> kOneBlockDelay = {4095, 4095, 4095, 4095};
// No coefficient slot takes extra blocks.
constexpr std::array<int16_t, 4> kNoOversize = {0, 0, 0, 0};

class DspSetupTest : public PanelTest {
protected:
    void SetUp() override
    {
        PanelTest::SetUp();
        registerDisplays();
        mainWindow();
        lowpassStages();
        // Records each processor update with its mode so that tests can count the calls and see
        // where they fall among other logged events.
        updateRunStandInForTests().UpdateProcessor = [](int16_t mode) {
            eventLog().push_back("UpdateProcessor " + std::to_string(mode));
        };
    }

    // `checkFit` is passed straight through. The cases below use 1 to fit adaptive sizes into the
    // block budget and 0 to skip the fit.
    static void apply(int16_t checkFit) { ApplyDSPSetup(checkFit); }

    // Every stage a lowpass, with small adaptive sizes kept for later.
    static void lowpassStages()
    {
        // All four stages are reset here, so a type or size a previous case set cannot carry into
        // the next one.
        for (int s = 1; s <= 4; ++s) {
            Settings.StageFilterType(s) = typeCode(FilterType::Lowpass);
            // A size of 120 lies under every tap block size the cases reach (the smallest is 480),
            // so the clamp leaves these entries alone.
            Settings.OneChFilterSize(s) = 120;
            Settings.TwoChFilterSize(s) = 120;
        }
    }

    // Gathers the oversize count of coefficient slots 1..4 into one array, so one comparison
    // checks all four slots against `FitCase::oversize`.
    static std::array<int16_t, 4> oversizes()
    {
        return {Device.StageOversize(1), Device.StageOversize(2), Device.StageOversize(3), Device.StageOversize(4)};
    }
    // Reads stages 1..4 of any per-stage table in order.
    static std::array<int16_t, 4> perStage(const PerStage& table)
    {
        return {table(1), table(2), table(3), table(4)};
    }
    // Counts the stage radio buttons, indices 0..7, that are not hidden. The load hides all eight,
    // so after an apply the count equals the number of buttons the setup has shown again.
    static int visibleStageButtons()
    {
        int n = 0;
        for (int i = 0; i <= 7; ++i)
            n += mainWindow().StageButton.button(i)->isHidden() ? 0 : 1;
        return n;
    }
};

TEST_F(DspSetupTest, AdaptiveFiltersAreFittedIntoTheBlockBudget)
{
    using enum FilterType;
    // Worked example, the 11 kHz row: bandwidth 4 gives 752-tap blocks. 1500 taps need two blocks
    // (1504 taps), so slot 1 gets one extra block, stage 1 may hold 1504 taps with an 8191 delay,
    // and the borrowed block lowers the stage maximum to 3. The 5000-tap mono row is capped at
    // four blocks (4096 taps, oversize 3), which leaves room for only one stage.
    const FitCase cases[] = {
        {"mono 16 kHz allows three stages", 5, 0, 4, 1, {}, 3, 3, 480, 976, kNoOversize, {480, 480, 480, 480},
         kOneBlockDelay, 0},
        {"stereo allows two stages", 3, 1, 3, 1, {}, 2, 2, 1024, 1024, kNoOversize, kOneBlock, kOneBlockDelay, 0},
        {"stereo 16 kHz allows one stage", 5, 2, 2, 1, {}, 1, 1, 480, 976, kNoOversize, {480, 480, 480, 480},
         kOneBlockDelay, 0},
        {"1500 taps at 11 kHz take two blocks", 4, 0, 1, 1, {{1, OneChannelAdaptive, 1500}}, 1, 3, 752, 1024,
         {1, 0, 0, 0}, {1504, 752, 752, 752}, {8191, 4095, 4095, 4095}, 0},
        {"exactly one block, and one tap more", 3, 0, 2, 1,
         {{1, TwoChannelAdaptive, 1024}, {2, TwoChannelAdaptive, 1025}}, 2, 3, 1024, 1024, {0, 1, 0, 0},
         {1024, 2048, 1024, 1024}, {4095, 8191, 4095, 4095}, 0},
        {"5000 taps in mono: three blocks more", 3, 0, 1, 1, {{1, TwoChannelAdaptive, 5000}}, 1, 1, 1024, 1024,
         {3, 0, 0, 0}, {4096, 1024, 1024, 1024}, {16383, 4095, 4095, 4095}, 0},
        {"5000 taps in stereo: one block more, mirrored", 3, 1, 1, 1,
         {{1, TwoChannelAdaptive, 5000}, {3, TwoChannelAdaptive, 5000}}, 1, 1, 1024, 1024, {1, 1, 0, 0},
         {2048, 1024, 2048, 1024}, {8191, 4095, 8191, 4095}, 0},
        {"a four-block first stage drops the others", 3, 0, 4, 1, {{1, TwoChannelAdaptive, 4096}}, 1, 1, 1024, 1024,
         {3, 0, 0, 0}, {4096, 1024, 1024, 1024}, {16383, 4095, 4095, 4095}, 1},
        {"the last stage gives up its extra blocks first", 3, 0, 4, 1, {{4, OneChannelAdaptive, 3000}}, 4, 4, 1024,
         1024, kNoOversize, kOneBlock, kOneBlockDelay, 1},
        {"stereo linked counts the left size only", 3, 1, 1, 1,
         {{1, TwoChannelAdaptive, 1000}, {3, TwoChannelAdaptive, 2000}}, 1, 2, 1024, 1024, kNoOversize, kOneBlock,
         kOneBlockDelay, 0},
        {"stereo independent counts the larger", 3, 2, 1, 1,
         {{1, TwoChannelAdaptive, 1000}, {3, TwoChannelAdaptive, 2000}}, 1, 1, 1024, 1024, {1, 1, 0, 0},
         {2048, 1024, 2048, 1024}, {8191, 4095, 8191, 4095}, 0},
        {"a left lowpass takes one block whatever the right size", 3, 2, 1, 1, {{3, TwoChannelAdaptive, 2000}}, 1, 2,
         1024, 1024, kNoOversize, kOneBlock, kOneBlockDelay, 0},
        {"without the fit every stage takes one block", 3, 0, 1, 0, {{1, OneChannelAdaptive, 1500}}, 1, 4, 1024, 1024,
         kNoOversize, kOneBlock, kOneBlockDelay, 0},
    };
    // Each case starts from the fixture's state plus whatever the previous case's apply left in
    // the device and settings. Only the fields set below are reset.
    for (const FitCase& c : cases) {
        SCOPED_TRACE(c.name);
        lowpassStages();
        for (const AdaptiveStage& a : c.adaptive) {
            Settings.StageFilterType(a.stage) = typeCode(a.type);
            // The size goes into the table that matches the stage's type. The other table keeps
            // 120.
            PerStage& size =
                a.type == FilterType::TwoChannelAdaptive ? Settings.TwoChFilterSize : Settings.OneChFilterSize;
            size(a.stage) = a.size;
        }
        Settings.BandwidthIndex = c.bandwidth;
        Settings.ChannelConfiguration = c.configuration;
        Settings.DspStageCount = c.stages;
        // Clearing the script makes `messageBoxes()` count only the warnings from this case's
        // apply.
        script.clear();

        apply(c.checkFit);

        EXPECT_EQ(Settings.DspStageCount, c.stagesAfter);
        EXPECT_EQ(DspSetup.MaxStageCount, c.maxStageCount);
        EXPECT_EQ(DspSetup.TapBlockSize, c.tapBlockSize);
        EXPECT_EQ(DspSetup.MaxFilterTaps, c.maxFilterTaps);
        EXPECT_EQ(oversizes(), c.oversize);
        EXPECT_EQ(perStage(Settings.StageMaxFilterSize), c.maxFilterSize);
        EXPECT_EQ(perStage(Settings.StageMaxDelay), c.maxDelay);
        // The tap limit is the same on every stage, even on a stage that was given extra blocks.
        const int16_t taps = c.maxFilterTaps;
        EXPECT_EQ(perStage(Settings.StageMaxTaps), (std::array<int16_t, 4>{taps, taps, taps, taps}));
        EXPECT_EQ(script.messageBoxes().size(), c.warnings);
        // The stored sizes are cut to the stage's new maximum.
        for (int s = 1; s <= 4; ++s) {
            // Both size tables are checked, including the one the stage's type does not use.
            EXPECT_LE(Settings.OneChFilterSize(s), Settings.StageMaxFilterSize(s)) << s;
            EXPECT_LE(Settings.TwoChFilterSize(s), Settings.StageMaxFilterSize(s)) << s;
        }
        // The buttons show what is now allowed and chosen.
        EXPECT_EQ(visibleStageButtons(), c.maxStageCount);
        // Stage button i stands for i + 1 filter stages. Its caption counts the equalizer too, so
        // button 0 reads "2".
        EXPECT_EQ(mainWindow().StageButton.selected(), c.stagesAfter - 1);
        EXPECT_EQ(mainWindow().BWButton.selected(), c.bandwidth);
        EXPECT_EQ(mainWindow().ConfigButton.selected(), c.configuration);
        // Every case expects the same mode in coefficient slots 1..4 and in slots 9 and 10,
        // whatever the fit did.
        for (int slot : {1, 2, 3, 4, 9, 10})
            EXPECT_EQ(Device.DevSlotMode(slot), 7) << slot;
    }
}

// One one-channel adaptive stage of 1500 taps at bandwidth 3. With the fit, that size keeps two
// 1024-tap blocks. Without the fit, the clamp cuts it to a single block of 1024.
TEST_F(DspSetupTest, WithoutTheFitTheClampCutsAdaptiveSizesToOneBlock)
{
    Settings.BandwidthIndex = 3;
    Settings.DspStageCount = 1;
    Settings.StageFilterType(1) = typeCode(FilterType::OneChannelAdaptive);
    Settings.OneChFilterSize(1) = 1500;
    apply(1);
    EXPECT_EQ(Settings.OneChFilterSize(1), 1500);
    apply(0);
    EXPECT_EQ(Settings.OneChFilterSize(1), 1024);
}

// This is the setup of the "four-block first stage" row, where 4096 taps leave no block for the
// other three stages. Here the test checks the warning's wording and buttons.
TEST_F(DspSetupTest, OverBudgetWarning)
{
    Settings.BandwidthIndex = 3;
    Settings.DspStageCount = 4;
    Settings.StageFilterType(1) = typeCode(FilterType::TwoChannelAdaptive);
    Settings.TwoChFilterSize(1) = 4096;
    apply(1);
    ASSERT_EQ(script.messageBoxes().size(), 1U);
    const ui::MessageBoxRequest box = script.messageBoxes().at(0);
    EXPECT_EQ(box.title, "Too Many Filters / Filters Too Large");
    // The unit's name in the text comes from `program::title()`, so the expected string is built
    // from the same source.
    EXPECT_EQ(box.text, "Specified adaptive filters do not fit within physical limits of " + program::title() +
                            ".  Filter sizes and/or Number DSP Stages will be adjusted for best fit.");
    EXPECT_EQ(box.icon, ui::MessageIcon::Warning);
    EXPECT_EQ(box.buttons, ui::MessageButtons::Ok);
}

// Each bandwidth index sets a maximum frequency and a sample rate. An index past the table (9)
// falls back to the limits of index 0 and is itself reset to 0.
TEST_F(DspSetupTest, LimitsFollowTheBandwidth)
{
    struct Case {
        int16_t bandwidth;
        int16_t maxFrequency;
        float sampleFrequency;
    };
    for (const Case& c : {Case{0, 3200, 7200}, Case{1, 5400, 12000}, Case{2, 6500, 14400}, Case{3, 8000, 18000},
                          Case{4, 10500, 24000}, Case{5, 16000, 36000}, Case{9, 3200, 7200}}) {
        Settings.BandwidthIndex = c.bandwidth;
        apply(1);
        EXPECT_EQ(Settings.MaxFrequency, c.maxFrequency) << c.bandwidth;
        EXPECT_EQ(Settings.SampleFrequency, c.sampleFrequency) << c.bandwidth;
        // Slot lengths do not depend on the bandwidth: slots 1..8 are 1024 and slots 9 and 10 are
        // 246 at every index.
        for (int slot = 1; slot <= 8; ++slot)
            EXPECT_EQ(Device.SlotLength(slot), 1024.0f);
        EXPECT_EQ(Device.SlotLength(9), 246.0f);
        EXPECT_EQ(Device.SlotLength(10), 246.0f);
    }
    // The last case, index 9, is what leaves the index at 0.
    EXPECT_EQ(Settings.BandwidthIndex, 0);
}

// Each out-of-range value is replaced: the bandwidth and configuration go back to 0, and a stage
// count of 0 is raised to 1.
TEST_F(DspSetupTest, OutOfRangeSetupBecomesLegal)
{
    Settings.BandwidthIndex = -2;
    Settings.ChannelConfiguration = 5;
    Settings.DspStageCount = 0;
    apply(1);
    EXPECT_EQ(Settings.BandwidthIndex, 0);
    EXPECT_EQ(Settings.ChannelConfiguration, 0);
    EXPECT_EQ(Settings.DspStageCount, 1);
}

// Stereo runs first, to show that configuration 2 does not set the links. Mono then turns both
// links on.
TEST_F(DspSetupTest, MonoLinksLimiterAndAgcStereoLeavesThem)
{
    Settings.LimiterLink = 0;
    Settings.AgcLink = 0;
    Settings.ChannelConfiguration = 2;
    apply(1);
    EXPECT_EQ(Settings.LimiterLink, 0);
    EXPECT_EQ(Settings.AgcLink, 0);
    Settings.ChannelConfiguration = 0;
    apply(1);
    EXPECT_EQ(Settings.LimiterLink, 1);
    EXPECT_EQ(Settings.AgcLink, 1);
}

// The curves and lists are cleared only when the fit is off and the bandwidth differs from the one
// last sent to the unit, or when nothing has been sent yet. Those cases update with mode 1. Every
// other case keeps the curves and updates with mode 2.
TEST_F(DspSetupTest, ANewBandwidthWithoutTheFitClearsTheFrequencyCurves)
{
    struct Case {
        int16_t checkFit, sentBandwidth, bandwidth;
        bool cleared;
        const char* update;
    };
    for (const Case& c : {Case{0, 3, 3, false, "UpdateProcessor 2"}, Case{0, 2, 3, true, "UpdateProcessor 1"},
                          Case{0, kNothingSent, 3, true, "UpdateProcessor 1"},
                          Case{1, 2, 3, false, "UpdateProcessor 2"}}) {
        SCOPED_TRACE(std::to_string(c.checkFit) + " sent " + std::to_string(c.sentBandwidth));
        // Entries near both ends of each table are given nonzero values, so a clear that misses
        // the first or last rows would show.
        Settings.SifShape(1, 0) = -3;
        Settings.SifShape(4, 512) = -20;
        Settings.HiResCurve(2, 459) = -6;
        Settings.HiResCurve(3, 512) = -12;
        Settings.MultiNotchFrequency(1, 1) = 440;
        Settings.MultiNotchWidth(4, 16) = 3;
        Settings.MultiSlotFrequency(2, 16) = 1000;
        Settings.MultiSlotWidth(3, 1) = 5;
        Settings.BandwidthIndex = c.bandwidth;
        updateRunStandInForTests().SentBandwidthIndex = [&c] { return c.sentBandwidth; };
        eventLog().clear();

        apply(c.checkFit);

        const std::vector<float> curves = {Settings.SifShape(1, 0), Settings.SifShape(4, 512),
                                           Settings.HiResCurve(2, 459), Settings.HiResCurve(3, 512)};
        const std::vector<int16_t> lists = {Settings.MultiNotchFrequency(1, 1), Settings.MultiNotchWidth(4, 16),
                                            Settings.MultiSlotFrequency(2, 16), Settings.MultiSlotWidth(3, 1)};
        if (c.cleared) {
            EXPECT_EQ(curves, std::vector<float>(4, 0.0f));
            EXPECT_EQ(lists, std::vector<int16_t>(4, 0));
        } else {
            EXPECT_EQ(curves, (std::vector<float>{-3, -20, -6, -12}));
            EXPECT_EQ(lists, (std::vector<int16_t>{440, 3, 1000, 5}));
        }
        // Exactly one update happens per apply, and its mode tells the cleared path from the kept
        // path.
        EXPECT_EQ(std::count(eventLog().begin(), eventLog().end(), std::string(c.update)), 1);
    }
}

TEST_F(DspSetupTest, ClampsThenSendsThenRelabelsThenRebuilds)
{
    registerStandIns({"IHPFSetup"});
    // The flag is set so the hook below can check that the apply latched it before it sent
    // anything.
    Unit.UnitFlag200 = -1;
    Settings.StageFilterType(1) = typeCode(FilterType::OneChannelAdaptive);
    Settings.OneChFilterSize(1) = 3000;
    // The apply relabels the bandwidth buttons by clicking one. Logging the armed flag shows that
    // the click happens while the DSP buttons are still disarmed, so it does not start a second
    // setup.
    mainWindow().BWButton.onClick = [](int) {
        eventLog().push_back(std::string("BWButton click, armed ") + (DspSetup.DspButtonsArmed ? "yes" : "no"));
    };
    // This runs inside the send, so its checks see the state the apply has built by that point.
    updateRunStandInForTests().UpdateProcessor = [](int16_t mode) {
        eventLog().push_back("UpdateProcessor " + std::to_string(mode));
        // The settings are already cut to the new limits, the link is held
        // busy and the pointer shows the hourglass.
        EXPECT_EQ(Settings.OneChFilterSize(1), 1024);
        EXPECT_TRUE(LinkBusy::active());
        EXPECT_TRUE(ui::busyPointer());
        EXPECT_TRUE(DspSetup.UnitFlag200Latched);
    };
    Settings.BandwidthIndex = 2;
    eventLog().clear();

    // With the fit off, the 3000-tap stage is cut to one block before the send, which the hook
    // above checks.
    apply(0);

    // The expected order is: relabel, send with mode 1, re-initialise the spectrum markers and the
    // coefficient display, then reload the IHPF setup.
    const std::vector<std::string> milestones = {"BWButton click, armed no", "UpdateProcessor 1",
                                                 "SpecDisp MarkerInit", "CoefDisp DisplayInit",
                                                 "load IHPFSetup stage 0 eq 0"};
    std::vector<std::string> seen;
    // Only milestone events are kept, in the order they were logged, so other events in between do
    // not affect the comparison.
    std::copy_if(eventLog().begin(), eventLog().end(), std::back_inserter(seen), [&](const std::string& e) {
        return std::find(milestones.begin(), milestones.end(), e) != milestones.end();
    });
    EXPECT_EQ(seen, milestones);
    // The buttons are armed again only after the rebuild, and the link hold is released by then.
    EXPECT_TRUE(DspSetup.DspButtonsArmed);
    EXPECT_FALSE(LinkBusy::active());
    // The update driver lowers the pointer at the end of its run; this one did not.
    EXPECT_TRUE(ui::busyPointer());
    // The rebuild leaves stage 4 as the current stage.
    EXPECT_EQ(Panel.CurrentStage, 4);
}

TEST_F(DspSetupTest, WithoutAnUpdateDriverThePointerComesBack)
{
    updateRunStandInForTests() = {};
    apply(1);
    EXPECT_FALSE(ui::busyPointer());
}

} // namespace
