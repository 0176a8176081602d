/*
 * Keeps the page printer's print position, page count and ended state on top of a back end's
 * measures and drawing, and supplies the QPainter back end, which converts twips to device pixels
 * by the device's logical resolution. Text and lines all pass through printTextAt and drawLine, so
 * printText, printEmptyLine and lineTo share one record of where the last item ended. endDocument
 * reaches the device at most once, and the painter back end's destructor calls it, so a document
 * still open is ended when the printer is destroyed.
 */
#include "reports/page_printer.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPen>

#include <algorithm>

namespace reports {

namespace {
constexpr double kTwipsPerInch = 1440.0;
}

void PagePrinter::setFont(const QFont& font)
{
    font_ = font;
}

void PagePrinter::setFontSize(double points)
{
    font_.setPointSizeF(points);
}

double PagePrinter::textHeight(const QString& text) const
{
    // Counts newline characters, so "a\nb" is two line heights and an empty string still one.
    return measureLineHeight(font_) * static_cast<double>(text.count(QLatin1Char('\n')) + 1);
}

double PagePrinter::columnWidth() const
{
    return measureAdvance(font_, QStringLiteral("M"));
}

void PagePrinter::printText(const QString& text, int column, bool lineEnd)
{
    // Example: column 3 with a column width of 120 twips starts at x = 240; a column of 0 or less
    // keeps the current x.
    if (column > 0)
        x_ = (column - 1) * columnWidth();
    printTextAt(text, x_, y_);
    if (lineEnd) {
        x_ = 0;
        y_ += measureLineHeight(font_);
    }
}

void PagePrinter::printEmptyLine()
{
    x_ = 0;
    y_ += measureLineHeight(font_);
}

void PagePrinter::printTextAt(const QString& text, double x, double y)
{
    // Empty text draws nothing but still moves the position to (x, y), with zero advance.
    if (!text.isEmpty())
        drawTextTopLeft(text, x, y, font_);
    x_ = x + measureAdvance(font_, text);
    y_ = y;
}

void PagePrinter::drawLine(QPointF from, QPointF to)
{
    drawLineSegment(from, to, lineStyle_);
    x_ = to.x();
    y_ = to.y();
}

void PagePrinter::lineTo(QPointF to)
{
    drawLine(QPointF(x_, y_), to);
}

bool PagePrinter::newPage()
{
    x_ = 0;
    y_ = 0;
    ++page_;
    return startNextPage();
}

bool PagePrinter::endDocument()
{
    // The flag is set before the device is asked, so a failed end is not retried and later calls
    // report true.
    if (ended_)
        return true;
    ended_ = true;
    return finishDocument();
}

PainterPagePrinter::PainterPagePrinter(QPaintDevice* device)
    : device_(device), painter_(std::make_unique<QPainter>())
{
    painter_->begin(device_);
}

PainterPagePrinter::~PainterPagePrinter()
{
    // After an explicit endDocument this does nothing more.
    endDocument();
}

bool PainterPagePrinter::active() const
{
    return painter_->isActive();
}

double PainterPagePrinter::pageWidth() const
{
    // Example: 4800 pixels at 600 dpi gives 4800 * 1440 / 600 = 11520 twips.
    return device_->width() * kTwipsPerInch / device_->logicalDpiX();
}

double PainterPagePrinter::pageHeight() const
{
    return device_->height() * kTwipsPerInch / device_->logicalDpiY();
}

double PainterPagePrinter::toDeviceX(double twips) const
{
    return twips * device_->logicalDpiX() / kTwipsPerInch;
}

double PainterPagePrinter::toDeviceY(double twips) const
{
    return twips * device_->logicalDpiY() / kTwipsPerInch;
}

double PainterPagePrinter::measureLineHeight(const QFont& font) const
{
    // Measured on the device itself: a printer's resolution changes the
    // font's rounding, and the advance of the lines must match what prints.
    return QFontMetricsF(font, device_).height() * kTwipsPerInch / device_->logicalDpiY();
}

double PainterPagePrinter::measureAdvance(const QFont& font, const QString& text) const
{
    return QFontMetricsF(font, device_).horizontalAdvance(text) * kTwipsPerInch / device_->logicalDpiX();
}

void PainterPagePrinter::drawTextTopLeft(const QString& text, double x, double y, const QFont& font)
{
    if (!painter_->isActive())
        return;
    painter_->setFont(font);
    // drawText places the baseline; the item's top is the print position.
    const double ascent = QFontMetricsF(font, device_).ascent();
    painter_->drawText(QPointF(toDeviceX(x), toDeviceY(y) + ascent), text);
}

void PainterPagePrinter::drawLineSegment(QPointF from, QPointF to, LineStyle style)
{
    if (!painter_->isActive())
        return;
    QPen pen(Qt::black);
    // Width 0 is a cosmetic pen: one device pixel thick on every device.
    pen.setWidth(0);
    if (style == LineStyle::Dotted) {
        // Dots of 1/72 inch whatever the resolution: dots of one device pixel
        // would print as a faint solid line on a printer of 1200 dpi.
        const double dot = std::max(1.0, device_->logicalDpiX() / 72.0);
        pen.setDashPattern({dot, dot});
    }
    painter_->setPen(pen);
    painter_->drawLine(QPointF(toDeviceX(from.x()), toDeviceY(from.y())), QPointF(toDeviceX(to.x()), toDeviceY(to.y())));
}

bool PainterPagePrinter::startNextPage()
{
    if (!painter_->isActive())
        return false;
    // On a device that is not paged no sheet is started and the next page draws over the same
    // surface.
    if (auto* paged = dynamic_cast<QPagedPaintDevice*>(device_))
        return paged->newPage();
    return true;
}

bool PainterPagePrinter::finishDocument()
{
    if (!painter_->isActive())
        return false;
    return painter_->end();
}

QFont reportFont(double points)
{
    // The font list is checked on each call, so every font the report asks for follows the fonts
    // installed at that moment.
    QFont font = QFontDatabase::families().contains(QStringLiteral("Courier New"))
                     ? QFont(QStringLiteral("Courier New"))
                     : QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSizeF(points);
    return font;
}

} // namespace reports
