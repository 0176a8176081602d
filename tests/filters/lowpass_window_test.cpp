// The lowpass and highpass windows: their texts, the ranges and the load, the
// handlers from keys and drags, their life with the main window's rebuild,
// and the bytes a change brings to the unit.
#include "stage_window_fixture.h"

#include "filters/filter_labels.h"
#include "filters/lowpass_labels.h"
#include "filters/lowpass_window.h"
#include "main/ravaza_control.h"
#include "settings/panel_state.h"
#include "settings/settings.h"
#include "settings/synthesis.h"

#include <QCoreApplication>
#include <QLabel>
#include <QTest>

#include <string>
#include <vector>

namespace {

// Drives CtlLPF and CtlHPF for stages set up by useEdges(); each helper is static, except
// useEdges(), which calls the fixture's useSetup().
class BandEdgeWindowTest : public StageWindowTest {
protected:
    void SetUp() override
    {
        StageWindowTest::SetUp();
        // Collects update runs into updateRuns, which one test expects to stay empty.
        recordUpdateRuns();
    }

    // Mono at the bandwidth, stages 1 and 2 of the type, no marks left.
    void useEdges(FilterType type, int16_t bandwidthIndex = 0)
    {
        // The first argument 0 gives mono; marks left behind by the setup are cleared so only the
        // window's own marks remain.
        useSetup(0, bandwidthIndex, {type, type});
        clearChanges();
    }

    static void clearChanges()
    {
        // A window change is expected to mark all four stages, so both helpers cover stages 1 to
        // 4.
        for (int s = 1; s <= 4; ++s)
            Synthesis.StageChanged(s) = 0;
        Panel.SettingsSendCountdown = 0;
    }
    static bool allStagesMarked()
    {
        for (int s = 1; s <= 4; ++s)
            if (Synthesis.StageChanged(s) != -1)
                return false;
        return true;
    }

