// A picture that keeps what was drawn on it: a retained image the handlers
// paint on, shown by the widget. Lines are drawn without antialiasing, because
// traces and meters are erased by drawing them again in the background colour,
// which only works when every pixel a line set is set again the same way.
//
// The picture is also a canvas with a user scale:
//  - the image covers the picture's inner area: the whole widget, or inside a
//    sunken border of 2 pixels (30 twips) on each side when one is set;
//  - drawing coordinates are units of the scale over that inner area: twips
//    from the inner top left corner (the default, following the picture's
//    size), or a fixed scale set by setScale (0..6000 across, 0..180 down...);
//  - one mapping, pixelAt/unitsAt, turns units into image pixels and back,
//    and the mouse callbacks report positions through it, so a click lands on
//    the units a line was drawn at;
//  - lines with pens 1 to 3 pixels wide, solid or dotted; boxes with a border
//    and an optional fill; filled circles and ellipses; text;
//  - an overlay layer: named items (a cursor line, a marker) painted over the
//    retained image whenever the widget paints, never drawn into the image,
//    so moving or hiding one leaves the image as it was.
// Everything works while the picture is hidden: the image follows the widget's
// size whenever it is used.
//
// Two choices for pictures that a timer redraws (the live displays, meters):
//  - repainting only what changed: drawing then repaints nothing at once;
//    when its window next paints (the same turn of the event loop in which an
//    update() would have painted), the picture repaints the pixels that
//    differ from what it last showed (their runs, or their bounds when they
//    are many), and nothing when none differs (most ticks draw what is
//    already there);
//  - no image until first shown: for a picture of a window loaded hidden
//    whose first showing starts the picture blank anyway.
#ifndef PANEL_UI_PICTURE_H
#define PANEL_UI_PICTURE_H

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QPointF>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QPainter;

namespace ui {

enum class PenStyle { Solid, Dotted };

// A pen of the canvas: colour, width in pixels (1 to 3), solid or dotted.
struct Pen {
    QColor color{Qt::black};
    int width = 1;
    PenStyle style = PenStyle::Solid;
};

// One item of the overlay layer, in units of the picture's scale.
struct OverlayItem {
    enum class Kind { Line, Box, Ellipse };
    Kind kind = Kind::Line;
    // A line from (x1, y1) to (x2, y2); a box or the ellipse inside the box
    // with corners (x1, y1) and (x2, y2).
    double x1 = 0;
    double y1 = 0;
    double x2 = 0;
    double y2 = 0;
    Pen pen;
    std::optional<QColor> fill;
    bool visible = true;
};

class Picture : public QWidget {
    Q_OBJECT
public:
    explicit Picture(QWidget* parent = nullptr);

    // The retained image of the inner area (without the overlay).
    QImage& image()
    {
        syncImageSize();
        return image_;
    }
    const QImage& image() const { return image_; }
    // The image with the overlay painted over it, as the picture shows it.
    QImage composedImage();

    // Repaint only the pixels that differ from what the picture last showed,
    // compared once before its window paints (off when created). The picture
    // keeps a copy of what it showed for this.
    void setRepaintsOnlyChanges(bool on);
    // No image (nothing drawn is kept) until the picture is first shown; it
    // then starts with the background colour at its size (off when created).
    void setImageDeferredUntilShown(bool on);
    // After painting on image() directly: the image changed within that
    // rectangle of image pixels (anywhere when none is given).
    void imageChanged(const QRect& imageRect = QRect());
    // Counts the changes of the image (drawing reported, clearing, a new
    // size): a caller that finds the count it saw after its own last drawing
    // knows that the image is as that drawing left it.
    quint64 changeCount() const { return changeCount_; }

    void setBackColor(const QColor& color);
    QColor backColor() const { return back_; }
    // Fills the whole image with the background colour.
    void clear();

    // A sunken border of 2 pixels (30 twips) on each side; the image and the
    // scale cover what lies inside it. Off when created.
    void setSunkenBorder(bool on);
    bool sunkenBorder() const { return sunken_; }
    static constexpr int kSunkenBorderPixels = 2;
    // The inner area in widget pixels.
    QRect innerRect() const;

    // A fixed scale: (left, top) is the inner top left corner, and width and
    // height units span the inner area (either may be negative, so y may run
    // upwards). Width and height 0 are refused (the scale stays as it was).
    void setScale(double left, double top, double width, double height);
    // Back to twips from the inner top left corner, following the size.
    void setTwipsScale();
    double scaleLeft() const { return scaleLeft_; }
    double scaleTop() const { return scaleTop_; }
    double scaleWidth() const;
    double scaleHeight() const;

