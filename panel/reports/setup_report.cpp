/*
 * Builds the setup report text from the loaded main window's controls and the settings. The text
 * runs as a titled header with the time and the wrapped description, then the system, input and
 * output settings, then a %NP token. After that token come a block for each shown DSP stage and
 * equalizer, and %SA when the analyzer window is visible. The details of each stage or equalizer
 * come from the registered window for its type. BuildSetupReport and the Append*Details functions
 * catch std::exception and return false.
 */
#include "reports/setup_report.h"

#include "signal_path/signal_path_labels.h"
#include "core/numbers.h"
#include "core/program_info.h"
#include "link/display_windows.h"
#include "main/main_window_controls.h"
#include "main/program_identity.h"
#include "settings/panel_state.h"
#include "settings/settings.h"
#include "ui/form.h"

#include <QLocale>

#include <algorithm>
#include <exception>
#include <stdexcept>

namespace reports {

namespace {

constexpr int kDescriptionWidth = 60;

QString inOut(int16_t flag)
{
    return flag != 0 ? QStringLiteral("In") : QStringLiteral("Out");
}

void blankLine(QString& report)
{
    AddReportLine(QString(), report, 0);
}

void appendNoData(QString& report, int16_t indent)
{
    AddReportLine(QStringLiteral("No Data Available."), report, indent);
    blankLine(report);
}

void appendStageBlock(QString& report, const MainWindowControls& main, int16_t stage)
{
    const QString frame = main.stageFrameCaption(stage);
    const QString status = main.switchCaption(MainWindowControls::SignalSwitch::StageInOut, stage);
    AddReportLine(frame + QStringLiteral(" Status: ") + status, report, 15);
    // Details follow only when the switch caption reads exactly "Filter In". Any other caption
    // ends the block after its status line.
    if (status != QLatin1String("Filter In"))
        return;
    AddReportLine(frame + QStringLiteral(" Settings:"), report, 15);
    AddReportLine(QStringLiteral("Mode: ") + main.stageTypeText(stage), report, 20);
    AppendFilterDetails(report, stage, Settings.StageFilterType(stage), 20);
}

void appendEqualizerBlock(QString& report, const MainWindowControls& main, int16_t equalizer)
{
    const QString frame = main.equalizerFrameCaption(equalizer);
    const QString status = main.switchCaption(MainWindowControls::SignalSwitch::EqualizerInOut, equalizer);
    // Equalizer blocks begin with their own blank line. Stage blocks get theirs from the loop in
    // appendReport.
    blankLine(report);
    AddReportLine(frame + QStringLiteral(" Status: ") + status, report, 15);
    if (status != QLatin1String("Equalizer In"))
        return;
    AddReportLine(frame + QStringLiteral(" Settings:"), report, 15);
    AddReportLine(QStringLiteral("Mode: ") + main.equalizerTypeText(equalizer), report, 20);
    AppendEqualizerDetails(report, equalizer, Settings.EqualizerType(equalizer), 20);
}

bool analyzerShown()
{
    const ui::Form* analyzer = ui::Windows::find(kAnalyzerWindow);
    return analyzer != nullptr && analyzer->isVisible();
}

void appendReport(QString& report, const MainWindowControls& main, const QDateTime& now)
{
    const SettingsModel& S = Settings;
    blankLine(report);
    AddReportLine(program::title() + QStringLiteral(" Ravaza Control Version ") +
                      QString::number(program::versionMajor()) + QStringLiteral(".") +
                      QString::number(program::versionMinor()),
                  report, 10);
    const QLocale locale = QLocale::system();
    AddReportLine(QStringLiteral("Setup Report for ") + locale.toString(now.date(), QLocale::ShortFormat) +
                      QStringLiteral(" ") + locale.toString(now.time(), QLocale::ShortFormat),
                  report, 10);
    AddReportLine(QStringLiteral("Description:"), report, 10);
    AppendDescriptionLines(S.SetupDescriptionText, report);
    blankLine(report);

    AddReportLine(QStringLiteral("System Settings:"), report, 10);
    using Options = MainWindowControls::OptionButtons;
    AddReportLine(QStringLiteral("Bandwidth: ") + main.optionCaption(Options::Bandwidth, S.BandwidthIndex), report, 15);
    // Hz is divided by 1000 for the kHz figure, so 44100 becomes 44.1 before formatting with the
    // "0.0000" pattern.
    AddReportLine(QStringLiteral("Sample Frequency: ") +
                      core::formatNumber(static_cast<double>(S.SampleFrequency) / 1000.0, "0.0000") +
                      QStringLiteral(" kHz"),
                  report, 15);
    AddReportLine(QStringLiteral("Configuration: ") +
                      main.optionCaption(Options::Configuration, S.ChannelConfiguration),
                  report, 15);
    // DspStageCount counts from 1 and the captions are indexed from 0, so 2 stages picks option 1.
    AddReportLine(QStringLiteral("Number DSP Stages: ") + main.optionCaption(Options::StageCount, S.DspStageCount - 1),
                  report, 15);
    AddReportLine(QStringLiteral("Adaptation: ") +
                      (S.AdaptEnabled != 0 ? QStringLiteral("Enabled") : QStringLiteral("Disabled")),
                  report, 15);
    AddReportLine(QStringLiteral("Processor: ") + inOut(S.ProcessorIn), report, 15);
    blankLine(report);

    AddReportLine(QStringLiteral("Input Processor:"), report, 10);
    AddReportLine(QStringLiteral("Input Levels: "), report, 15);
    // Configuration 0 labels the two inputs Pri and Ref; any other configuration labels them Left
    // and Right.
    const bool mono = S.ChannelConfiguration == 0;
    AddReportLine((mono ? QStringLiteral("Pri: ") : QStringLiteral("Left: ")) + main.gainLabelText(0), report, 20);
    AddReportLine((mono ? QStringLiteral("Ref: ") : QStringLiteral("Right: ")) + main.gainLabelText(1), report,
                  20);
    AddReportLine(QStringLiteral("Input HPF: ") + inOut(S.InputHpfIn), report, 15);
    AddReportLine(QStringLiteral("Cutoff Frequency: ") + core::plainNumber(S.InputHpfCutoff) + QStringLiteral(" Hz"),
                  report, 20);
    AddReportLine(QStringLiteral("Limiter: ") + inOut(S.LimiterIn), report, 15);
    AddReportLine(QStringLiteral("Limiter Release Time: ") + limiterReleaseCaption(S.LimiterReleaseIndex), report, 20);
    AddReportLine(QStringLiteral("Limiter Threshold: ") + limiterThresholdCaption(S.LimiterThresholdIndex), report,
                  20);
    AddReportLine(QStringLiteral("Limiters: ") + limiterLinkCaption(S.LimiterLink), report, 20);
    blankLine(report);
    AddReportLine(QStringLiteral("DSP Processor: (follows below)"), report, 10);
    blankLine(report);

    AddReportLine(QStringLiteral("Output Processor:"), report, 10);
    blankLine(report);
    AddReportLine(QStringLiteral("Output HPF: ") + inOut(S.OutputHpfIn), report, 15);
    AddReportLine(QStringLiteral("Cutoff Frequency: ") + core::plainNumber(S.OutputHpfCutoff) + QStringLiteral(" Hz"),
                  report, 20);
    blankLine(report);
    AddReportLine(QStringLiteral("AGC: ") + inOut(S.AgcIn), report, 15);
    AddReportLine(QStringLiteral("AGC Release Time: ") + agcReleaseCaption(S.AgcReleaseIndex), report, 20);
    AddReportLine(QStringLiteral("AGC Boost Range: ") + agcMaxGainCaption(S.AgcMaxGainIndex), report, 20);
    AddReportLine(QStringLiteral("AGCs: ") + agcLinkCaption(S.AgcLink), report, 20);
    // When printed, this starts a new page for the DSP stage blocks; the file writer drops it.
    AddReportLine(QStringLiteral("%NP"), report, 0);

    // Stage 1 is always reported. Stages 2 to 4 are reported only while their frame is shown, each
    // after a blank line.
    for (int16_t stage = 1; stage <= 4; ++stage) {
        if (stage > 1) {
            if (main.stageFrameHidden(stage))
                continue;
            blankLine(report);
        }
        appendStageBlock(report, main, stage);
    }
    for (int16_t equalizer = 1; equalizer <= 2; ++equalizer) {
        if (!main.equalizerFrameHidden(equalizer))
            appendEqualizerBlock(report, main, equalizer);
    }
    // The printer gives the analyzer graph a page of its own at this point.
    if (analyzerShown())
        AddReportLine(QStringLiteral("%SA"), report, 0);
}

} // namespace

void AppendDescriptionLines(const QString& description, QString& report)
{
    // The setup file reader keeps a line break as "\n"; each stands for the
    // carriage return and line feed pair the wrapping rule was made for.
    QString text = description;
    // These three replacements bring "\r\n", a lone "\r" and a lone "\n" alike to CRLF.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));

    QString line;
    int count = 0;
    // count grows with each kept character. A line is emitted at a space once count passes 60, at
    // each CR (count is forced to 61), and at the last character. Spaces stay in the line, and LF
    // is dropped. So "abc\r\ndef" gives "abc" and "def", while a trailing break adds an empty
    // line. A 70-letter word with no space stays one 70-character line. An empty description adds
    // nothing.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        bool blank = c == QLatin1Char(' ');
        if (c == QLatin1Char('\r')) {
            blank = true;
            count = kDescriptionWidth + 1;
        } else if (c != QLatin1Char('\n')) {
            line += c;
            ++count;
        }
        if ((blank && count > kDescriptionWidth) || i == text.size() - 1) {
            AddReportLine(line, report, 15);
            line.clear();
            count = 0;
        }
    }
}