    // The window loaded hidden for a stage, as the rebuild and the report load it.
    template <class W>
    static W& loadFor(int16_t stage)
    {
        // Unloading and flushing deferred deletes makes loadAs() build a new window, whose load
        // then runs for the new CurrentStage.
        ui::Windows::unload(W::kFormName);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Set before the load, because the window reads its stage while it loads.
        Panel.CurrentStage = stage;
        return *ui::Windows::loadAs<W>();
    }
};

TEST(BandEdgeLabels, SlopeText)
{
    struct Case {
        BandEdge edge;
        int slope, cutoff;
        float fs;
        const char* text;
    };
    // One-decimal texts across both edges, both sample frequencies and the slope's ends of 3 and
    // 463; a highpass cutoff of 0 still yields a slope text.
    const Case cases[] = {
        {BandEdge::Lowpass, 6, 1000, 7200, "19.3"},     {BandEdge::Highpass, 6, 1000, 7200, "9.9"},
        {BandEdge::Highpass, 6, 0, 7200, "0.5"},        {BandEdge::Lowpass, 64, 3200, 7200, "696.6"},
        {BandEdge::Highpass, 6, 3100, 7200, "29.7"},    {BandEdge::Lowpass, 3, 100, 36000, "0.7"},
        {BandEdge::Lowpass, 463, 16000, 36000, "5070.9"},
        // 28.25 exactly: an exact half goes away from zero.
        {BandEdge::Lowpass, 5, 1800, 7200, "28.3"},
        // An odd highpass cutoff halves to a fraction: 333 x 1000.5 / 21600 + 0.5.
        {BandEdge::Highpass, 5, 2001, 7200, "15.9"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(slopeText(c.edge, c.slope, c.cutoff, c.fs), c.text)
            << int(c.edge) << " N " << c.slope << " F " << c.cutoff << " fs " << c.fs;
}

TEST(BandEdgeLabels, CutoffAndAttenuationTexts)
{
    // Numbers carry a leading blank for the sign; only a highpass cutoff of 0 reads "(Out)".
    EXPECT_EQ(cutoffText(BandEdge::Lowpass, 1000), " 1000");
    EXPECT_EQ(cutoffText(BandEdge::Highpass, 1000), " 1000");
    EXPECT_EQ(cutoffText(BandEdge::Highpass, 0), "(Out)");
    EXPECT_EQ(attenuationText(10), " 10");
}

TEST_F(BandEdgeWindowTest, CutoffRangesFollowTheBandwidth)
{
    struct Case {
        int16_t bandwidthIndex;
        int lowpassMin, lowpassMax, highpassMin, highpassMax;
    };
    // At both bandwidths the highpass cutoff tops out 100 below the lowpass cutoff: 3100 against
    // 3200, and 15900 against 16000.
    for (const Case& c : {Case{0, 100, 3200, 0, 3100}, Case{5, 100, 16000, 0, 15900}}) {
        useEdges(FilterType::Lowpass, c.bandwidthIndex);
        CtlLPF& lowpass = loadFor<CtlLPF>(1);
        EXPECT_EQ(lowpass.HScroll1->Min(), c.lowpassMin) << c.bandwidthIndex;
        EXPECT_EQ(lowpass.HScroll1->Max(), c.lowpassMax) << c.bandwidthIndex;
        CtlHPF& highpass = loadFor<CtlHPF>(1);
        EXPECT_EQ(highpass.HScroll1->Min(), c.highpassMin) << c.bandwidthIndex;
        EXPECT_EQ(highpass.HScroll1->Max(), c.highpassMax) << c.bandwidthIndex;
        // The slope range of 3 to 463 and the attenuation range of 10 to 60 do not depend on the
        // bandwidth.
        EXPECT_EQ(highpass.HScroll2->Min(), 3);
        EXPECT_EQ(highpass.HScroll2->Max(), 463);
        EXPECT_EQ(highpass.HScroll3->Min(), 10);
        EXPECT_EQ(highpass.HScroll3->Max(), 60);
    }
}

TEST_F(BandEdgeWindowTest, LabelsOfTheLoadedWindowAreTheReportsTexts)
{
    useEdges(FilterType::Lowpass);
    Settings.LowpassCutoff(2) = 1000;
    Settings.LowpassSlope(2) = 6;
    Settings.LowpassAttenuation(2) = 10;
    Settings.HighpassCutoff(2) = 0;
    Settings.HighpassSlope(2) = 6;
    Settings.HighpassAttenuation(2) = 45;
    // Stage 1 is given a slope above the slider's maximum of 463, to check that the report reads
    // it as the window would.
    Settings.LowpassSlope(1) = 480;  // a stored slope the slider cannot show

    CtlLPF& lowpass = loadFor<CtlLPF>(2);
    EXPECT_EQ(lowpass.Cutoff->text(), " 1000");
    EXPECT_EQ(lowpass.Slope->text(), "19.3");
    EXPECT_EQ(lowpass.Atten->text(), " 10");
    CtlHPF& highpass = loadFor<CtlHPF>(2);
    EXPECT_EQ(highpass.Cutoff->text(), "(Out)");
    EXPECT_EQ(highpass.Slope->text(), "0.5");
    EXPECT_EQ(highpass.Atten->text(), " 45");

    // What the setup report reads without a window is what the window shows.
    EXPECT_EQ(lowpassSlopeLabel(1), slopeText(BandEdge::Lowpass, 463, Settings.LowpassCutoff(1), 7200));
    for (int16_t stage = 1; stage <= 2; ++stage) {
        CtlLPF& lp = loadFor<CtlLPF>(stage);
        EXPECT_EQ(lowpassCutoffLabel(stage), lp.Cutoff->text()) << stage;
        EXPECT_EQ(lowpassSlopeLabel(stage), lp.Slope->text()) << stage;
        EXPECT_EQ(lowpassAttenuationLabel(stage), lp.Atten->text()) << stage;
        CtlHPF& hp = loadFor<CtlHPF>(stage);
        EXPECT_EQ(highpassCutoffLabel(stage), hp.Cutoff->text()) << stage;
        EXPECT_EQ(highpassSlopeLabel(stage), hp.Slope->text()) << stage;
        EXPECT_EQ(highpassAttenuationLabel(stage), hp.Atten->text()) << stage;
    }
}

// The first case loads without moving any slider and must leave the countdown and the marks at
// zero; each later case differs in at least one value and marks all stages.
TEST_F(BandEdgeWindowTest, OnlyALoadThatMovesASliderStoresAndMarks)
{
    struct Case {
        int16_t cutoff, slope, attenuation;
        bool marked;
    };
    const Case cases[] = {
        {100, 6, 10, false}, {1000, 6, 10, true}, {100, 24, 10, true}, {100, 6, 11, true}, {3200, 463, 60, true},
    };
    useEdges(FilterType::Lowpass);
    for (const Case& c : cases) {
        Settings.LowpassCutoff(3) = c.cutoff;
        Settings.LowpassSlope(3) = c.slope;
        Settings.LowpassAttenuation(3) = c.attenuation;
        clearChanges();
        CtlLPF& window = loadFor<CtlLPF>(3);
        EXPECT_EQ(Panel.SettingsSendCountdown, c.marked ? 5 : 0) << c.cutoff << "/" << c.slope << "/" << c.attenuation;
        EXPECT_EQ(allStagesMarked(), c.marked) << c.cutoff << "/" << c.slope << "/" << c.attenuation;
        EXPECT_EQ(window.HScroll1->Value(), c.cutoff);
        EXPECT_EQ(window.HScroll2->Value(), c.slope);
        EXPECT_EQ(window.HScroll3->Value(), c.attenuation);
        EXPECT_EQ(Settings.LowpassCutoff(3), c.cutoff);
        EXPECT_EQ(Settings.LowpassSlope(3), c.slope);
        EXPECT_EQ(Settings.LowpassAttenuation(3), c.attenuation);
    }
    // Even the loads that marked and counted down must leave updateRuns empty.
    EXPECT_TRUE(updateRuns.empty());
}

TEST_F(BandEdgeWindowTest, AStoredSlopeAbove463LoadsAndIsStoredAs463)
{
    useEdges(FilterType::Lowpass);
    Settings.LowpassCutoff(1) = 100;
    Settings.LowpassAttenuation(1) = 10;
    Settings.LowpassSlope(1) = 480;
    clearChanges();
    CtlLPF& window = loadFor<CtlLPF>(1);
    EXPECT_EQ(window.HScroll2->Value(), 463);
    // The clamped slope is written back to the settings, and that store counts as a change, so the
    // countdown is 5.
    EXPECT_EQ(Settings.LowpassSlope(1), 463);
    EXPECT_EQ(window.Slope->text(), slopeText(BandEdge::Lowpass, 463, 100, 7200));
    EXPECT_EQ(Panel.SettingsSendCountdown, 5);
}

TEST_F(BandEdgeWindowTest, HighpassAtZeroIsOutAndEachWindowKeepsToItsTables)
{
    useEdges(FilterType::Highpass);
    Settings.HighpassCutoff(1) = 1000;
    Settings.LowpassCutoff(1) = 2000;
    CtlHPF& window = loadFor<CtlHPF>(1);
    clearChanges();
    // Moving the highpass cutoff to 0 stores 0 and marks all stages, while the lowpass cutoff of
    // 2000 stays untouched.
    window.HScroll1->setValue(0);
    EXPECT_EQ(window.Cutoff->text(), "(Out)");
    EXPECT_EQ(window.Slope->text(), "0.5");
    EXPECT_EQ(Settings.HighpassCutoff(1), 0);
    EXPECT_EQ(Settings.LowpassCutoff(1), 2000);
    EXPECT_TRUE(allStagesMarked());
    EXPECT_EQ(Panel.SettingsSendCountdown, 5);

    // Moving the cutoff relabels the slope and leaves the stored slope alone.
    const int16_t slope = Settings.HighpassSlope(1);
    // The slope label is recomputed from the stored slope and the new cutoff, and the stored slope
    // itself stays unchanged.
    window.HScroll1->setValue(3100);
    EXPECT_EQ(Settings.HighpassSlope(1), slope);
    EXPECT_EQ(window.Slope->text(), slopeText(BandEdge::Highpass, slope, 3100, 7200));

    window.HScroll2->setValue(100);
    window.HScroll3->setValue(33);
    EXPECT_EQ(Settings.HighpassSlope(1), 100);
    EXPECT_EQ(Settings.HighpassAttenuation(1), 33);
    EXPECT_EQ(window.Atten->text(), " 33");
}

TEST_F(BandEdgeWindowTest, KeysMoveTheFocusedSlider)
{
    struct Case {
        Qt::Key key;
        int16_t cutoff;
    };
    // At bandwidth 0, Right and Left step the cutoff by 1, the page keys by 50, and Home and End
    // jump to 100 and 3200; here Right raises the value.
    const Case cases[] = {
        {Qt::Key_Right, 1001}, {Qt::Key_Left, 999}, {Qt::Key_PageDown, 1050}, {Qt::Key_PageUp, 950},
        {Qt::Key_Home, 100},   {Qt::Key_End, 3200},
    };
    useEdges(FilterType::Lowpass);
    for (const Case& c : cases) {
        Settings.LowpassCutoff(1) = 1000;
        // The callback runs while the window is open; the check after openFilterWindow() confirms
        // the value survives the close.
        openFilterWindow(1, [&](ui::Form& form) {
            auto& window = dynamic_cast<CtlLPF&>(form);
            clearChanges();
            // The window opens with its focus on the cutoff slider.
            QTest::keyClick(window.focusWidget(), c.key);
            EXPECT_EQ(window.HScroll1->Value(), c.cutoff) << c.key;
            EXPECT_EQ(window.Cutoff->text(), QStringLiteral(" %1").arg(c.cutoff)) << c.key;
            EXPECT_EQ(Panel.SettingsSendCountdown, 5) << c.key;
        });
        EXPECT_EQ(Settings.LowpassCutoff(1), c.cutoff) << c.key;
    }
}

TEST_F(BandEdgeWindowTest, ADragRunsTheHandlerForEveryStepAndNotAgainAtTheRelease)
{
    useEdges(FilterType::Lowpass);
    Settings.LowpassCutoff(1) = 1000;
    CtlLPF& window = loadFor<CtlLPF>(1);
    std::vector<int16_t> storedPerStep;
    int directChanges = 0;
    // The window's own handlers are copied first, so the wrappers can still call them.
    auto scroll = window.HScroll1->onScroll;
    auto change = window.HScroll1->onChange;
    window.HScroll1->onScroll = [&] {
        scroll();
        storedPerStep.push_back(Settings.LowpassCutoff(1));
    };
    window.HScroll1->onChange = [&] {
        ++directChanges;
        change();
    };
    // The repeated 1020 adds no step, so the per-step handler runs three times; the release runs
    // no onChange.
    ui::drag(*window.HScroll1, {1010, 1020, 1020, 1035});
    EXPECT_EQ(storedPerStep, (std::vector<int16_t>{1010, 1020, 1035}));
    EXPECT_EQ(directChanges, 0);
    EXPECT_EQ(window.Cutoff->text(), " 1035");
}

TEST_F(BandEdgeWindowTest, TheRebuildClosesAnOpenWindow)
{
    useEdges(FilterType::Lowpass);
    // Modal: the rebuild runs from a poll tick inside the window's wait.
    bool loadedAfterRebuild = true;
    // The rebuild is called from inside the open window; the flag reads the load state right after
    // it returns.
    openFilterWindow(1, [&](ui::Form&) {
        mainWindow().ConfigRavazaControl();
        loadedAfterRebuild = ui::Windows::isLoaded(CtlLPF::kFormName);
    });
    EXPECT_FALSE(loadedAfterRebuild);

    // Modeless beside a display.
    coefDisplay().show();
    Panel.DisplayMode = 1;
    // With no callback, openFilterWindow() returns with the window still loaded, as the assertion
    // checks.
    openFilterWindow(2);
    ASSERT_NE(loadedWindow<CtlLPF>(), nullptr);
    mainWindow().ConfigRavazaControl();
    EXPECT_EQ(loadedWindow<CtlLPF>(), nullptr);
    // The rebuild closes the filter window but leaves the main window visible.
    EXPECT_TRUE(mainWindow().isVisible());
}

TEST_F(BandEdgeWindowTest, ReopeningShowsTheStoredValues)
{
    useEdges(FilterType::Lowpass);
    Settings.LowpassCutoff(1) = 1000;
    Settings.LowpassCutoff(2) = 2500;
    // The first open changes stage 1 to 1500 through its slider, and the value is stored when the
    // window closes.
    openFilterWindow(1, [](ui::Form& form) { dynamic_cast<CtlLPF&>(form).HScroll1->setValue(1500); });
    EXPECT_EQ(Settings.LowpassCutoff(1), 1500);

    struct Case {
        int16_t stage;
        int16_t stored;
    };
    // Stage 1 is reset to 2000 while closed; each reopen, including a return to stage 1 after
    // stage 2, must show the stored value and not the slider's last position.
    for (const Case& c : {Case{1, 2000}, Case{2, 2500}, Case{1, 2000}}) {
        if (c.stage == 1)
            Settings.LowpassCutoff(1) = c.stored;
        int shown = 0;
        QString label;
        openFilterWindow(c.stage, [&](ui::Form& form) {
            auto& window = dynamic_cast<CtlLPF&>(form);
            shown = window.HScroll1->Value();
            label = window.Cutoff->text();
        });
        EXPECT_EQ(shown, c.stored) << c.stage;
        EXPECT_EQ(label, QStringLiteral(" %1").arg(c.stored)) << c.stage;
    }
}

class BandEdgeTrafficTest : public StageWindowTest {};

TEST_F(BandEdgeTrafficTest, OneRightArrowSendsTheStagesParameterBlockAndItsSynthesis)
{
    // The unit is connected before the values are set; the test expects no traffic from the setup
    // among receivedPackets().
    connectUnit();
    Settings.LowpassCutoff(1) = 1000;
    Settings.LowpassSlope(1) = 6;
    Settings.LowpassAttenuation(1) = 10;
    useSetup(0, 0, {FilterType::Lowpass});
    settleUnit();

    bool sentWhileOpening = true;
    openFilterWindow(1, [&](ui::Form& form) {
        auto& window = dynamic_cast<CtlLPF&>(form);
        // Nothing reaches the unit within 100 ms of the window opening, so the load itself sends
        // nothing.
        sentWhileOpening = unit().waitForBytes(1, std::chrono::milliseconds(100));
        QTest::keyClick(window.focusWidget(), Qt::Key_Right);
        // Runs the countdown that the key set until the settings are sent.
        serveCountdown();
    });
    EXPECT_FALSE(sentWhileOpening);
    ASSERT_TRUE(unit().waitForPackets(1, std::chrono::seconds(5)));

    // The expected traffic, written out byte by byte: two parameter packets padded with zeros,
    // then the synthesize command.
    sim::Bytes packet0 = {0x3F, 0x4C, 0x50, 0x00, 0xE9, 0x03, 0x00, 0x00, 0x06, 0x00, 0x7A, 0x28};
    packet0.resize(packet0.size() + 40, 0x00);
    packet0.push_back(0x6C);
    sim::Bytes packet1 = {0x3F, 0x4C, 0x50, 0x01};
    packet1.resize(packet1.size() + 48, 0x00);
    packet1.push_back(0xFF);
    const sim::Bytes synthesize = {0x3F, 0x4D, 0x50, 0xC0, 0x01, 0x00, 0x3F};
    EXPECT_EQ(receivedPackets(), (std::vector<sim::Bytes>{packet0, packet1, synthesize}));
    const std::optional<sim::Synthesis> synthesis = lastSynthesis(1);
    ASSERT_TRUE(synthesis.has_value());
    // The synthesized first word and the stored cutoff both show the single step from 1000 to
    // 1001.
    EXPECT_EQ(synthesis->word(0), 1001);
    EXPECT_EQ(Settings.LowpassCutoff(1), 1001);
}

} // namespace
