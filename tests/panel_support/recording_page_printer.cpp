/*
 * Appends one PrintedItem per drawing call, tagged with the page number the base printer reports.
 * The queries only read that record, so a test can print, then inspect texts by page and line,
 * count pages and check that the document ended.
 */
#include "recording_page_printer.h"

#include <QStringList>

QStringList RecordingPagePrinter::textLines(int page) const
{
    QStringList lines;
    for (const PrintedItem& item : items_) {
        if (item.kind != PrintedItem::Kind::Text || item.page != page)
            continue;
        const int line = metrics_.lineHeight > 0 ? static_cast<int>(item.at.y() / metrics_.lineHeight) : 0;
        lines << QStringLiteral("%1:%2").arg(line).arg(item.text);
    }
    return lines;
}

int RecordingPagePrinter::pagesStarted() const
{
    // Starts at 1 because the first page is never begun by startNextPage.
    int pages = 1;
    for (const PrintedItem& item : items_)
        pages += item.kind == PrintedItem::Kind::NewPage ? 1 : 0;
    return pages;
}

bool RecordingPagePrinter::ended() const
{
    // A finish followed by anything else recorded no longer counts as ended.
    return !items_.empty() && items_.back().kind == PrintedItem::Kind::End;
}

void RecordingPagePrinter::drawTextTopLeft(const QString& text, double x, double y, const QFont& font)
{
    items_.push_back({PrintedItem::Kind::Text, pageNumber(), QPointF(x, y), QPointF(), text,
                      reports::LineStyle::Solid, font.pointSizeF()});
}

void RecordingPagePrinter::drawLineSegment(QPointF from, QPointF to, reports::LineStyle style)
{
    items_.push_back({PrintedItem::Kind::Line, pageNumber(), from, to, QString(), style, 0});
}

bool RecordingPagePrinter::startNextPage()
{
    // The new page is recorded even when it reports a refusal, so pagesStarted counts refused
    // pages too.
    items_.push_back({PrintedItem::Kind::NewPage, pageNumber(), QPointF(), QPointF(), QString(),
                      reports::LineStyle::Solid, 0});
    return !failNewPage_;
}

bool RecordingPagePrinter::finishDocument()
{
    items_.push_back({PrintedItem::Kind::End, pageNumber(), QPointF(), QPointF(), QString(),
                      reports::LineStyle::Solid, 0});
    // Finishing never fails here.
    return true;
}
