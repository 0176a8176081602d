/*
 * Keeps an off-screen RGB32 image, sized to the widget's inner area inside an optional sunken
 * border, and draws on it in scale units (mapped to pixels by pixelAt) or in plain pixels. Every
 * drawing call reports the rectangle it touched to imageChanged. That either updates the whole
 * widget or, when only changes are repainted, gathers the rectangles and posts one low-priority
 * UpdateRequest to the top window. The event filter then compares the image with the copy last
 * shown and repaints only the runs that differ. paintEvent draws the border, the image and then
 * overlay items that never enter the image, and keepShown records what was painted. Mouse
 * positions are converted back to scale units for the handlers.
 */
#include "ui/picture.h"

#include "ui/geometry.h"
#include "ui/shift_code.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <qdrawutil.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace ui {

namespace {

// Far beyond any picture, yet safely inside an int: a point at a huge or
// non-finite position is drawn (and cut off) at the edge of this range.
constexpr double kPixelLimit = 1.0e6;

int nearestPixel(double p)
{
    if (!(p > -kPixelLimit)) // also NaN
        p = -kPixelLimit;
    if (p > kPixelLimit)
        p = kPixelLimit;
    return static_cast<int>(std::lround(p));
}

QPen qtPen(const Pen& pen)
{
    QPen qpen(pen.color);
    // Widths below 1 become 1 and widths above 3 become 3. Width 1 is drawn as a cosmetic
    // zero-width pen, so it stays one pixel even under the translate that paintEvent applies.
    const int width = std::clamp(pen.width, 1, 3);
    if (width == 1) {
        qpen.setWidth(0); // cosmetic: one pixel whatever the transform
        qpen.setCosmetic(true);
    } else {
        qpen.setWidth(width);
    }
    // Square caps reach half a pen width past each end point, which is why line() widens its
    // changed rectangle.
    qpen.setCapStyle(Qt::SquareCap);
    if (pen.style == PenStyle::Dotted)
        qpen.setDashPattern({1.0, 1.0});
    return qpen;
}

// Left is 1, right 2, middle 3's bit 4; left and middle held together give 5, and any other button
// adds nothing.
int buttonCode(Qt::MouseButtons buttons)
{
    int code = 0;
    if (buttons & Qt::LeftButton)
        code |= 1;
    if (buttons & Qt::RightButton)
        code |= 2;
    if (buttons & Qt::MiddleButton)
        code |= 4;
    return code;
}

} // namespace

// paintEvent covers every pixel (border and image), so Qt need not erase first. Tracking reports
// moves with no button held (code 0). The 1x1 image is replaced by syncImageSize.
Picture::Picture(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    image_ = QImage(1, 1, QImage::Format_RGB32);
    image_.fill(back_);
}

void Picture::setRepaintsOnlyChanges(bool on)
{
    // Turning it off drops the shown copy and the pending area, so a later turn-on starts without
    // a valid copy and its first comparison repaints the whole pending area.
    onlyChanges_ = on;
    if (!on) {
        shown_ = QImage();
        shownValid_ = false;
        pending_ = QRect();
    }
}

void Picture::setImageDeferredUntilShown(bool on)
{
    deferImage_ = on;
}

QRect Picture::widgetRectOf(const QRect& imageRect) const
{
    // Image pixels become widget pixels by shifting past the border, or by nothing when there is
    // no sunken border.
    return imageRect.translated(innerRect().topLeft());
}

