#include "ui/dialog_frame.h"

#include "ui/geometry.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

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

QLabel* label(QWidget* parent, const char* name, const QString& text, int left, int top, int width, int height)
{
    auto* control = new QLabel(text, parent);
    control->setObjectName(QLatin1String(name));
    // Labels show file contents and names as they are: never markup.
    control->setTextFormat(Qt::PlainText);
    ui::placeTwips(*control, left, top, width, height);
    return control;
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption, int left, int top, int width,
                    int height)
{
    auto* control = new QPushButton(caption, parent);
    control->setObjectName(QLatin1String(name));
    control->setAutoDefault(false);
    ui::placeTwips(*control, left, top, width, height);
    return control;
}

} // namespace dialogframe
