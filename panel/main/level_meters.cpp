#include "main/level_meters.h"

#include "link/sif_window.h"
#include "link/unit_status.h"
#include "main/ravaza_control.h"
#include "settings/panel_state.h"
#include "settings/scales.h"
#include "ui/picture.h"

#include <QPainter>

#include <array>
#include <cmath>

namespace {

// Full scale (0 dB) of a level word.
constexpr double kFullScaleLevel = 20675;

// Bar fed by level word k (index k - 1): the third and fourth inputs have the
// fifth and sixth bars, the outputs the third and fourth.
constexpr std::array<int16_t, 6> kBarOfWord = {1, 2, 5, 6, 3, 4};

MeterBox* barPicture(RavazaControl& main, int16_t barNumber)
{
    switch (barNumber) {
    case 1: return main.Bargraph1;
    case 2: return main.Bargraph2;
    case 3: return main.Bargraph3;
    case 4: return main.Bargraph4;
    case 5: return main.Bargraph5;
    case 6: return main.Bargraph6;
    default: return nullptr;
    }
}

// The last point of segment a of the spectral inverse traces.
int16_t segmentEnd(int16_t a)
{
    return a == 7 ? int16_t{459} : static_cast<int16_t>(64 * a + 64);
}

void sifLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, const QColor& color)
{
    if (SifSpectrumWindow* window = sifWindowForDrawing())
        window->SpectrumDisplayLine(x1, y1, x2, y2, color);
}

// Erases a trace's segment by drawing what is recorded for it in black: the
// points as drawn, and the segment's own record of its end point.
void eraseTrace(int16_t b, int16_t e, const IntegerTable<0, 512>& drawnY, int16_t segmentEndY)
{
    const QColor black(0, 0, 0);
    const auto& x = Settings.SIFPointX;
    sifLine(x(b), drawnY(b), x(b + 1), drawnY(b + 1), black);
    int16_t lastX = x(b + 1);
    int16_t lastY = drawnY(b + 1);
    for (int16_t j = static_cast<int16_t>(b + 2); j <= e - 1; ++j) {
        sifLine(lastX, lastY, x(j), drawnY(j), black);
        lastX = x(j);
        lastY = drawnY(j);
    }
    sifLine(lastX, lastY, x(e), segmentEndY, black);
}

// Draws a trace's segment through points b..e and records what was drawn.
void drawTrace(int16_t b, int16_t e, const IntegerTable<0, 512>& y, const QColor& color,
               IntegerTable<0, 512>& drawnY, int16_t& segmentEndY)
{
    const auto& x = Settings.SIFPointX;
    for (int16_t j = b; j < e; ++j) {
        sifLine(x(j), y(j), x(j + 1), y(j + 1), color);
        drawnY(j) = y(j);
    }
    segmentEndY = y(e);
}

} // namespace

// A meter box: outlined in dark grey, filled with `fill` inside.
static void drawBox(QPainter& painter, const QRect& box, const QColor& fill)
{
    painter.fillRect(box, kMeterDarkGrey);
    const QRect inside = box.adjusted(1, 1, -1, -1);
    if (inside.isValid())
        painter.fillRect(inside, fill);
}

QColor bargraphSegmentColor(int segment)
{
    if (segment <= 6)
        return {255, 0, 0};
    if (segment <= 12)
        return {255, 255, 0};
    if (segment <= 24)
        return {0, 255, 0};
    return {0, 255, 255};
}

QRect meterBoxPixels(const MeterBox& box, double x1, double y1, double x2, double y2)
{
    // 255 units span the box's width; ScaleHeight units its height.
    const double xScale = (box.width() - 1) / static_cast<double>(kBargraphWidth);
    const double yScale = box.height() / box.ScaleHeight;
    const auto px = [xScale](double x) { return static_cast<int>(std::lround(x * xScale)); };
    const auto py = [yScale](double y) { return static_cast<int>(std::lround(y * yScale)); };
    return QRect(QPoint(px(x1), py(y1)), QPoint(px(x2), py(y2))).normalized();
}

QRect meterBoxPixels(const ui::Picture& picture, double x1, double y1, double x2, double y2)
{
    return QRect(picture.pixelAt(x1, y1), picture.pixelAt(x2, y2)).normalized();
}

void drawBargraphSegments(ui::Picture& picture, int darkSegments, const MeterBoxMapping& boxPixels, double cellBoxHeight)
{
    const int d = darkSegments;
    QPainter painter(&picture.image());
    painter.setRenderHint(QPainter::Antialiasing, false);
    drawBox(painter, boxPixels(0, 0, kBargraphWidth, kBargraphSegmentHeight * d), kMeterDarkGrey);
    for (int i = d + 1; i <= kBargraphSegments; ++i)
        drawBox(painter,
                boxPixels(0, kBargraphSegmentHeight * (i - 1), kBargraphWidth,
                        kBargraphSegmentHeight * (i - 1) + cellBoxHeight),
                bargraphSegmentColor(i));
    painter.end();
    picture.imageChanged();
}

void DrawBargraph(RavazaControl& main, const int16_t& darkSegments, const int16_t& barNumber)
{
    MeterBox* box = barPicture(main, barNumber);
    if (box == nullptr)
        return;
    drawBargraphSegments(*box, darkSegments, [box](double x1, double y1, double x2, double y2) {
        return meterBoxPixels(*box, x1, y1, x2, y2);
    });
}

void ShowLevelReadouts(RavazaControl& main)
{
    for (int k = 1; k <= 6; ++k) {
        int16_t& level = Unit.MeterLevels(k);
        if (level < 1 || Link.PortOpen == 0)
            level = 1;
        const double dB = 20.0 * (std::log(static_cast<double>(level)) - std::log(kFullScaleLevel)) / std::log(10.0);
        const int16_t dark = LevelToBargraphSegment(dB);
        DrawBargraph(main, dark, kBarOfWord[static_cast<size_t>(k - 1)]);
    }
}

void DrawSIFSegment(const int16_t& segment, const int16_t& countdown)
{
    const auto a = static_cast<int16_t>(segment & 7);
    const auto b = static_cast<int16_t>(64 * a);
    const int16_t e = segmentEnd(a);
    SifTraceRecord& r = SifTraces;

    eraseTrace(b, e, r.SIFSpectrumDrawnY, r.SIFSpectrumSegEndY(a));
    eraseTrace(b, e, r.SIFShapeDrawnY, r.SIFShapeSegEndY(a));
    if (countdown != 0)
        return;
    drawTrace(b, e, Settings.SIFSpectrumY, QColor(255, 255, 0), r.SIFSpectrumDrawnY, r.SIFSpectrumSegEndY(a));
    drawTrace(b, e, Settings.SIFShapeTraceY, QColor(0, 255, 255), r.SIFShapeDrawnY, r.SIFShapeSegEndY(a));
}
