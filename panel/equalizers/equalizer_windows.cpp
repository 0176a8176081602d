/*
 * Registers the equalizer and dynamics windows with the stage-window registry, pairing each window
 * class with a frame row, a type code and a report-details callback (nullptr for one of them). The
 * helpers above the rows build the setup report's lines for a window from the label functions, so
 * the report shows the texts a loaded window would show without loading one. The Hi-Res and
 * Spectral Graphic windows print a graph token instead of details. EDGEDrop has no row and is
 * registered with ui::Windows directly.
 */
#include "equalizers/equalizer_windows.h"

#include "equalizers/curve_drawn_window.h"
#include "equalizers/dynamics_labels.h"
#include "equalizers/dynamics_window.h"
#include "equalizers/parametric_labels.h"
#include "equalizers/parametric_windows.h"
#include "equalizers/twenty_band_labels.h"
#include "equalizers/twenty_band_window.h"
#include "filters/window_identity.h"
#include "settings/settings.h"
#include "settings/type_table.h"
#include "ui/form.h"

namespace {

// The setup report's lines of each window's stage or equalizer, from its label
// functions.

void blankLine(QString& report)
{
    // A blank report line is an empty text at indent 0.
    AddReportLine(QString(), report, 0);
}

// Writes a "Slider Settings:" heading, then one line per band for kTwentyBands bands, 5 deeper
// than the heading. The frequency text follows the current BandwidthIndex and is lowercased; the
// gain text comes from the callback. At indent 10 the heading sits at 10 and every band line at
// 15.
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
        // RatioText already holds the bandwidth in hertz, not the ratio, hence the "Hz" suffix.
        AddReportLine(QStringLiteral("Width: ") + texts.RatioText + QStringLiteral("Hz"), report, nested);
        AddReportLine(QStringLiteral("Boost/Cut: ") + texts.BoostText + QStringLiteral("dB"), report, nested);
        AddReportLine(QStringLiteral("Enabled/Disabled: ") + texts.StageInOutCaption, report, nested);
        blankLine(report);
    }
}

// The six lines share one indent and no blank line follows them. Unlike the parametric lines, the
// units here carry a leading space.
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

// A tri-parametric stage reports three substages. The stage is captured so the shared helper only
// supplies the substage index.
void appendTriParametricDetails(QString& report, int16_t stage, int16_t indent)
{
    appendParametricDetails(
        report, 3, [stage](int16_t s) { return triParametricSubstageTexts(stage, s); }, indent);
}

// A dual parametric equalizer reports two substages.
void appendDualParametricDetails(QString& report, int16_t equalizer, int16_t indent)
{
    appendParametricDetails(
        report, 2, [equalizer](int16_t s) { return dualParametricSubstageTexts(equalizer, s); }, indent);
}

// Unlike the twenty-band filter's details, this ends with a blank line.
void appendGraphicEqualizerDetails(QString& report, int16_t equalizer, int16_t indent)
{
    appendTwentyBandDetails(
        report, [equalizer](int band) { return graphicEqualizerGainLabel(equalizer, band); }, indent);
    blankLine(report);
}

void appendTwentyBandFilterDetails(QString& report, int16_t stage, int16_t indent)
{
    appendTwentyBandDetails(
        report, [stage](int band) { return twentyBandFilterGainLabel(stage, band); }, indent);
}

void appendStageDynamicsDetails(QString& report, int16_t stage, int16_t indent)
{
    appendDynamicsDetails(report, dynamics::stageBoxTexts(stage), indent);
}

// The curves print as graphs, from their tokens.
void appendHiResGraphToken(QString& report, int16_t stage, int16_t)
{
    // The indent argument is ignored. The token always sits at indent 0 after a blank line, so
    // stage 3 gives "%SG3".
    blankLine(report);
    AddReportLine(QStringLiteral("%SG") + QString::number(stage), report, 0);
}

void appendSpectralGraphicGraphToken(QString& report, int16_t equalizer, int16_t)
{
    // No blank line comes before this token, unlike the Hi-Res one; equalizer 2 gives "%EG2".
    AddReportLine(QStringLiteral("%EG") + QString::number(equalizer), report, 0);
}

