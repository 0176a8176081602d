// A page printer that records what it is asked to print, with fixed metrics:
// every line is lineHeight twips high, every character columnWidth twips wide,
// whatever the font. Tests read the record to see what went on which page and
// where; a line height of 0 stands for a device that cannot be measured.
#ifndef TESTS_PANEL_SUPPORT_RECORDING_PAGE_PRINTER_H
#define TESTS_PANEL_SUPPORT_RECORDING_PAGE_PRINTER_H

#include "reports/page_printer.h"

#include <QString>

#include <vector>

struct PrintedItem {
    enum class Kind { Text, Line, NewPage, End };
    Kind kind;
    int page;
    QPointF at;        // text: top-left corner; line: start
    QPointF to;        // line: end
    QString text;      // text only
    reports::LineStyle style = reports::LineStyle::Solid;
    double pointSize = 0; // text: the font size it was printed in
};

struct PrinterMetrics {
    double lineHeight = 240;
    double columnWidth = 120;
    double pageWidth = 11520;
    double pageHeight = 15840;
};

class RecordingPagePrinter : public reports::PagePrinter {
public:
    explicit RecordingPagePrinter(PrinterMetrics metrics = {}) : metrics_(metrics) {}

    double pageWidth() const override { return metrics_.pageWidth; }
    double pageHeight() const override { return metrics_.pageHeight; }

    const std::vector<PrintedItem>& items() const { return items_; }
    // The texts printed on page (from 1), in order, each with its line
    // number on the page (top / line height, from 0) ahead of it as "n:".
    QStringList textLines(int page) const;
    // The number of pages started (1 + new pages).
    int pagesStarted() const;
    bool ended() const;

    // Makes every following new page report a refusal.
    void failNewPage(bool fail) { failNewPage_ = fail; }

protected:
    double measureLineHeight(const QFont&) const override { return metrics_.lineHeight; }
    double measureAdvance(const QFont&, const QString& text) const override
    {
        return metrics_.columnWidth * static_cast<double>(text.size());
    }
    void drawTextTopLeft(const QString& text, double x, double y, const QFont& font) override;
    void drawLineSegment(QPointF from, QPointF to, reports::LineStyle style) override;
    bool startNextPage() override;
    bool finishDocument() override;

private:
    PrinterMetrics metrics_;
    std::vector<PrintedItem> items_;
    bool failNewPage_ = false;
};

#endif
