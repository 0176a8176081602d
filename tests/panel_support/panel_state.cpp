#include "panel_state.h"

#include "link/device_shadow.h"
#include "link/link_indicators.h"
#include "link/unit_status.h"
#include "main/aux_memory.h"
#include "main/connection.h"
#include "main/main_state.h"
#include "displays/window_registration.h"
#include "main/report_writer.h"
#include "main/apply_dsp_setup.h"
#include "settings/dsp_setup.h"
#include "settings/panel_state.h"
#include "settings/settings.h"
#include "settings/setup_file.h"
#include "settings/stage_parameters.h"
#include "settings/synthesis.h"
#include "link/update_driver.h"
#include "ui/busy.h"
#include "ui/form.h"

#include <QCoreApplication>

void resetPanelState()
{
    forgetWindows();
    resetToProgramStart();
    Device = DeviceValuesModel{};
    DspSetup = DspSetupState{};
    Unit = UnitStatusState{};
    DeviceShadow = DeviceShadowModel{};
    LinkIndicators = LinkIndicatorState{};
    EqualizerViewActive = 0;
    resetStageComputation();
    InitSettings();
    updateRunStandInForTests() = {};
    connectStandInForTests() = [] {};
    registerSetupReportWriter(nullptr);
    StandAlone = StandAloneState{};
    ui::setBusyPointer(false);
    registerAllWindows();
}

void forgetWindows()
{
    ui::setModalRunner({});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ui::Windows::resetForTests();
}
