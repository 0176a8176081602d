/*
 * Registers each filter stage window class with the window registry, together with its frame row,
 * the code of the filter type it edits, and a function that appends that stage's lines to the
 * setup report. The report functions never open a window. They read per-stage texts from the label
 * functions (bandLabels, combLabels, narrowLabels, the lowpass and multi-band label functions) and
 * write each line through AddReportLine at the indent they are given. The per-kind wrappers only
 * fix a kind, so that every report function has the same (report, stage, indent) shape that
 * registration takes.
 */
#include "filters/filter_windows.h"

#include "filters/band_window.h"
#include "filters/bandpass_labels.h"
#include "filters/comb_labels.h"
#include "filters/comb_window.h"
#include "filters/lowpass_labels.h"
#include "filters/lowpass_window.h"
#include "filters/multi_band_labels.h"
#include "filters/multi_band_window.h"
#include "filters/notch_labels.h"
#include "filters/notch_window.h"
#include "filters/window_identity.h"
#include "settings/type_table.h"

namespace {

// The setup report's lines of each window's stage, from its label functions.

void appendCutoffSlopeAttenuation(QString& report, const QString& cutoff, const QString& slope,
                                  const QString& attenuation, int16_t indent)
{
    // The three lines always come in this order. The unit is appended here because the label texts
    // carry only the number.
    AddReportLine(QStringLiteral("Cutoff Frequency: ") + cutoff + QStringLiteral(" Hz"), report, indent);
    AddReportLine(QStringLiteral("Transition Slope: ") + slope + QStringLiteral(" dB/Octave"), report, indent);
    AddReportLine(QStringLiteral("Stopband Attenuation: ") + attenuation + QStringLiteral(" dB"), report, indent);
}

void appendBandDetails(QString& report, BandKind kind, int16_t stage, int16_t indent)
{
    // The stage's band texts are computed once, and all five value lines read fields of that one
    // result.
    const BandLabels labels = bandLabels(kind, stage);
    AddReportLine(QStringLiteral("Lower Cutoff Frequency: ") + labels.LoCutoff + QStringLiteral(" Hz"), report, indent);
    AddReportLine(QStringLiteral("Upper Cutoff Frequency: ") + labels.HiCutoff + QStringLiteral(" Hz"), report, indent);
    // This is a heading line with no value. The lower and upper slopes follow five columns deeper
    // under it.
    AddReportLine(QStringLiteral("Transition Slope: "), report, indent);
    AddReportLine(QStringLiteral("Lower: ") + labels.Slope1 + QStringLiteral(" dB/Octave"), report,
                  static_cast<int16_t>(indent + 5));
    AddReportLine(QStringLiteral("Upper: ") + labels.Slope2 + QStringLiteral(" dB/Octave"), report,
                  static_cast<int16_t>(indent + 5));
    AddReportLine(QStringLiteral("Stopband Attenuation: ") + labels.Atten + QStringLiteral(" dB"), report, indent);
}

void appendMultiBandDetails(QString& report, MultiBandKind kind, int16_t stage, int16_t indent)
{
    const QString name = kind == MultiBandKind::Notch ? QStringLiteral("Notch") : QStringLiteral("Slot");
    // Each band gives two lines named by kind and number, for example "Notch1 Frequency" then
    // "Notch1 Width". Both labels are fetched separately for each k.
    for (int k = 1; k <= kMultiBandCount; ++k) {
        const QString prefix = name + QString::number(k);
        AddReportLine(prefix + QStringLiteral(" Frequency: ") + multiBandFrequencyLabel(kind, stage, k) +
                          QStringLiteral(" Hz"),
                      report, indent);
        AddReportLine(prefix + QStringLiteral(" Width: ") + multiBandWidthLabel(kind, stage, k) + QStringLiteral(" Hz"),
                      report, indent);
    }
}

void appendCombDetails(QString& report, CombKind kind, int16_t stage, int16_t indent)
{
    const CombLabels labels = combLabels(kind, stage);
    // The comb report prints four lines, including the depth. The inverse comb prints three lines
    // under "Pitch" captions and no depth line, although both come from the same combLabels
    // result.
    if (kind == CombKind::Comb) {
        AddReportLine(QStringLiteral("Comb Frequency: ") + labels.Freq + QStringLiteral(" Hz"), report, indent);
        AddReportLine(QStringLiteral("Notch Limit: ") + labels.Limit + QStringLiteral(" Hz"), report, indent);
        AddReportLine(QStringLiteral("Notch Depth: ") + labels.Depth + QStringLiteral(" dB"), report, indent);
        AddReportLine(QStringLiteral("Notch Harmonics: ") + labels.Harmonic, report, indent);
    } else {
        AddReportLine(QStringLiteral("Pitch Frequency: ") + labels.Freq + QStringLiteral(" Hz"), report, indent);
        AddReportLine(QStringLiteral("Pitch Limit: ") + labels.Limit + QStringLiteral(" Hz"), report, indent);
        AddReportLine(QStringLiteral("Pitch Harmonics: ") + labels.Harmonic, report, indent);
    }
}

void appendNarrowDetails(QString& report, NarrowKind kind, int16_t stage, int16_t indent)
{
    const bool notch = kind == NarrowKind::Notch;
    const NarrowLabels labels = narrowLabels(kind, stage);
    const QString name = notch ? QStringLiteral("Notch") : QStringLiteral("Slot");
    AddReportLine(name + QStringLiteral(" Frequency: ") + labels.Freq + QStringLiteral(" Hz"), report, indent);
    AddReportLine(name + QStringLiteral(" Width: ") + labels.Width + QStringLiteral(" Hz"), report, indent);
    // Only the third caption depends on the kind. A notch prints its value as "Notch Depth", a
    // slot as "Stopband Attenuation".
    AddReportLine((notch ? QStringLiteral("Notch Depth: ") : QStringLiteral("Stopband Attenuation: ")) + labels.Atten +
                      QStringLiteral(" dB"),
                  report, indent);
}

// This and the wrappers below bind one edge or kind each, so that a single shared helper serves
// two windows while each registration gets its own function.
void appendLowpassDetails(QString& report, int16_t stage, int16_t indent)
{
    appendCutoffSlopeAttenuation(report, lowpassCutoffLabel(stage), lowpassSlopeLabel(stage),
                                 lowpassAttenuationLabel(stage), indent);
}

void appendHighpassDetails(QString& report, int16_t stage, int16_t indent)
{
    appendCutoffSlopeAttenuation(report, highpassCutoffLabel(stage), highpassSlopeLabel(stage),
                                 highpassAttenuationLabel(stage), indent);
}

void appendBandpassDetails(QString& report, int16_t stage, int16_t indent)
{
    appendBandDetails(report, BandKind::Bandpass, stage, indent);
}

void appendBandstopDetails(QString& report, int16_t stage, int16_t indent)
{
    appendBandDetails(report, BandKind::Bandstop, stage, indent);
}

void appendNotchDetails(QString& report, int16_t stage, int16_t indent)
{
    appendNarrowDetails(report, NarrowKind::Notch, stage, indent);
}

void appendSlotDetails(QString& report, int16_t stage, int16_t indent)
{
    appendNarrowDetails(report, NarrowKind::Slot, stage, indent);
}

void appendCombFilterDetails(QString& report, int16_t stage, int16_t indent)
{
    appendCombDetails(report, CombKind::Comb, stage, indent);
}

void appendInverseCombDetails(QString& report, int16_t stage, int16_t indent)
{
    appendCombDetails(report, CombKind::InverseComb, stage, indent);
}

void appendMultipleNotchDetails(QString& report, int16_t stage, int16_t indent)
{
    appendMultiBandDetails(report, MultiBandKind::Notch, stage, indent);
}

void appendMultipleSlotDetails(QString& report, int16_t stage, int16_t indent)
{
    appendMultiBandDetails(report, MultiBandKind::Slot, stage, indent);
}

template <class Window>
void registerFilterWindow(const StageWindowRow& row, FilterType type, ReportDetails reportDetails)
{
    // The window's FilterType becomes the registry's numeric code through typeCode here, so the
    // callers name types only by the enum.
    registerStageWindow<Window>(row, typeCode(type), reportDetails);
}

using enum ServedKind;
using enum OkRole;
using enum Activation;

// The windows' frame rows: form name, caption, help topic, what they serve,
// their In/Out captions, the keys of OK and what their activation does.
const StageWindowRow kLowpassRow{"CtlLPF", "Lowpass", 19, Stage, InOutCaptions::Filter, DefaultAndCancel, ShowsStage};
const StageWindowRow kHighpassRow{"CtlHPF", "Highpass", 20, Stage, InOutCaptions::Filter, DefaultAndCancel,
                                  ShowsStage};
const StageWindowRow kBandpassRow{"CtlBPF", "Bandpass", 21, Stage, InOutCaptions::Filter, DefaultAndCancel,
                                  ShowsStage};
const StageWindowRow kBandstopRow{"CtlBSF", "Bandstop", 22, Stage, InOutCaptions::Filter, DefaultAndCancel,
                                  ShowsStage};
// "CtlComb" is the same string as CtlComb::kFormName, which the comb window's constructor passes
// to stageWindowRow to get its row.
const StageWindowRow kCombRow{"CtlComb", "Comb", 23, Stage, InOutCaptions::Filter, DefaultAndCancel, ShowsStage};
const StageWindowRow kNotchRow{"CtlNotch", "Notch", 24, Stage, InOutCaptions::Filter, DefaultAndCancel, ShowsStage};
const StageWindowRow kMultipleNotchRow{"CtlMNotch", "Multiple Notch", 25, Stage, InOutCaptions::Filter,
                                       DefaultAndCancel, ShowsStage};
const StageWindowRow kSlotRow{"CtlSlot", "Slot", 26, Stage, InOutCaptions::Filter, DefaultAndCancel, ShowsStage};
const StageWindowRow kMultipleSlotRow{"CtlMSlot", "Multiple Slot", 27, Stage, InOutCaptions::Filter,
                                      DefaultAndCancel, ShowsStage};
// "CtlSpcht" likewise matches CtlSpcht::kFormName. The two comb windows share the CombWindow class
// but have separate rows, captions and help topics.
const StageWindowRow kInverseCombRow{"CtlSpcht", "Inverse Comb", 52, Stage, InOutCaptions::Filter,
                                     DefaultAndCancel, ShowsStage};

} // namespace

