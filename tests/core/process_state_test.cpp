// The registry of process-state resets: a registered reset runs, and a name
// registered twice is refused.
#include "core/process_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

namespace {

int counter = 0;
// Registered during static initialisation of this file; the name must be unique across the
// process-wide registry.
const core::ResetRegistration counterReset{"process_state_test counter", [] { counter = 0; }};

TEST(ProcessState, ARegisteredResetRunsWithAllOthers)
{
    const std::vector<std::string> names = core::registeredResets();
    EXPECT_EQ(std::count(names.begin(), names.end(), "process_state_test counter"), 1);
    counter = 7;
    core::resetProcessState();
    EXPECT_EQ(counter, 0);
}

TEST(ProcessState, ANameRegisteredTwiceIsRefused)
{
    const std::vector<std::string> before = core::registeredResets();
    // The refused duplicate leaves the list unchanged, and the first reset is still the one that
    // runs: counter ends at 0, not 1.
    EXPECT_THROW(core::ResetRegistration("process_state_test counter", [] { counter = 1; }), std::logic_error);
    EXPECT_EQ(core::registeredResets(), before);
    counter = 7;
    core::resetProcessState();
    EXPECT_EQ(counter, 0);
}

} // namespace
