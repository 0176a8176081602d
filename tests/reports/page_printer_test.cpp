// The page printer's print position, columns, lines and pages, on the
// recording back end (fixed metrics) and on a painter over an image.
#include "reports/page_printer.h"

#include "recording_page_printer.h"

#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QFile>
#include <QImage>
#include <QPrinter>
#include <QTemporaryDir>

namespace {

using reports::LineStyle;
using Kind = PrintedItem::Kind;

TEST(PagePrinter, TextGoesToItsColumnAndALineEndMovesDownOneLine)
{
    // The four numbers read here as line height 240 and column width 120 twips; column 10
    // therefore starts at (10 − 1) × 120 = 1080, and three characters end the item at 1080 + 360 =
    // 1440.
    RecordingPagePrinter printer({240, 120, 11520, 15840});
    printer.printText(QStringLiteral("abc"), 10, false);
    EXPECT_DOUBLE_EQ(printer.currentX(), 9 * 120 + 3 * 120);
    EXPECT_DOUBLE_EQ(printer.currentY(), 0);
    // With column 0 the item starts at x 1440, where "abc" ended; the line end then sets x to 0
    // and adds one 240-twip line to y.
    printer.printText(QStringLiteral("de"), 0, true); // 0 continues where the last item ended
    EXPECT_DOUBLE_EQ(printer.currentX(), 0);
    EXPECT_DOUBLE_EQ(printer.currentY(), 240);
    // An empty line adds another 240, so "f" in column 1 lands at (0, 480), and its own line end
    // leaves y at 720.
    printer.printEmptyLine();
    printer.printText(QStringLiteral("f"), 1, true);

    ASSERT_EQ(printer.items().size(), 3U);
    EXPECT_EQ(printer.items()[0].at, QPointF(1080, 0));
    EXPECT_EQ(printer.items()[1].at, QPointF(1440, 0));
    EXPECT_EQ(printer.items()[2].at, QPointF(0, 480));
    EXPECT_DOUBLE_EQ(printer.currentY(), 720);
    // The number before each colon matches the item's y divided by the 240-twip line height: 0, 0
    // and 480 / 240 = 2.
    EXPECT_EQ(printer.textLines(1), (QStringList{"0:abc", "0:de", "2:f"}));
}

TEST(PagePrinter, MeasuresCountLinesOfTheText)
{
    RecordingPagePrinter printer({200, 100, 11520, 15840});
    EXPECT_DOUBLE_EQ(printer.textHeight(QStringLiteral("A")), 200);
    // Height is the count of text lines times the 200-twip line height, so the two lines of "A\nB"
    // give 400.
    EXPECT_DOUBLE_EQ(printer.textHeight(QStringLiteral("A\nB")), 400);
    EXPECT_DOUBLE_EQ(printer.columnWidth(), 100);
}

TEST(PagePrinter, LinesKeepTheirStyleAndLineToStartsAtThePrintPosition)
{
    RecordingPagePrinter printer;
    printer.drawLine(QPointF(100, 200), QPointF(300, 200));
    printer.setLineStyle(LineStyle::Dotted);
    // The first line ended at (300, 200), so lineTo starts there, takes the newly set style, and
    // moves the print position to its end point.
    printer.lineTo(QPointF(300, 900));
    EXPECT_EQ(printer.currentX(), 300);
    EXPECT_EQ(printer.currentY(), 900);

    ASSERT_EQ(printer.items().size(), 2U);
    // Setting the style after a line leaves that line's recorded style unchanged.
    EXPECT_EQ(printer.items()[0].style, LineStyle::Solid);
    EXPECT_EQ(printer.items()[1].kind, Kind::Line);
    EXPECT_EQ(printer.items()[1].at, QPointF(300, 200));
    EXPECT_EQ(printer.items()[1].to, QPointF(300, 900));
    EXPECT_EQ(printer.items()[1].style, LineStyle::Dotted);
}

TEST(PagePrinter, NewPageCountsAndGoesBackToTheTopAndTheDocumentEndsOnce)
{
    RecordingPagePrinter printer;
    printer.printText(QStringLiteral("one"), 5, true);
    EXPECT_EQ(printer.pageNumber(), 1);
    // A new page raises the page number and puts the print position back at (0, 0).
    EXPECT_TRUE(printer.newPage());
    EXPECT_EQ(printer.pageNumber(), 2);
    EXPECT_EQ(printer.currentX(), 0);
    EXPECT_EQ(printer.currentY(), 0);
    printer.printText(QStringLiteral("two"), 1, true);
    EXPECT_TRUE(printer.endDocument());
    // A second end still succeeds, but only one End item is recorded, as the count below checks.
    EXPECT_TRUE(printer.endDocument());

    EXPECT_EQ(printer.textLines(1), QStringList{"0:one"});
    EXPECT_EQ(printer.textLines(2), QStringList{"0:two"});
    EXPECT_EQ(printer.pagesStarted(), 2);
    EXPECT_EQ(std::count_if(printer.items().begin(), printer.items().end(),
                            [](const PrintedItem& item) { return item.kind == Kind::End; }),
              1);

    // The recording printer can be made to refuse a page, so newPage reports false.
    printer.failNewPage(true);
    EXPECT_FALSE(printer.newPage());
}

TEST(PagePrinter, FontSizeChangesKeepTheFamily)
{
    RecordingPagePrinter printer;
    printer.setFont(reports::reportFont(12));
    const QString family = printer.font().family();
    printer.setFontSize(9);
    printer.printText(QStringLiteral("x"), 1, false);
    EXPECT_EQ(printer.font().family(), family);
    // The point size is taken from the font in use when the text is printed.
    EXPECT_DOUBLE_EQ(printer.items()[0].pointSize, 9);
}

TEST(PagePrinter, ReportFontIsFixedPitch)
{
    const QFont font = reports::reportFont(9);
    const QFontMetricsF metrics(font);
    // In a fixed-pitch font a narrow and a wide letter advance by the same width.
    EXPECT_DOUBLE_EQ(metrics.horizontalAdvance(QStringLiteral("i")), metrics.horizontalAdvance(QStringLiteral("W")));
    EXPECT_DOUBLE_EQ(font.pointSizeF(), 9);
}

// An image at 144 dots per inch: ten twips to a pixel.
QImage pageImage()
{
    QImage image(800, 1000, QImage::Format_RGB32);
    image.fill(Qt::white);
    // 144 dots per inch over 0.0254 metres per inch is about 5669 dots per metre.
    image.setDotsPerMeterX(5669);
    image.setDotsPerMeterY(5669);
    return image;
}

QRect inkBounds(const QImage& image)
{
    // Any pixel whose grey value is below 128 counts as ink; with no such pixel the union stays an
    // empty rectangle, which is invalid.
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

TEST(PainterPagePrinter, ConvertsTwipsOnEveryCallAndMeasuresOnTheDevice)
{
    QImage image = pageImage();
    {
        reports::PainterPagePrinter printer(&image);
        ASSERT_TRUE(printer.active());
        // 800 by 1000 pixels at ten twips each give 8000 by 10000 twips.
        EXPECT_DOUBLE_EQ(printer.pageWidth(), 8000);
        EXPECT_DOUBLE_EQ(printer.pageHeight(), 10000);
        printer.drawLine(QPointF(1000, 2000), QPointF(3000, 2000));
        EXPECT_TRUE(printer.endDocument());
    }
    const QRect line = inkBounds(image);
    // y 2000 twips becomes pixel row 200; x 1000 to 3000 becomes 100 to 300, allowing one pixel
    // for the ends of the pen.
    EXPECT_EQ(line.top(), 200);
    EXPECT_EQ(line.bottom(), 200);
    EXPECT_NEAR(line.left(), 100, 1);
    EXPECT_NEAR(line.right(), 300, 1);

    QImage text = pageImage();
    reports::PainterPagePrinter printer(&text);
    printer.setFont(reports::reportFont(9));
    const QFontMetricsF metrics(printer.font(), &text);
    // Metrics taken on the image are in pixels, so times ten they are twips.
    EXPECT_NEAR(printer.textHeight(QStringLiteral("A")), metrics.height() * 10, 1e-9);
    EXPECT_NEAR(printer.columnWidth(), metrics.horizontalAdvance(QLatin1Char('M')) * 10, 1e-9);

    // 3000 twips is pixel row 300, the top of the printed line.
    printer.setCurrentY(3000);
    printer.printText(QStringLiteral("HHHH"), 10, true);
    EXPECT_NEAR(printer.currentY(), 3000 + metrics.height() * 10, 1e-9);
    printer.endDocument();
    // The item's top-left corner is the print position: the capitals' ink
    // starts within the line, below its top, at the tenth column.
    const QRect ink = inkBounds(text);
    ASSERT_TRUE(ink.isValid());
    const double columnPixels = metrics.horizontalAdvance(QLatin1Char('M'));
    // Column 10 starts after nine column widths; half a column allows for the space to the left of
    // the H.
    EXPECT_NEAR(ink.left(), 9 * columnPixels, columnPixels / 2);
    EXPECT_GE(ink.top(), 300);
    EXPECT_LE(ink.top(), 300 + metrics.ascent());
    EXPECT_LE(ink.bottom(), 300 + metrics.height());
}

TEST(PainterPagePrinter, DottedLinesLeaveGaps)
{
    QImage image = pageImage();
    {
        reports::PainterPagePrinter printer(&image);
        printer.setLineStyle(LineStyle::Dotted);
        printer.drawLine(QPointF(0, 1000), QPointF(5000, 1000));
    }
    // The 0 to 5000 twip line covers pixels 0 to 499 of row 100; between 100 and 400 inked pixels
    // means it has gaps but is not mostly blank.
    int inked = 0;
    for (int x = 0; x < 500; ++x)
        inked += qGray(image.pixel(x, 100)) < 128 ? 1 : 0;
    EXPECT_GT(inked, 100);
    EXPECT_LT(inked, 400);
}

TEST(PainterPagePrinter, PrintsPagesOfAPdfFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("REPORT.PDF"));
    // HighResolution makes the printer report the device's full resolution; the page size in twips
    // is expected to be the same either way.
    QPrinter pdf(QPrinter::HighResolution);
    pdf.setOutputFormat(QPrinter::PdfFormat);
    pdf.setOutputFileName(path);
    {
        reports::PainterPagePrinter printer(&pdf);
        ASSERT_TRUE(printer.active());
        printer.setFont(reports::reportFont(9));
        // A letter or A4 page less its margins: several inches of twips.
        EXPECT_GT(printer.pageHeight(), 12000);
        EXPECT_LT(printer.pageHeight(), 17000);
        printer.printText(QStringLiteral("first page"), 10, true);
        ASSERT_TRUE(printer.newPage());
        printer.printText(QStringLiteral("second page"), 10, true);
        EXPECT_EQ(printer.pageNumber(), 2);
        EXPECT_TRUE(printer.endDocument());
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    // A PDF page tree with "/Count 2" holds two pages, one for each page printed.
    EXPECT_TRUE(bytes.contains("/Count 2"));
}

} // namespace