// Each window class is registered once, with the row, type and report function of its own kind.
// CtlComb and CtlSpcht register as two distinct types even though one class does the work for
// both.
void registerFilterWindows()
{
    registerFilterWindow<CtlLPF>(kLowpassRow, FilterType::Lowpass, appendLowpassDetails);
    registerFilterWindow<CtlHPF>(kHighpassRow, FilterType::Highpass, appendHighpassDetails);
    registerFilterWindow<CtlBPF>(kBandpassRow, FilterType::Bandpass, appendBandpassDetails);
    registerFilterWindow<CtlBSF>(kBandstopRow, FilterType::Bandstop, appendBandstopDetails);
    registerFilterWindow<CtlNotch>(kNotchRow, FilterType::Notch, appendNotchDetails);
    registerFilterWindow<CtlSlot>(kSlotRow, FilterType::Slot, appendSlotDetails);
    registerFilterWindow<CtlComb>(kCombRow, FilterType::Comb, appendCombFilterDetails);
    // The inverse comb's report function is the one that prints the Pitch captions and omits the
    // depth.
    registerFilterWindow<CtlSpcht>(kInverseCombRow, FilterType::InverseComb, appendInverseCombDetails);
    registerFilterWindow<CtlMNotch>(kMultipleNotchRow, FilterType::MultipleNotch, appendMultipleNotchDetails);
    registerFilterWindow<CtlMSlot>(kMultipleSlotRow, FilterType::MultipleSlot, appendMultipleSlotDetails);
}
