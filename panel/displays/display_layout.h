// The layout of the two live displays (the coefficient display and the
// spectrum analyzer): one engine, and per window a table of what differs.
//
// Everything in a display window is placed in the window's own display units
// (8400 x 6285 for the coefficient display), which map onto its client area,
// so the whole content grows with the window. A window may not become smaller
// than its minimum outer size nor narrower than the minimum's proportion (it
// may be wider: the display units then stretch across), and the font steps
// with the outer height.
//
// The geometry is a pure function of the window's sizes, its state, the Hide
// Controls check box and the averager mode: checkWindowSize says whether the
// window must first be given another size, layOutDisplay gives every control's
// rectangle, the font size and the trace tables. DisplayLayoutApplier puts the
// result on the widgets, touching a font or a visibility only when it changes
// (a pass runs on every step of a drag at the window's edge).
#ifndef PANEL_DISPLAYS_DISPLAY_LAYOUT_H
#define PANEL_DISPLAYS_DISPLAY_LAYOUT_H

#include <QRect>
#include <QSizeF>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

class QWidget;

namespace displaylayout {

enum class WindowState : int16_t { Normal = 0, Minimized = 1, Maximized = 2 };

// When a laid-out control is visible.
enum class Shown : uint8_t {
    Always,               // the plot labels and the marker row
    Kept,                 // Hide Controls, Print and Close: always, and the toggle leaves them alone
    WithControls,         // only while Hide Controls is not checked
    WithControlsAveraging, // ... and the averager is in its exponential mode
    Unmanaged,            // options inside a frame: their visibility belongs to the window
};

inline constexpr int kSizeLeftAlone = -1;
inline constexpr int kNoFrame = -1;

// One control of a window's layout. Positions are display units; those of a
// control inside a frame are display units relative to the frame, converted
// to twips as a frame without a scale of its own takes them.
struct ControlPlace {
    int id;          // the window's number for the control
    int left;
    int top;
    int width;       // kSizeLeftAlone: the control sizes itself to its text
    int height;
    Shown shown;
    bool takesFont;  // in the window's font list
    bool plotLabel;  // moves with Hide Controls (top x down factor, left x across factor)
    bool keepsLeft;  // a plot label whose left stays in Hide Controls mode
    int frame = kNoFrame;  // id of the frame that holds it
};

// Where the traces lie: point i at display x = firstX + i x stepX (times the
// across factor in Hide Controls mode), for i = firstPoint..lastPoint; with
// firstPoint 1 entry 0 is a copy of entry 1. The erase copies start flat on
// the base line.
struct TraceShape {
    int firstPoint;
    int lastPoint;
    double firstX;
    double stepX;
    double baseLine;        // display units, normal plot
    double baseLineHidden;  // display units, Hide Controls plot
};

// What differs between the two display windows.
struct DisplayLayoutTable {
    double scaleWidth;       // display units across
    double scaleHeight;      // display units down
    double minOuterWidth;    // twips; also the narrowest proportion kept
    double minOuterHeight;
    double acrossFactor;     // plot enlargement in Hide Controls mode
    double downFactor;
    TraceShape traces;
    bool rebuildAfterRestore;  // the window redraws from scratch after a restore from minimized
    std::span<const ControlPlace> controls;
};

// Steps 1 and 2 of a resize pass: whether the window is minimized (the pass
// ends), or needs another outer size first. A height or width below the
// minimum is corrected and ends the pass (the corrected size raises its own);
// a window narrower than the proportion is widened and the pass goes on.
struct SizeCheck {
    bool minimized = false;
    std::optional<QSizeF> correctedOuterSize;  // twips
    bool correctionEndsPass = false;
};
SizeCheck checkWindowSize(const DisplayLayoutTable& table, WindowState state, QSizeF outerTwips);

// The font size in points for an outer height in twips.
double fontSizeFor(const DisplayLayoutTable& table, double outerHeightTwips);

struct PlacedControl {
    int id;
    QRect units;   // display units (frame options: twips relative to the frame)
    QRect pixels;  // in the parent's pixels; width and height -1 when left alone
    bool visible;  // meaningless for Shown::Unmanaged
    Shown shown;
    bool takesFont;
};

struct TraceTables {
    std::vector<int16_t> pointX;  // display x of each point
    std::vector<int16_t> pixelX;  // pixel x of each point
    int16_t baseLinePixelY = 0;   // every erase-copy entry: the base line in pixels
    double pixelsPerUnitY = 0;    // pixels per display unit down, plot enlargement included
};

// The window as a pass finds it. Client sizes are twips and 32-bit: a display
// maximized on a large screen exceeds what 16 bits hold.
struct LayoutInput {
    int32_t clientWidthTwips;
    int32_t clientHeightTwips;
    double outerHeightTwips;
    bool hideControls;
    int16_t averagerMode;  // 1 = exponential
};

struct DisplayLayout {
    double fontSize = 0;
    std::vector<PlacedControl> controls;
    TraceTables traces;
};

// Steps 4 to 10 of a pass as a pure function.
DisplayLayout layOutDisplay(const DisplayLayoutTable& table, const LayoutInput& input);

// The trace tables alone, for the given client size and scale (the window's
// load fills them while its scale is still the design one).
TraceTables traceTables(const DisplayLayoutTable& table, int32_t clientWidthTwips, int32_t clientHeightTwips,
                        double scaleWidth, double scaleHeight, bool hideControls);

// Puts a layout on a window's widgets. The window binds each control id to
// its widget once; a frame's options are placed inside their frame widget.
class DisplayLayoutApplier {
public:
    void bind(int id, QWidget* widget);
    QWidget* widget(int id) const;

    // A whole pass: every place, every font, every managed visibility.
    void applyPass(const DisplayLayout& layout);
    // The Hide Controls toggle: the plot labels' places and the managed
    // visibility of everything but the kept controls; no font changes.
    void applyToggle(const DisplayLayout& layout);

private:
    void place(const PlacedControl& control);
    static void setVisibleIfChanged(QWidget& widget, bool visible);
    void setFontSize(QWidget& widget, double points);

    std::vector<QWidget*> widgets_;
};

} // namespace displaylayout

#endif
