// Line-drawing stand-in: the table of registered surfaces and the device
// contexts the drawing calls see.
#include "platform/drawing.h"

#include <array>

namespace devlink::platform {
namespace {

// Enough for every picture the panel draws traces on (two live displays, their
// printouts) with room to spare.
constexpr uint32_t kSlots = 64;
// Low byte: slot number + 1 (so no handle is 0); the rest: the slot's generation.
constexpr uint32_t kSlotBits = 8;
constexpr uint32_t kSlotMask = (1u << kSlotBits) - 1;
constexpr uint32_t kGenerationLimit = 1u << (32 - kSlotBits);

struct Slot {
    bool used = false;
    uint32_t generation = 0;
    VelqSurface surface{};
};

std::array<Slot, kSlots> slots;

uint32_t handleOf(uint32_t slot, uint32_t generation)
{
    return (generation << kSlotBits) | (slot + 1);
}

Slot* find(uint32_t handle)
{
    const uint32_t number = handle & kSlotMask;
    if (number == 0 || number > kSlots)
        return nullptr;
    Slot& slot = slots[number - 1];
    if (!slot.used || handleOf(number - 1, slot.generation) != handle)
        return nullptr;
    return &slot;
}

} // namespace

uint32_t registerSurface(const VelqSurface& surface)
{
    if (surface.createPen == nullptr || surface.selectPen == nullptr || surface.deletePen == nullptr
        || surface.moveTo == nullptr || surface.lineTo == nullptr)
        return 0;
    for (uint32_t i = 0; i < kSlots; ++i) {
        Slot& slot = slots[i];
        if (slot.used)
            continue;
        slot.used = true;
        slot.surface = surface;
        return handleOf(i, slot.generation);
    }
    return 0;
}

bool releaseSurface(uint32_t handle)
{
    Slot* slot = find(handle);
    if (slot == nullptr)
        return false;
    slot->used = false;
    slot->surface = VelqSurface{};
    slot->generation = (slot->generation + 1) % kGenerationLimit;
    return true;
}

DeviceContext::DeviceContext(uint32_t handle)
{
    if (const Slot* slot = find(handle)) {
        surface_ = slot->surface;
        valid_ = true;
    }
}

uint32_t DeviceContext::createPen(PenColour colour)
{
    return valid_ ? surface_.createPen(surface_.context, colour.red, colour.green, colour.blue) : 0;
}

uint32_t DeviceContext::selectPen(uint32_t pen)
{
    return valid_ ? surface_.selectPen(surface_.context, pen) : 0;
}

void DeviceContext::deletePen(uint32_t pen)
{
    if (valid_)
        surface_.deletePen(surface_.context, pen);
}

void DeviceContext::moveTo(int32_t x, int32_t y)
{
    if (valid_)
        surface_.moveTo(surface_.context, x, y);
}

void DeviceContext::lineTo(int32_t x, int32_t y)
{
    if (valid_)
        surface_.lineTo(surface_.context, x, y);
}

} // namespace devlink::platform

// The two exports that carry registration across the library boundary: the panel
// binds the library at run time, so it cannot reach the table any other way.
uint32_t VelqRegisterSurface(const VelqSurface* surface)
{
    return surface == nullptr ? 0 : devlink::platform::registerSurface(*surface);
}

int16_t VelqReleaseSurface(uint32_t deviceContext)
{
    return devlink::platform::releaseSurface(deviceContext) ? 0 : int16_t{VELQ_FAILED};
}
