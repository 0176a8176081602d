/*
 * Registers CheckVersion and UpdateFirmware with Firmware; pages fetch them when their buttons are
 * clicked.
 */
#include "procedures.h"

#include "download.h"
#include "firmware.h"
#include "version_query.h"

namespace romwright {

void installProcedures(Firmware& firmware)
{
    firmware.setVersionQuery(CheckVersion);
    firmware.setFirmwareDownload(UpdateFirmware);
}

} // namespace romwright
