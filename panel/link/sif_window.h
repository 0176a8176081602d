// The spectral inverse filter window (CtlSIF) as the poll step and the link
// reach it: by name through the window registry, through this interface, which
// the window implements. The link keeps the window's overload labels in
// SifLabels (link/polls.h) whether or not the window exists; the window takes
// them over when it loads.
#ifndef PANEL_LINK_SIF_WINDOW_H
#define PANEL_LINK_SIF_WINDOW_H

#include <QColor>

#include <cstdint>

inline constexpr char kSifWindowName[] = "CtlSIF";

class SifSpectrumWindow {
public:
    virtual ~SifSpectrumWindow() = default;
    // The white frame and dark-green grid of SpectrumDisplay.
    virtual void DrawSIFSpectrumGrid() = 0;
    // The band-edge labels, the analyzer bandwidth caption and the two band
    // marker lines.
    virtual void UpdateSIFLabels() = 0;
    // A line on SpectrumDisplay from (x1, y1) to (x2, y2) in the picture's own
    // coordinates (x is a point's SIFPointX, y lies on the response-graph
    // scale 100..2865), in the given colour.
    virtual void SpectrumDisplayLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, const QColor& color) = 0;
    // SifLabels changed.
    virtual void sifLabelsChanged() = 0;
};

// The window, loaded hidden when it is not loaded (touching it loads it), for
// the poll step, which reaches the window's display mode only once the window
// has opened; nullptr while no such window is registered or the program shuts
// down.
SifSpectrumWindow* sifWindowForDrawing();
// The window only when it is loaded (nothing to tell otherwise: it takes the
// labels over when it loads).
SifSpectrumWindow* loadedSifWindow();

#endif
