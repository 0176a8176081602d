#include "displays/trace_image_surface.h"

#include <algorithm>
#include <cstdlib>

namespace ui {

TraceImageSurface::TraceImageSurface(QImage& image) : image_(image)
{
    pens_.reserve(4);
}

TraceImageSurface::~TraceImageSurface()
{
    if (deviceContext_ != 0 && registration_.releaseSurface != nullptr)
        registration_.releaseSurface(deviceContext_);
    deviceContext_ = 0;
}

uint32_t TraceImageSurface::attach(SurfaceRegistration registration)
{
    if (deviceContext_ != 0 || registration.registerSurface == nullptr)
        return deviceContext_;
    registration_ = registration;
    const VelqSurface table = callbacks();
    deviceContext_ = registration.registerSurface(&table);
    return deviceContext_;
}

VelqSurface TraceImageSurface::callbacks()
{
    VelqSurface surface{};
    surface.context = this;
    surface.createPen = [](void* self, uint8_t red, uint8_t green, uint8_t blue) {
        return static_cast<TraceImageSurface*>(self)->createPen(QColor(red, green, blue));
    };
    surface.selectPen = [](void* self, uint32_t pen) { return static_cast<TraceImageSurface*>(self)->selectPen(pen); };
    surface.deletePen = [](void* self, uint32_t pen) { static_cast<TraceImageSurface*>(self)->deletePen(pen); };
    surface.moveTo = [](void* self, int32_t x, int32_t y) { static_cast<TraceImageSurface*>(self)->moveTo(QPoint(x, y)); };
    surface.lineTo = [](void* self, int32_t x, int32_t y) { static_cast<TraceImageSurface*>(self)->lineTo(QPoint(x, y)); };
    return surface;
}

void TraceImageSurface::finish()
{
    if (!painting_)
        return;
    painting_ = false;
    bits_ = nullptr;
    drawnRect_ = QRect(QPoint(drawnLeft_, drawnTop_), QPoint(drawnRight_, drawnBottom_)).intersected(image_.rect());
    if (onFinished_)
        onFinished_();
}

uint32_t TraceImageSurface::createPen(QColor colour)
{
    const uint32_t pen = nextPen_++;
    if (nextPen_ == 0) // wrapped: 0 means "no pen", and the default pen keeps its number
        nextPen_ = kDefaultPen + 1;
    pens_.emplace_back(pen, colour);
    return pen;
}

uint32_t TraceImageSurface::selectPen(uint32_t pen)
{
    QColor colour = Qt::black;
    if (pen != kDefaultPen) {
        const auto found = std::find_if(pens_.begin(), pens_.end(), [&](const auto& entry) { return entry.first == pen; });
        if (found == pens_.end())
            return 0; // not a pen of this surface: the selection stays
        colour = found->second;
    }
    const uint32_t former = selected_;
    selected_ = pen;
    colour_ = colour;
    return former;
}

void TraceImageSurface::deletePen(uint32_t pen)
{
    std::erase_if(pens_, [&](const auto& entry) { return entry.first == pen; });
    // A drawing call deletes its pens last: the picture is complete and may be shown.
    if (pens_.empty())
        finish();
}

void TraceImageSurface::moveTo(QPoint point)
{
    position_ = point;
}

void TraceImageSurface::lineTo(QPoint point)
{
    beginPainting();
    // The line drawing the traces rely on leaves out a line's end pixel: the
    // next segment starts there. Drawn pixel by pixel into the image, without
    // a painter: a trace is a thousand short lines per frame, and a painter's
    // set-up per line costs more than the pixels.
    const QRgb colour = colour_.rgb();
    int x = position_.x();
    int y = position_.y();
    drawnLeft_ = std::min({drawnLeft_, x, point.x()});
    drawnRight_ = std::max({drawnRight_, x, point.x()});
    drawnTop_ = std::min({drawnTop_, y, point.y()});
    drawnBottom_ = std::max({drawnBottom_, y, point.y()});
    const int dx = std::abs(point.x() - x);
    const int dy = -std::abs(point.y() - y);
    const int stepX = x < point.x() ? 1 : -1;
    const int stepY = y < point.y() ? 1 : -1;
    int error = dx + dy;
    while (x != point.x() || y != point.y()) {
        if (x >= 0 && y >= 0 && x < width_ && y < height_)
            reinterpret_cast<QRgb*>(bits_ + static_cast<qsizetype>(y) * bytesPerLine_)[x] = colour;
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x += stepX;
        }
        if (twice <= dx) {
            error += dx;
            y += stepY;
        }
    }
    position_ = point;
}

void TraceImageSurface::beginPainting()
{
    if (painting_)
        return;
    // Pixels are written as 32-bit colour values.
    if (image_.format() != QImage::Format_RGB32 && image_.format() != QImage::Format_ARGB32
        && image_.format() != QImage::Format_ARGB32_Premultiplied)
        image_.convertTo(QImage::Format_RGB32);
    // Detaches the image once for the whole drawing call.
    bits_ = image_.bits();
    bytesPerLine_ = image_.bytesPerLine();
    width_ = image_.width();
    height_ = image_.height();
    painting_ = true;
    // Nothing drawn yet: the bounds start empty, beyond every pixel.
    drawnLeft_ = width_;
    drawnTop_ = height_;
    drawnRight_ = -1;
    drawnBottom_ = -1;
}

} // namespace ui