namespace {

// The details the registered window of the type prints; "No Data Available."
// for a type no window prints details for.
void appendTypeDetails(QString& report, ServedKind serves, int16_t index, int16_t type, int16_t indent)
{
    // Identity lookup goes by kind and type, while the details are given the stage or equalizer
    // index.
    const WindowIdentity* identity = windowIdentityForType(serves, type);
    if (identity != nullptr && identity->reportDetails != nullptr)
        identity->reportDetails(report, index, indent);
    else
        appendNoData(report, indent);
}

} // namespace

bool AppendFilterDetails(QString& report, int16_t stage, int16_t filterType, int16_t indent)
{
    try {
        // CurrentStage is set before the details are asked for and stays set afterwards.
        Panel.CurrentStage = stage;
        appendTypeDetails(report, ServedKind::Stage, stage, filterType, indent);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool AppendEqualizerDetails(QString& report, int16_t equalizer, int16_t equalizerType, int16_t indent)
{
    try {
        // CurrentEqualizer is set before the details are asked for and stays set afterwards.
        Panel.CurrentEqualizer = equalizer;
        appendTypeDetails(report, ServedKind::Equalizer, equalizer, equalizerType, indent);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool BuildSetupReport(QString& report, const QDateTime& now)
{
    try {
        // Lines are appended to what report already holds. With no main window this returns false
        // and leaves report unchanged. A throw part way keeps the lines added so far.
        const MainWindowControls* main = loadedMainWindowControls();
        if (main == nullptr)
            return false;
        appendReport(report, *main, now);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool BuildSetupReport(QString& report)
{
    // Dates the report with the current local date and time.
    return BuildSetupReport(report, QDateTime::currentDateTime());
}

} // namespace reports
