// The report text built from the settings and the main window's controls,
// compared byte for byte (the date injected, the locale pinned).
#include "reports/setup_report.h"

#include "laid_out_main_window.h"
#include "link/update_driver.h"
#include "main/apply_dsp_setup.h"
#include "main/ravaza_control.h"
#include "panel_state.h"
#include "settings/panel_state.h"
#include "settings/settings.h"
#include "stand_in_window.h"
#include "link/display_windows.h"
#include "ui/form.h"

#include <gtest/gtest.h>

#include <QLocale>

namespace {

using reports::AddReportLine;

// The report with its carriage returns written as "|\n", so a failing
// comparison shows one line per line.
QString visible(QString report)
{
    // replace changes the copy taken by value, not the caller's report.
    return report.replace(QLatin1Char('\r'), QStringLiteral("|\n"));
}

// Joins texts, each ending with '\r', as the report builder writes them; "" gives a blank line.
QString lines(std::initializer_list<const char*> texts)
{
    QString report;
    for (const char* text : texts)
        report += QString::fromUtf8(text) + QLatin1Char('\r');
    return report;
}

TEST(AddReportLine, IndentsAndEndsWithACarriageReturnAlone)
{
    // AddReportLine appends after the existing text rather than replacing it.
    QString report = QStringLiteral("x\r");
    AddReportLine(QStringLiteral("Mode: Lowpass"), report, 20);
    // Empty text at indent 0 adds a lone '\r', the form every blank report line takes.
    AddReportLine(QString(), report, 0);
    EXPECT_EQ(report, QStringLiteral("x\r") + QString(20, QLatin1Char(' ')) + QStringLiteral("Mode: Lowpass\r\r"));
}

struct WrapCase {
    const char* name;
    QString description;
    QStringList expected;  // the lines, each at indent 15
};

TEST(DescriptionLines, BreakAtTheFirstBlankAfterSixtyCharacters)
{
    const QString sixty = QString(60, QLatin1Char('a'));
    const QString word10 = QString(10, QLatin1Char('b'));
    const QString seventy = QStringLiteral("one two three four five six seven eight nine ten eleven twelve thirteen");
    // A line breaks at the first blank after the 60th character and keeps that blank at its end.
    // The blank after "twelve" is the 63rd character, so the first line is 63 characters long, and
    // a word running past 70 characters continues until its blank. "\n" and "\r\n" both break, and
    // a trailing break leaves an empty last line. Percent signs and tokens are plain text, and an
    // empty description adds no line.
    const WrapCase cases[] = {
        {"empty", QString(), {}},
        {"short", QStringLiteral("Tower site"), {QStringLiteral("Tower site")}},
        {"70 characters in words", seventy,
         {QStringLiteral("one two three four five six seven eight nine ten eleven twelve "), QStringLiteral("thirteen")}},
        {"60 and a space", sixty + QStringLiteral(" ") + word10, {sixty + QStringLiteral(" "), word10}},
        {"a word longer than a line", sixty + word10 + QStringLiteral(" x"), {sixty + word10 + QStringLiteral(" "),
                                                                            QStringLiteral("x")}},
        {"two lines", QStringLiteral("first\nsecond"), {QStringLiteral("first"), QStringLiteral("second")}},
        {"a break written as a pair", QStringLiteral("first\r\nsecond"),
         {QStringLiteral("first"), QStringLiteral("second")}},
        {"a trailing break", QStringLiteral("ends here\n"), {QStringLiteral("ends here"), QString()}},
        {"an empty line between", QStringLiteral("a\n\nb"), {QStringLiteral("a"), QString(), QStringLiteral("b")}},
        {"percent as text", QStringLiteral("50% of %SA"), {QStringLiteral("50% of %SA")}},
        {"a token alone", QStringLiteral("%SA"), {QStringLiteral("%SA")}},
    };
    for (const WrapCase& c : cases) {
        QString report;
        // AppendDescriptionLines writes each line at indent 15, so the expected text is built with
        // AddReportLine at 15.
        reports::AppendDescriptionLines(c.description, report);
        QString expected;
        for (const QString& line : c.expected)
            AddReportLine(line, expected, 15);
        // visible() makes a mismatch print one line per row.
        EXPECT_EQ(visible(report), visible(expected)) << c.name;
    }
}

class ReportText : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetPanelState();
        useLaidOutMainWindow();
        // Processor updates become a no-op, so laying out the window sends nothing.
        updateRunStandInForTests().UpdateProcessor = [](int16_t) {};
        // The pinned locale keeps number and date text fixed; TearDown restores the system locale.
        QLocale::setDefault(QLocale::c());
    }
    void TearDown() override
    {
        QLocale::setDefault(QLocale::system());
        forgetWindows();
        updateRunStandInForTests() = {};
    }

    // Lays the main window out for the settings as they stand.
    static void showSettings()
    {
        // Creating the main window and applying the setup fill the controls the report reads.
        // Tests that change settings call this only after changing them.
        ui::Windows::get<RavazaControl>();
        ApplyDSPSetup(1);
    }

    static QString report()
    {
        QString text;
        // A fixed date and time keep the dated line the same on every run.
        EXPECT_TRUE(reports::BuildSetupReport(text, QDateTime(QDate(2026, 3, 7), QTime(14, 5))));
        return text;
    }
};

