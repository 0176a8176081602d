// The main window's six level bars and the two live traces of the spectral
// inverse filter window, redrawn by the poll step from what the last poll
// reply left behind.
//
// A bar is a column of 42 segments drawn in the meter box's own units: 255
// wide and, from the top, 82 units per segment (segment 42 ends at 3444, a
// little below the 3435 units the box was designed for). How many of them the
// box shows follows from its height and its ScaleHeight; what falls below the
// bottom edge is not seen. Dark segments are at the top; the lit ones are red
// (1..6), yellow (7..12), green (13..24) and cyan (25..42), each outlined in
// dark grey.
#ifndef PANEL_MAIN_LEVEL_METERS_H
#define PANEL_MAIN_LEVEL_METERS_H

#include "core/process_state.h"
#include "settings/settings.h"

#include <QColor>
#include <QRect>

#include <cstdint>
#include <functional>

class MeterBox;
class QPainter;
class RavazaControl;
namespace ui {
class Picture;
}

inline constexpr int16_t kBargraphSegments = 42;
inline constexpr int16_t kBargraphSegmentHeight = 82;  // whole part of 3435 / 42 + 0.5
inline constexpr int16_t kBargraphWidth = 255;
inline const QColor kMeterDarkGrey{64, 64, 64};

// What DrawSIFSegment last put on the spectral inverse window's picture: the
// y of every point as drawn, and per segment the y of its last point (the
// first point of the next segment, which that segment's redraw may have moved
// since). All zero when the program starts.
struct SifTraceRecord {
    IntegerTable<0, 512> SIFSpectrumDrawnY;
    IntegerTable<0, 512> SIFShapeDrawnY;
    IntegerTable<0, 7> SIFSpectrumSegEndY;
    IntegerTable<0, 7> SIFShapeSegEndY;
};

inline SifTraceRecord SifTraces;
inline const core::ResetRegistration SifTracesReset{"SifTraces", [] { SifTraces = SifTraceRecord{}; }};

// The six level words to dB and onto the six bars. A word below 1, and every
// word while no link is open, is stored back as 1 (-86.3 dB, an all-dark bar).
// Word k feeds bar 1, 2, 5, 6, 3, 4 for k = 1..6: inputs 1 and 2, inputs 3
// and 4 (the hidden reference meters), then the two outputs.
void ShowLevelReadouts(RavazaControl& main);

// Draws bar n (Bargraph1..Bargraph6) with d dark segments at the top (0..42,
// from LevelToBargraphSegment); any other bar number draws nothing. The whole
// bar is drawn over; nothing is erased first.
void DrawBargraph(RavazaControl& main, const int16_t& darkSegments, const int16_t& barNumber);

// Redraws one eighth of the spectral inverse window's two traces: segment
// s & 7 covers points 64s to 64s + 64 (the last one up to point 459). The
// old lines are erased in black; only while countdown is 0 are the measured
// spectrum (yellow) and the filter shape (cyan) drawn again and recorded.
void DrawSIFSegment(const int16_t& segment, const int16_t& countdown);

// The pixels of a box from (x1, y1) to (x2, y2) in the meter box's units,
// both corners included.
QRect meterBoxPixels(const MeterBox& box, double x1, double y1, double x2, double y2);

// The pixels of a box in the units of a picture's own scale (ui/picture.h),
// both corners included: the bargraphs of the control windows, whose pictures
// are scaled in twips, place their cells through it.
QRect meterBoxPixels(const ui::Picture& picture, double x1, double y1, double x2, double y2);

// The colour of lit segment i (1..42).
QColor bargraphSegmentColor(int segment);

// How a bar places a box given in its units (0..255 across, 82 per segment
// down): the pixels, both corners included.
using MeterBoxMapping = std::function<QRect(double x1, double y1, double x2, double y2)>;

// The one drawing of a 42-segment bar on a picture's retained image, for the
// main window's bars and the meters of the control windows: the dark part
// from the top down to d segments, then segments d + 1..42 in their colours,
// every box 255 units wide and outlined in dark grey. Nothing is erased first.
// Each lit segment's box starts on its 82-unit step and is `cellBoxHeight`
// tall: a taller box covers the top of the next, leaving only the outline as
// a dividing line (the adaptive windows' meter).
void drawBargraphSegments(ui::Picture& picture, int darkSegments, const MeterBoxMapping& boxPixels,
        double cellBoxHeight = kBargraphSegmentHeight);

#endif
