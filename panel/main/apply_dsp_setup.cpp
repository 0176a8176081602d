#include "main/apply_dsp_setup.h"

#include "core/path_delay.h"
#include "link/unit_status.h"
#include "main/channel_labels.h"
#include "main/ravaza_control.h"
#include "settings/clamp.h"
#include "settings/dsp_setup.h"
#include "settings/settings.h"
#include "link/update_driver.h"
#include "link/link_busy.h"
#include "ui/busy.h"

#include <QRadioButton>

namespace {

// Shows the setup on the main window's buttons. Selecting a button runs its
// click handler, which does nothing while the buttons are not armed.
void showOnButtons(RavazaControl& w)
{
    // Armed again however the selection ends.
    struct Disarmed {
        Disarmed() { DspSetup.DspButtonsArmed = false; }
        ~Disarmed() { DspSetup.DspButtonsArmed = true; }
        Disarmed(const Disarmed&) = delete;
        Disarmed& operator=(const Disarmed&) = delete;
    };
    SettingsModel& S = Settings;
    const Disarmed disarmed;
    for (int i = 0; i <= 3; ++i)
        w.StageButton.button(i)->setVisible(i < DspSetup.MaxStageCount);
    w.BWButton.select(S.BandwidthIndex);
    w.ConfigButton.select(S.ChannelConfiguration);
    w.StageButton.select(S.DspStageCount - 1);
}

} // namespace

void ApplyDSPSetup(const int16_t& checkFit)
{
    // The setup is shown on the main window; once the program shuts down
    // there is none, and nothing is set up or sent.
    RavazaControl* main = ui::Windows::loadAs<RavazaControl>();
    if (main == nullptr)
        return;
    const LinkBusy linkBusy;
    SettingsModel& S = Settings;

    // The update run lowers the pointer again at its end.
    DspSetup.UnitFlag200Latched = Unit.UnitFlag200 != 0;
    ui::setBusyPointer(true);

    DeriveDspSetupLimits(checkFit);
    showOnButtons(*main);
    ApplyBandwidthLimits();

    // The setup keeps the path delays in milliseconds, the unit counts them
    // in samples of the present bandwidth: derived here, so that a stored
    // delay reaches the unit with the setup that brought it (start-up, a file
    // opened, New) and keeps its length in time across a bandwidth change.
    const float pathDelayFs = core::pathDelaySampleFrequency(S.BandwidthIndex);
    for (int input = 1; input <= 4; ++input)
        S.PathDelaySamples(input) = core::pathDelaySamplesOfMs(S.PathDelayMs(input), pathDelayFs);

    // A smaller budget shrinks the stored filter sizes here.
    ClampSettings();

    // After a new bandwidth the curves no longer fit it; nothing built from
    // them is sent until they are drawn again.
    if (checkFit == 0 && S.BandwidthIndex != sentBandwidthIndex()) {
        ClearFrequencyCurves();
        runUpdateProcessor(1);
    } else {
        runUpdateProcessor(2);
    }

    LabelChannelControls();
    // Looked up again: the update run may wait in an event loop, where the
    // program can have begun to shut down.
    if (RavazaControl* w = ui::Windows::loadAs<RavazaControl>())
        w->ConfigRavazaControl();
}
