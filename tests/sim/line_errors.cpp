/*
 * Holds the wrapped port function and the pending flags in atomics; each error-word call ORs what
 * the port reports with every flag injected since the previous call.
 */
#include "line_errors.h"

#include <atomic>

namespace sim {
namespace {

std::atomic<GetCommErrorFunction> source{nullptr};
std::atomic<int16_t> pending{0};

int16_t errorWordWithPending(int16_t id, COMSTAT16* status)
{
    // The exchange takes the flags and clears them in one step, so each injection is reported by
    // one call only.
    const int16_t injected = pending.exchange(0);
    const GetCommErrorFunction port = source.load();
    const int16_t reported = port != nullptr ? port(id, status) : int16_t{0};
    return static_cast<int16_t>(reported | injected);
}

} // namespace

GetCommErrorFunction errorWordWithLineErrors(GetCommErrorFunction port)
{
    source = port;
    pending = 0;
    return errorWordWithPending;
}

void injectLineErrors(int16_t flags)
{
    pending.fetch_or(flags);
}

} // namespace sim
