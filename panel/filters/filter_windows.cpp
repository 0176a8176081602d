#include "filters/filter_windows.h"

#include "filters/band_window.h"
#include "filters/bandpass_labels.h"
#include "filters/comb_labels.h"
#include "filters/comb_window.h"
#include "filters/lowpass_labels.h"
#include "filters/lowpass_window.h"
#include "filters/multi_band_texts.h"
#include "filters/multi_band_window.h"
#include "filters/notch_labels.h"
#include "filters/notch_window.h"
#include "filters/window_spec.h"
#include "settings/type_table.h"

namespace {

// The setup report's lines of each window's stage, from its label functions.

void appendCutoffSlopeAttenuation(QString& report, const QString& cutoff, const QString& slope,
                                  const QString& attenuation, int16_t indent)
{
    AddReportLine(QStringLiteral("Cutoff Frequency: ") + cutoff + QStringLiteral(" Hz"), report, indent);
    AddReportLine(QStringLiteral("Transition Slope: ") + slope + QStringLiteral(" dB/Octave"), report, indent);
    AddReportLine(QStringLiteral("Stopband Attenuation: ") + attenuation + QStringLiteral(" dB"), report, indent);
}

void appendBandDetails(QString& report, BandKind kind, int16_t stage, int16_t indent)
{
    const BandLabels labels = bandLabels(kind, stage);
    AddReportLine(QStringLiteral("Lower Cutoff Frequency: ") + labels.LoCutoff + QStringLiteral(" Hz"), report, indent);
    AddReportLine(QStringLiteral("Upper Cutoff Frequency: ") + labels.HiCutoff + QStringLiteral(" Hz"), report, indent);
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
    AddReportLine((notch ? QStringLiteral("Notch Depth: ") : QStringLiteral("Stopband Attenuation: ")) + labels.Atten +
                      QStringLiteral(" dB"),
                  report, indent);
}

template <class Window>
void registerFilterWindow(FilterType type, ReportDetails reportDetails)
{
    registerStageWindow<Window>(ServedKind::Stage, typeCode(type), reportDetails);
}

} // namespace

void registerFilterWindows()
{
    registerFilterWindow<CtlLPF>(FilterType::Lowpass, [](QString& report, int16_t stage, int16_t indent) {
        appendCutoffSlopeAttenuation(report, lowpassCutoffLabel(stage), lowpassSlopeLabel(stage),
                                     lowpassAttenuationLabel(stage), indent);
    });
    registerFilterWindow<CtlHPF>(FilterType::Highpass, [](QString& report, int16_t stage, int16_t indent) {
        appendCutoffSlopeAttenuation(report, highpassCutoffLabel(stage), highpassSlopeLabel(stage),
                                     highpassAttenuationLabel(stage), indent);
    });
    registerFilterWindow<CtlBPF>(FilterType::Bandpass, [](QString& report, int16_t stage, int16_t indent) {
        appendBandDetails(report, BandKind::Bandpass, stage, indent);
    });
    registerFilterWindow<CtlBSF>(FilterType::Bandstop, [](QString& report, int16_t stage, int16_t indent) {
        appendBandDetails(report, BandKind::Bandstop, stage, indent);
    });
    registerFilterWindow<CtlNotch>(FilterType::Notch, [](QString& report, int16_t stage, int16_t indent) {
        appendNarrowDetails(report, NarrowKind::Notch, stage, indent);
    });
    registerFilterWindow<CtlSlot>(FilterType::Slot, [](QString& report, int16_t stage, int16_t indent) {
        appendNarrowDetails(report, NarrowKind::Slot, stage, indent);
    });
    registerFilterWindow<CtlComb>(FilterType::Comb, [](QString& report, int16_t stage, int16_t indent) {
        appendCombDetails(report, CombKind::Comb, stage, indent);
    });
    registerFilterWindow<CtlSpcht>(FilterType::InverseComb, [](QString& report, int16_t stage, int16_t indent) {
        appendCombDetails(report, CombKind::InverseComb, stage, indent);
    });
    registerFilterWindow<CtlMNotch>(FilterType::MultipleNotch, [](QString& report, int16_t stage, int16_t indent) {
        appendMultiBandDetails(report, MultiBandKind::Notch, stage, indent);
    });
    registerFilterWindow<CtlMSlot>(FilterType::MultipleSlot, [](QString& report, int16_t stage, int16_t indent) {
        appendMultiBandDetails(report, MultiBandKind::Slot, stage, indent);
    });
}
