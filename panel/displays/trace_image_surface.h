// The drawing surface of the live displays' pictures: the device-link library
// draws its traces through it onto a retained image that the window shows.
//
// Traces are erased by drawing them again in black, so every line must land on
// exactly the pixels it covered before: one pixel wide, no antialiasing, the
// same pixels for the same end points every time, and lines that leave out
// their end pixel like the line drawing the library was written for (the next
// segment starts on that pixel, and an erase that reached it early would nick
// the new trace).
#ifndef PANEL_DISPLAYS_TRACE_IMAGE_SURFACE_H
#define PANEL_DISPLAYS_TRACE_IMAGE_SURFACE_H

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "velqlib32.h"

namespace ui {

// How a surface becomes a device context of the library: the panel passes the
// bound VelqRegisterSurface / VelqReleaseSurface, tests the library core's.
struct SurfaceRegistration {
    uint32_t (*registerSurface)(const VelqSurface*) = nullptr;
    int16_t (*releaseSurface)(uint32_t) = nullptr;
};

class TraceImageSurface {
public:
    // The image must outlive the surface; it is painted only during a drawing
    // call. A window drawing on a ui::Picture passes picture.image(), and calls
    // picture.image() again before each drawing call so the image follows the
    // widget's size.
    explicit TraceImageSurface(QImage& image);
    // Releases the device context it registered, so the library never draws
    // through a surface that is gone.
    ~TraceImageSurface();
    TraceImageSurface(const TraceImageSurface&) = delete;
    TraceImageSurface& operator=(const TraceImageSurface&) = delete;

    // The call table to register with the library (VelqRegisterSurface); it points
    // at this object, so release the device context before destroying it.
    VelqSurface callbacks();

    // Registers this surface (once) and returns its device context, 0 when the
    // library refused. The destructor releases it.
    uint32_t attach(SurfaceRegistration registration);
    uint32_t deviceContext() const { return deviceContext_; }

    // Runs when a drawing call has finished its picture (e.g. the widget's update()).
    void setOnFinished(std::function<void()> onFinished) { onFinished_ = std::move(onFinished); }
    // The image pixels the last finished drawing call may have changed: the
    // bounds of its lines (empty when it drew none).
    QRect drawnRect() const { return drawnRect_; }

    // Ends painting so the image may be shown or changed. Happens by itself when
    // a drawing call deletes its last pen.
    void finish();

    // The pen selected before any drawing call selects its own.
    static constexpr uint32_t kDefaultPen = 1;

private:
    uint32_t createPen(QColor colour);
    uint32_t selectPen(uint32_t pen);
    void deletePen(uint32_t pen);
    void moveTo(QPoint point);
    void lineTo(QPoint point);
    void beginPainting();

    QImage& image_;
    // While a drawing call paints: the image's pixels, taken once per call.
    bool painting_ = false;
    uchar* bits_ = nullptr;
    qsizetype bytesPerLine_ = 0;
    int width_ = 0;
    int height_ = 0;
    SurfaceRegistration registration_;
    uint32_t deviceContext_ = 0;
    std::function<void()> onFinished_;
    std::vector<std::pair<uint32_t, QColor>> pens_; // created and not yet deleted
    uint32_t nextPen_ = kDefaultPen + 1;
    uint32_t selected_ = kDefaultPen;
    QColor colour_ = Qt::black;
    QPoint position_;
    // The bounds of the lines of the drawing call under way.
    int drawnLeft_ = 0;
    int drawnTop_ = 0;
    int drawnRight_ = -1;
    int drawnBottom_ = -1;
    QRect drawnRect_;
};

} // namespace ui

#endif