TEST_F(ReportText, FreshStartInFull)
{
    showSettings();
    // After the system, input and output sections, "%NP" starts the DSP section: stage 1 with its
    // "%CO1" token, then the 20-band equalizer. The milliseconds are taps or samples over the
    // sample frequency: 4 / 7200 Hz ≈ 0.556 ms and 1 / 7200 Hz ≈ 0.139 ms.
    const QString expected = lines({
        "",
        "          XEB III Ravaza Control Version 11.26",
        "          Setup Report for 7 Mar 2026 14:05:00",
        "          Description:",
        "",
        "          System Settings:",
        "               Bandwidth: 3.2 kHz",
        "               Sample Frequency: 7.2000 kHz",
        "               Configuration: Mono",
        "               Number DSP Stages: 2",
        "               Adaptation: Enabled",
        "               Processor: In",
        "",
        "          Input Processor:",
        "               Input Levels: ",
        "                    Pri: 0dB",
        "                    Ref: 0dB",
        "               Input HPF: In",
        "                    Cutoff Frequency:  200 Hz",
        "               Limiter: Out",
        "                    Limiter Release Time: 0.125 seconds",
        "                    Limiter Threshold: -6dB",
        "                    Limiters: Linked",
        "",
        "          DSP Processor: (follows below)",
        "",
        "          Output Processor:",
        "",
        "               Output HPF: In",
        "                    Cutoff Frequency:  200 Hz",
        "",
        "               AGC: Out",
        "                    AGC Release Time: 400 milliseconds",
        "                    AGC Boost Range: 5dB",
        "                    AGCs: Linked",
        "%NP",
        "               Filter 1 Status: Filter In",
        "               Filter 1 Settings:",
        "                    Mode: 2CH Adaptive",
        "                    Reference Select: Right",
        "                    Filter Size:  4 taps (0000.556 milliseconds)",
        "                    DelayChannel: Input",
        "                    Delay:  1 samples (0000.139 milliseconds)",
        "                    Adapt Rate: Mu =  4 x 2^-14",
        "                    Adapt Mode: Fixed",
        "                    Filter Adapts: Always",
        "                    Threshold: -10dB",
        "                    Processor Output: Residue",
        "                    Adapt/Freeze: Adapt",
        "%CO1",
        "",
        "               Equalizer Status: Equalizer In",
        "               Equalizer Settings:",
        "                    Mode: 20-Band Graphic",
        "                    Slider Settings:",
        "                         40Hz Band Gain:  0dB",
        "                         120Hz Band Gain:  0dB",
        "                         200Hz Band Gain:  0dB",
        "                         280Hz Band Gain:  0dB",
        "                         360Hz Band Gain:  0dB",
        "                         440Hz Band Gain:  0dB",
        "                         520Hz Band Gain:  0dB",
        "                         600Hz Band Gain:  0dB",
        "                         680Hz Band Gain:  0dB",
        "                         740Hz Band Gain:  0dB",
        "                         880Hz Band Gain:  0dB",
        "                         1.1kHz Band Gain:  0dB",
        "                         1.3kHz Band Gain:  0dB",
        "                         1.5kHz Band Gain:  0dB",
        "                         1.8kHz Band Gain:  0dB",
        "                         2.0kHz Band Gain:  0dB",
        "                         2.2kHz Band Gain:  0dB",
        "                         2.5kHz Band Gain:  0dB",
        "                         2.7kHz Band Gain:  0dB",
        "                         3.0kHz Band Gain:  0dB",
        "",
    });
    EXPECT_EQ(visible(report()), visible(expected));
}

