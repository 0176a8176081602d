/*
 * drawIllustration paints one of the Illustration pictures into a new image of the requested size,
 * and each private painter draws only in coordinates derived from the area rectangle it is handed.
 * They share three colours and drawUnit, which the Unit, PowerOff and Done pictures all reuse for
 * the processor's box. Every painter leaves its last pen and brush set on the shared QPainter, so
 * each one sets the pen and brush it needs before drawing rather than relying on what came before.
 */
#include "illustrations.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace romwright {

namespace {

// The shared palette: kInk outlines every shape, kPanel fills unit bodies and panels, and kAccent
// marks the download arrow and the dashed lifting line.
const QColor kInk(40, 40, 40);
const QColor kPanel(190, 195, 200);
const QColor kAccent(40, 110, 170);

// The processor seen from the front, in a box of the given width.
void drawUnit(QPainter& p, QRectF box, bool powered)
{
    p.setPen(QPen(kInk, 1.5));
    p.setBrush(kPanel);
    p.drawRoundedRect(box, 3, 3);
    // The knob diameter is 35% of the box height; in a 32-high box that is 11.2, a radius of 5.6,
    // with the three knobs centred at 45%, 60% and 75% of the width.
    const qreal knob = box.height() * 0.35;
    p.setBrush(QColor(90, 90, 90));
    for (int i = 0; i < 3; ++i)
        p.drawEllipse(QPointF(box.left() + box.width() * (0.45 + 0.15 * i), box.center().y()), knob / 2, knob / 2);
    // The lamp at 12% of the width is green only when powered is true, which only the Unit picture
    // passes; PowerOff and Done show it grey.
    p.setBrush(powered ? QColor(60, 190, 80) : QColor(120, 120, 120));
    p.drawEllipse(QPointF(box.left() + box.width() * 0.12, box.center().y()), 3, 3);
}

void drawWizard(QPainter& p, QRectF area)
{
    // The chip is centred horizontally with its top at the area's vertical centre, 60% of the
    // width wide and 45% of the width tall, so its height follows the width and not the area's
    // height.
    const QRectF chip(area.center().x() - area.width() * 0.3, area.center().y(), area.width() * 0.6, area.width() * 0.45);
    p.setPen(QPen(kInk, 1.5));
    // The pins are drawn first as lines reaching 5 past both edges; the filled chip drawn
    // afterwards covers their middles, leaving only short stubs above and below.
    for (int i = 0; i < 6; ++i) {
        const qreal x = chip.left() + chip.width() * (i + 0.5) / 6;
        p.drawLine(QPointF(x, chip.top() - 5), QPointF(x, chip.bottom() + 5));
    }
    p.setBrush(QColor(60, 60, 60));
    p.drawRect(chip);
    // An arrow bringing the new image down into the chip.
    p.setPen(QPen(kAccent, 4, Qt::SolidLine, Qt::RoundCap));
    const qreal x = area.center().x();
    // The shaft stops 14 above the chip, and the two head strokes rise 12 from that point, 10 to
    // either side, forming the arrowhead.
    p.drawLine(QPointF(x, area.top() + area.height() * 0.12), QPointF(x, chip.top() - 14));
    p.drawLine(QPointF(x, chip.top() - 14), QPointF(x - 10, chip.top() - 26));
    p.drawLine(QPointF(x, chip.top() - 14), QPointF(x + 10, chip.top() - 26));
}

void drawPowerOff(QPainter& p, QRectF area)
{
    const QRectF unit(area.left() + 4, area.center().y() - 16, area.width() - 8, 32);
    drawUnit(p, unit, false);
    // A plug pulled away from the unit.
    p.setPen(QPen(kInk, 2));
    // The plug sits 45 below the unit; its 16-square body spans from 6 above to 10 below that
    // point, and the cord runs from its lower edge to 4 above the area's bottom.
    const QPointF plug(area.center().x(), unit.bottom() + 45);
    p.drawLine(QPointF(plug.x(), plug.y() + 10), QPointF(plug.x(), area.bottom() - 4));
    p.setBrush(QColor(70, 70, 70));
    p.drawRect(QRectF(plug.x() - 8, plug.y() - 6, 16, 16));
    p.drawLine(QPointF(plug.x() - 4, plug.y() - 6), QPointF(plug.x() - 4, plug.y() - 14));
    p.drawLine(QPointF(plug.x() + 4, plug.y() - 6), QPointF(plug.x() + 4, plug.y() - 14));
}

void drawCover(QPainter& p, QRectF area)
{
    // The body is 40 tall with its top on the vertical centre; the lid, dashed line and screws are
    // all placed relative to it.
    const QRectF body(area.left() + 4, area.center().y(), area.width() - 8, 40);
    p.setPen(QPen(kInk, 1.5));
    p.setBrush(kPanel);
    p.drawRect(body);
    // The lifted top panel, tilted above the open box.
    QPolygonF lid;
    // Four corners of a tilted quadrilateral between 26 and 48 above the body, higher on the
    // right, overhanging the right edge by 2.
    lid << QPointF(body.left() + 6, body.top() - 34) << QPointF(body.right() - 2, body.top() - 48)
        << QPointF(body.right() + 2, body.top() - 40) << QPointF(body.left() + 10, body.top() - 26);
    p.setBrush(kPanel.lighter(110));
    p.drawPolygon(lid);
    p.setPen(QPen(kAccent, 2, Qt::DashLine));
    p.drawLine(QPointF(body.center().x(), body.top() - 8), QPointF(body.center().x(), body.top() - 26));
    // The screws, out and set aside.
    p.setPen(QPen(kInk, 1));
    p.setBrush(QColor(150, 150, 150));
    for (int i = 0; i < 4; ++i)
        p.drawEllipse(QPointF(body.left() + 12 + i * 14, body.bottom() + 18), 3.5, 3.5);
}

void drawDipSwitches(QPainter& p, QRectF area)
{
    const qreal width = area.width() * 0.8;
    const QRectF bank(area.center().x() - width / 2, area.center().y() - 18, width, 36);
    p.setPen(QPen(kInk, 1.5));
    p.setBrush(QColor(200, 40, 40));
    p.drawRect(bank);
    // Five equal slots share the bank's width; each cell is inset 3 at the sides and 5 at top and
    // bottom, so an area 100 wide gives a bank of 80, slots of 16 and cells 10 wide.
    const qreal slot = bank.width() / 5;
    for (int i = 0; i < 5; ++i) {
        const QRectF cell(bank.left() + i * slot + 3, bank.top() + 5, slot - 6, bank.height() - 10);
        p.setBrush(QColor(240, 240, 240));
        p.drawRect(cell);
        // Every lever up, toward the arrow: ON.
        p.setBrush(QColor(60, 60, 60));
        // The dark lever fills the upper half of each cell, the side the arrow points to.
        p.drawRect(QRectF(cell.left() + 1, cell.top() + 1, cell.width() - 2, cell.height() / 2 - 1));
    }
    // The arrow printed on the bank: ON is the side it points to.
    QPolygonF arrow;
    const qreal x = bank.center().x();
    arrow << QPointF(x, bank.top() - 20) << QPointF(x - 7, bank.top() - 8) << QPointF(x + 7, bank.top() - 8);
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawPolygon(arrow);
    // The circle that marks the switches.
    p.setPen(QPen(QColor(230, 170, 0), 3));
    // No brush, so the ring does not cover the switches; it extends 30 above the bank to enclose
    // the arrow, whose tip is 20 above.
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(bank.adjusted(-10, -30, 10, 20));
}

void drawWarning(QPainter& p, QRectF area)
{
    const qreal side = area.width() * 0.7;
    const QPointF top(area.center().x(), area.center().y() - side * 0.5);
    QPolygonF triangle;
    // 0.87 is close to half the square root of three, so the triangle is nearly equilateral,
    // reaching from half a side above the centre to about 0.37 of a side below it.
    triangle << top << QPointF(top.x() - side / 2, top.y() + side * 0.87) << QPointF(top.x() + side / 2, top.y() + side * 0.87);
    p.setPen(QPen(kInk, 2));
    p.setBrush(QColor(250, 200, 40));
    p.drawPolygon(triangle);
    p.setPen(QPen(kInk, 5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(top.x(), top.y() + side * 0.3), QPointF(top.x(), top.y() + side * 0.6));
    // With the width-5 round-cap pen the point is drawn as a round dot beneath the bar.
    p.drawPoint(QPointF(top.x(), top.y() + side * 0.74));
}

void drawDone(QPainter& p, QRectF area)
{
    // An unpowered unit 60 above the bottom, with the tick centred 40 above the area's middle.
    drawUnit(p, QRectF(area.left() + 4, area.bottom() - 60, area.width() - 8, 32), false);
    p.setPen(QPen(QColor(40, 150, 60), 7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // A stroke only: the unit's brush is still set, and would fill the
    // triangle the tick's two strokes enclose.
    p.setBrush(Qt::NoBrush);
    QPainterPath tick;
    const QPointF c = area.center() - QPointF(0, 40);
    tick.moveTo(c + QPointF(-22, 0));
    tick.lineTo(c + QPointF(-6, 16));
    tick.lineTo(c + QPointF(24, -20));
    p.drawPath(tick);
}

} // namespace

QImage drawIllustration(Illustration kind, QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(235, 238, 242));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF area(0, 0, size.width(), size.height());
    // The switch has no default, so a value outside the listed kinds yields only the plain
    // background.
    switch (kind) {
    case Illustration::Wizard:
        drawWizard(p, area);
        break;
    case Illustration::Unit:
        drawUnit(p, QRectF(area.left() + 4, area.center().y() - 16, area.width() - 8, 32), true);
        break;
    case Illustration::PowerOff:
        drawPowerOff(p, area);
        break;
    case Illustration::Cover:
        drawCover(p, area);
        break;
    case Illustration::DipSwitches:
        drawDipSwitches(p, area);
        break;
    case Illustration::Warning:
        drawWarning(p, area);
        break;
    case Illustration::Done:
        drawDone(p, area);
        break;
    }
    return image;
}

} // namespace romwright
