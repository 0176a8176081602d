/*
 * Keeps the busy pointer as one flag and changes the override cursor only when that flag flips.
 */
#include "ui/busy.h"

#include "core/process_state.h"

#include <QCursor>
#include <QGuiApplication>

namespace ui {
namespace {
bool hourglass = false;
const core::ResetRegistration busyReset{"busy pointer", [] { setBusyPointer(false); }};
} // namespace

void setBusyPointer(bool busy)
{
    // A repeated call with the same state stops here, so one restore always pops the one wait
    // cursor that was pushed.
    if (busy == hourglass)
        return;
    hourglass = busy;
    // With no GUI application, the flag still changes but no cursor is touched.
    if (qGuiApp == nullptr)
        return;
    if (busy)
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    else
        QGuiApplication::restoreOverrideCursor();
}

bool busyPointer()
{
    return hourglass;
}

} // namespace ui
