/*
 * Counts live LinkBusy objects in one counter, which active() and depth() read and the process
 * reset zeroes.
 */
#include "link/link_busy.h"

#include "core/process_state.h"

namespace {
int linkDepth = 0;
const core::ResetRegistration linkBusyReset{"link-busy depth", [] { linkDepth = 0; }};
} // namespace

LinkBusy::LinkBusy()
{
    ++linkDepth;
}

LinkBusy::~LinkBusy()
{
    --linkDepth;
}

bool LinkBusy::active()
{
    return linkDepth > 0;
}

int LinkBusy::depth()
{
    return linkDepth;
}
