// What the main window's poll step asks of the spectral inverse filter window
// (CtlSIF) while that window is open: its grid, its band labels and markers,
// and single lines on its SpectrumDisplay picture for the two live traces.
// The window's own module installs these when it is built; until then each is
// empty and does nothing (the poll step reaches that window's mode only when
// the window has opened).
#ifndef PANEL_MAIN_SIF_WINDOW_HOOKS_H
#define PANEL_MAIN_SIF_WINDOW_HOOKS_H

#include "core/process_state.h"

#include <QColor>

#include <cstdint>
#include <functional>

struct SifWindowHooks {
    // The white frame and dark-green grid of SpectrumDisplay.
    std::function<void()> DrawSIFSpectrumGrid;
    // The band-edge labels, the analyzer bandwidth caption and the two band
    // marker lines.
    std::function<void()> UpdateSIFLabels;
    // A line on SpectrumDisplay from (x1, y1) to (x2, y2) in the picture's own
    // coordinates (x is a point's SIFPointX, y lies on the response-graph
    // scale 100..2865), in the given colour. Touching the window loads it
    // hidden when it is not loaded.
    std::function<void(int16_t x1, int16_t y1, int16_t x2, int16_t y2, const QColor& color)> SpectrumDisplayLine;
};

inline SifWindowHooks SifWindow;
inline const core::ResetRegistration SifWindowReset{"SifWindow", [] { SifWindow = SifWindowHooks{}; }};

#endif
