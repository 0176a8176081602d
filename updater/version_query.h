// The firmware version query behind the version page's "Check Firmware"
// button: the unit's version request over its ordinary command protocol, the
// reply read back, and the unit's firmware compared with the chosen file's.
#ifndef UPDATER_VERSION_QUERY_H
#define UPDATER_VERSION_QUERY_H

#include <QByteArray>

#include <optional>

namespace romwright {

class CheckFirmwareVersion;

// The unit's command packet for command 130 (version request), value 0:
// 3F 4D 50 82 00 00 7E.
QByteArray versionRequest();

// A version in thousandths (3.31 gives 3310). Versions are compared this way,
// as the decimal numbers they were written as, never as binary fractions.
int versionInThousandths(float version);

// The firmware version a version reply carries, in thousandths: the reply has
// at least 10 bytes, begins with "!VER" (exactly, letter case included), and
// its bytes 8, 9 and 10 read as "d.dd". Nothing for any other reply.
std::optional<int> replyVersion(const QByteArray& reply);

// Opens the port at the chosen speed, asks the unit for its firmware version
// and compares it with the file's. The page shows the outcome on its status
// and result lines; Next is usable exactly when the last query found the unit
// older than the file. Any failure closes the port and opens the error page in
// place of the version page. The port is closed on every path.
void CheckVersion(CheckFirmwareVersion& page);

} // namespace romwright

#endif
