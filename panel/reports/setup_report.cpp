#include "reports/setup_report.h"

#include "adaptive/adaptive_labels.h"
#include "adaptive/signal_path_captions.h"
#include "adaptive/sif_labels.h"
#include "core/numbers.h"
#include "core/program_info.h"
#include "equalizers/dynamics_labels.h"
#include "equalizers/parametric_labels.h"
#include "equalizers/twenty_band_texts.h"
#include "filters/bandpass_labels.h"
#include "filters/comb_labels.h"
#include "filters/lowpass_labels.h"
#include "filters/multi_band_texts.h"
#include "filters/notch_labels.h"
#include "link/display_windows.h"
#include "main/program_identity.h"
#include "main/ravaza_control.h"
#include "settings/panel_state.h"
#include "settings/settings.h"
#include "ui/form.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <exception>
#include <stdexcept>

namespace reports {

namespace {

constexpr QChar kLineEnd = QLatin1Char('\r');
constexpr int kDescriptionWidth = 60;

QString inOut(int16_t flag)
{
    return flag != 0 ? QStringLiteral("In") : QStringLiteral("Out");
}

QString optionCaption(const ui::OptionGroup& group, int index)
{
    const QRadioButton* button = group.button(index);
    if (button == nullptr)
        throw std::out_of_range("no such option");
    return button->text();
}

void blankLine(QString& report)
{
    AddReportLine(QString(), report, 0);
}

void appendFilterSize(QString& report, const AdaptiveValueLabels& labels, int16_t indent)
{
    AddReportLine(QStringLiteral("Filter Size: ") + labels.FilterSize + QStringLiteral(" taps (") +
                      labels.FilterSizeTime + QStringLiteral(" milliseconds)"),
                  report, indent);
}

void appendSpan(QString& report, const QString& caption, const AdaptiveValueLabels& labels, int16_t indent)
{
    AddReportLine(caption + labels.Span + QStringLiteral(" samples (") + labels.SpanTime +
                      QStringLiteral(" milliseconds)"),
                  report, indent);
}

// What both adaptive windows show of their adaptation, in the same order.
struct AdaptationSettings {
    int16_t mode;
    int16_t condition;
    int16_t threshold;
    int16_t output;
};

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

void appendFreezeAndGraph(QString& report, int16_t stage, int16_t indent)
{
    // The freeze button names the action it would take.
    AddReportLine(QStringLiteral("Adapt/Freeze: ") +
                      (Settings.StageFreeze(stage) != 0 ? QStringLiteral("Adapt") : QStringLiteral("Freeze")),
                  report, indent);
    AddReportLine(QStringLiteral("%CO") + QString::number(stage), report, 0);
}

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

template <class GainLabel>
void appendTwentyBandDetails(QString& report, GainLabel gainLabel, int16_t indent)
{
    AddReportLine(QStringLiteral("Slider Settings:"), report, indent);
    for (int band = 0; band < kTwentyBands; ++band) {
        AddReportLine(twentyBandFrequencyText(Settings.BandwidthIndex, band).toLower() +
                          QStringLiteral("Hz Band Gain: ") + gainLabel(band) + QStringLiteral("dB"),
                      report, static_cast<int16_t>(indent + 5));
    }
}

template <class SubstageTexts>
void appendParametricDetails(QString& report, int substages, SubstageTexts substageTexts, int16_t indent)
{
    for (int s = 1; s <= substages; ++s) {
        const ParametricSubstageTexts texts = substageTexts(static_cast<int16_t>(s - 1));
        const auto nested = static_cast<int16_t>(indent + 5);
        AddReportLine(QStringLiteral("Substage ") + QString::number(s) + QStringLiteral(":"), report, indent);
        AddReportLine(QStringLiteral("Center Frequency: ") + texts.CenterText + QStringLiteral("Hz"), report, nested);
        AddReportLine(QStringLiteral("Width: ") + texts.RatioText + QStringLiteral("Hz"), report, nested);
        AddReportLine(QStringLiteral("Boost/Cut: ") + texts.BoostText + QStringLiteral("dB"), report, nested);
        AddReportLine(QStringLiteral("Enabled/Disabled: ") + texts.StageInOutCaption, report, nested);
        blankLine(report);
    }
}

void appendSpectralInverseDetails(QString& report, int16_t stage, int16_t indent)
{
    const SifValueLabels labels = sifValueLabels(stage);
    AddReportLine(QStringLiteral("Filter Operation: ") + labels.ModeSelect, report, indent);
    AddReportLine(QStringLiteral("Filter Range: ") + labels.DRange + QStringLiteral(" dB"), report, indent);
    AddReportLine(QStringLiteral("Filter Gain: ") + labels.FilterGain + QStringLiteral(" dB"), report, indent);
    AddReportLine(labels.Frame3 + QStringLiteral(": ") + labels.AttackLo + QStringLiteral(" Hz"), report, indent);
    AddReportLine(labels.Frame4 + QStringLiteral(": ") + labels.AttackHi + QStringLiteral(" Hz"), report, indent);
    AddReportLine(QStringLiteral("Output Shape: ") + labels.ROSSelect, report, indent);
    blankLine(report);
    AddReportLine(QStringLiteral("%SI") + QString::number(stage), report, 0);
}

void appendDynamicsDetails(QString& report, const dynamics::BoxTexts& texts, int16_t indent)
{
    AddReportLine(QStringLiteral("Expansion Ratio: ") + texts.ExpRatioText, report, indent);
    AddReportLine(QStringLiteral("Compression Ratio: ") + texts.CompRatioText, report, indent);
    AddReportLine(QStringLiteral("Limit Threshold: ") + texts.LimitThreshText + QStringLiteral(" dB"), report, indent);
    AddReportLine(QStringLiteral("Compression Threshold: ") + texts.CompThreshText + QStringLiteral(" dB"), report,
                  indent);
    AddReportLine(QStringLiteral("Attack Time: ") + texts.AttackText + QStringLiteral(" ms"), report, indent);
    // The window's own wording has no colon here.
    AddReportLine(QStringLiteral("Release Time ") + texts.ReleaseText + QStringLiteral(" ms"), report, indent);
}

void appendNoData(QString& report, int16_t indent)
{
    AddReportLine(QStringLiteral("No Data Available."), report, indent);
    blankLine(report);
}

void appendStageBlock(QString& report, const RavazaControl& main, int16_t stage)
{
    const QString frame = main.StageFrame(stage)->title();
    const QString status = main.FilterOutButton(stage)->text();
    AddReportLine(frame + QStringLiteral(" Status: ") + status, report, 15);
    if (status != QLatin1String("Filter In"))
        return;
    AddReportLine(frame + QStringLiteral(" Settings:"), report, 15);
    AddReportLine(QStringLiteral("Mode: ") + main.FilterCombo(stage)->currentText(), report, 20);
    AppendFilterDetails(report, stage, Settings.StageFilterType(stage), 20);
}

void appendEqualizerBlock(QString& report, const RavazaControl& main, int16_t equalizer)
{
    const QString frame = main.EqFrame(equalizer)->title();
    const QString status = main.EqInOutButton(equalizer)->text();
    blankLine(report);
    AddReportLine(frame + QStringLiteral(" Status: ") + status, report, 15);
    if (status != QLatin1String("Equalizer In"))
        return;
    AddReportLine(frame + QStringLiteral(" Settings:"), report, 15);
    AddReportLine(QStringLiteral("Mode: ") + main.EQCombo(equalizer)->currentText(), report, 20);
    AppendEqualizerDetails(report, equalizer, Settings.EqualizerType(equalizer), 20);
}

bool analyzerShown()
{
    const ui::Form* analyzer = ui::Windows::find(kAnalyzerWindow);
    return analyzer != nullptr && analyzer->isVisible();
}

void appendReport(QString& report, const RavazaControl& main, const QDateTime& now)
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
    AddReportLine(QStringLiteral("Bandwidth: ") + optionCaption(main.BWButton, S.BandwidthIndex), report, 15);
    AddReportLine(QStringLiteral("Sample Frequency: ") +
                      core::formatNumber(static_cast<double>(S.SampleFrequency) / 1000.0, "0.0000") +
                      QStringLiteral(" kHz"),
                  report, 15);
    AddReportLine(QStringLiteral("Configuration: ") + optionCaption(main.ConfigButton, S.ChannelConfiguration), report,
                  15);
    AddReportLine(QStringLiteral("Number DSP Stages: ") + optionCaption(main.StageButton, S.DspStageCount - 1), report,
                  15);
    AddReportLine(QStringLiteral("Adaptation: ") +
                      (S.AdaptEnabled != 0 ? QStringLiteral("Enabled") : QStringLiteral("Disabled")),
                  report, 15);
    AddReportLine(QStringLiteral("Processor: ") + inOut(S.ProcessorIn), report, 15);
    blankLine(report);

