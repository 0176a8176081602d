// The window side of the live displays' layout engine: what the coefficient
// display and the spectrum analyzer both do with their own window and layout
// table around a pass (its state, its outer size with the frame, the minimum
// and the size correction), and the mapping between the window's display
// units and the pixels of its plot picture, mouse included.
#ifndef PANEL_DISPLAYS_DISPLAY_WINDOW_H
#define PANEL_DISPLAYS_DISPLAY_WINDOW_H

#include "displays/display_layout.h"

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QSizeF>

#include "displays/trace_image_surface.h"
#include "ui/form.h"
#include "ui/picture.h"

#include <cstdint>
#include <memory>
#include <optional>

class QCheckBox;
class QEvent;
class QMoveEvent;
class QResizeEvent;
class QShowEvent;
class QWidget;

namespace velq {
struct Functions;
}

namespace displaylayout {

WindowState windowStateOf(const QWidget& window);

// What the window system's frame adds to the client size: the window's own
// frame once the window system has shown it (none on a bare X server, or when
// maximized without borders); before that (a window about to be shown for the
// first time), the frame of another shown window of the program in its normal
// state, as the window system frames them alike.
QSize frameExtraPixels(const QWidget& window);

QSizeF outerSizeTwips(const QWidget& window);

// The part of the window's screen that windows may take (the desktop's own
// panels left out), outer sizes with the frame.
QRect availableScreenArea(const QWidget& window);
// Tests: the area a screen of another size would offer; nullopt: the real one.
void setAvailableScreenAreaForTests(std::optional<QRect> area);

// The table's minimum outer size as the window's minimum client size.
void setMinimumOuterSize(QWidget& window, const DisplayLayoutTable& table);

// Steps 1 and 2 of a pass for a window in its normal state: the minimum, and
// the size correction the table asks for. True when the correction ends the
// pass. correctedFrom is the window's memory of the size a correction was
// last requested from: a window system that refuses the correction gets the
// window laid out at the size it gave. A correction never makes the window
// larger than the screen's available area: a window as high as a screen
// narrower than the table's proportion keeps the screen's width.
bool correctionEndsPass(QWidget& window, const DisplayLayoutTable& table, QSize& correctedFrom);

// A client length in pixels as twips, in 32 bits.
int32_t pixelsToTwips(int pixels);

// A window's user scale: its client area in twips and the display units across it.
struct UserScale {
    int32_t clientWidthTwips;
    int32_t clientHeightTwips;
    double scaleWidth;
    double scaleHeight;
};

// Display units to pixels of the plot picture.
QPoint unitsToPixels(const UserScale& scale, double x, double y);

// The base of the two live display windows: the black plot picture under the
// controls with its trace surface, the window's user scale, the layout pass
// steps they share with their own table, and the mouse on the plot, which
// moves each window's marker.
class LiveDisplayWindow : public ui::Form {
    Q_OBJECT
public:
    ~LiveDisplayWindow() override;

    // Button state as the window reports it: 1 exactly the left button; X and
    // Y in display units.
    void Form_MouseDown(int button, double x, double y);
    void Form_MouseMove(int button, double x, double y);
    void Form_MouseUp(int button, double x, double y);

    // Controls, under their names.
    ui::Picture* PlotPicture = nullptr;  // the client area, black, under the controls
    QCheckBox* HideControls = nullptr;

    // Window state.
    int16_t RedrawTick = 0;
    int32_t ClientWidthTwips = 0;
    int32_t ClientHeightTwips = 0;

    // The window's user scale: the design client twips until the first
    // layout pass sets the display units.
    double scaleWidth() const { return scaleWidth_; }
    double scaleHeight() const { return scaleHeight_; }

protected:
    LiveDisplayWindow(const char* formName, const DisplayLayoutTable& table, int designClientWidthTwips,
                      int designClientHeightTwips);

    // The black palette and the plot picture, its mouse reported to this window.
    void buildPlotPicture();
    // The first size (the minimum outer size, with no frame known yet), and
    // the controls at their places for the design client area until the
    // first pass lays the window out. The controls are bound by then.
    void placeAtDesignSize();
    // Steps 1 and 2 of a pass: false when it ends there (minimized, or a
    // size correction that raises its own pass).
    bool passGoesOn();
    // The client measured again, the display units set and the layout of the
    // window as it now is; the picture starts blank.
    DisplayLayout layOutClient();
    DisplayLayout layOutNow() const;
    LayoutInput layoutInput() const;
    UserScale userScale() const;
    QPoint toPixels(double x, double y) const;
    // The surface the device-link library draws the traces on, attached and
    // with the picture's image at the picture's present size.
    ui::TraceImageSurface& traceSurface(const velq::Functions& lib);

    // The left button moves the marker to the point under display x.
    virtual void moveMarkerByMouse(int button, double x) = 0;

    void changeEvent(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    const DisplayLayoutTable& table_;
    DisplayLayoutApplier layout_;
    double scaleWidth_;
    double scaleHeight_;

private:
    int designClientWidthTwips_;
    int designClientHeightTwips_;
    std::unique_ptr<ui::TraceImageSurface> surface_;
    // The outer size a correction was last requested from: a window system
    // that refuses the correction gets laid out at the size it gave.
    QSize correctedFrom_;
    // Where the window last stood in the normal state (its client area on the
    // screen): the place and size a restore from maximized goes back to.
    QRect normalPlace_;
    QMargins normalFrame_;
    // The place a restore put the window back at, until it leaves it.
    QRect restoredPlace_;
    bool shownSinceLoad_ = false;

    void rememberNormalPlace();
    // The opening size with the frame the window will have: the table's
    // minimum outer size, which its proportion rule keeps.
    void fitOpeningSizeToFrame();
};

} // namespace displaylayout

#endif
