#include "ui/busy.h"

#include "core/process_state.h"

#include <QCursor>
#include <QGuiApplication>

namespace ui {
namespace {
bool hourglass = false;
int linkDepth = 0;
const core::ResetRegistration busyReset{"busy pointer and link-busy depth", [] {
    setBusyPointer(false);
    linkDepth = 0;
}};
} // namespace

void setBusyPointer(bool busy)
{
    if (busy == hourglass)
        return;
    hourglass = busy;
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

LinkBusy::LinkBusy()
{
    ++linkDepth;
}

LinkBusy::~LinkBusy()
{
    --linkDepth;
}

bool LinkBusy::active()
{
    return linkDepth > 0;
}

int LinkBusy::depth()
{
    return linkDepth;
}

} // namespace ui