    AddReportLine(QStringLiteral("Input Processor:"), report, 10);
    AddReportLine(QStringLiteral("Input Levels: "), report, 15);
    const bool mono = S.ChannelConfiguration == 0;
    AddReportLine((mono ? QStringLiteral("Pri: ") : QStringLiteral("Left: ")) + main.GainLabel(0)->text(), report, 20);
    AddReportLine((mono ? QStringLiteral("Ref: ") : QStringLiteral("Right: ")) + main.GainLabel(1)->text(), report,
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
    AddReportLine(QStringLiteral("%NP"), report, 0);

    for (int16_t stage = 1; stage <= 4; ++stage) {
        if (stage > 1) {
            if (main.StageFrame(stage)->isHidden())
                continue;
            blankLine(report);
        }
        appendStageBlock(report, main, stage);
    }
    for (int16_t equalizer = 1; equalizer <= 2; ++equalizer) {
        if (!main.EqFrame(equalizer)->isHidden())
            appendEqualizerBlock(report, main, equalizer);
    }
    if (analyzerShown())
        AddReportLine(QStringLiteral("%SA"), report, 0);
}

} // namespace

void AddReportLine(const QString& text, QString& report, int16_t indent)
{
    report += QString(std::max<int>(indent, 0), QLatin1Char(' '));
    report += text;
    report += kLineEnd;
}

void AppendDescriptionLines(const QString& description, QString& report)
{
    // The setup file reader keeps a line break as "\n"; each stands for the
    // carriage return and line feed pair the wrapping rule was made for.
    QString text = description;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));

    QString line;
    int count = 0;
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

