// The drawing of a curve point by point with the mouse, shared by the Hi-Res
// graphic stage window and the spectral graphic equalizer window, kept apart
// from the window so that it can be driven and checked on its own.
//
// The model edits its own copy of the curve and keeps its own undo copy: the
// shared curve table only ever sees a finished curve, so no update run can
// build a stage or an equalizer from points that are not drawn yet, and an
// abort has nothing to put back in the table.
//
// Plot geometry, in twips of the plot: point 0 at x 500, point N at x 6900;
// 0 dB at y 100, -60 dB at y 2470.
#ifndef PANEL_EQUALIZERS_CURVE_EDIT_H
#define PANEL_EQUALIZERS_CURVE_EDIT_H

#include <QString>

#include <cstdint>
#include <vector>

namespace curve_edit {

// Stands for a point not drawn yet during an edit; any value above 0 counts.
inline constexpr float kUndrawn = 9999.0f;
inline constexpr float kTopDb = 0.0f;
inline constexpr float kBottomDb = -60.0f;
inline constexpr double kPlotLeftX = 500.0;
inline constexpr double kPlotSpanX = 6400.0;

// The point under a plot x: the largest whole number not above
// (x - 500) / 6400 * lastPoint; not limited.
int16_t pointIndexAt(double x, int16_t lastPoint);

// The level under a plot y: y limited to the 16-bit range and rounded, read
// through the graph scale and limited to -60..0 dB.
float levelAt(double y);

// The high end of the frequency axis, the frequency of the point after the
// last one of the spectral graphic curve (the Hi-Res curve gives the same
// number): "3234" at a sample frequency of 7200 Hz.
QString bandwidthText(float sampleFrequency);

// Fills every run of undrawn points (above 0) between two drawn ones with the
// straight line between them, scanning from point 1 and never past lastPoint.
void fillGaps(std::vector<float>& curve, int16_t lastPoint);

// What a click did.
enum class ClickKind {
    None,          // no edit under way
    RegionEdge,    // an edge of the region was chosen
    DcLevel,       // point 0 was set
    Point,         // a point right of the last one was set
};

struct ClickResult {
    ClickKind kind = ClickKind::None;
    int16_t point = 0;      // the point set (RegionEdge: the index clicked, limited)
    int16_t from = 0;       // Point: the point the new line starts at
    bool regionChosen = false;  // RegionEdge: the second edge, the region is cleared
    bool complete = false;  // the click reached the region's right edge; the gaps are filled
};

// What the frequency and level readouts show.
struct Readout {
    int16_t point = 0;         // frequency of this point...
    bool zeroFrequency = false;  // ...or 0 Hz (awaiting the DC click)
    float level = 0;           // level shown
    bool hideDcHint = false;   // the first readout while drawing hides the DC hint
};

class CurveEdit {
public:
    explicit CurveEdit(int16_t lastPoint);

    int16_t lastPoint() const { return lastPoint_; }

    // Takes the curve to show and edit (points 0..lastPoint); only while idle.
    void setCurve(std::vector<float> curve);
    const std::vector<float>& curve() const { return curve_; }
    float point(int i) const { return curve_[static_cast<std::size_t>(i)]; }

    // New: every point but 0 undrawn, the DC click awaited first.
    void startNew();
    // Edit: the whole curve lowered by dropDb (not below -60), then the two
    // region edges are awaited.
    void startEdit(float dropDb);
    // Abort: back to the curve as it was when the edit began.
    void abort();
    // Normalize: the whole curve moved so that its highest point is at 0 dB.
    void normalize();

    // A mouse release at point index j (unlimited) and level d (limited).
    ClickResult click(int16_t j, float d);
    // The readout for a left press or a move at point index j and level d.
    Readout readout(int16_t j, float d) const;

    bool drawingActive() const { return drawingActive_; }
    bool choosingRegion() const { return choosingRegion_; }
    bool awaitingDcClick() const { return awaitingDcClick_; }
    int16_t editLeft() const { return editLeft_; }
    int16_t editRight() const { return editRight_; }

private:
    void setIdle();
    float& at(int i) { return curve_[static_cast<std::size_t>(i)]; }

    int16_t lastPoint_;
    std::vector<float> curve_;
    std::vector<float> undo_;
    int16_t editLeft_ = 0;
    int16_t editRight_ = 0;
    bool drawingActive_ = false;
    bool choosingRegion_ = false;
    bool awaitingDcClick_ = false;
};

}  // namespace curve_edit

#endif
