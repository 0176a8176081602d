// The picture as a canvas: its scale and the one mapping that drawing and the
// mouse share, pens, boxes, circles, and the overlay that never enters the
// retained image.
#include <gtest/gtest.h>

#include <QTest>

#include <vector>

#include "ui/geometry.h"
#include "ui/picture.h"

namespace {

const QColor kBack(64, 64, 64);
const QColor kRed(255, 0, 0);
const QColor kCyan(0, 255, 255);

// A picture the size of a parametric bargraph: 255 x 2775 twips with a
// sunken border, so its inner area is 13 x 181 pixels.
struct Canvas : ::testing::Test {
    ui::Picture picture;
    void SetUp() override
    {
        picture.setGeometry(ui::twipsRect(0, 0, 255, 2775));
        picture.setBackColor(kBack);
        picture.setSunkenBorder(true);
        picture.clear();
    }
    QColor at(int x, int y) { return picture.image().pixelColor(x, y); }
};

TEST_F(Canvas, ScaleCoversTheInnerAreaInTwipsOrFixedUnits)
{
    EXPECT_EQ(picture.image().size(), QSize(13, 181));
    EXPECT_EQ(picture.innerRect(), QRect(2, 2, 13, 181));
    EXPECT_EQ(picture.scaleWidth(), 195);
    EXPECT_EQ(picture.scaleHeight(), 2715);

    struct Case {
        double left, top, width, height; // 0 width: twips
        double x, y;
        QPoint pixel;
    };
    const std::vector<Case> cases = {
        {0, 0, 0, 0, 0, 0, {0, 0}},
        {0, 0, 0, 0, 194, 2714, {13, 181}},   // 12.93 and 180.93 round up
        {0, 0, 0, 0, 41, 7, {3, 0}},          // 2.73 and 0.47
        {0, 0, 0, 0, 22.5, 37.5, {2, 3}},     // halves away from zero
        {0, 0, 13000, 181, 6500, 90, {7, 90}},
        {0, 180, 13, -181, 0, 0, {0, 180}},   // y running upwards
        {-100, 0, 26, 181, -87, 10, {7, 10}},    // 6.5 away from zero
        {0, 0, 0, 0, 1e300, -1e300, {1000000, -1000000}}, // held far away, never wrapped
    };
    for (const Case& c : cases) {
        if (c.width == 0)
            picture.setTwipsScale();
        else
            picture.setScale(c.left, c.top, c.width, c.height);
        EXPECT_EQ(picture.pixelAt(c.x, c.y), c.pixel) << c.x << "," << c.y << " in " << c.width;
    }

    // A scale without extent is refused.
    picture.setScale(0, 0, 100, 100);
    picture.setScale(0, 0, 0, 50);
    EXPECT_EQ(picture.scaleWidth(), 100);
}

TEST_F(Canvas, DrawingAndTheMouseShareOneMapping)
{
    picture.setScale(0, 0, 6000, 6000);
    picture.resize(ui::twipsToPixels(5250), ui::twipsToPixels(5250)); // inner 346 x 346
    std::vector<QPointF> downs;
    picture.onMouseDown = [&downs](int button, int shift, double x, double y) {
        EXPECT_EQ(button, 1);
        EXPECT_EQ(shift, 1);
        downs.emplace_back(x, y);
    };
    picture.show();
    // Every image pixel maps to units that map back to it.
    for (int p : {0, 1, 100, 173, 345}) {
        const QPointF units = picture.unitsAt(QPointF(p, 345 - p));
        EXPECT_EQ(picture.pixelAt(units.x(), units.y()), QPoint(p, 345 - p)) << p;
    }
    // A click at the widget point of a unit position reports units within
    // half a pixel of it, and a line drawn there lies under the click.
    picture.line(3000, 0, 3000, 6000, {kRed, 1});
    const QPoint click = picture.widgetPointAt(3000, 1500);
    EXPECT_EQ(picture.image().pixelColor(click - picture.innerRect().topLeft()), kRed);
    QTest::mouseClick(&picture, Qt::LeftButton, Qt::ShiftModifier, click);
    ASSERT_EQ(downs.size(), 1u);
    const double halfPixel = 6000.0 / 346 / 2 + 1e-9;
    EXPECT_NEAR(downs[0].x(), 3000, halfPixel);
    EXPECT_NEAR(downs[0].y(), 1500, halfPixel);
}

TEST_F(Canvas, PensAreOneToThreePixelsWideAndDottedLinesSkipPixels)
{
    picture.setScale(0, 0, 13, 181);
    for (int width : {1, 2, 3}) {
        picture.clear();
        picture.line(0, 90, 12, 90, {kRed, width});
        int lit = 0;
        for (int y = 85; y <= 95; ++y)
            lit += at(6, y) == kRed ? 1 : 0;
        EXPECT_EQ(lit, width) << "pen " << width;
    }
    picture.clear();
    picture.line(0, 50, 0, 150, {kRed, 1, ui::PenStyle::Dotted});
    int lit = 0;
    for (int y = 50; y <= 150; ++y)
        lit += at(0, y) == kRed ? 1 : 0;
    EXPECT_GT(lit, 40);
    EXPECT_LT(lit, 60);
    for (int y = 50; y < 150; ++y)
        EXPECT_FALSE(at(0, y) == kRed && at(0, y + 1) == kRed) << y;
}

TEST_F(Canvas, BoxesCoverCornerToCornerWithBorderAndFill)
{
    // A cell of the meters: 255 x 82 twips from y 82, wider than the picture.
    picture.box(0, 82, 255, 164, {kBack, 1}, kCyan);
    EXPECT_EQ(at(6, 8), kCyan);
    EXPECT_EQ(at(6, 5), kBack);  // border row at 82 twips = 5.47 -> 5
    EXPECT_EQ(at(6, 11), kBack); // and at 164 = 10.9 -> 11
    EXPECT_EQ(at(0, 8), kBack);
    EXPECT_EQ(at(12, 8), kCyan); // the right border lies beyond the picture

    // A box without fill leaves its inside alone; a wide border is inside the corners.
    picture.clear();
    picture.box(15, 150, 150, 1500, {kRed, 3});
    EXPECT_EQ(at(1, 50), kRed);
    EXPECT_EQ(at(3, 50), kRed);
    EXPECT_EQ(at(4, 50), kBack);
    EXPECT_EQ(at(0, 50), kBack);
    EXPECT_EQ(at(5, 12), kRed);
    EXPECT_EQ(at(5, 13), kBack);
}

TEST_F(Canvas, FilledCirclesAreRoundWhateverTheScale)
{
    picture.resize(200, 100);
    picture.setSunkenBorder(false);
    picture.setScale(0, 0, 1000, 100); // x: 5 units a pixel, y: 1
    picture.clear();
    picture.circle(500, 50, 100, {kRed, 1}, kRed); // 20 pixels across both ways
    EXPECT_EQ(at(100, 50), kRed);
    EXPECT_EQ(at(100, 32), kRed);
    EXPECT_EQ(at(100, 68), kRed);
    EXPECT_EQ(at(100, 27), kBack);
    EXPECT_EQ(at(118, 50), kRed);
    EXPECT_EQ(at(123, 50), kBack);
    EXPECT_EQ(at(116, 34), kBack); // a corner of its box stays outside
}

TEST_F(Canvas, OverlayPaintsOverTheImageAndNeverEntersIt)
{
    picture.setScale(0, 0, 13, 181);
    picture.line(0, 100, 12, 100, {kCyan, 1});
    const QImage retained = picture.image().copy();

    ui::OverlayItem cursor;
    cursor.kind = ui::OverlayItem::Kind::Line;
    cursor.x1 = 6;
    cursor.y1 = 0;
    cursor.x2 = 6;
    cursor.y2 = 180;
    cursor.pen = {kRed, 1};
    picture.setOverlay("cursor", cursor);
    ui::OverlayItem marker;
    marker.kind = ui::OverlayItem::Kind::Ellipse;
    marker.x1 = 2;
    marker.y1 = 20;
    marker.x2 = 10;
    marker.y2 = 28;
    marker.pen = {kCyan, 1};
    marker.fill = kCyan;
    picture.setOverlay("marker", marker);

    EXPECT_EQ(picture.image(), retained);
    QImage shown = picture.composedImage();
    EXPECT_EQ(shown.pixelColor(6, 100), kRed); // the cursor crosses the line
    EXPECT_EQ(shown.pixelColor(6, 24), kCyan); // the marker, set later, paints over the cursor
    EXPECT_EQ(shown.pixelColor(6, 40), kRed);

    // The widget shows the same, inside its border.
    picture.show();
    const QImage grabbed = picture.grab().toImage();
    EXPECT_EQ(grabbed.pixelColor(2 + 6, 2 + 100), kRed);
    EXPECT_EQ(grabbed.pixelColor(2 + 6, 2 + 24), kCyan);

    // Moving, hiding and removing items leave the image as it was.
    cursor.x1 = cursor.x2 = 9;
    picture.setOverlay("cursor", cursor);
    shown = picture.composedImage();
    EXPECT_EQ(shown.pixelColor(6, 100), kCyan);
    EXPECT_EQ(shown.pixelColor(9, 100), kRed);
    picture.setOverlayVisible("marker", false);
    EXPECT_EQ(picture.composedImage().pixelColor(4, 24), kBack);
    ASSERT_NE(picture.overlay("marker"), nullptr);
    EXPECT_FALSE(picture.overlay("marker")->visible);
    picture.removeOverlay("cursor");
    EXPECT_EQ(picture.overlay("cursor"), nullptr);
    EXPECT_EQ(picture.composedImage(), retained);
    EXPECT_EQ(picture.image(), retained);
}

TEST_F(Canvas, HiddenPictureIsDrawnOnAndKeepsItWhenShown)
{
    ui::Picture hidden;
    hidden.setGeometry(ui::twipsRect(0, 0, 1500, 1500));
    hidden.setBackColor(kBack);
    hidden.clear();
    hidden.line(0, 750, 1500, 750, {kRed, 2});
    EXPECT_EQ(hidden.image().pixelColor(50, 50), kRed);
    hidden.show();
    EXPECT_EQ(hidden.grab().toImage().pixelColor(50, 50), kRed);
}

} // namespace
