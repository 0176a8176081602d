/*
 * Maps a "COMn" port name to a device path.
 */
#include "port_names.h"

#include <cctype>
#include <cstdlib>

namespace devlink::platform {

std::string resolvePortName(const char* name)
{
    if (name == nullptr)
        return {};
    const std::string text(name);
    if (text.size() != 4 || std::toupper(static_cast<unsigned char>(text[0])) != 'C'
        || std::toupper(static_cast<unsigned char>(text[1])) != 'O'
        || std::toupper(static_cast<unsigned char>(text[2])) != 'M' || text[3] < '1' || text[3] > '9')
        return {};
    // The variable name is always upper case, so "com3" also reads COM3.
    const std::string variable = std::string("COM") + text[3];
    if (const char* mapped = std::getenv(variable.c_str()); mapped != nullptr && *mapped != '\0')
        return mapped;
    // The digit shifts down one: "COM3" with COM3 unset gives /dev/ttyS2.
    return std::string("/dev/ttyS") + static_cast<char>(text[3] - 1);
}

} // namespace devlink::platform
