// The live displays' readouts that size themselves to their text: after each
// handler that changes one, the label is as wide as its text at the font it
// has, at the design size and at the large layout sizes (17.25 and 24 point).
#include <gtest/gtest.h>

#include "displays/coef_disp.h"
#include "displays/spectrum_analyzer.h"
#include "link/polls.h"
#include "link/unit_status.h"
#include "panel_state.h"
#include "settings/panel_state.h"
#include "settings/settings.h"
#include "settings/stage_parameters.h"
#include "settings/synthesis.h"
#include "ui/ui_script.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>

#include <functional>
#include <string>
#include <vector>

namespace {

// Sizes of the window: none (the design size it opens at), then a large and
// the largest layout.
const std::vector<QSize> kLayoutSizes = {QSize(), QSize(1100, 800), QSize(1900, 1300)};

// An invalid size, the first entry of kLayoutSizes, leaves the window at the size it opened at. A
// valid one resizes it, then processes events so the resize handlers lay the window out before
// anything is measured.
void layOutAt(QWidget& window, QSize size)
{
    if (size.isValid()) {
        window.resize(size);
        QApplication::processEvents();
    }
}

// Measures the label's current text in the font it currently has, so a font change from the layout
// step is measured too; the failure message names the handler, the text and the point size.
void expectTextFits(const QLabel& label, const std::string& what)
{
    const int textWidth = QFontMetrics(label.font()).horizontalAdvance(label.text());
    EXPECT_GE(label.width(), textWidth) << what << ": \"" << label.text().toStdString() << "\" at "
                                         << label.font().pointSizeF() << " pt";
}

// Every test starts from freshly reset panel globals and the same two-stage, 7200 sample settings,
// and drops its windows afterwards so the next test loads new ones.
class DisplayLabelFit : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetPanelState();
        Settings.DspStageCount = 2;
        Settings.SampleFrequency = 7200;
        Settings.BandwidthIndex = 0;
        // The stages computed once: the display's rebuild then leaves the
        // length a case sets.
        SynthesizeChangedStages();
    }
    void TearDown() override { forgetWindows(); }

    ui::UiScript script;
};

// At each layout size one fresh analyzer runs all cases in order on the same window, so a later
// case sees the state the earlier ones left.
TEST_F(DisplayLabelFit, AnalyzerReadoutsHoldTheirText)
{
    struct Case {
        const char* handler;
        std::function<void(SpecDisp&)> run;
        std::function<std::vector<QLabel*>(SpecDisp&)> labels;
    };
    const std::vector<Case> cases = {
        {"trace gains",
         [](SpecDisp& d) {
             d.YellowTraceGainControl->setValue(-30);
             d.BlueTraceGainControl->setValue(-40);
         },
         [](SpecDisp& d) { return std::vector<QLabel*>{d.YellowTraceGainDisplay, d.BlueTraceGainDisplay}; }},
        {"number of averages", [](SpecDisp& d) { d.NumAveragesScroll->setValue(15); },
         [](SpecDisp& d) { return std::vector<QLabel*>{d.NumAveragesDisplay}; }},
        {"overload",
         [](SpecDisp& d) {
             // Both overload readouts are checked after this status word is drawn, and it is
             // cleared again at the end of each size.
             Unit.OverloadStatus = static_cast<int16_t>(0xC000);
             // The timer handler is called directly rather than through the event loop, with
             // RedrawTick set to 1 first.
             d.RedrawTick = 1;
             d.SpecTimer_Timer();
         },
         [](SpecDisp& d) { return std::vector<QLabel*>{d.YellowTraceOVLDisplay, d.BlueTraceOVLDisplay}; }},
        {"marker readouts",
         [](SpecDisp& d) {
             LiveData.SpectrumBufferA.fill(192 - 13);   // about -4.8 dB
             LiveData.SpectrumBufferB.fill(192 - 104);  // below -30 dB
             d.DisplayTraceControl.select(2);
             d.RedrawTick = 1;
             d.SpecTimer_Timer();
             // Two different values ensure the marker really moves, so the change handler runs and
             // the readouts end at column 200.
             d.HScroll1->setValue(100);
             d.HScroll1->setValue(200);
         },
         [](SpecDisp& d) { return std::vector<QLabel*>{d.YellowMarkerLabel, d.BlueMarkerLabel}; }},
    };
    for (const QSize size : kLayoutSizes) {
        SpecDisp& d = *ui::Windows::loadAs<SpecDisp>();
        d.show();
        QApplication::processEvents();
        layOutAt(d, size);
        for (const Case& c : cases) {
            const std::string what = std::string(c.handler) + " at " + std::to_string(d.width()) + "x" +
                                     std::to_string(d.height());
            c.run(d);
            for (QLabel* label : c.labels(d))
                expectTextFits(*label, what + " " + label->objectName().toStdString());
        }
        // These are checked once per size after every case has run, so the fit checks above were
        // made against these final texts.
        EXPECT_EQ(d.NumAveragesDisplay->text(), " 32768");
        EXPECT_EQ(d.YellowTraceGainDisplay->text(), " 30dB");
        EXPECT_EQ(d.YellowMarkerLabel->text().left(2), "-3");
        // The form is unloaded and events processed so the next size loads a new window rather
        // than reusing this one.
        ui::Windows::unload(SpecDisp::kFormName);
        QApplication::processEvents();
        // The overload status is a shared global, so it is reset before the next size or test.
        Unit.OverloadStatus = 0;
    }
}

TEST_F(DisplayLabelFit, CoefficientReadoutsHoldTheirText)
{
    for (const QSize size : kLayoutSizes) {
        // The filter length is set before the window loads and initializes, so tap 4095 is within
        // the marker's range.
        Device.StageFilterLength(1) = 4095;
        CoefDisp& d = *ui::Windows::loadAs<CoefDisp>();
        d.pressDisplayInit();
        d.show();
        QApplication::processEvents();
        layOutAt(d, size);
        // With 4194304 read as 0.5, -8388607 is just above -1.0, which gives a long negative
        // readout for the fit check.
        LiveData.CoefBuffer[4095] = -8388607;
        // The marker moves after the tap value is stored, so the readout shows it.
        d.HScroll1->setValue(4095);
        const std::string what = "marker at " + std::to_string(d.width()) + "x" + std::to_string(d.height());
        for (QLabel* label : {d.CoefNumberLabel, d.MarkerYLabel})
            expectTextFits(*label, what + " " + label->objectName().toStdString());
        EXPECT_EQ(d.CoefNumberLabel->text(), " 4095");
        ui::Windows::unload(CoefDisp::kFormName);
        QApplication::processEvents();
    }
}

} // namespace