bool AppendFilterDetails(QString& report, int16_t stage, int16_t filterType, int16_t indent)
{
    try {
        Panel.CurrentStage = stage;
        switch (filterType) {
        case 0:
            appendTwoChannelDetails(report, stage, indent);
            appendFreezeAndGraph(report, stage, indent);
            break;
        case 1:
            appendOneChannelDetails(report, stage, indent);
            appendFreezeAndGraph(report, stage, indent);
            break;
        case 2:
            appendCutoffSlopeAttenuation(report, lowpassCutoffLabel(stage), lowpassSlopeLabel(stage),
                                         lowpassAttenuationLabel(stage), indent);
            break;
        case 3:
            appendCutoffSlopeAttenuation(report, highpassCutoffLabel(stage), highpassSlopeLabel(stage),
                                         highpassAttenuationLabel(stage), indent);
            break;
        case 4:
            appendBandDetails(report, BandKind::Bandpass, stage, indent);
            break;
        case 5:
            appendBandDetails(report, BandKind::Bandstop, stage, indent);
            break;
        case 6: {
            const CombLabels labels = combLabels(CombKind::Comb, stage);
            AddReportLine(QStringLiteral("Comb Frequency: ") + labels.Freq + QStringLiteral(" Hz"), report, indent);
            AddReportLine(QStringLiteral("Notch Limit: ") + labels.Limit + QStringLiteral(" Hz"), report, indent);
            AddReportLine(QStringLiteral("Notch Depth: ") + labels.Depth + QStringLiteral(" dB"), report, indent);
            AddReportLine(QStringLiteral("Notch Harmonics: ") + labels.Harmonic, report, indent);
            break;
        }
        case 7:
        case 9: {
            const bool notch = filterType == 7;
            const NarrowLabels labels = narrowLabels(notch ? NarrowKind::Notch : NarrowKind::Slot, stage);
            const QString name = notch ? QStringLiteral("Notch") : QStringLiteral("Slot");
            AddReportLine(name + QStringLiteral(" Frequency: ") + labels.Freq + QStringLiteral(" Hz"), report, indent);
            AddReportLine(name + QStringLiteral(" Width: ") + labels.Width + QStringLiteral(" Hz"), report, indent);
            AddReportLine((notch ? QStringLiteral("Notch Depth: ") : QStringLiteral("Stopband Attenuation: ")) +
                              labels.Atten + QStringLiteral(" dB"),
                          report, indent);
            break;
        }
        case 8:
            appendMultiBandDetails(report, MultiBandKind::Notch, stage, indent);
            break;
        case 10:
            appendMultiBandDetails(report, MultiBandKind::Slot, stage, indent);
            break;
        case 11:
            appendSpectralInverseDetails(report, stage, indent);
            break;
        case 12:
            blankLine(report);
            AddReportLine(QStringLiteral("%SG") + QString::number(stage), report, 0);
            break;
        case 13:
            appendTwentyBandDetails(
                report, [stage](int band) { return twentyBandFilterGainLabel(stage, band); }, indent);
            break;
        case 14:
            appendParametricDetails(
                report, 3, [stage](int16_t s) { return triParametricSubstageTexts(stage, s); }, indent);
            break;
        case 15: {
            const CombLabels labels = combLabels(CombKind::InverseComb, stage);
            AddReportLine(QStringLiteral("Pitch Frequency: ") + labels.Freq + QStringLiteral(" Hz"), report, indent);
            AddReportLine(QStringLiteral("Pitch Limit: ") + labels.Limit + QStringLiteral(" Hz"), report, indent);
            AddReportLine(QStringLiteral("Pitch Harmonics: ") + labels.Harmonic, report, indent);
            break;
        }
        case 16:
            appendDynamicsDetails(report, dynamics::stageBoxTexts(stage), indent);
            break;
        default:
            appendNoData(report, indent);
            break;
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool AppendEqualizerDetails(QString& report, int16_t equalizer, int16_t equalizerType, int16_t indent)
{
    try {
        Panel.CurrentEqualizer = equalizer;
        switch (equalizerType) {
        case 0:
            appendTwentyBandDetails(
                report, [equalizer](int band) { return graphicEqualizerGainLabel(equalizer, band); }, indent);
            blankLine(report);
            break;
        case 1:
            AddReportLine(QStringLiteral("%EG") + QString::number(equalizer), report, 0);
            break;
        case 2:
            appendParametricDetails(
                report, 2, [equalizer](int16_t s) { return dualParametricSubstageTexts(equalizer, s); }, indent);
            break;
        default:
            appendNoData(report, indent);
            break;
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool BuildSetupReport(QString& report, const QDateTime& now)
{
    try {
        const RavazaControl* main = ui::Windows::findAs<RavazaControl>();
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
    return BuildSetupReport(report, QDateTime::currentDateTime());
}

} // namespace reports
