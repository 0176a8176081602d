/*
 * Watches paint events through one event filter installed on the window and on each child it holds
 * at construction. Each paint adds its widget to a set and its region, moved into window pixels,
 * to one growing region. Tests settle, clear, act, settle again, then read both.
 */
#include "paint_recorder.h"

#include <QApplication>
#include <QPaintEvent>
#include <QStringList>
#include <QWidget>

PaintRecorder::PaintRecorder(QWidget& window) : window_(window)
{
    window.installEventFilter(this);
    // Children created after this are not watched, so their paints go unrecorded.
    for (QWidget* child : window.findChildren<QWidget*>())
        child->installEventFilter(this);
}

void PaintRecorder::settle()
{
    // A fixed eight turns, so that repaints posted by handled events still get handled.
    for (int turn = 0; turn < 8; ++turn) {
        QCoreApplication::sendPostedEvents();
        QApplication::processEvents();
    }
}

void PaintRecorder::clear()
{
    painted_.clear();
    region_ = QRegion();
}

bool PaintRecorder::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Paint) {
        const auto* widget = static_cast<const QWidget*>(watched);
        painted_.insert(widget);
        // The window's own paint region is already in window pixels; a child's is shifted by its
        // position in the window.
        const QPoint offset = widget == &window_ ? QPoint() : widget->mapTo(&window_, QPoint(0, 0));
        region_ += static_cast<QPaintEvent*>(event)->region().translated(offset);
    }
    // Returning false lets every widget still paint normally.
    return false;
}

std::string describeWidgets(const std::set<const QWidget*>& widgets)
{
    QStringList names;
    for (const QWidget* widget : widgets)
        names << QString::fromLatin1(widget->metaObject()->className()) + QLatin1Char(' ') + widget->objectName();
    return names.join(QStringLiteral(", ")).toStdString();
}

QRect geometryInWindow(const QWidget& widget)
{
    return QRect(widget.mapTo(widget.window(), QPoint(0, 0)), widget.size());
}