// Both wrappers turn their enum into the registry's type code with typeCode, so each call site
// names a FilterType or an EqualizerType rather than a bare code.
template <class Window>
void registerFilterWindow(const StageWindowRow& row, FilterType type, ReportDetails reportDetails)
{
    registerStageWindow<Window>(row, typeCode(type), reportDetails);
}

template <class Window>
void registerEqualizerWindow(const StageWindowRow& row, EqualizerType type, ReportDetails reportDetails)
{
    registerStageWindow<Window>(row, typeCode(type), reportDetails);
}

using enum ServedKind;
using enum OkRole;
using enum Activation;

// The windows' frame rows: form name, caption, help topic, what they serve,
// their In/Out captions, the keys of OK and what their activation does.
const StageWindowRow kHiResRow{"CtlHiRes", "Hi-Res Graphic", 29, Stage, InOutCaptions::Filter, DefaultOnly,
                               ShowsStage};
const StageWindowRow kTwentyBandFilterRow{"Ctl20Ban", "20-Band Graphic", 50, Stage, InOutCaptions::Filter,
                                          DefaultAndCancel, ShowsStage};
// Of the stage rows, all but the dynamics row show the stage on activation; that row's activation
// is Own.
const StageWindowRow kTriParametricRow{"CtlParEq", "Tri-Parametric", 30, Stage, InOutCaptions::Filter, Neither,
                                       ShowsStage};
const StageWindowRow kStageDynamicsRow{"CtlLCE", "Limiter/Compressor/Expander", 31, Stage, InOutCaptions::Filter,
                                       Neither, Own};
// Shares its caption with the twenty-band filter row but serves an equalizer and takes the
// equalizer's In/Out captions.
const StageWindowRow kGraphicEqualizerRow{"CtlEq", "20-Band Graphic", 33, Equalizer, InOutCaptions::Equalizer,
                                          DefaultAndCancel, None};
const StageWindowRow kSpectralGraphicRow{"CtlEDGE", "Spectral Graphic", 36, Equalizer, InOutCaptions::Equalizer,
                                         DefaultOnly, None};
// Serves an equalizer yet uses the filter's In/Out captions, unlike the other equalizer rows.
const StageWindowRow kDualParametricRow{"CtPar2Eq", "Dual Parametric", 35, Equalizer, InOutCaptions::Filter, Neither,
                                        None};
const StageWindowRow kEqualizerDynamicsRow{"CtlLCE_EQ", "Limiter/Compressor/Expander", 36, Equalizer,
                                           InOutCaptions::Equalizer, Neither, Own};

} // namespace

// Each call adds one window with its row, type code and report callback. A nullptr callback leaves
// that window without a details section in the report.
void registerEqualizerWindows()
{
    registerFilterWindow<CtlParEq>(kTriParametricRow, FilterType::TriParametric, appendTriParametricDetails);
    registerEqualizerWindow<CtPar2Eq>(kDualParametricRow, EqualizerType::DualParametric, appendDualParametricDetails);
    registerEqualizerWindow<CtlEq>(kGraphicEqualizerRow, EqualizerType::TwentyBandGraphic,
                                   appendGraphicEqualizerDetails);
    registerFilterWindow<Ctl20Ban>(kTwentyBandFilterRow, FilterType::TwentyBandGraphic, appendTwentyBandFilterDetails);
    registerFilterWindow<CtlLCE>(kStageDynamicsRow, FilterType::CompressorExpander, appendStageDynamicsDetails);
    // The equalizer's compressor/expander prints no details.
    registerEqualizerWindow<CtlLCE_EQ>(kEqualizerDynamicsRow, EqualizerType::CompressorExpander, nullptr);
    registerFilterWindow<CtlHiRes>(kHiResRow, FilterType::HiResGraphic, appendHiResGraphToken);
    registerEqualizerWindow<CtlEDGE>(kSpectralGraphicRow, EqualizerType::SpectralGraphic,
                                     appendSpectralGraphicGraphToken);
    // EDGEDrop has no row, type code or report details; it only has to be known to the window
    // list.
    ui::Windows::ensureRegistered<EDGEDrop>();
}