    // The mapping. pixelAt gives the image pixel nearest to a point in units
    // (halves away from zero); unitsAt gives the units of an image pixel, so
    // pixelAt(unitsAt(p)) is p again; widgetPointAt and
    // unitsAtWidget do the same for widget pixels (the mouse), the border
    // taken into account.
    QPoint pixelAt(double x, double y) const;
    QPointF unitsAt(QPointF imagePixel) const;
    QPoint widgetPointAt(double x, double y) const;
    QPointF unitsAtWidget(QPointF widgetPixel) const;

    // Drawing on the retained image, in units.
    // A line, both end points included.
    void line(double x1, double y1, double x2, double y2, const Pen& pen);
    // A box with corners (x1, y1) and (x2, y2), both included: its border
    // `border.width` pixels wide inside those corners, its inside filled
    // when a fill is given (otherwise left as it was).
    void box(double x1, double y1, double x2, double y2, const Pen& border,
             std::optional<QColor> fill = std::nullopt);
    // The ellipse inside the box with those corners.
    void ellipse(double x1, double y1, double x2, double y2, const Pen& border,
                 std::optional<QColor> fill = std::nullopt);
    // A circle around (cx, cy) whose radius is given in x units (round on
    // the screen whatever the two scales).
    void circle(double cx, double cy, double radius, const Pen& border, std::optional<QColor> fill = std::nullopt);
    // Text with its top left corner at (x, y).
    void text(double x, double y, const QString& text, const QColor& color, const QFont& font);

    // Drawing in image pixels (the live traces, which work in pixels).
    // A line from (x1, y1) to (x2, y2), end point included, one pixel wide.
    void drawLine(int x1, int y1, int x2, int y2, const QColor& color);
    void fillRect(const QRect& rect, const QColor& color);
    // Begins painting on the retained image with a one-pixel pen and no
    // antialiasing; the caller ends the painter and calls imageChanged().
    void beginPainting(QPainter& painter, const QColor& penColor);

    // The overlay layer. Setting an item by a key that exists replaces it
    // (keeping its place in the painting order); items paint in the order
    // their keys were first set.
    void setOverlay(const QString& key, const OverlayItem& item);
    // The item of that key, or nullptr.
    const OverlayItem* overlay(const QString& key) const;
    void setOverlayVisible(const QString& key, bool visible);
    void removeOverlay(const QString& key);
    void clearOverlay();

    // Mouse events on the inner area in units of the scale: button 1 left,
    // 2 right, 4 middle (the button that changed; for moves, the buttons
    // held), shift 1 Shift, 2 Ctrl, 4 Alt. Moves are reported also with no
    // button held.
    std::function<void(int button, int shift, double x, double y)> onMouseDown;
    std::function<void(int button, int shift, double x, double y)> onMouseMove;
    std::function<void(int button, int shift, double x, double y)> onMouseUp;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void syncImageSize();
    // Repaints what differs from the shown copy within the pending rectangle.
    void repaintChanges();
    // An image rectangle as widget pixels.
    QRect widgetRectOf(const QRect& imageRect) const;
    // Copies what a paint showed of the image into the shown copy.
    void keepShown(const QRegion& painted);
    QSize innerSize() const;
    QPointF pixelAtF(double x, double y) const;
    QRect pixelBox(double x1, double y1, double x2, double y2) const;
    void paintOverlay(QPainter& painter) const;
    void reportMouse(const std::function<void(int, int, double, double)>& handler, int button, QMouseEvent& event);

    QImage image_;
    QColor back_{Qt::white};
    bool sunken_ = false;
    bool userScale_ = false;
    double scaleLeft_ = 0;
    double scaleTop_ = 0;
    double scaleWidth_ = 0;
    double scaleHeight_ = 0;
    std::vector<std::pair<QString, OverlayItem>> overlay_;
    quint64 changeCount_ = 0;
    // Repainting only changes: what the widget last showed of the image (valid
    // once a paint covered all of it at the image's size), and the image
    // rectangle drawn on since the last repaint.
    bool onlyChanges_ = false;
    QImage shown_;
    bool shownValid_ = false;
    QRect pending_;
    // The window asked to paint, whose update request the comparison precedes.
    QPointer<QWidget> repaintWindow_;
    bool repaintPosted_ = false;
    // No image until first shown.
    bool deferImage_ = false;
    bool everShown_ = false;
    bool imageSized_ = false;
};

} // namespace ui

#endif
