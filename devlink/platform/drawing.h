// Line-drawing stand-in: what the trace drawing needs of a device context.
//
// Contract:
//  - a device context is a 32-bit handle naming a surface the caller registered
//    (a 64-bit pointer does not fit the handle the drawing calls take);
//  - a surface creates, selects and deletes solid one-pixel pens, moves the
//    current position and draws lines from it; a line leaves out its end pixel
//    and leaves the current position there;
//  - a handle that names no surface (never registered, or released) accepts
//    every call and draws nothing, as drawing on a dead device context does.
// Handles carry a generation count, so a released handle does not come back to
// life when its slot is reused.
#ifndef DEVLINK_PLATFORM_DRAWING_H
#define DEVLINK_PLATFORM_DRAWING_H

#include <cstdint>

#include "velqlib32.h"

namespace devlink::platform {

// Copies the record; returns 0 when a call is missing or no slot is free.
uint32_t registerSurface(const VelqSurface& surface);
// False for a handle that is not registered.
bool releaseSurface(uint32_t handle);

struct PenColour {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
};

// A device context for the length of one drawing call: the surface is looked up
// once, so a surface that is released while it draws is not torn away mid-call.
class DeviceContext {
public:
    explicit DeviceContext(uint32_t handle);

    uint32_t createPen(PenColour colour);
    uint32_t selectPen(uint32_t pen);
    void deletePen(uint32_t pen);
    void moveTo(int32_t x, int32_t y);
    void lineTo(int32_t x, int32_t y);

private:
    VelqSurface surface_{};
    bool valid_ = false;
};

} // namespace devlink::platform

#endif
