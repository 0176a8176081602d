#include "core/process_state.h"

#include <stdexcept>
#include <utility>

namespace core {
namespace {

struct Registered {
    std::string name;
    ResetFunction reset;
};

// Built on first use: registrars in other files run during static
// initialisation, in an order between files that nothing fixes.
std::vector<Registered>& registry()
{
    static std::vector<Registered> table;
    return table;
}

} // namespace

ResetRegistration::ResetRegistration(const char* name, ResetFunction reset)
{
    for (const Registered& r : registry()) {
        if (r.name == name)
            throw std::logic_error(std::string("two process-state resets are registered as ") + name);
    }
    registry().push_back({name, reset});
}

void resetProcessState()
{
    for (const Registered& r : registry())
        r.reset();
}

std::vector<std::string> registeredResets()
{
    std::vector<std::string> names;
    names.reserve(registry().size());
    for (const Registered& r : registry())
        names.push_back(r.name);
    return names;
}

} // namespace core
