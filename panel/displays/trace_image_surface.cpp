#include "displays/trace_image_surface.h"

#include <QPen>
#include <QRect>

#include <algorithm>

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
    if (painter_.isActive())
        painter_.end();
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
    if (!painter_.isActive())
        return;
    painter_.end();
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
    if (painter_.pen().color() != colour_)
        usePen(colour_);
    // Qt draws a line's end pixel; the line drawing the traces rely on does not.
    // Put back what was there, so a zero-length line draws nothing as well. The
    // painter has the image to itself (beginning to paint detached it), so the
    // pixel can be written directly, which is far cheaper than a fill.
    const bool endInside = image_.rect().contains(point);
    const QRgb endBefore = endInside ? std::as_const(image_).pixel(point) : 0;
    painter_.drawLine(position_, point);
    if (endInside)
        image_.setPixel(point, endBefore);
    position_ = point;
}

void TraceImageSurface::beginPainting()
{
    if (painter_.isActive())
        return;
    // The end pixel is saved and put back as a colour value, which only a
    // 32-bit image takes as it is (an indexed image wants a palette index).
    if (image_.format() != QImage::Format_RGB32 && image_.format() != QImage::Format_ARGB32
        && image_.format() != QImage::Format_ARGB32_Premultiplied)
        image_.convertTo(QImage::Format_RGB32);
    painter_.begin(&image_);
    painter_.setRenderHint(QPainter::Antialiasing, false);
    usePen(colour_);
}

void TraceImageSurface::usePen(QColor colour)
{
    QPen pen(colour);
    pen.setWidth(1);
    pen.setCosmetic(true);
    pen.setCapStyle(Qt::SquareCap); // both ends drawn; lineTo puts the end pixel back
    painter_.setPen(pen);
}

} // namespace ui
