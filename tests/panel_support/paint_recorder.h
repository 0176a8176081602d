// Records the paint events of a window and all its widgets: which widgets
// painted, and where, in the window's pixels. For tests of what a tick repaints.
#ifndef TESTS_PANEL_SUPPORT_PAINT_RECORDER_H
#define TESTS_PANEL_SUPPORT_PAINT_RECORDER_H

#include <QObject>
#include <QRegion>

#include <set>
#include <string>

class QWidget;

class PaintRecorder : public QObject {
public:
    // Watches the window and the widgets it holds now.
    explicit PaintRecorder(QWidget& window);

    // Runs turns of the event loop until what they post has been handled: the
    // pictures' comparisons, then the repaints they ask for. No timers are
    // waited for.
    static void settle();

    void clear();
    const std::set<const QWidget*>& painted() const { return painted_; }
    // What was painted, in the window's pixels.
    const QRegion& region() const { return region_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& window_;
    std::set<const QWidget*> painted_;
    QRegion region_;
};

// The widgets' class and object names, for failure messages.
std::string describeWidgets(const std::set<const QWidget*>& widgets);

// A widget's rectangle in its window's pixels.
QRect geometryInWindow(const QWidget& widget);

#endif
