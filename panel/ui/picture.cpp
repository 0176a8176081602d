#include "ui/picture.h"

#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>

namespace ui {

Picture::Picture(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    image_ = QImage(1, 1, QImage::Format_RGB32);
    image_.fill(back_);
}

void Picture::setBackColor(const QColor& color)
{
    back_ = color;
}

void Picture::clear()
{
    syncImageSize();
    image_.fill(back_);
    update();
}

void Picture::beginPainting(QPainter& painter, const QColor& penColor)
{
    syncImageSize();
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
    update();
}

void Picture::fillRect(const QRect& rect, const QColor& color)
{
    syncImageSize();
    QPainter painter(&image_);
    painter.fillRect(rect, color);
    painter.end();
    update();
}

void Picture::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.drawImage(event->rect(), image_, event->rect());
}

void Picture::resizeEvent(QResizeEvent* event)
{
    syncImageSize();
    QWidget::resizeEvent(event);
}

void Picture::syncImageSize()
{
    // A hidden window gets no resize events, yet is drawn on: the image follows
    // the widget's size whenever it is used. What was drawn is kept; new area
    // gets the background colour.
    const QSize wanted = size().expandedTo(QSize(1, 1));
    if (image_.size() == wanted)
        return;
    QImage resized(wanted, QImage::Format_RGB32);
    resized.fill(back_);
    QPainter painter(&resized);
    painter.drawImage(0, 0, image_);
    painter.end();
    image_ = resized;
}

} // namespace ui
