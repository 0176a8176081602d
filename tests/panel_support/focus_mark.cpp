/*
 * Tells whether the focus is visible by comparing grabs of a control with and without the focus,
 * and shows a window as the active one.
 */
#include "focus_mark.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QTest>
#include <QWidget>

bool drawnWithFocusMark(QWidget& control)
{
    const QImage focused = control.grab().toImage();
    control.window()->setFocus();
    const QImage unfocused = control.grab().toImage();
    control.setFocus();
    return focused != unfocused;
}

bool shownActive(QWidget& window)
{
    window.show();
    QApplication::setActiveWindow(&window);
    return QTest::qWaitForWindowActive(&window);
}
