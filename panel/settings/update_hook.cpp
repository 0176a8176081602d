/*
 * Forwards both hooks to the installed update driver, falling back when none is installed.
 */
#include "settings/update_hook.h"

#include "ui/busy.h"

void runUpdateProcessor(int16_t mode)
{
    if (UpdateDriver.UpdateProcessor) {
        UpdateDriver.UpdateProcessor(mode);
        return;
    }
    ui::setBusyPointer(false);
}

int16_t sentBandwidthIndex()
{
    return UpdateDriver.SentBandwidthIndex ? UpdateDriver.SentBandwidthIndex() : kNothingSent;
}
