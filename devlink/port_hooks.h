// Test hooks into the library's one port. Not exported from the shared library.
#ifndef DEVLINK_PORT_HOOKS_H
#define DEVLINK_PORT_HOOKS_H

#include <cstdint>

namespace devlink {

// Adds communication-error flags that the next GetCommError reports, as a line
// error would (a pseudo-terminal has no line to make errors on).
void injectCommErrors(uint16_t flags);

} // namespace devlink

#endif
