/*
 * Registers the one-channel and two-channel adaptive windows and the spectral inverse window as
 * stage windows, and registers the maximum filter size dialog by its form name. Each stage window
 * comes with a function that appends its lines to the setup report. Those functions read the
 * stored settings through each window's label functions, not a loaded window, so a report can be
 * written without opening any window. An adaptive stage prints its details and then its freeze
 * line and a %CO graph token; a spectral inverse stage ends with a blank line and a %SI token.
 */
#include "adaptive/adaptive_windows.h"

#include "adaptive/adaptive_labels.h"
#include "adaptive/adaptive_window.h"
#include "adaptive/fs_adjust.h"
#include "adaptive/sif_labels.h"
#include "adaptive/sif_window.h"
#include "core/numbers.h"
#include "filters/window_identity.h"
#include "settings/settings.h"
#include "settings/type_table.h"
#include "ui/form.h"

#include <algorithm>

namespace {

// The setup report's lines of an adaptive stage, from the windows' label
// functions.

void appendFilterSize(QString& report, const AdaptiveValueLabels& labels, int16_t indent)
{
    // Both adaptive kinds print the size the same way, as taps followed by its length in
    // milliseconds, with both texts taken from the labels.
    AddReportLine(QStringLiteral("Filter Size: ") + labels.FilterSize + QStringLiteral(" taps (") +
                      labels.FilterSizeTime + QStringLiteral(" milliseconds)"),
                  report, indent);
}

// Only the caption differs by kind: "Delay: " for the two-channel filter and "Prediction Span: "
// for the one-channel one; the sample count and time come from the same label fields.
void appendSpan(QString& report, const QString& caption, const AdaptiveValueLabels& labels, int16_t indent)
{
    AddReportLine(caption + labels.Span + QStringLiteral(" samples (") + labels.SpanTime +
                      QStringLiteral(" milliseconds)"),
                  report, indent);
}

// What both adaptive windows show of their adaptation, in the same order.
struct AdaptationSettings {
    // Stored codes that appendAdaptation turns into captions, except the threshold, which is
    // printed in dB.
    int16_t mode;
    int16_t condition;
    int16_t threshold;
    int16_t output;
};

// Prints the rate, mode, condition, threshold and output in this fixed order for both kinds. The
// output caption is looked up by kind as well as by code. The threshold is clamped before
// printing: a stored -60 prints as -50dB and a stored 0 as -1dB.
void appendAdaptation(QString& report, AdaptiveKind kind, const AdaptiveValueLabels& labels,
                      const AdaptationSettings& adaptation, int16_t indent)
{
    AddReportLine(QStringLiteral("Adapt Rate: Mu = ") + labels.AdaptRate + QStringLiteral(" x 2^-14"), report, indent);
    AddReportLine(QStringLiteral("Adapt Mode: ") + adaptModeCaption(adaptation.mode), report, indent);
    AddReportLine(QStringLiteral("Filter Adapts: ") + adaptSelectCaption(adaptation.condition), report, indent);
    // The threshold slider holds -50..-1 dB and stores what it holds.
    AddReportLine(QStringLiteral("Threshold: ") + core::plainNumber(std::clamp<int>(adaptation.threshold, -50, -1)) +
                      QStringLiteral("dB"),
                  report, indent);
    AddReportLine(QStringLiteral("Processor Output: ") + processOutputCaption(kind, adaptation.output), report,
                  indent);
}

void appendTwoChannelDetails(QString& report, int16_t stage, int16_t indent)
{
    const AdaptiveValueLabels labels = adaptiveValueLabels(AdaptiveKind::TwoChannel, stage);
    // The window sets the reference from the configuration when it loads, so
    // that is the option it shows.
    const int16_t reference = referenceForStage(Settings.ChannelConfiguration, stage);
    // The reference is derived from the channel configuration rather than from a stored reference
    // setting, so it matches what a loaded window would select.
    AddReportLine(QStringLiteral("Reference Select: ") + refSelectCaption(reference), report, indent);
    appendFilterSize(report, labels, indent);
    AddReportLine(QStringLiteral("DelayChannel: ") + delayChanCaption(Settings.TwoChDelayChannel(stage)), report,
                  indent);
    appendSpan(report, QStringLiteral("Delay: "), labels, indent);
    appendAdaptation(report, AdaptiveKind::TwoChannel, labels,
                     {Settings.TwoChAdaptMode(stage), Settings.TwoChAdaptCondition(stage),
                      Settings.TwoChThreshold(stage), Settings.TwoChOutput(stage)},
                     indent);
}

// The one-channel filter has no reference or delay channel, so its lines are only the size, the
// span and the adaptation.
void appendOneChannelDetails(QString& report, int16_t stage, int16_t indent)
{
    const AdaptiveValueLabels labels = adaptiveValueLabels(AdaptiveKind::OneChannel, stage);
    appendFilterSize(report, labels, indent);
    appendSpan(report, QStringLiteral("Prediction Span: "), labels, indent);
    appendAdaptation(report, AdaptiveKind::OneChannel, labels,
                     {Settings.OneChAdaptMode(stage), Settings.OneChAdaptCondition(stage),
                      Settings.OneChThreshold(stage), Settings.OneChOutput(stage)},
                     indent);
}

// Both adaptive kinds call this after their details, so every adaptive stage ends its report with
// these two lines.
void appendFreezeAndGraph(QString& report, int16_t stage, int16_t indent)
{
    // The freeze button names the action it would take.
    AddReportLine(QStringLiteral("Adapt/Freeze: ") +
                      (Settings.StageFreeze(stage) != 0 ? QStringLiteral("Adapt") : QStringLiteral("Freeze")),
                  report, indent);
    // The graph token is written at indent 0 with the stage number, so stage 2 gives "%CO2".
    AddReportLine(QStringLiteral("%CO") + QString::number(stage), report, 0);
}

// The setup report's lines of a spectral inverse stage, from the window's
// label functions; its curve prints as a graph, from its token.
void appendSpectralInverseDetails(QString& report, int16_t stage, int16_t indent)
{
    // The labels are built from the clamped values the window settles on at load, so out-of-range
    // stored values print as the window would show them.
    const SifValueLabels labels = sifValueLabels(stage);
    AddReportLine(QStringLiteral("Filter Operation: ") + labels.ModeSelect, report, indent);
    AddReportLine(QStringLiteral("Filter Range: ") + labels.DRange + QStringLiteral(" dB"), report, indent);
    AddReportLine(QStringLiteral("Filter Gain: ") + labels.FilterGain + QStringLiteral(" dB"), report, indent);
    // Frame3 and Frame4 depend on the mode, so these lines read "Lower Voice Limit: ..." or "Lower
    // Noise Limit: ..." followed by the frequency.
    AddReportLine(labels.Frame3 + QStringLiteral(": ") + labels.AttackLo + QStringLiteral(" Hz"), report, indent);
    AddReportLine(labels.Frame4 + QStringLiteral(": ") + labels.AttackHi + QStringLiteral(" Hz"), report, indent);
    AddReportLine(QStringLiteral("Output Shape: ") + labels.ROSSelect, report, indent);
    // A blank line separates the text from the curve token; stage 3, for example, gives "%SI3".
    AddReportLine(QString(), report, 0);
    AddReportLine(QStringLiteral("%SI") + QString::number(stage), report, 0);
}

} // namespace

// The adaptive windows register lambdas that chain their details with the freeze and graph lines.
// The spectral inverse report function is passed directly. FSAdjust is registered as a plain form
// under kFormName, the same name its buttons use to unload it.
void registerAdaptiveWindows()
{
    registerStageWindow<Ctl1CH>(ServedKind::Stage, typeCode(FilterType::OneChannelAdaptive),
                                [](QString& report, int16_t stage, int16_t indent) {
                                    appendOneChannelDetails(report, stage, indent);
                                    appendFreezeAndGraph(report, stage, indent);
                                });
    registerStageWindow<Ctl2CH>(ServedKind::Stage, typeCode(FilterType::TwoChannelAdaptive),
                                [](QString& report, int16_t stage, int16_t indent) {
                                    appendTwoChannelDetails(report, stage, indent);
                                    appendFreezeAndGraph(report, stage, indent);
                                });
    ui::Windows::registerWindow(FSAdjust::kFormName, [] { return new FSAdjust(); });
    registerStageWindow<CtlSIF>(ServedKind::Stage, typeCode(FilterType::SpectralInverse), appendSpectralInverseDetails);
}
