// The drawing surface of the live displays' pictures: the device-link library
// draws its traces through it onto a retained image that the window shows.
//
// Traces are erased by drawing them again in black, so every line must land on
// exactly the pixels it covered before: no antialiasing, a one-pixel cosmetic
// pen, and lines that leave out their end pixel like the line drawing the
// library was written for (the next segment starts on that pixel, and an erase
// that reached it early would nick the new trace).
#ifndef PANEL_UI_TRACE_IMAGE_SURFACE_H
#define PANEL_UI_TRACE_IMAGE_SURFACE_H

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPoint>

#include <cstdint>
#include <utility>
#include <vector>

#include "velqlib32.h"

namespace ui {

class TraceImageSurface {
public:
    // The image must outlive the surface; it is painted only during a drawing call.
    explicit TraceImageSurface(QImage& image);
    ~TraceImageSurface();
    TraceImageSurface(const TraceImageSurface&) = delete;
    TraceImageSurface& operator=(const TraceImageSurface&) = delete;

    // The call table to register with the library (VelqRegisterSurface); it points
    // at this object, so release the device context before destroying it.
    VelqSurface callbacks();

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
    void usePen(QColor colour);

    QImage& image_;
    QPainter painter_;
    std::vector<std::pair<uint32_t, QColor>> pens_; // created and not yet deleted
    uint32_t nextPen_ = kDefaultPen + 1;
    uint32_t selected_ = kDefaultPen;
    QColor colour_ = Qt::black;
    QPoint position_;
};

} // namespace ui

#endif