TEST_F(ReportText, StereoIndependentWithAStageOutAndOnlyEqualizerTwoIn)
{
    SettingsModel& S = Settings;
    // Configuration 2 reports "Stereo, Indep." with Left and Right inputs, independent limiters
    // and AGCs, and filters split into left and right; the right pair's tokens are "%CO3" and
    // "%CO4".
    S.ChannelConfiguration = 2;
    S.DspStageCount = 2;
    // Bandwidth index 3 reports 8 kHz at 18 kHz sampling, so the same 4 taps read 4 / 18000 Hz ≈
    // 0.222 ms and 1 sample ≈ 0.056 ms.
    S.BandwidthIndex = 3;
    // Filter type 2 gives the lowpass listing, the same one the details test checks.
    S.StageFilterType(1) = 2;
    // A filter or equalizer that is out gets only its status line and a blank line.
    S.StageFilterIn(2) = 0;
    S.EqualizerIn(1) = 0;
    // Equalizer type 1 lists its mode and then only the "%EG2" token.
    S.EqualizerType(2) = 1;
    // The trailing newline gives a second, empty description line, written as 15 blanks; the
    // percent sign stays text.
    S.SetupDescriptionText = QStringLiteral("Tower site, 50% load\n");
    showSettings();
    // The countdown and the current numbers are set after showSettings, so the checks afterward
    // see only what the report changed.
    Panel.SettingsSendCountdown = 0;
    Panel.CurrentStage = 1;
    Panel.CurrentEqualizer = 1;
    // Saved to show that building the report does not write the reference back.
    const int16_t reference = S.TwoChReference(3);

    const QString expected = lines({
        "",
        "          XEB III Ravaza Control Version 11.26",
        "          Setup Report for 7 Mar 2026 14:05:00",
        "          Description:",
        "               Tower site, 50% load",
        "               ",
        "",
        "          System Settings:",
        "               Bandwidth: 8 kHz",
        "               Sample Frequency: 18.0000 kHz",
        "               Configuration: Stereo, Indep.",
        "               Number DSP Stages: 3",
        "               Adaptation: Enabled",
        "               Processor: In",
        "",
        "          Input Processor:",
        "               Input Levels: ",
        "                    Left: 0dB",
        "                    Right: 0dB",
        "               Input HPF: In",
        "                    Cutoff Frequency:  200 Hz",
        "               Limiter: Out",
        "                    Limiter Release Time: 0.125 seconds",
        "                    Limiter Threshold: -6dB",
        "                    Limiters: Independent",
        "",
        "          DSP Processor: (follows below)",
        "",
        "          Output Processor:",
        "",
        "               Output HPF: In",
        "                    Cutoff Frequency:  200 Hz",
        "",
        "               AGC: Out",
        "                    AGC Release Time: 400 milliseconds",
        "                    AGC Boost Range: 5dB",
        "                    AGCs: Independent",
        "%NP",
        "               Left Filter 1 Status: Filter In",
        "               Left Filter 1 Settings:",
        "                    Mode: Lowpass",
        "                    Cutoff Frequency:  100 Hz",
        "                    Transition Slope: 0.8 dB/Octave",
        "                    Stopband Attenuation:  10 dB",
        "",
        "               Left Filter 2 Status: Filter Out",
        "",
        "               Right Filter 1 Status: Filter In",
        "               Right Filter 1 Settings:",
        "                    Mode: 2CH Adaptive",
        "                    Reference Select: Left",
        "                    Filter Size:  4 taps (0000.222 milliseconds)",
        "                    DelayChannel: Input",
        "                    Delay:  1 samples (0000.056 milliseconds)",
        "                    Adapt Rate: Mu =  4 x 2^-14",
        "                    Adapt Mode: Fixed",
        "                    Filter Adapts: Always",
        "                    Threshold: -10dB",
        "                    Processor Output: Residue",
        "                    Adapt/Freeze: Adapt",
        "%CO3",
        "",
        "               Right Filter 2 Status: Filter In",
        "               Right Filter 2 Settings:",
        "                    Mode: 2CH Adaptive",
        "                    Reference Select: Left",
        "                    Filter Size:  4 taps (0000.222 milliseconds)",
        "                    DelayChannel: Input",
        "                    Delay:  1 samples (0000.056 milliseconds)",
        "                    Adapt Rate: Mu =  4 x 2^-14",
        "                    Adapt Mode: Fixed",
        "                    Filter Adapts: Always",
        "                    Threshold: -10dB",
        "                    Processor Output: Residue",
        "                    Adapt/Freeze: Adapt",
        "%CO4",
        "",
        "               Left Equalizer Status: Equalizer Out",
        "",
        "               Right Equalizer Status: Equalizer In",
        "               Right Equalizer Settings:",
        "                    Mode: Spectral Graphic",
        "%EG2",
    });
    EXPECT_EQ(visible(report()), visible(expected));
    // The report leaves the current numbers at the last ones it reported and
    // changes nothing else.
    EXPECT_EQ(Panel.CurrentStage, 4);
    EXPECT_EQ(Panel.CurrentEqualizer, 2);
    EXPECT_EQ(Panel.SettingsSendCountdown, 0);
    EXPECT_EQ(S.TwoChReference(3), reference);
}

