/*
 * Remembers the stand-by window through a guarded pointer, which becomes null when that window is
 * destroyed, along with the time it was last painted. paintStandBy waits for the window system to
 * expose the window and then repaints it at once; keepStandByPainted repaints it no more often
 * than every 100 ms.
 */
#include "ui/stand_by.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <chrono>
#include <thread>

namespace ui {
namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kRepaintEvery = std::chrono::milliseconds(100);
constexpr auto kLongestWaitForTheWindowSystem = std::chrono::seconds(2);

QPointer<QWidget> standBy;
Clock::time_point lastPainted;

bool exposed(const QWidget& window)
{
    const QWindow* handle = window.windowHandle();
    return handle != nullptr && handle->isExposed();
}

void paintNow(QWidget& window)
{
    window.repaint();
    lastPainted = Clock::now();
}

} // namespace

void paintStandBy(QWidget& window)
{
    standBy = &window;
    // Mapping the window and its first picture are events of the window
    // system; input stays queued, and no timer or notifier runs.
    constexpr QEventLoop::ProcessEventsFlags kNoInputNoTimers =
        QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers | QEventLoop::X11ExcludeTimers;
    const auto giveUp = Clock::now() + kLongestWaitForTheWindowSystem;
    QCoreApplication::processEvents(kNoInputNoTimers);
    // Polls every 2 ms; stops early if the window is hidden, and paints anyway once the two
    // seconds have passed.
    while (window.isVisible() && !exposed(window) && Clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        QCoreApplication::processEvents(kNoInputNoTimers);
    }
    paintNow(window);
}

void keepStandByPainted()
{
    if (standBy.isNull())
        return;
    // repaint() paints at once, without returning to the event loop.
    if (Clock::now() - lastPainted < kRepaintEvery || !standBy->isVisible())
        return;
    paintNow(*standBy);
}

} // namespace ui
