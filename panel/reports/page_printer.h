// The page printer the report and the graph printouts draw on.
//
// Everything is in twips (1/1440 inch) from the origin of the printable area.
// The printer keeps its own print position and page counter: text is placed by
// its top-left corner at the print position, character columns come from the
// advance of the fixed-pitch font (column 1 is the left edge), and a printed
// line moves the print position down by the measured height of one line. A
// back end supplies only the drawing and the measures; the bookkeeping is the
// same for every back end, so a recording back end shows exactly where a real
// printer would have put each item.
#ifndef PANEL_REPORTS_PAGE_PRINTER_H
#define PANEL_REPORTS_PAGE_PRINTER_H

#include <QFont>
#include <QPointF>
#include <QString>

#include <memory>

class QPaintDevice;
class QPainter;

namespace reports {

enum class LineStyle { Solid, Dotted };

class PagePrinter {
public:
    virtual ~PagePrinter() = default;
    PagePrinter(const PagePrinter&) = delete;
    PagePrinter& operator=(const PagePrinter&) = delete;

    // The font of the text that follows; the size in points.
    void setFont(const QFont& font);
    void setFontSize(double points);
    const QFont& font() const { return font_; }

    // Measures of the current font, in twips: the printed height of text (one
    // line height per line of it) and the advance of one character column.
    double textHeight(const QString& text) const;
    double columnWidth() const;
    // The printable area, in twips.
    virtual double pageWidth() const = 0;
    virtual double pageHeight() const = 0;

    // The print position, in twips.
    double currentX() const { return x_; }
    double currentY() const { return y_; }
    void setCurrentX(double x) { x_ = x; }
    void setCurrentY(double y) { y_ = y; }

    // Prints text starting at the character column (1 = left edge; 0 keeps the
    // current x). With a line end the position goes to the left edge of the
    // next line; without, it stays after the text on the same line.
    void printText(const QString& text, int column, bool lineEnd);
    // An empty line: the position goes down one line height, to the left edge.
    void printEmptyLine();
    // Draws text with its top-left corner at (x, y), leaving the print
    // position after it on the same line.
    void printTextAt(const QString& text, double x, double y);

    void setLineStyle(LineStyle style) { lineStyle_ = style; }
    LineStyle lineStyle() const { return lineStyle_; }
    // A line between two points; the print position moves to its end.
    void drawLine(QPointF from, QPointF to);
    // A line from the print position to a point, which becomes the position.
    void lineTo(QPointF to);

    // Ends the page and starts the next: the position goes to the top-left
    // corner and the page number goes up by one. False when the device refused.
    bool newPage();
    // The number of the page being printed, from 1.
    int pageNumber() const { return page_; }
    // Ends the document (the printer prints it); false when the device failed.
    bool endDocument();

protected:
    PagePrinter() = default;

    // Back end: the height of one line and the advance of one character of
    // font in twips (0 when they cannot be measured).
    virtual double measureLineHeight(const QFont& font) const = 0;
    virtual double measureAdvance(const QFont& font, const QString& text) const = 0;
    virtual void drawTextTopLeft(const QString& text, double x, double y, const QFont& font) = 0;
    virtual void drawLineSegment(QPointF from, QPointF to, LineStyle style) = 0;
    virtual bool startNextPage() = 0;
    virtual bool finishDocument() = 0;

private:
    QFont font_;
    double x_ = 0;
    double y_ = 0;
    int page_ = 1;
    LineStyle lineStyle_ = LineStyle::Solid;
    bool ended_ = false;
};

// The page printer on a QPainter: on a QPrinter (or any paged device) each
// new page is a sheet of its own; on another paint device (an image) the
// pages are counted but drawn over the same surface. Twips are converted to
// device pixels on every call rather than by a world transform, which would
// scale the font with the drawing.
class PainterPagePrinter : public PagePrinter {
public:
    // Begins painting on device, which must outlive the printer. active()
    // tells whether the painter could begin (a printer without output fails).
    explicit PainterPagePrinter(QPaintDevice* device);
    ~PainterPagePrinter() override;

    bool active() const;
    double pageWidth() const override;
    double pageHeight() const override;

protected:
    double measureLineHeight(const QFont& font) const override;
    double measureAdvance(const QFont& font, const QString& text) const override;
    void drawTextTopLeft(const QString& text, double x, double y, const QFont& font) override;
    void drawLineSegment(QPointF from, QPointF to, LineStyle style) override;
    bool startNextPage() override;
    bool finishDocument() override;

private:
    double toDeviceX(double twips) const;
    double toDeviceY(double twips) const;

    QPaintDevice* device_;
    std::unique_ptr<QPainter> painter_;
};

// The font the report prints in: "Courier New" when the font database has
// it, else the system's fixed-pitch font (a proportional first font would
// break every column), at points.
QFont reportFont(double points);

} // namespace reports

#endif