TEST_F(ReportText, AnalyzerPageOnlyWhileTheAnalyzerIsShown)
{
    showSettings();
    std::vector<std::string> log;
    ui::Windows::registerWindow(kAnalyzerWindow, [&log] { return new StandInWindow(kAnalyzerWindow, log); });
    EXPECT_FALSE(report().contains(QStringLiteral("%SA")));
    ui::Form* analyzer = ui::Windows::load(kAnalyzerWindow);
    ASSERT_NE(analyzer, nullptr);
    EXPECT_FALSE(report().contains(QStringLiteral("%SA")));  // loaded, not shown
    analyzer->show();
    const QString shown = report();
    // The analyzer token is the report's last line and appears only once.
    EXPECT_TRUE(shown.endsWith(QStringLiteral("\r%SA\r")));
    EXPECT_EQ(shown.count(QStringLiteral("%SA")), 1);
    ui::Windows::unload(kAnalyzerWindow);
    ui::Windows::unregisterWindow(kAnalyzerWindow);
}

TEST_F(ReportText, NoMainWindowNoReport)
{
    // Without showSettings no main window exists, so building the report fails.
    QString text;
    EXPECT_FALSE(reports::BuildSetupReport(text, QDateTime(QDate(2026, 3, 7), QTime(14, 5))));
}

} // namespace
