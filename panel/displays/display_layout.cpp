/*
 * Turns a display window's table and current sizes into control rectangles, a font size and trace
 * lookup tables, then puts them on Qt widgets. checkWindowSize runs first and may ask for another
 * outer size. layOutDisplay calls fontSizeFor and traceTables, then converts each table control
 * from display units to pixels by way of twips. DisplayLayoutApplier keeps a vector of widgets
 * indexed by control id; bind must fill it before applyPass or applyToggle can reach a control,
 * and ids that were never bound are skipped.
 */
#include "displays/display_layout.h"

#include "core/numbers.h"
#include "ui/geometry.h"

#include <QFont>
#include <QLabel>
#include <QWidget>

#include <cmath>

namespace displaylayout {
namespace {

constexpr double kTwipsPerPixel = ui::kTwipsPerPixel;

// Unmanaged falls out of the switch and gives false, but neither applyPass nor applyToggle ever
// sets the visibility of an Unmanaged control.
bool visibleFor(Shown shown, bool hideControls, int16_t averagerMode)
{
    switch (shown) {
    case Shown::Always:
    case Shown::Kept:
        return true;
    case Shown::WithControls:
        return !hideControls;
    case Shown::WithControlsAveraging:
        return !hideControls && averagerMode == 1;
    case Shown::Unmanaged:
        break;
    }
    return false;
}

int roundedInt(double value)
{
    return core::toInt32(value);
}

} // namespace

// The checks run in order and the first one that applies returns. A window too short and also too
// narrow is corrected in height only; its width is corrected on a later pass.
SizeCheck checkWindowSize(const DisplayLayoutTable& table, WindowState state, QSizeF outerTwips)
{
    SizeCheck check;
    if (state == WindowState::Minimized) {
        check.minimized = true;
        return check;
    }
    if (state == WindowState::Maximized)
        return check;
    // For example, with a minimum of 6000 x 4000 twips, a 5000 x 3000 window is corrected to 5000
    // x 4000.
    if (outerTwips.height() < table.minOuterHeight) {
        check.correctedOuterSize = QSizeF(outerTwips.width(), table.minOuterHeight);
        check.correctionEndsPass = true;
        return check;
    }
    if (outerTwips.width() < table.minOuterWidth) {
        check.correctedOuterSize = QSizeF(table.minOuterWidth, outerTwips.height());
        check.correctionEndsPass = true;
        return check;
    }
    // Both ratios as single floats, so that a window exactly at the proportion
    // is not widened by a rounding difference.
    const float narrowest = static_cast<float>(table.minOuterWidth / table.minOuterHeight);
    const float actual = static_cast<float>(outerTwips.width() / outerTwips.height());
    // For example, with a minimum of 6000 x 4000 (ratio 1.5), a 6000 x 5000 window (ratio 1.2) is
    // widened to 7500 x 5000, and correctionEndsPass stays false.
    if (narrowest > actual)
        check.correctedOuterSize =
            QSizeF(outerTwips.height() * table.minOuterWidth / table.minOuterHeight, outerTwips.height());
    return check;
}

double fontSizeFor(const DisplayLayoutTable& table, double outerHeightTwips)
{
    // The thresholds are strict. With scaleHeight 6285, an outer height of 12000 twips gives q of
    // about 1.91, above 1.75, so 15 points; q exactly 2.0 also gives 15.
    const float q = static_cast<float>(outerHeightTwips / table.scaleHeight);
    if (q > 3.0f)
        return 24;
    if (q > 2.0f)
        return 17.25;
    if (q > 1.75f)
        return 15;
    if (q > 1.5f)
        return 12;
    if (q > 1.25f)
        return 9.75;
    return 8.25;
}

TraceTables traceTables(const DisplayLayoutTable& table, int32_t clientWidthTwips, int32_t clientHeightTwips,
                        double scaleWidth, double scaleHeight, bool hideControls)
{
    const TraceShape& shape = table.traces;
    const double across = hideControls ? table.acrossFactor : 1.0;
    const double down = hideControls ? table.downFactor : 1.0;
    TraceTables traces;
    // The vectors hold lastPoint + 1 entries, so index i is point i. Entries below firstPoint stay
    // 0, except entry 0 when firstPoint is 1.
    traces.pointX.assign(static_cast<size_t>(shape.lastPoint) + 1, 0);
    traces.pixelX.assign(static_cast<size_t>(shape.lastPoint) + 1, 0);
    // Client twips per display unit, divided by twips per pixel.
    const double pixelsPerUnitX = clientWidthTwips / (kTwipsPerPixel * scaleWidth);
    for (int i = shape.firstPoint; i <= shape.lastPoint; ++i) {
        // The pixel x comes from the unrounded display x.
        const double x = (shape.firstX + i * shape.stepX) * across;
        traces.pointX[static_cast<size_t>(i)] = core::toInt16(x);
        traces.pixelX[static_cast<size_t>(i)] = core::toInt16(x * pixelsPerUnitX);
    }
    if (shape.firstPoint == 1) {
        traces.pointX[0] = traces.pointX[1];
        traces.pixelX[0] = traces.pixelX[1];
    }
    const double baseLine = hideControls ? shape.baseLineHidden : shape.baseLine;
    // Both products in 64 bits: a tall client overflows 16 and nearly 32.
    const double divisor = core::roundHalfEven(scaleHeight) * core::roundHalfEven(kTwipsPerPixel);
    traces.baseLinePixelY = core::toInt16(static_cast<double>(clientHeightTwips) * baseLine / divisor);
    // Unlike baseLinePixelY, this uses the unrounded factors and includes the down factor.
    traces.pixelsPerUnitY = clientHeightTwips * down / (kTwipsPerPixel * scaleHeight);
    return traces;
}

DisplayLayout layOutDisplay(const DisplayLayoutTable& table, const LayoutInput& input)
{
    DisplayLayout layout;
    layout.fontSize = fontSizeFor(table, input.outerHeightTwips);
    layout.traces = traceTables(table, input.clientWidthTwips, input.clientHeightTwips, table.scaleWidth,
                                table.scaleHeight, input.hideControls);

    // Client twips per display unit in each direction; every control rectangle is scaled by these.
    const double twipsAcross = input.clientWidthTwips / table.scaleWidth;
    const double twipsDown = input.clientHeightTwips / table.scaleHeight;
    const auto pixels = [](double twips) { return roundedInt(twips / kTwipsPerPixel); };

    layout.controls.reserve(table.controls.size());
    for (const ControlPlace& place : table.controls) {
        PlacedControl placed{place.id, {}, {}, false, place.shown, place.takesFont};
        int left = place.left;
        int top = place.top;
        // Only plot labels move, and only in Hide Controls mode. A keepsLeft label keeps its left
        // but still moves down.
        if (place.plotLabel && input.hideControls) {
            if (!place.keepsLeft)
                left = roundedInt(left * table.acrossFactor);
            top = roundedInt(top * table.downFactor);
        }
        // Only the width decides this. A control left alone gets -1 for both width and height in
        // both rectangles, and place() sizes it to its text.
        const bool sized = place.width != kSizeLeftAlone;
        if (place.frame == kNoFrame) {
            placed.units = QRect(left, top, sized ? place.width : -1, sized ? place.height : -1);
            placed.pixels = QRect(pixels(left * twipsAcross), pixels(top * twipsDown),
                                  sized ? pixels(place.width * twipsAcross) : -1,
                                  sized ? pixels(place.height * twipsDown) : -1);
        } else {
            // A frame has no scale of its own: its options take twips.
            const int leftTwips = roundedInt(left * twipsAcross);
            const int topTwips = roundedInt(top * twipsDown);
            const int widthTwips = roundedInt(place.width * twipsAcross);
            const int heightTwips = roundedInt(place.height * twipsDown);
            placed.units = QRect(leftTwips, topTwips, widthTwips, heightTwips);
            placed.pixels = QRect(pixels(leftTwips), pixels(topTwips), pixels(widthTwips), pixels(heightTwips));
        }
        placed.visible = visibleFor(place.shown, input.hideControls, input.averagerMode);
        layout.controls.push_back(placed);
    }
    return layout;
}

// Grows the vector with nulls up to id, so unbound ids in between read as null. Binding an id
// again replaces its widget.
void DisplayLayoutApplier::bind(int id, QWidget* widget)
{
    if (id >= static_cast<int>(widgets_.size()))
        widgets_.resize(static_cast<size_t>(id) + 1, nullptr);
    widgets_[static_cast<size_t>(id)] = widget;
}

QWidget* DisplayLayoutApplier::widget(int id) const
{
    // Ids out of range give null, which the apply methods skip.
    return id >= 0 && id < static_cast<int>(widgets_.size()) ? widgets_[static_cast<size_t>(id)] : nullptr;
}

void DisplayLayoutApplier::applyPass(const DisplayLayout& layout)
{
    for (const PlacedControl& control : layout.controls) {
        QWidget* w = widget(control.id);
        if (w == nullptr)
            continue;
        // The font is set before the control is placed, so a control sized to its text measures
        // itself at the new font.
        if (control.takesFont)
            setFontSize(*w, layout.fontSize);
        place(control);
        if (control.shown != Shown::Unmanaged)
            setVisibleIfChanged(*w, control.visible);
    }
}

void DisplayLayoutApplier::applyToggle(const DisplayLayout& layout)
{
    for (const PlacedControl& control : layout.controls) {
        QWidget* w = widget(control.id);
        // Kept and Unmanaged controls are neither moved nor shown or hidden, and no fonts change.
        if (w == nullptr || control.shown == Shown::Kept || control.shown == Shown::Unmanaged)
            continue;
        place(control);
        setVisibleIfChanged(*w, control.visible);
    }
}

void DisplayLayoutApplier::place(const PlacedControl& control)
{
    // Only called for ids whose widget the caller has already found non-null.
    QWidget* w = widget(control.id);
    const QRect& r = control.pixels;
    if (r.width() < 0) {
        // Sized to its text, at the font it has now.
        w->move(r.topLeft());
        w->adjustSize();
    } else if (w->geometry() != r) {
        w->setGeometry(r);
    }
}

void DisplayLayoutApplier::setVisibleIfChanged(QWidget& widget, bool visible)
{
    // isHidden equal to visible means the widget's state differs from the one wanted.
    if (widget.isHidden() == visible)
        widget.setVisible(visible);
}

void DisplayLayoutApplier::setFontSize(QWidget& widget, double points)
{
    // The font is replaced only when its point size differs.
    if (widget.font().pointSizeF() == points)
        return;
    QFont font = widget.font();
    font.setPointSizeF(points);
    widget.setFont(font);
}

} // namespace displaylayout
