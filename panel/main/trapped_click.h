// Connects a main-window button to its click handler under the standard error
// trap named after the handler: no run-time error escapes a click.
#ifndef PANEL_MAIN_TRAPPED_CLICK_H
#define PANEL_MAIN_TRAPPED_CLICK_H

#include "main/ravaza_control.h"
#include "ui/error_trap.h"

#include <QAbstractButton>

#include <functional>

template <class Handler>
void connectTrappedClick(RavazaControl& main, QAbstractButton* button, const char* procedure, Handler handler)
{
    QObject::connect(button, &QAbstractButton::clicked, &main,
                     [&main, procedure, handler] { ui::runTrapped(QLatin1String(procedure), [&] { std::invoke(handler, main); }); });
}

#endif
