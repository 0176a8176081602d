// Plugs the working procedures into the wizard's pages: the version query
// behind "Check Firmware" and the boot-loader dialogue behind "Update
// Firmware". The program and the end-to-end tests install them the same way.
#ifndef UPDATER_PROCEDURES_H
#define UPDATER_PROCEDURES_H

namespace romwright {

class Firmware;

void installProcedures(Firmware& firmware);

} // namespace romwright

#endif
