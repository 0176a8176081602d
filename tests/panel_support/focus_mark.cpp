#include "focus_mark.h"

#include <QImage>
#include <QPixmap>
#include <QWidget>

bool drawnWithFocusMark(QWidget& control)
{
    const QImage focused = control.grab().toImage();
    control.window()->setFocus();
    const QImage unfocused = control.grab().toImage();
    control.setFocus();
    return focused != unfocused;
}
