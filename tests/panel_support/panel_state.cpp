#include "panel_state.h"

#include "core/process_state.h"
#include "link/update_driver.h"
#include "main/connection.h"
#include "program/window_registration.h"
#include "settings/settings.h"
#include "ui/form.h"

#include <QCoreApplication>

void resetPanelState()
{
    // The windows go first, while the state their destruction may still
    // touch is there; then every module's state is put back as the program
    // starts, through the resets each module registered beside its state.
    forgetWindows();
    core::resetProcessState();
    registerAllWindows();
    // A test that loads the main window connects to no unit unless it asks to.
    connectStandInForTests() = [] {};
    InitSettings();
}

void forgetWindows()
{
    ui::setModalRunner({});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ui::Windows::resetForTests();
}
