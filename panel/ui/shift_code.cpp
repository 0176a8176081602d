/*
 * Maps Shift, Ctrl and Alt to bits 1, 2, 4: Ctrl+Alt gives 6, Meta alone 0.
 */
#include "ui/shift_code.h"

namespace ui {

int shiftCode(Qt::KeyboardModifiers modifiers)
{
    int code = 0;
    if (modifiers & Qt::ShiftModifier)
        code |= 1;
    if (modifiers & Qt::ControlModifier)
        code |= 2;
    if (modifiers & Qt::AltModifier)
        code |= 4;
    return code;
}

} // namespace ui
