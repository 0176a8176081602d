#include "main/poll_step.h"

#include "link/sif_window.h"
#include "link/polls.h"
#include "main/level_meters.h"
#include "main/main_state.h"
#include "main/ravaza_control.h"
#include "settings/panel_state.h"
#include "settings/settings.h"
#include "settings/stage_parameters.h"
#include "link/update_driver.h"
#include "link/link_busy.h"
#include "ui/error_trap.h"
#include "ui/form.h"
#include "ui/trapped_connection.h"

#include <QLabel>
#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace {


void countDown(int16_t& counter)
{
    counter = static_cast<int16_t>(std::max(counter - 1, 0));
}

// The turn passes after every complete exchange: a send leaves a reply
// outstanding, a collection, a miss or a closed link leaves none.
void passEqualizerTurnWhenDone()
{
    if (Link.PollReplyPending == 0)
        Panel.EqualizerPollTurn = Panel.EqualizerPollTurn != 0 ? int16_t{0} : int16_t{-1};
}

bool equalizerTurn()
{
    return EqualizerViewActive != 0 && Panel.EqualizerPollTurn != 0;
}

void showOversize(RavazaControl& main)
{
    bool oversized = false;
    for (int slot = 1; slot <= 4; ++slot)
        oversized = oversized || Device.StageOversize(slot) > 0;
    // The label's own flag, not whether it can be seen: the window may be hidden.
    if (main.OversizeIndicator->isHidden() == oversized)
        main.OversizeIndicator->setVisible(oversized);
}

// Modes 1 and 2: the display's data or, on the equalizer's turn, its levels.
template <class DisplayPoll>
void pollForDisplay(RavazaControl& main, DisplayPoll displayPoll)
{
    if (equalizerTurn())
        RequestEQData();
    else
        displayPoll();
    passEqualizerTurnWhenDone();
    countDown(Settings.SIFDisplayCountdown);
    ShowLevelReadouts(main);
}

void pollForSpectralInverse(RavazaControl& main)
{
    // From 0 the segments come round as 5, 2, 7, 4, 1, 6, 3, 0.
    Panel.PollSegment = static_cast<int16_t>((Panel.PollSegment + 5) & 7);
    countDown(Settings.SIFDisplayCountdown);
    ShowLevelReadouts(main);
    if (SifSpectrumWindow* window = sifWindowForDrawing()) {
        window->DrawSIFSpectrumGrid();
        window->UpdateSIFLabels();
    }
    DrawSIFSegment(Panel.PollSegment, Settings.SIFDisplayCountdown);
    RequestSIFData();
}

void pollForMeters(RavazaControl& main)
{
    if (equalizerTurn()) {
        RequestEQData();
    } else {
        RequestBargraphData();
        ShowLevelReadouts(main);
    }
    passEqualizerTurnWhenDone();
}

} // namespace

void PollDeviceData(RavazaControl& main)
{
    showOversize(main);

    // A tick that serves the countdown asks for no live data and draws no meter.
    int16_t& countdown = Panel.SettingsSendCountdown;
    if (countdown == 5) {
        runUpdateProcessor(0);
        countDown(countdown);
        return;
    }
    if (countdown != 0) {
        countDown(countdown);
        return;
    }

    switch (Panel.DisplayMode) {
    case 1:
        pollForDisplay(main, [] {
            int16_t stage = static_cast<int16_t>(Panel.CoefFilterSelect + 1);
            RequestCoefData(stage, Panel.PollSegment);
        });
        break;
    case 2:
        pollForDisplay(main, [] { RequestSpectrumData(); });
        break;
    case 3:
        pollForSpectralInverse(main);
        break;
    default:
        pollForMeters(main);
        break;
    }
}

void RavazaControl::BargraphTimer_Timer()
{
    QTimer& timer = *BargraphTimer;
    if (!timer.isActive())
        return;
    // Another procedure is talking to the unit and this tick came from the
    // event loop of one of its boxes: leave the line to it, keep ticking.
    if (LinkBusy::active())
        return;
    const bool enabled = timer.isActive();
    timer.stop();
    QPointer<RavazaControl> window(this);
    {
        LinkBusy busy;
        ui::runTrapped(QStringLiteral("PollDeviceData"), [&] { PollDeviceData(*this); });
    }
    // On again whatever the step did to it - but not for a program that the
    // step's error box was told to end.
    if (window && enabled && !ui::Windows::shuttingDown())
        window->BargraphTimer->start();
}

void connectPollStep(RavazaControl& main)
{
    UI_CONNECT_TRAPPED_TIMER(main.BargraphTimer, &main, BargraphTimer_Timer);
}
