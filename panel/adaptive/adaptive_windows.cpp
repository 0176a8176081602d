#include "adaptive/adaptive_windows.h"

#include "adaptive/adaptive_filter_windows.h"
#include "adaptive/sif_labels.h"
#include "adaptive/sif_window.h"
#include "adaptive/signal_path_windows.h"
#include "filters/window_spec.h"
#include "settings/type_table.h"
#include "ui/form.h"

namespace {

// The setup report's lines of a spectral inverse stage, from the window's
// label functions; its curve prints as a graph, from its token.
void appendSpectralInverseDetails(QString& report, int16_t stage, int16_t indent)
{
    const SifValueLabels labels = sifValueLabels(stage);
    AddReportLine(QStringLiteral("Filter Operation: ") + labels.ModeSelect, report, indent);
    AddReportLine(QStringLiteral("Filter Range: ") + labels.DRange + QStringLiteral(" dB"), report, indent);
    AddReportLine(QStringLiteral("Filter Gain: ") + labels.FilterGain + QStringLiteral(" dB"), report, indent);
    AddReportLine(labels.Frame3 + QStringLiteral(": ") + labels.AttackLo + QStringLiteral(" Hz"), report, indent);
    AddReportLine(labels.Frame4 + QStringLiteral(": ") + labels.AttackHi + QStringLiteral(" Hz"), report, indent);
    AddReportLine(QStringLiteral("Output Shape: ") + labels.ROSSelect, report, indent);
    AddReportLine(QString(), report, 0);
    AddReportLine(QStringLiteral("%SI") + QString::number(stage), report, 0);
}

} // namespace

void registerAdaptiveWindows()
{
    registerAdaptiveFilterWindows();
    registerSignalPathWindows();
    registerStageWindow<CtlSIF>(ServedKind::Stage, typeCode(FilterType::SpectralInverse), appendSpectralInverseDetails);
}
