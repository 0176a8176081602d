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
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        window.move(area.x() + (area.width() - window.width()) / 2,
                    area.y() + (area.height() - window.height()) / 2);
    }
}

} // namespace dialogframe
