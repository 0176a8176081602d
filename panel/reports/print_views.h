// What the graph printouts read of the two live display windows. Each display
// implements its view; the printouts find it through the registry by window
// name and never load a display (one that is not loaded is not shown, and a
// printout of a display not shown prints nothing).
//
// The views hand over the controls' and labels' state as the window shows it
// at the moment of the call, so a printout prints one consistent state.
#ifndef PANEL_REPORTS_PRINT_VIEWS_H
#define PANEL_REPORTS_PRINT_VIEWS_H

#include <QString>

#include <cstdint>

namespace reports {

// The spectrum analyzer window's state as its printout reads it.
struct AnalyzerPrintState {
    int traceOption = -1;  // the selected DisplayTraceControl option: 0 Blue, 1 Yellow, 2 Both; -1 none
    int markerPoint = 0;   // HScroll1's value, 0..919
    QString bandwidth;     // AnalyzerBandwidth
    QString blueSignal;    // the selected entry of BlueSignalSelectControl ("" without one)
    QString yellowSignal;  // the selected entry of YellowSignalSelectControl
    QString blueGain;      // BlueTraceGainDisplay
    QString yellowGain;    // YellowTraceGainDisplay
    QString markerFrequency;  // MarkerXLabel
    QString blueMarker;       // BlueMarkerLabel
    QString yellowMarker;     // YellowMarkerLabel
    QString averagerMode;     // AveragerModeButton's caption
    QString numAverages;      // NumAveragesDisplay
};

class AnalyzerPrintView {
public:
    virtual ~AnalyzerPrintView() = default;
    virtual AnalyzerPrintState analyzerPrintState() const = 0;
};

// The coefficient display window's state as its printout reads it.
struct CoefDisplayPrintState {
    int windowStart = 0;    // CoefWindowStart, the first coefficient of the plot
    int filterSelect = 0;   // CoefFilterSelect, the 0-based filter shown
    int scaleOption = -1;   // the selected VScaleControl option 0..7; -1 none
    bool zoomSelected = false;
    QString zoomCaption;    // the selected ZoomControl option's caption
    bool zoomIsAll = false; // the selected option is the last one shown (the "All" option)
    QString filterCaption;  // the selected FilterSelectControl option's caption ("" without one)
    QString xAxisMin;       // XAxisMinLabel
    QString xAxisMax;       // XAxisMaxLabel
    QString markerX;        // MarkerXLabel
    QString coefNumber;     // CoefNumberLabel
    QString markerY;        // MarkerYLabel
};

class CoefDisplayPrintView {
public:
    virtual ~CoefDisplayPrintView() = default;
    virtual CoefDisplayPrintState coefDisplayPrintState() const = 0;
};

} // namespace reports

#endif
