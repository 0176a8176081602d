// The one way a control's event reaches its handler: under the standard error
// trap (ui/error_trap.h), the trap titled with the handler's own name, so that
// the title of its "<Name>_Err" box cannot drift from the handler it names.
//
//   UI_CONNECT_TRAPPED(Command1, &QPushButton::clicked, this, Command1_Click);
//   UI_CONNECT_TRAPPED(ZeroLevel(i), &QPushButton::clicked, this, ZeroLevel_Click, i);
//   UI_CONNECT_TRAPPED(LevelSlider(i), &ui::ScrollBar::onChange, this, LevelSlider_Change, i);
//   UI_CONNECT_TRAPPED(&AuxOption, &ui::OptionGroup::onClick, this, AuxOption_Click);
//   UI_CONNECT_TRAPPED_TIMER(IconTimer, this, IconTimer_Timer);
//
// The handler is a member function of the receiver, named as written. The
// arguments after it are bound when connecting (the index of a control array
// element). The event is either a Qt signal, whose own arguments are not
// passed on, or one of the callback members of the control wrappers
// (ui/controls.h, ui/folder_lists.h), whose arguments (an option group's
// index) follow the bound ones.
//
// A menu item's check mark belongs to its handler: a checkable item has
// already toggled its own mark when it signals, so the toggle is undone before
// the handler runs, and the handler sets the marks it means.
//
// A timer's tick handler is connected with UI_CONNECT_TRAPPED_TIMER: while
// the box of a failed tick is up the timer stands still (the next ticks, run
// from the box's own event loop, must not stack boxes of their own under it);
// No starts it again, Yes leaves it stopped.
#ifndef PANEL_UI_TRAPPED_CONNECTION_H
#define PANEL_UI_TRAPPED_CONNECTION_H

#include "ui/error_trap.h"

#include <QAction>
#include <QLatin1String>
#include <QObject>
#include <QTimer>

#include <functional>
#include <type_traits>

namespace ui {

template <class Sender, class Event, class Receiver, class Handler, class... Bound>
void connectTrapped(Sender* sender, Event event, Receiver* receiver, const char* procedure, Handler handler,
                    Bound... bound)
{
    static_assert(!std::is_base_of_v<QTimer, Sender>, "a timer's ticks connect through UI_CONNECT_TRAPPED_TIMER");
    if constexpr (std::is_member_object_pointer_v<Event>) {
        // A callback member of a control wrapper.
        (sender->*event) = [receiver, procedure, handler, bound...](auto... passed) {
            runTrapped(QLatin1String(procedure), [&] { std::invoke(handler, receiver, bound..., passed...); });
        };
    } else if constexpr (std::is_base_of_v<QAction, Sender>) {
        static_assert(std::is_same_v<Event, void (QAction::*)(bool)>, "a menu item connects its triggered signal");
        QObject::connect(sender, event, receiver, [sender, receiver, procedure, handler, bound...](bool checked) {
            if (sender->isCheckable())
                sender->setChecked(!checked);
            runTrapped(QLatin1String(procedure), [&] { std::invoke(handler, receiver, bound...); });
        });
    } else {
        QObject::connect(sender, event, receiver, [receiver, procedure, handler, bound...] {
            runTrapped(QLatin1String(procedure), [&] { std::invoke(handler, receiver, bound...); });
        });
    }
}

template <class Receiver, class Handler>
void connectTrappedTimer(QTimer* timer, Receiver* receiver, const char* procedure, Handler handler)
{
    QObject::connect(timer, &QTimer::timeout, receiver, [timer, receiver, procedure, handler] {
        runTrappedTimer(*timer, QLatin1String(procedure), [&] { std::invoke(handler, receiver); });
    });
}

} // namespace ui

// The handler's member pointer, taken in the receiver's own class.
#define UI_TRAPPED_HANDLER_(receiver, handler) &std::remove_cvref_t<decltype(*(receiver))>::handler

#define UI_CONNECT_TRAPPED(sender, event, receiver, handler, ...)                                          \
    ::ui::connectTrapped((sender), (event), (receiver), #handler,                                          \
                         UI_TRAPPED_HANDLER_(receiver, handler) __VA_OPT__(, ) __VA_ARGS__)

#define UI_CONNECT_TRAPPED_TIMER(timer, receiver, handler)                                                 \
    ::ui::connectTrappedTimer((timer), (receiver), #handler, UI_TRAPPED_HANDLER_(receiver, handler))

#endif