void Picture::imageChanged(const QRect& imageRect)
{
    ++changeCount_;
    if (!onlyChanges_) {
        update();
        return;
    }
    // A null rectangle stands for the whole image, and anything outside the image is cut away.
    const QRect changed = (imageRect.isNull() ? image_.rect() : imageRect).intersected(image_.rect());
    if (changed.isEmpty())
        return;
    pending_ = pending_.united(changed);
    // Everything drawn until the window next paints is compared at once, just
    // before it paints (its update request): a tick that erases and draws again
    // what was there repaints nothing, and one that changed something is
    // painted in the same turn of the event loop as an update() would be.
    QWidget* top = window();
    // Only one request per window is outstanding; further changes before it is handled just grow
    // pending_.
    if (repaintPosted_ && repaintWindow_ == top)
        return;
    // If the picture now sits in a different top window, the filter moves there.
    if (repaintWindow_ != top) {
        if (repaintWindow_)
            repaintWindow_->removeEventFilter(this);
        top->installEventFilter(this);
        repaintWindow_ = top;
    }
    repaintPosted_ = true;
    // At low priority, normal-priority events already waiting are handled first, so their drawing
    // joins the same comparison.
    QCoreApplication::postEvent(top, new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
}

bool Picture::eventFilter(QObject* watched, QEvent* event)
{
    // The event is passed on afterwards, so the window still carries out its own update, now
    // including the regions asked for here.
    if (watched == repaintWindow_ && event->type() == QEvent::UpdateRequest && repaintPosted_)
        repaintChanges();
    return QWidget::eventFilter(watched, event);
}

void Picture::repaintChanges()
{
    // Clearing the flag first lets a change made after this point post a new request.
    repaintPosted_ = false;
    const QRect pending = pending_.intersected(image_.rect());
    pending_ = QRect();
    if (pending.isEmpty() || !isVisible())
        return; // a hidden picture paints all of itself when shown
    // With no shown copy of matching size and format there is nothing to compare against, so the
    // whole pending area is repainted.
    if (!shownValid_ || shown_.size() != image_.size() || shown_.format() != image_.format()) {
        update(widgetRectOf(pending));
        return;
    }
    // Every differing pixel: the runs of each row (runs a few pixels apart
    // joined), a run joined to the one above it when they cover the same
    // pixels. A grid drawn again over traces changes a few scattered pixels,
    // not the plot between them; a new trace changes pixels everywhere along
    // it, and beyond a few dozen runs their bounds are repainted instead.
    constexpr int kJoinedGap = 16;
    // Beyond this many rectangles, their common bounds are repainted instead. Within a row,
    // differing pixels at x=10 and x=20 (gap 10, within kJoinedGap) form one run 10..20, while
    // x=10 and x=30 (gap 20) stay two runs.
    constexpr size_t kMostRuns = 64;
    std::vector<QRect> changed;
    QRect bounds;
    std::vector<QRect> open; // runs still growing downwards
    std::vector<QRect> row;
    // Four bytes for the RGB32 image.
    const qsizetype pixelBytes = image_.depth() / 8;
    const qsizetype spanBytes = pending.width() * pixelBytes;
    const auto differs = [&](const uchar* now, const uchar* was, int x) {
        return std::memcmp(now + x * pixelBytes, was + x * pixelBytes, static_cast<size_t>(pixelBytes)) != 0;
    };
    // The loop runs one row past the bottom with an empty row, so every run still open is closed
    // and recorded.
    for (int y = pending.top(); y <= pending.bottom() + 1; ++y) {
        row.clear();
        if (y <= pending.bottom()) {
            const uchar* now = image_.constScanLine(y) + pending.left() * pixelBytes;
            const uchar* was = shown_.constScanLine(y) + pending.left() * pixelBytes;
            // The whole span is compared at once, and only a row that differs is walked pixel by
            // pixel.
            if (std::memcmp(now, was, static_cast<size_t>(spanBytes)) != 0) {
                for (int x = 0; x < pending.width(); ++x) {
                    if (!differs(now, was, x))
                        continue;
                    const int imageX = pending.left() + x;
                    if (!row.empty() && imageX - row.back().right() <= kJoinedGap)
                        row.back().setRight(imageX);
                    else
                        row.emplace_back(imageX, y, 1, 1);
                }
            }
        }
        // Runs of the row above that go on in this one grow; the others are done.
        std::vector<QRect> stillOpen;
        // A run continues an open run only when both have exactly the same left and right. It
        // takes over that run's top, so the rectangle grows one row taller.
        for (QRect& run : row) {
            const auto same = std::find_if(open.begin(), open.end(), [&](const QRect& above) {
                return above.left() == run.left() && above.right() == run.right();
            });
            if (same != open.end()) {
                run.setTop(same->top());
                // Zero width marks the open run as taken, so the loop below does not record it as
                // finished.
                same->setWidth(0); // taken over
            }
            stillOpen.push_back(run);
        }
        // Open runs that no run of this row continued are finished and join the result.
        for (const QRect& done : open) {
            if (done.width() > 0) {
                changed.push_back(done);
                bounds = bounds.united(done);
            }
        }
        open.swap(stillOpen);
    }
    if (changed.empty())
        return;
    if (changed.size() > kMostRuns) {
        update(widgetRectOf(bounds));
        return;
    }
    QRegion region;
    for (const QRect& run : changed)
        region += run;
    // The region is in image coordinates, so it is shifted into the widget before update.
    update(region.translated(innerRect().topLeft()));
}

void Picture::setBackColor(const QColor& color)
{
    // The colour is only stored; it shows at the next clear() or in new area that syncImageSize
    // adds, and pixels already drawn keep their colour.
    back_ = color;
}

void Picture::clear()
{
    syncImageSize();
    image_.fill(back_);
    imageChanged();
}

void Picture::setSunkenBorder(bool on)
{
    // The border changes the inner size, so the image is resized before the full repaint.
    sunken_ = on;
    syncImageSize();
    update();
}

QSize Picture::innerSize() const
{
    // The border is taken off both sides of each axis, and the result is never smaller than 1x1.
    const int border = sunken_ ? 2 * kSunkenBorderPixels : 0;
    return (size() - QSize(border, border)).expandedTo(QSize(1, 1));
}

QRect Picture::innerRect() const
{
    const int offset = sunken_ ? kSunkenBorderPixels : 0;
    return QRect(QPoint(offset, offset), innerSize());
}

void Picture::setScale(double left, double top, double width, double height)
{
    // A zero width or height would divide by zero in pixelAtF and is ignored, as are non-finite
    // values. Negative sizes flip an axis: setScale(0, 1, 10, -2) puts y=1 at the top edge and
    // y=-1 at the bottom.
    if (width == 0 || height == 0 || !std::isfinite(left) || !std::isfinite(top) || !std::isfinite(width)
        || !std::isfinite(height))
        return;
    userScale_ = true;
    scaleLeft_ = left;
    scaleTop_ = top;
    scaleWidth_ = width;
    scaleHeight_ = height;
}

void Picture::setTwipsScale()
{
    // The width and height now follow the inner size through pixelsToTwips, so units stay twips as
    // the picture resizes. The stored user width and height are left as they were, unused.
    userScale_ = false;
    scaleLeft_ = 0;
    scaleTop_ = 0;
}

double Picture::scaleWidth() const
{
    return userScale_ ? scaleWidth_ : static_cast<double>(pixelsToTwips(innerSize().width()));
}

double Picture::scaleHeight() const
{
    return userScale_ ? scaleHeight_ : static_cast<double>(pixelsToTwips(innerSize().height()));
}

QPointF Picture::pixelAtF(double x, double y) const
{
    const QSize inner = innerSize();
    // With left 0, width 10 and an inner width of 200 pixels, x=2.5 maps to pixel 50.0.
    return QPointF((x - scaleLeft_) * inner.width() / scaleWidth(), (y - scaleTop_) * inner.height() / scaleHeight());
}

QPoint Picture::pixelAt(double x, double y) const
{
    const QPointF p = pixelAtF(x, y);
    return QPoint(nearestPixel(p.x()), nearestPixel(p.y()));
}

QPointF Picture::unitsAt(QPointF imagePixel) const
{
    const QSize inner = innerSize();
    // This is the inverse of pixelAtF, so pixel 50 maps back to 2.5 on the same scale.
    return QPointF(scaleLeft_ + imagePixel.x() * scaleWidth() / inner.width(),
                   scaleTop_ + imagePixel.y() * scaleHeight() / inner.height());
}

QPoint Picture::widgetPointAt(double x, double y) const
{
    return pixelAt(x, y) + innerRect().topLeft();
}

QPointF Picture::unitsAtWidget(QPointF widgetPixel) const
{
    return unitsAt(widgetPixel - QPointF(innerRect().topLeft()));
}

QRect Picture::pixelBox(double x1, double y1, double x2, double y2) const
{
    // Normalising lets the corners be given in any order.
    return QRect(pixelAt(x1, y1), pixelAt(x2, y2)).normalized();
}

void Picture::line(double x1, double y1, double x2, double y2, const Pen& pen)
{
    syncImageSize();
    QPainter painter(&image_);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(qtPen(pen));
    const QPoint from = pixelAt(x1, y1);
    const QPoint to = pixelAt(x2, y2);
    painter.drawLine(from, to);
    painter.end();
    // Wide pens and their square caps reach past the end points.
    const int reach = std::clamp(pen.width, 1, 3) + 1;
    // For a pen of width 3 the rectangle grows by 4 pixels on every side.
    imageChanged(QRect(from, to).normalized().adjusted(-reach, -reach, reach, reach));
}

void Picture::box(double x1, double y1, double x2, double y2, const Pen& border, std::optional<QColor> fill)
{
    syncImageSize();
    const QRect outer = pixelBox(x1, y1, x2, y2);
    const int width = std::clamp(border.width, 1, 3);
    QPainter painter(&image_);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // On a box 10 pixels wide with a border of 3, the fill covers the 4 pixels inside the two
    // 3-pixel bands. A box too small for any inside gets no fill.
    const QRect inside = outer.adjusted(width, width, -width, -width);
    if (fill && inside.isValid())
        painter.fillRect(inside, *fill);
    if (border.style == PenStyle::Solid) {
        // The frame as four bands inside the corners, so that the box covers
        // exactly the pixels from corner to corner.
        painter.fillRect(QRect(outer.left(), outer.top(), outer.width(), std::min(width, outer.height())),
                         border.color);
        // Intersecting with outer keeps the bottom and right bands inside a box thinner than the
        // border width.
        painter.fillRect(QRect(outer.left(), outer.bottom() - width + 1, outer.width(), width).intersected(outer),
                         border.color);
        painter.fillRect(QRect(outer.left(), outer.top(), std::min(width, outer.width()), outer.height()),
                         border.color);
        painter.fillRect(QRect(outer.right() - width + 1, outer.top(), width, outer.height()).intersected(outer),
                         border.color);
    } else {
        // A dotted border is always one pixel wide and is drawn along the corner pixels.
        Pen dotted = border;
        dotted.width = 1;
        painter.setPen(qtPen(dotted));
        painter.drawLine(outer.topLeft(), outer.topRight());
        painter.drawLine(outer.topRight(), outer.bottomRight());
        painter.drawLine(outer.bottomRight(), outer.bottomLeft());
        painter.drawLine(outer.bottomLeft(), outer.topLeft());
    }
    painter.end();
    imageChanged(outer.adjusted(-1, -1, 1, 1));
}

void Picture::ellipse(double x1, double y1, double x2, double y2, const Pen& border, std::optional<QColor> fill)
{
    syncImageSize();
    QPainter painter(&image_);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(qtPen(border));
    painter.setBrush(fill ? QBrush(*fill) : QBrush(Qt::NoBrush));
    const QRect bounds = pixelBox(x1, y1, x2, y2);
    painter.drawEllipse(bounds);
    painter.end();
    const int reach = std::clamp(border.width, 1, 3) + 1;
    imageChanged(bounds.adjusted(-reach, -reach, reach, reach));
}

void Picture::circle(double cx, double cy, double radius, const Pen& border, std::optional<QColor> fill)
{
    // The radius in y units that has the same length on the screen.
    const QSize inner = innerSize();
    // The radius in x units becomes pixels, then y units, so the circle stays round under unequal
    // scales. With width 100 over 200 pixels and height 50 over 200 pixels, radius 10 gives 20
    // pixels, and so ry = 5.
    const double pixels = std::abs(radius * inner.width() / scaleWidth());
    const double ry = pixels * std::abs(scaleHeight()) / inner.height();
    ellipse(cx - std::abs(radius), cy - ry, cx + std::abs(radius), cy + ry, border, fill);
}

void Picture::text(double x, double y, const QString& text, const QColor& color, const QFont& font)
{
    syncImageSize();
    QPainter painter(&image_);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setFont(font);
    painter.setPen(color);
    const QPoint at = pixelAt(x, y);
    QRect bounds;
    // The huge, unclipped rectangle lets the text run out at its natural size, and bounds receives
    // the area actually drawn, which is widened by 2 pixels for the change report.
    painter.drawText(QRect(at, QSize(100000, 100000)), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip,
                     text, &bounds);
    painter.end();
    imageChanged(bounds.adjusted(-2, -2, 2, 2));
}

void Picture::beginPainting(QPainter& painter, const QColor& penColor)
{
    syncImageSize();
    // The painter draws straight into image_. This method reports no change; drawLine below does
    // that itself after painting.
    painter.begin(&image_);
    painter.setRenderHint(QPainter::Antialiasing, false);
    QPen pen(penColor);
    pen.setWidth(0); // cosmetic: one pixel whatever the transform
    pen.setCosmetic(true);
    painter.setPen(pen);
}

void Picture::drawLine(int x1, int y1, int x2, int y2, const QColor& color)
{
    QPainter painter;
    beginPainting(painter, color);
    painter.drawLine(x1, y1, x2, y2);
    painter.end();
    // The coordinates here are image pixels, not scale units.
    imageChanged(QRect(QPoint(x1, y1), QPoint(x2, y2)).normalized().adjusted(-1, -1, 1, 1));
}

void Picture::fillRect(const QRect& rect, const QColor& color)
{
    syncImageSize();
    QPainter painter(&image_);
    painter.fillRect(rect, color);
    painter.end();
    imageChanged(rect);
}

void Picture::setOverlay(const QString& key, const OverlayItem& item)
{
    // An existing key is replaced in place, keeping its drawing order; a new key is appended and
    // so drawn above the others. Overlays repaint the whole widget and bypass the change
    // comparison.
    for (auto& [name, existing] : overlay_) {
        if (name == key) {
            existing = item;
            update();
            return;
        }
    }
    overlay_.emplace_back(key, item);
    update();
}

const OverlayItem* Picture::overlay(const QString& key) const
{
    for (const auto& [name, item] : overlay_)
        if (name == key)
            return &item;
    return nullptr;
}

void Picture::setOverlayVisible(const QString& key, bool visible)
{
    for (auto& [name, item] : overlay_) {
        // update runs only when the visibility really changes.
        if (name == key && item.visible != visible) {
            item.visible = visible;
            update();
        }
    }
}

void Picture::removeOverlay(const QString& key)
{
    // Every entry with the key is removed, and the widget repaints even if none matched.
    std::erase_if(overlay_, [&key](const auto& entry) { return entry.first == key; });
    update();
}

void Picture::clearOverlay()
{
    overlay_.clear();
    update();
}

void Picture::paintOverlay(QPainter& painter) const
{
    // Items are drawn in image pixels; paintEvent has already translated the painter past the
    // border. They are not part of image_, so the change comparison never sees them.
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (const auto& [name, item] : overlay_) {
        if (!item.visible)
            continue;
        painter.setPen(qtPen(item.pen));
        painter.setBrush(item.fill ? QBrush(*item.fill) : QBrush(Qt::NoBrush));
        switch (item.kind) {
        case OverlayItem::Kind::Line: painter.drawLine(pixelAt(item.x1, item.y1), pixelAt(item.x2, item.y2)); break;
        case OverlayItem::Kind::Box: painter.drawRect(pixelBox(item.x1, item.y1, item.x2, item.y2)); break;
        case OverlayItem::Kind::Ellipse: painter.drawEllipse(pixelBox(item.x1, item.y1, item.x2, item.y2)); break;
        }
    }
}

QImage Picture::composedImage()
{
    syncImageSize();
    // The result is a copy of the image with the visible overlays drawn on it, and no border.
    QImage composed = image_.copy();
    QPainter painter(&composed);
    paintOverlay(painter);
    painter.end();
    return composed;
}

void Picture::paintEvent(QPaintEvent* event)
{
    syncImageSize();
    QPainter painter(this);
    if (sunken_)
        qDrawShadePanel(&painter, rect(), palette(), true, kSunkenBorderPixels);
    const QRect inner = innerRect();
    // Clipping to the inner area keeps the image and overlay off the border.
    painter.setClipRect(inner.intersected(event->rect()));
    painter.translate(inner.topLeft());
    painter.drawImage(0, 0, image_);
    paintOverlay(painter);
    if (onlyChanges_)
        keepShown(event->region().intersected(inner).translated(-inner.topLeft()));
}

void Picture::keepShown(const QRegion& painted)
{
    // What the widget now shows of the image, for the next comparison: the
    // painted region exactly (a paint covers its region, not its bounds).
    const QRegion area = painted.intersected(image_.rect());
    // Without a valid copy, only a paint that covers the whole image can start one. The new copy
    // is then filled entirely by the loop below.
    if (!shownValid_ || shown_.size() != image_.size() || shown_.format() != image_.format()) {
        // A copy starts with a paint of the whole image.
        shownValid_ = false;
        if (!(QRegion(image_.rect()) - area).isEmpty())
            return;
        shown_ = QImage(image_.size(), image_.format());
        shownValid_ = true;
    }
    const qsizetype pixelBytes = image_.depth() / 8;
    // Each rectangle of the region is copied row by row, so pixels outside the painted region keep
    // their old shown values.
    for (const QRect& rect : area) {
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            std::memcpy(shown_.scanLine(y) + rect.left() * pixelBytes,
                        image_.constScanLine(y) + rect.left() * pixelBytes,
                        static_cast<size_t>(rect.width() * pixelBytes));
    }
}

void Picture::showEvent(QShowEvent* event)
{
    // The flag is set before syncing, so an image deferred until showing gets its size on the
    // first show.
    everShown_ = true;
    syncImageSize();
    QWidget::showEvent(event);
}

void Picture::resizeEvent(QResizeEvent* event)
{
    syncImageSize();
    QWidget::resizeEvent(event);
}

void Picture::reportMouse(const std::function<void(int, int, double, double)>& handler, int button,
                          QMouseEvent& event)
{
    if (!handler)
        return;
    // The handler gets the button code, the shift code and the position in scale units; with no
    // handler nothing happens.
    const QPointF at = unitsAtWidget(event.position());
    handler(button, shiftCode(event.modifiers()), at.x(), at.y());
}

void Picture::mousePressEvent(QMouseEvent* event)
{
    // Press and release report the one button that changed, while a move reports every button
    // held.
    reportMouse(onMouseDown, buttonCode(event->button()), *event);
}

void Picture::mouseMoveEvent(QMouseEvent* event)
{
    reportMouse(onMouseMove, buttonCode(event->buttons()), *event);
}

void Picture::mouseReleaseEvent(QMouseEvent* event)
{
    reportMouse(onMouseUp, buttonCode(event->button()), *event);
}

void Picture::syncImageSize()
{
    // A hidden window gets no resize events, yet is drawn on: the image follows
    // the inner area's size whenever it is used. What was drawn is kept; new
    // area gets the background colour.
    //
    // A picture whose image waits for its first showing keeps the one pixel it
    // was created with until then, and starts blank.
    if (deferImage_ && !everShown_)
        return;
    const QSize wanted = innerSize();
    if (image_.size() == wanted)
        return;
    // The old drawing is kept at the top-left and new area gets the background. A deferred image
    // that was never sized drops its single pixel instead.
    QImage resized(wanted, QImage::Format_RGB32);
    resized.fill(back_);
    if (!deferImage_ || imageSized_) {
        QPainter painter(&resized);
        painter.drawImage(0, 0, image_);
        painter.end();
    }
    imageSized_ = true;
    image_ = resized;
    ++changeCount_;
}

} // namespace ui
