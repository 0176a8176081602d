// The shift argument of the key and mouse handlers: the held modifier keys as
// bits, 1 Shift, 2 Ctrl, 4 Alt (others are not reported).
#ifndef PANEL_UI_SHIFT_CODE_H
#define PANEL_UI_SHIFT_CODE_H

#include <Qt>

namespace ui {

int shiftCode(Qt::KeyboardModifiers modifiers);

} // namespace ui

#endif
