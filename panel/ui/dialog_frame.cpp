/*
 * Sizes fixed windows in twips and centres them on the primary screen, by their own size or a
 * given outer size.
 */
#include "ui/dialog_frame.h"

#include "ui/geometry.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace dialogframe {

void setClientTwips(QWidget& window, int width, int height)
{
    window.setFixedSize(ui::twipsToPixels(width), ui::twipsToPixels(height));
}

void centreOnScreen(QWidget& window)
{
    centreOnScreen(window, window.size());
}

void centreOnScreen(QWidget& window, QSize outer)
{
    // With no primary screen the window is left where it is.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        window.move(area.x() + (area.width() - outer.width()) / 2, area.y() + (area.height() - outer.height()) / 2);
    }
}

} // namespace dialogframe
