// Port names: the panel opens "COM1".."COM9". Each maps to a device path: the
// environment variable of the same name when it is set (COM1=/dev/ttyUSB0, or a
// pseudo-terminal for tests), else /dev/ttyS0../dev/ttyS8.
#ifndef DEVLINK_PLATFORM_PORT_NAMES_H
#define DEVLINK_PLATFORM_PORT_NAMES_H

#include <string>

namespace devlink::platform {

// The device path for a port name, or an empty string when the name is not
// "COM" and one digit 1..9 (letters in either case).
std::string resolvePortName(const char* name);

} // namespace devlink::platform

#endif
